#include "model.h"

#include "descriptions.h"
#include "grid.h"
#include "renderer.h"

#include "common/numbers.h"
#include "common/services.h"

#include <cstdlib>

namespace editor {

namespace {
std::unique_ptr<EditorState> g_state;
} // namespace

EditorState &ed()
{
    if (!g_state)
        g_state = std::make_unique<EditorState>();
    return *g_state;
}

void resetEditorState() { g_state = std::make_unique<EditorState>(); }

int16_t &sheetLength(int sheet)
{
    EditorState &s = ed();
    return sheet == 0 ? s.ProgLength : s.SubLength[sheet];
}

int sheetCapacity(int sheet) { return sheet == 0 ? kMainCapacity : kSubCapacity; }

GrafoRecord &sheetRecord(int sheet, int pos)
{
    EditorState &s = ed();
    return sheet == 0 ? s.ProgGrafos[pos] : s.SubGrafos[sheet][pos];
}

void resetRecord(GrafoRecord &r)
{
    r.Type = 0;
    r.Subtype = 0;
    r.Variant = 10;
    r.Arg1 = 0;
    r.Arg2 = 0;
    r.Result = 0;
    r.Text.clear();
    r.Description.clear();
    r.ImageIndex = 0;
    r.LblOneTop = 0;
    r.LblOneLeft = 0;
    r.LblTwoTop = 0;
    r.LblTwoLeft = 0;
}

void ResetGrafoBuffer() { resetRecord(ed().GrafoBuffer); }

namespace {

// A block is appended after the sheet's last one, so the view goes to the sheet's
// end first: the new block then lands in the cell after the last, whatever part of
// the sheet was shown and whatever deletions left of the cursor.
void showSheetEnd(int sheet, int length)
{
    EditorState &s = ed();
    WorkspaceView &v = *s.View;
    const SheetView end = bottomView(length);
    s.SheetCursor[sheet] = end.cursor;
    s.SheetScrollMax[sheet] = end.scrollMax;
    const bool moved = s.ScrollOffset[sheet] != end.scrollMax * kGridColumns;
    if (moved || v.scrollMax() != end.scrollMax || v.scrollValue() != end.scrollMax) {
        const int16_t toolState = s.ToolState;
        s.ToolState = 20000;
        v.setScrollMax(end.scrollMax);
        v.setScrollValue(end.scrollMax);
        s.ToolState = toolState;
    }
    s.ScrollOffset[sheet] = int16_t(end.scrollMax * kGridColumns);
    if (moved) {
        // The redraw passes every shown record through the buffer.
        const GrafoRecord block = s.GrafoBuffer;
        v.redrawGrid();
        s.GrafoBuffer = block;
    }
}

} // namespace

bool AppendGrafo()
{
    EditorState &s = ed();
    if (!s.NewMode)
        return false;
    const int sheet = s.ActiveSheet;
    int16_t &length = sheetLength(sheet);
    if (length >= sheetCapacity(sheet)) {
        common::showMessage(
            QStringLiteral("Error: Limitacion de Sistema"),
            sheet == 0
                ? QStringLiteral("El Programa Principal ya tiene el Maximo de 600 Objetos!")
                : QStringLiteral("La Subrutina ya tiene el Maximo de 128 Objetos!"),
            common::MsgIcon::Exclamation);
        return false;
    }
    WorkspaceView &v = *s.View;
    if (s.EditorMode == 0)
        showSheetEnd(sheet, length);
    sheetRecord(sheet, length) = s.GrafoBuffer;
    length += 1;

    s.SheetCursor[sheet] += 1;
    if (s.SheetCursor[sheet] > kGridCells) {
        s.ScrollOffset[sheet] += kGridColumns;
        s.SheetCursor[sheet] -= kGridColumns;
        v.scrollGridRow();
        s.ToolState = 20000;
        v.setScrollMax(v.scrollMax() + 1);
        if (s.EditorMode == 0)
            v.setScrollValue(v.scrollMax());
        s.SheetScrollMax[sheet] = static_cast<int16_t>(v.scrollMax());
    } else if (v.scrollMax() < 1000 && v.scrollValue() < v.scrollMax() && s.EditorMode == 0) {
        v.setScrollValue(v.scrollMax());
    }
    s.PendingRefresh = true;
    return true;
}

bool CheckGrafoContext(const GrafoRecord &previous)
{
    EditorState &s = ed();
    if (s.NoSintaxis != 0 || s.MidEditMode)
        return true;
    const QString title = QStringLiteral("Error: Uso Invalido de Estructura");
    const QString orphan = QStringLiteral("\r\nCodigo huerfano que nunca se puede acceder");
    if (previous.is(Saltos, FinSubrutina)) {
        common::showMessage(title,
                            QStringLiteral("No se pueden Agregar Comandos Despues del Fin de Subrutina"),
                            common::MsgIcon::Information);
        return false;
    }
    const bool jump = previous.is(Saltos, SaltarEtiqueta);
    const bool end = previous.is(Saltos, FinPrograma);
    if (jump || end) {
        if (s.GrafoBuffer.is(Saltos, Etiqueta))
            return true;
        const QString first =
            jump ? QStringLiteral("Despues de un Salto DEBE seguir con una etiqueta para no dejar")
                 : QStringLiteral("Despues de un Fin de Programa DEBE seguir con una etiqueta para no dejar");
        common::showMessage(title, first + orphan, common::MsgIcon::Information);
        return false;
    }
    return true;
}

void CommitGrafo()
{
    EditorState &s = ed();
    s.ProgramChanged = true;
    s.CommitDone = true;
    const int sheet = s.ActiveSheet;
    if (s.NewMode) {
        // An empty subroutine sheet compares with its record 1, an empty record.
        const int last = std::abs(sheetLength(sheet) - 1);
        if (CheckGrafoContext(sheetRecord(sheet, last))) {
            BuildGrafoHelp(s.GrafoBuffer);
            AppendGrafo();
        }
        return;
    }
    BuildGrafoHelp(s.GrafoBuffer);
    const int i = s.ScrollOffset[sheet] + s.SelectedCell;
    if (sheet != 0) {
        if (i >= 0 && i < kSubRecords)
            s.SubGrafos[sheet][i] = s.GrafoBuffer;
    } else if (s.ProgLength > 1 && i >= 1 && i < kMainRecords) {
        s.ProgGrafos[i] = s.GrafoBuffer;
    }
    s.View->showModifiedBlock();
}

QString SanitizeName(QString &name)
{
    const int n = name.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = name[i];
        if (c == u' ' || c == u':' || c == u',')
            name[i] = u'_';
    }
    return name;
}

QString objectsPanelText()
{
    const EditorState &s = ed();
    return QStringLiteral("Objetos: ") + common::spaced(sheetLength(s.ActiveSheet)) + QStringLiteral("/") +
           common::spaced(s.TotalLength);
}

void RefreshPanelObjects()
{
    EditorState &s = ed();
    int total = s.ProgLength;
    for (int n = 1; n < kSheets; ++n)
        total += s.SubLength[n];
    s.TotalLength = static_cast<int16_t>(total);
    s.Panels.set(4, objectsPanelText());
}

void ClearSheetsAndNames(const GrafoRecord &empty)
{
    EditorState &s = ed();
    for (GrafoRecord &r : s.ProgGrafos)
        r = empty;
    for (int n = 1; n < kSheets; ++n) {
        for (GrafoRecord &r : s.SubGrafos[n])
            r = empty;
        s.SubLength[n] = 0;
    }
    for (int n = 0; n < kSheets; ++n) {
        for (NameEntry &e : s.LabelNames[n])
            e = NameEntry{};
        s.LabelCount[n] = 0;
    }
    s.LabelNames[0][0].Name = QStringLiteral("Inicio");
    s.LabelCount[0] = 1;
    for (NameEntry &e : s.SubroutineNames)
        e = NameEntry{};
    s.SheetCursor.fill(0);
    s.ScrollOffset.fill(0);
}

void ResetProgramModel()
{
    EditorState &s = ed();
    ResetGrafoBuffer();
    s.Settings = ProgramSettings{};
    s.AutoConnect = false;
    s.PendingRefresh = false;
    s.NewMode = true;
    s.ToolState = 20000;
    s.View->setScrollValue(0);
    s.ProgLength = 0;
    s.SubroutineCount = 0;
    s.ActiveSheet = 0;
    s.TotalLength = 0;
    s.GridLocked = false;
    s.EditorMode = 0;
    s.imlstBuffer.clear();
    s.NextBufferImage = 1;
    s.imlstTemp.clear();
    ResetGrafoBuffer();
    ClearSheetsAndNames(s.GrafoBuffer);
    s.SheetScrollMax.fill(0);
    s.View->setScrollMax(0);

    GrafoRecord &start = s.GrafoBuffer;
    start.Type = Saltos;
    start.Subtype = InicioPrograma;
    start.Variant = InicioNormal;
    start.Arg1 = 0;
    start.Text = QStringLiteral("Inicio");
    RenderGrafo(false);
    BuildGrafoHelp(start);
    AppendGrafo();

    s.ProgramChanged = false;
    s.ProgramHasFile = false;
    s.MidEditMode = false;
    s.ToolState = 1;
}

} // namespace editor
