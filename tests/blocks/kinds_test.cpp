/*
 * Checks the block index and the modify dispatch against each other from three sides: a fixed
 * table of Type/Subtype/Variant triples run through modifyDialogFor, every blockKinds row run
 * through the same dispatch, and every palette cell matched to the row that names it as creator.
 * The rec helper sets only the three codes, so any dispatch result seen here can depend on nothing
 * else in the record. The last test pins the window names that dialogName returns.
 */
#include "blocks/kinds.h"
#include "blocks/palettes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace blocks;
using namespace program;

namespace {

// Variant defaults to 10, the lowest code the library-range test accepts; every other field keeps
// what a default-constructed GrafoRecord holds.
GrafoRecord rec(uint8_t type, uint8_t subtype, uint8_t variant = 10)
{
    GrafoRecord r;
    r.Type = type;
    r.Subtype = subtype;
    r.Variant = variant;
    return r;
}

struct ModifyCase {
    uint8_t type, subtype, variant;
    DialogKind dialog;
    ModifyQuestion question;
    const char *phrase; // nullptr: none set
};

} // namespace

TEST(ModifyDispatch, OpensTheDialogOfTheKind)
{
    using K = DialogKind;
    using Q = ModifyQuestion;
    // The rows show that dispatch can depend on Variant: 11/12 opens SalidaSonido at variant 16
    // but SalidaSonidoTour with the Melody question at 14. Type 13 and 14 subtypes outside the
    // named ones (13/40, 14/30) still open a dialog, while unknown Types 0, 100 and 200 open none.
    const ModifyCase cases[] = {
        {10, 10, 11, K::MotoresBasico, Q::None, "Encender"},
        {10, 11, 10, K::MotoresBasico, Q::None, "Encender"},
        {10, 17, 12, K::MotoresBasico, Q::None, "Detener"},
        {10, 12, 13, K::None, Q::None, nullptr}, // turns are fixed blocks
        {10, 15, 14, K::None, Q::None, nullptr},
        {10, 16, 10, K::MotorTour, Q::Path, nullptr},
        {10, 18, 10, K::None, Q::None, nullptr},
        {11, 10, 12, K::SalidaLuces, Q::None, nullptr},
        {11, 11, 11, K::SalidaPantalla, Q::None, nullptr},
        {11, 12, 16, K::SalidaSonido, Q::None, nullptr},
        {11, 12, 14, K::SalidaSonidoTour, Q::Melody, nullptr},
        {11, 13, 10, K::SalidaMensaje, Q::None, nullptr},
        {11, 13, 15, K::SalidaMensaje, Q::None, nullptr}, // made by no dialog, still edited
        {11, 14, 10, K::None, Q::None, nullptr},
        {12, 10, 11, K::EntradaLuz, Q::None, nullptr},
        {12, 11, 10, K::EntradaTacto, Q::None, nullptr},
        {12, 12, 12, K::EntradaControl, Q::None, nullptr},
        {12, 13, 13, K::EntradaSonido, Q::None, nullptr},
        {12, 14, 12, K::EntradaMensaje, Q::None, nullptr},
        {12, 15, 10, K::None, Q::None, nullptr},
        {13, 10, 10, K::EsperaTiempo, Q::None, nullptr},
        {13, 11, 11, K::EsperaTiempo, Q::None, nullptr},
        {13, 18, 10, K::EsperaTiempo, Q::None, nullptr},
        {13, 12, 12, K::EsperaDirecta, Q::None, nullptr},
        {13, 17, 10, K::EsperaDirecta, Q::None, nullptr}, // hundredths: no cell makes it
        {13, 40, 10, K::EsperaDirecta, Q::None, nullptr},
        {14, 10, 12, K::CalculoMatematico, Q::None, nullptr},
        {14, 11, 11, K::CalculoMatematico, Q::None, nullptr},
        {14, 13, 12, K::CalculoLogico, Q::None, nullptr},
        {14, 15, 13, K::CalculoCarga, Q::None, nullptr},
        {14, 30, 10, K::CalculoLogico, Q::None, nullptr},
        {15, 21, 11, K::SaltosRepetir, Q::None, nullptr},
        {15, 10, 10, K::DecisionComparar, Q::None, nullptr},
        {16, 12, 11, K::DecisionComparar, Q::None, nullptr},
        {15, 16, 10, K::DecisionDirecta, Q::None, nullptr},
        {16, 17, 10, K::DecisionDirecta, Q::None, nullptr},
        {16, 21, 11, K::DecisionDirecta, Q::None, nullptr}, // the repeat block is Type 15 only
        {17, 10, 10, K::None, Q::None, nullptr},            // the start block has its own dialog
        {17, 11, 10, K::SaltoNuevaEtiq, Q::None, nullptr},
        {17, 12, 10, K::SaltoSaltar, Q::None, nullptr},
        {17, 13, 10, K::SaltoNuevaSub, Q::None, nullptr},
        {17, 14, 10, K::SaltoSaltar, Q::None, nullptr},
        {17, 15, 10, K::None, Q::None, nullptr},
        {17, 16, 13, K::SaltoFinProg, Q::None, nullptr},
        {17, 17, 10, K::None, Q::None, nullptr},
        {100, 0, 10, K::None, Q::None, nullptr},
        {0, 0, 10, K::None, Q::None, nullptr},
        {200, 10, 10, K::None, Q::None, nullptr},
    };
    for (const ModifyCase &c : cases) {
        // Each failure is labelled with its triple, for example "11/12/14", because the loop runs
        // every row in one test.
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.subtype) << "/" << int(c.variant));
        const ModifyTarget t = modifyDialogFor(rec(c.type, c.subtype, c.variant));
        EXPECT_EQ(t.dialog, c.dialog);
        EXPECT_EQ(t.question, c.question);
        EXPECT_EQ(t.phrase, c.phrase ? QString::fromUtf8(c.phrase) : QString());
        EXPECT_EQ(t.phrase.isNull(), c.phrase == nullptr);
    }
}

// The index and the dispatch are two statements of one rule; every variant of every row must agree.
TEST(BlockKinds, EveryRowIsEditedByTheDialogTheDispatchChooses)
{
    for (const BlockKind &k : blockKinds()) {
        // A row that lists no variants is checked once, at variant 10.
        std::vector<uint8_t> variants = k.Variants.empty() ? std::vector<uint8_t>{10} : k.Variants;
        for (uint8_t v : variants) {
            SCOPED_TRACE(testing::Message() << k.Name << " " << int(k.Type) << "/" << int(k.Subtype) << "/"
                                            << int(v));
            // Only the dialog is compared here; question and phrase are covered by the table
            // above.
            EXPECT_EQ(modifyDialogFor(rec(k.Type, k.Subtype, v)).dialog, k.Modify);
        }
    }
}

// What a palette cell writes or opens must match the row that names the cell as its creator,
// and the codes it makes must lie in the range the compile library indexes.
TEST(BlockKinds, PaletteCellsCreateTheirRowsInTheLibraryRange)
{
    // Every cell named by some row is collected so the final loop can require that each palette
    // cell is claimed by at least one row.
    std::vector<CellRef> creators;
    for (const BlockKind &k : blockKinds()) {
        // A negative palette index marks a row that no palette cell creates.
        if (k.CreatedBy.palette < 0)
            continue;
        creators.push_back(k.CreatedBy);
        SCOPED_TRACE(testing::Message() << k.Name << " " << int(k.Type));
        // ASSERT ends the test at a creator row with no variants, since front() is read below.
        ASSERT_FALSE(k.Variants.empty());
        // at() throws on a cell index past the palette's end, which gtest reports as a failure
        // instead of reading out of bounds.
        const PaletteCell &c = palette(k.CreatedBy.palette).cells.at(static_cast<size_t>(k.CreatedBy.cell));
        // A Commit cell writes its codes directly, so those codes must be the row's; any other
        // cell opens a dialog, which must be the one dispatch picks for the row's first variant.
        if (c.action == CellAction::Commit) {
            EXPECT_EQ(c.commitType, k.Type);
            EXPECT_EQ(c.commitSubtype, k.Subtype);
        } else {
            EXPECT_EQ(c.dialog, modifyDialogFor(rec(k.Type, k.Subtype, k.Variants.front())).dialog);
            // A presetSubtype of 0 means the cell leaves the subtype to its dialog, so it is only
            // compared when non-zero.
            if (c.presetSubtype != 0) {
                EXPECT_EQ(c.presetSubtype, k.Subtype);
            }
        }
        // Type, Subtype and every variant of a created row must lie in 10..26; for example a Type
        // of 100 or a variant of 9 fails here.
        for (int code : {int(k.Type), int(k.Subtype)}) {
            EXPECT_GE(code, 10);
            EXPECT_LE(code, 26);
        }
        for (uint8_t v : k.Variants) {
            EXPECT_GE(v, 10);
            EXPECT_LE(v, 26);
        }
    }
    // The reverse direction: a palette cell no row names is reported with its index and palette
    // name.
    for (int p = 0; p < kPaletteCount; ++p)
        for (int i = 0; i < static_cast<int>(palette(p).cells.size()); ++i)
            EXPECT_NE(std::find(creators.begin(), creators.end(), CellRef{p, i}), creators.end())
                << "no kind names cell " << i << " of " << palette(p).name.toStdString();
}

TEST(BlockKinds, DialogNamesAreTheWindowNames)
{
    EXPECT_EQ(dialogName(DialogKind::MotoresBasico), QStringLiteral("formMotoresBasico"));
    EXPECT_EQ(dialogName(DialogKind::SaltoFinProg), QStringLiteral("formSaltoFinProg"));
    // DialogKind::None has no window, so its name is empty.
    EXPECT_TRUE(dialogName(DialogKind::None).isEmpty());
}
