#pragma once
// The motor dialog's rules: the chosen motors, their help line and their codes.
#include <QString>

#include <cstdint>
#include <optional>

namespace blocks {

struct MotorChoice {
    bool a = false; // motor A, the left one
    bool b = false; // motor B, the right one
    bool operator==(const MotorChoice &) const = default;
};

// "AB", "A-", "-B" or "--".
QString motorSet(MotorChoice c);
// A stored Text, read by position in either case; missing characters choose nothing.
MotorChoice parseMotorText(const QString &text);
// The Variant of a motor set; nothing for "--", which is no block.
std::optional<uint8_t> variantForSet(MotorChoice c);
// The help line: each motor with the phrase, or " Sin Cambio" when it is left alone.
QString motorHelp(const QString &nameLF, const QString &nameRG, const QString &phrase, MotorChoice c);

} // namespace blocks
