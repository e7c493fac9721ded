/*
 * Tests the conversion between bytes of the code page and Unicode text: fromAnsi and toAnsi work
 * on whole strings, ansiToChar and charToAnsi on one character, and withAnsiBytesOnly drops what
 * has no byte. The tests cover a round trip of every byte, known pairs in both directions, '?' for
 * characters without a byte, and text that has been filtered surviving a round trip.
 */
#include "common/codepage.h"

#include <gtest/gtest.h>

using namespace common;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromAnsi(all);
    // One character for each byte, so no byte is dropped or merged; the assertion stops the test
    // before the comparison if the lengths differ.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toAnsi(text), all);
}

TEST(CodePage, KnownCharacters)
{
    struct Case { unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {0x41, u'A'}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x96, 0x2013}, {0x9F, 0x0178},
        {0xA1, 0x00A1}, {0xE1, 0x00E1}, {0xF1, 0x00F1}, {0xFF, 0x00FF},
        // Undefined in the code page: kept as the control of the same number.
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ansiToChar(c.byte).unicode(), c.ch) << int(c.byte);
        unsigned char b = 0;
        ASSERT_TRUE(charToAnsi(QChar(c.ch), b)) << int(c.byte);
        EXPECT_EQ(b, c.byte);
    }
}

TEST(CodePage, UnmappedCharacterBecomesQuestionMark)
{
    EXPECT_EQ(toAnsi(QString::fromUtf8("a\u4e2db\u0100")), QByteArray("a?b?"));
    unsigned char b;
    EXPECT_FALSE(charToAnsi(QChar(0x0080), b)); // 0x80 is the euro sign, not U+0080
}

TEST(CodePage, WithAnsiBytesOnlyKeepsWhatAFileHolds)
{
    const struct {
        const char *text, *kept;
    } cases[] = {
        {"Ωa", "a"}, {"a\u4e2db\u0100", "ab"}, {"Año€Š\u0081", "Año€Š\u0081"}, {"", ""}, {"\u2192\u03a6", ""},
    };
    for (const auto &c : cases) {
        const QString kept = withAnsiBytesOnly(QString::fromUtf8(c.text));
        EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.text;
        EXPECT_EQ(fromAnsi(toAnsi(kept)), kept) << c.text;
    }
}
