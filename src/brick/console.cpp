/*
 * Turns console actions into brick bytes and into what the console window shows, without any
 * window of its own. Motor buttons go through motorPauses for the waits and motorCommand for the
 * bytes. motorCommand keeps the caller's MotorState, so stopping one motor can resend the other
 * motor's direction. The remaining functions are small conversions: LED, IR and brick colours, the
 * light and volume labels, the front-light toggle, typed beep values, and a tone check that asks
 * the tone encoder.
 */
#include "brick/console.h"

#include "brick/link.h"
#include "common/numbers.h"
#include "program/tone.h"

#include <cmath>
#include <iterator>

namespace brick {

namespace {

// Only these two models are treated as having a right motor.
constexpr uint8_t kK3 = 0x20;
constexpr uint8_t kK7 = 0x40;

bool hasRightMotor(uint8_t model) { return model == kK3 || model == kK7; }

// Any MotorState value other than forward or reverse reads as Stop.
MotorDir dirOf(uint8_t state)
{
    return state == kMotorForward ? MotorDir::Forward : state == kMotorReverse ? MotorDir::Reverse : MotorDir::Stop;
}

} // namespace

// Example: Adv on a K3 gives {15, 15}, AdvR on a model without a right motor gives {}, and every
// other case gives {15}.
std::vector<int> motorPauses(uint8_t model, MotorButton button)
{
    switch (button) {
    case MotorButton::Adv:
    case MotorButton::Rev:
        if (hasRightMotor(model))
            return {kConsolePauseMs, kConsolePauseMs};
        break;
    case MotorButton::AdvR:
    case MotorButton::RevR:
        if (!hasRightMotor(model))
            return {};
        break;
    default: break;
    }
    return {kConsolePauseMs};
}

// Each case first updates MotorState and then returns the bytes; the final return is reached only
// for a value outside the enum.
std::vector<uint8_t> motorCommand(uint8_t model, MotorButton button, std::array<uint8_t, 2> &MotorState)
{
    uint8_t &left = MotorState[0];
    uint8_t &right = MotorState[1];
    switch (button) {
    case MotorButton::AdvL:
        left = kMotorForward;
        return {MotorByte(model, MotorDir::Forward, MotorDir::Stop)};
    case MotorButton::RevL:
        left = kMotorReverse;
        return {MotorByte(model, MotorDir::Reverse, MotorDir::Stop)};
    case MotorButton::Adv:
        left = right = kMotorForward;
        return {MotorByte(model, MotorDir::Forward, MotorDir::Forward)};
    case MotorButton::Rev:
        left = right = kMotorReverse;
        return {MotorByte(model, MotorDir::Reverse, MotorDir::Reverse)};
    case MotorButton::Stop:
        left = right = kMotorStopped;
        return {0x00};
    case MotorButton::AdvR:
    case MotorButton::RevR: {
        if (!hasRightMotor(model))
            return {};
        const bool fwd = button == MotorButton::AdvR;
        right = fwd ? kMotorForward : kMotorReverse;
        return {MotorByte(model, MotorDir::Stop, fwd ? MotorDir::Forward : MotorDir::Reverse)};
    }
    // Example: on a K3 with the right motor forward, StopL gives 0x00 and then MotorByte(K3, Stop,
    // Forward), so the right motor keeps running.
    case MotorButton::StopL:
        left = kMotorStopped;
        if (hasRightMotor(model) && right != kMotorStopped)
            return {0x00, MotorByte(model, MotorDir::Stop, dirOf(right))};
        return {0x00};
    case MotorButton::StopR:
        // This resend does not check the model, so a left motor that is still running is sent
        // again on any model.
        right = kMotorStopped;
        if (left != kMotorStopped)
            return {0x00, MotorByte(model, dirOf(left), MotorDir::Stop)};
        return {0x00};
    }
    return {};
}

// In &HBBGGRR, 0x00FF00 is green and 0x0000FF is red: LED 1 (B) is green and every other index
// red, with the half-bright value while off.
uint32_t ledColour(int led, bool on)
{
    if (led == 1)
        return on ? 0x00FF00 : 0x008000;
    return on ? 0x0000FF : 0x000080;
}

// A missing reading counts as 1, the idle line.
uint32_t irColour(std::optional<uint8_t> reading) { return reading.value_or(1) == 1 ? 0x800080 : 0xFF00FF; }

QString lightLabel(std::optional<uint8_t> reading)
{
    return reading ? common::plain(*reading) : QStringLiteral("--");
}

// Example: a K3 of edition 4 gets 0xFF0000, which is blue in &HBBGGRR; editions 6 and above fall
// back to the scroll-bar colour.
uint32_t brickColour(uint8_t model, uint8_t edition)
{
    if (model != kK3)
        return common::kScrollBarColour;
    static const uint32_t byEdition[] = {0x8080FF, 0xFFFF80, 0xC0FFFF, common::kDesktopColour, 0xFF0000, 0x00FFFF};
    return edition < std::size(byEdition) ? byEdition[edition] : common::kScrollBarColour;
}

uint8_t pressFrontLight(uint8_t &FrontLightCount)
{
    ++FrontLightCount; // 8 bits: wraps from 255 to 0 and stays in step
    return FrontLightCount & 1;
}

// Example: 16 gives 50%, 1 gives floor(3.125) = 3%, and 32 gives 100%.
QString volumeLabel(int volume)
{
    return QString::number(int(std::floor(volume / 32.0 * 100.0))) + QLatin1Char('%');
}

// The range test is written as a negation so that a NaN fails it too, since every comparison with
// NaN is false. Example: 2.5 within range gives 2, and 3.5 gives 4.
std::optional<int> typedFieldValue(const QString &text, int minimum, int maximum)
{
    const double v = common::readNumber(text);
    if (!(v >= minimum && v <= maximum))
        return std::nullopt;
    return int(common::roundHalfEven(v));
}

// Only the encoder's return code is used: any result other than 0 means the tone cannot be played,
// and the ticks are thrown away.
bool tonePlayable(int16_t frequency, int16_t volume, int16_t durationMs)
{
    program::ToneTicks ticks;
    return program::EncodeToneTicks(ticks, frequency, volume, durationMs) == 0;
}

const char *const kUnplayableToneTitle = "Error";
const char *const kUnplayableToneText =
    "ERROR!!! El ladrillo no puede tocar esta frecuencia con este volumen: suba la frecuencia o el volumen.";

} // namespace brick
