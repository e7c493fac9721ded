// Enter and Escape in the frame's windows that close with a button of their own.
#include "app/frame.h"
#include "editor/model.h"
#include "editor/win/formapphelp.h"
#include "editor/win/formmenuquickhelp.h"
#include "editor/win/mdiform1.h"

#include "brick/link.h"
#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"
#include "support/fakes.h"
#include "support/simbrick.h"
#include "toolchain/library.h"
#include "toolchain/pipeline_fakes.h"
#include "toolchain/win/formscreencompi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace editor;

namespace {

// These are the windows that withWindow can open. Each is reached through its own menu action,
// toolbar button or show function.
enum class Window { Build, QuickHelp, ExampleHelp, Console, Monitor, Bench };

// These are the ways press delivers one key. They differ in whether a release comes first and
// whether the press shares the release's time stamp.
enum class Press {
    Click,
    Flagged, // a repeat of a held key, flagged as one
    Paired,  // a repeat as X11 sends it: a release and a press of one time stamp, unflagged
    Again,   // a release, and a new press later
};

// One press of `key` on `w`, as `how` says.
void press(QWidget *w, Qt::Key key, Press how)
{
    // The keypad's Enter carries KeypadModifier, the same as when a keyboard sends it.
    const Qt::KeyboardModifiers keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    if (how == Press::Click)
        return QTest::keyClick(w, key, keypad);
    // The stamp grows by 40 on every call, so each call's events are newer than the last. For
    // example, on the first call Paired sends the release and the press at 1040, while Again sends
    // the release at 1040 and the press at 1060.
    static quint64 stamp = 1000;
    stamp += 40;
    // Flagged sends no release, only a press with its auto-repeat flag set.
    if (how != Press::Flagged) {
        QKeyEvent release(QEvent::KeyRelease, key, keypad, QString());
        release.setTimestamp(stamp);
        QApplication::sendEvent(w, &release);
    }
    QKeyEvent down(QEvent::KeyPress, key, keypad, QString(), how == Press::Flagged);
    down.setTimestamp(how == Press::Again ? stamp + 20 : stamp);
    QApplication::sendEvent(w, &down);
}

enum class Effect {
    Closes,  // as the window's own close button does
    Presses, // the focused button, and the window stays
    Stays,   // nothing is pressed, the window stays
};

// Opens a frame with a compiler library loaded, four program blocks of type 10 and a fake
// generator whose text the assembler refuses. Because of that, a build always stops on its error
// window and waits there.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installs the key-release watch that tells a new press from a repeat. The last test shows
        // that without it, a Paired Escape would close the console.
        common::watchHeldKeys();
        frame = app::createFrame();
        ASSERT_TRUE(toolchain::loadCompLib(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB")).ok());
        for (int i = 0; i < 4; ++i)
            program::prog().ProgGrafos[i].Type = 10;
        // A line the assembler refuses: the build stops and waits for "Cerrar".
        gen.text = [this](const program::GrafoRecord &, int16_t) {
            // Runs while the build is still generating, before its Cerrar is shown.
            duringBuild();
            return QByteArray("    FOO\r\n");
        };
        // Points the build at the fake generator instead of the real one.
        toolchain::buildSeams().generator = &gen;
        ed().ProgHelpText = QStringLiteral("Avanzar y volver\r\n");
        ed().SelectedCell = 0;
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        // The frame must be active, so that the key events and QApplication::focusWidget refer to
        // its windows.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        frame.reset();
        brick::resetLinkState();
    }

    // Opens `which` and runs `step` on it once it waits for the user.
    void withWindow(Window which, const std::function<void(QWidget *)> &step)
    {
        // Each case opens its window and hands step the content widget, which openChild looks up
        // by name in the MDI area.
        QMdiArea *area = frame->mdiArea();
        const auto content = [area](const char *name) { return common::openChild(area, QString::fromLatin1(name)); };
        switch (which) {
        case Window::Build: {
            // The compile action runs the build and returns only after it ends. So a 5 ms timer
            // polls from inside it until cmdExit is visible, runs step, and then clicks cmdExit so
            // the build can finish.
            auto *timer = new QTimer(frame.get());
            timer->setInterval(5);
            QObject::connect(timer, &QTimer::timeout, frame.get(), [timer, area, step] {
                auto *exit = area->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                if (!exit || !exit->isVisible())
                    return;
                timer->stop();
                timer->deleteLater();
                step(area->findChild<toolchain::formScreenCompi *>());
                exit->click();
            });
            timer->start();
            frame->menuAction(QStringLiteral("mnuTextCompilar"))->trigger();
            // If the timer is still running once the action returns, Cerrar never appeared and
            // step never ran.
            if (timer->isActive()) {
                delete timer;
                ADD_FAILURE() << "the build did not wait for Cerrar";
            }
            return;
        }
        case Window::QuickHelp: formMenuQuickHelp::showQuickHelp(frame.get()); return step(content("formMenuQuickHelp"));
        case Window::ExampleHelp: formAppHelp::showHelp(area); return step(content("formAppHelp"));
        case Window::Console: frame->Toolbar1_ButtonClick(frame->toolbarButton(13)); return step(content("formScreenControl"));
        // The toolbar buttons 12 and 13 open the monitor and the console, as the names looked up
        // afterwards show.
        case Window::Monitor: frame->Toolbar1_ButtonClick(frame->toolbarButton(12)); return step(content("formScreenMonitor"));
        case Window::Bench: frame->menuAction(QStringLiteral("mnuTester"))->trigger(); return step(content("formFactory"));
        }
    }

    std::unique_ptr<MDIForm1> frame;
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    toolchain::FakeGenerator gen;
    // Each case replaces this. The default does nothing during a build.
    std::function<void()> duringBuild = [] {};
};

} // namespace

// Where the window has nothing to type in, the focus starts on its button, ready for
// Enter; a window that drives the brick starts on its close button, or on nothing that
// moves. Escape does what its close button does; a focused button takes Enter; a text
// field keeps it; a held key's repeats do nothing. The build window takes neither key
// while its "Cerrar" is hidden.
TEST_F(WindowKeys, EnterAndEscapeAnswerLikeTheWindowsButtons)
{
    // A null focus keeps the focus where the window starts. The press type defaults to Click.
    const struct {
        const char *what;
        Window window;
        const char *focus; // null: where the window puts it
        Qt::Key key;
        Effect effect;
        Press how = Press::Click;
    } cases[] = {
        {"build, Enter", Window::Build, nullptr, Qt::Key_Return, Effect::Closes},
        {"build, Enter of the keypad", Window::Build, nullptr, Qt::Key_Enter, Effect::Closes},
        {"build, Escape", Window::Build, nullptr, Qt::Key_Escape, Effect::Closes},
        {"build, Escape in the list", Window::Build, "txtErrors", Qt::Key_Escape, Effect::Closes},
        {"quick help, Enter", Window::QuickHelp, nullptr, Qt::Key_Return, Effect::Closes},
        {"quick help, Escape", Window::QuickHelp, nullptr, Qt::Key_Escape, Effect::Closes},
        {"example help, Enter", Window::ExampleHelp, nullptr, Qt::Key_Return, Effect::Closes},
        {"example help, Escape", Window::ExampleHelp, nullptr, Qt::Key_Escape, Effect::Closes},
        {"example help, Enter in the text", Window::ExampleHelp, "txtHelp", Qt::Key_Return, Effect::Closes},
        {"example help, Escape in the text", Window::ExampleHelp, "txtHelp", Qt::Key_Escape, Effect::Closes},
        {"build, a held Enter", Window::Build, nullptr, Qt::Key_Return, Effect::Stays, Press::Flagged},
        {"build, a held Enter as X11 sends it", Window::Build, nullptr, Qt::Key_Return, Effect::Stays, Press::Paired},
        {"build, Enter again", Window::Build, nullptr, Qt::Key_Return, Effect::Closes, Press::Again},
        {"console, Enter", Window::Console, nullptr, Qt::Key_Return, Effect::Closes},
        {"console, a held Enter", Window::Console, nullptr, Qt::Key_Return, Effect::Stays, Press::Flagged},
        {"console, a held Enter on a motor button", Window::Console, "cmdAdv", Qt::Key_Return, Effect::Stays,
         Press::Paired},
        {"console, a held Escape", Window::Console, nullptr, Qt::Key_Escape, Effect::Stays, Press::Paired},
        {"console, Escape again", Window::Console, nullptr, Qt::Key_Escape, Effect::Closes, Press::Again},
        {"console, Escape", Window::Console, nullptr, Qt::Key_Escape, Effect::Closes},
        {"console, Escape in a field", Window::Console, "txtFreq", Qt::Key_Escape, Effect::Closes},
        {"console, Enter on Cerrar", Window::Console, "cmdExit", Qt::Key_Return, Effect::Closes},
        {"console, Enter on a motor button", Window::Console, "cmdStop", Qt::Key_Return, Effect::Presses},
        {"console, Enter in a field", Window::Console, "txtFreq", Qt::Key_Return, Effect::Stays},
        {"monitor, Enter", Window::Monitor, nullptr, Qt::Key_Return, Effect::Closes},
        {"monitor, a held Enter", Window::Monitor, nullptr, Qt::Key_Return, Effect::Stays, Press::Paired},
        {"monitor, a held Enter on an arrow", Window::Monitor, "cmd_up", Qt::Key_Return, Effect::Stays,
         Press::Flagged},
        {"monitor, Enter again on an arrow", Window::Monitor, "cmd_up", Qt::Key_Return, Effect::Presses, Press::Again},
        {"monitor, Escape", Window::Monitor, nullptr, Qt::Key_Escape, Effect::Closes},
        {"monitor, Enter on Salir", Window::Monitor, "cmdSalir", Qt::Key_Return, Effect::Closes},
        {"monitor, Enter on an arrow", Window::Monitor, "cmd_stop", Qt::Key_Return, Effect::Presses},
        {"monitor, Escape in the box", Window::Monitor, "chkMouseStick", Qt::Key_Escape, Effect::Closes},
        {"bench, Enter", Window::Bench, nullptr, Qt::Key_Return, Effect::Stays},
    };
    // The button each window starts on.
    const auto startsOn = [](Window w) -> const char * {
        // The bench starts in a text field, so its Enter is expected to leave it open.
        switch (w) {
        case Window::Build: return "cmdExit";
        case Window::QuickHelp: return "cmdOk";
        case Window::ExampleHelp: return "cmdClose";
        case Window::Console: return "cmdExit";
        case Window::Monitor: return "cmdSalir";
        case Window::Bench: return "txtHelp";
        }
        return nullptr;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reactivates the frame, because the previous case's window may have taken or
        // closed the active window.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        bool stoppedWhileHidden = false;
        // While Cerrar is hidden, Return and Escape are sent to the build window. The test records
        // whether either one made it ask to close.
        duringBuild = [&] {
            // "Cerrar" is not there yet: the keys must not stop the build.
            if (auto *build = frame->mdiArea()->findChild<toolchain::formScreenCompi *>()) {
                QTest::keyClick(build, Qt::Key_Return);
                QTest::keyClick(build, Qt::Key_Escape);
                stoppedWhileHidden = stoppedWhileHidden || build->closeRequested();
            }
        };
        bool stepped = false;
        withWindow(c.window, [&](QWidget *w) {
            ASSERT_NE(w, nullptr);
            stepped = true;
            // This is the MDI frame around the content when there is one. QPointer becomes null if
            // closing deletes it, which counts as closed.
            QPointer<QWidget> frameOf = common::childFrame(w) ? static_cast<QWidget *>(common::childFrame(w)) : w;
            QWidget *focused = QApplication::focusWidget();
            // The starting focus is checked before the case moves it elsewhere.
            EXPECT_EQ(focused ? focused->objectName().toStdString() : std::string(), startsOn(c.window));
            if (c.focus) {
                focused = w->findChild<QWidget *>(QString::fromLatin1(c.focus));
                ASSERT_NE(focused, nullptr);
                focused->setFocus();
            }
            ASSERT_NE(focused, nullptr);
            QStringList pressed;
            {
                // `listening` is the receiver for every clicked connection. When it is destroyed
                // at the end of the block, the connections go too, so later clicks, such as
                // withWindow's Cerrar click, never write into `pressed`.
                QObject listening;
                for (QPushButton *b : w->findChildren<QPushButton *>())
                    QObject::connect(b, &QPushButton::clicked, &listening, [&pressed, b] { pressed << b->objectName(); });
                press(focused, c.key, c.how);
            }
            // The build window is judged by closeRequested, because withWindow clicks its Cerrar
            // itself after the step.
            auto *build = qobject_cast<toolchain::formScreenCompi *>(w);
            const bool closed = build ? build->closeRequested() : frameOf.isNull() || !frameOf->isVisible();
            EXPECT_EQ(closed, c.effect == Effect::Closes);
            if (c.effect != Effect::Closes) {
                // Presses means exactly one click, from the focused button. Stays means no click
                // at all.
                EXPECT_EQ(pressed, c.effect == Effect::Presses ? QStringList{focused->objectName()} : QStringList{});
            }
            // A window left open is closed so the next case starts without it. The build window is
            // closed by withWindow's own click.
            if (!closed && !build)
                frameOf->close();
        });
        EXPECT_TRUE(stepped);
        EXPECT_FALSE(stoppedWhileHidden);
        // Runs the deferred deletions, such as the build timer's deleteLater, before the next
        // case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Adds a simulated brick and connects to it through the connect menu, so the monitor and console
// talk to a device.
class WindowKeysOnABrick : public WindowKeys {
protected:
    void SetUp() override
    {
        WindowKeys::SetUp();
        sim->addBrick();
        frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
        ASSERT_TRUE(brick::ls().UsbLinkOpen);
    }
    bool motorsSent() const
    {
        // True if any command the simulated brick logged under commands(2) is the two bytes {4,
        // 2}.
        const auto sent = sim->commands(2);
        return std::find(sent.begin(), sent.end(), std::vector<uint8_t>{4, 2}) != sent.end();
    }

    // The clock is declared before sim, so it is destroyed after the SimBrick that holds a pointer
    // to it.
    testing_support::VirtualClock clock;
    std::optional<testing_support::SimBrick> sim{std::in_place, &clock};
};

} // namespace

// The Enter that closes the monitor's warning, held as it opens the monitor, and the
// next Enter in a freshly opened monitor or console move nothing: the window opens on
// its close button, and the held key's repeats are no presses.
TEST_F(WindowKeysOnABrick, EnterInAFreshlyOpenedMonitorOrConsoleMovesNothing)
{
    const struct {
        const char *what;
        const char *name;
        std::function<void()> open;
    } cases[] = {
        {"monitor after its warning", "formScreenMonitor",
         [this] {
             // Clearing DontShows makes the monitor show its warning before it opens.
             ed().Config.DontShows = 0;
             // This is posted before the trigger, so it runs inside the warning's modal loop. It
             // presses Return on Cerrar without releasing it, so the key is still held when the
             // monitor opens.
             QTimer::singleShot(0, frame.get(), [] {
                 QWidget *close = QApplication::focusWidget();
                 ASSERT_NE(close, nullptr);
                 EXPECT_EQ(close->objectName(), QStringLiteral("cmdClose")) << "the warning is on Cerrar";
                 QTest::keyPress(close, Qt::Key_Return);
             });
             frame->menuAction(QStringLiteral("mnuTextMonitor"))->trigger();
         }},
        {"monitor from the toolbar", "formScreenMonitor",
         [this] { frame->Toolbar1_ButtonClick(frame->toolbarButton(12)); }},
        {"console", "formScreenControl", [this] { frame->Toolbar1_ButtonClick(frame->toolbarButton(13)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The log is cleared so motorsSent only sees this case's commands.
        sim->log.clear();
        c.open();
        QPointer<QWidget> window = common::openChild(frame->mdiArea(), QString::fromLatin1(c.name));
        ASSERT_FALSE(window.isNull());
        const auto open = [&window] { return !window.isNull() && window->isVisible(); };
        ASSERT_TRUE(open());
        // As X11 sends them, some flagged by Qt and some not.
        for (int i = 0; i < 14; ++i)
            press(QApplication::focusWidget(), Qt::Key_Return, i % 3 ? Press::Paired : Press::Flagged);
        EXPECT_TRUE(open()) << "a held Enter closed it";
        // A release followed by a fresh click is a real new press, so it must close the window.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(open()) << "Enter presses its close button";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Neither the held key nor the closing Enter may have driven the motors.
        EXPECT_FALSE(motorsSent());
        EXPECT_EQ(sim->device().motors, 0);
    }
}

// The application's composition watches the key releases itself: without that watch, a
// held Escape's repeats as X11 sends them (unflagged) would each be a press.
TEST(HeldKeysInTheApplication, TheCompositionWatchesThem)
{
    // Only the application's own setup is used here, with no call to watchHeldKeys, so any watch
    // must come from the composition.
    app::installProcessSeams();
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    testing_support::FakeFileChooser files;
    const std::unique_ptr<MDIForm1> frame = app::createFrame();
    frame->resize(1000, 700);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->Toolbar1_ButtonClick(frame->toolbarButton(13));
    QWidget *console = common::openChild(frame->mdiArea(), QStringLiteral("formScreenControl"));
    ASSERT_NE(console, nullptr);
    const QPointer<QWidget> window = common::childFrame(console);
    ASSERT_FALSE(window.isNull());
    // The key is released and pressed again with one time stamp and no flag, which is how X11
    // sends a repeat.
    press(QApplication::focusWidget(), Qt::Key_Escape, Press::Paired);
    EXPECT_TRUE(!window.isNull() && window->isVisible()) << "a held Escape closed it";
    press(QApplication::focusWidget(), Qt::Key_Escape, Press::Again);
    EXPECT_TRUE(window.isNull() || !window->isVisible()) << "Escape again closes it";
}
