#pragma once
// Per-program settings, stored in the program file, and the two run-time flags beside them.
#include <QString>

#include <cstdint>

namespace program {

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
};

} // namespace program
