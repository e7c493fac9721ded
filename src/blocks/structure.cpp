/*
 * Applies the checks and writes behind the label and subroutine dialogs, working on the program
 * tables from prog() and the editor state from ed(). A dialog's OK first asks labelOk or
 * subroutineOk and shows the matching message. Only then does it call addLabel, renameLabel,
 * createSubroutine or renameSubroutine, which assume those checks passed. Name comparisons go
 * through labelSafeName, so two spellings that build to the same label clash. The file also fills
 * the jump dialog's lists and maps end options to Variants.
 */
#include "blocks/structure.h"

#include "blocks/jumptarget.h"

#include "editor/grid.h"
#include "editor/model.h"

#include "common/services.h"

#include <algorithm>

namespace blocks {

using namespace program;

namespace {

// The clash searches' ranges. A sheet's labels are read whole: entry 200 holds its
// 200th label.
constexpr int kSubroutineClashEntries = 32; // 0..31
constexpr int kLabelClashEntries = kLabelEntries; // 0..200
constexpr int kSubroutineUniqueEntries = 9; // 0..8
constexpr int kMaxSubroutines = 8;

// Line breaks of these messages come as LF then CR.
const QString kBreak = QStringLiteral("\n\r");

// Names are compared as the source spells them: a file made elsewhere may hold "A;B",
// which the build places as the same label as a typed "A B".
bool anyEqual(const auto &entries, int count, const QString &name)
{
    // Both sides are cleaned, and only the first `count` entries are searched.
    const QString safe = labelSafeName(name);
    return std::any_of(entries.begin(), entries.begin() + count,
                       [&](const NameEntry &e) { return labelSafeName(e.Name) == safe; });
}

void exclaim(const char *title, const QString &text)
{
    common::showMessage(QString::fromUtf8(title), text, common::MsgIcon::Exclamation);
}

} // namespace

bool labelClash(const QString &name, int sheet)
{
    const ProgramState &p = prog();
    // The start keeps its fixed name even where a file gave its block another text.
    if (sheet == 0 && labelSafeName(name) == startLabelName())
        return true;
    return anyEqual(p.SubroutineNames, kSubroutineClashEntries, name) ||
           anyEqual(p.LabelNames[size_t(sheet)], kLabelClashEntries, name);
}

bool subroutineUnique(const QString &name) { return !anyEqual(prog().SubroutineNames, kSubroutineUniqueEntries, name); }

std::optional<int> labelEntry(int sheet, const QString &name)
{
    const auto &names = prog().LabelNames[size_t(sheet)];
    // Unlike the clash searches, this compares raw names. It returns the first exact match, so an
    // entry written with different spelling is not found.
    const auto it = std::find_if(names.begin(), names.end(), [&](const NameEntry &e) { return e.Name == name; });
    if (it == names.end())
        return std::nullopt;
    return int(it - names.begin());
}

LabelOk labelOk(const QString &name, bool newMode, int sheet)
{
    if (name.isEmpty())
        return LabelOk::Discard;
    if (labelClash(name, sheet))
        return LabelOk::Clash;
    // The table's room is checked only for a new label; a rename reuses its entry.
    if (newMode && prog().LabelCount[size_t(sheet)] >= kLabelEntries)
        return LabelOk::Full;
    return LabelOk::Commit;
}

void addLabel(int sheet, const QString &name)
{
    int16_t &count = prog().LabelCount[size_t(sheet)];
    Q_ASSERT(count >= 0 && count < kLabelEntries);
    // This guard still holds once Q_ASSERT is compiled out: a count out of range writes nothing.
    if (count < 0 || count >= kLabelEntries)
        return;
    // The new entry's index is the old count: with a count of 3, entry 3 is written and the count
    // becomes 4.
    prog().LabelNames[size_t(sheet)][size_t(count)] = NameEntry{0, name};
    count += 1;
}

void renameLabel(int sheet, std::optional<int> entry, const QString &name)
{
    if (entry)
        prog().LabelNames[size_t(sheet)][size_t(*entry)].Name = name;
    else if (prog().LabelCount[size_t(sheet)] < kLabelEntries)
        addLabel(sheet, name);
}

void showLabelClash()
{
    exclaim("Error: Etiqueta en Uso", QStringLiteral("Ya Existe una Etiqueta o Subrutina Con Este Nombre,") + kBreak +
                                          QStringLiteral("Cambie el Nombre de la Etiqueta."));
}

void showLabelTableFull()
{
    exclaim("Error: Limitacion de Sistema", QStringLiteral("Las 200 Etiquetas Disponibles de esta Hoja Estan Ocupadas"));
}

SubroutineOk subroutineOk(const QString &name, bool newMode, bool insertWaiting)
{
    // A waiting insert or replace is answered before the name is even looked at.
    if (insertWaiting)
        return SubroutineOk::InsertWaiting;
    if (name.isEmpty())
        return SubroutineOk::Discard;
    if (!subroutineUnique(name))
        return SubroutineOk::Clash;
    if (!newMode) {
        // The start block places its name as a label of its sheet: a label of the same
        // name would stand there twice.
        const int sheet = std::min<int>(prog().ActiveSheet, kSheets - 1);
        if (anyEqual(prog().LabelNames[size_t(sheet)], kLabelEntries, name))
            return SubroutineOk::Clash;
        return SubroutineOk::Rename;
    }
    // With 8 subroutines already, a new one gets Limit.
    return prog().SubroutineCount >= kMaxSubroutines ? SubroutineOk::Limit : SubroutineOk::Create;
}

void showSubroutineInsertWaiting()
{
    exclaim("Aviso:", QStringLiteral("No se Puede Insertar Ni Reemplazar un Objeto con una Nueva Subrutina!"));
}

void showSubroutineClash()
{
    exclaim("Error: Subrutina en Uso", QStringLiteral("Ya Existe una Etiqueta o Subrutina Con Este Nombre") + kBreak +
                                           QStringLiteral("Por Favor Cambie en Nombre de la Etiqueta."));
}

void showSubroutineLimit() { exclaim("Error", QStringLiteral("Las 8 Subrutinas Disponibles Estan Ocupadas")); }

void createSubroutine(const QString &name)
{
    ProgramState &p = prog();
    editor::EditorState &s = editor::ed();
    Q_ASSERT(p.SubroutineCount < kMaxSubroutines);
    if (p.SubroutineCount >= kMaxSubroutines)
        return;
    s.ToolState = editor::kToolStateAdjusting;
    p.SubroutineCount += 1;
    // The new count is also the new sheet's index: with 2 subroutines, the new one lives on sheet
    // 3.
    const int n = p.SubroutineCount;
    p.ActiveSheet = uint8_t(n);

    editor::GridState &g = s.Grid;
    g.tabs[size_t(n)].visible = true;
    g.tabs[size_t(n)].caption = name;
    // Every other tab is deselected so only sheet n shows as selected.
    for (int i = 0; i < kSheets; ++i)
        g.tabs[size_t(i)].selected = i == n;
    g.touch(editor::kTabsChanged);

    p.SubroutineNames[size_t(n)].Name = name;
    s.GrafoBuffer.Text = name;
    // A new sheet has no labels yet, whatever an earlier subroutine left there.
    p.LabelNames[size_t(n)].fill(NameEntry{});
    // Entry 0 holds the subroutine's own name as its sheet's first label, so the count starts at
    // 1.
    p.LabelNames[size_t(n)][0] = NameEntry{0, name};
    p.LabelCount[size_t(n)] = 1;

    editor::clearGridCells();
    s.View->setScrollValue(0);
    s.View->setScrollMax(0);
    s.SheetCursor[size_t(n)] = 0;
    s.ScrollOffset[size_t(n)] = 0;
    s.SheetScrollMax[size_t(n)] = 0;
    // A zero length lets the start block committed next land as record 0 of the sheet.
    p.SubLength[size_t(n)] = 0;
    s.ProgramChanged = true;
}

void renameSubroutine(const QString &name)
{
    ProgramState &p = prog();
    editor::EditorState &s = editor::ed();
    const int n = p.ActiveSheet;
    Q_ASSERT(n >= 1 && n < kSheets);
    // Sheet 0 holds no subroutine, so a rename there does nothing.
    if (n < 1 || n >= kSheets)
        return;
    s.ToolState = editor::kToolStateAdjusting;
    p.SubroutineNames[size_t(n)].Name = name;
    s.GrafoBuffer.Text = name;
    s.Grid.tabs[size_t(n)].caption = name;
    s.Grid.touch(editor::kTabsChanged);
    // Label entry 0 and record 0's Text are changed together so the start block and its label keep
    // the same name.
    p.LabelNames[size_t(n)][0].Name = name;
    p.SubGrafos[size_t(n)][0].Text = name;
    s.ProgramChanged = true;
    editor::RedrawGrid();
}

JumpChoices jumpChoices(uint8_t subtype)
{
    const ProgramState &p = prog();
    JumpChoices c;
    if (subtype == SaltarEtiqueta) {
        c.items = activeSheetLabels();
        c.text = c.items.isEmpty() ? QStringLiteral("Inicio") : c.items.first();
        return c;
    }
    // The count is held to 8 so the names table index stays in range. Entry 0 is skipped because
    // subroutines sit at 1..count.
    const int count = std::min<int>(p.SubroutineCount, kMaxSubroutines);
    for (int i = 1; i <= count; ++i)
        c.items << p.SubroutineNames[size_t(i)].Name;
    if (!c.items.isEmpty())
        c.text = c.items.first();
    return c;
}

// Option 0 maps to FinApagar and each later option to the next Variant, so option 2 gives Variant
// 12.
uint8_t endVariant(int option) { return uint8_t(FinApagar + option); }

std::optional<int> endOption(uint8_t variant)
{
    // Any Variant outside the five end modes selects no option.
    if (variant < FinApagar || variant > FinSaltarAInicio)
        return std::nullopt;
    return variant - FinApagar;
}

} // namespace blocks
