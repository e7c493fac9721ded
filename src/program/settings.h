#pragma once
// Per-program settings, stored in the program file, and the two run-time flags beside them.
#include <QString>

#include <cstdint>

namespace program {

// A motor name holds at most this many characters: with two such names every
// settings text fits in a record's payload.
constexpr int kMotorNameLength = 10;

// The steering pulse waits MotorTime in hundredths held in one byte (_GLOBAL_MOTTIME):
// it lasts at most 2.55 s.
constexpr int kMotorTimeMax = 2550;
constexpr int kMotorTimeStep = 10;
// A time-out is waited in steps of its placeholder, tenths (_GLOBAL_SENSE100_TO,
// _GLOBAL_COUNT100_TO) or hundredths (_GLOBAL_SENSE10_TO, _GLOBAL_COUNT10_TO), at most
// one byte of them.
constexpr int kTimeOutStep = 100;
constexpr int kTimeOutHundredthsStep = 10;
constexpr int kTimeOutStepsMax = 255;
// A turn waits MotorSpin in tenths, once per 45 degrees (_GLOBAL_SPIN_45), or so many
// of them at once (_GLOBAL_SPIN_90 to _GLOBAL_SPIN_315), at most one byte of tenths.
constexpr int kMotorSpinStep = 100;
constexpr int kSpinStepsMax = 255;

// The light reference: a constant level up to 245, then the codes of the five
// containers; a higher one names none.
constexpr int kLightCodeMax = 250;

// The steering type: 0 two independent motors ("Tipo Robot"), 1 one motor that steers
// ("Tipo Auto"). A program file holds a byte, and a higher one is neither.
constexpr int kDirModeMax = 1;

struct ProgramSettings {
    QString MotNameRG = QStringLiteral("Derecho");   // motor B
    QString MotNameLF = QStringLiteral("Izquierdo"); // motor A
    int16_t MotorTime = 400;
    int16_t MotorSpin = 800;
    uint8_t SetLuz = 150;
    int16_t SenseTO = 0;
    int16_t CountTO = 1000;
    uint8_t DirMode = 0;
    uint8_t AppID = 31;
    friend bool operator==(const ProgramSettings &, const ProgramSettings &) = default;
};

// The two time-outs: of the sensor waits (SenseTO) and of pulse counting (CountTO).
enum class TimeOut { Sense, Count };

// The steps of `stepMs` a time-out of `ms` waits: halves to even, not bound to a byte.
// Only 0 gives 0, which the brick reads as no limit: a shorter time-out waits one step.
int timeOutSteps(int ms, int stepMs);
// A time-out as the brick waits it in steps of `stepMs`, in ms.
int timeOutAsWaited(int ms, int stepMs);
// The tenths a 45-degree turn of `ms` waits: halves to even, and a turn of more than 0
// waits one at least, never a wait of nothing.
int spinSteps(int ms);
// A 45-degree turn time as the brick waits it, in ms.
int spinAsWaited(int ms);
// The hundredths a steering pulse of `ms` lasts: halves to even (25 is 20 ms), and a
// pulse of more than 0 lasts one at least, never a pulse of nothing.
int motorTimeSteps(int ms);
// A steering time as the brick pulses it, in ms.
int motorTimeAsPulsed(int ms);

// How a library's templates wait a time-out: in steps of `stepMs` (the coarser step
// when they use both placeholders, so that a time on it is exact for both), and at most
// a byte of the finer step.
struct TimeOutWait {
    int stepMs = kTimeOutStep;
    int finestStepMs = kTimeOutStep;
    int longestMs() const { return kTimeOutStepsMax * finestStepMs; }
    // Whether every placeholder holds `ms` in its byte.
    bool holds(int ms) const { return timeOutSteps(ms, finestStepMs) <= kTimeOutStepsMax; }
    friend bool operator==(const TimeOutWait &, const TimeOutWait &) = default;
};

// How a library's templates wait the 45-degree time: at most `turns` of it in one wait
// (_GLOBAL_SPIN_45 one, _GLOBAL_SPIN_315 seven), each wait a byte of tenths.
struct SpinWait {
    int turns = 1;
    int longestMs() const { return kSpinStepsMax / turns * kMotorSpinStep; }
    // Whether every placeholder holds `ms` in its byte.
    bool holds(int ms) const { return spinSteps(ms) * turns <= kSpinStepsMax; }
    friend bool operator==(const SpinWait &, const SpinWait &) = default;
};

} // namespace program
