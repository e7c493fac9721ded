/*
 * Converts between Windows-1252 bytes and Unicode characters. Bytes below 0x80 and from 0xA0 to
 * 0xFF keep their own number as a character, and only 0x80 to 0x9F go through kHigh. charToAnsi
 * searches that table to go back; toAnsi writes '?' for a character with no byte, while
 * withAnsiBytesOnly drops it.
 */
#include "common/codepage.h"

#include <array>

namespace common {

namespace {
// 0x80..0x9F; the undefined ones hold their own code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QChar ansiToChar(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHigh[byte - 0x80]);
    return QChar(char16_t(byte));
}

bool charToAnsi(QChar ch, unsigned char &byte)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = static_cast<unsigned char>(u);
        return true;
    }
    // The undefined positions hold their own code, so a C1 control that came from one of those
    // bytes finds its way back to the same byte here.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == u) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

QString fromAnsi(const QByteArray &bytes)
{
    // One character per byte, so the loop writes every uninitialized slot.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (char c : bytes)
        *to++ = ansiToChar(static_cast<unsigned char>(c));
    return out;
}

QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        unsigned char b;
        out.append(charToAnsi(ch, b) ? static_cast<char>(b) : '?');
    }
    return out;
}

QString withAnsiBytesOnly(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar ch : text) {
        unsigned char b;
        if (charToAnsi(ch, b))
            kept += ch;
    }
    return kept;
}

} // namespace common
