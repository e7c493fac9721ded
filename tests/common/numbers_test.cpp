/*
 * Tests number helpers: readNumber reads the number at the start of a text, roundHalfEven rounds
 * halves to the even neighbour, and roundToByte, roundToInt16 and roundToInt32 round first and
 * give nullopt when the rounded value is out of range. spaced and plain format integers, and
 * plainDecimal writes a double with a chosen decimal separator.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

using namespace common;

TEST(Numbers, ReadLeadingNumber)
{
    struct Case { const char *text; double value; };
    const Case cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"  12", 12}, {"\t7x", 7}, {"-3", -3}, {"+4", 4},
        {"-", 0}, {".5", 0.5}, {"5.", 5}, {"1.25kg", 1.25}, {"1e3", 1000}, {"1E-2", 0.01},
        {"2e", 2}, {"2e+", 2}, {"3-4", 3}, {"0012", 12}, {"12 34", 12}, {"-.5", -0.5},
        {"x12", 0}, {"1.2.3", 1.2},
        // D is an exponent as E is
        {"1d2", 100}, {"1D2", 100}, {"2.5D-1", 0.25}, {"3d", 3}, {"3D+", 3}, {"1dB", 1},
        // "&H" and "&O" are no numbers
        {"&HFF", 0}, {"&hFFFF", 0}, {"&O17", 0}, {" &H1", 0},
        {"262Hz (Do)", 262}, {"1e 2", 1},
    };
    // readNumber skips leading blanks and stops at the first character that cannot continue the
    // number, giving 0 when no digit starts it; an exponent letter with no digits after it is left
    // out, so "2e+" reads 2 and "1e 2" reads 1.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(readNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Numbers, HalvesRoundToEven)
{
    struct Case { double in; double out; };
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                          {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7, 7}};
    for (const Case &c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(Numbers, RangeCheckedRounding)
{
    EXPECT_EQ(roundToByte(255.4), std::optional<uint8_t>(255));
    EXPECT_EQ(roundToByte(255.5), std::nullopt); // 256
    // The rounding comes before the range check: -0.5 rounds to 0 and is kept, but -0.6 rounds to
    // -1 and is refused.
    EXPECT_EQ(roundToByte(-0.5), std::optional<uint8_t>(0));
    EXPECT_EQ(roundToByte(-0.6), std::nullopt);
    // Halves go to the even neighbour, so 32767.5 becomes 32768 and is refused, while 32766.5
    // becomes 32766.
    EXPECT_EQ(roundToInt16(32767.5), std::nullopt); // 32768
    EXPECT_EQ(roundToInt16(32766.5), std::optional<int16_t>(32766));
    EXPECT_EQ(roundToInt16(-32768.5), std::optional<int16_t>(-32768));
    EXPECT_EQ(roundToInt32(2147483647.0), std::optional<int32_t>(2147483647));
    EXPECT_EQ(roundToInt32(2147483648.0), std::nullopt);
    // NaN has no integer value and gives nullopt.
    EXPECT_EQ(roundToInt32(std::nan("")), std::nullopt);
}

TEST(Numbers, SpacedAndPlainForms)
{
    // spaced puts a space where a minus sign would stand, so " 5" and "-3" have the same width;
    // plain never adds it.
    EXPECT_EQ(spaced(5), QStringLiteral(" 5"));
    EXPECT_EQ(spaced(0), QStringLiteral(" 0"));
    EXPECT_EQ(spaced(-3), QStringLiteral("-3"));
    EXPECT_EQ(plain(5), QStringLiteral("5"));
    EXPECT_EQ(plain(0), QStringLiteral("0"));
    EXPECT_EQ(plain(-3), QStringLiteral("-3"));
    EXPECT_EQ(spaced(32767), QStringLiteral(" 32767"));
}

TEST(Numbers, PlainDecimalForm)
{
    const struct {
        double v;
        const char *point;
        const char *text;
    } cases[] = {
        {3 * 0.1, ".", "0.3"},     {10 * 0.1, ".", "1"},      {255 * 0.001, ".", "0.255"},
        {3 * 0.1, ",", "0,3"},     {255 * 0.1, ",", "25,5"},  {0.0, ",", "0"},
        {1 * 0.001, ".", "0.001"}, {1e-7, ".", "0.0000001"}, {-2.5, ",", "-2,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainDecimal(c.v, QString::fromUtf8(c.point)), QString::fromUtf8(c.text)) << c.v;
}
