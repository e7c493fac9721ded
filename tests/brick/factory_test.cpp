// The factory test against the simulated brick, answered by a scripted operator.
#include "linktest.h"

#include "app/applicationfiles.h"
#include "brick/factory.h"
#include "common/numbers.h"
#include "common/textfile.h"
#include "editor/examples.h"
#include "editor/model.h"
#include "toolchain/state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

using brick::ls;
using Bytes = std::vector<uint8_t>;

namespace {

// Prompt and report strings the bench compares against, exactly as the factory test shows and
// writes them.
const QString kConnecting = QStringLiteral("Conectando con el Ladrillo....");
const QString kLeds = QStringLiteral("Presione ENTER si ambos LEDS encienden, Sino presione cualquier otra tecla");
const QString kSpeaker = QStringLiteral("Presione ENTER si escucho el bip");
const QString kMotor[4] = {
    QStringLiteral("Presione ENTER si avanza el motor Izquierdo"),
    QStringLiteral("Presione ENTER si retrocede el motor Izquierdo"),
    QStringLiteral("Presione ENTER si avanza el motor Derecho"),
    QStringLiteral("Presione ENTER si retrocede el motor Derecho"),
};
const QString kIr = QStringLiteral("Presione cualquier tecla del control remoto");
// The date is fixed through test.dateText in the fixture, so the report headings can be compared
// exactly.
const QString kDate = QStringLiteral("15/12/25 10:30:00");
const QString kEnd = QStringLiteral("Reporte Terminado\r\n\r\n");

// Builds the expected first line for test number n. The saved file shows that spaced(1) gives "
// 1", which makes "Reporte K3-USB:  1 - 15/12/25 10:30:00\r\n".
QString heading(long long n = 1)
{
    return QStringLiteral("Reporte K3-USB: ") + common::spaced(n) + QStringLiteral(" - ") + kDate +
           QStringLiteral("\r\n");
}

// The lit reading 131 is the dark reading 50 plus the light boost of 81 set in addBrick.
const QString kPassed = QStringLiteral("USB: OK\r\n"
                                       "LEDS: OK\r\n"
                                       "PARLANTE: OK\r\n"
                                       "MOTORES: OK, OK, OK, OK\r\n"
                                       "FLED+LDR:  50  131 OK\r\n"
                                       "IR: OK\r\n") +
                        kEnd;

// A view that only records what the factory test shows, so the tests can check the report, the
// prompts and the motor captions afterwards.
struct RecordingBench final : brick::FactoryView {
    void focusReport() override { ++focused; }
    void appendReport(const QString &t) override { report += t; }
    void showPrompt(const QString &t) override { prompts << t; }
    void showCount(int64_t c) override { count = c; }
    void showLedsAsked(bool a) override { ledsAsked = a; }
    void showFrontLightLit(bool l) override { frontLit = l; }
    void showMotors(const QString &l, const QString &r) override { motors << l + QLatin1Char('/') + r; }
    int focused = 0;
    QString report;
    QStringList prompts;
    // Starts at -1 so that a run that never calls showCount can be detected.
    int64_t count = -1;
    bool ledsAsked = false;
    bool frontLit = false;
    QStringList motors;
};

// A bench with a K3 brick whose light sensor reads 50 in the dark and 131 lit, and an
// operator who answers every prompt as a working brick deserves, unless told otherwise.
class FactoryBench : public LinkTest {
protected:
    FactoryBench()
    {
        // The clock's idle callback runs operate on every turn of a wait. This lets the scripted
        // operator answer prompts while test.run() is still blocking.
        test.dateText = [] { return kDate; };
        addBrick();
        clock.onIdle = [this] { operate(); };
    }
    // The idle callback captures this, so it is cleared before the fixture's members go away.
    ~FactoryBench() override { clock.onIdle = nullptr; }

    void addBrick()
    {
        sim->addBrick(0x20);
        sim->device().ambientLight = 50;
        // The light the simulated sensor gains while the front light is on. With 50 in the dark
        // the lit reading is 131.
        sim->device().lightBoost = 81;
    }

    // Runs on every turn of a wait, once per new prompt; the IR prompt gets the remote.
    void operate()
    {
        // When dimWhenLit is set, turning the front light on lowers the reading instead of raising
        // it. This produces the case where the lit reading falls below the dark one.
        if (dimWhenLit && (sim->device().frontLight & 1))
            sim->device().ambientLight = *dimWhenLit;
        // Idle turns come far more often than prompts, so each prompt is answered only once: on
        // the turn when the prompt count first grows.
        if (view.prompts.size() == answered)
            return;
        answered = view.prompts.size();
        const QString prompt = view.prompts.back();
        // Stopping at a chosen prompt stands in for closing the window at that point.
        if (prompt == stopAt) {
            test.stop();
            return;
        }
        if (prompt == kIr) {
            if (onRemote)
                onRemote();
            return;
        }
        // A prompt with its own entry in keys gets that key. Every other Enter prompt gets Enter,
        // which is the answer for a working brick.
        if (prompt.startsWith(QStringLiteral("Presione ENTER"))) {
            const auto key = keys.find(prompt);
            test.keyDown(key == keys.end() ? brick::kFactoryEnterKey : key->second);
        }
    }

    bool sent(const Bytes &command) const
    {
        // Only the logged commands of the same length are searched.
        for (const Bytes &c : sim->commands(command.size()))
            if (c == command)
                return true;
        return false;
    }

    RecordingBench view;
    brick::FactoryTest test{view};
    qsizetype answered = 0;
    QString stopAt;
    std::map<QString, int> keys;
    std::optional<int> dimWhenLit;
    // By default the IR prompt presses a remote key on the simulated brick. Tests replace this to
    // hold back the key or to lose the link at that moment.
    std::function<void()> onRemote = [this] { sim->device().irKey = true; };
};

TEST_F(FactoryBench, APassingBrickGivesTheWholeReport)
{
    test.run();
    EXPECT_EQ(view.report, heading() + kPassed);
    EXPECT_EQ(view.focused, 1);
    EXPECT_EQ(view.count, 1);
    EXPECT_EQ(view.prompts.back(), QStringLiteral("Fin del test: Desconecte el cable USB"));
    EXPECT_EQ(view.motors.back(), QStringLiteral("Apagado/Apagado"));
    EXPECT_FALSE(view.ledsAsked);
    EXPECT_FALSE(view.frontLit);
    EXPECT_FALSE(test.running());

    // What the bench sent, byte 2 as the buffer holds it (it is never cleared).
    const std::vector<Bytes> expected = {
        {8, 1, 0},    {4, 1, 0},    {4, 8, 0}, {4, 2, 0}, {4, 1, 7},    {4, 1, 0},    {4, 4, 0x01},
        {4, 2, 0x40}, {4, 2, 0},    {4, 2, 0x80}, {4, 2, 0}, {4, 2, 0x08}, {4, 2, 0}, {4, 2, 0x20},
        {4, 2, 0},    {4, 0, 0},    {4, 0, 0}, {4, 8, 1}, {4, 0, 1},    {4, 0, 1},    {4, 8, 0},
        {4, 0, 0},    {4, 2, 0},
    };
    // The full command log of a passing run, compared three bytes per command.
    EXPECT_EQ(sim->commands(3), expected);
    ASSERT_EQ(sim->device().beeps.size(), 1u);
    // The message states that volume 100 is sent as 32.
    EXPECT_EQ(sim->device().beeps[0], (std::array<uint8_t, 4>{0x01, 0x2C, 0x3F, 0x3E})) << "volume 100 plays as 32";
    // The link is closed without the disconnect command, and the toolbar says so.
    EXPECT_FALSE(sim->device().disconnected);
    // The test closes the link itself, and the fixture checks here that no handle is left open.
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_EQ(sim->openHandles, 0);
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_EQ(panel(1), QStringLiteral("USB"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
}

// Whether the test passed or failed, its end closes the link: the toolbar and panel 2
// show it closed, with automatic connection on as off, as after a run.
TEST_F(FactoryBench, TheEndOfATestShowsTheLinkClosed)
{
    // All four combinations of automatic connection and pass or fail are run on the same fixture.
    // The link state, the simulator, the view and the answered count are reset before each run.
    for (const bool autoConnect : {false, true}) {
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(autoConnect ? "automatic" : "") + (fails ? " failing" : ""));
            brick::resetLinkState();
            sim.emplace(&clock);
            addBrick();
            program::prog().AutoConnect = autoConnect;
            // A non-Enter key at the LED prompt fails the test at its first operator check.
            keys = fails ? std::map<QString, int>{{kLeds, Qt::Key_A}} : std::map<QString, int>{};
            view = RecordingBench{};
            answered = 0;
            QString shownWhileConnected;
            // This samples the toolbar and panel 2 while the link is still open, at the IR prompt
            // that only a passing run reaches.
            onRemote = [&] {
                shownWhileConnected = toolbar.captions[10] + QLatin1Char('/') + panel(2);
                sim->device().irKey = true;
            };
            test.run();
            if (!fails) {
                EXPECT_EQ(shownWhileConnected, (autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectado!")) +
                                                   QStringLiteral("/Ladrillo: K3-Q5 (Rojo Cristal)"));
            }
            EXPECT_FALSE(ls().UsbLinkOpen);
            EXPECT_EQ(toolbar.captions[10], autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectar"));
            // After the run the link flag follows the automatic-connection setting, and panel 2
            // shows the brick as unconfirmed.
            EXPECT_EQ(ls().BrickLinkOn, autoConnect);
            EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
        }
    }
}

// A test that ends without a brick answering, never found or gone silent, leaves panel 2
// saying no brick is there, with automatic connection on as off.
TEST_F(FactoryBench, AnEndWithoutABrickShowsNone)
{
    struct E {
        const char *name;
        bool brick;
        std::function<void()> arrange;
    };
    // The first case has no brick and ends the test from the connecting prompt. The others have a
    // brick that stops answering or is removed partway through, counting writes from when the case
    // is set up.
    const E cases[] = {
        {"no brick, closed while connecting", false, [this] { stopAt = kConnecting; }},
        {"silent at the LEDs", true, [this] { sim->silentFromWrite = sim->writes + 4; }},
        {"silent at the remote", true, [this] { onRemote = [this] { sim->silentFromWrite = sim->writes; }; }},
        {"unplugged at the remote", true, [this] { onRemote = [this] { sim->unplug(); }; }},
    };
    for (const bool autoConnect : {false, true}) {
        for (const E &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (autoConnect ? " automatic" : ""));
            brick::resetLinkState();
            sim.emplace(&clock);
            if (c.brick)
                addBrick();
            program::prog().AutoConnect = autoConnect;
            view = RecordingBench{};
            answered = 0;
            stopAt.clear();
            // onRemote is restored here because earlier cases replaced it. Each arrange can then
            // override it again.
            onRemote = [this] { sim->device().irKey = true; };
            c.arrange();
            test.run();
            EXPECT_TRUE(view.report.endsWith(kEnd));
            EXPECT_FALSE(ls().UsbLinkOpen);
            EXPECT_EQ(toolbar.captions[10], autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectar"));
            EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
        }
    }
}

// Each case changes one thing from a passing brick. The report then stops at the failing line, and
// the motors and front light end switched off.
TEST_F(FactoryBench, EachFailureWritesItsLineAndEndsTheTest)
{
    struct E {
        const char *name;
        std::map<QString, int> keys;
        uint8_t dark, boost;
        std::optional<int> dimWhenLit;
        bool remote;
        QString tail; // the report after "USB: OK"
    };
    const int a = Qt::Key_A;
    // The light limits come from these numbers. A dark reading of 110 fails before the light is
    // lit, while 109 passes and is then lit to 190. A lit reading of 130 over a dark 50 fails,
    // while 131 passes, so the lit reading must gain more than 80. A lit reading of 20 below the
    // dark 50 also fails.
    const E cases[] = {
        {"not Enter at the LEDs", {{kLeds, a}}, 50, 81, {}, true, "LEDS: FALLA\r\n"},
        {"Shift alone at the LEDs", {{kLeds, Qt::Key_Shift}}, 50, 81, {}, true, "LEDS: FALLA\r\n"},
        {"no beep heard", {{kSpeaker, a}}, 50, 81, {}, true, "LEDS: OK\r\nPARLANTE: FALLA\r\n"},
        {"motor 1", {{kMotor[0], a}}, 50, 81, {}, true, "LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: FALLA \r\n"},
        {"motor 2", {{kMotor[1], a}}, 50, 81, {}, true, "LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, FALLA \r\n"},
        {"motor 3", {{kMotor[2], a}}, 50, 81, {}, true, "LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, FALLA \r\n"},
        {"motor 4", {{kMotor[3], a}}, 50, 81, {}, true,
         "LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, FALLA\r\n"},
        {"dark reading 110", {}, 110, 81, {}, true, "FLED+LDR:  110 FALLA\r\n"},
        {"dark 109 still measures", {}, 109, 81, {}, true, "FLED+LDR:  109  190 OK\r\nIR: OK\r\n"},
        {"lit 130 over dark 50", {}, 50, 80, {}, true, "FLED+LDR:  50  130 FALLA\r\n"},
        {"lit below dark", {}, 50, 0, 20, true, "FLED+LDR:  50  20 FALLA\r\n"},
        {"no remote key in 400 polls", {}, 50, 81, {}, false, "FLED+LDR:  50  131 OK\r\nIR: FALLA\r\n"},
    };
    const QString checksPassed = QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, OK\r\n");
    for (const E &c : cases) {
        brick::resetLinkState();
        sim.emplace(&clock);
        addBrick();
        sim->device().ambientLight = c.dark;
        sim->device().lightBoost = c.boost;
        keys = c.keys;
        dimWhenLit = c.dimWhenLit;
        // With no remote callback the IR prompt is never answered, so the polls run out.
        onRemote = c.remote ? std::function<void()>([this] { sim->device().irKey = true; }) : nullptr;
        view = RecordingBench{};
        answered = 0;
        // The counter is reset so every run's heading is number 1.
        test.TestCount = 0;

        test.run();
        // A tail that starts at the light check follows three passed checks, so that text is put
        // in front of it.
        const QString tail = c.tail.startsWith(QStringLiteral("FLED")) ? checksPassed + c.tail : c.tail;
        EXPECT_EQ(view.report, heading() + QStringLiteral("USB: OK\r\n") + tail + kEnd) << c.name;
        EXPECT_EQ(sim->device().motors, 0) << c.name << ": the motors are stopped";
        EXPECT_FALSE(ls().UsbLinkOpen) << c.name;
        EXPECT_EQ(view.motors.back(), QStringLiteral("Apagado/Apagado")) << c.name;
        EXPECT_FALSE(view.frontLit) << c.name;
    }
}

TEST_F(FactoryBench, WhatAFailureLeavesAtTheBrick)
{
    // Escape at the LED prompt fails the LEDs. The two runs after it check what other failures
    // leave switched on.
    keys = {{kLeds, Qt::Key_Escape}};
    test.run();
    EXPECT_EQ(sim->device().leds, 0x07) << "the LEDs stay lit";
    EXPECT_TRUE(view.ledsAsked) << "and so does their drawing";

    // A fresh simulated brick on the same test object, so the counter keeps rising and reaches 3
    // after the third run.
    sim.emplace(&clock);
    addBrick();
    keys.clear();
    sim->device().ambientLight = 110;
    test.run();
    EXPECT_FALSE(sent({4, 8, 1})) << "too bright in the dark: the front light is never switched on";

    sim.emplace(&clock);
    addBrick();
    sim->device().lightBoost = 80;
    test.run();
    EXPECT_EQ(sim->device().frontLight, 1) << "the light that failed stays on";
    EXPECT_EQ(view.count, 3);
}

// A brick that answers the beep: its stray report must not stand in for a later
// reading, so the light is measured as it is and no remote key is invented.
TEST_F(FactoryBench, ABrickThatAnswersTheBeepIsTestedAsItIs)
{
    // The same brick is tested with and without a remote key. An answer to the beep must not pass
    // for the light readings or for a remote key, so without a key IR still fails.
    for (const bool remote : {false, true}) {
        SCOPED_TRACE(remote);
        brick::resetLinkState();
        sim.emplace(&clock);
        addBrick();
        sim->answersBeep = true;
        view = RecordingBench{};
        answered = 0;
        test.TestCount = 0;
        onRemote = remote ? std::function<void()>([this] { sim->device().irKey = true; }) : nullptr;
        test.run();
        EXPECT_EQ(view.report, heading() + (remote ? kPassed
                                                   : QString(kPassed).replace(QStringLiteral("IR: OK"),
                                                                              QStringLiteral("IR: FALLA"))));
    }
}

// The link lost under a running test (the cable pulled, the link closed, the brick gone
// silent): the check whose command the brick did not take fails whatever the operator
// answers, and the report says the link was lost.
TEST_F(FactoryBench, ACheckWhoseCommandFailedSaysTheLinkWasLost)
{
    // Three ways of losing the link. beepFails is false only for a silent brick, since a beep gets
    // no reply and the silence is first noticed at the first motor.
    struct Way {
        const char *name;
        std::function<void()> lose;
        bool beepFails; // a beep has no reply: a silent brick takes it
    };
    const Way ways[] = {
        {"unplugged", [this] { sim->unplug(); }, true},
        {"closed", [] { brick::UsbCloseHandles(); }, true},
        {"silent", [this] { sim->silentFromWrite = sim->writes; }, false},
    };
    // The virtual time when the front light was first seen on. It lets the link be lost partway
    // through the lit reading, 500 units later.
    uint32_t litSince = 0;
    // Builds a trigger that fires once the report ends with the given text, which is when that
    // check has begun.
    const auto reportEnds = [this](const char *tail) {
        return [this, tail] { return view.report.endsWith(QString::fromLatin1(tail)); };
    };
    struct At {
        const char *name;
        std::function<bool()> when; // on the turn of a wait where the link goes
        QString tail;               // the report after "USB: OK"
    };
    const QString checks = QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, OK\r\n");
    const At ats[] = {
        {"LEDs", reportEnds("USB: OK\r\n"), QStringLiteral("LEDS: FALLA\r\n")},
        {"speaker", reportEnds("PARLANTE: "), QStringLiteral("LEDS: OK\r\nPARLANTE: FALLA\r\n")},
        {"motor 1", reportEnds("MOTORES: "), QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: FALLA \r\n")},
        {"motor 2", reportEnds("MOTORES: OK, "),
         QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, FALLA \r\n")},
        {"motor 4", reportEnds("MOTORES: OK, OK, OK, "),
         QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, FALLA\r\n")},
        {"dark reading", reportEnds("FLED+LDR: "), checks + QStringLiteral("FLED+LDR: FALLA\r\n")},
        {"front light", [this] { return (sim->device().frontLight & 1) != 0; },
         checks + QStringLiteral("FLED+LDR:  50 FALLA\r\n")},
        {"lit reading", [&, this] { return litSince && clock.now >= litSince + 500; },
         checks + QStringLiteral("FLED+LDR:  50 FALLA\r\n")},
        {"remote", reportEnds("IR: "), checks + QStringLiteral("FLED+LDR:  50  131 OK\r\nIR: FALLA\r\n")},
    };
    for (const Way &w : ways) {
        for (const At &at : ats) {
            SCOPED_TRACE(std::string(w.name) + " at the " + at.name);
            brick::resetLinkState();
            sim.emplace(&clock);
            addBrick();
            view = RecordingBench{};
            answered = 0;
            test.TestCount = 0;
            litSince = 0;
            bool lost = false;
            // This replaces the fixture's idle callback for these runs. It records when the light
            // came on, loses the link once at the chosen moment, and then answers prompts as
            // usual.
            clock.onIdle = [&, this] {
                if (!litSince && (sim->device().frontLight & 1))
                    litSince = clock.now;
                if (!lost && at.when()) {
                    lost = true;
                    w.lose();
                }
                operate();
            };
            test.run();
            EXPECT_TRUE(lost);
            // A silent brick takes the beep; its silence fails the first motor.
            const QString tail = w.beepFails || QString::fromLatin1(at.name) != QStringLiteral("speaker")
                                     ? at.tail
                                     : QStringLiteral("LEDS: OK\r\nPARLANTE: OK\r\nMOTORES: FALLA \r\n");
            // Every loss adds the lost-link line before the end of the report, and the comparison
            // goes through std::string so a mismatch is printed readably.
            EXPECT_EQ(view.report.toStdString(), (heading() + QStringLiteral("USB: OK\r\n") + tail +
                                                  QStringLiteral("USB: CONEXION PERDIDA\r\n") + kEnd)
                                                     .toStdString());
            EXPECT_FALSE(ls().UsbLinkOpen);
            EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
        }
    }
}

TEST_F(FactoryBench, ClosingTheWindowEndsTheTestAtItsNextCheck)
{
    struct E {
        const char *name;
        QString stopAt;
        bool brick;
        QString report; // after the heading
    };
    // The stop takes effect at the test's next check. The report then ends after the open label of
    // the check in progress, the motors are stopped, no handle is left open and StopTest is 1.
    const E cases[] = {
        {"during the connection loop", kConnecting, false, QStringLiteral("USB: ") + kEnd},
        {"at the LEDs", kLeds, true, QStringLiteral("USB: OK\r\nLEDS: ") + kEnd},
        {"at the second motor", kMotor[1], true,
         QStringLiteral("USB: OK\r\nLEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, ") + kEnd},
        {"during the infrared polls", kIr, true,
         QStringLiteral("USB: OK\r\nLEDS: OK\r\nPARLANTE: OK\r\nMOTORES: OK, OK, OK, OK\r\nFLED+LDR:  50  131 "
                        "OK\r\nIR: ") +
             kEnd},
    };
    // TestCount is set to 0 before each case, so each stopped run is number 1.
    for (const E &c : cases) {
        brick::resetLinkState();
        sim.emplace(&clock);
        if (c.brick)
            addBrick();
        view = RecordingBench{};
        answered = 0;
        test.TestCount = 0;
        stopAt = c.stopAt;
        test.run();
        EXPECT_EQ(view.report, heading() + c.report) << c.name;
        EXPECT_EQ(view.prompts.back(), QStringLiteral("Fin del test: Desconecte el cable USB")) << c.name;
        if (c.brick) {
            EXPECT_EQ(sim->device().motors, 0) << c.name;
        }
        EXPECT_EQ(sim->openHandles, 0) << c.name;
        EXPECT_EQ(test.StopTest, 1) << c.name;
    }
    // The next test starts afresh.
    stopAt.clear();
    // The counter was not reset after the last stopped run, which was number 1, so this run is
    // number 2.
    brick::resetLinkState();
    sim.emplace(&clock);
    addBrick();
    view = RecordingBench{};
    answered = 0;
    test.run();
    EXPECT_EQ(view.report, heading(2) + kPassed);
}

TEST_F(FactoryBench, TheConnectionLoopKeepsTryingUntilABrickAnswers)
{
    sim.emplace(&clock);
    const QString failed = QStringLiteral("Conexion Fallida: Verifique la conexion!");
    bool plugged = false;
    // The brick is plugged in after the second failed attempt.
    clock.onIdle = [this, failed, &plugged] {
        if (!plugged && connecting.labels.count(failed) == 2) {
            plugged = true;
            addBrick();
        }
        operate();
    };
    test.run();
    EXPECT_EQ(connecting.labels.count(failed), 2);
    EXPECT_EQ(view.report, heading() + kPassed);
}

TEST_F(FactoryBench, AnOpenLinkIsClosedAndOpenedAgain)
{
    // The link is opened first so the test starts with it already open. Clearing the log leaves
    // only the test's own commands.
    ASSERT_TRUE(brick::BrickConnect());
    sim->log.clear();
    test.run();
    const std::vector<Bytes> start = {sim->commands(2)[0], sim->commands(2)[1]};
    // The first two commands the test sends. A run that starts unconnected begins with {8, 1}
    // alone.
    EXPECT_EQ(start, (std::vector<Bytes>{{8, 4}, {8, 1}}));
    EXPECT_EQ(view.report, heading() + kPassed);
}

TEST_F(FactoryBench, TheCounter)
{
    test.run();
    test.run();
    EXPECT_EQ(view.report, heading(1) + kPassed + heading(2) + kPassed);
    test.clearCount();
    EXPECT_EQ(view.count, 0);
    // 32767 is the largest int16_t. The next run must be numbered 32768 in both the heading and
    // the view.
    test.TestCount = 32767;
    view.report.clear();
    test.run();
    EXPECT_EQ(view.report, heading(32768) + kPassed) << "no overflow past 16 bits";
    EXPECT_EQ(view.count, 32768);
}

TEST(FactoryKeys, EnterPassesEveryOtherKeyFails)
{
    EXPECT_EQ(brick::factoryKeyCode(Qt::Key_Return), 13);
    EXPECT_EQ(brick::factoryKeyCode(Qt::Key_Enter), 13);
    // Only Return and Enter map to 13. Modifier keys, 0 and the raw value 13 all map to a code
    // that is neither 0 nor 13, so none of them counts as Enter.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Escape),
                    0, 13}) {
        const int code = brick::factoryKeyCode(key);
        EXPECT_NE(code, 0) << key;
        EXPECT_NE(code, 13) << key;
    }
}

// The format follows the locale: Spain gives "15/12/25 9:05:07" and the C locale gives "15 Dec
// 2025 09:05:07". No time zone is appended.
TEST(FactoryDate, TheLocalesShortDateAndLongTimeWithoutAZone)
{
    const QDateTime when(QDate(2025, 12, 15), QTime(9, 5, 7));
    EXPECT_EQ(brick::generalDate(when, QLocale(QLocale::Spanish, QLocale::Spain)), QStringLiteral("15/12/25 9:05:07"));
    EXPECT_EQ(brick::generalDate(when, QLocale::c()), QStringLiteral("15 Dec 2025 09:05:07"));
    EXPECT_EQ(brick::generalDate(when, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("12/15/25 9:05:07 AM"));
}

TEST(FactoryReportName, WhichNamesAreSaved)
{
    testing_support::TempProgramFolder folder;
    struct E {
        const char *name;
        bool saved;
    };
    // Accepted names are saved as the name plus ".txt" in the program folder. Empty or blank
    // names, path separators, any "..", characters such as : * ? " < > |, and control characters
    // are rejected.
    const E cases[] = {
        {"Reporte_1", true},  {"Reporte 2", true},  {"lote-7.a", true},   {"Año Ñandú", true}, {"", false},
        {"   ", false},       {"a/b", false},       {"/etc/x", false},    {"a\\b", false},     {"..", false},
        {"../x", false},      {"x..y", false},      {"a:b", false},       {"a*b", false},      {"a?b", false},
        {"a\"b", false},      {"a<b", false},       {"a>b", false},       {"a|b", false},      {"a\tb", false},
        {"a\nb", false},
    };
    for (const E &c : cases) {
        const std::optional<QString> path = brick::factoryReportPath(QString::fromUtf8(c.name));
        EXPECT_EQ(path.has_value(), c.saved) << c.name;
        if (path) {
            EXPECT_EQ(*path, folder.file(QString::fromUtf8(c.name) + QStringLiteral(".txt"))) << c.name;
        }
    }
}

// A report takes the place of no file the application reads or writes, whatever the
// example list names; names compare as the file system does.
TEST(FactoryReportName, TheApplicationsOwnFilesAreNoReports)
{
    testing_support::TempProgramFolder folder;
    // The application's file list is supplied before checking, so names from the config, the
    // example list, libraries and the open program are all known.
    brick::setApplicationFiles(app::applicationFiles);
    const auto make = [&](const char *name, const QByteArray &bytes) {
        ASSERT_TRUE(common::writeWholeFile(folder.file(QString::fromUtf8(name)), bytes).ok()) << name;
    };
    make("Config.txt", "as the user left it");
    // Two entries, one of them a program whose file ends in ".txt".
    make("zk_list1.txt", "0 Giro.gtf%Giro.txt%Girar\r\n9 Luz.txt%Luz ayuda.txt%Luz\r\n%");
    for (const char *name : {"Giro.gtf", "Giro.txt", "Luz.txt", "Luz ayuda.txt", "Reporte_1.txt", "Otro.txt"})
        make(name, "earlier");
    // A link to Config.txt is the application's file too, so names are compared after links are
    // resolved.
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("Config.txt")), folder.file(QStringLiteral("Enlace.txt"))));
    // The list the menus were filled from, changed on the disk since.
    editor::ed().Examples = editor::parseExampleList("1 Antigua.gtf%Antigua.txt%Antigua\r\n%");
    editor::ed().Config.CLibFile = folder.file(QStringLiteral("Configurada.txt"));
    toolchain::tc().CLibFile = folder.file(QStringLiteral("Cargada.txt"));
    editor::ed().ProgramTitle = QStringLiteral("Mi Robot.gtf");
    // Where the folder ignores the letter case, "CONFIG.txt" is Config.txt.
    const bool ignoresCase = QFileInfo::exists(folder.file(QStringLiteral("CONFIG.TXT")));
    struct E {
        const char *name;
        bool own;
    };
    const E cases[] = {
        {"Config.txt", true},     {"zk_list1.txt", true},      {"Giro.gtf", true},
        {"Giro.txt", true},       {"Luz.txt", true},           {"Luz ayuda.txt", true},
        {"Antigua.txt", true},    {"Antigua.gtf", true},       {"SysTemp.src", true},
        {"Mi Robot.src", true},   {"Clib_K3Q5_USB0.LIB", true}, {"Configurada.txt", true},
        {"Cargada.txt", true},    {"Enlace.txt", true},        {"CONFIG.txt", ignoresCase},
        {"Reporte_1.txt", false}, {"Otro.txt", false},         {"Nuevo.txt", false},
        {"Giro", false},
    };
    for (const E &c : cases)
        EXPECT_EQ(brick::isApplicationFile(folder.file(QString::fromUtf8(c.name))), c.own) << c.name;
    // Paths containing "." and ".." are resolved before they are compared.
    EXPECT_TRUE(brick::isApplicationFile(folder.path() + QStringLiteral("/./Config.txt")));
    EXPECT_TRUE(brick::isApplicationFile(folder.path() + QStringLiteral("/x/../Configurada.txt")));
}

TEST_F(FactoryBench, SavingWritesTheReportByteForByte)
{
    testing_support::TempProgramFolder folder;
    test.run();
    {
        // An older, longer file sits at the path, so the saved bytes show it was replaced
        // completely and not overwritten only in part.
        QFile old(folder.file(QStringLiteral("Reporte_1.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer report that must go entirely");
    }
    const std::optional<QString> path = brick::factoryReportPath(QStringLiteral("Reporte_1"));
    ASSERT_TRUE(path);
    const common::FileResult<void> written = brick::writeFactoryReport(*path, view.report);
    ASSERT_TRUE(written.ok()) << written.error().text.toStdString();
    QFile saved(folder.file(QStringLiteral("Reporte_1.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file ends with one more CRLF than the report text, so writing adds a line break after
    // the report.
    EXPECT_EQ(saved.readAll(), QByteArray("Reporte K3-USB:  1 - 15/12/25 10:30:00\r\n"
                                          "USB: OK\r\n"
                                          "LEDS: OK\r\n"
                                          "PARLANTE: OK\r\n"
                                          "MOTORES: OK, OK, OK, OK\r\n"
                                          "FLED+LDR:  50  131 OK\r\n"
                                          "IR: OK\r\n"
                                          "Reporte Terminado\r\n"
                                          "\r\n"
                                          "\r\n"));
}

TEST(FactoryReportWrite, AFailedWriteKeepsTheOlderFile)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Reporte_1.txt"));
    ASSERT_TRUE(common::writeWholeFile(path, "older").ok());
    const common::FileResult<void> written = [&] {
        // A full disk, for root too.
        testing_support::FileSizeLimit full(2);
        return brick::writeFactoryReport(path, QStringLiteral("a report longer than the disk holds"));
    }();
    ASSERT_FALSE(written.ok());
    EXPECT_FALSE(written.error().text.isEmpty());
    EXPECT_EQ(common::readWholeFile(path), QByteArray("older"));
}

TEST(FactoryReportWrite, AFailedWriteSaysWhy)
{
    testing_support::TempProgramFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Reporte_2.txt")));
    // One path is in a folder that does not exist, and the other is a directory. Both writes must
    // fail and return an error text.
    for (const QString &path : {folder.file(QStringLiteral("no folder/Reporte_1.txt")),
                                folder.file(QStringLiteral("Reporte_2.txt"))}) {
        const common::FileResult<void> written = brick::writeFactoryReport(path, QStringLiteral("x"));
        ASSERT_FALSE(written.ok()) << path.toStdString();
        EXPECT_FALSE(written.error().text.isEmpty()) << path.toStdString();
    }
}

} // namespace
