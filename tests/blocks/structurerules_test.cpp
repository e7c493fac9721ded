// The rules of the label, jump, subroutine and end dialogs over the program's name tables.
#include "blocks/structure.h"

#include "editor/grid.h"
#include "editor/model.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace blocks;
using namespace program;
using editor::ed;
using testing_support::ScriptedMessages;

namespace {

// Fixture for the name-rule tests. Each test gets a freshly reset program model, helpers that seed
// subroutines and labels straight into its tables, and msgs, whose shown list collects the
// messages that the show calls put up.
class StructureRules : public ::testing::Test {
protected:
    // The reset model holds a single label on sheet 0, "Inicio" in entry 0, and no subroutines.
    // The entry and count checks below start from that state.
    void SetUp() override { editor::resetProgramModel(); }
    // Subroutine n named `name` on its sheet, with its start block.
    static void subroutine(int n, const char *name)
    {
        ProgramState &p = prog();
        // Raises the count to at least n and never lowers it, so seeding subroutine 2 before
        // subroutine 1 still leaves a count of 2.
        p.SubroutineCount = uint8_t(std::max<int>(p.SubroutineCount, n));
        p.SubroutineNames[size_t(n)].Name = QString::fromUtf8(name);
        // The subroutine's name also fills entry 0 of its sheet's label table. On that sheet
        // "Inicio" is therefore not a label.
        p.LabelNames[size_t(n)][0].Name = QString::fromUtf8(name);
        p.LabelCount[size_t(n)] = 1;
        // Block 0 of the sheet is the subroutine start block carrying the name, and a SubLength of
        // 1 counts just that block.
        GrafoRecord &start = p.SubGrafos[size_t(n)][0];
        start.Type = Saltos;
        start.Subtype = InicioSubrutina;
        start.Text = QString::fromUtf8(name);
        p.SubLength[size_t(n)] = 1;
    }
    // Goes through addLabel, so each label lands in the next free entry: after the reset, "UNO"
    // then "DOS" take entries 1 and 2 of sheet 0.
    static void label(int sheet, const char *name) { addLabel(sheet, QString::fromUtf8(name)); }
    ScriptedMessages msgs;
};

} // namespace

// Each space, colon, comma, semicolon, tab, CR, LF, DEL and C1 control becomes one underscore, so
// the length never changes ("  " gives "__"). Hyphen, dot and accented letters pass through, and
// an empty name stays empty.
TEST(NameRules, SanitisingMapsSeparatorsCommentsAndControlCharacters)
{
    const struct {
        const char *typed, *stored;
    } cases[] = {
        {"UNO DOS", "UNO_DOS"}, {"A:B,C", "A_B_C"},   {"x;y", "x_y"},       {"tab\there", "tab_here"},
        {"\x7f" "z", "_z"},       {"Niño", "Niño"},     {"", ""},             {"  ", "__"},
        {"A-B.C", "A-B.C"},     {"línea\r\n", "línea__"},
        // Byte 81 of a file reads as the control U+0081.
        {"a\xc2\x81" "b", "a_b"},
    };
    // Streaming the typed text names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(labelSafeName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST_F(StructureRules, LabelClashRanges)
{
    // GIRO lives both in the subroutine names and in entry 0 of sheet 1. It therefore clashes on
    // every sheet, including sheet 2, which has no labels.
    subroutine(1, "GIRO");
    // Subroutine names count up to entry 31; labels up to entry 200 of the sheet, which
    // holds its 200th label.
    prog().SubroutineNames[31].Name = QStringLiteral("S31");
    // Entry 32 lies past the searched range, so S32 is free while S31 clashes.
    prog().SubroutineNames[32].Name = QStringLiteral("S32");
    prog().LabelNames[0][199].Name = QStringLiteral("L199");
    // Entry 200 is searched too: both L199 and L200 clash on sheet 0.
    prog().LabelNames[0][200].Name = QStringLiteral("L200");
    // Labels are per sheet: OTRA clashes on sheet 1 only. The comparison is case-sensitive, so
    // "inicio" is free. Sheet 1 holds GIRO rather than "Inicio" in entry 0.
    label(1, "OTRA");
    const struct {
        const char *name;
        int sheet;
        bool clash;
    } cases[] = {
        {"Inicio", 0, true},  {"inicio", 0, false}, {"GIRO", 0, true},  {"GIRO", 1, true},
        {"GIRO", 2, true},    {"S31", 0, true},     {"S32", 0, false},  {"L199", 0, true},
        {"L200", 0, true},    {"OTRA", 1, true},    {"OTRA", 0, false}, {"Inicio", 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelClash(QString::fromUtf8(c.name), c.sheet), c.clash) << c.name << " on sheet " << c.sheet;
}

// A file made elsewhere may spell a name with a separator; the build places it cleaned,
// so a typed name is compared with the cleaned spelling, in every clash search.
TEST_F(StructureRules, ClashesCompareNamesAsTheSourceSpellsThem)
{
    // The stored names carry raw separators. The search cleans them, so "A;B" is found as "A_B",
    // and a typed "A B" cleans to the same spelling. Case still matters, so "a_b" is free.
    subroutine(1, "S,T");
    label(0, "A;B");
    label(1, "X:Y");
    label(0, "t\tu");
    const struct {
        const char *name;
        int sheet;
        bool labelClashes;
    } cases[] = {
        {"A_B", 0, true}, {"A B", 0, true}, {"A_B", 1, false}, {"S_T", 0, true},
        {"X_Y", 1, true}, {"X_Y", 0, false}, {"t_u", 0, true}, {"a_b", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelClash(QString::fromUtf8(c.name), c.sheet), c.labelClashes) << c.name << " on sheet " << c.sheet;
    // labelOk in new mode reports the same clash as labelClash.
    EXPECT_EQ(labelOk(QStringLiteral("A_B"), true, 0), LabelOk::Clash);

    // subroutineUnique and subroutineOk also compare against the cleaned spelling of "S,T".
    EXPECT_FALSE(subroutineUnique(QStringLiteral("S_T")));
    EXPECT_EQ(subroutineOk(QStringLiteral("S_T"), true, false), SubroutineOk::Clash);
    // In rename mode subroutineOk also searches the active sheet's labels. With sheet 1 active,
    // "X:Y" clashes but sheet 0's "A;B" does not.
    prog().ActiveSheet = 1;
    EXPECT_EQ(subroutineOk(QStringLiteral("X_Y"), false, false), SubroutineOk::Clash);
    EXPECT_EQ(subroutineOk(QStringLiteral("A_B"), false, false), SubroutineOk::Rename);
}

// A file may give the main start block another text: that name is then taken, and so
// is still "Inicio", where the end's jump to the start goes.
TEST_F(StructureRules, NoLabelTakesTheStartsName)
{
    // Sheet 0's entry 0 now reads "Comienzo", yet "Inicio" still clashes there. Both names are
    // taken on sheet 0 and neither is taken on sheet 1.
    prog().LabelNames[0][0].Name = QStringLiteral("Comienzo");
    subroutine(1, "GIRO");
    const struct {
        const char *name;
        int sheet;
        bool clash;
    } cases[] = {
        {"Inicio", 0, true}, {"Comienzo", 0, true}, {"inicio", 0, false},
        {"Inicio", 1, false}, {"Comienzo", 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelClash(QString::fromUtf8(c.name), c.sheet), c.clash) << c.name << " on sheet " << c.sheet;
    // Both new mode and rename mode refuse "Inicio".
    EXPECT_EQ(labelOk(QStringLiteral("Inicio"), true, 0), LabelOk::Clash);
    EXPECT_EQ(labelOk(QStringLiteral("Inicio"), false, 0), LabelOk::Clash);
}

TEST_F(StructureRules, SubroutineNamesAreComparedWithSubroutinesOnly)
{
    subroutine(1, "GIRO");
    // Entry 9 is outside what subroutineUnique searches, while labelClash reaches subroutine entry
    // 31.
    prog().SubroutineNames[9].Name = QStringLiteral("NUEVE");
    label(0, "VUELTA");
    // Only subroutine names count. A label such as VUELTA, the start's "Inicio" and a differently
    // cased "giro" are all unique.
    EXPECT_FALSE(subroutineUnique(QStringLiteral("GIRO")));
    EXPECT_FALSE(subroutineUnique(QString())); // entry 0 is ""
    EXPECT_TRUE(subroutineUnique(QStringLiteral("giro")));
    EXPECT_TRUE(subroutineUnique(QStringLiteral("NUEVE")));  // past entry 8
    EXPECT_TRUE(subroutineUnique(QStringLiteral("VUELTA"))); // a label
    EXPECT_TRUE(subroutineUnique(QStringLiteral("Inicio")));
}

// The checks run in a fixed order. An empty name is discarded in either mode, then a clash is
// reported, and only then does a full table refuse a new label.
TEST_F(StructureRules, LabelOkOrder)
{
    label(0, "UNO");
    EXPECT_EQ(labelOk(QString(), true, 0), LabelOk::Discard);
    EXPECT_EQ(labelOk(QString(), false, 0), LabelOk::Discard);
    EXPECT_EQ(labelOk(QStringLiteral("UNO"), true, 0), LabelOk::Clash);
    // Retyping a label's own name is a clash with itself.
    EXPECT_EQ(labelOk(QStringLiteral("UNO"), false, 0), LabelOk::Clash);
    // A free name in new mode is committed.
    EXPECT_EQ(labelOk(QStringLiteral("DOS"), true, 0), LabelOk::Commit);

    // 200 labels beside "Inicio" fill the table: the next new one is refused, a
    // clash is still a clash and a rename still goes through.
    for (int i = 2; i <= kLabelEntries - 1; ++i)
        addLabel(0, QStringLiteral("E%1").arg(i));
    // Inicio, UNO and E2 up to E(kLabelEntries - 1) occupy every entry, so entry i holds "Ei" and
    // the count equals kLabelEntries.
    ASSERT_EQ(prog().LabelCount[0], kLabelEntries);
    // Full arises only in new mode and only after the clash test. UNO therefore still reports
    // Clash, and a rename to NUEVA commits.
    EXPECT_EQ(labelOk(QStringLiteral("NUEVA"), true, 0), LabelOk::Full);
    EXPECT_EQ(labelOk(QStringLiteral("UNO"), true, 0), LabelOk::Clash);
    EXPECT_EQ(labelOk(QStringLiteral("NUEVA"), false, 0), LabelOk::Commit);
    // Another label renamed to the 200th one's name, held in entry 200.
    ASSERT_EQ(prog().LabelNames[0][200].Name, QStringLiteral("E200"));
    EXPECT_EQ(labelOk(QStringLiteral("E200"), false, 0), LabelOk::Clash);
    // Sheet 1 keeps its own table, which is not full.
    EXPECT_EQ(labelOk(QStringLiteral("NUEVA"), true, 1), LabelOk::Commit);
}

TEST_F(StructureRules, LabelTableEntries)
{
    label(0, "UNO");
    label(0, "DOS");
    // The count includes "Inicio" in entry 0.
    EXPECT_EQ(prog().LabelCount[0], 3);
    EXPECT_EQ(labelEntry(0, QStringLiteral("Inicio")), 0);
    EXPECT_EQ(labelEntry(0, QStringLiteral("DOS")), 2);
    // A name absent from the table yields nullopt rather than an index.
    EXPECT_EQ(labelEntry(0, QStringLiteral("TRES")), std::nullopt);

    // Renaming an entry overwrites it in place and leaves the count alone.
    renameLabel(0, labelEntry(0, QStringLiteral("UNO")), QStringLiteral("PRIMERA"));
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("PRIMERA"));
    EXPECT_EQ(prog().LabelCount[0], 3);

    // A label missing from the table (a damaged file) enters it where new ones go.
    renameLabel(0, std::nullopt, QStringLiteral("PERDIDA"));
    // The missing label goes into entry LabelCount, here 3, and the count grows to 4.
    EXPECT_EQ(prog().LabelNames[0][3].Name, QStringLiteral("PERDIDA"));
    EXPECT_EQ(prog().LabelCount[0], 4);

    // With the table full nothing is written, least of all entry 200.
    prog().LabelCount[0] = kLabelEntries;
    // A known value in entry 200 shows whether the full-table rename writes anything.
    prog().LabelNames[0][200].Name = QStringLiteral("ULTIMA");
    renameLabel(0, std::nullopt, QStringLiteral("OTRA"));
    EXPECT_EQ(prog().LabelNames[0][200].Name, QStringLiteral("ULTIMA"));
    EXPECT_EQ(prog().LabelCount[0], kLabelEntries);
}

// Seven subroutines leave room for one more. Each case then forces the count to test the limit.
TEST_F(StructureRules, SubroutineOkOrder)
{
    for (int n = 1; n <= 7; ++n)
        subroutine(n, QStringLiteral("S%1").arg(n).toUtf8().constData());
    // The cases trace this order. Waiting in new mode wins over everything, even an empty or
    // clashing name. Next an empty name is discarded, then a clash is reported, and then, in new
    // mode only, a count of 8 gives Limit. A rename is never limited, and a new subroutine ignores
    // labels, so "Inicio" is created.
    const struct {
        const char *name;
        bool newMode, waiting;
        int count;
        SubroutineOk want;
    } cases[] = {
        {"", true, true, 7, SubroutineOk::InsertWaiting},
        {"S1", true, true, 7, SubroutineOk::InsertWaiting},
        {"", true, false, 7, SubroutineOk::Discard},
        {"", false, false, 7, SubroutineOk::Discard},
        {"S1", true, false, 7, SubroutineOk::Clash},
        {"S1", true, false, 8, SubroutineOk::Clash},
        {"S1", false, false, 7, SubroutineOk::Clash},
        {"NUEVA", true, false, 7, SubroutineOk::Create},
        {"NUEVA", true, false, 8, SubroutineOk::Limit},
        {"NUEVA", false, false, 8, SubroutineOk::Rename},
        {"Inicio", true, false, 7, SubroutineOk::Create},
    };
    for (const auto &c : cases) {
        // Each case overwrites the count, while the names S1 to S7 stay in the table.
        prog().SubroutineCount = uint8_t(c.count);
        EXPECT_EQ(subroutineOk(QString::fromUtf8(c.name), c.newMode, c.waiting), c.want)
            << c.name << " new " << c.newMode << " waiting " << c.waiting << " count " << c.count;
    }
}

// The start block places the subroutine's name as a label of its sheet, so a rename
// onto one of that sheet's labels would place it twice; other sheets' labels are free.
TEST_F(StructureRules, SubroutineRenameClashesWithTheLabelsOfItsSheet)
{
    subroutine(1, "GIRO");
    subroutine(2, "VUELTA");
    label(0, "PRINCIPA");
    label(1, "OTRA");
    label(2, "LEJOS");
    // Fills sheet 1 so that E200 lands in entry 200, the last entry searched.
    for (int i = 2; i <= kLabelEntries - 1; ++i)
        addLabel(1, QStringLiteral("E%1").arg(i));
    ASSERT_EQ(prog().LabelNames[1][200].Name, QStringLiteral("E200"));
    // Rename mode checks the labels of the active sheet, here the sheet of subroutine 1.
    prog().ActiveSheet = 1;
    // OTRA, E2 and E200 on sheet 1 clash. LEJOS on sheet 2, PRINCIPA and "Inicio" on sheet 0, and
    // the differently cased "otra" do not.
    const struct {
        const char *name;
        bool newMode;
        SubroutineOk want;
    } cases[] = {
        {"OTRA", false, SubroutineOk::Clash}, {"E200", false, SubroutineOk::Clash},
        {"E2", false, SubroutineOk::Clash},   {"LEJOS", false, SubroutineOk::Rename},
        {"PRINCIPA", false, SubroutineOk::Rename}, {"Inicio", false, SubroutineOk::Rename},
        {"otra", false, SubroutineOk::Rename},
        // A new subroutine gets a sheet of its own, without labels.
        {"OTRA", true, SubroutineOk::Create},
    };
    for (const auto &c : cases)
        EXPECT_EQ(subroutineOk(QString::fromUtf8(c.name), c.newMode, false), c.want) << c.name << " new " << c.newMode;
}

TEST_F(StructureRules, MessagesAndTheirBreaks)
{
    // The calls run in the order of the want table below.
    showLabelClash();
    showSubroutineClash();
    showSubroutineInsertWaiting();
    showSubroutineLimit();
    showLabelTableFull();
    ASSERT_EQ(msgs.shown.size(), 5);
    // Each title and text must match exactly, including the "\n\r" breaks inside the two clash
    // texts, and every message uses the exclamation icon.
    const struct {
        const char *title, *text;
    } want[] = {
        {"Error: Etiqueta en Uso",
         "Ya Existe una Etiqueta o Subrutina Con Este Nombre,\n\rCambie el Nombre de la Etiqueta."},
        {"Error: Subrutina en Uso",
         "Ya Existe una Etiqueta o Subrutina Con Este Nombre\n\rPor Favor Cambie en Nombre de la Etiqueta."},
        {"Aviso:", "No se Puede Insertar Ni Reemplazar un Objeto con una Nueva Subrutina!"},
        {"Error", "Las 8 Subrutinas Disponibles Estan Ocupadas"},
        {"Error: Limitacion de Sistema", "Las 200 Etiquetas Disponibles de esta Hoja Estan Ocupadas"},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(msgs.shown[i].title, QString::fromUtf8(want[i].title));
        EXPECT_EQ(msgs.shown[i].text, QString::fromUtf8(want[i].text));
        EXPECT_EQ(msgs.shown[i].icon, common::MsgIcon::Exclamation);
    }
}

TEST_F(StructureRules, CreatingASubroutineOpensItsSheet)
{
    subroutine(1, "GIRO");
    // What a deleted second subroutine may have left behind.
    ed().SheetScrollMax[2] = 3;
    ed().ScrollOffset[2] = 21;
    prog().LabelNames[2][1].Name = QStringLiteral("VIEJA");
    ed().View->setScrollMax(4);
    ed().View->setScrollValue(2);
    ed().Grid.cells[5].toolTip = QStringLiteral("algo");
    // Cleared so the test sees createSubroutine set it.
    ed().ProgramChanged = false;

    // With one subroutine present, the new one becomes number 2, and its sheet becomes the active
    // one.
    createSubroutine(QStringLiteral("AVANCE"));
    const ProgramState &p = prog();
    EXPECT_EQ(p.SubroutineCount, 2);
    EXPECT_EQ(p.ActiveSheet, 2);
    EXPECT_EQ(p.SubroutineNames[2].Name, QStringLiteral("AVANCE"));
    EXPECT_EQ(p.LabelNames[2][0].Name, QStringLiteral("AVANCE"));
    EXPECT_EQ(p.LabelNames[2][1].Name, QString());
    EXPECT_EQ(p.LabelCount[2], 1);
    // Unlike the fixture helper, creation places no block, so the length is 0. The name waits in
    // GrafoBuffer instead.
    EXPECT_EQ(p.SubLength[2], 0);
    EXPECT_EQ(ed().GrafoBuffer.Text, QStringLiteral("AVANCE"));
    EXPECT_EQ(ed().ScrollOffset[2], 0);
    EXPECT_EQ(ed().SheetCursor[2], 0);
    EXPECT_EQ(ed().SheetScrollMax[2], 0);
    EXPECT_EQ(ed().View->scrollValue(), 0);
    EXPECT_EQ(ed().View->scrollMax(), 0);
    EXPECT_EQ(ed().ToolState, editor::kToolStateAdjusting);
    EXPECT_TRUE(ed().ProgramChanged);
    EXPECT_TRUE(ed().Grid.cells[5].toolTip.isEmpty());
    const auto &tabs = ed().Grid.tabs;
    EXPECT_TRUE(tabs[2].visible);
    EXPECT_EQ(tabs[2].caption, QStringLiteral("AVANCE"));
    // Exactly one tab, the new sheet's, ends up selected.
    for (int i = 0; i < kSheets; ++i)
        EXPECT_EQ(tabs[size_t(i)].selected, i == 2) << i;
}

TEST_F(StructureRules, RenamingASubroutineKeepsItsCallers)
{
    subroutine(1, "GIRO");
    GrafoRecord call;
    call.Type = Saltos;
    call.Subtype = LlamarSubrutina;
    call.Text = QStringLiteral("GIRO");
    // A call to GIRO in block 1 of the main program, with ProgLength covering it.
    prog().ProgGrafos[1] = call;
    prog().ProgLength = 2;
    // renameSubroutine takes no number and acts on the subroutine whose sheet is selected.
    editor::selectSheet(1);
    ed().ProgramChanged = false;

    renameSubroutine(QStringLiteral("VUELTA"));
    const ProgramState &p = prog();
    EXPECT_EQ(p.SubroutineNames[1].Name, QStringLiteral("VUELTA"));
    EXPECT_EQ(p.LabelNames[1][0].Name, QStringLiteral("VUELTA"));
    EXPECT_EQ(p.SubGrafos[1][0].Text, QStringLiteral("VUELTA"));
    EXPECT_EQ(ed().Grid.tabs[1].caption, QStringLiteral("VUELTA"));
    // The caller's text is left as it was. Only the subroutine's own name, label entry, start
    // block and tab change.
    EXPECT_EQ(p.ProgGrafos[1].Text, QStringLiteral("GIRO"));
    EXPECT_EQ(p.SubroutineCount, 1);
    EXPECT_TRUE(ed().ProgramChanged);
}

TEST_F(StructureRules, JumpChoicesOfJumpsAndCalls)
{
    // For label jumps the choices come from sheet 0's labels in entry order, with "Inicio" as the
    // preset text.
    JumpChoices c = jumpChoices(SaltarEtiqueta);
    EXPECT_EQ(c.items, QStringList{QStringLiteral("Inicio")});
    EXPECT_EQ(c.text, QStringLiteral("Inicio"));
    prog().LabelCount[0] = 0; // an empty table still offers "Inicio"
    c = jumpChoices(SaltarEtiqueta);
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(c.text, QStringLiteral("Inicio"));
    // Restoring the count lets the next labels land after "Inicio".
    prog().LabelCount[0] = 1;
    label(0, "UNO");
    label(0, "DOS");
    c = jumpChoices(SaltarEtiqueta);
    EXPECT_EQ(c.items, (QStringList{QStringLiteral("Inicio"), QStringLiteral("UNO"), QStringLiteral("DOS")}));

    // Calls list the subroutine names in number order and preset the first one. With no
    // subroutines, both the list and the text are empty.
    c = jumpChoices(LlamarSubrutina);
    EXPECT_TRUE(c.items.isEmpty());
    EXPECT_EQ(c.text, QString());
    subroutine(1, "GIRO");
    subroutine(2, "AVANCE");
    c = jumpChoices(LlamarSubrutina);
    EXPECT_EQ(c.items, (QStringList{QStringLiteral("GIRO"), QStringLiteral("AVANCE")}));
    EXPECT_EQ(c.text, QStringLiteral("GIRO"));
}

// Option i maps to variant 10 + i and back, so option 2 is variant 12. Variants 9, 15 and 0 give
// no option.
TEST(EndModes, OptionsAreVariantsTenToFourteen)
{
    for (int i = 0; i < kEndModes; ++i) {
        EXPECT_EQ(endVariant(i), 10 + i);
        EXPECT_EQ(endOption(uint8_t(10 + i)), i);
    }
    EXPECT_EQ(endOption(9), std::nullopt);
    EXPECT_EQ(endOption(15), std::nullopt);
    EXPECT_EQ(endOption(0), std::nullopt);
}
