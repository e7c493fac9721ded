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
// Time-outs are waited in tenths (_GLOBAL_SENSE100_TO, _GLOBAL_COUNT100_TO).
constexpr int kTimeOutStep = 100;
// A turn waits MotorSpin in tenths, once per 45 degrees (_GLOBAL_SPIN_45).
constexpr int kMotorSpinStep = 100;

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

// The steps of `stepMs` a time-out of `ms` waits: halves to even, one byte at most. Only
// 0 gives 0, which the brick reads as no limit: a shorter time-out waits one step.
int timeOutSteps(int ms, int stepMs);
// A time-out as the brick waits it, in ms: whole tenths.
int timeOutAsWaited(int ms);
// The tenths a 45-degree turn of `ms` waits: halves to even, and a turn of more than 0
// waits one at least, never a wait of nothing.
int spinSteps(int ms);
// A 45-degree turn time as the brick waits it, in ms.
int spinAsWaited(int ms);

} // namespace program
