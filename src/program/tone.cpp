/*
 * Turns a tone's frequency, volume and duration into four timer bytes: one period of the
 * 8-microsecond timer is split into a high part, scaled by the volume, and a low part, and the
 * duration becomes a count of periods. EncodeToneTicks fills a ToneTicks, and ToneCode then orders
 * its bytes for a record's payload.
 */
#include "program/tone.h"

#include <cmath>

namespace program {

namespace {
bool fitsInt16(double v) { return v >= -32768.0 && v <= 32767.0; }
} // namespace

int16_t EncodeToneTicks(ToneTicks &ticks, int16_t &frequency, int16_t &volume, int16_t &duration)
{
    // Records a count that did not fit its byte, but lets the encoding go on to the later bytes.
    bool error = false;
    if (volume > 32)
        volume = 32;
    if (frequency < 100)
        frequency = 100;

    // The brick plays exactly these numbers: keep the single-precision steps.
    const float x = static_cast<float>((1.0 / frequency) / 0.000008);
    // x is one period in 8 µs ticks, 125 at 1000 Hz; with volume 32, d is 0.5, so the high part is
    // floor(62.5) = 62 ticks and the low part 125 - 62 = 63.
    const float d = static_cast<float>(volume) / 64.0f;
    const double hd = std::floor(static_cast<double>(d) * static_cast<double>(x));
    if (!fitsInt16(hd))
        return -1;
    const int h = static_cast<int>(hd);
    // No part is ever 0 ticks: a zero count becomes 1, and a count past a byte also becomes 1 and
    // makes the result -1.
    if (h == 0) {
        ticks.HighTicks = 1;
    } else if (h > 255) {
        ticks.HighTicks = 1;
        error = true;
    } else {
        ticks.HighTicks = static_cast<uint8_t>(h & 0xFF);
    }

    const double ld = std::floor(static_cast<double>(x)) - h;
    if (!fitsInt16(ld))
        return -1;
    const int l = static_cast<int>(ld);
    if (l == 0) {
        ticks.LowTicks = 1;
    } else if (l > 255) {
        ticks.LowTicks = 1;
        error = true;
    } else {
        ticks.LowTicks = static_cast<uint8_t>(l & 0xFF);
    }

    // Whole periods the duration spans: 500 ms at 1000 Hz is 500 periods, stored as PeriodsHi 1
    // and PeriodsLo 244.
    const double pd = std::floor((duration / 1000.0) / (1.0 / frequency));
    if (!fitsInt16(pd))
        return -1;
    const int p = static_cast<int>(pd);
    const int hi = p / 256; // toward zero
    if (hi < 0 || hi > 255)
        return -1;
    ticks.PeriodsHi = static_cast<uint8_t>(hi);
    ticks.PeriodsLo = static_cast<uint8_t>(p & 255);
    return error ? -1 : 0;
}

std::array<uint8_t, 4> ToneCode(const ToneTicks &t)
{
    return {t.PeriodsHi, t.PeriodsLo, t.HighTicks, t.LowTicks};
}

} // namespace program
