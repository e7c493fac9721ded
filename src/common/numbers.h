#pragma once
// How the system reads numbers from texts and writes them into texts.
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace common {

// The one reading of a number from a text, for every number a user types and the
// numbers of the settings, program and library files (assembler operands keep a reading
// of their own that skips blanks inside a number): blanks and tabs in front are skipped; then an optional sign,
// digits, an optional decimal point with digits, and an optional exponent, "E" or "D"
// in either case with an optional sign and at least one digit ("1d2" is 100). Reading
// stops at the first character that cannot continue the number ("12 34" is 12); a
// text without a leading number reads 0. "&H" and "&O" forms are no numbers here:
// "&HFF" reads 0.
double readNumber(const QString &text);

// Nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
inline double roundHalfEven(double v) { return std::nearbyint(v); }

// Half-even rounding into an integer type; nothing when the rounded value does not fit.
template <typename T>
std::optional<T> roundTo(double v)
{
    if (std::isnan(v))
        return std::nullopt;
    const double r = roundHalfEven(v);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}
inline std::optional<uint8_t> roundToByte(double v) { return roundTo<uint8_t>(v); }
inline std::optional<int16_t> roundToInt16(double v) { return roundTo<int16_t>(v); }
inline std::optional<int32_t> roundToInt32(double v) { return roundTo<int32_t>(v); }

// Spaced form: a blank in the sign position for zero and positive values (" 5", "-3").
QString spaced(long long v);
// Plain form: the digits, with a minus sign when negative ("5", "-3").
QString plain(long long v);
// Plain form of a decimal number of at most 15 whole digits: rounded to 15 significant
// digits, no trailing zeros, no exponent, `decimalPoint` between the whole and the
// fraction (3 x 0.1 gives "0.3").
QString plainDecimal(double v, const QString &decimalPoint);
// The decimal separator of the user's locale.
QString userDecimalPoint();

} // namespace common
