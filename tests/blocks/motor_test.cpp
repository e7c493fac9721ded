/*
 * Tests the motor helpers: motorSet writes the two motor flags as "AB", "A-", "-B" or "--",
 * variantForSet maps them to variants 10, 11, 12 or to no block, parseMotorText reads stored text
 * back, and motorHelp builds the help line for two motor names and a phrase.
 */
#include "blocks/motor.h"

#include <gtest/gtest.h>

using namespace blocks;

TEST(MotorDialogRules, SetVariantAndStoredText)
{
    const struct {
        bool a, b;
        const char *set;
        int variant; // 0: no block
    } cases[] = {{true, true, "AB", 10}, {true, false, "A-", 11}, {false, true, "-B", 12}, {false, false, "--", 0}};
    for (const auto &c : cases) {
        const MotorChoice m{c.a, c.b};
        EXPECT_EQ(motorSet(m), QString::fromUtf8(c.set));
        // A choice with neither motor gives an empty optional, which value_or turns into the
        // expected 0.
        EXPECT_EQ(variantForSet(m).value_or(0), c.variant) << c.set;
        // What motorSet writes must parse back to the same choice.
        EXPECT_EQ(parseMotorText(motorSet(m)), m);
    }
    const struct {
        const char *text;
        bool a, b;
    } stored[] = {{"a-", true, false}, {"ab", true, true}, {"-b", false, true}, {"", false, false},
                  {"A", true, false},  {"B", false, false}, {"BA", false, false}, {"xB", false, true}};
    for (const auto &s : stored)
        EXPECT_EQ(parseMotorText(QString::fromUtf8(s.text)), (MotorChoice{s.a, s.b})) << '"' << s.text << '"';
}

TEST(MotorDialogRules, HelpLine)
{
    const QString lf = QStringLiteral("Izquierdo"), rg = QStringLiteral("Derecho");
    const struct {
        const char *left, *right, *phrase;
        bool a, b;
        const char *line;
    } cases[] = {
        {"Izquierdo", "Derecho", "Encender", true, true, "Motor Izquierdo: Encender - Motor Derecho: Encender"},
        {"Izquierdo", "Derecho", "Detener", true, false, "Motor Izquierdo: Detener - Motor Derecho:  Sin Cambio"},
        {"Izquierdo", "Derecho", "Encender", false, true, "Motor Izquierdo:  Sin Cambio - Motor Derecho: Encender"},
        {"Pinza", "Derecho", "Encender", false, false, "Motor Pinza:  Sin Cambio - Motor Derecho:  Sin Cambio"},
    };
    // An unchanged motor shows "Sin Cambio" after two spaces instead of the phrase, and the left
    // name is used as given, as "Pinza" shows.
    for (const auto &c : cases)
        EXPECT_EQ(motorHelp(QString::fromUtf8(c.left), QString::fromUtf8(c.right), QString::fromUtf8(c.phrase),
                            {c.a, c.b}),
                  QString::fromUtf8(c.line));
}
