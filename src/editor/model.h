#pragma once
// The program model: sheets of blocks, name tables, the edit buffer and the
// hand-over flags between the workspace, the edit commands and the block dialogs.
#include "editor/config.h"
#include "editor/examples.h"
#include "editor/gridstate.h"
#include "editor/picturestore.h"

#include "program/program.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace editor {

constexpr int kGridColumns = 7;

// ToolState while code adjusts the grid or its scroll bar: the scroll bar's change
// handler ignores the change.
constexpr int16_t kToolStateAdjusting = 20000;
// ToolState once status panel 7 cancelled a pending insertion.
constexpr int16_t kToolStateCancelled = 20001;

// EditorMode: blocks are appended at the end, or one waits to be moved into place.
constexpr int16_t kEditorNormal = 0;
constexpr int16_t kEditorInsert = 1;
constexpr int16_t kEditorReplace = 2;

// An Insertar or Reemplazar waiting for a block from a palette: where it was chosen,
// so that the block lands there whatever happened to the view meanwhile.
struct PendingEdit {
    int16_t mode = kEditorInsert; // kEditorInsert or kEditorReplace
    uint8_t sheet = 0;
    int16_t position = 0; // the chosen record
    int16_t offset = 0;   // ScrollOffset of the sheet when it was chosen
    int16_t cell = 0;     // the marked cell
};

// The record a "Modificar" dialog was opened on: its OK stores there whatever the
// view shows by then, and the mark follows that record while the view moves.
struct ModifyEdit {
    uint8_t sheet = 0;
    int16_t position = 0;
    uint32_t serial = 0; // which dialog's edit this is
    bool marked = false; // its cell's mark is on
};

// What the model asks of the workspace grid. The headless default keeps the
// scroll bar's numbers only; the workspace window installs the real grid.
class WorkspaceView {
public:
    virtual ~WorkspaceView() = default;
    virtual int scrollMax() const = 0;
    virtual void setScrollMax(int max) = 0;
    virtual int scrollValue() const = 0;
    // May run the scroll bar's change handler.
    virtual void setScrollValue(int value) = 0;
    // Moves the grid's pictures and captions up one row.
    virtual void scrollGridRow() = 0;
    // A modified block was stored: render the buffer and show it in the selected cell.
    virtual void showModifiedBlock() = 0;
    // The view of the active sheet moved: every cell is drawn again.
    virtual void redrawGrid() = 0;
};

class HeadlessView final : public WorkspaceView {
public:
    int scrollMax() const override { return max_; }
    void setScrollMax(int max) override { max_ = max; if (value_ > max_) value_ = max_; }
    int scrollValue() const override { return value_; }
    void setScrollValue(int value) override { value_ = value; }
    void scrollGridRow() override { ++gridRowsScrolled; }
    void showModifiedBlock() override { ++modifiedShown; }
    void redrawGrid() override { ++gridRedrawn; }
    int gridRowsScrolled = 0;
    int modifiedShown = 0;
    int gridRedrawn = 0;

private:
    int max_ = 0;
    int value_ = 0;
};

struct EditorState {
    program::GrafoRecord GrafoBuffer;
    program::GrafoRecord LastAppended;

    bool NewMode = true;
    int16_t SelectedCell = 0;
    bool CommitDone = false;
    int16_t ToolState = 0;
    bool EditorReturned = false;
    bool PendingRefresh = false;
    bool ProgramChanged = false;
    bool MidEditMode = false;
    bool GridLocked = false;
    int16_t EditorMode = kEditorNormal;
    bool DialogDone = false;
    std::optional<PendingEdit> Pending;
    std::optional<ModifyEdit> Modifying;
    uint32_t ModifySerial = 0;

    std::array<int16_t, program::kSheets> ScrollOffset{};
    std::array<int16_t, program::kSheets> SheetCursor{};
    std::array<int16_t, program::kSheets> SheetScrollMax{};

    // The frame's start-up and the open program's name.
    uint8_t FirstResize = 1;
    QString ConfigFile;
    AppConfig Config;
    QString ProgramTitle = QStringLiteral("Mi Programa.gtf");
    QString ProgramPath;
    // The workspace's inner size in twips, taken while the frame starts up.
    int16_t MainAreaWidth = 0;
    int16_t MainAreaHeight = 0;
    // The program was opened from or saved to ProgramPath.
    bool ProgramHasFile = false;
    // What ProgramPath held when this window last read or wrote it: another window may
    // have saved over it since.
    QByteArray programFileDigest;

    // The example list as the start-up read it, and the help of the open program.
    ExampleList Examples;
    QString ProgHelpText;
    bool HelpAvailable = false;

    WorkspaceView *View = &headless;
    HeadlessView headless;
    // Closes every open palette and block dialog as their Cancel does, before New or
    // an open replaces the program. src/app installs it.
    std::function<void()> closeBlockWindows;

    // The picture store of drawn blocks, the renderer's scratch list and the grid.
    PictureStore imlstBuffer;
    int16_t NextBufferImage = 1;
    PictureStore imlstTemp;
    GridState Grid;
};

// The process-wide editor state. Tests start from a fresh one with resetEditorState().
EditorState &ed();
void resetEditorState();

void ResetGrafoBuffer();
// A sheet that holds as many blocks as a program file keeps (600 main, 128 in a
// subroutine) takes no further one: the refusal is shown and the result is true.
bool refuseFullSheet(int sheet);
// Appends GrafoBuffer to the active sheet in append mode. A full sheet refuses the
// block with a message and writes nothing; returns whether the block was stored.
bool AppendGrafo();
// Whether a block of that kind keeps anything in its Payload: the start block (the
// program's settings), a recorded path, a constant tone, a melody, a sent text.
bool usesPayload(const program::GrafoRecord &r);
// A modify dialog loads: the record at ScrollOffset + SelectedCell of the active sheet
// becomes the one its OK stores into. Returns the edit's serial for endModify().
uint32_t beginModify();
// The record a modify commit stores into: the one the dialog was opened on, or, with
// no dialog open, the one at ScrollOffset + SelectedCell of the active sheet.
ModifyEdit modifyTarget();
// The grid cell that shows the record being modified, or -1 when it is out of view.
int modifiedCell();
// The modify dialog with that serial ended without a commit: its edit goes. Returns the
// cell that still shows its mark, or -1 (no mark in view, or another dialog's edit).
int endModify(uint32_t serial);
// Stores GrafoBuffer as a new block or in place of the modified one; a kind that uses
// no payload stores 64 blanks, whatever the buffer held from an earlier block.
// Says whether the block was stored: a new one appended, a modified one put in place.
bool CommitGrafo();
bool CheckGrafoContext(const program::GrafoRecord &previous);
QString SanitizeName(QString &name);
void RefreshPanelObjects();
QString objectsPanelText();

// Every record of every sheet := `empty` with a blank Payload; sheet lengths, label and subroutine tables
// and the view's cursors and offsets emptied, label 0 of the main sheet "Inicio".
void clearSheetsAndNames(const program::GrafoRecord &empty);

// Before the program is replaced: the block windows closed as cancelled, the
// program counted.
void programReplacing();

// The model part of a new program: every table and flag reset, the start block
// appended to the main sheet. The workspace window draws it.
void resetProgramModel();

} // namespace editor
