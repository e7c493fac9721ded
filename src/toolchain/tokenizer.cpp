#include "tokenizer.h"

#include "common/codepage.h"

namespace toolchain {

QString NextToken(const QString &text, int &pos, const QString &separator)
{
    if (pos <= 0)
        pos = 1;
    const int n = int(text.size());
    while (pos <= n && text[pos - 1] == u' ')
        ++pos;
    const int from = pos - 1;
    const int p = from <= n ? int(text.indexOf(separator, from, Qt::CaseInsensitive)) : -1;
    if (p >= 0) {
        pos = p + 2;
        return text.mid(from, p - from);
    }
    const int cr = from <= n ? int(text.indexOf(u'\r', from)) : -1;
    if (cr > from) {
        pos = cr + 2;
        return text.mid(from, cr - from);
    }
    if (pos > n)
        return QString();
    pos = n + 2;
    return text.mid(from);
}

uint8_t HexDigitValue(const QString &digit)
{
    if (digit.isEmpty())
        return 0;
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
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString UpperAnsi(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar u = c.toUpper();
        unsigned char b;
        if (u != c && common::charToAnsi(u, b))
            c = u;
    }
    return out;
}

QString TrimBlanks(const QString &text)
{
    int b = 0;
    int e = int(text.size());
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace toolchain
