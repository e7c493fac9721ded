/*
 * Splits library, assembler and template text into tokens and converts hexadecimal digits and
 * bytes, with positions counted from 1 as the callers keep them.
 */
#include "toolchain/tokenizer.h"

#include "common/codepage.h"

namespace toolchain {

namespace {

char16_t code(QChar c) { return c.unicode(); }
// Bytes are read unsigned, so a byte above 127 compares as 128..255 rather than as a negative
// number.
char16_t code(char c) { return static_cast<unsigned char>(c); }
// Only A..Z fold, so a separator matches in either case without locale rules.
char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// One rule for both kinds of text: the library and the assembler read characters,
// the template expander reads the library's bytes.
template <typename Text, typename Unit>
Text nextToken(const Text &text, int &pos, Unit separator)
{
    if (pos <= 0)
        pos = 1;
    const int n = int(text.size());
    while (pos <= n && code(text[pos - 1]) == u' ')
        ++pos;
    // from is the 0-based index of the token's first character, while pos stays 1-based.
    const int from = pos - 1;
    auto find = [&](auto matches) {
        for (int i = from; i < n; ++i)
            if (matches(text[i]))
                return i;
        return -1;
    };
    const char16_t sep = lowerAscii(code(separator));
    const int p = find([&](Unit c) { return lowerAscii(code(c)) == sep; });
    if (p >= 0) {
        // The separator at index p is position p + 1, so pos lands just past it: "AB,C" from 1
        // gives "AB" and pos 4.
        pos = p + 2;
        return text.mid(from, p - from);
    }
    const int cr = find([](Unit c) { return code(c) == u'\r'; });
    // A CR at the token's first character does not end it; the token then runs to the end of the
    // text, CR included.
    if (cr > from) {
        pos = cr + 2;
        return text.mid(from, cr - from);
    }
    if (pos > n)
        return Text();
    // n + 2 sets pos past the end, so the next call gives an empty token.
    pos = n + 2;
    return text.mid(from);
}

} // namespace

QString NextToken(const QString &text, int &pos, const QString &separator)
{
    // An empty separator becomes the null character.
    return nextToken(text, pos, separator.isEmpty() ? QChar() : separator[0]);
}

QByteArray NextToken(const QByteArray &text, int &pos, char separator)
{
    return nextToken(text, pos, separator);
}

uint8_t HexDigitValue(const QString &digit)
{
    if (digit.isEmpty())
        return 0;
    // Upper-cased first so that a..f count too; any other character gives 0.
    const char16_t c = digit[0].toUpper().unicode();
    if (c >= u'0' && c <= u'9')
        return uint8_t(c - u'0');
    if (c >= u'A' && c <= u'F')
        return uint8_t(c - u'A' + 10);
    return 0;
}

uint8_t HexByteValue(const QString &digits)
{
    if (digits.size() == 1)
        return HexDigitValue(digits);
    if (digits.size() == 2)
        return uint8_t(16 * HexDigitValue(digits.mid(0, 1)) + HexDigitValue(digits.mid(1, 1)));
    return 0;
}

int32_t HexWordValue(const QString &digits)
{
    if (digits.isEmpty() || digits.size() > 4)
        return 0;
    int32_t v = 0;
    for (int i = 0; i < digits.size(); ++i)
        v = v * 16 + HexDigitValue(digits.mid(i, 1));
    return v;
}

QString ByteToHex(uint8_t value)
{
    // Padded with zeros to two digits: 10 gives "0A".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString upperAnsi(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar u = c.toUpper();
        unsigned char b;
        // The upper-case form is taken only when the code page has a byte for it.
        if (u != c && common::charToAnsi(u, b))
            c = u;
    }
    return out;
}

} // namespace toolchain
