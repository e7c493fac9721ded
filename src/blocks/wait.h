#pragma once
// The wait dialogs' rules: timed waits with their time bases and help line, sensor waits.
#include "blocks/operands.h"

#include <QString>

#include <optional>

namespace blocks {

enum class TimeBase { Segundo, Decima, Milesima };

// Subtype 10 (1 s), 11 (0.1 s), 18 (1 ms).
uint8_t timeBaseSubtype(TimeBase base);
// The base of a stored Subtype; none for any other.
std::optional<TimeBase> timeBaseOf(uint8_t subtype);

// The time: Arg1, a constant (Variant 10) or a variable (Variant 11).
constexpr ConstOrVariable kWaitTime{program::TiempoConstante, program::TiempoVariable, &program::GrafoRecord::Arg1};

// A new timed wait: 13 / (the base's option sets it) / 10, one unit.
void newTimedWait(program::GrafoRecord &r);

// The help line of a timed wait while its time is a variable.
QString timeByVariableHelp();
// The help line of a constant time `n` (the Variant is 10): the time in seconds and, for
// tenths with independently driven motors, the angle a turn covers in that time. Nothing
// for a variable time, which keeps its line. A motor spin of 0 or less gives no angle.
std::optional<QString> quickHelpTime(uint8_t variant, std::optional<TimeBase> base, int n, uint8_t dirMode,
                                     int16_t motorSpin, const QString &decimalPoint);

// A new sensor wait: Type 13, wait while (Variant 12), Arg1 1; the Subtype is the palette's preset.
void newSensorWait(program::GrafoRecord &r);
// Type list item 1 is wait while (12), item 2 wait until (13).
uint8_t sensorWaitVariant(int item);
int sensorWaitItem(uint8_t variant);
// The phrase of a sensor wait's Subtype, as its palette cell presets it; empty for a
// Subtype that no cell makes.
QString sensorWaitPhrase(uint8_t subtype);
QString quickHelpSensor(uint8_t variant, const QString &phrase);

} // namespace blocks
