#pragma once
// The console's rules without its window: what each motor button sends on each brick
// model, the LEDs, the front light, the beep fields and the colours of the drawing.
#include "common/units.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace brick {

// MotorState values.
constexpr uint8_t kMotorStopped = 0;
constexpr uint8_t kMotorForward = 1;
constexpr uint8_t kMotorReverse = 2;

// The console's state, fresh at every opening.
struct ConsoleState {
    uint8_t FrontLightCount = 0;          // presses of "Luz Frontal"; the light is on while odd
    std::array<bool, 3> LedOn{};          // LEDs A, B, C
    std::array<uint8_t, 2> MotorState{};  // left, right: kMotorStopped, kMotorForward, kMotorReverse
};

// The nine motor buttons: columns Izquierdo, Ambos, Derecho.
enum class MotorButton { AdvL, StopL, RevL, Adv, Stop, Rev, AdvR, StopR, RevR };

// The pauses of the tick clock a motor button takes before it sends: two on K3 and K7
// for both motors, none at all for a right-motor button on a model without one.
std::vector<int> motorPauses(uint8_t model, MotorButton button);

// The bytes `button` sends, one BrickSetMotors each, on a brick of `model`, with
// MotorState brought up to date. Stopping one motor sends 0 and then the other motor's
// own byte again, since a motor byte replaces the brick's whole motor setting.
std::vector<uint8_t> motorCommand(uint8_t model, MotorButton button, std::array<uint8_t, 2> &MotorState);

// The wait before every other command that talks to the brick (the IR read has none).
constexpr int kConsolePauseMs = 15;

// Colours are &HBBGGRR or the scheme colours of common/units.h.
// The LED squares: A and C red, B green; bright while on.
uint32_t ledColour(int led, bool on);
// The IR square after a reading: 1 is the idle line, 0 a key. A reading that never came
// (no link, no answer) shows as the idle line: only a brick can report a key.
uint32_t irColour(std::optional<uint8_t> reading);
// LblLuz after a reading: the level, or "--" when none came (no link, no answer), so
// that a missing reading never passes for a dark sensor.
QString lightLabel(std::optional<uint8_t> reading);
// The brick's drawing: on a K3 by its edition, on any other model the scroll-bar colour.
uint32_t brickColour(uint8_t model, uint8_t edition);

// One more press of "Luz Frontal": the byte to send, 1 on every odd press.
uint8_t pressFrontLight(uint8_t &FrontLightCount);

// lblVol for a volume of 0..32: the whole percent and "%".
QString volumeLabel(int volume);

// A number typed into a beep field: taken, rounded half to even, when it lies within the
// up-down's range, ends included (the arrows reach them); otherwise the field gets the
// up-down's value back.
std::optional<int> typedFieldValue(const QString &text, int minimum, int maximum);

// Whether the brick can play the tone as the encoder leaves it. Its timer cannot hold
// the low half period of a low tone, which grows as the volume falls: the lowest tone
// played goes from 245 Hz at full volume up to 489 Hz at volume 0. It is no plain
// threshold: the whole period and the high half are rounded down apart, so a tone near
// it may be refused while both neighbours play (at volume 12, 398 Hz is refused; 397
// and 399 Hz play).
bool tonePlayable(int16_t frequency, int16_t volume, int16_t durationMs);

// What "Hacer Beep" says instead of sending a tone the brick cannot play.
extern const char *const kUnplayableToneTitle;
extern const char *const kUnplayableToneText;

} // namespace brick
