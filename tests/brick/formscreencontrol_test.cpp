// The console against the simulated brick: the bytes and waits of every control on a K3
// and a K7 brick, the load, the colours, the beep fields, OFF and Run, and the window
// closing while a handler waits.
#include "toolwindowtest.h"

#include "brick/win/formscreencontrol.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/shapewidget.h"
#include "common/win/updown.h"
#include "program/tone.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <functional>

using brick::formScreenControl;
using brick::ls;
using Bytes = std::vector<uint8_t>;

namespace {

class ConsoleTest : public ToolWindowTest {
protected:
    // Clears the log after opening so the load's own report does not count in the checks that
    // follow.
    void open()
    {
        // A second call while a console is open hands back the same window, as LoadState checks,
        // so each test that reopens must close the previous console first.
        console = formScreenControl::open(area);
        ASSERT_TRUE(console);
        sim->log.clear();
    }
    template <typename T = QWidget>
    T *child(const char *name) const { return childOf<T>(console, name); }
    // Clicks the named child at its centre with the left button, through the real mouse-event
    // path.
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // Fires the toolbar action found by name among the console's children, with no click on any
    // widget.
    void toolbarKey(const char *key) { child<QAction>(key)->trigger(); }
    QColor fill(const char *name) const { return child<common::ShapeWidget>(name)->fillColor(); }
    // Payload bytes 0..2 of the reports written since the log was cleared.
    std::vector<Bytes> sent() const { return sim->commands(3); }
    // Setting the text alone changes nothing else; the focus-out event is what makes the box
    // correct itself, so the shown text checked afterwards is the console's cleaned value rather
    // than what was typed.
    void typeInto(const char *box, const QString &text)
    {
        auto *edit = child<QLineEdit>(box);
        edit->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &out);
    }

    // The ways a reading gets no answer.
    struct ReadFailure {
        const char *name;
        std::function<void()> fail;
    };
    // Each entry is applied after a successful read. One closes the USB handles, one makes the
    // simulator answer nothing from the current write count on, and one unplugs the device.
    std::vector<ReadFailure> readFailures()
    {
        return {
            {"no brick", [] { brick::UsbCloseHandles(); }},
            {"silent brick", [this] { sim->silentFromWrite = sim->writes; }},
            {"unplugged", [this] { sim->unplug(); }},
        };
    }

    // A QPointer turns null once the widget is deleted, which is how the tests see that the
    // console has closed.
    QPointer<formScreenControl> console;
};

// One click: the milliseconds expected between the click and the first write, and the motor byte
// each exchange carries, in order.
struct Press {
    const char *button;
    uint32_t waitMs;
    Bytes motorBytes;
};

// The identity byte the simulated brick reports, with the clicks to make on that model.
struct ModelScript {
    uint8_t identity;
    std::vector<Press> presses;
};

// Each motor forward, stopped and reversed: the pause, then one exchange per byte. A
// motor started alone stops the other at the brick, but a stop brings back what the
// other motor was last told.
TEST_F(ConsoleTest, MotorButtonsSendTheModelsBytesAfterTheirPause)
{
    // On 0x20 the left motor is 0x40 forward and 0x80 back, and the right motor is 0x08 and 0x20.
    // After cmdRevL and then cmdAdvR, cmdStopR sends 0x00 and then 0x80, which restores the left
    // reverse. On 0x40 the right motor's bits swap. On 0x10 cmdAdvR sends nothing and waits
    // nothing, and cmdAdv drives only 0x40.
    const ModelScript scripts[] = {
        {0x20,
         {{"cmdAdvL", 15, {0x40}}, {"cmdStopL", 15, {0x00}}, {"cmdRevL", 15, {0x80}}, {"cmdAdvR", 15, {0x08}},
          {"cmdStopR", 15, {0x00, 0x80}}, {"cmdRevR", 15, {0x20}}, {"cmdStopL", 15, {0x00, 0x20}}, {"cmdAdv", 30, {0x48}},
          {"cmdStop", 15, {0x00}}, {"cmdRev", 30, {0xA0}}, {"cmdStopR", 15, {0x00, 0x80}}}},
        {0x40,
         {{"cmdAdvL", 15, {0x40}}, {"cmdStopL", 15, {0x00}}, {"cmdRevL", 15, {0x80}}, {"cmdAdvR", 15, {0x20}},
          {"cmdStopR", 15, {0x00, 0x80}}, {"cmdRevR", 15, {0x08}}, {"cmdStopL", 15, {0x00, 0x08}}, {"cmdAdv", 30, {0x60}},
          {"cmdStop", 15, {0x00}}, {"cmdRev", 30, {0x88}}, {"cmdStopR", 15, {0x00, 0x80}}}},
        {0x10, {{"cmdAdvR", 0, {}}, {"cmdAdv", 15, {0x40}}, {"cmdStopL", 15, {0x00}}}},
    };
    for (const ModelScript &s : scripts) {
        SCOPED_TRACE(int(s.identity));
        reconnectModel(s.identity);
        open();
        for (const Press &p : s.presses) {
            sim->log.clear();
            // The simulated clock only moves through the console's waits, so a tick difference
            // from here is the wait it ran.
            const uint32_t start = clock.now;
            click(p.button);
            const auto writes = sim->written();
            ASSERT_EQ(writes.size(), p.motorBytes.size()) << p.button;
            for (size_t i = 0; i < writes.size(); ++i) {
                // A later byte lands 7 ms after the one before it; for example, the second byte of
                // cmdStopR comes 15 + 7 = 22 ms after the click.
                EXPECT_EQ(writes[i].tick - start, p.waitMs + 7 * i) << p.button << " byte " << i;
                // Report type 4 and command 2 carry the motor byte.
                EXPECT_EQ(sent()[i], (Bytes{4, 2, p.motorBytes[i]})) << p.button << " byte " << i;
            }
            if (p.motorBytes.empty()) {
                EXPECT_EQ(clock.now, start) << p.button << ": no pause either";
            }
            // The brick keeps the last byte it was sent, and when nothing was sent it keeps what
            // it had.
            EXPECT_EQ(sim->device().motors, p.motorBytes.empty() ? sim->device().motors : p.motorBytes.back());
        }
        // Activating another subwindow closes the console.
        activateOther();
        EXPECT_TRUE(console.isNull());
    }
}

TEST_F(ConsoleTest, LoadState)
{
    struct L {
        uint8_t identity;
        uint32_t brick;
    };
    // Each identity is paired with the expected fill of the brick shape, written as a BGR value;
    // 0x23 and 0x42 use the shared desktop and scroll-bar colours.
    for (const L l : {L{0x20, 0x8080FF}, L{0x23, common::kDesktopColour}, L{0x24, 0xFF0000},
                      L{0x42, common::kScrollBarColour}}) {
        reconnectModel(l.identity);
        // Motors are set beforehand to show that loading leaves them alone.
        sim->device().motors = 0x48;
        console = formScreenControl::open(area);
        ASSERT_TRUE(console);
        // The only report on load is 4,1,0.
        EXPECT_EQ(sim->commands(3), (std::vector<Bytes>{{4, 1, 0}})) << "the LEDs go off, the motors stay";
        EXPECT_EQ(sim->device().motors, 0x48);
        EXPECT_EQ(fill("ShapeBrick"), common::bgrColor(l.brick)) << int(l.identity);
        common::closeChild(console);
        // The close takes effect through a deferred delete; without flushing it, the next open
        // would return the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    open();
    auto *sub = qobject_cast<QMdiSubWindow *>(console->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Consola del Ladrillo"));
    EXPECT_EQ(sub->objectName(), QStringLiteral("formScreenControlWindow"));
    EXPECT_EQ(sub->size(), common::twipsSize(8865, 6960));
    expectNoControlBox(sub);
    // Before conversion to pixels, x = 1200*15/2 − 8865/2 = 9000 − 4432.5 = 4567.5 twips and y =
    // 6750 − 6960/1.5 = 6750 − 4640 = 2110 twips.
    EXPECT_EQ(sub->pos(), common::twipsToPx(QPointF(1200 * 15 / 2.0 - 8865 / 2.0, 900 * 15 / 2.0 - 6960 / 1.5)));
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(fill("shpLeds(0)"), common::bgrColor(0x000080));
    EXPECT_EQ(fill("shpLeds(1)"), common::bgrColor(0x008000));
    EXPECT_EQ(fill("shpLeds(2)"), common::bgrColor(0x000080));
    // LED 1 has neither a button nor a lamp on screen; only LEDs 0 and 2 can be toggled.
    EXPECT_TRUE(child("LedID(1)")->isHidden());
    EXPECT_TRUE(child("shpLeds(1)")->isHidden());
    EXPECT_EQ(child<QLineEdit>("txtFreq")->text(), QStringLiteral("1000"));
    EXPECT_EQ(child<QLineEdit>("txtTime")->text(), QStringLiteral("100"));
    EXPECT_EQ(child<common::UpDown>("UpDownFreq")->value(), 1000);
    // The slider's top value, 32, is shown as 100%.
    EXPECT_EQ(child<QSlider>("slideVol")->value(), 32);
    EXPECT_EQ(child<QLabel>("lblVol")->text(), QStringLiteral("100%"));
    EXPECT_EQ(child<QLabel>("LblLuz")->text(), QStringLiteral("00"));
    EXPECT_EQ(child<QProgressBar>("pBarLuz")->value(), 0);
    EXPECT_EQ(child<QAction>("Run")->text(), QStringLiteral("  Ejecutar  "));
    EXPECT_EQ(child<QAction>("TurnOff")->text(), QStringLiteral("Apagar"));

    // Reopening sends nothing, which the empty log below confirms.
    EXPECT_EQ(formScreenControl::open(area), console) << "one console at a time";
    EXPECT_TRUE(sim->log.empty());
    click("cmdExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(console.isNull());
}

TEST_F(ConsoleTest, LedsAndFrontLight)
{
    struct M {
        uint8_t identity;
        Bytes leds; // after A, after C, after A again
    };
    // The bytes expected after clicking LED A, then C, then A again. On 0x20, A is 0x01 and C is
    // 0x04, giving 0x01, 0x05 and 0x04. On 0x40 the bits swap. On 0x10 the byte stays 0, although
    // the lamps on screen still change.
    for (const M &m : {M{0x20, {0x01, 0x05, 0x04}}, M{0x40, {0x04, 0x05, 0x01}}, M{0x10, {0, 0, 0}}}) {
        SCOPED_TRACE(int(m.identity));
        reconnectModel(m.identity);
        open();
        const char *clicks[] = {"LedID(0)", "LedID(2)", "LedID(0)"};
        for (int i = 0; i < 3; ++i) {
            sim->log.clear();
            const uint32_t start = clock.now;
            click(clicks[i]);
            ASSERT_EQ(sim->written().size(), 1u);
            // Each LED click waits 15 ms before its one write.
            EXPECT_EQ(sim->written()[0].tick - start, 15u);
            EXPECT_EQ(sent()[0], (Bytes{4, 1, m.leds[size_t(i)]}));
        }
        // After the clicks, LED A is back to the dark 0x000080 and LED C is lit at 0x0000FF, on
        // every model including the one that sends zeros.
        EXPECT_EQ(fill("shpLeds(0)"), common::bgrColor(0x000080));
        EXPECT_EQ(fill("shpLeds(2)"), common::bgrColor(0x0000FF));
        common::closeChild(console);
    }
    open();
    sim->log.clear();
    for (int press = 1; press <= 4; ++press)
        click("cmdFLed");
    // The front light flips between 1 and 0 on each press, starting from off.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{4, 8, 1}, {4, 8, 0}, {4, 8, 1}, {4, 8, 0}}));
}

TEST_F(ConsoleTest, BeepWithTheCheckedFields)
{
    connectBrick();
    open();
    struct F {
        const char *box;
        const char *typed;
        const char *shown;
    };
    // Frequency accepts 100 to 5000 and time accepts 50 and up, both rounded. Text that is not a
    // number, or a number out of range, leaves the previous value: "99" after "5000" shows 5000,
    // not 100. Leading spaces and a trailing unit are tolerated.
    const F fields[] = {
        {"txtFreq", "100", "100"},     {"txtFreq", "2345.6", "2346"}, {"txtFreq", "abc", "2346"},
        {"txtFreq", "5000", "5000"},   {"txtFreq", "5001", "5000"},   {"txtFreq", "99", "5000"},
        {"txtFreq", "2346", "2346"},   {"txtTime", "50", "50"},       {"txtTime", "49", "50"},
        {"txtTime", "4999.5", "5000"}, {"txtTime", "  251ms", "251"},
    };
    for (const F &f : fields) {
        typeInto(f.box, QString::fromUtf8(f.typed));
        EXPECT_EQ(child<QLineEdit>(f.box)->text(), QString::fromUtf8(f.shown)) << f.typed;
    }
    EXPECT_EQ(child<common::UpDown>("UpDownFreq")->value(), 2346);
    child<common::UpDown>("UpDownFreq")->stepDown();
    // The down arrow steps by 10, so 2346 becomes 2336 and is written into the box.
    EXPECT_EQ(child<QLineEdit>("txtFreq")->text(), QStringLiteral("2336")) << "the arrows write the box";

    // The label follows the slider however it moves, with the keyboard too.
    auto *slider = child<QSlider>("slideVol");
    // The label is value*100/32 truncated: 27 gives 84.375, shown as 84%, and 5 gives 15.6, shown
    // as 15%. Page keys move by 5, arrow keys by 1.
    const struct {
        const char *what;
        std::function<void()> move;
        int value;
        const char *label;
    } moves[] = {
        {"Page Down", [slider] { QTest::keyClick(slider, Qt::Key_PageDown); }, 27, "84%"},
        {"Left", [slider] { QTest::keyClick(slider, Qt::Key_Left); }, 26, "81%"},
        {"Home", [slider] { QTest::keyClick(slider, Qt::Key_Home); }, 0, "0%"},
        {"Page Up", [slider] { QTest::keyClick(slider, Qt::Key_PageUp); }, 5, "15%"},
        {"End", [slider] { QTest::keyClick(slider, Qt::Key_End); }, 32, "100%"},
        {"set", [slider] { slider->setValue(12); }, 12, "37%"},
        {"set again", [slider] { slider->setValue(16); }, 16, "50%"},
    };
    for (const auto &m : moves) {
        m.move();
        EXPECT_EQ(slider->value(), m.value) << m.what;
        EXPECT_EQ(child<QLabel>("lblVol")->text().toStdString(), m.label) << m.what;
    }

    sim->log.clear();
    const uint32_t start = clock.now;
    click("cmdBeep");
    program::ToneTicks t;
    int16_t f = 2336, v = 16, d = 251;
    // The expected payload comes from the program's own tone encoder, given the box, slider and
    // time values left by the steps above.
    program::EncodeToneTicks(t, f, v, d);
    // A beep only writes, so the log holds a single entry.
    ASSERT_EQ(sim->log.size(), 1u) << "a beep reads nothing";
    EXPECT_EQ(sim->log[0].tick - start, 15u);
    EXPECT_EQ(sim->commands(6)[0], (Bytes{4, 4, t.PeriodsHi, t.PeriodsLo, t.LowTicks, t.HighTicks}));
    // 22 ms in all: the 15 ms pause, then 7 ms for the one exchange.
    EXPECT_EQ(clock.now - start, 22u);
}

TEST_F(ConsoleTest, ReadingsLightAndInfrared)
{
    connectBrick();
    open();
    sim->device().ambientLight = 130;
    click("cmdLeerLuz");
    // The bar runs up to 256, so a reading of 130 fills about half of it.
    EXPECT_EQ(child<QProgressBar>("pBarLuz")->maximum(), 256);
    EXPECT_EQ(child<QProgressBar>("pBarLuz")->value(), 130);
    EXPECT_EQ(child<QLabel>("LblLuz")->text(), QStringLiteral("130"));

    sim->log.clear();
    const uint32_t start = clock.now;
    click("lblButton(1)");
    ASSERT_FALSE(sim->written().empty());
    // The infrared read writes at the click's own tick, with no pause before it.
    EXPECT_EQ(sim->written()[0].tick, start) << "the IR read does not pause";
    // 0x800080 means no key and 0xFF00FF means a key; the square follows each read in both
    // directions.
    EXPECT_EQ(fill("ShpIr"), common::bgrColor(0x800080));
    sim->device().irKey = true;
    click("lblButton(1)");
    EXPECT_EQ(fill("ShpIr"), common::bgrColor(0xFF00FF));
    sim->device().irKey = false;
    click("lblButton(1)");
    EXPECT_EQ(fill("ShpIr"), common::bgrColor(0x800080));

    // A closed link: the console still runs its waits and colours, nothing goes out.
    brick::UsbCloseHandles();
    sim->log.clear();
    click("lblButton(1)");
    EXPECT_EQ(fill("ShpIr"), common::bgrColor(0x800080)) << "nothing read is no key";
    click("cmdLeerLuz");
    EXPECT_EQ(child<QLabel>("LblLuz")->text(), QStringLiteral("--")) << "nothing read is no level";
    click("LedID(0)");
    EXPECT_EQ(fill("shpLeds(0)"), common::bgrColor(0x0000FF));
    const uint32_t before = clock.now;
    click("cmdAdv");
    EXPECT_EQ(clock.now - before, 30u);
    EXPECT_TRUE(sim->log.empty());
}

// A tone the brick's timer cannot hold is not sent: the console says so instead. The
// same fields at a volume that reaches them play.
TEST_F(ConsoleTest, AToneTheBrickCannotPlayIsRefused)
{
    testing_support::ScriptedMessages msgs;
    connectBrick();
    open();
    struct T {
        const char *freq;
        int volume;
        bool plays;
    };
    // The lowest frequency that plays depends on volume: at 32, 245 plays and 244 does not; at 16,
    // 367 plays and 300 does not; at 0, 5000 plays and 488 does not. Three tones play, which the
    // final beep count checks.
    const T tones[] = {
        {"100", 32, false}, {"244", 32, false}, {"245", 32, true}, {"300", 16, false},
        {"367", 16, true},  {"488", 0, false},  {"5000", 0, true},
    };
    for (const T &t : tones) {
        SCOPED_TRACE(t.freq);
        typeInto("txtFreq", QString::fromUtf8(t.freq));
        child<QSlider>("slideVol")->setValue(t.volume);
        msgs.shown.clear();
        sim->log.clear();
        const uint32_t start = clock.now;
        click("cmdBeep");
        EXPECT_EQ(sim->written().size(), t.plays ? 1u : 0u);
        if (t.plays) {
            EXPECT_TRUE(msgs.shown.isEmpty());
            continue;
        }
        // A refused tone still waits the 15 ms before the message appears.
        EXPECT_EQ(clock.now - start, 15u) << "the pause still comes first";
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(msgs.shown[0].text, QStringLiteral("ERROR!!! El ladrillo no puede tocar esta frecuencia con este "
                                                     "volumen: suba la frecuencia o el volumen."));
        EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
    }
    EXPECT_EQ(sim->device().beeps.size(), 3u);
    EXPECT_FALSE(console.isNull()) << "the message does not close the console";
}

// An IR read that gets no answer shows no key, whatever the square showed before.
TEST_F(ConsoleTest, AnInfraredReadThatFailsIsNoKey)
{
    for (const ReadFailure &f : readFailures()) {
        SCOPED_TRACE(f.name);
        reconnect();
        open();
        sim->device().irKey = true;
        click("lblButton(1)");
        // A key must be showing first, so that the later no-key colour proves the failure cleared
        // it.
        ASSERT_EQ(fill("ShpIr"), common::bgrColor(0xFF00FF));
        f.fail();
        click("lblButton(1)");
        EXPECT_EQ(fill("ShpIr"), common::bgrColor(0x800080));
        // Every kind of failure leaves the link marked closed.
        EXPECT_FALSE(ls().UsbLinkOpen);
        common::closeChild(console);
    }
}

// A light reading that gets no answer shows that none came, never a level: not the
// last one, and not the 0 of a dark sensor.
TEST_F(ConsoleTest, ALightReadThatFailsShowsNoLevel)
{
    for (const ReadFailure &f : readFailures()) {
        SCOPED_TRACE(f.name);
        reconnect();
        open();
        auto *bar = child<QProgressBar>("pBarLuz");
        auto *label = child<QLabel>("LblLuz");
        sim->device().ambientLight = 0;
        click("cmdLeerLuz");
        // A dark sensor shows "0", which is distinct from "--", the text for no answer.
        ASSERT_EQ(label->text(), QStringLiteral("0")) << "a dark sensor reads 0";
        sim->device().ambientLight = 130;
        click("cmdLeerLuz");
        ASSERT_EQ(bar->value(), 130);
        f.fail();
        click("cmdLeerLuz");
        EXPECT_EQ(label->text(), QStringLiteral("--"));
        // minimum() − 1 is the value QProgressBar::reset leaves, the bar's empty state, so the
        // earlier 130 is not kept.
        EXPECT_EQ(bar->value(), bar->minimum() - 1) << "the bar shows no level";
        EXPECT_EQ(bar->maximum(), 256);
        EXPECT_FALSE(ls().UsbLinkOpen);
        common::closeChild(console);
    }
}

// Both close the link; the toolbar and panel 2 then show it closed, with automatic
// connection on as off.
TEST_F(ConsoleTest, OffAndRunCloseTheLink)
{
    // Whether to fire a toolbar action or click a control, the first two payload bytes expected,
    // and the text panel 2 shows after the link closes.
    struct K {
        const char *name;
        bool toolbar;
        const char *key;
        Bytes bytes;
        const char *panel;
    };
    const K cases[] = {
        {"OFF", false, "lblButton(0)", {8, 3}, "Ladrillo: Ninguno"},
        {"Apagar", true, "TurnOff", {8, 3}, "Ladrillo: Ninguno"},
        {"Ejecutar", true, "Run", {8, 2}, "Ladrillo: Conectado?"},
    };
    // Both auto-connect settings give the same bytes and panel; only the toolbar caption and
    // BrickLinkOn follow the setting.
    for (const bool autoConnect : {false, true}) {
        for (const K &k : cases) {
            SCOPED_TRACE(std::string(k.name) + (autoConnect ? " automatic" : ""));
            program::prog().AutoConnect = autoConnect;
            reconnect();
            // Panel 2 and the connect tool are set to an open link before the console opens, so
            // their change afterwards is visible.
            program::setBrickPanel(QStringLiteral("Ladrillo: ") + ls().BrickModelText);
            bool on = true;
            brick::ConnectTool(on);
            open();
            const uint32_t start = clock.now;
            if (k.toolbar)
                toolbarKey(k.key);
            else
                click(k.key);
            ASSERT_EQ(sim->written().size(), 1u);
            EXPECT_EQ(sim->written()[0].tick - start, 15u);
            EXPECT_EQ(sim->commands(2)[0], k.bytes);
            EXPECT_FALSE(ls().UsbLinkOpen);
            EXPECT_EQ(panel(2), QString::fromUtf8(k.panel));
            // Caption 10 shows how a closed link will reconnect.
            EXPECT_EQ(toolbar.captions[10], autoConnect ? QStringLiteral("Automatico") : QStringLiteral("Conectar"))
                << "the toolbar shows the closed link";
            EXPECT_EQ(ls().BrickLinkOn, autoConnect);

            // Now closed: nothing goes out and nothing on screen changes.
            program::setBrickPanel(QStringLiteral("Ladrillo: Conectado?"));
            sim->log.clear();
            if (k.toolbar)
                toolbarKey(k.key);
            else
                click(k.key);
            EXPECT_TRUE(sim->log.empty());
            EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectado?"));
            common::closeChild(console);
        }
    }
}

// Every handler that waits may find its console closed afterwards: it sends nothing
// more and touches nothing of it.
TEST_F(ConsoleTest, ClosingDuringAWait)
{
    // The number of reports that still go out when the first wait closes the console. Only the
    // infrared read writes before any wait, so it alone counts 1.
    struct C {
        const char *control;
        bool toolbar;
        size_t writes; // reports that still go out
    };
    const C cases[] = {
        {"cmdAdv", false, 0},      {"cmdStopL", false, 0},   {"LedID(0)", false, 0}, {"lblButton(0)", false, 0},
        {"lblButton(1)", false, 1}, {"cmdBeep", false, 0},    {"cmdLeerLuz", false, 0}, {"cmdFLed", false, 0},
        {"Run", true, 0},
    };
    for (const C &c : cases) {
        SCOPED_TRACE(c.control);
        reconnect();
        open();
        // The next wait in a handler activates another subwindow, which closes the console while
        // that handler is still running.
        activateOtherAtNextWait();
        if (c.toolbar)
            toolbarKey(c.control);
        else
            click(c.control);
        EXPECT_TRUE(console.isNull());
        EXPECT_EQ(sim->written().size(), c.writes);
        // Closing the console during a wait does not close the USB link.
        EXPECT_TRUE(ls().UsbLinkOpen);
    }
    // Closed during the exchange of the light reading: the reading is made, not shown.
    reconnect();
    open();
    // The console is closed only once the light reading's write has gone out; the hook clears
    // itself first, so it fires once.
    clock.onIdle = [this] {
        if (!sim->written().empty()) {
            clock.onIdle = nullptr;
            activateOther();
        }
    };
    click("cmdLeerLuz");
    EXPECT_TRUE(console.isNull());
    // The reading's single write went out even though its result had nowhere to show.
    EXPECT_EQ(sim->written().size(), 1u);
}

} // namespace
