#pragma once
// Tones for the brick's 8-microsecond timer.
#include <array>
#include <cstdint>

namespace program {

struct ToneTicks {
    uint8_t HighTicks = 0;
    uint8_t LowTicks = 0;
    uint8_t PeriodsLo = 0;
    uint8_t PeriodsHi = 0;
};

// Clamps the caller's frequency (at least 100) and volume (at most 32) in place and
// writes `ticks`. Returns -1 when a value was out of range, else 0. When an
// intermediate count leaves its integer range the encoding stops there, and the
// bytes of the later steps keep what they held.
int16_t EncodeToneTicks(ToneTicks &ticks, int16_t &frequency, int16_t &volume, int16_t &duration);

// The four payload characters of one tone: PeriodsHi, PeriodsLo, HighTicks, LowTicks.
std::array<uint8_t, 4> ToneCode(const ToneTicks &t);

} // namespace program
