#pragma once
// Drawing the workspace grid: the block just appended, the shift by one row, the
// whole grid, and one cell's picture, tooltip and captions. It works on
// ed().Grid, which the workspace window mirrors.
#include "editor/gridstate.h"
#include "editor/model.h"

namespace editor {

// Both captions of a block shown in `cell`, from the buffer's offsets and fields.
struct CellCaptions {
    CaptionLayout one;
    CaptionLayout two;
};
CellCaptions captionLayout(const program::GrafoRecord &r, int cell);

// A block kind that the loaded library gives no code: the grid warns about it.
bool lacksCode(const program::GrafoRecord &r);

// Record `pos` of a sheet, or an empty record past the sheet's end.
const program::GrafoRecord &recordOrEmpty(int sheet, int pos);

// The view of a sheet of `length` blocks scrolled to its end.
struct SheetView {
    int16_t scrollMax = 0;
    int16_t cursor = 0;
    friend bool operator==(const SheetView &, const SheetView &) = default;
};
SheetView bottomView(int length);

// The scroll value that brings a label at record `record` into view after a
// double click on a jump's tag: its row at the bottom when it lies further down.
int tagFollowValue(int record, int scrollMax);

// One pass that draws many blocks: within it the warning for blocks without code is
// shown at most once. An inner pass belongs to the outer one.
class NoCodeWarningOnce {
public:
    NoCodeWarningOnce();
    ~NoCodeWarningOnce();
    NoCodeWarningOnce(const NoCodeWarningOnce &) = delete;
    NoCodeWarningOnce &operator=(const NoCodeWarningOnce &) = delete;

private:
    bool outer_;
};

// The picture store holds a picture of every block a program file can hold (600 on the
// main sheet, 128 on each of eight subroutine sheets), and 50 more for the pictures that
// edits add until the next new program or open; equal blocks share one picture.
constexpr int kStorePictures = program::kMainCapacity + 8 * program::kSubCapacity + 50;
// NextBufferImage once the store is full.
constexpr int kStoreLimit = kStorePictures + 1;
// The store's picture of the block the renderer just finished at `r` in imlstTemp:
// an equal one already stored, or a new one. 0 when the store is full.
int storePicture(int r);
// When the block in GrafoBuffer would need a new picture and the store is full: the
// capacity error is shown and the result is true. A block is never stored undrawn.
bool refuseUndrawable();

void DrawAppendedGrafo();
void ScrollGridRow();
void RedrawGrid();
void DrawCellCaptions(int cell, bool keepPicture, bool deferVisible);
// A modified block: rendered again, its stored picture replaced, its cell redrawn.
void showModifiedBlock();
// The change handler of the grid's scroll bar.
void scrollBarChanged(int value);
// The mark of a cell whose block is being edited or explained: its border.
void setCellMark(int cell, bool on);
// Every cell blank, without tooltip, border or captions; rows numbered 1..4.
void clearGridCells();
// Only the main program's tab, "Mi_Prog", shown and selected.
void resetSheetTabs();
void setFrameCaption(const QString &programTitle);

// Click on sheet tab n: another sheet is shown with its own view.
void selectSheet(int n);

// The start-block dialog's OK: main record 0's Variant (10 normal, 11 touch sensor
// enabled), its description and cell 0's tooltip.
void setStartVariant(uint8_t variant);

enum class CellAction { Nothing, StartDialog, BlockMenu };
// Click on grid cell c: sets SelectedCell and says what opens.
CellAction cellClick(int c);
// Double click on the tag of cell c, which shows `tag`: on the main sheet a jump or a
// decision brings its label into view (the scroll bar moves); on a subroutine sheet
// the block menu opens.
CellAction tagDoubleClick(int c, const QString &tag, bool tagVisible);

// The scroll bar of the grid without a window: its change handler runs the grid
// drawing above, as the workspace window's does.
class GridScrollView final : public WorkspaceView {
public:
    int scrollMax() const override { return max_; }
    void setScrollMax(int max) override;
    int scrollValue() const override { return value_; }
    void setScrollValue(int value) override;
    void scrollGridRow() override { ScrollGridRow(); }
    void showModifiedBlock() override { editor::showModifiedBlock(); }
    void redrawGrid() override { RedrawGrid(); }

private:
    int max_ = 0;
    int value_ = 0;
};

} // namespace editor
