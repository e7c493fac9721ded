/*
 * Checks EncodeToneTicks and ToneCode. EncodeToneTicks takes the frequency, volume and duration by
 * reference, may clamp the frequency and volume in place, fills a ToneTicks and returns 0 or -1.
 * The ToneTicks gets high and low tick counts and a period count split into a high and a low byte.
 * The tests also check how far the fill gets before a failure. ToneCode turns a ToneTicks into
 * four bytes in a fixed order.
 */
#include "program/tone.h"

#include <gtest/gtest.h>


using namespace program;

namespace {
// One table row: the three inputs, the four expected ToneTicks fields and the expected return
// value.
struct ToneCase {
    int16_t freq, volume, duration;
    int high, low, periodsHi, periodsLo;
    int16_t result;
};
} // namespace

TEST(ToneEncoder, Table)
{
    // The period count is split as PeriodsHi * 256 + PeriodsLo. For example, 9999 Hz for 100 ms
    // gives 3 * 256 + 231 = 999 periods, and 1000 Hz for 32767 ms gives 127 * 256 + 255 = 32767.
    const ToneCase cases[] = {
        {440, 20, 100, 88, 196, 0, 44, 0},
        {440, 32, 100, 142, 142, 0, 44, 0},
        {1000, 20, 100, 39, 86, 0, 100, 0},
        {522, 20, 500, 74, 165, 1, 5, 0},
        {9999, 32, 100, 6, 6, 3, 231, 0},
        {1000, 0, 1000, 1, 125, 3, 232, 0},   // zero high count: 1, no error
        {261, 20, 500, 149, 1, 0, 130, -1},   // low count 329 does not fit
        {440, 0, 100, 1, 1, 0, 44, -1},       // low count 284 does not fit
        {1000, 20, 32767, 39, 86, 127, 255, 0},
        {440, 20, -5, 88, 196, 0, 253, 0},    // period count -3
        // The periods come from a double division, not from duration * frequency / 1000.
        {420, 32, 500, 148, 149, 0, 209, 0},
    };
    for (const ToneCase &c : cases) {
        ToneTicks t;
        // These are copies, because the encoder may write clamped values back through its
        // reference parameters.
        int16_t f = c.freq, v = c.volume, d = c.duration;
        const int16_t r = EncodeToneTicks(t, f, v, d);
        SCOPED_TRACE(testing::Message() << c.freq << " Hz vol " << c.volume << " " << c.duration << " ms");
        EXPECT_EQ(t.HighTicks, c.high);
        EXPECT_EQ(t.LowTicks, c.low);
        EXPECT_EQ(t.PeriodsHi, c.periodsHi);
        EXPECT_EQ(t.PeriodsLo, c.periodsLo);
        EXPECT_EQ(r, c.result);
    }
}

TEST(ToneEncoder, ClampsTheCallersValues)
{
    ToneTicks t;
    int16_t f = 50, v = 40, d = 1000;
    // The frequency 50 is raised to 100 and the volume 40 is capped at 32. The ticks are still
    // written, and the periods come out as 100 Hz over 1000 ms = 100.
    EXPECT_EQ(EncodeToneTicks(t, f, v, d), -1); // both counts 625
    EXPECT_EQ(f, 100);
    EXPECT_EQ(v, 32);
    EXPECT_EQ(t.HighTicks, 1);
    EXPECT_EQ(t.LowTicks, 1);
    EXPECT_EQ(t.PeriodsHi, 0);
    EXPECT_EQ(t.PeriodsLo, 100);

    int16_t nf = 440, nv = -1, nd = 100;
    EncodeToneTicks(t, nf, nv, nd);
    EXPECT_EQ(nv, -1); // a negative volume is left alone
}

TEST(ToneEncoder, OverlongDurationStopsBeforeThePeriodBytes)
{
    // The period counts here are 2000 * 20 = 40000, 1639 * 20 = 32780 and 1001 * 32.767 ≈ 32800,
    // and each is over 32767. The period bytes keep their sentinels, but the tick counts are still
    // set.
    const struct { int16_t freq, duration; } cases[] = {{2000, 20000}, {1639, 20000}, {1001, 32767}};
    for (const auto &c : cases) {
        ToneTicks t;
        t.PeriodsHi = 0xAA;
        t.PeriodsLo = 0x55;
        int16_t f = c.freq, v = 20, d = c.duration;
        EXPECT_EQ(EncodeToneTicks(t, f, v, d), -1) << c.freq;
        EXPECT_EQ(t.PeriodsHi, 0xAA);
        EXPECT_EQ(t.PeriodsLo, 0x55);
        if (c.freq == 2000) {
            EXPECT_EQ(t.HighTicks, 19);
            EXPECT_EQ(t.LowTicks, 43);
        }
    }
    // Just inside the range.
    ToneTicks t;
    // 1638 * 20 = 32760 periods still fits, so the bytes come out as 127 and 248.
    int16_t f = 1638, v = 20, d = 20000;
    EXPECT_EQ(EncodeToneTicks(t, f, v, d), 0);
    EXPECT_EQ(t.PeriodsHi * 256 + t.PeriodsLo, 32760);
}

TEST(ToneEncoder, LargeNegativeDurationStopsAtTheHighByte)
{
    ToneTicks t;
    t.PeriodsHi = 7;
    t.PeriodsLo = 9;
    // -3 periods is stored as the byte 253 (see the table), but -300 is refused and both period
    // bytes keep their earlier values.
    int16_t f = 1000, v = 20, d = -300; // -300 periods
    EXPECT_EQ(EncodeToneTicks(t, f, v, d), -1);
    EXPECT_EQ(t.PeriodsHi, 7);
    EXPECT_EQ(t.PeriodsLo, 9);
}

TEST(ToneEncoder, ToneCodeOrder)
{
    ToneTicks t;
    t.HighTicks = 1;
    t.LowTicks = 2;
    t.PeriodsLo = 3;
    t.PeriodsHi = 4;
    // The order is PeriodsHi, PeriodsLo, HighTicks, LowTicks.
    const std::array<uint8_t, 4> expected{4, 3, 1, 2};
    EXPECT_EQ(ToneCode(t), expected);
}
