// The monitor against the simulated brick: the load, the arrow pad, the switch to the
// mouse pad and its timer, the mouse over both pads, the pause, and closing.
#include "toolwindowtest.h"

#include "brick/win/formscreenmonitor.h"
#include "common/units.h"
#include "common/win/childwindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

using brick::formScreenMonitor;
using brick::ls;
using Bytes = std::vector<uint8_t>;

namespace {

// Fixture for the monitor. open() reconnects the simulated brick with the given identity byte
// (0x20 unless another is passed), opens the monitor and clears the log.
class MonitorTest : public ToolWindowTest {
protected:
    void open(uint8_t identity = 0x20)
    {
        reconnectModel(identity);
        monitor = formScreenMonitor::open(area);
        ASSERT_TRUE(monitor);
        sim->log.clear();
    }
    template <typename T = QWidget>
    T *child(const char *name) const { return childOf<T>(monitor, name); }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    // The mouse pad, its timer driven by the test.
    void useMousePad()
    {
        child<QCheckBox>("chkMouseStick")->setChecked(true);
        child<QTimer>("TimerMouse")->stop();
    }
    // A release carries no held buttons, while the other events hold the given button. The event
    // goes straight to the named pad, with no real cursor involved.
    void mouse(const char *pad, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton)
    {
        QWidget *w = child(pad);
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    void moveOverPad(QPoint px) { mouse("frmMouse", QEvent::MouseMove, px); }
    // The motor bytes sent since the log was cleared.
    Bytes motors() const
    {
        Bytes b;
        for (const auto &c : sim->commands(3)) {
            EXPECT_EQ(c[0], 4);
            EXPECT_EQ(c[1], 2);
            b.push_back(c[2]);
        }
        return b;
    }

    QPointer<formScreenMonitor> monitor;
};

TEST_F(MonitorTest, LoadState)
{
    reconnect();
    const uint32_t start = clock.now;
    monitor = formScreenMonitor::open(area);
    ASSERT_TRUE(monitor);
    // Opening advances the clock by 50 ms and writes nothing.
    EXPECT_EQ(clock.now - start, 50u) << "the load's wait";
    EXPECT_TRUE(sim->log.empty()) << "opening sends nothing";
    QMdiSubWindow *sub = common::childFrame(monitor);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Monitor para Aplicacion del Ladrillo"));
    EXPECT_EQ(sub->size(), common::twipsSize(8190, 4680));
    expectNoControlBox(sub);
    // x = 9000 − 8190/2 = 4905 twips and y = 6750 − 4680/1.5 = 3630 twips, before conversion to
    // pixels.
    EXPECT_EQ(sub->pos(), common::twipsToPx(QPointF(1200 * 15 / 2.0 - 8190 / 2.0, 900 * 15 / 2.0 - 4680 / 1.5)));
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Detenido"));
    EXPECT_EQ(text("lblPause"), QStringLiteral("Activo"));
    EXPECT_EQ(text("lblConnect"), QString());
    EXPECT_TRUE(child("frmMonitor")->isVisible());
    EXPECT_FALSE(child("frmMouse")->isVisible());
    EXPECT_FALSE(child<QCheckBox>("chkMouseStick")->isChecked());
    EXPECT_EQ(child<QCheckBox>("chkMouseStick")->text(), QStringLiteral("Funcionar Como MouseStick"));
    // The box is hidden on load, though LeavingForTheArrowPadStopsOnce still sets it from code.
    EXPECT_TRUE(child("chkTovrask")->isHidden());
    EXPECT_FALSE(child<QTimer>("TimerMouse")->isActive());
    EXPECT_FALSE(child<QLabel>("imgGrafo")->pixmap().isNull());
    const std::pair<const char *, const char *> tips[] = {
        {"cmd_up", "Cursor Arriba (34d)"}, {"cmd_lf", "Cursor Izquierda (36d)"}, {"cmd_rg", "Cursor Derecha (32d)"},
        {"cmd_stop", "Detener (40d)"},     {"cmd_dn", "Cursor Abajo (38d)"},
    };
    for (const auto &[name, tip] : tips) {
        EXPECT_EQ(child(name)->toolTip(), QString::fromUtf8(tip));
        EXPECT_FALSE(child<QPushButton>(name)->icon().isNull()) << name;
    }
    EXPECT_EQ(formScreenMonitor::open(area), monitor) << "one monitor at a time";
}

// The arrow pad sends at once, the same bytes on every model.
TEST_F(MonitorTest, ArrowPadSendsTheK3BytesAtOnce)
{
    for (uint8_t identity : {0x20, 0x40}) {
        SCOPED_TRACE(int(identity));
        open(identity);
        // On 0x40 too, these are the 0x20 bytes; there is no per-model layout and no pause.
        const std::pair<const char *, uint8_t> buttons[] = {
            {"cmd_up", 0x48}, {"cmd_dn", 0xA0}, {"cmd_lf", 0x40}, {"cmd_rg", 0x08}, {"cmd_stop", 0x00}};
        for (const auto &[name, byte] : buttons) {
            sim->log.clear();
            const uint32_t start = clock.now;
            QTest::mouseClick(child(name), Qt::LeftButton);
            ASSERT_EQ(sim->written().size(), 1u) << name;
            EXPECT_EQ(sim->written()[0].tick, start) << name;
            EXPECT_EQ(motors(), Bytes{byte}) << name;
        }
        sim->log.clear();
        activateOther();
        EXPECT_TRUE(monitor.isNull());
        // The brick keeps its last order, since closing sends nothing.
        EXPECT_TRUE(sim->log.empty()) << "closing sends nothing: the brick keeps its last order";
    }
}

TEST_F(MonitorTest, SwitchingPadsSendsNothing)
{
    open();
    auto *box = child<QCheckBox>("chkMouseStick");
    box->setChecked(true);
    EXPECT_TRUE(child("frmMouse")->isVisible());
    EXPECT_TRUE(child("frmMouse")->isEnabled());
    EXPECT_FALSE(child("frmMonitor")->isVisible());
    EXPECT_TRUE(child<QTimer>("TimerMouse")->isActive());
    // Switching pads only starts or stops the timer and swaps the frames; none of it writes.
    EXPECT_EQ(child<QTimer>("TimerMouse")->interval(), 200);
    box->setChecked(false);
    EXPECT_FALSE(child("frmMouse")->isVisible());
    EXPECT_TRUE(child("frmMonitor")->isVisible());
    EXPECT_TRUE(child("frmMonitor")->isEnabled());
    EXPECT_FALSE(child<QTimer>("TimerMouse")->isActive());
    EXPECT_TRUE(sim->log.empty());
}

TEST_F(MonitorTest, MousePadDrivesAndStopsOnceAtRest)
{
    open(0x40);
    useMousePad();
    moveOverPad({0, 0});
    // At 15 twips a pixel, 100 px is 1500 twips; down and right together give 0x20 on this 0x40
    // brick.
    moveOverPad({100, 100}); // 1500 twips on both axes
    monitor->TimerMouse_Timer();
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Ir Hacia La Derecha-Atras"));
    EXPECT_EQ(motors(), Bytes{0x20}) << "the K3 layout on a K7 brick too";
    sim->log.clear();
    // A 10 px (150 twip) move right gives right alone, 0x08; the 7 px (105 twip) move up after it
    // gives forward, 0x48.
    moveOverPad({110, 100}); // 150 twips right
    monitor->TimerMouse_Timer();
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Ir Hacia La Derecha"));
    moveOverPad({110, 93}); // 105 twips up
    monitor->TimerMouse_Timer();
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Ir Hacia Adelante"));
    EXPECT_EQ(motors(), (Bytes{0x08, 0x48}));
    sim->log.clear();
    // Five still ticks send exactly one stop between them, not one per tick.
    for (int tick = 0; tick < 5; ++tick)
        monitor->TimerMouse_Timer();
    EXPECT_EQ(motors(), Bytes{0x00}) << "one stop";
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Detenido"));
}

// Coming into the pad, whether it was switched on under the pointer or the pointer
// left it and came back elsewhere, drives nothing until the mouse moves on from there.
TEST_F(MonitorTest, EnteringTheMousePadSendsNothing)
{
    open();
    useMousePad();
    // The first position after entering is only a starting point, so four ticks there send
    // nothing; the 10 px move right that follows sends 0x08.
    moveOverPad({200, 200}); // 3000 twips from the pad's corner
    for (int tick = 0; tick < 4; ++tick)
        monitor->TimerMouse_Timer();
    EXPECT_TRUE(sim->log.empty());
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Detenido"));
    moveOverPad({210, 200});
    monitor->TimerMouse_Timer();
    EXPECT_EQ(motors(), Bytes{0x08});

    for (int tick = 0; tick < 3; ++tick)
        monitor->TimerMouse_Timer();
    // After a Leave, the first point back in is a new starting point even if it is far from the
    // last one.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(child("frmMouse"), &leave);
    sim->log.clear();
    moveOverPad({20, 20});
    for (int tick = 0; tick < 4; ++tick)
        monitor->TimerMouse_Timer();
    EXPECT_TRUE(sim->log.empty()) << "back in at another place";

    // Unchecking and checking again also forgets the previous point.
    child<QCheckBox>("chkMouseStick")->setChecked(false);
    useMousePad();
    moveOverPad({150, 20});
    for (int tick = 0; tick < 4; ++tick)
        monitor->TimerMouse_Timer();
    EXPECT_TRUE(sim->log.empty()) << "the pad switched on again";
}

TEST_F(MonitorTest, ClickAndDoubleClickOnThePad)
{
    open();
    useMousePad();
    moveOverPad({100, 100});
    monitor->TimerMouse_Timer();
    sim->log.clear();
    // A double click: its first click, then the double click, then the last release.
    mouse("frmMouse", QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse("frmMouse", QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton);
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Detenido"));
    EXPECT_TRUE(sim->log.empty()) << "a click sends nothing";
    mouse("frmMouse", QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton);
    mouse("frmMouse", QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton);
    EXPECT_EQ(text("lblPause"), QStringLiteral("Pausa"));
    EXPECT_EQ(motors(), Bytes{0x00});

    sim->log.clear();
    // While paused, the label still follows the movement, but the ticks send nothing.
    moveOverPad({100, 150});
    monitor->TimerMouse_Timer();
    EXPECT_EQ(text("lblDescript"), QStringLiteral("Ir Hacia Atras"));
    for (int tick = 0; tick < 3; ++tick)
        monitor->TimerMouse_Timer();
    EXPECT_TRUE(sim->log.empty()) << "a paused pad drives nothing";

    mouse("frmMouse", QEvent::MouseButtonPress, {100, 150}, Qt::LeftButton);
    mouse("frmMouse", QEvent::MouseButtonRelease, {100, 150}, Qt::LeftButton);
    // A second double click resumes without sending; the next 10 px move left then sends 0x40.
    mouse("frmMouse", QEvent::MouseButtonDblClick, {100, 150}, Qt::LeftButton);
    mouse("frmMouse", QEvent::MouseButtonRelease, {100, 150}, Qt::LeftButton);
    EXPECT_EQ(text("lblPause"), QStringLiteral("Corriendo"));
    EXPECT_TRUE(sim->log.empty());
    moveOverPad({90, 150});
    monitor->TimerMouse_Timer();
    EXPECT_EQ(motors(), Bytes{0x40});
}

TEST_F(MonitorTest, LeavingForTheArrowPadStopsOnce)
{
    // With chkTovrask checked, going back to the arrow pad sends no stop; unchecked, the first
    // move over the arrow pad after the mouse pad was used sends one 0x00.
    for (bool tovrask : {false, true}) {
        SCOPED_TRACE(tovrask);
        open();
        child<QCheckBox>("chkTovrask")->setChecked(tovrask);
        // A move over the arrow pad before the mouse pad was ever used sends nothing.
        mouse("frmMonitor", QEvent::MouseMove, {2, 2});
        EXPECT_TRUE(sim->log.empty()) << "the mouse pad was not used";
        useMousePad();
        moveOverPad({50, 50});
        child<QCheckBox>("chkMouseStick")->setChecked(false);
        EXPECT_TRUE(sim->log.empty());
        mouse("frmMonitor", QEvent::MouseMove, {2, 2});
        mouse("frmMonitor", QEvent::MouseMove, {3, 2});
        EXPECT_EQ(motors(), tovrask ? Bytes{} : Bytes{0x00});
        activateOther();
    }
}

TEST_F(MonitorTest, ClosingBySalirEscapeOrAnotherWindow)
{
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        open();
        if (way == 0)
            QTest::mouseClick(child("cmdSalir"), Qt::LeftButton);
        else if (way == 1) {
            // The frame must be the active window for the Escape key to reach the focused button.
            frame.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
            child("cmd_up")->setFocus();
            QTest::keyClick(child("cmd_up"), Qt::Key_Escape);
        }
        else
            area->setActiveSubWindow(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(monitor.isNull());
        EXPECT_TRUE(sim->log.empty());
    }
}

// Each send lets events through while the brick answers; a monitor closed then is
// never touched again, and the byte still went out.
TEST_F(MonitorTest, ClosedWhileASendWaits)
{
    // Each way makes exactly one send; the wait inside it closes the monitor, and the written byte
    // must still be counted.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"arrow pad", [this] { QTest::mouseClick(child("cmd_up"), Qt::LeftButton); }},
        {"tick",
         [this] {
             useMousePad();
             moveOverPad({0, 0});
             moveOverPad({100, 100});
             monitor->TimerMouse_Timer();
         }},
        {"double click",
         [this] {
             useMousePad();
             // A double click sends the pause's stop, even with no movement before it.
             mouse("frmMouse", QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton);
         }},
        {"back on the arrow pad",
         [this] {
             useMousePad();
             moveOverPad({100, 100});
             child<QCheckBox>("chkMouseStick")->setChecked(false);
             mouse("frmMonitor", QEvent::MouseMove, {2, 2});
         }},
    };
    for (const auto &[name, act] : ways) {
        SCOPED_TRACE(name);
        open();
        activateOtherAtNextWait();
        act();
        EXPECT_TRUE(monitor.isNull());
        EXPECT_EQ(sim->written().size(), 1u);
    }
}

} // namespace
