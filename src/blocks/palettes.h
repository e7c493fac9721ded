#pragma once
// The seven block palettes as data: their windows, their cells and what a cell does.
#include "blocks/kinds.h"

#include "common/services.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace blocks {

enum class CellAction {
    OpenDialog,  // presets, then the dialog
    Commit,      // a block without parameters, stored at once
    CheckOpen,   // the context check, then the dialog
};

// A cell refused on the wrong sheet, with its message box.
enum class SheetRule {
    Any,
    MainOnly,            // refused on a subroutine sheet
    SubroutineOnly,      // refused on the main sheet
    MainUnlessNoSyntax,  // refused on a subroutine sheet while the syntax assistant is on
};

struct Refusal {
    QString title;
    QString text;
    common::MsgIcon icon = common::MsgIcon::None;
};

struct PaletteCell {
    QString tooltip;
    CellAction action = CellAction::OpenDialog;
    DialogKind dialog = DialogKind::None;
    uint8_t presetSubtype = 0; // 0: none
    QString phrase;            // null: QuickHelpPhrase left as it is
    QString caption;           // null: the dialog's own caption
    uint8_t commitType = 0;
    uint8_t commitSubtype = 0;
    SheetRule rule = SheetRule::Any;
    Refusal refusal;
};

struct PaletteInfo {
    QString name;      // "subToolMotores"
    QString cellArray; // "imgSubToolMotores"
    QString imageList; // "imlstMotores"
    int widthTw;
    int heightTw;
    std::vector<PaletteCell> cells;
};

// Palette k of tool button k; k outside 0..6 is a programming error.
const PaletteInfo &palette(int k);

// Cell geometry inside a palette, in twips.
constexpr int kCellSizeTw = 975;
constexpr int cellLeftTw(int i) { return 120 + 1080 * i; }
constexpr int kCellTopTw = 120;
// Pictures of a palette's list: the tool button, then each cell released and pressed.
constexpr int kToolReleased = 1;
constexpr int kToolPressed = 2;
constexpr int cellReleasedPicture(int i) { return 3 + 2 * i; }
constexpr int cellPressedPicture(int i) { return 4 + 2 * i; }

// The turn blocks' Variant: a steering motor, or two motors driven apart.
uint8_t turnVariant(uint8_t dirMode);

// The record a new block of the active sheet follows. An empty sheet has none: an
// empty record stands in, which every check accepts.
program::GrafoRecord lastRecordOfActiveSheet();

// Where a palette stands: beside its tool button (twips, the button within the workspace).
QPointF palettePlacement(const QRectF &toolButtonTw);
// Where a dialog opened from a cell stands: not clamped, so a tall one gets a negative Top.
QPointF newDialogPlacement(double mainAreaWidthTw, double mainAreaHeightTw, double dialogHeightTw);
// Where "Modificar" puts a dialog: under cells 0..12, over cells 13..27; halves to even.
QPointF modifyDialogPlacement(double frameWidthTw, double cellTopTw, double cellHeightTw, int cell);

// What a chosen cell leaves for its palette window to do.
struct OpenRequest {
    DialogKind dialog;
    QString caption; // null: keep the dialog's own
};

// Runs the action of cell `cell` of palette `k` on the program model: the refusals,
// the context check, the presets, the commit of a fixed block. `available` tells which
// dialogs exist: for a cell whose dialog does not, the refusals and the check still
// speak, but no preset is written and nothing opens. Returns the dialog to open, if any.
std::optional<OpenRequest> chooseCell(int k, int cell, const std::function<bool(DialogKind)> &available);

} // namespace blocks
