#include "blocks/constant.h"

#include "common/numbers.h"
#include "common/units.h"

#include <optional>

namespace blocks {

ConstReading readConstant(const QString &text)
{
    const double v = common::readNumber(text);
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
