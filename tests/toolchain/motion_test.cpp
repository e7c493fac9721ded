// What compiled programs do: the source the generator writes with the shipped library
// is followed instruction by instruction, and the tests check which motor runs, which
// way and for how long, how far a robot turns, where a steering vehicle's wheels point,
// and what a pupil watching the model sees and hears meanwhile.
#include "exampleprograms.h"
#include "goldenprograms.h"

#include "toolchain/expander.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/operand.h"
#include "toolchain/pipeline.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "blocks/pcmessage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "editor/globalcfg.h"
#include "editor/programfile.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testing_support;
using namespace testing_support::commit;

namespace {

enum class Motor { Off, Fwd, Back };
constexpr Motor Off = Motor::Off, Fwd = Motor::Fwd, Back = Motor::Back;

// A stretch of time in which nothing changes: motor A, motor B, the front light
// (unknown until the program sets it) and how long it lasts.
struct Span {
    Motor a, b;
    std::optional<bool> light;
    int ms;
    bool operator==(const Span &) const = default;
};

std::ostream &operator<<(std::ostream &os, Motor m)
{
    return os << (m == Off ? "Off" : m == Fwd ? "Fwd" : "Back");
}
std::ostream &operator<<(std::ostream &os, const Span &s)
{
    os << "{A " << s.a << ", B " << s.b << ", light ";
    if (s.light)
        os << (*s.light ? "on" : "off");
    else
        os << "?";
    return os << ", " << s.ms << " ms}";
}

// Spans in order; a span like the one before only lengthens it.
struct Timeline {
    std::vector<Span> spans;
    void add(Span s)
    {
        if (s.ms == 0)
            return;
        if (!spans.empty() && spans.back().a == s.a && spans.back().b == s.b && spans.back().light == s.light)
            spans.back().ms += s.ms;
        else
            spans.push_back(s);
    }
};

// One thing a pupil watching the model sees or hears: how it moves for a while
// ("forward" for 2000 ms), a tone (its pitch and length), or a moment (a sound, the
// light, the display, a sensor, a message, the end). How it moves is told again only
// when it has changed.
struct Seen {
    std::string what;
    int ms = -1; // a while, or a tone's length
    int hz = 0;  // a tone's pitch
    // The brick's timer plays a tone a little off its written pitch and length.
    bool operator==(const Seen &o) const
    {
        if (what != o.what || (hz == 0) != (o.hz == 0) || (ms < 0) != (o.ms < 0))
            return false;
        if (hz == 0)
            return ms == o.ms;
        return std::abs(hz - o.hz) <= 1 + o.hz / 100 && std::abs(ms - o.ms) <= 5 + o.ms / 50;
    }
};
Seen heard(int hz, int ms) { return {"tone", ms, hz}; }

std::string seconds(int ms)
{
    std::string s = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        std::string frac = std::to_string(1000 + ms % 1000).substr(1);
        frac.erase(frac.find_last_not_of('0') + 1);
        s += "." + frac;
    }
    return s + " s";
}
std::ostream &operator<<(std::ostream &os, const Seen &s)
{
    if (s.hz != 0)
        return os << s.what << " " << s.hz << " Hz " << s.ms << " ms";
    os << s.what;
    return s.ms >= 0 ? os << " " << seconds(s.ms) : os;
}

// What the model around the brick does when the program asks: each press of the touch
// sensor and each loud sound answers one question about it, the remote's keys and the
// PC's bytes arrive in order, and each look at the light sensor reads the next level.
// When the program asks for more than there is, following stops there. A program that
// never ends is left once `untilMs` of time has passed.
struct World {
    Motor a = Off, b = Off; // the motors as the run starts
    int touches = 0;
    int sounds = 0;
    std::deque<int> keys{};
    std::deque<int> messages{};
    std::deque<int> light{};
    int untilMs = 0;
};

// Where following a program stopped, the state there, and what was seen on the way.
struct Followed {
    Timeline time;
    std::vector<Seen> seen;
    Motor a = Off, b = Off;
    std::optional<bool> light;
    // HALT reached, or a wait for a message when none is left.
    bool halted = false;
    bool waitingForMessage = false;
    // How far a robot turned in all, in degrees, left positive; a tone's or a
    // sensor's while turns it too.
    double turned = 0;
};

struct Instruction {
    QString op;
    QStringList args;
};

int number(QString text)
{
    text = text.trimmed();
    return toolchain::ParseArgValue(text);
}

// The display's three LEDs as the display dialog writes a pattern: A is 4, B 2, C 1.
std::string leds(int bits)
{
    return std::string{"leds "} + (bits & 4 ? 'A' : '-') + (bits & 2 ? 'B' : '-') + (bits & 1 ? 'C' : '-');
}

// How a robot (motor A left, B right) moves with its two motors, and how far it turns
// in one 45° time, left positive: a spin on the spot turns 45°, and on one stopped wheel
// the other wheel alone turns it at half that rate.
struct RobotMotion {
    const char *what;
    double degreesPer45Time;
};
RobotMotion robotMotion(Motor a, Motor b)
{
    struct Row {
        Motor a, b;
        RobotMotion motion;
    };
    static const Row rows[] = {
        {Off, Off, {"still", 0}},
        {Fwd, Fwd, {"forward", 0}},
        {Back, Back, {"back", 0}},
        {Back, Fwd, {"spin left", 45}},
        {Fwd, Back, {"spin right", -45}},
        {Off, Fwd, {"left on the left wheel", 22.5}},
        {Fwd, Off, {"right on the right wheel", -22.5}},
        {Off, Back, {"back on the left wheel", -22.5}},
        {Back, Off, {"back on the right wheel", 22.5}},
    };
    for (const Row &r : rows)
        if (r.a == a && r.b == b)
            return r.motion;
    return {"?", 0};
}

// A robot's while as one sees it: the motion, and the angle when it turns.
std::string robotWhile(Motor a, Motor b, double degrees)
{
    const std::string what = robotMotion(a, b).what;
    if (degrees == 0)
        return what;
    return what + ", " + QString::number(std::abs(degrees), 'g', 6).toStdString() + "°";
}

// A steering vehicle's wheels in activation times of the steering motor: left is
// positive, and one activation time from straight is full lock.
std::string wheelsText(int ms, int steerMs)
{
    if (ms == 0)
        return "straight";
    if (std::abs(ms) == steerMs)
        return ms > 0 ? "full left" : "full right";
    return (ms > 0 ? "left " : "right ") + QString::number(double(std::abs(ms)) / steerMs).toStdString();
}

// How a steering vehicle moves: the drive motor B, and the wheels, with where they go
// while motor A runs.
std::string vehicleMotion(Motor a, Motor b, int from, int to, int steerMs)
{
    std::string drive = b == Fwd ? "forward" : b == Back ? "back" : "still";
    if (a != Off)
        return drive + ", " + wheelsText(from, steerMs) + " -> " + wheelsText(to, steerMs);
    return to == 0 ? drive : drive + ", " + wheelsText(to, steerMs);
}

// Runs a generated source from its first line in the world given. In "Tipo Auto" (the
// program's DirMode) motor A moves the wheels, which stop at full lock.
Followed follow(const QByteArray &source, World w = {})
{
    std::vector<Instruction> code;
    QHash<QString, int> labels;
    QHash<QString, int> variables;
    for (const QByteArray &raw : source.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (line.endsWith(u':')) {
            labels.insert(line.chopped(1), int(code.size()));
        } else if (words.size() == 3 && words[1] == QStringLiteral("VAR")) {
            variables.insert(words[0], number(words[2]));
        } else if (words[0] != QStringLiteral("ORG") && words[0] != QStringLiteral("DB")) {
            const QString rest = line.mid(words[0].size()).trimmed();
            code.push_back({words[0], rest.isEmpty() ? QStringList{} : rest.split(u',')});
        }
    }
    const program::ProgramSettings &settings = program::prog().Settings;
    const bool steering = settings.DirMode == 1;
    const int steerMs = settings.MotorTime;
    Followed f;
    f.a = w.a;
    f.b = w.b;
    int wheels = 0; // ms of steering from straight
    std::optional<int> display;
    int vars[8] = {};
    int compared = 0; // the last comparison: value minus constant; sensors set 0 for yes
    int elapsed = 0;
    std::vector<size_t> returns;
    bool stop = false;
    const auto var = [&](const QString &name) -> int & { return vars[variables.value(name.trimmed()) & 7]; };
    const auto motors = [&](const QString &mask, Motor to) {
        const int m = number(mask);
        if (m & 4)
            f.a = to;
        if (m & 2)
            f.b = to;
    };

    // How it moves now, as one sees it: in a vehicle motor A alone only moves the wheels.
    const auto motionNow = [&] {
        return steering ? vehicleMotion(Off, f.b, wheels, wheels, steerMs) : robotMotion(f.a, f.b).what;
    };
    std::string told = motionNow();
    // The last thing seen is a while of this motion, which a like one lengthens.
    struct While {
        Motor a, b;
        int from, to;
        double degrees;
    };
    std::optional<While> lastWhile;
    const auto see = [&](Seen s) {
        f.seen.push_back(std::move(s));
        lastWhile.reset();
    };
    // Before a moment is seen: how it moves, if that changed since it was last told.
    const auto settle = [&] {
        if (motionNow() != told) {
            told = motionNow();
            see({told});
        }
    };
    // The robot was made to turn 45° in the settings' 45° time, whatever the brick waits.
    const auto degreesIn = [&](int ms) {
        if (steering || settings.MotorSpin <= 0)
            return 0.0;
        return robotMotion(f.a, f.b).degreesPer45Time * ms / settings.MotorSpin;
    };
    const auto advance = [&](int ms) {
        if (steering && f.a == Fwd)
            wheels = std::min(wheels + ms, steerMs);
        else if (steering && f.a == Back)
            wheels = std::max(wheels - ms, -steerMs);
        f.time.add({f.a, f.b, f.light, ms});
        f.turned += degreesIn(ms);
        elapsed += ms;
    };
    const auto pass = [&](int ms) {
        if (ms <= 0)
            return;
        const int from = wheels;
        const double degrees = degreesIn(ms);
        advance(ms);
        if (lastWhile && lastWhile->a == f.a && lastWhile->b == f.b && lastWhile->to == from) {
            lastWhile->to = wheels;
            lastWhile->degrees += degrees;
            f.seen.back().ms += ms;
        } else {
            f.seen.push_back({});
            f.seen.back().ms = ms;
            lastWhile = While{f.a, f.b, from, wheels, degrees};
        }
        f.seen.back().what = steering ? vehicleMotion(f.a, f.b, lastWhile->from, wheels, steerMs)
                                      : robotWhile(f.a, f.b, lastWhile->degrees);
        told = motionNow();
        if (w.untilMs > 0 && elapsed >= w.untilMs) {
            see({"and so on"});
            stop = true;
        }
    };
    // The brick plays a tone to its end before it goes on.
    const auto playTone = [&](int periodsHi, int periodsLo, int high, int low) {
        settle();
        const int ticks = high + low;
        const int periods = 256 * periodsHi + periodsLo;
        const int ms = int(std::lround(periods * ticks * 0.008));
        see(heard(int(std::lround(125000.0 / ticks)), ms));
        if (told != "still")
            f.seen.back().what += ", " + told;
        advance(ms);
        told = motionNow();
    };
    const auto noMore = [&](const char *what) {
        see({what});
        stop = true;
    };

    size_t pc = 0;
    for (int steps = 0; !stop; ++steps) {
        if (pc >= code.size()) {
            ADD_FAILURE() << "ran past the last instruction";
            break;
        }
        if (steps > 10000) {
            ADD_FAILURE() << "the program does not stop";
            break;
        }
        const Instruction &in = code[pc++];
        const QString &op = in.op;
        const auto arg = [&](int i) { return in.args.value(i); };
        const auto jumpTo = [&](int i) {
            const QString target = arg(i).trimmed();
            EXPECT_TRUE(labels.contains(target)) << target.toStdString();
            pc = size_t(labels.value(target, int(code.size())));
        };
        if (op == "END") {
            see({"runs into END"});
            break;
        }
        if (op == "HALT") {
            see({steering ? "ends, wheels " + wheelsText(wheels, steerMs) : "ends"});
            f.halted = true;
            break;
        }
        if (op == "START" || op == "TOUT" || op == "TOUTC" || op == "TOUTS" || op == "NOP")
            continue;
        if (op == "MFWD")
            motors(arg(0), Fwd);
        else if (op == "MBACK")
            motors(arg(0), Back);
        else if (op == "MOFF")
            motors(arg(0), Off);
        else if (op == "LUZON" || op == "LUZOFF" || op == "LUZV") {
            const bool on = op == "LUZON" || (op == "LUZV" && var(arg(0)) != 0);
            settle();
            if (f.light != on)
                see({on ? "light on" : "light off"});
            f.light = on;
        } else if (op == "LEDSET" || op == "LEDV" || op == "LEDON" || op == "LEDKEEP") {
            const int bits = op == "LEDV" ? var(arg(0)) & 7 : number(arg(0)) & 7;
            const int now = op == "LEDON" ? display.value_or(0) | bits : op == "LEDKEEP" ? display.value_or(0) & bits : bits;
            settle();
            if (display != now)
                see({leds(now)});
            display = now;
        } else if (op == "BEEPOK" || op == "BEEPERR") {
            settle();
            see({op == "BEEPOK" ? "OK sound" : "error sound"});
        } else if (op == "TONE")
            playTone(number(arg(0)), number(arg(1)), number(arg(2)), number(arg(3)));
        else if (op == "TONEV")
            playTone(vars[1], vars[2], vars[3], vars[4]);
        else if (op == "WAITM")
            pass(number(arg(0)));
        else if (op == "WAITC")
            pass(10 * number(arg(0)));
        else if (op == "WAITD")
            pass(100 * number(arg(0)));
        else if (op == "WAITDH")
            pass(25600 * number(arg(0)));
        else if (op == "WAITS")
            pass(1000 * number(arg(0)));
        else if (op == "WAITV") {
            static const int unitMs[4] = {1, 10, 100, 1000};
            pass(var(arg(0)) * unitMs[number(arg(1)) & 3]);
        } else if (op == "TTACTO" || op == "TSONIDO") {
            int &left = op == "TTACTO" ? w.touches : w.sounds;
            settle();
            if (left == 0) {
                noMore(op == "TTACTO" ? "waits for touch" : "waits for a sound");
            } else {
                --left;
                compared = 0;
                see({op == "TTACTO" ? "touch" : "sound"});
            }
        } else if (op == "TMANDO" || op == "TMSG") {
            settle();
            if ((op == "TMANDO" ? w.keys : w.messages).empty()) {
                f.waitingForMessage = op == "TMSG";
                noMore(op == "TMANDO" ? "waits for the remote" : "waits for a message");
            } else {
                compared = 0;
            }
        } else if (op == "TLUZ" || op == "TLUZV") {
            settle();
            if (w.light.empty()) {
                noMore("no more light readings");
            } else {
                const int reference = op == "TLUZ" ? number(arg(0)) : var(arg(0));
                const bool lit = w.light.front() > reference;
                w.light.pop_front();
                compared = lit ? 0 : 1;
                see({lit ? "light sensor lit" : "light sensor dark"});
            }
        } else if (op == "TERROR") {
            compared = 1; // no time-out runs out in a world that answers at once
        } else if (op == "READ") {
            const int input = number(arg(1));
            std::deque<int> &from = input == 0 ? w.light : input == 2 ? w.keys : w.messages;
            EXPECT_TRUE(input == 0 || input == 2 || input == 4) << "input " << input;
            settle();
            if (from.empty()) {
                noMore(input == 0 ? "no more light readings" : input == 2 ? "waits for the remote" : "waits for a message");
            } else {
                var(arg(0)) = from.front() & 255;
                from.pop_front();
                const std::string value = std::to_string(var(arg(0)));
                see({input == 0 ? "reads light " + value : input == 2 ? "remote key " + value : "message " + value});
            }
        } else if (op == "MSGPC") {
            static const char *const formats[] = {"in hexadecimal", "in decimal", "in base 2", "as a character"};
            static const char *const actions[] = {" after clearing the screen", " on a new line", " at the origin", ""};
            const blocks::PcMessageChoice c = blocks::decodePcMessage(int16_t(number(arg(1)) + 128));
            settle();
            see({"sends " + std::to_string(var(arg(0))) + " " + formats[c.format & 3] + actions[c.action & 3]});
        } else if (op == "LDC")
            var(arg(0)) = number(arg(1)) & 255;
        else if (op == "ADDC")
            var(arg(0)) = (var(arg(0)) + number(arg(1))) & 255;
        else if (op == "SUBC")
            var(arg(0)) = (var(arg(0)) - number(arg(1))) & 255;
        else if (op == "MOV")
            var(arg(0)) = var(arg(1));
        else if (op == "CMPC")
            compared = var(arg(0)) - number(arg(1));
        else if (op == "CMPV")
            compared = var(arg(0)) - var(arg(1));
        else if (op == "JMP")
            jumpTo(0);
        else if (op == "CALL") {
            returns.push_back(pc);
            jumpTo(0);
        } else if (op == "RET") {
            if (returns.empty()) {
                ADD_FAILURE() << "RET without a CALL";
                break;
            }
            pc = returns.back();
            returns.pop_back();
        } else if (op == "DJNZ") {
            int &v = var(arg(0));
            v = (v - 1) & 255;
            if (v != 0)
                jumpTo(1);
        } else if (op == "JZ") {
            if (var(arg(0)) == 0)
                jumpTo(1);
        } else {
            static const QStringList conditional = {"JEQ", "LOOPEQ", "JNE", "LOOPNE", "JGT", "JLT", "JGE", "JLE"};
            if (!conditional.contains(op)) {
                ADD_FAILURE() << "not followed: " << op.toStdString();
                break;
            }
            const bool taken = op == "JEQ" || op == "LOOPEQ" ? compared == 0
                               : op == "JNE" || op == "LOOPNE" ? compared != 0
                               : op == "JGT"                   ? compared > 0
                               : op == "JLT"                   ? compared < 0
                               : op == "JGE"                   ? compared >= 0
                                                               : compared <= 0;
            if (taken)
                jumpTo(0);
        }
    }
    return f;
}

class Motion : public ::testing::Test {
protected:
    void SetUp() override
    {
        toolchain::resetToolchainState();
        ASSERT_TRUE(toolchain::loadCompLib(
                        QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                        .ok());
        describeWithLoadedLibrary();
    }

    // The program in the model, generated as a build generates it.
    static QByteArray source()
    {
        toolchain::resetGenState();
        toolchain::resetExpandState();
        toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
        gen.resetOpenSubCount();
        return toolchain::generateProgramSource(gen, *toolchain::readLoadedLibrary());
    }

    // A program on the main sheet, for a vehicle with a steering motor or a robot.
    static QByteArray build(bool steering, std::function<std::vector<program::GrafoRecord>()> blocks)
    {
        loadGoldenProgram({"motion",
                           [steering](program::ProgramSettings &s) { s.DirMode = steering ? 1 : 0; },
                           [&blocks] { return Sheets{{0, blocks()}}; }});
        return source();
    }

    // A shipped example as Abrir leaves it.
    static void openShipped(const char *file)
    {
        common::setProgramFolder(QStringLiteral(TARVOK_RESOURCES "/examples"));
        ASSERT_TRUE(editor::OpenProgram(QString::fromLatin1(file))) << file;
    }

    static const ExampleProgram &example(const char *file)
    {
        for (const ExampleProgram &e : examplePrograms())
            if (std::string(e.file) == file)
                return e;
        throw std::runtime_error(file);
    }

    ScriptedMessages msgs;
};

constexpr int kSteer = 400;  // the steering motor's time of the default settings
constexpr int kSpin45 = 800; // a 45-degree turn of the default settings

TourStep segment(uint8_t tenths, uint8_t turn) { return {tenths, turn, 10}; }
TourStep lightOff() { return {1, 18, 11}; }
TourStep lightOn() { return {1, 18, 12}; }

} // namespace

// In "Tipo Auto" motor A steers and motor B drives. A turn moves motor A for the
// steering time; the drive motor keeps running as it was (forward, backward or off),
// and only the spins drive an arc of their own and stop after it.
TEST_F(Motion, SteeringTurnsMoveMotorAAndLeaveTheDriveMotorAsItWas)
{
    for (const auto &[driveBlock, driveMotor] : {std::pair{10, Fwd}, std::pair{11, Back}, std::pair{17, Off}}) {
        const int drive = driveBlock;
        const Motor b = driveMotor;
        struct Case {
            int turn;
            std::vector<Span> spans;
            Motor bAfter;
        };
        const Case cases[] = {
            {12, {{Fwd, b, {}, kSteer}}, b},
            {13, {{Back, b, {}, kSteer}}, b},
            {14, {{Fwd, b, {}, kSteer}, {Off, Fwd, {}, 2 * kSpin45}, {Back, Fwd, {}, kSteer}}, Off},
            {15, {{Back, b, {}, kSteer}, {Off, Fwd, {}, 2 * kSpin45}, {Fwd, Fwd, {}, kSteer}}, Off},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", drive motor " << b);
            const Followed f = follow(build(true, [&] { return std::vector{start(), motor(drive, false, true),
                                                                           turn(c.turn), end(10)}; }));
            EXPECT_EQ(f.time.spans, c.spans);
            EXPECT_EQ(f.a, Off);
            EXPECT_EQ(f.b, c.bAfter);
            EXPECT_TRUE(f.halted);
        }
    }
}

// The steering time and the time-outs reach the program as the settings dialog shows
// them. The longest steering time it takes pulses motor A that long; a longer one, from
// a program file, is noted wherever a block pulses the steering motor, so that the build
// stops rather than pulse it for less. A time-out that is not 0 limits the wait.
TEST_F(Motion, SettingsReachTheProgramAsTheDialogShowsThem)
{
    // The blocks are committed under the settings, as a turn takes the steering's Variant.
    using Blocks = std::function<std::vector<program::GrafoRecord>()>;
    const auto generate = [](bool steering, int16_t motorTime, const Blocks &blocks) {
        loadGoldenProgram({"settings",
                           [=](program::ProgramSettings &s) {
                               s.DirMode = steering ? 1 : 0;
                               s.MotorTime = motorTime;
                           },
                           [&blocks] { return Sheets{{0, blocks()}}; }});
        return source();
    };
    const Followed f = follow(generate(true, 2550, [] { return std::vector{start(), turn(12), end(10)}; }));
    EXPECT_EQ(f.time.spans, (std::vector<Span>{{Fwd, Off, {}, 2550}}));
    EXPECT_EQ(toolchain::grafoGenerator().heldSettings().motorTime, 0);

    struct Case {
        const char *what;
        bool steering;
        Blocks blocks;
        bool held;
    };
    const Case cases[] = {
        {"a steering turn", true, [] { return std::vector{start(), turn(13), end(10)}; }, true},
        {"a steering route", true, [] { return std::vector{start(), path(0, {segment(5, 11)}), end(10)}; }, true},
        {"a steering vehicle that only drives", true,
         [] { return std::vector{start(), motor(10, false, true), end(10)}; }, false},
        {"a robot's turn", false, [] { return std::vector{start(), turn(13), end(10)}; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        generate(c.steering, 3000, c.blocks);
        EXPECT_EQ(toolchain::grafoGenerator().heldSettings().motorTime != 0, c.held);
    }
    // Every build starts without it.
    generate(true, 400, [] { return std::vector{start(), turn(13), end(10)}; });
    EXPECT_EQ(toolchain::grafoGenerator().heldSettings().motorTime, 0);
    // A steering time shorter than the pulse's hundredth still pulses the steering motor.
    for (int16_t ms = 1; ms <= 5; ++ms) {
        SCOPED_TRACE(ms);
        const Followed pulse = follow(generate(true, ms, [] { return std::vector{start(), turn(12), end(10)}; }));
        EXPECT_EQ(pulse.time.spans, (std::vector<Span>{{Fwd, Off, {}, 10}}));
    }

    const auto timeLimits = [](const QByteArray &source) {
        QStringList limits;
        for (const QByteArray &line : source.split('\n'))
            if (line.simplified().startsWith("TOUT "))
                limits << QString::fromLatin1(line.simplified());
        return limits;
    };
    loadGoldenProgram({"time-outs",
                       [](program::ProgramSettings &s) {
                           s.SenseTO = 50;
                           s.CountTO = 1;
                       },
                       [] { return Sheets{{0, {start(), sensorWait(13, 13), input(10, 10, 1), end(10)}}}; }});
    EXPECT_EQ(timeLimits(source()), (QStringList{"TOUT 1", "TOUT 1"}));
}

// A robot's turns last the 45° time as the settings dialog shows it: typed, once the box
// is left, and from a program file, as the box opens with it. The brick waits whole
// tenths, and a time that is not 0 turns.
TEST_F(Motion, RobotTurnsLastThe45DegreeTimeTheDialogShows)
{
    const struct {
        const char *typed;
        int shownMs;
        bool fromFile; // a program file may hold the typed value as it is
    } cases[] = {{"0", 0, true},        {"1", 100, true},     {"50", 100, true},      {"800", 800, true},
                 {"849", 800, true},    {"850", 800, true},   {"851", 900, true},     {"950", 1000, true},
                 {"9999", 10000, true}, {"10000", 10000, true}, {"12000", 10000, false}, {"0.4", 100, false}};
    // A spin to the right, then a right turn on one wheel, which waits four 45° times.
    const auto turns = [](int16_t motorSpin) {
        loadGoldenProgram({"spin", [=](program::ProgramSettings &s) { s.MotorSpin = motorSpin; },
                           [] { return Sheets{{0, {start(), turn(15), turn(13), end(10)}}}; }});
        return follow(source()).time.spans;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(editor::motorSpinShown(typed), c.shownMs);
        Timeline expected;
        expected.add({Fwd, Back, {}, c.shownMs});
        expected.add({Fwd, Off, {}, 4 * c.shownMs});
        editor::GlobalCfgEntries entries;
        entries.motorSpin = typed;
        EXPECT_EQ(turns(editor::acceptedSettings(entries).MotorSpin), expected.spans);
        if (c.fromFile) {
            const int16_t stored = int16_t(typed.toInt());
            EXPECT_EQ(program::spinAsWaited(stored), c.shownMs);
            EXPECT_EQ(turns(stored), expected.spans);
        }
    }
}

// A steering vehicle's turn pulses motor A for the time the settings dialog shows: typed,
// once the box is left, and from a program file, as the box opens with it. The brick
// pulses whole hundredths, halves to even, and a time that is not 0 pulses one.
TEST_F(Motion, SteeringTurnsPulseTheTimeTheDialogShows)
{
    const struct {
        const char *typed;
        int shownMs;
        bool fromFile; // a program file may hold the typed value as it is
    } cases[] = {{"0", 0, true},      {"1", 10, true},       {"4", 10, true},      {"5", 10, true},
                 {"15", 20, true},    {"25", 20, true},      {"26", 30, true},     {"35", 40, true},
                 {"400", 400, true},  {"455", 460, true},    {"2545", 2540, true}, {"2550", 2550, true},
                 {"3000", 2550, false}, {"0.4", 10, false}, {"2.5", 10, false}};
    const auto pulses = [](int16_t motorTime) {
        loadGoldenProgram({"steering", [=](program::ProgramSettings &s) {
                               s.DirMode = 1;
                               s.MotorTime = motorTime;
                           },
                           [] { return Sheets{{0, {start(), turn(12), end(10)}}}; }});
        return follow(source()).time.spans;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(editor::motorTimeShown(typed), c.shownMs);
        Timeline expected;
        expected.add({Fwd, Off, {}, c.shownMs});
        editor::GlobalCfgEntries entries;
        entries.motorTime = typed;
        EXPECT_EQ(pulses(editor::acceptedSettings(entries).MotorTime), expected.spans);
        if (c.fromFile) {
            const int16_t stored = int16_t(typed.toInt());
            EXPECT_EQ(editor::motorTimeOpenState(stored).text, common::spaced(c.shownMs));
            EXPECT_EQ(pulses(stored), expected.spans);
        }
    }
}

// A recorded route of a steering vehicle: each heading change pulses motor A one way,
// drives the arc with motor B and pulses A back; the drive motor never stops between
// the steps, and backs only through the U-turn's arc.
TEST_F(Motion, SteeringRouteStepsSteerWithMotorAAndDriveWithMotorB)
{
    struct Step {
        uint8_t turn;
        std::optional<Motor> steer; // motor A's first pulse; none for straight on
        int arcMs;
        Motor arc; // motor B through the arc
    };
    const Step steps[] = {
        {10, Back, 2 * kSpin45, Fwd}, // right 90
        {11, Back, kSpin45, Fwd},     // right 45
        {12, {}, 0, Fwd},             // straight on
        {13, Fwd, kSpin45, Fwd},      // left 45
        {14, Fwd, 2 * kSpin45, Fwd},  // left 90
        {15, Fwd, 3 * kSpin45, Fwd},  // left 135
        {16, Fwd, 4 * kSpin45, Back}, // U-turn, an arc backwards
        {17, Back, 3 * kSpin45, Fwd}, // right 135
    };
    std::vector<TourStep> route;
    Timeline expected;
    Motor b = Off; // the route's start stops both motors
    uint8_t tenths = 5;
    for (const Step &s : steps) {
        route.push_back(segment(tenths, s.turn));
        if (s.steer) {
            expected.add({*s.steer, b, true, kSteer});
            expected.add({Off, s.arc, true, s.arcMs});
            expected.add({*s.steer == Fwd ? Back : Fwd, s.arc, true, kSteer});
        }
        expected.add({Off, Fwd, true, 100 * tenths});
        b = Fwd;
        tenths += 3;
    }
    const Followed f = follow(build(true, [&] { return std::vector{start(), path(0, route), end(10)}; }));
    EXPECT_EQ(f.time.spans, expected.spans);
    // The route's end stops both.
    EXPECT_EQ(f.a, Off);
    EXPECT_EQ(f.b, Off);
    EXPECT_TRUE(f.halted);
}

// The path recorder starts with "Luz: Encendida": the route switches the light on
// before its first step, even when it was off, and its light steps switch it from there.
TEST_F(Motion, RecordedRouteStartsLitAndItsLightStepsSwitchIt)
{
    for (const bool steering : {false, true}) {
        SCOPED_TRACE(steering ? "Tipo Auto" : "Tipo Robot");
        const std::vector<TourStep> route = {segment(10, 12), lightOff(), segment(20, 12), lightOn(),
                                             segment(30, 12)};
        const Followed f = follow(
            build(steering, [&] { return std::vector{start(), frontLight(13), path(0, route), end(10)}; }));
        std::vector<std::pair<bool, int>> lit;
        for (const Span &s : f.time.spans) {
            ASSERT_TRUE(s.light.has_value()) << s;
            lit.push_back({*s.light, s.ms});
        }
        EXPECT_EQ(lit, (std::vector<std::pair<bool, int>>{{true, 1000}, {false, 2000}, {true, 3000}}));
    }
}

// Every shipped example as its help text tells it, followed through its timed waits
// and into its subroutines, in a world that answers its sensors; a robot's turns add up
// to what its help says.
TEST_F(Motion, EveryExampleDoesWhatItsHelpSays)
{
    const auto times = [](int n, const std::vector<Seen> &part) {
        std::vector<Seen> out;
        for (int i = 0; i < n; ++i)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    };
    const auto then = [](std::vector<Seen> first, const std::vector<Seen> &next) {
        first.insert(first.end(), next.begin(), next.end());
        return first;
    };
    std::vector<Seen> counting;
    for (int value = 1; value <= 7; ++value)
        counting.insert(counting.end(), {{leds(value)}, {"still", 1000}});
    counting.push_back({"ends"});
    constexpr int k90 = 2 * kSpin45;
    constexpr int kPivot90 = 4 * kSpin45; // on one wheel, at half a spin's rate

    struct Case {
        const char *file;
        World world;
        std::vector<Seen> seen;
        double turned = 0; // a robot's turns in all, left positive
    };
    const Case cases[] = {
        // Forward 2 s, back 2 s, stop.
        {"gorvax_avanzar.gtf", {}, {{"forward", 2000}, {"back", 2000}, {"ends"}}},
        // Four sides: a second and a half forward, then 90° right on the right wheel; the
        // square closes.
        {"gorvax_cuadrado.gtf",
         {},
         then(times(4, {{"forward", 1500}, {"right on the right wheel, 90°", kPivot90}}), {{"ends"}}),
         -360},
        // Forward until it touches, back a little, a turn, forward again, for ever.
        {"gorvax_obstaculos.gtf",
         {.touches = 2},
         then(times(2, {{"forward"}, {"touch"}, {"back", 800}, {"spin left, 45°", kSpin45}}),
              {{"forward"}, {"waits for touch"}}),
         90},
        // Forward while lit; in the dark it spins on the spot until it finds the light.
        {"heltrimo_luz.gtf",
         {.light = {200, 200, 80, 80, 200}},
         {{"light sensor lit"}, {"forward"}, {"light sensor lit"}, {"light sensor dark"}, {"spin left, 45°", kSpin45},
          {"still"}, {"light sensor dark"}, {"spin left, 45°", kSpin45}, {"still"}, {"light sensor lit"}, {"forward"},
          {"no more light readings"}},
         90},
        // Three times: a turn to one side and a note, to the other and a note; then a melody.
        {"heltrimo_baile.gtf",
         {},
         then(times(3, {{"spin left, 45°", kSpin45}, {"still"}, heard(523, 200), {"spin right, 45°", kSpin45},
                        {"still"}, heard(659, 200)}),
              {heard(523, 200), heard(659, 200), heard(784, 400), {"ends"}})},
        // Forward until the crash, then five blinks, each with the OK sound.
        {"heltrimo_alarma.gtf",
         {.touches = 1},
         then({{"forward"}, {"touch"}, {"still"}},
              then(times(5, {{"light on"}, {"OK sound"}, {"still", 300}, {"light off"}, {"still", 300}}),
                   {{"ends"}}))},
        // Forward 3 s, half a second still, back 3 s.
        {"zaltrino_idavuelta.gtf", {}, {{"forward", 3000}, {"still", 500}, {"back", 3000}, {"ends, wheels straight"}}},
        // A left curve, then a right one: the first turn right only straightens the wheels.
        {"zaltrino_curvas.gtf",
         {},
         {{"forward, straight -> full left", kSteer},
          {"forward, full left", 2000},
          {"forward, full left -> full right", 2 * kSteer},
          {"forward, full right", 2000},
          {"still, full right -> straight", kSteer},
          {"ends, wheels straight"}}},
        // Past the place, a stop, backwards into it steering, the wheels straightened, the OK sound.
        {"zaltrino_estacionar.gtf",
         {},
         {{"forward", 2000},
          {"still", 500},
          {"back, straight -> full left", kSteer},
          {"back, full left", 1500},
          {"still, full left -> straight", kSteer},
          {"OK sound"},
          {"ends, wheels straight"}}},
        // A clap starts it: forward 2 s.
        {"lumpo_palmas.gtf", {.sounds = 1}, {{"sound"}, {"forward", 2000}, {"ends"}}},
        // Key 1 forward, 2 back, any other stops, for ever.
        {"lumpo_control.gtf",
         {.keys = {1, 2, 5}},
         {{"remote key 1"}, {"forward"}, {"remote key 2"}, {"back"}, {"remote key 5"}, {"still"},
          {"waits for the remote"}}},
        // A, B and C in turn for 3, 1 and 3 seconds, over and over.
        {"lumpo_semaforo.gtf",
         {.untilMs = 14000},
         then(times(2, {{"leds A--"}, {"still", 3000}, {"leds -B-"}, {"still", 1000}, {"leds --C"}, {"still", 3000}}),
              {{"and so on"}})},
        // Motor A alone, B alone, both: a second each; the second wheel turns it back.
        {"ej_motores.gtf",
         {},
         {{"right on the right wheel, 28.125°", 1000},
          {"left on the left wheel, 28.125°", 1000},
          {"forward", 1000},
          {"ends"}}},
        {"ej_tacto.gtf", {.touches = 1}, {{"touch"}, {"OK sound"}, {"light on"}, {"still", 1000}, {"light off"}, {"ends"}}},
        // Lit: the front light off; dark: on; and it asks again.
        {"ej_decision.gtf",
         {.light = {200, 80, 200}},
         {{"light sensor lit"}, {"light off"}, {"light sensor dark"}, {"light on"}, {"light sensor lit"}, {"light off"},
          {"no more light readings"}}},
        {"ej_repetir.gtf", {}, then(times(5, {{"OK sound"}, {"still", 500}}), {{"ends"}})},
        // Two zigzags, forward between the turns: 45 degrees left, 90 right, 45 left back to
        // where it looked, where the second begins with its 45 left.
        {"ej_subrutina.gtf",
         {},
         {{"spin left, 45°", kSpin45}, {"forward", 1000}, {"spin right, 90°", k90}, {"forward", 1000},
          {"spin left, 90°", k90}, {"forward", 1000}, {"spin right, 90°", k90}, {"forward", 1000},
          {"spin left, 45°", kSpin45}, {"ends"}}},
        // La, then Do, Re, Mi, Fa, Sol.
        {"ej_melodia.gtf",
         {},
         {heard(440, 500), {"still", 300}, heard(262, 250), heard(294, 250), heard(330, 250), heard(349, 250),
          heard(392, 500), {"ends"}}},
        {"ej_luces.gtf",
         {},
         {{"light on"}, {"leds A-C"}, {"still", 1000}, {"leds -B-"}, {"still", 1000}, {"leds ---"}, {"light off"},
          {"ends"}}},
        // 1 to 7 on the display, a second each.
        {"ej_contar.gtf", {}, counting},
        // Twice a second the light level to the PC, in decimal on a new line.
        {"ej_medirluz.gtf",
         {.light = {80, 200}},
         {{"reads light 80"}, {"sends 80 in decimal on a new line"}, {"still", 500}, {"reads light 200"},
          {"sends 200 in decimal on a new line"}, {"still", 500}, {"no more light readings"}}},
        // Each of the monitor's bytes, the way it names it (A left, B right); any other stops.
        {"ej_motorespc.gtf",
         {.messages = {72, 64, 8, 160, 128, 32, 0}},
         {{"message 72"}, {"forward"}, {"message 64"}, {"left on the left wheel"}, {"message 8"},
          {"right on the right wheel"}, {"message 160"}, {"back"}, {"message 128"}, {"back on the left wheel"},
          {"message 32"}, {"back on the right wheel"}, {"message 0"}, {"still"}, {"waits for a message"}}},
    };
    std::vector<std::string> shipped, told;
    for (const ExampleProgram &e : examplePrograms())
        shipped.push_back(e.file);
    for (const Case &c : cases) {
        told.push_back(c.file);
        SCOPED_TRACE(c.file);
        openShipped(c.file);
        const Followed f = follow(source(), c.world);
        EXPECT_EQ(f.seen, c.seen);
        EXPECT_NEAR(f.turned, c.turned, 1e-9);
    }
    std::sort(shipped.begin(), shipped.end());
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, shipped);
}

// "Controlar motores desde PC" answers each byte the monitor sends by moving the model
// the way the monitor names it: motor A is the left one, B the right one.
TEST_F(Motion, PcControlExampleMovesTheWayEachMonitorDirectionSays)
{
    struct Case {
        const char *direction;
        int byte;
        Motor a, b;
    };
    const Case cases[] = {
        {"Ir Hacia Adelante", 0x48, Fwd, Fwd},
        {"Ir Hacia Atras", 0xA0, Back, Back},
        {"Ir Hacia La Izquierda", 0x40, Off, Fwd},
        {"Ir Hacia La Derecha", 0x08, Fwd, Off},
        {"Ir Hacia La Izquierda-Atras", 0x80, Off, Back},
        {"Ir Hacia La Derecha-Atras", 0x20, Back, Off},
        {"Detenido", 0x00, Off, Off},
        {"(any other)", 0x01, Off, Off},
    };
    loadGoldenProgram(example("ej_motorespc.gtf").program);
    const QByteArray program = source();
    for (const Case &c : cases)
        for (const Motor before : {Fwd, Back}) {
            SCOPED_TRACE(testing::Message() << c.direction << ", motors " << before << " before");
            const Followed f = follow(program, {.a = before, .b = before, .messages = {c.byte}});
            EXPECT_TRUE(f.waitingForMessage);
            EXPECT_EQ(f.a, c.a);
            EXPECT_EQ(f.b, c.b);
            EXPECT_TRUE(f.time.spans.empty());
        }
}
