// The console's rules: the motor buttons on each model with the stop that keeps the
// other motor, the front light, the beep fields, the volume label and the colours.
#include "brick/console.h"

#include <gtest/gtest.h>

#include <vector>

using brick::MotorButton;
using Bytes = std::vector<uint8_t>;

namespace {

// Model values passed to the console functions; KX stands for any model other than K3 and K7, and
// the expectations below show it has no right motor.
constexpr uint8_t K3 = 0x20, K7 = 0x40, KX = 0x10;

// One button pressed from rest. Its expected bytes are given for K3, for K7 and for any other
// model, and an empty list means nothing is sent.
struct SingleCase {
    MotorButton button;
    Bytes k3, k7, other; // from both motors stopped
};

// Each button pressed with both motors stopped: its byte on each model and its pauses.
TEST(ConsoleMotors, EachButtonOnEachModel)
{
    using B = MotorButton;
    // Adv and Rev send different bytes on K3 and K7, while the single-motor buttons AdvL and RevL
    // are the same on every model. AdvR and RevR send nothing on the other model.
    const SingleCase cases[] = {
        {B::AdvL, {0x40}, {0x40}, {0x40}}, {B::RevL, {0x80}, {0x80}, {0x80}},
        {B::Adv, {0x48}, {0x60}, {0x40}},  {B::Rev, {0xA0}, {0x88}, {0x80}},
        {B::Stop, {0x00}, {0x00}, {0x00}}, {B::AdvR, {0x08}, {0x20}, {}},
        {B::RevR, {0x20}, {0x08}, {}},     {B::StopL, {0x00}, {0x00}, {0x00}},
        {B::StopR, {0x00}, {0x00}, {0x00}},
    };
    for (const SingleCase &c : cases) {
        // Each case is checked against all three models, each time from a fresh all-zero motor
        // state.
        for (const auto &[model, bytes] : {std::pair{K3, c.k3}, {K7, c.k7}, {KX, c.other}}) {
            std::array<uint8_t, 2> state{};
            // A tag printed on failure that encodes the model and the button. For example, K7
            // (0x40, which is 64) with the button whose value is 2 gives 6402.
            const int n = int(c.button) + 100 * model;
            EXPECT_EQ(brick::motorCommand(model, c.button, state), bytes) << n;
            // One pause of 15 is the default. A press that sends nothing has no pause. Adv and Rev
            // on K3 or K7 get two pauses, and on the other model they get only one.
            std::vector<int> waits{15};
            if (bytes.empty())
                waits.clear(); // nothing at all: no pause either
            else if ((c.button == B::Adv || c.button == B::Rev) && model != KX)
                waits = {15, 15};
            EXPECT_EQ(brick::motorPauses(model, c.button), waits) << n;
        }
    }
}

// A run of presses on one model. It holds the bytes expected from each press in turn and the motor
// state expected after the last press.
struct SequenceCase {
    const char *name;
    uint8_t model;
    std::vector<MotorButton> presses;
    std::vector<Bytes> sent; // per press
    // The expectations read this as {left, right}, holding the direction each motor was last
    // given: 1 for forward, 2 for reverse and 0 for stopped.
    std::array<uint8_t, 2> state;
};

TEST(ConsoleMotors, StoppingOneMotorKeepsTheOther)
{
    using B = MotorButton;
    // Stopping one motor sends 0x00 and then the byte that restarts the other motor as it was
    // remembered. After Adv, StopL resends only the right motor's half: on K3 that is 0x20, not
    // the 0x48 that Adv sent. Stop clears both entries, so a later StopL sends 0x00 alone.
    const SequenceCase cases[] = {
        {"K3 right reverse, left stop", K3, {B::RevR, B::StopL}, {{0x20}, {0x00, 0x20}}, {0, 2}},
        {"K7 right reverse, left stop", K7, {B::RevR, B::StopL}, {{0x08}, {0x00, 0x08}}, {0, 2}},
        {"K3 right forward, left forward, left stop: the right motor starts again", K3,
         {B::AdvR, B::AdvL, B::StopL}, {{0x08}, {0x40}, {0x00, 0x08}}, {0, 1}},
        {"K7 right forward, left stop", K7, {B::AdvR, B::StopL}, {{0x20}, {0x00, 0x20}}, {0, 1}},
        {"K3 left reverse, right stop", K3, {B::RevL, B::StopR}, {{0x80}, {0x00, 0x80}}, {2, 0}},
        {"K7 both forward, right stop", K7, {B::Adv, B::StopR}, {{0x60}, {0x00, 0x40}}, {1, 0}},
        {"K3 both reverse, left stop", K3, {B::Rev, B::StopL}, {{0xA0}, {0x00, 0x20}}, {0, 2}},
        {"K3 both stop forgets both", K3, {B::Adv, B::Stop, B::StopL}, {{0x48}, {0x00}, {0x00}}, {0, 0}},
        {"another model: right buttons change nothing", KX, {B::AdvR, B::RevR}, {{}, {}}, {0, 0}},
        {"another model: both forward recorded, left stop sends 0 alone", KX, {B::Adv, B::StopL},
         {{0x40}, {0x00}}, {0, 1}},
        {"another model: right stop resumes the left motor", KX, {B::Adv, B::StopR}, {{0x40}, {0x00, 0x40}}, {1, 0}},
    };
    for (const SequenceCase &c : cases) {
        std::array<uint8_t, 2> state{};
        // A mismatch between the two lists would make the index below read past sent, so it is
        // checked first.
        ASSERT_EQ(c.presses.size(), c.sent.size()) << c.name;
        for (size_t i = 0; i < c.presses.size(); ++i)
            EXPECT_EQ(brick::motorCommand(c.model, c.presses[i], state), c.sent[i]) << c.name << " press " << i;
        EXPECT_EQ(state, c.state) << c.name;
    }
}

TEST(ConsoleFrontLight, AlternatesOnEveryPressThroughTheWrap)
{
    // The press count is a uint8_t, so it wraps after 255. Because 256 is even, the parity of the
    // count, and so the on/off result, stays correct across the wrap.
    uint8_t count = 0;
    for (int press = 1; press <= 300; ++press)
        ASSERT_EQ(brick::pressFrontLight(count), press % 2) << press;
    // 300 presses leave 300 - 256 = 44 in the counter.
    EXPECT_EQ(count, 300 % 256);
}

TEST(ConsoleBeepFields, TypedValuesAreTakenOverTheArrowsWholeRange)
{
    struct T {
        const char *text;
        int min, max;
        std::optional<int> value;
    };
    // The range check is made before rounding, so 99.9 is rejected even though it would round to
    // 100. Halves round to even: 2345.5 and 2346.5 both give 2346, 4999.5 gives 5000 and 50.5
    // gives 50. Leading spaces and trailing text are accepted ("  262Hz (Do)" gives 262), exponent
    // notation is accepted, and a number too large for an int is rejected.
    const T cases[] = {
        {"100", 100, 5000, 100},           {"5000", 100, 5000, 5000},         {"101", 100, 5000, 101},
        {"99.9", 100, 5000, std::nullopt}, {"5000.1", 100, 5000, std::nullopt}, {"49", 50, 5000, std::nullopt},
        {"2345.6", 100, 5000, 2346},       {"2346.5", 100, 5000, 2346},       {"2345.5", 100, 5000, 2346},
        {"abc", 100, 5000, std::nullopt},  {"", 100, 5000, std::nullopt},      {"  262Hz (Do)", 100, 5000, 262},
        {"-300", 100, 5000, std::nullopt}, {"4999.5", 100, 5000, 5000},        {"50", 50, 5000, 50},
        {"50.5", 50, 5000, 50},            {"1e3", 50, 5000, 1000},            {"99999999999", 50, 5000, std::nullopt},
    };
    for (const T &c : cases)
        EXPECT_EQ(brick::typedFieldValue(QString::fromUtf8(c.text), c.min, c.max), c.value) << c.text;
}

// The lowest tone the brick's timer holds at each volume; below it the console sends
// nothing. The duration plays no part within the fields' ranges.
TEST(ConsoleBeepTone, TheLowestPlayableFrequencyRisesAsTheVolumeFalls)
{
    struct T {
        int16_t volume, lowest;
    };
    // Each pair gives a volume and the lowest frequency that still plays at it. Each lowest value
    // is checked as playable, the value one below it as not playable, and 5000 as always playable.
    for (const T t : {T{32, 245}, T{31, 253}, T{16, 367}, T{1, 481}, T{0, 489}}) {
        for (const int16_t duration : {int16_t(50), int16_t(100), int16_t(5000)}) {
            EXPECT_TRUE(brick::tonePlayable(t.lowest, t.volume, duration)) << t.volume << " " << duration;
            EXPECT_FALSE(brick::tonePlayable(int16_t(t.lowest - 1), t.volume, duration)) << t.volume << " " << duration;
            EXPECT_TRUE(brick::tonePlayable(5000, t.volume, duration)) << t.volume << " " << duration;
        }
        // 100 is below the lowest playable frequency even at full volume (245), so it fails at
        // every volume.
        EXPECT_FALSE(brick::tonePlayable(100, t.volume, 100)) << "the console's lowest frequency never plays";
    }
}

TEST(ConsoleVolume, LabelIsTheWholePercent)
{
    // The percent of 32 is truncated: 31 / 32 = 96.875 gives "96%", and 1 / 32 = 3.125 gives "3%".
    const std::pair<int, const char *> cases[] = {{32, "100%"}, {31, "96%"}, {16, "50%"}, {1, "3%"}, {0, "0%"}};
    for (const auto &[volume, text] : cases)
        EXPECT_EQ(brick::volumeLabel(volume), QString::fromUtf8(text)) << volume;
}

TEST(ConsoleColours, BrickLedsAndInfrared)
{
    // Only K3 has a colour per index. The last two K3 entries use the same scroll-bar colour that
    // K7 and model 0 use for every index.
    const uint32_t k3[] = {0x8080FF, 0xFFFF80, 0xC0FFFF, common::kDesktopColour, 0xFF0000, 0x00FFFF,
                           common::kScrollBarColour, common::kScrollBarColour};
    for (uint8_t e = 0; e < 8; ++e) {
        EXPECT_EQ(brick::brickColour(K3, e), k3[e]) << int(e);
        EXPECT_EQ(brick::brickColour(K7, e), common::kScrollBarColour) << int(e);
        EXPECT_EQ(brick::brickColour(0x00, e), common::kScrollBarColour) << int(e);
    }
    // The bool selects a bright or a dim shade of the same hue (0xFF against 0x80 in that
    // channel). Indexes 0 and 2 both give blue.
    EXPECT_EQ(brick::ledColour(0, true), 0x0000FFu);
    EXPECT_EQ(brick::ledColour(2, false), 0x000080u);
    EXPECT_EQ(brick::ledColour(1, true), 0x00FF00u);
    EXPECT_EQ(brick::ledColour(1, false), 0x008000u);
    // A key read as 1 shows the dim purple and 0 shows the bright one. No reading at all is
    // treated like 1.
    EXPECT_EQ(brick::irColour(1), 0x800080u);
    EXPECT_EQ(brick::irColour(0), 0xFF00FFu);
    EXPECT_EQ(brick::irColour(std::nullopt), 0x800080u) << "nothing read is no key";
}

} // namespace
