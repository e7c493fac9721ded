#include "blocks/constant.h"

#include "common/numbers.h"
#include "common/units.h"

#include <optional>


namespace blocks {

namespace {

bool skipped(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return 99;
}

// Digits of `base` from position i of a text without blanks.
double readBased(const QString &t, int i, int base)
{
    double v = 0;
    for (; i < t.size(); ++i) {
        const int d = digitValue(t[i]);
        if (d >= base)
            break;
        v = v * base + d;
    }
    return v;
}

} // namespace

double readTypedNumber(const QString &text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!skipped(c))
            t += c;
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar b = t[1].toUpper();
        if (b == u'H')
            return readBased(t, 2, 16);
        if (b == u'O')
            return readBased(t, 2, 8);
        return 0.0;
    }
    return common::readNumber(t);
}

ConstReading readConstant(const QString &text)
{
    const double v = readTypedNumber(text);
    if (v > 255)
        return {255, true};
    // Below the 32-bit range there are no low bits to take; such a number is held as 0.
    const std::optional<int32_t> whole = common::roundToInt32(v);
    if (!whole)
        return {0, false};
    return {static_cast<int16_t>(static_cast<uint32_t>(*whole) & 0xFFu), false};
}

int16_t constantUp(int16_t v) { return v >= 255 ? 0 : static_cast<int16_t>(v + 1); }

int16_t constantDown(int16_t v) { return v <= 0 ? 255 : static_cast<int16_t>(v - 1); }

QColor constantTextColor(bool over) { return common::bgrColor(over ? kConstOverColor : kConstNormalColor); }

} // namespace blocks
