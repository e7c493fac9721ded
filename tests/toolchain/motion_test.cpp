// What compiled programs do with the motors and the front light: the source the
// generator writes with the shipped library is followed instruction by instruction,
// and the test checks which motor runs, which way and for how long, and whether the
// light is on meanwhile.
#include "exampleprograms.h"
#include "goldenprograms.h"

#include "toolchain/expander.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/operand.h"
#include "toolchain/pipeline.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "program/program.h"
#include "support/fakes.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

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

// Where following a program stopped, and the state there.
struct Followed {
    Timeline time;
    Motor a = Off, b = Off;
    std::optional<bool> light;
    // HALT reached, or a wait for a message when none is left.
    bool halted = false;
    bool waitingForMessage = false;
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

// Runs a generated source from its first line with the motors as given. `message` is
// one byte from the PC that a wait for a message finds; the next such wait ends the run.
Followed follow(const QByteArray &source, Motor a = Off, Motor b = Off, std::optional<int> message = {})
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
    Followed f;
    f.a = a;
    f.b = b;
    int vars[8] = {};
    int compared = 0; // the last comparison: value minus constant; sensors set 0 for yes
    const auto var = [&](const QString &name) -> int & { return vars[variables.value(name.trimmed()) & 7]; };
    const auto motors = [&](const QString &mask, Motor to) {
        const int m = number(mask);
        if (m & 4)
            f.a = to;
        if (m & 2)
            f.b = to;
    };
    const auto wait = [&](int ms) { f.time.add({f.a, f.b, f.light, ms}); };
    size_t pc = 0;
    for (int steps = 0; pc < code.size(); ++steps) {
        if (steps > 10000) {
            ADD_FAILURE() << "the program does not stop";
            break;
        }
        const Instruction &in = code[pc++];
        const QString &op = in.op;
        const auto jumpTo = [&] {
            EXPECT_TRUE(labels.contains(in.args.value(0).trimmed())) << in.args.value(0).toStdString();
            pc = size_t(labels.value(in.args.value(0).trimmed(), int(code.size())));
        };
        if (op == "END")
            break;
        if (op == "HALT") {
            f.halted = true;
            break;
        }
        if (op == "START" || op == "TOUT" || op == "BEEPOK" || op == "BEEPERR" || op == "NOP")
            continue;
        if (op == "MFWD")
            motors(in.args.value(0), Fwd);
        else if (op == "MBACK")
            motors(in.args.value(0), Back);
        else if (op == "MOFF")
            motors(in.args.value(0), Off);
        else if (op == "LUZON")
            f.light = true;
        else if (op == "LUZOFF")
            f.light = false;
        else if (op == "WAITM")
            wait(number(in.args.value(0)));
        else if (op == "WAITC")
            wait(10 * number(in.args.value(0)));
        else if (op == "WAITD")
            wait(100 * number(in.args.value(0)));
        else if (op == "WAITDH")
            wait(25600 * number(in.args.value(0)));
        else if (op == "WAITS")
            wait(1000 * number(in.args.value(0)));
        else if (op == "TMSG") {
            if (!message) {
                f.waitingForMessage = true;
                break;
            }
            compared = 0;
        } else if (op == "READ" && number(in.args.value(1)) == 4) {
            EXPECT_TRUE(message.has_value());
            var(in.args.value(0)) = message.value_or(0);
            message.reset();
        } else if (op == "CMPC")
            compared = var(in.args.value(0)) - number(in.args.value(1));
        else if (op == "JMP")
            jumpTo();
        else if (op == "JEQ" || op == "LOOPEQ") {
            if (compared == 0)
                jumpTo();
        } else if (op == "JNE" || op == "LOOPNE") {
            if (compared != 0)
                jumpTo();
        } else {
            ADD_FAILURE() << "not followed: " << op.toStdString();
            break;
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

// The steering vehicle's examples, as their help texts tell them.
TEST_F(Motion, SteeringExamplesMoveAsTheirHelpSays)
{
    struct Case {
        const char *file;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        // Forward 3 s, half a second still, back 3 s.
        {"fenwal_idavuelta.gtf", {{Off, Fwd, {}, 3000}, {Off, Off, {}, 500}, {Off, Back, {}, 3000}}},
        // Left while driving, 2 s, right while driving, 2 s.
        {"fenwal_curvas.gtf",
         {{Fwd, Fwd, {}, kSteer}, {Off, Fwd, {}, 2000}, {Back, Fwd, {}, kSteer}, {Off, Fwd, {}, 2000}}},
        // Past the place, then backwards into it while steering.
        {"fenwal_estacionar.gtf", {{Off, Fwd, {}, 2000}, {Fwd, Back, {}, kSteer}, {Off, Back, {}, 1500}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        loadGoldenProgram(example(c.file).program);
        ASSERT_EQ(program::prog().Settings.DirMode, 1);
        const Followed f = follow(source());
        EXPECT_EQ(f.time.spans, c.spans);
        EXPECT_EQ(f.a, Off);
        EXPECT_EQ(f.b, Off);
        EXPECT_TRUE(f.halted);
    }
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
            const Followed f = follow(program, before, before, c.byte);
            EXPECT_TRUE(f.waitingForMessage);
            EXPECT_EQ(f.a, c.a);
            EXPECT_EQ(f.b, c.b);
            EXPECT_TRUE(f.time.spans.empty());
        }
}
