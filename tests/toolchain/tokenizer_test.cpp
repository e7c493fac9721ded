/*
 * Table tests for the tokenizer helpers. NextToken is called again and again on a single position
 * variable, so each step checks both the token and where the position was left for the next call.
 * The hex readers, ByteToHex and upperAnsi are checked against fixed inputs and results.
 */
#include "toolchain/tokenizer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace toolchain;

namespace {

// One expected call: the token returned and the position afterwards.
struct Step {
    QString token;
    int pos;
};

// start is the position given to the first call. steps lists the calls made from there, in order.
struct TokenCase {
    const char *name;
    QString text;
    int start;
    QString separator;
    std::vector<Step> steps;
};

} // namespace

TEST(NextToken, Sequences)
{
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    const std::vector<TokenCase> cases = {
        {"blanks skipped, then used up", "  ABC DEF", 0, " ", {{"ABC", 7}, {"DEF", 11}, {"", 11}, {"", 11}}},
        {"two separators give an empty token", "1,,2", 1, ",", {{"1", 3}, {"", 4}, {"2", 6}, {"", 6}}},
        {"a carriage return ends a token", "AB" + crlf + "CD", 1, " ", {{"AB", 4}, {"\nCD", 8}}},
        {"a carriage return at the position is part of the rest", cr + "X Y", 1, ",", {{cr + "X Y", 6}}},
        {"a later separator wins over a nearer carriage return", "A" + crlf + "B,C", 1, ",", {{"A" + crlf + "B", 6}, {"C", 8}}},
        {"blanks before the separator stay", "A  ,B", 1, ",", {{"A  ", 5}, {"B", 7}}},
        {"tabs are not skipped", "\tA B", 1, " ", {{"\tA", 4}, {"B", 6}}},
        {"separator matched in any letter case", "abXcd", 1, "x", {{"ab", 4}, {"cd", 7}}},
        {"empty text", "", 1, " ", {{"", 1}}},
        {"only blanks", "   ", 1, " ", {{"", 4}}},
    };
    // pos carries over from step to step, so one wrong position throws off every later step of
    // that case.
    for (const TokenCase &c : cases) {
        int pos = c.start;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const QString t = NextToken(c.text, pos, c.separator);
            EXPECT_EQ(t, c.steps[i].token) << c.name << " step " << i;
            EXPECT_EQ(pos, c.steps[i].pos) << c.name << " step " << i;
        }
    }
}

TEST(HexValues, Table)
{
    struct Case {
        QString text;
        int word;
        int byte;
    };
    // Words read up to four digits, so "1a0" is 1*256 + 10*16 = 416, and five digits give 0. A
    // byte is 0 once the value passes 255, and "G1" reads as 1.
    const std::vector<Case> cases = {
        {"0", 0, 0},       {"f", 15, 15},       {"1A", 26, 26},     {"ff", 255, 255},
        {"100", 256, 0},   {"1a0", 416, 0},     {"7fff", 32767, 0}, {"8000", 32768, 0},
        {"FFFF", 65535, 0}, {"12345", 0, 0},    {"", 0, 0},         {"G1", 1, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HexWordValue(c.text), c.word) << c.text.toStdString();
        EXPECT_EQ(HexByteValue(c.text), c.byte) << c.text.toStdString();
    }
    EXPECT_EQ(HexDigitValue("a"), 10);
    EXPECT_EQ(HexDigitValue("z"), 0);
    EXPECT_EQ(HexDigitValue(""), 0);
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(255), "FF");
}

TEST(UpperAnsi, KeepsCharactersWithoutASingleUpperForm)
{
    EXPECT_EQ(upperAnsi(QStringLiteral("argaddr ñá")), QStringLiteral("ARGADDR ÑÁ"));
    EXPECT_EQ(upperAnsi(QStringLiteral("ßµ")), QStringLiteral("ßµ"));
    // ÿ is raised to Ÿ while ß and µ above stay as they are.
    EXPECT_EQ(upperAnsi(QStringLiteral("ÿ")), QStringLiteral("Ÿ"));
}
