/*
 * Reads numbers from texts and writes them into texts. readNumber copies only the characters that
 * form the number into an ASCII string and leaves the conversion to strtod. spaced and plain
 * format integers, and plainDecimal writes a double in fixed notation, trimmed, with the caller's
 * decimal point.
 */
#include "common/numbers.h"

#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace common {

double readNumber(const QString &text)
{
    const int n = text.size();
    int i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string s;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        s += char(text[i++].unicode());
    int digits = 0;
    // Whole digits must be ASCII as well as isDigit, so a digit from another script ends the
    // number.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        s += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        s += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            s += char(text[i++].unicode());
            ++digits;
        }
    }
    // A sign or a point with no digit reads 0, so "-." and "+" give 0.0 and any exponent is
    // ignored.
    if (digits == 0)
        return 0.0;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        int j = i + 1;
        std::string e = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            e += char(text[j++].unicode());
        int expDigits = 0;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            e += char(text[j++].unicode());
            ++expDigits;
        }
        if (expDigits > 0)
            s += e;
    }
    return std::strtod(s.c_str(), nullptr);
}

QString spaced(long long v)
{
    return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

QString plain(long long v) { return QString::number(v); }

QString plainDecimal(double v, const QString &decimalPoint)
{
    if (!std::isfinite(v))
        return QString::number(v);
    if (v == 0)
        return QStringLiteral("0");
    // Fixed notation with as many decimals as 15 significant digits leave.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // For 123.456 the magnitude is 2, giving 12 decimals (15 significant digits); for 0.00001 it
    // is -5, giving 19. The clamp keeps the count between 0 and 340.
    const int decimals = std::clamp(14 - magnitude, 0, 340);
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // A negative value whose fixed form trims down to zero is written as plain "0".
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    // The point is replaced last, because the trimming above looks for '.'.
    return s.replace(u'.', decimalPoint);
}

QString userDecimalPoint() { return QLocale::system().decimalPoint(); }

} // namespace common
