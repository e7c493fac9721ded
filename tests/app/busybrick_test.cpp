// While an exchange with the brick runs (a connection, a disconnection, a build and its
// download and start, a bench test), what the user presses in the real frame and
// windows meanwhile neither interleaves with it, nor cuts it short, nor outlives it.
#include "app/frame.h"
#include "app/libraryloader.h"
#include "editor/model.h"
#include "editor/win/formmain.h"
#include "editor/win/mdiform1.h"

#include "brick/link.h"
#include "brick/win/formfactory.h"
#include "brick/win/formscreencontrol.h"
#include "common/brickbusy.h"
#include "common/win/childwindow.h"
#include "common/win/widgetservices.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"
#include "support/simbrick.h"
#include "toolchain/library.h"
#include "toolchain/pipeline_fakes.h"
#include "toolchain/state.h"
#include "toolchain/win/formscreencompi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kRunButton = 5;
constexpr int kConnectButton = 10;
constexpr int kConsoleButton = 13;

class BusyBrick : public ::testing::Test {
public:
    void SetUp() override { makeFrame(); }
    // The frame with the fixture's program, shown, and a brick on the cable.
    void makeFrame()
    {
        frame = app::createFrame();
        app::installLibraryLoader();
        ASSERT_TRUE(toolchain::loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        // The start-up's own steps are not what is tried here.
        editor::ed().FirstResize = 0;
        for (int i = 0; i < 12; ++i)
            program::prog().ProgGrafos[i].Type = 10;
        gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    MFWD 6\r\n    MOFF 6\r\n"); };
        toolchain::buildSeams().generator = &gen;
        frame->resize(1100, 750);
        frame->show();
        QCoreApplication::processEvents();
        // Windows that wait for their own button: what they say is kept, then it is pressed.
        auto *closer = new QTimer(frame.get());
        closer->setInterval(5);
        QObject::connect(closer, &QTimer::timeout, frame.get(), [this] {
            for (auto *build : frame->mdiArea()->findChildren<toolchain::formScreenCompi *>()) {
                auto *exit = build->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                if (!exit->isVisible() || !toolchain::ps().running)
                    continue;
                stopped << build->findChild<QLabel *>(QStringLiteral("lblConectStatus"))->text();
                exit->click();
            }
            if (QWidget *warning = common::openChild(frame->mdiArea(), QStringLiteral("formMonitorWarning"))) {
                stopped << QStringLiteral("monitor warning");
                common::closeChild(warning);
            }
        });
        closer->start();
        sim->addBrick();
    }
    void TearDown() override
    {
        clock.onIdle = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
        brick::resetLinkState();
        sim.reset();
    }
    // A new frame and brick, for a case after one that closed the frame.
    void fresh()
    {
        TearDown();
        sim.emplace(&clock);
        makeFrame();
    }

    QAction *menu(const char *name) const { return frame->menuAction(QString::fromLatin1(name)); }
    void click(int button)
    {
        QWidget *b = frame->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
                         ->widgetForAction(frame->toolbarButton(button));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    brick::formFactory *bench() const
    {
        return qobject_cast<brick::formFactory *>(common::openChild(frame->mdiArea(), QStringLiteral("formFactory")));
    }
    QString panel2() const { return program::panels().text[2]; }

    // The commands the brick was sent, and where in that list the first one beginning
    // with `head` is (-1: none).
    std::vector<Bytes> sent() const { return sim->commands(); }
    int count(const Bytes &head) const
    {
        int n = 0;
        for (const Bytes &c : sent())
            n += std::equal(head.begin(), head.end(), c.begin());
        return n;
    }
    int first(const Bytes &head) const
    {
        const std::vector<Bytes> c = sent();
        for (size_t i = 0; i < c.size(); ++i)
            if (std::equal(head.begin(), head.end(), c[i].begin()))
                return int(i);
        return -1;
    }
    static inline const Bytes kData{1, 0};
    static inline const Bytes kEnd{1, 0, 0, 1};
    static inline const Bytes kRun{8, 2};
    static inline const Bytes kTurnOff{8, 3};
    static inline const Bytes kDisconnect{8, 4};
    static inline const Bytes kLeds{4, 1};

    // Moments of an exchange, as the brick sees it.
    bool downloading() const { return count(kData) > 1 && first(kEnd) < 0; }
    bool endPacketWaits() const
    {
        return !sim->log.empty() && sim->log.back().out && first(kEnd) >= 0 && count(kRun) == 0;
    }
    bool ledQuestion() { return bench() && sim->device().leds == 0x07; }

    // "Compilar, Grabar y Ejecutar" over a link "Conectar" opened.
    void connectAndBuild()
    {
        menu("mnuTextConect")->trigger();
        ASSERT_EQ(frame->toolbarButton(kConnectButton)->text(), QStringLiteral("Conectado!"));
        menu("mnuTextCompiGrabar")->trigger();
    }
    // The program reached the brick whole, and only then was it started, once.
    void expectSentWholeAndRun()
    {
        const testing_support::SimDevice &b = sim->device();
        EXPECT_TRUE(b.downloadErrors.empty());
        EXPECT_EQ(b.imageLength, (toolchain::tc().ProgCounter + 3) / 4 * 4);
        EXPECT_EQ(count(kRun), 1);
        EXPECT_GT(first(kRun), first(kEnd));
        EXPECT_TRUE(b.ran);
        EXPECT_TRUE(stopped.isEmpty()) << stopped.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(panel2(), QStringLiteral("Ladrillo: Conectado?"));
    }
    // A bench test, which waits for its LED question until the test stops it.
    void benchTest()
    {
        menu("mnuTester")->trigger();
        ASSERT_NE(bench(), nullptr);
        QTest::mouseClick(bench()->findChild<QPushButton *>(QStringLiteral("cmdBegin")), Qt::LeftButton);
    }
    void stopBench() { bench()->test().stop(); }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    testing_support::RecordingDocuments docs;
    testing_support::FakeFileChooser chooser;
    testing_support::VirtualClock clock;
    std::optional<testing_support::SimBrick> sim{std::in_place, &clock};
    toolchain::FakeGenerator gen;
    std::unique_ptr<editor::MDIForm1> frame;
    // The status of every build window and the monitor warning that waited for its button.
    QStringList stopped;
};

struct Scenario {
    const char *name;
    // The exchange, from the user's press to its end.
    std::function<void(BusyBrick &)> start;
    // The moment of the second press, and the press.
    std::function<bool(BusyBrick &)> when;
    std::function<void(BusyBrick &)> press;
    std::function<void(BusyBrick &)> check;
};

} // namespace

TEST_F(BusyBrick, APressWhileTheBrickIsBusyNeitherInterleavesWithNorCutsTheExchange)
{
    bool linkOpenAfterPress = false;
    uint8_t ledsAfterPress = 0;
    // The workspace pressed during the download: what it opened, and the help label's colour.
    qsizetype windowsBefore = 0, windowsAfter = 0;
    int lengthBefore = 0;
    QWidget *popupAfter = nullptr;
    QColor helpWhileBusy;
    const auto workspacePress = [&](const char *control, bool release) {
        return [&, control, release](BusyBrick &t) {
            QWidget *w = t.frame->formMain()->findChild<QWidget *>(QString::fromLatin1(control));
            ASSERT_NE(w, nullptr) << control;
            windowsBefore = t.frame->mdiArea()->subWindowList().size();
            lengthBefore = program::prog().ProgLength;
            // A gesture of its own: seconds after any other press of the test.
            static quint64 at = 1000000;
            at += 10000;
            const QPointF pos(5, 5);
            QMouseEvent down(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            down.setTimestamp(at);
            QCoreApplication::sendEvent(w, &down);
            if (release) {
                QMouseEvent up(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::NoButton,
                               Qt::NoModifier);
                up.setTimestamp(at + 80);
                QCoreApplication::sendEvent(w, &up);
            }
            windowsAfter = t.frame->mdiArea()->subWindowList().size();
            popupAfter = QApplication::activePopupWidget();
            if (popupAfter)
                popupAfter->close();
            helpWhileBusy = t.frame->formMain()->findChild<QLabel *>(QStringLiteral("lblHelp"))->palette().color(
                QPalette::WindowText);
        };
    };
    const auto nothingOpened = [&](BusyBrick &t) {
        t.expectSentWholeAndRun();
        EXPECT_EQ(windowsAfter, windowsBefore);
        EXPECT_EQ(popupAfter, nullptr);
        EXPECT_EQ(program::prog().ProgLength, lengthBefore) << "the program is as it was";
        EXPECT_TRUE(t.msgs.shown.isEmpty());
    };
    const auto helpThenBuild = [](BusyBrick &t) {
        QFile help(t.folder.file(QStringLiteral("ej_ayuda.txt")));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("Ayuda\r\nde este programa\r\n");
        help.close();
        t.frame->OpenHelp(QStringLiteral("ej_ayuda.txt"));
        ASSERT_TRUE(editor::ed().HelpAvailable);
        t.connectAndBuild();
    };
    const Scenario scenarios[] = {
        {"a palette button during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         workspacePress("imgTools(3)", false), nothingOpened},
        {"a block during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         workspacePress("imgGrafoScreen(0)", false), nothingOpened},
        {"an example button during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         workspacePress("imgRobotCenter(0)", true), nothingOpened},
        {"the program's help during the download", helpThenBuild, &BusyBrick::downloading,
         workspacePress("lblHelp", false),
         [&](BusyBrick &t) {
             nothingOpened(t);
             EXPECT_NE(helpWhileBusy, QColor(0, 0, 255)) << "greyed with the workspace";
             EXPECT_EQ(t.frame->formMain()->findChild<QLabel *>(QStringLiteral("lblHelp"))->palette().color(
                           QPalette::WindowText),
                       QColor(0, 0, 255));
         }},
        {"Ejecutar from the menu during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) { t.menu("mnuTextExe")->trigger(); }, [](BusyBrick &t) { t.expectSentWholeAndRun(); }},
        {"Ejecutar from the toolbar during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) { t.click(kRunButton); }, [](BusyBrick &t) { t.expectSentWholeAndRun(); }},
        {"the console from the toolbar during the end packet's wait", &BusyBrick::connectAndBuild,
         &BusyBrick::endPacketWaits, [](BusyBrick &t) { t.click(kConsoleButton); },
         [](BusyBrick &t) {
             t.expectSentWholeAndRun();
             EXPECT_EQ(t.count(kLeds), 1) << "only the connection's";
             EXPECT_EQ(t.frame->mdiArea()->findChild<brick::formScreenControl *>(), nullptr);
         }},
        {"a bench test during the end packet's wait",
         [](BusyBrick &t) {
             t.menu("mnuTester")->trigger();
             t.connectAndBuild();
         },
         &BusyBrick::endPacketWaits,
         [](BusyBrick &t) {
             QTest::mouseClick(t.bench()->findChild<QPushButton *>(QStringLiteral("cmdBegin")), Qt::LeftButton);
         },
         [](BusyBrick &t) {
             t.expectSentWholeAndRun();
             EXPECT_TRUE(t.bench()->report().isEmpty());
         }},
        {"Apagar during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) { t.menu("mnuTextTurnOff")->trigger(); },
         [](BusyBrick &t) {
             t.expectSentWholeAndRun();
             EXPECT_EQ(t.count(kTurnOff), 0);
         }},
        {"Conectar (a disconnection) during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) { t.click(kConnectButton); },
         [](BusyBrick &t) {
             t.expectSentWholeAndRun();
             EXPECT_EQ(t.count(kDisconnect), 0);
         }},
        {"Abrir and Guardar Como during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) {
             t.menu("mnuFileAbrir")->trigger();
             t.menu("mnuFileGuardarComo")->trigger();
         },
         [](BusyBrick &t) {
             t.expectSentWholeAndRun();
             EXPECT_TRUE(t.chooser.titles.isEmpty());
         }},
        {"the monitor's warning during the download", &BusyBrick::connectAndBuild, &BusyBrick::downloading,
         [](BusyBrick &t) { t.menu("mnuTextMonitor")->trigger(); }, [](BusyBrick &t) { t.expectSentWholeAndRun(); }},
        {"Compilar, Grabar y Ejecutar during a bench test", &BusyBrick::benchTest, &BusyBrick::ledQuestion,
         [&](BusyBrick &t) {
             t.menu("mnuTextCompiGrabar")->trigger();
             linkOpenAfterPress = brick::ls().UsbLinkOpen;
             t.stopBench();
         },
         [&](BusyBrick &t) {
             EXPECT_TRUE(linkOpenAfterPress);
             EXPECT_EQ(t.count(kData), 0);
             EXPECT_EQ(t.count(kRun), 0);
         }},
        {"Conectar during a bench test", &BusyBrick::benchTest, &BusyBrick::ledQuestion,
         [&](BusyBrick &t) {
             t.click(kConnectButton);
             linkOpenAfterPress = brick::ls().UsbLinkOpen;
             t.stopBench();
         },
         [&](BusyBrick &t) {
             EXPECT_TRUE(linkOpenAfterPress);
             EXPECT_EQ(t.count(kDisconnect), 0);
         }},
        {"the console during the bench's LED question", &BusyBrick::benchTest, &BusyBrick::ledQuestion,
         [&](BusyBrick &t) {
             t.menu("mnuTextConsola")->trigger();
             ledsAfterPress = t.sim->device().leds;
             t.stopBench();
         },
         [&](BusyBrick &t) {
             EXPECT_EQ(ledsAfterPress, 0x07);
             EXPECT_EQ(t.frame->mdiArea()->findChild<brick::formScreenControl *>(), nullptr);
         }},
        {"Compilar, Grabar y Ejecutar during a disconnection",
         [](BusyBrick &t) {
             t.menu("mnuTextConect")->trigger();
             t.sim->log.clear();
             t.click(kConnectButton);
         },
         [](BusyBrick &t) { return t.sim->device().disconnected; },
         [](BusyBrick &t) { t.menu("mnuTextCompiGrabar")->trigger(); },
         [](BusyBrick &t) {
             EXPECT_EQ(t.count(kData), 0);
             EXPECT_FALSE(brick::ls().UsbLinkOpen);
             EXPECT_EQ(t.frame->toolbarButton(kConnectButton)->text(), QStringLiteral("Conectar"));
             EXPECT_EQ(t.panel2(), QStringLiteral("Ladrillo: Ninguno"));
         }},
    };
    for (const Scenario &s : scenarios) {
        SCOPED_TRACE(s.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        sim->addBrick();
        stopped.clear();
        chooser.clear();
        bool pressed = false;
        bool pressing = false;
        clock.onIdle = [&] {
            // A bench test the press started would wait for its keys for ever.
            if (pressing) {
                if (brick::formFactory *b = bench(); b && b->test().running())
                    b->test().stop();
                return;
            }
            if (!pressed && s.when(*this)) {
                pressed = pressing = true;
                s.press(*this);
                pressing = false;
            }
        };
        s.start(*this);
        clock.onIdle = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(pressed);
        s.check(*this);
        for (const char *window : {"formFactory", "formScreenControl", "formScreenMonitor"})
            if (QWidget *w = common::openChild(frame->mdiArea(), QString::fromLatin1(window)))
                common::closeChild(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two quick presses of "Conectar" (a double click whose second click comes 60 to 150 ms
// later, a second press as the window says the connection was made) leave the brick
// connected, and the toolbar and panel 2 say so; a press during the disconnection does
// nothing either.
TEST_F(BusyBrick, TwoQuickPressesOfConectarLeaveTheLinkAsTheFirstMadeIt)
{
    struct Case {
        bool connected; // before the first press
        uint32_t secondAtMs;
    };
    for (const Case c : {Case{false, 60}, Case{false, 150}, Case{false, 700}, Case{true, 500}}) {
        SCOPED_TRACE(testing::Message() << (c.connected ? "disconnecting, " : "connecting, ") << c.secondAtMs << " ms");
        brick::resetLinkState();
        sim.emplace(&clock);
        sim->addBrick();
        if (c.connected)
            click(kConnectButton);
        ASSERT_EQ(brick::ls().UsbLinkOpen, c.connected);
        const int opens = sim->opens;
        const uint32_t start = clock.now;
        bool pressed = false;
        clock.onIdle = [&] {
            if (!pressed && clock.now - start >= c.secondAtMs) {
                pressed = true;
                click(kConnectButton);
            }
        };
        click(kConnectButton);
        clock.onIdle = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_EQ(brick::ls().UsbLinkOpen, !c.connected);
        EXPECT_EQ(sim->opens, opens + (c.connected ? 0 : 1));
        EXPECT_EQ(sim->device().disconnected, c.connected);
        EXPECT_EQ(frame->toolbarButton(kConnectButton)->text(),
                  c.connected ? QStringLiteral("Conectar") : QStringLiteral("Conectado!"));
        EXPECT_EQ(panel2(), c.connected ? QStringLiteral("Ladrillo: Ninguno")
                                        : QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)"));
    }
}

// Once the brick stays busy the frame greys what could start another exchange or hold
// this one up under a window of its own: its menus, its toolbar, the workspace and every
// other window but the exchange's own, which keeps its input. All of it comes back at
// the end.
TEST_F(BusyBrick, WhileTheBrickStaysBusyOnlyTheExchangesWindowTakesInput)
{
    struct Case {
        const char *name;
        std::function<void(BusyBrick &)> start;
        std::function<bool(BusyBrick &)> when;
        const char *own;
    };
    const Case cases[] = {
        {"a connection", [](BusyBrick &t) { t.click(kConnectButton); },
         [](BusyBrick &) { return brick::ls().UsbLinkOpen; }, "formConnecting"},
        {"a send", &BusyBrick::connectAndBuild, &BusyBrick::downloading, "formScreenCompi"},
        {"a bench test", &BusyBrick::benchTest, &BusyBrick::ledQuestion, "formFactory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        sim.emplace(&clock);
        sim->addBrick();
        // A window of another kind that is open meanwhile.
        frame->menuAction(QStringLiteral("mnuTextAcercaDe"))->trigger();
        QMdiSubWindow *other = frame->mdiArea()->subWindowList().back();
        std::optional<bool> menusOn, toolbarOn, workspaceOn, otherOn, ownOn;
        clock.onIdle = [&] {
            if (menusOn || !c.when(*this))
                return;
            QTest::qWait(150);
            menusOn = frame->menuBar()->isEnabled();
            toolbarOn = frame->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->isEnabled();
            workspaceOn = frame->formMainWindow()->isEnabled();
            otherOn = other->isEnabled();
            QWidget *own = common::openChild(frame->mdiArea(), QString::fromLatin1(c.own));
            ownOn = own && common::childFrame(own)->isEnabled();
            if (bench() && bench()->test().running())
                stopBench();
        };
        c.start(*this);
        clock.onIdle = nullptr;
        EXPECT_EQ(menusOn, std::optional<bool>(false));
        EXPECT_EQ(toolbarOn, std::optional<bool>(false));
        EXPECT_EQ(workspaceOn, std::optional<bool>(false));
        EXPECT_EQ(otherOn, std::optional<bool>(false));
        EXPECT_EQ(ownOn, std::optional<bool>(true));
        EXPECT_TRUE(frame->menuBar()->isEnabled());
        EXPECT_TRUE(frame->findChild<QToolBar *>(QStringLiteral("Toolbar1"))->isEnabled());
        EXPECT_TRUE(frame->formMainWindow()->isEnabled());
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            EXPECT_TRUE(sub->isEnabled()) << sub->objectName().toStdString();
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (sub != frame->formMainWindow())
                common::closeChild(sub->widget());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Closed while the brick is busy (Salir, the close box, Alt+F4), the frame stays until
// the exchange has ended in sight, then goes: nothing reaches the brick after it has
// gone. A bench test, which would wait for its keys for ever, stops. The question about
// a changed program comes once, after the exchange.
TEST_F(BusyBrick, ClosingWhileTheBrickIsBusyWaitsForTheExchangeToEnd)
{
    struct Case {
        const char *name;
        std::function<void(BusyBrick &)> start;
        std::function<bool(BusyBrick &)> when;
        bool salir; // else the close box
        bool changed;
    };
    const Case cases[] = {
        {"the close box during the send", &BusyBrick::connectAndBuild, &BusyBrick::downloading, false, false},
        {"Salir during the send", &BusyBrick::connectAndBuild, &BusyBrick::downloading, true, false},
        {"the close box during the send of a changed program", &BusyBrick::connectAndBuild,
         &BusyBrick::downloading, false, true},
        {"the close box during the bench's question", &BusyBrick::benchTest, &BusyBrick::ledQuestion, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        msgs.shown.clear();
        std::vector<bool> busyWhenAsked;
        msgs.whileOpen = [&] { busyWhenAsked.push_back(common::brickBusy()); };
        editor::ed().ProgramChanged = c.changed;
        if (c.changed)
            msgs.answer(common::MsgAnswer::No);
        std::optional<int> writesAtClose;
        bool buildRanAtClose = false;
        QObject::connect(frame.get(), &editor::MDIForm1::closing, [&] {
            writesAtClose = sim->writes;
            buildRanAtClose = toolchain::ps().running;
        });
        bool asked = false;
        bool shownAfterAsking = false;
        clock.onIdle = [&] {
            if (asked || !c.when(*this))
                return;
            asked = true;
            if (c.salir)
                menu("mnuFileSalir")->trigger();
            else
                frame->close();
            shownAfterAsking = frame->isVisible();
        };
        c.start(*this);
        clock.onIdle = nullptr;
        ASSERT_TRUE(asked);
        EXPECT_TRUE(shownAfterAsking);
        QCoreApplication::processEvents();
        ASSERT_TRUE(writesAtClose.has_value()) << "the frame closes once the brick is free";
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(buildRanAtClose);
        EXPECT_EQ(sim->writes, *writesAtClose) << "nothing after the window has gone";
        EXPECT_EQ(busyWhenAsked, std::vector<bool>(c.changed ? 1 : 0, false));
        if (c.changed) {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"));
        }
        if (bench())
            EXPECT_FALSE(bench()->test().running());
        else
            expectSentWholeAndRun();
    }
    msgs.whileOpen = nullptr;
}

// Alt+F4 is a key the window manager takes: the application sees Alt go down, then the
// manager's close of the frame's window, as for its close box. The question about a
// changed program comes once, with the real box, and after No the frame has gone.
TEST_F(BusyBrick, AltF4AsksOnceAboutAChangedProgram)
{
    struct Case {
        const char *name;
        bool alt;
    };
    for (const Case c : {Case{"Alt+F4", true}, Case{"the close box", false}}) {
        SCOPED_TRACE(c.name);
        fresh();
        common::MessageService *scripted = common::setMessageService(nullptr);
        common::installWidgetServices();
        editor::ed().ProgramChanged = true;
        QStringList asked;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("&No"))
                    b->click();
        });
        answer.start(5);
        bool closed = false;
        QObject::connect(frame.get(), &editor::MDIForm1::closing, [&] { closed = true; });
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        if (c.alt)
            QTest::keyPress(frame->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        frame->windowHandle()->close();
        if (c.alt)
            QTest::keyRelease(frame->windowHandle(), Qt::Key_Alt);
        QCoreApplication::processEvents();
        answer.stop();
        common::setMessageService(scripted);
        EXPECT_EQ(asked.join(QStringLiteral(" | ")).toStdString(),
                  "Desea Guardar los Cambios Realizados en el Programa?");
        EXPECT_TRUE(closed);
        EXPECT_FALSE(frame->isVisible());
    }
}

// A long exchange (a connection, a build, a bench test) greys the frame before its
// first command, and the greyed frame is painted then too; a console button, which
// holds the brick for a few milliseconds, greys nothing. Neither the greying nor its
// paint ever lands inside a wait: there a packet waits for its reply, and a download
// would carry the stall.
TEST_F(BusyBrick, TheFrameGreysBeforeTheFirstCommandAndNeverInsideAWait)
{
    struct Case {
        const char *name;
        std::function<void(BusyBrick &)> before; // what the exchange needs, not watched
        std::function<void(BusyBrick &)> start;
        bool greys;
    };
    const Case cases[] = {
        {"Conectar", [](BusyBrick &) {}, [](BusyBrick &t) { t.click(kConnectButton); }, true},
        {"Compilar, Grabar y Ejecutar", [](BusyBrick &t) { t.menu("mnuTextConect")->trigger(); },
         [](BusyBrick &t) { t.menu("mnuTextCompiGrabar")->trigger(); }, true},
        {"a bench test", [](BusyBrick &t) { t.menu("mnuTester")->trigger(); },
         [](BusyBrick &t) {
             QTest::mouseClick(t.bench()->findChild<QPushButton *>(QStringLiteral("cmdBegin")), Qt::LeftButton);
         },
         true},
        {"a console LED",
         [](BusyBrick &t) {
             t.menu("mnuTextConect")->trigger();
             t.menu("mnuTextConsola")->trigger();
         },
         [](BusyBrick &t) { t.frame->mdiArea()->findChild<brick::formScreenControl *>()->LedID_Click(0); }, false},
    };
    // What the menu bar went through, and when.
    struct Moment {
        bool greyed; // else painted
        bool inWait;
        int writes;  // commands the brick had been sent
    };
    class Watch : public QObject {
    public:
        std::function<void(bool greyed)> seen;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::EnabledChange && !static_cast<QWidget *>(o)->isEnabled())
                seen(true);
            if (e->type() == QEvent::Paint && !static_cast<QWidget *>(o)->isEnabled())
                seen(false);
            return false;
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.before(*this);
        QCoreApplication::processEvents();
        bool inWait = false;
        std::vector<Moment> moments;
        Watch watch;
        watch.seen = [&](bool greyed) { moments.push_back({greyed, inWait, sim->writes}); };
        frame->menuBar()->installEventFilter(&watch);
        const int writesBefore = sim->writes;
        // Every turn of a wait lets window events and a little time go by, as a real one does.
        clock.onIdle = [&] {
            inWait = true;
            if (brick::formFactory *b = bench(); b && b->test().running() && ledQuestion())
                stopBench();
            QTest::qWait(3);
            inWait = false;
        };
        c.start(*this);
        clock.onIdle = nullptr;
        frame->menuBar()->removeEventFilter(&watch);
        EXPECT_TRUE(frame->menuBar()->isEnabled());
        if (!c.greys) {
            EXPECT_TRUE(moments.empty());
            continue;
        }
        // Later paints (the build window's progress under the frame) are the exchange's own.
        if (moments.size() < 2) {
            ADD_FAILURE() << "greyed and painted: " << moments.size() << " of 2";
            continue;
        }
        EXPECT_TRUE(moments[0].greyed);
        EXPECT_FALSE(moments[0].inWait);
        EXPECT_EQ(moments[0].writes, writesBefore) << "greyed before the first command";
        EXPECT_FALSE(moments[1].greyed);
        EXPECT_FALSE(moments[1].inWait);
        EXPECT_EQ(moments[1].writes, writesBefore) << "painted before the first command";
        for (const Moment &m : moments)
            EXPECT_TRUE(!m.greyed || !m.inWait) << "greyed again after " << m.writes << " commands";
    }
}

// A window's timer that sends motor commands, as the monitor's mouse pad does, runs in
// whatever loop is turning. Inside an exchange every such loop is one of its waits: the
// build window's turns of events while it shows and sends, its wait for "Cerrar", the
// box a build or the console shows, the bench's wait for a key. What the timer sends
// there is refused: no motor command reaches the brick in the middle of the exchange.
// (The monitor itself closes as soon as the build window or the bench takes the
// activation, and is gone before its timer can tick inside them.)
TEST_F(BusyBrick, ATimerSendsNothingInsideAnExchangesWaits)
{
    const Bytes motors{4, 2};
    int ticksWhileBusy = 0;
    int motorsWhileTurning = 0;
    QTimer stick;
    QObject::connect(&stick, &QTimer::timeout, [&] {
        ticksWhileBusy += common::brickBusy();
        brick::BrickSetMotors(0x48);
    });
    // Turns of events inside a wait that runs them through the test's clock or box.
    const auto turn = [&](BusyBrick &t) {
        const int before = t.count(motors);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        motorsWhileTurning += t.count(motors) - before;
    };
    struct Case {
        const char *name;
        std::function<void(BusyBrick &)> before; // not watched
        std::function<void(BusyBrick &)> start;
        bool ownMotors; // the exchange sends motor commands of its own
    };
    const Case cases[] = {
        {"Compilar, Grabar y Ejecutar: the window's turns of events",
         [](BusyBrick &t) { t.menu("mnuTextConect")->trigger(); },
         [](BusyBrick &t) { t.menu("mnuTextCompiGrabar")->trigger(); }, false},
        {"Grabar, not compiled: the wait for Cerrar", [](BusyBrick &t) { t.menu("mnuTextConect")->trigger(); },
         [](BusyBrick &t) { t.menu("mnuTextGrabar")->trigger(); }, false},
        {"a compilation with errors: its box",
         [](BusyBrick &t) {
             t.menu("mnuTextConect")->trigger();
             t.gen.text = [](const program::GrafoRecord &, int16_t) { return QByteArray("    NOSUCH 6\r\n"); };
         },
         [&](BusyBrick &t) {
             t.msgs.whileOpen = [&] { turn(t); };
             t.menu("mnuTextCompilar")->trigger();
             t.msgs.whileOpen = nullptr;
             EXPECT_EQ(t.msgs.shown.size(), 1);
         },
         false},
        {"the console's box about a tone it cannot play",
         [](BusyBrick &t) {
             t.menu("mnuTextConect")->trigger();
             t.menu("mnuTextConsola")->trigger();
             auto *console = t.frame->mdiArea()->findChild<brick::formScreenControl *>();
             ASSERT_NE(console, nullptr);
             console->findChild<QLineEdit *>(QStringLiteral("txtFreq"))->setText(QStringLiteral("100"));
             console->findChild<QSlider *>(QStringLiteral("slideVol"))->setValue(32);
         },
         [&](BusyBrick &t) {
             t.msgs.whileOpen = [&] { turn(t); };
             auto *console = t.frame->mdiArea()->findChild<brick::formScreenControl *>();
             QTest::mouseClick(console->findChild<QPushButton *>(QStringLiteral("cmdBeep")), Qt::LeftButton);
             t.msgs.whileOpen = nullptr;
             EXPECT_EQ(t.msgs.shown.size(), 1);
         },
         false},
        {"the bench's wait for a key", [](BusyBrick &t) { t.menu("mnuTester")->trigger(); },
         [&](BusyBrick &t) {
             int questions = 0;
             t.clock.onIdle = [&] {
                 if (!t.ledQuestion())
                     return;
                 turn(t);
                 if (++questions == 3)
                     t.stopBench();
             };
             QTest::mouseClick(t.bench()->findChild<QPushButton *>(QStringLiteral("cmdBegin")), Qt::LeftButton);
             t.clock.onIdle = nullptr;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.before(*this);
        msgs.shown.clear();
        sim->log.clear();
        ticksWhileBusy = 0;
        motorsWhileTurning = 0;
        stick.start(0);
        c.start(*this);
        stick.stop();
        EXPECT_GT(ticksWhileBusy, 0);
        EXPECT_EQ(motorsWhileTurning, 0);
        if (!c.ownMotors) {
            EXPECT_EQ(count(motors), 0);
        }
    }
}
