// The rules of the input dialogs and of the light and display dialogs.
#include "blocks/inputs.h"
#include "blocks/lights.h"

#include <gtest/gtest.h>

using namespace blocks;
using namespace program;

namespace {

GrafoRecord stored(uint8_t variant, int16_t arg1)
{
    // The record is reset before Variant and Arg1 are set, so no other field carries old codes
    // into the checks.
    GrafoRecord r;
    resetRecord(r);
    r.Variant = variant;
    r.Arg1 = arg1;
    return r;
}

} // namespace

TEST(InputRules, TheFamily)
{
    const struct {
        DialogKind kind;
        // second is the Variant of the second reading, 0 for an input without a reading list.
        int subtype, newVariant, second;
    } cases[] = {
        {DialogKind::EntradaLuz, 10, 10, 11},     {DialogKind::EntradaTacto, 11, 10, 0},
        {DialogKind::EntradaControl, 12, 10, 12}, {DialogKind::EntradaSonido, 13, 10, 13},
        {DialogKind::EntradaMensaje, 14, 12, 0},
    };
    for (const auto &c : cases) {
        const InputDialogInfo &in = inputDialog(c.kind);
        SCOPED_TRACE(in.caption);
        GrafoRecord r = stored(10, 0);
        // newInput fills a record stored at Variant 10 with the input's own codes, so the message
        // input's 12 proves it is rewritten.
        newInput(r, in);
        EXPECT_EQ(r.Type, 12);
        EXPECT_EQ(r.Subtype, c.subtype);
        EXPECT_EQ(r.Variant, c.newVariant);
        EXPECT_EQ(r.Arg1, 1);
        EXPECT_EQ(in.secondReading, c.second);
        if (c.second == 0) {
            // No reading list: nothing to select, Variant never changes.
            EXPECT_EQ(readingItem(in, 10), 0);
            EXPECT_EQ(readingItem(in, 12), 0);
            continue;
        }
        // The first reading is always Variant 10 at item 1; the second maps to item 2 and back.
        EXPECT_EQ(readingItem(in, 10), 1);
        EXPECT_EQ(readingItem(in, uint8_t(c.second)), 2);
        EXPECT_EQ(readingVariant(in, 1), 10);
        EXPECT_EQ(readingVariant(in, 2), c.second);
        // The second reading's picture is 20 plus its offset from 11: light 11 gives 20, control
        // 12 gives 21, sound 13 gives 22.
        EXPECT_EQ(in.secondPicture, 20 + (c.second - 11));
        // A reading of another input (only from a file) selects none.
        for (int v : {11, 12, 13}) {
            if (v != c.second) {
                EXPECT_EQ(readingItem(in, uint8_t(v)), 0) << v;
            }
        }
    }
    // The remote-control caption is checked in full because it is the longest.
    EXPECT_STREQ(inputDialog(DialogKind::EntradaControl).caption, "Leer Entrada de Control Remoto (Infrarrojo)");
}

TEST(LightRules, ItemsAndCodes)
{
    GrafoRecord r = stored(10, 0);
    newLight(r);
    EXPECT_EQ(r.Type, 11);
    EXPECT_EQ(r.Subtype, 10);
    EXPECT_EQ(r.Variant, 10);
    EXPECT_EQ(r.Arg1, 1);
    const struct {
        int item, variant;
    } cases[] = {{1, 10}, {4, 10}, {5, 10}, {6, 12}, {7, 13}};
    for (const auto &c : cases) {
        chooseLight(r, c.item);
        EXPECT_EQ(r.Arg1, c.item);
        EXPECT_EQ(r.Variant, c.variant);
        EXPECT_EQ(lightItem(r), c.item);
    }
    // An item is recognised only when Variant matches it: Arg1 6 at Variant 11 selects none, as
    // does Variant 14.
    EXPECT_EQ(lightItem(stored(11, 6)), 0);
    EXPECT_EQ(lightItem(stored(14, 1)), 0);
    // Seven pictures, one for each light item in order.
    EXPECT_EQ(lightPictures(), (std::vector<int>{1, 2, 3, 4, 5, 23, 24}));
}

TEST(DisplayRules, ItemsModesAndCodes)
{
    GrafoRecord r = stored(10, 0);
    newDisplay(r);
    EXPECT_EQ(r.Type, 11);
    EXPECT_EQ(r.Subtype, 11);
    EXPECT_EQ(r.Variant, 10);
    EXPECT_EQ(r.Arg1, 1);
    // The display's mode codes 6..8 are not the light's 6 and 7.
    const struct {
        int item, variant;
        const char *help;
        bool pattern, border;
    } cases[] = {
        {2, 10, "Cambia Todos los Leds Segun los Bits de la Variable", false, false},
        {6, 11, "Cambia Todos los Leds", true, false},
        {7, 12, "Solo enciende el Led Seleccionado no afecta el Resto", true, true},
        {8, 13, "Solo Apaga el Led Seleccionado no afecta el Resto", true, true},
    };
    for (const auto &c : cases) {
        // chooseDisplay sets Arg1 and Variant together; variable item 2 keeps Variant 10.
        chooseDisplay(r, c.item);
        EXPECT_EQ(r.Arg1, c.item);
        EXPECT_EQ(r.Variant, c.variant);
        EXPECT_EQ(displayItem(r), c.item);
        // Each display Variant has a mode carrying its help text and whether it shows a pattern
        // and a border.
        const DisplayMode *m = displayModeOf(r.Variant);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->help, c.help);
        EXPECT_EQ(m->pattern, c.pattern);
        EXPECT_EQ(m->border, c.border);
    }
    // Variant 14 has no mode, so its items select none.
    EXPECT_EQ(displayModeOf(14), nullptr);
    EXPECT_EQ(displayItem(stored(14, 6)), 0);
    // Eight pictures, one for each display item.
    EXPECT_EQ(displayPictures(), (std::vector<int>{1, 2, 3, 4, 5, 6, 23, 24}));
}

TEST(DisplayRules, LedPatternByPosition)
{
    const struct {
        LedTicks ticks;
        const char *pattern;
    } built[] = {{{true, false, true}, "A-C"}, {{false, true, false}, "-B-"}, {{true, true, true}, "ABC"},
                 {{false, false, false}, "---"}};
    for (const auto &c : built) {
        EXPECT_EQ(ledPattern(c.ticks), QString::fromUtf8(c.pattern));
        EXPECT_EQ(ledTicks(QString::fromUtf8(c.pattern)), c.ticks) << c.pattern;
    }
    const struct {
        const char *stored;
        LedTicks ticks;
    } read[] = {
        {"a-c", {true, false, true}}, {"aBc", {true, true, true}}, {"A", {true, false, false}},
        {"", {false, false, false}},  {"CBA", {false, true, false}}, // a letter counts only in its place
        {"AB", {true, true, false}},  {"ABCD", {true, true, true}},
    };
    for (const auto &c : read)
        EXPECT_EQ(ledTicks(QString::fromUtf8(c.stored)), c.ticks) << c.stored;
}

TEST(DisplayRules, OkRefusesAnEmptyPatternInPatternModesOnly)
{
    // Variable items 1 to 5 commit with "---"; items 6, 8 and 9 refuse it, and any ticked pattern
    // is accepted in any case.
    EXPECT_TRUE(displayOkCommits(1, QStringLiteral("---")));
    EXPECT_TRUE(displayOkCommits(5, QStringLiteral("---")));
    EXPECT_FALSE(displayOkCommits(6, QStringLiteral("---")));
    EXPECT_FALSE(displayOkCommits(8, QStringLiteral("---")));
    EXPECT_FALSE(displayOkCommits(9, QStringLiteral("---")));
    EXPECT_TRUE(displayOkCommits(7, QStringLiteral("-B-")));
    EXPECT_TRUE(displayOkCommits(6, QStringLiteral("a-c")));
}
