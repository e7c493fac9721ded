/*
 * Checks how the constant editor reads typed text into a value from 0 to 255 with an over flag,
 * how its arrows step, and which text colour over gives. The tables are what these functions are
 * held to.
 */
#include "blocks/constant.h"

#include <gtest/gtest.h>

using namespace blocks;

TEST(ConstantEditor, ReadsClampsAndWraps)
{
    // Each row gives the text, the value expected and whether over is set. Negatives wrap instead
    // of clamping: -300 + 512 = 212. Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    const struct {
        const char *text;
        int value;
        bool over;
    } cases[] = {
        {"0", 0, false},
        {"255", 255, false},
        {"256", 255, true},
        {"300", 255, true},
        {"1e3", 255, true},
        {"-1", 255, false},
        {"-300", 212, false},
        {"-256", 0, false},
        {"2.5", 2, false},
        {"3.5", 4, false},
        {"254.6", 255, false},
        {"255.4", 255, true}, // compared before rounding
        {"255.0", 255, false},
        {"", 0, false},
        {"abc", 0, false},
        {"12abc", 12, false},
        {"  4 2", 4, false}, // a blank after the number ends it
        {"\t1\n7", 1, false},
        {"1,5", 1, false},
        {"1d2", 100, false},
        {"1D3", 255, true},
        {"&HFF", 0, false}, // no hexadecimal or octal forms
        {"&HFFFF", 0, false},
        {"&O17", 0, false},
        {"&X1", 0, false},
        {"-1e10", 0, false}, // beyond 32 bits: no low bits to take
        {"-2147483648", 0, false},
        {"-2147483649", 0, false},
    };
    for (const auto &c : cases) {
        const ConstReading r = readConstant(QString::fromUtf8(c.text));
        EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(r.over, c.over) << '"' << c.text << '"';
    }
}

TEST(ConstantEditor, NumbersBeyondEveryRangeDoNotStopIt)
{
    // Four hundred nines are past even a double's range, yet the reading still clamps to 255 with
    // over set, and the negative gives 0.
    const QString huge(400, u'9');
    EXPECT_EQ(readConstant(huge).value, 255);
    EXPECT_TRUE(readConstant(huge).over);
    EXPECT_EQ(readConstant(QStringLiteral("-") + huge).value, 0);
}

TEST(ConstantEditor, ArrowsWrap)
{
    const struct {
        int from, up, down;
    } cases[] = {{0, 1, 255}, {1, 2, 0}, {254, 255, 253}, {255, 0, 254}};
    // Steps wrap at both ends: 255 up is 0, and 0 down is 255.
    for (const auto &c : cases) {
        EXPECT_EQ(constantUp(static_cast<int16_t>(c.from)), c.up) << c.from;
        EXPECT_EQ(constantDown(static_cast<int16_t>(c.from)), c.down) << c.from;
    }
}

TEST(ConstantEditor, RedAboveTheRangeBlackOtherwise)
{
    EXPECT_EQ(constantTextColor(true), QColor(255, 0, 0));
    EXPECT_EQ(constantTextColor(false), QColor(0, 0, 0));
}
