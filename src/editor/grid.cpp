/*
 * Draws the block grid into the shared ed().Grid state: each cell's picture, tooltip, two caption
 * labels and border, plus the row numbers, sheet tabs and caption, with each change reported
 * through touch. Drawing goes through s.GrafoBuffer: a record is copied in, RenderGrafo renders it
 * into imlstTemp, and DrawCellCaptions lays out its labels. Functions that redraw many cells save
 * the buffer and restore it afterwards. Rendered pictures are shared through imlstBuffer up to
 * kStoreLimit slots, and records keep their slot in ImageIndex. GridScrollView reports thumb moves
 * to scrollBarChanged, which turns them into the sheet's ScrollOffset in whole rows and redraws.
 */
#include "editor/grid.h"

#include "editor/descriptions.h"
#include "editor/renderer.h"

#include "common/strings.h"
#include "common/numbers.h"
#include "common/services.h"

namespace editor {

using namespace program;

namespace {

// storePicture warns once the next free slot reaches this value, leaving 50 slots.
constexpr int kStoreWarning = kStoreLimit - 50;
// Name tags in twips, each from its offset to the inner edge of the picture's band or slot.
constexpr int kLabelTagWidth = 1245;
constexpr int kJumpTagWidth = 1155;
constexpr int kDecisionTagWidth = 915;

void showCapacityError()
{
    common::showMessage(QStringLiteral("Error"), QStringLiteral("Capacidad del Sistema Excedido (600 Instrucciones)"),
                        common::MsgIcon::Critical);
}

void setCell(int cell, const QImage &picture, const QString &tip)
{
    GridCell &g = ed().Grid.cells[cell];
    g.picture = picture;
    g.toolTip = tip;
}

} // namespace

CellCaptions captionLayout(const GrafoRecord &r, int cell)
{
    CellCaptions c;
    // Empty and separator blocks get no captions, so both labels stay hidden.
    if (r.Type == Vacio || r.Type == Separador)
        return c;
    const int left = cellLeft(cell), top = cellTop(cell);
    // A LblOneTop of 0 or less means the renderer gave label one no place, and it stays hidden.
    // Decisions show Arg2, every other type shows Arg1.
    if (r.LblOneTop >= 1) {
        CaptionLayout &one = c.one;
        one.visible = true;
        const bool decision = r.Type == Decision || r.Type == DecisionInvertida;
        one.text = common::plain(decision ? r.Arg2 : r.Arg1);
        one.left = left + r.LblOneLeft;
        one.top = top + r.LblOneTop;
        one.width = 375;
        one.height = 195;
    }
    CaptionLayout &two = c.two;
    if (r.LblTwoTop >= 1) {
        two.visible = true;
        two.left = left + r.LblTwoLeft;
        two.top = top + r.LblTwoTop;
        if (!r.Text.isEmpty()) {
            two.text = r.Text;
            two.border = true;
            two.width = 855;
            two.height = 255;
            // Motor and screen-output texts use a smaller box than the general text box. The jump
            // and decision rules below then override only the width.
            if (r.Type == Motores || r.is(Salidas, SalidaPantalla)) {
                two.width = 450;
                two.height = 240;
                // A pattern names all five LEDs: wider than a motor set.
                if (r.is(Salidas, SalidaPantalla) && r.Variant == CargarPorConstante) {
                    two.border = false;
                    two.width = 660;
                }
            }
            // Jump subtypes other than a label jump and a call show their tag on a background
            // instead of a border. InicioSubrutina gets a different background from the rest.
            if (r.Type == Saltos && r.Subtype != SaltarEtiqueta && r.Subtype != LlamarSubrutina) {
                two.border = false;
                two.background = r.Subtype == InicioSubrutina ? 0xC0FFC0 : 0xC0FFFF;
            }
            // A name of eight letters needs more than 855: the tag takes the band or
            // slot its picture has for it.
            if (r.Type == Saltos)
                two.width = r.Subtype == SaltarEtiqueta || r.Subtype == LlamarSubrutina ? kJumpTagWidth
                                                                                         : kLabelTagWidth;
            else if (r.Type == Decision || r.Type == DecisionInvertida)
                two.width = kDecisionTagWidth;
        } else {
            // With no text, label two shows the number in Arg2. A sound set by constant appends
            // "Hz" and takes the larger bordered box.
            two.text = common::plain(r.Arg2);
            two.width = 375;
            two.height = 195;
            if (r.is(Salidas, SalidaSonido) && r.Variant == CargarPorConstante) {
                two.text += QStringLiteral("Hz");
                two.width = 850;
                two.height = 255;
                two.border = true;
            }
        }
    }
    return c;
}

bool lacksCode(const GrafoRecord &r)
{
    // Only types 10..25 other than Saltos are judged. A block lacks code when its template key
    // exists but funcSize gives 0 for it.
    return r.Type >= 10 && r.Type <= 25 && r.Type != Saltos &&
           isTemplateKey(r.Type, r.Subtype, r.Variant) && funcSize(r.Type, r.Subtype, r.Variant) == 0;
}

const GrafoRecord &recordOrEmpty(int sheet, int pos)
{
    static const GrafoRecord empty;
    // A position outside the sheet's record capacity yields one shared default-constructed record
    // instead of indexing past the sheet.
    const int records = sheet == 0 ? kMainRecords : kSubRecords;
    if (pos < 0 || pos >= records)
        return empty;
    return sheetRecord(sheet, pos);
}

SheetView bottomView(int length)
{
    SheetView v;
    if (length <= kGridCells) {
        v.cursor = int16_t(length < 0 ? 0 : length);
        return v;
    }
    // scrollMax counts the rows beyond one full grid, rounded up. For example, a length of
    // kGridCells+1 gives scrollMax 1 and cursor kGridCells-kGridColumns+1.
    v.scrollMax = int16_t((length - kGridCells + kGridColumns - 1) / kGridColumns);
    v.cursor = int16_t(length - kGridColumns * v.scrollMax);
    return v;
}

int tagFollowValue(int record, int scrollMax)
{
    const int row = record / kGridColumns;
    // A record in rows 0..3 scrolls its own row to the top, and a later row keeps three rows above
    // it. For example, row 10 gives 7, which is then capped at scrollMax.
    int v = row > 3 ? row - 3 : row;
    if (v > scrollMax)
        v = scrollMax;
    return v < 0 ? 0 : v;
}

// Only the outermost instance starts a scope. It sets emptyOnce and clears emptyShown, and nested
// instances change nothing. Within the scope the no-code warning appears at most once, and only
// the outermost destructor ends the scope.
NoCodeWarningOnce::NoCodeWarningOnce() : outer_(!ed().Grid.emptyOnce)
{
    if (outer_) {
        ed().Grid.emptyOnce = true;
        ed().Grid.emptyShown = false;
    }
}

NoCodeWarningOnce::~NoCodeWarningOnce()
{
    if (outer_)
        ed().Grid.emptyOnce = false;
}

void DrawCellCaptions(int cell, bool keepPicture, bool deferVisible)
{
    if (cell < 0 || cell >= kGridCells)
        return;
    EditorState &s = ed();
    const GrafoRecord &r = s.GrafoBuffer;
    GridState &g = s.Grid;
    // The warning also needs warnEmpty, which RedrawGrid turns off while it redraws. Outside a
    // NoCodeWarningOnce scope it can repeat on every call.
    if (g.warnEmpty && s.Config.ShowEmptyIcons && lacksCode(r) && !(g.emptyOnce && g.emptyShown)) {
        common::showMessage(QStringLiteral("Aviso"),
                            QStringLiteral("Esta funcion no Genera Codigo para este Ladrillo!"),
                            common::MsgIcon::Exclamation);
        g.emptyShown = true;
    }
    GridCell &c = g.cells[cell];
    if (r.Type == Vacio || r.Type == Separador) {
        // With keepPicture the caller has already placed the picture, so only the labels are
        // cleared.
        if (!keepPicture)
            setCell(cell, QImage(), QString());
        c.one.visible = false;
        c.two.visible = false;
        g.LblOneVisible[cell] = false;
        g.LblTwoVisible[cell] = false;
        g.touch(cell);
        return;
    }
    if (!keepPicture) {
        // A block the renderer could not draw shows as the blank cell.
        const QImage pic = s.imlstTemp.at(s.ToolState);
        setCell(cell, pic, common::trimBlanks(r.Description));
    }
    const CellCaptions layout = captionLayout(r, cell);
    const bool oneShown = c.one.visible, twoShown = c.two.visible;
    c.one = layout.one;
    c.two = layout.two;
    // With deferVisible, the new visibility goes only into LblOneVisible and LblTwoVisible, and
    // the labels keep showing as before. RedrawGrid then reveals every cell at once.
    if (deferVisible) {
        g.LblOneVisible[cell] = layout.one.visible;
        g.LblTwoVisible[cell] = layout.two.visible;
        c.one.visible = oneShown;
        c.two.visible = twoShown;
    }
    g.touch(cell);
}

int storePicture(int r)
{
    EditorState &s = ed();
    const QImage picture = s.imlstTemp.at(r);
    // find returns 0 when the picture is not stored, so slot 0 never holds a picture and 0 also
    // means the store is full.
    if (const int stored = s.imlstBuffer.find(picture))
        return stored;
    if (s.NextBufferImage >= kStoreLimit)
        return 0;
    const int at = s.NextBufferImage;
    s.imlstBuffer.put(at, picture);
    s.NextBufferImage += 1;
    // An equality test makes the warning fire only when the counter steps onto that value, never
    // again while filling up.
    if (s.NextBufferImage == kStoreWarning)
        common::showMessage(
            QStringLiteral("Aviso"),
            QStringLiteral("Solo Queda Espacio para 50 Instrucciones Graficas, Es Recomendable\r\n"
                           "Guardar el Programa y Volver a Abrirlo para Recuperar Espacio."),
            common::MsgIcon::Information);
    return at;
}

bool refuseUndrawable()
{
    EditorState &s = ed();
    if (s.NextBufferImage < kStoreLimit)
        return false;
    // Judged as the block will be drawn; the buffer and ToolState stay as they were.
    const GrafoRecord keep = s.GrafoBuffer;
    const int16_t toolState = s.ToolState;
    const int r = RenderGrafo(false);
    // An r of 0 needs no slot, and a picture already in the store reuses its slot. Only a new
    // picture is refused when the store is full.
    const bool drawable = r == 0 || s.imlstBuffer.find(s.imlstTemp.at(r)) != 0;
    s.GrafoBuffer = keep;
    s.ToolState = toolState;
    if (drawable)
        return false;
    showCapacityError();
    return true;
}

void DrawAppendedGrafo()
{
    EditorState &s = ed();
    const int sheet = prog().ActiveSheet;
    // Always the record just appended, whatever the view shows.
    const int c = sheetLength(sheet) - 1;
    if (c < 0)
        return;
    GrafoRecord &stored = sheetRecord(sheet, c);
    s.GrafoBuffer = stored;
    const int r = RenderGrafo(false, LabelJudging::Appended);
    // The renderer places the labels in the buffer, and the stored record must keep those
    // positions for later redraws.
    stored.LblOneTop = s.GrafoBuffer.LblOneTop;
    stored.LblOneLeft = s.GrafoBuffer.LblOneLeft;
    stored.LblTwoTop = s.GrafoBuffer.LblTwoTop;
    stored.LblTwoLeft = s.GrafoBuffer.LblTwoLeft;
    if (r != 0) {
        // The append was refused before the store could be full for it.
        const int at = storePicture(r);
        // Q_ASSERT does nothing in release builds, so a full store still shows the capacity error
        // there. That error appears only once within a capacityOnce scope.
        Q_ASSERT(at != 0);
        if (at == 0) {
            GridState &g = s.Grid;
            if (!(g.capacityOnce && g.capacityShown))
                showCapacityError();
            g.capacityShown = true;
            return;
        }
        stored.ImageIndex = int16_t(at);
        s.GrafoBuffer.ImageIndex = int16_t(at);
    }
    // The record is drawn only when the current scroll offset puts it inside the visible grid.
    const int cell = c - s.ScrollOffset[sheet];
    if (cell >= 0 && cell < kGridCells)
        DrawCellCaptions(cell, false, false);
}

void ScrollGridRow()
{
    EditorState &s = ed();
    GridState &g = s.Grid;
    // One scope for the whole scroll, so a no-code warning appears at most once however many cells
    // lack code.
    const NoCodeWarningOnce once;
    const GrafoRecord keep = s.GrafoBuffer;
    // Pictures and tooltips move up one row and the last row is cleared. Captions are then laid
    // out again for every cell from the records at the sheet's offset.
    for (int c = 0; c < kGridCells - kGridColumns; ++c)
        setCell(c, g.cells[c + kGridColumns].picture, g.cells[c + kGridColumns].toolTip);
    for (int c = kGridCells - kGridColumns; c < kGridCells; ++c)
        setCell(c, QImage(), QString());
    const int sheet = prog().ActiveSheet;
    const int d = s.ScrollOffset[sheet];
    for (int c = 0; c < kGridCells; ++c) {
        s.GrafoBuffer = recordOrEmpty(sheet, d + c);
        RenderGrafo(true);
        DrawCellCaptions(c, true, false);
    }
    // Row numbers count from 1, starting at the first visible row.
    for (int i = 0; i < kGridRowCount; ++i)
        g.rows[i] = d / kGridColumns + i + 1;
    g.touch(kRowsChanged);
    s.GrafoBuffer = keep;
}

void RedrawGrid()
{
    EditorState &s = ed();
    GridState &g = s.Grid;
    const int sheet = prog().ActiveSheet;
    const int d = s.ScrollOffset[sheet];
    // The buffer may hold the block of an open dialog, which a scroll must not touch.
    const GrafoRecord keep = s.GrafoBuffer;
    // A full redraw never shows the no-code warning. warnEmpty is turned back on at the end.
    g.warnEmpty = false;
    for (int c = 0; c < kGridCells; ++c) {
        GridCell &cell = g.cells[c];
        cell.visible = false;
        cell.one.visible = false;
        cell.two.visible = false;
        g.LblOneVisible[c] = false;
        g.LblTwoVisible[c] = false;
    }
    for (int c = 0; c < kGridCells; ++c) {
        s.GrafoBuffer = recordOrEmpty(sheet, d + c);
        const GrafoRecord &r = s.GrafoBuffer;
        // An ImageIndex below 1 has no stored picture, so the cell shows blank.
        if (r.ImageIndex < 1)
            setCell(c, QImage(), QString());
        else
            setCell(c, s.imlstBuffer.at(r.ImageIndex), common::trimBlanks(r.Description));
        DrawCellCaptions(c, true, true);
        // The mark of a block being modified stays on that block.
        if (s.Modifying)
            g.cells[c].border = s.Modifying->marked && modifiedCell() == c;
    }
    // Cells and labels become visible only after every cell is laid out, so the grid never shows
    // half redrawn.
    for (int c = 0; c < kGridCells; ++c) {
        GridCell &cell = g.cells[c];
        cell.visible = true;
        cell.one.visible = g.LblOneVisible[c];
        cell.two.visible = g.LblTwoVisible[c];
        g.touch(c);
    }
    for (int i = 0; i < kGridRowCount; ++i)
        g.rows[i] = d / kGridColumns + i + 1;
    g.touch(kRowsChanged);
    g.warnEmpty = true;
    s.GrafoBuffer = keep;
}

void showModifiedBlock()
{
    EditorState &s = ed();
    const int r = RenderGrafo(false);
    // The record stored into, and its cell when it is in view.
    const ModifyEdit at = modifyTarget();
    const int cell = modifiedCell();
    DrawCellCaptions(cell, false, false);
    GrafoRecord &buf = s.GrafoBuffer;
    // Its picture may be shared with equal blocks: the record takes the picture of its
    // new look rather than painting over the old one.
    if (const int stored = r != 0 ? storePicture(r) : 0) {
        buf.ImageIndex = int16_t(stored);
        const int i = at.position;
        const int sheet = at.sheet;
        // The bounds check keeps a target outside the sheet from being written. Record 0 of the
        // main sheet, the start block, never takes the new picture.
        if (i >= 0 && i < (sheet == 0 ? kMainRecords : kSubRecords) && (sheet != 0 || i >= 1))
            sheetRecord(sheet, i).ImageIndex = buf.ImageIndex;
    }
    if (cell >= 0 && cell < kGridCells) {
        // The block is stored, so its modification mark is removed from the cell.
        s.Grid.cells[cell].border = false;
        s.Grid.touch(cell);
    }
}

void scrollBarChanged(int value)
{
    EditorState &s = ed();
    // kToolStateAdjusting marks a thumb move made by the code itself. Ignoring it here prevents a
    // redraw loop when setScrollValue calls back.
    if (s.ToolState == kToolStateAdjusting)
        return;
    if (s.GridLocked) {
        // A waiting insert or replace holds the grid, and the thumb stays with it.
        const int16_t toolState = s.ToolState;
        s.ToolState = kToolStateAdjusting;
        // This puts the thumb back on the sheet's current offset. The adjusting state turns the
        // callback this triggers into a no-op.
        s.View->setScrollValue(s.ScrollOffset[prog().ActiveSheet] / kGridColumns);
        s.ToolState = toolState;
        return;
    }
    // The value counts rows, and the offset counts records. For example, value 3 gives offset
    // 3*kGridColumns.
    s.ScrollOffset[prog().ActiveSheet] = int16_t(value * kGridColumns);
    RedrawGrid();
}

void setCellMark(int cell, bool on)
{
    if (cell < 0 || cell >= kGridCells)
        return;
    EditorState &s = ed();
    // The mark is also recorded on the block being modified, so RedrawGrid restores it after a
    // scroll.
    if (s.Modifying && cell == modifiedCell())
        s.Modifying->marked = on;
    GridState &g = s.Grid;
    g.cells[cell].border = on;
    g.touch(cell);
}

void clearGridCells()
{
    GridState &g = ed().Grid;
    for (int c = 0; c < kGridCells; ++c) {
        GridCell &cell = g.cells[c];
        // The cell is reset to a default GridCell: no picture, tip, labels or border.
        cell = GridCell{};
        g.LblOneVisible[c] = false;
        g.LblTwoVisible[c] = false;
        g.touch(c);
    }
    for (int i = 0; i < kGridRowCount; ++i)
        g.rows[i] = i + 1;
    g.touch(kRowsChanged);
}

void resetSheetTabs()
{
    GridState &g = ed().Grid;
    for (SheetTab &t : g.tabs)
        t = SheetTab{};
    // Only the main sheet's tab stays set up and selected. Every subroutine tab is reset to
    // default.
    g.tabs[0] = {true, QStringLiteral("Mi_Prog"), true};
    g.touch(kTabsChanged);
}

void setFrameCaption(const QString &programTitle)
{
    GridState &g = ed().Grid;
    g.caption = QStringLiteral("Tarvok Lab 2.0 : ") + programTitle;
    g.touch(kCaptionChanged);
}

void selectSheet(int n)
{
    EditorState &s = ed();
    // A pending insert or replace lands on the sheet it was chosen on.
    if (s.Pending)
        return;
    if (n >= 0 && n < kSheets && n != prog().ActiveSheet) {
        prog().ActiveSheet = uint8_t(n);
        for (int i = 0; i < kSheets; ++i)
            s.Grid.tabs[i].selected = i == n;
        s.Grid.touch(kTabsChanged);
        RedrawGrid();
        // The adjusting state makes the scroll-bar callbacks from these two calls do nothing,
        // since RedrawGrid has already drawn the new sheet.
        s.ToolState = kToolStateAdjusting;
        s.View->setScrollMax(s.SheetScrollMax[n]);
        s.View->setScrollValue(int(common::roundHalfEven(s.ScrollOffset[n] / 7.0)));
        s.ToolState = 0;
    }
    // Panel objects are refreshed even when the sheet was not changed.
    RefreshPanelObjects();
}

void setStartVariant(uint8_t variant)
{
    EditorState &s = ed();
    GrafoRecord &start = prog().ProgGrafos[0];
    start.Variant = variant;
    start.Description = variant == InicioConTacto
                            ? QStringLiteral("Inicio de programa (Habilita el sensor tactil) [2]")
                            : QStringLiteral("Inicio de programa [1]");
    // An edit like any other: New and Open ask before it is lost.
    s.ProgramChanged = true;
    // Cell 0 shows the start block only on the main sheet with no scroll, so only then does its
    // tooltip follow.
    if (prog().ActiveSheet == 0 && s.ScrollOffset[0] == 0) {
        s.Grid.cells[0].toolTip = start.Description;
        s.Grid.touch(0);
    }
}

CellAction cellClick(int c)
{
    EditorState &s = ed();
    if (c < 0 || c >= kGridCells)
        return CellAction::Nothing;
    s.SelectedCell = int16_t(c);
    const int r = s.ScrollOffset[prog().ActiveSheet] + c;
    // A click on an empty cell, or past the end of the sheet, selects the cell but opens nothing.
    if (recordOrEmpty(prog().ActiveSheet, r).Type == Vacio)
        return CellAction::Nothing;
    // Record 0 of the main sheet is the start block, which has its own dialog.
    if (prog().ActiveSheet == 0 && r == 0)
        return CellAction::StartDialog;
    return CellAction::BlockMenu;
}

CellAction tagDoubleClick(int c, const QString &tag, bool tagVisible)
{
    EditorState &s = ed();
    if (c < 0 || c >= kGridCells)
        return CellAction::Nothing;
    s.SelectedCell = int16_t(c);
    const int r = s.ScrollOffset[prog().ActiveSheet] + c;
    const GrafoRecord &rec = recordOrEmpty(prog().ActiveSheet, r);
    // On a subroutine sheet a double click on a block acts like a single click.
    if (prog().ActiveSheet != 0)
        return rec.Type == Vacio ? CellAction::Nothing : CellAction::BlockMenu;
    const bool follows = rec.is(Saltos, SaltarEtiqueta) || rec.Type == Decision || rec.Type == DecisionInvertida;
    if (!follows || !tagVisible)
        return CellAction::Nothing;
    // The search runs from record 1 and stops at the first label whose text matches. Later labels
    // with the same text are never reached.
    for (int i = 1; i < kMainRecords; ++i) {
        const GrafoRecord &label = prog().ProgGrafos[i];
        if (label.is(Saltos, Etiqueta) && label.Text == tag) {
            s.View->setScrollValue(tagFollowValue(i, s.View->scrollMax()));
            break;
        }
    }
    // The result is Nothing even when a label is found, because the scroll is the only effect.
    return CellAction::Nothing;
}

void GridScrollView::setScrollMax(int max)
{
    // A negative maximum becomes 0. A value above the new maximum is pulled down to it and
    // reported, so the grid follows.
    max_ = max < 0 ? 0 : max;
    if (value_ > max_) {
        value_ = max_;
        scrollBarChanged(value_);
    }
}

void GridScrollView::setScrollValue(int value)
{
    value = value < 0 ? 0 : (value > max_ ? max_ : value);
    // The value is clamped to 0..max_ first. An unchanged value sends no notification, so the grid
    // is not redrawn.
    if (value == value_)
        return;
    value_ = value;
    scrollBarChanged(value_);
}

} // namespace editor
