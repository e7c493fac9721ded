// The connecting window during the user's connect and disconnect.
#include "linktest.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "brick/win/formconnecting.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>

using brick::ls;

namespace {

struct Seen {
    bool visible = false;
    QString title;
    QString label;
    int value = -1;
    int max = -1;
    QPoint pos;
};

// Fixture for the connecting window: it puts a 1200 x 920 main frame with an MDI area on screen
// and, through the inherited clock's idle hook, records what the window shows while the link is
// being toggled.
class ConnectWindowTest : public LinkTest {
protected:
    ConnectWindowTest()
    {
        // The 1200 x 920 size feeds the expected position in NoBrick: centred across the width and
        // placed at 920 / 2.3 down, as the arithmetic there shows.
        frame.resize(1200, 920);
        frame.setCentralWidget(area);
        frame.show();
        // Each idle tick copies the window's state into seen. The tests can then read what was on
        // screen during FullComConnect after it returns, even though the window is gone by then.
        // If no form is found, seen keeps its last values.
        clock.onIdle = [this] {
            // findChild searches recursively under area, so it reaches the form inside its MDI
            // subwindow. Only a form whose parent chain leads to area is ever recorded here.
            if (auto *form = area->findChild<brick::formConnecting *>(QStringLiteral("formConnecting"))) {
                QMdiSubWindow *sub = common::childFrame(form);
                seen.visible = sub->isVisible();
                seen.title = sub->windowTitle();
                seen.label = form->findChild<QLabel *>(QStringLiteral("lblConnect"))->text();
                auto *bar = form->findChild<QProgressBar *>(QStringLiteral("pbarConnect"));
                seen.value = bar->value();
                seen.max = bar->maximum();
                seen.pos = sub->pos();
            }
        };
    }
    ~ConnectWindowTest() override
    {
        // The hook is cleared first so it cannot run against members that are being destroyed.
        // Clearing the view source keeps one test's setting from reaching the next.
        clock.onIdle = nullptr;
        brick::setConnectingViewSource(nullptr);
    }
    int windowsLeft()
    {
        // A closed window is deleted through deleteLater. Flushing the DeferredDelete events first
        // makes such a window drop out of the count, so 0 means every window made during the call
        // has really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(area->findChildren<brick::formConnecting *>(QStringLiteral("formConnecting")).size());
    }

    QMainWindow frame;
    // The frame owns the area after setCentralWidget, so this raw pointer is never deleted here.
    QMdiArea *area = new QMdiArea;
    Seen seen;
};

// No brick is added to sim, so the connect attempt fails. The clock must advance by exactly 1600
// ms and the failure text must have been on screen.
TEST_F(ConnectWindowTest, NoBrick)
{
    const uint32_t start = clock.now;
    brick::FullComConnect(area);
    EXPECT_EQ(clock.now - start, 1600u);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.title, QStringLiteral("Estableciendo conexion con Vantelo"));
    EXPECT_EQ(seen.label, QStringLiteral("Conexion Fallida: Verifique la conexion!"));
    // Worked numbers, if twipsSize uses the 15 twips per pixel that the bench test's arithmetic
    // assumes: 7410 x 1725 twips is 494 x 115 px. That gives x = 600 - 247 = 353 and y = int(400 -
    // 57.5) = 342.
    const QSize size = common::twipsSize(7410, 1725);
    EXPECT_EQ(seen.pos, QPoint(1200 / 2 - size.width() / 2, int(920 / 2.3 - size.height() / 2.0)));
    EXPECT_EQ(panel(1), QStringLiteral("USB"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_EQ(windowsLeft(), 0);
}

TEST_F(ConnectWindowTest, ConnectThenDisconnect)
{
    sim->addBrick(0x20);
    brick::FullComConnect(area);
    EXPECT_EQ(seen.label, QStringLiteral("Conexion Exitosa!  : K3-Q5 (Rojo Cristal)"));
    // On success the progress bar ends full, at 4 of 4. The disconnection later ends at 10 of 10.
    EXPECT_EQ(seen.value, 4);
    EXPECT_EQ(seen.max, 4);
    EXPECT_EQ(panel(1), QStringLiteral("USB"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)"));
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectado!"));
    EXPECT_EQ(toolbar.pictures[10], 9);
    EXPECT_EQ(sim->commands().back(), (std::vector<uint8_t>{4, 1, 0, 0, 0, 0, 0, 0})) << "LEDs off";
    EXPECT_EQ(windowsLeft(), 0);

    // Resetting the snapshot keeps the connect's values from being read as the disconnect's.
    seen = {};
    // The same call with the link already open takes the disconnect path. It closes the device and
    // clears UsbLinkOpen.
    brick::FullComConnect(area);
    EXPECT_EQ(seen.label, QStringLiteral("Desconectando........"));
    EXPECT_EQ(seen.value, 10);
    EXPECT_EQ(seen.max, 10);
    EXPECT_TRUE(sim->device().disconnected);
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_EQ(windowsLeft(), 0);
}

TEST_F(ConnectWindowTest, SilentBrickIsNotConnected)
{
    sim->addBrick(0x20);
    // The brick is present, but the simulator stays silent from write 0 onwards. The attempt must
    // therefore fail and leave BrickLinkOn false.
    sim->silentFromWrite = 0;
    brick::FullComConnect(area);
    EXPECT_EQ(seen.label, QStringLiteral("Conexion Fallida: Verifique la conexion!"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    EXPECT_FALSE(ls().BrickLinkOn);
}

// The tester toggles the link without showing the window.
TEST_F(ConnectWindowTest, ToggleWithoutTheWindowCreatesItHidden)
{
    sim->addBrick(0x40);
    // The window is created in area but not shown. Because the idle hook still finds it, its label
    // is recorded while it stays hidden.
    brick::installConnectingWindow(area);
    EXPECT_TRUE(brick::ToggleBrickConnection(4));
    EXPECT_FALSE(seen.visible);
    EXPECT_EQ(seen.label, QStringLiteral("Conexion Exitosa!  : K7-Q5 (Rojo Cristal)"));
}

// A window made while its workspace had gone has no home: the next connection on a
// workspace shows its own window there, not that one.
TEST_F(ConnectWindowTest, AWindowMadeWithoutAWorkspaceIsNotTheNextOnesWindow)
{
    sim->addBrick(0x20);
    {
        // The area is destroyed at the end of this block, before any toggle. The window installed
        // in it must not be reused later.
        QMdiArea gone;
        brick::installConnectingWindow(&gone);
    }
    EXPECT_TRUE(brick::ToggleBrickConnection(4));
    EXPECT_FALSE(brick::ToggleBrickConnection(10));
    // The snapshot only looks under area, so a visible success here proves that this call made its
    // own window in area.
    brick::FullComConnect(area);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.label, QStringLiteral("Conexion Exitosa!  : K3-Q5 (Rojo Cristal)"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)"));
}

// "Conect" pressed again while a connection or a disconnection runs does nothing: a
// double click, a second press as the window says the connection was made, a press
// during the disconnection. The first ends as it would alone, and the toolbar and
// panel 2 show the link as it is. Its window stays up until it ends.
TEST_F(ConnectWindowTest, APressWhileTheLinkIsToggledDoesNothing)
{
    struct Case {
        const char *name;
        bool connected; // before the first press
        // Milliseconds of clock time after the first press at which the second press is made.
        uint32_t secondAtMs;
    };
    const Case cases[] = {
        {"double click, 60 ms", false, 60},
        {"double click, 150 ms", false, 150},
        {"the window says connected, 0.7 s", false, 700},
        {"the window says disconnecting, 0.5 s", true, 500},
    };
    // Keeps the fixture's snapshot hook so each case's hook can call it first and restore it once
    // the case ends.
    const auto watch = clock.onIdle;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        // A fresh simulator for each case, so counters such as opens and the device's disconnected
        // flag start clean.
        sim.emplace(&clock);
        sim->addBrick(0x20);
        if (c.connected) {
            brick::FullComConnect(area);
            ASSERT_TRUE(ls().UsbLinkOpen);
        }
        // Taken before the first press. A connect from the disconnected state must add exactly one
        // open, which proves the second press opened nothing.
        const int opens = sim->opens;
        const uint32_t start = clock.now;
        bool pressed = false;
        // A QPointer turns null if the window is destroyed, which the hook counts as the window
        // having gone.
        QPointer<QWidget> window;
        bool windowWent = false;
        // Runs during the first operation's waits. Until secondAtMs has passed, it waits and then
        // makes the second press. After that it only watches whether the window hides or
        // disappears before the first operation ends.
        clock.onIdle = [&] {
            watch();
            if (pressed) {
                windowWent = windowWent || !window || !common::childFrame(window)->isVisible();
                return;
            }
            if (clock.now - start >= c.secondAtMs) {
                pressed = true;
                window = common::openChild(area, QStringLiteral("formConnecting"));
                // The second press is nested inside the first one's wait loop. It must return
                // without toggling the link again.
                brick::FullComConnect(area);
            }
        };
        // The first press. It returns only after its own operation ends, by which time the hook
        // has made the second press.
        brick::FullComConnect(area);
        // Restored before the checks so the case's hook, which captures locals by reference,
        // cannot run after they go out of scope.
        clock.onIdle = watch;
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(windowWent);
        // The link must have flipped exactly once: from open to closed for the disconnecting case,
        // or from closed to open for the others.
        EXPECT_EQ(ls().UsbLinkOpen, !c.connected);
        EXPECT_EQ(sim->device().disconnected, c.connected);
        EXPECT_EQ(sim->opens, opens + (c.connected ? 0 : 1));
        EXPECT_EQ(panel(2), c.connected ? QStringLiteral("Ladrillo: Ninguno")
                                        : QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)"));
        EXPECT_EQ(toolbar.captions[10], c.connected ? QStringLiteral("Conectar") : QStringLiteral("Conectado!"));
        EXPECT_EQ(windowsLeft(), 0);
    }
}

} // namespace
