#pragma once
// Per-program settings, stored in the program file, and the two run-time flags beside them.
#include <QString>

#include <cstdint>

namespace program {

// A motor name holds at most this many characters: with two such names every
// settings text fits in a record's payload.
constexpr int kMotorNameLength = 10;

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

} // namespace program
