/*
 * Tests the editor's start-up and the small windows around it, using a fake library loader,
 * scripted message boxes and a temporary program folder. The Startup fixture builds the frame with
 * app::createFrame and shows it maximised. A 5 ms timer answers the welcome window, by default
 * with a click on "CmdAccept", and events run until startupFinished or five seconds pass. The
 * tests then read the Config.txt bytes, the status-bar panels, the loader's log and the shared
 * editor state behind ed(), prog() and brick::ls(). A second start within one test needs
 * frame.reset() and resetEditorState() first, so that it begins from a clean frame and clean
 * settings.
 */
#include "editor/win/formabout.h"
#include "editor/win/formmain.h"
#include "editor/win/formmonitorwarning.h"
#include "editor/win/formwelcome.h"
#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "editor/config.h"
#include "editor/examples.h"
#include "program/panels.h"
#include "app/qttranslation.h"

#include "common/textfile.h"
#include "common/units.h"
#include "common/win/childwindow.h"
#include "brick/link.h"
#include "support/fakes.h"
#include "fakeloader.h"
#include "../common/syscallspy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace editor;
using namespace program;
using common::MsgAnswer;
using common::MsgIcon;
using testing_support::FakeLoader;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

// Spins the event loop for a fixed time, in 5 ms slices, whatever happens meanwhile. It gives
// window-manager events such as a re-maximise, a resize or an activation the time to arrive before
// the test looks.
void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// ASSERT_NE returns from this helper only. A null widget records a failure, and the calling test
// goes on.
void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
}

// The bytes the start-up writes for a folder with no settings: six value lines, the default
// library path and an empty eighth line, all ending in CRLF. The six lines take 18 bytes and the
// tail takes 4, so a 40-character path gives 62 bytes.
QByteArray defaultConfig()
{
    return "1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n";
}

// Members are built in declaration order: folder, then the fake loader, then the scripted
// messages, then the frame slot. The frame is declared last, so it is the first to go.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
    }
    // Destroys the frame explicitly so that the main window and its children are gone before the
    // fake loader, the messages and the folder are destroyed.
    void TearDown() override { frame.reset(); }

    // A Config.txt that cannot be read gives "(none)", six bytes, while an empty file gives an
    // empty array. The tests rely on telling the two apart.
    QByteArray configBytes() const
    {
        return common::readWholeFile(folder.file(QStringLiteral("Config.txt"))).value_or("(none)");
    }
    // Panels are addressed from 1, as the status bar of the main workspace numbers them. The tests
    // use 1 to 7.
    QString panel(int i) const { return frame->formMain()->panel(i)->text(); }
    formWelcome *welcome() const { return frame->findChild<formWelcome *>(); }

    // Creates and shows the frame as the application does and runs events until the
    // start-up is done; `atWelcome` runs once the welcome window is up.
    void start(std::function<void(formWelcome *)> atWelcome = {})
    {
        // Assigning to the unique_ptr deletes any frame left from an earlier start, so each call
        // runs a whole start-up on a new frame.
        frame = app::createFrame();
        bool done = false;
        QObject::connect(frame.get(), &MDIForm1::startupFinished, [&] { done = true; });
        QTimer poll;
        // The timer keeps firing while the welcome stays visible, including inside atWelcome's own
        // event loops. seen makes the handler run once per start, and welcomes counts the starts
        // that showed it.
        bool seen = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            formWelcome *w = welcome();
            // Early ticks find no welcome yet, and a start with the welcome switched off never
            // shows one. Those ticks do nothing.
            if (seen || !w || !w->isVisible())
                return;
            seen = true;
            ++welcomes;
            if (atWelcome)
                atWelcome(w);
            else
                click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
        });
        // The timer starts before showMaximized because the start-up waits for the welcome in its
        // own nested event loop. Only a timer firing inside that loop can answer it.
        poll.start(5);
        frame->showMaximized();
        QElapsedTimer t;
        t.start();
        // Waits at most five seconds. A start-up that never emits startupFinished then fails
        // through the assertion below instead of hanging the suite.
        while (!done && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(done) << "the start-up did not finish";
    }

    TempProgramFolder folder;
    FakeLoader lib;
    ScriptedMessages msgs;
    std::unique_ptr<MDIForm1> frame;
    int welcomes = 0;
};

} // namespace

TEST_F(Startup, EmptyFolderWritesTheDefaultsAndGreets)
{
    // The program is changed while the welcome waits: New, after it, asks.
    lib.note = [this] { return QStringLiteral(" config %1").arg(configBytes().size()); };
    start([this](formWelcome *w) {
        lib.log << QStringLiteral("welcome");
        EXPECT_EQ(msgs.shown.size(), 0);
        // Marking the program as changed while the welcome waits makes the New that follows
        // "Aceptar" ask about saving. The queued No below answers that question.
        ed().ProgramChanged = true;
        msgs.answer(MsgAnswer::No);
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_EQ(configBytes(), defaultConfig());
    EXPECT_EQ(welcomes, 1);
    // The library opens before the defaults are written and is read after. Resizes
    // while the welcome waits check the library again.
    lib.log.removeDuplicates();
    const QString written = QStringLiteral(" config %1").arg(defaultConfig().size());
    // "config 0" means Config.txt read as zero bytes at the open; a missing file would give 6, the
    // length of "(none)". The read then sees the full default size, which proves the defaults were
    // written between the open and the read.
    EXPECT_EQ(lib.log, QStringList({QStringLiteral("start values"), QStringLiteral("open Clib_K3Q5_USB0.LIB config 0"),
                                    QStringLiteral("read") + written, QStringLiteral("check"),
                                    QStringLiteral("welcome")}));
    // The only box is New's question about saving. The welcome itself showed no box, which the
    // callback checked above.
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"));
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Question);

    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
    // Expected texts of panels 1 to 6, in order. Panel 7 is checked separately because it holds
    // text while hidden.
    const QStringList panels = {"USB", "Ladrillo: Ninguno", "Libreria: K3Q5", "Objetos:  1/ 1",
                                "Memoria: 0/255", "Editor: Normal"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(panel(i), panels[i - 1]);
        EXPECT_FALSE(frame->formMain()->panel(i)->isHidden());
    }
    EXPECT_TRUE(frame->formMain()->panel(7)->isHidden());
    EXPECT_EQ(frame->formMain()->panel(7)->text(), QStringLiteral("Cancelar Insertar"));
    EXPECT_FALSE(ed().ProgramChanged);
    EXPECT_EQ(prog().ProgLength, 1);
    // The basic interface that the default file records.
    for (int i : {5, 6, 7, 12, 13}) {
        EXPECT_FALSE(frame->toolbarButton(i)->isVisible()) << i;
        EXPECT_FALSE(frame->toolbarButton(i)->isEnabled()) << i;
    }
    for (int i : {1, 2, 3, 8, 10})
        EXPECT_TRUE(frame->toolbarButton(i)->isVisible()) << i;
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    // The main workspace sub-window fills the MDI viewport exactly.
    EXPECT_EQ(frame->formMainWindow()->geometry(), frame->mdiArea()->viewport()->rect());
}

// Ticking the welcome box turns line six from 0 to 1. The second start reads that 1 and shows no
// welcome and no box.
TEST_F(Startup, TickedWelcomeBoxKeepsTheWindowAwayNextTime)
{
    start([](formWelcome *w) {
        w->findChild<QCheckBox *>(QStringLiteral("chkDontShow"))->setChecked(true);
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_EQ(configBytes(), "1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n");

    // The frame and the editor state are reset and the counter cleared, so the second start reads
    // only what the first one wrote.
    frame.reset();
    resetEditorState();
    welcomes = 0;
    start();
    EXPECT_EQ(welcomes, 0);
    EXPECT_EQ(ed().Config.DontShows, 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Startup, WelcomeBoxTickedThenClearedWritesNothing)
{
    start([this](formWelcome *w) {
        // Config.txt is deleted while the welcome waits. If the Aceptar below wrote anything, the
        // file would reappear.
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Config.txt"))));
        QCheckBox *box = w->findChild<QCheckBox *>(QStringLiteral("chkDontShow"));
        box->setChecked(true);
        // The tick is undone before Aceptar, so DontShows ends at the 0 it started with. No change
        // means no write, and the file stays absent.
        box->setChecked(false);
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_EQ(configBytes(), "(none)");
    EXPECT_EQ(ed().Config.DontShows, 0);
}

// The welcome opens on "Aceptar": Enter presses it, from the box as well, and Escape
// closes the window as "Aceptar" does, the tick kept.
TEST_F(Startup, EnterAndEscapeCloseTheWelcomeLikeAceptar)
{
    // fromBox sends the key from the check box rather than from "Aceptar", which shows the key
    // works wherever the focus sits in the window.
    const struct {
        const char *what;
        bool fromBox;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Enter", false, Qt::Key_Return, Qt::NoModifier},
        {"Enter of the keypad", false, Qt::Key_Enter, Qt::KeypadModifier},
        {"Enter in the box", true, Qt::Key_Return, Qt::NoModifier},
        {"Escape", false, Qt::Key_Escape, Qt::NoModifier},
        {"Escape in the box", true, Qt::Key_Escape, Qt::NoModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString focused;
        bool stayedForOtherKeys = false, closedByKey = false;
        start([&](formWelcome *w) {
            // The frame must be the active window for focus and real key delivery. Otherwise
            // focusWidget would be null and the keys would be lost.
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            auto *box = w->findChild<QCheckBox *>(QStringLiteral("chkDontShow"));
            // Space ticks the box and leaves the window open.
            box->setFocus();
            // Space toggles the box and the letter key does nothing. stayedForOtherKeys requires
            // the window still open with the box ticked after both keys.
            QTest::keyClick(box, Qt::Key_Space);
            QTest::keyClick(box, Qt::Key_A);
            stayedForOtherKeys = w->isVisible() && box->isChecked();
            auto *accept = w->findChild<QPushButton *>(QStringLiteral("CmdAccept"));
            if (!c.fromBox)
                accept->setFocus();
            // The key goes to whichever widget holds the focus: "Aceptar" when it was focused just
            // above, the box otherwise.
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            closedByKey = !w->isVisible();
            // If the key failed to close the window, a click ends the wait anyway. The failure
            // then shows as closedByKey rather than as a start-up timeout.
            if (!closedByKey)
                click(accept);
        });
        EXPECT_EQ(focused.toStdString(), "CmdAccept");
        EXPECT_TRUE(stayedForOtherKeys);
        EXPECT_TRUE(closedByKey);
        // Every case ends with line six at 1 because the tick made with Space is kept, whether
        // Enter or Escape closed the window.
        EXPECT_EQ(configBytes(), "1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n");
        frame.reset();
        resetEditorState();
        // The file is removed so the next case starts again from an empty folder and shows the
        // welcome.
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Config.txt"))));
    }
}

TEST_F(Startup, ClickingElsewhereClosesTheWelcomeLikeAceptar)
{
    start([this](formWelcome *w) {
        w->findChild<QCheckBox *>(QStringLiteral("chkDontShow"))->setChecked(true);
        // Activating the main workspace sub-window takes the focus from the welcome. That closes
        // it as "Aceptar" would and keeps the tick.
        frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
    });
    EXPECT_EQ(welcome(), nullptr);
    EXPECT_EQ(ed().Config.DontShows, 1);
    // Matches the end of line five, a sixth line of 1, and the start of the library path line. It
    // assumes the default path begins with "/".
    EXPECT_TRUE(configBytes().contains("\r\n1\r\n/"));
}

TEST_F(Startup, ResizeDuringTheWelcomeWaitDoesNotStartAgain)
{
    start([this](formWelcome *w) {
        // Restoring the frame while the welcome waits: the frame is maximised again and the
        // welcome stays up, without the start-up running a second time.
        frame->showNormal();
        runEventsFor(50);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_TRUE(w->isVisible());
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_EQ(welcomes, 1);
    // A single open and a single read prove no restart. There are at least two checks: the one in
    // the start-up and one from the resize.
    EXPECT_EQ(lib.log.filter(QStringLiteral("open")).size(), 1);
    EXPECT_EQ(lib.log.filter(QStringLiteral("read")).size(), 1);
    EXPECT_GE(lib.log.filter(QStringLiteral("check")).size(), 2);
    EXPECT_EQ(ed().FirstResize, 0);
}

TEST_F(Startup, NoLibraryOpensSkipsTheRestAndStillStartsANewProgram)
{
    // With no path the fake loader can open, the start-up reports the failure and skips reading,
    // checking, writing defaults and the welcome.
    lib.opens.clear();
    start();
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::None);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Resize: ") + folder.file(QStringLiteral("Config.txt")) +
                                      QStringLiteral(" - 53 no se encuentra ") + defaultLibraryPath());
    EXPECT_EQ(welcomes, 0);
    EXPECT_EQ(lib.log.filter(QStringLiteral("read")).size(), 0);
    // The defaults were not written, so the next start takes them again.
    EXPECT_EQ(configBytes(), QByteArray());
    EXPECT_EQ(panel(4), QStringLiteral("Objetos:  1/ 1"));
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
    EXPECT_TRUE(frame->formMainWindow()->isVisible());
}

TEST_F(Startup, BrokenLibraryIsReportedWithItsLine)
{
    // The broken line text is passed through to the box unchanged, after the file name and the
    // code.
    lib.brokenLine = QStringLiteral("Linea 12: SET X 1 ARGVOID");
    start();
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Resize: ") + folder.file(QStringLiteral("Config.txt")) +
                                      QStringLiteral(" - 5 Linea 12: SET X 1 ARGVOID"));
    // Unlike a failed open, a broken library still lets the defaults be written.
    EXPECT_EQ(configBytes(), defaultConfig());
    EXPECT_EQ(welcomes, 0);
    EXPECT_EQ(panel(3), QStringLiteral("Libreria: Desconocido"));
    EXPECT_EQ(panel(5), QStringLiteral("Memoria: 0/???"));
}

TEST_F(Startup, MismatchedLibraryIsReportedBeforeTheWelcomeAndAtEveryResize)
{
    // The library opens and reads but fails its check. The box comes before the welcome, so before
    // holds at least 1 once the welcome is up.
    lib.matches = false;
    int before = -1;
    start([&](formWelcome *w) {
        before = static_cast<int>(msgs.shown.size());
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_GE(before, 1);
    ASSERT_GE(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Falla en la Libreria de Datos de Compilacion!"));
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);

    const qsizetype shown = msgs.shown.size();
    // Minimising is another resize, and each resize checks the library again, so one more box is
    // expected.
    frame->showMinimized();
    runEventsFor(50);
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_EQ(msgs.shown.size(), shown + 1);
}

// A configured library missing at this start (on a stick not plugged in): the default
// library serves this start, one box says so with the path, and Config.txt keeps naming
// the configured one, which the next start opens once it is there.
TEST_F(Startup, AConfiguredLibraryThatCannotBeOpenedIsSaidAndKept)
{
    const QString configured = QStringLiteral("/nowhere/Otra.LIB");
    // Line six is 1, so no welcome shows. Line two is 2, line three 0, and lines four and five 1,
    // which selects the full interface checked below.
    const QByteArray lines = "1\r\n2\r\n0\r\n1\r\n1\r\n1\r\n" + configured.toUtf8() + "\r\n\r\n";
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), lines).ok());
    start();
    EXPECT_EQ(welcomes, 0);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Error al Abrir la Libreria!\r\n") + configured +
                                      QStringLiteral("\r\nno se encuentra ") + configured +
                                      QStringLiteral("\r\nSe usa la Libreria ") + defaultLibraryPath());
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Exclamation);
    // Only the configured file is opened through the log's "open" entry, while lib.loaded names
    // the default. The fallback therefore shows in what was loaded, not in an open entry.
    EXPECT_EQ(lib.log.filter(QStringLiteral("open")), QStringList{QStringLiteral("open Otra.LIB")});
    EXPECT_EQ(lib.loaded, defaultLibraryPath());
    EXPECT_EQ(panel(3), QStringLiteral("Libreria: K3Q5"));
    // The setting keeps naming the configured library, and the file is not rewritten with the
    // default, so a later start with the file present uses it.
    EXPECT_EQ(ed().Config.CLibFile, configured);
    EXPECT_EQ(configBytes(), lines);
    for (int i : {5, 6, 7, 12, 13})
        EXPECT_TRUE(frame->toolbarButton(i)->isVisible()) << i;

    frame.reset();
    resetEditorState();
    msgs.shown.clear();
    // Now the configured file can be opened: the next start loads it with no box and still leaves
    // Config.txt as it was.
    lib.opens << configured;
    start();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(lib.loaded, configured);
    EXPECT_EQ(configBytes(), lines);
}

TEST_F(Startup, UnreadableLineSixNoLongerStopsEveryStart)
{
    // Line six holds a value the start-up does not keep. The welcome shows as if it were 0, and
    // the file is rewritten as the CRLF defaults with the eighth line added.
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")),
                                       "1\n1\n1\n0\n0\n99999\n" + defaultLibraryPath().toUtf8()).ok());
    start();
    EXPECT_EQ(welcomes, 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(configBytes(), defaultConfig());
}

// A program folder that cannot be written (a read-only installation, a full disk):
// Config.txt is written only when its lines change (line ends are no change: a file
// saved with other line ends stays as the user left it), a failed write is reported
// once with the file and the reason and keeps the file, and the library is read and
// checked.
TEST_F(Startup, AConfigFileThatCannotBeWrittenNeverStopsTheStartUp)
{
    struct Case {
        const char *name;
        QByteArray config;
        bool reported;
    };
    // In use: line two 2 for ComInUse and line six 1 for DontShows, which the assertions at the
    // end of the loop read back.
    const QByteArray lines = "1\r\n2\r\n0\r\n1\r\n1\r\n1\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n";
    const Case cases[] = {
        {"the lines it would write", lines, false},
        {"line feeds only", QByteArray(lines).replace("\r\n", "\n"), false},
        {"carriage returns only", QByteArray(lines).replace("\r\n", "\r"), false},
        {"without the empty eighth line", lines.chopped(2), false},
        {"an unreadable second digit", QByteArray(lines).replace("1\r\n2\r\n", "1\r\n2x\r\n"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh frame from clean state, with an empty log and no boxes.
        frame.reset();
        resetEditorState();
        lib.log.clear();
        msgs.shown.clear();
        ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), c.config).ok());
        {
            // While this limit is in force every write fails. It is lifted at the end of the
            // block, before the assertions read the file.
            testing_support::FileSizeLimit full(1);
            start();
        }
        // The file is never replaced by a failed or skipped write: it keeps its original bytes,
        // line ends included.
        EXPECT_EQ(configBytes(), c.config);
        ASSERT_EQ(msgs.shown.size(), c.reported ? 1 : 0);
        if (c.reported) {
            const QString prefix = QStringLiteral("Resize: ") + folder.file(QStringLiteral("Config.txt")) +
                                   QStringLiteral(" - 75 ");
            // The message must carry a reason after the prefix, not just the file and the code.
            EXPECT_TRUE(msgs.shown[0].text.startsWith(prefix) && msgs.shown[0].text.size() > prefix.size())
                << msgs.shown[0].text.toStdString();
        }
        EXPECT_EQ(lib.log.filter(QStringLiteral("read")).size(), 1);
        EXPECT_GE(lib.log.filter(QStringLiteral("check")).size(), 1);
        EXPECT_EQ(panel(3), QStringLiteral("Libreria: K3Q5"));
        // What the file holds is in use: no welcome, the full interface, the serial port.
        EXPECT_EQ(welcomes, 0);
        EXPECT_EQ(ed().Config.DontShows, 1);
        EXPECT_EQ(ed().Config.ComInUse, 2);
        EXPECT_TRUE(frame->toolbarButton(5)->isVisible());
    }
}

// A damaged example list is noticed and the start-up goes on: the library is checked,
// the welcome greets and New runs.
TEST_F(Startup, ADamagedExampleListNeverStopsTheStartUp)
{
    // The second entry starts with a letter where the first starts with a digit. The box names the
    // list file, and the start-up carries on.
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("zk_list1.txt")),
                                       "0 uno.gtf%uno.txt%Uno\r\nA mal.gtf%mal.txt%Mal\r\n").ok());
    start();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.startsWith(folder.file(QStringLiteral("zk_list1.txt"))));
    EXPECT_EQ(lib.log.filter(QStringLiteral("read")).size(), 1);
    EXPECT_GE(lib.log.filter(QStringLiteral("check")).size(), 1);
    EXPECT_EQ(welcomes, 1);
    // FirstResize is back at 0, as after any start-up that ran to its end.
    EXPECT_EQ(ed().FirstResize, 0);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
    EXPECT_EQ(prog().ProgLength, 1);
}

// A library that fails its check, and the window manager's maximise arriving while its
// box is open: one box, not two stacked.
// A file far larger than Config.txt or the example list can be (a huge sparse file) is
// refused by its size and reported once; the start-up goes on with the defaults.
TEST_F(Startup, AHugeConfigOrExampleListNeverStopsTheStartUp)
{
    struct Case {
        const char *file;
        qint64 size;
        QString reportedAs; // the message begins with it
        qint64 bound;
    };
    const QString config = folder.file(QStringLiteral("Config.txt"));
    const QString list = folder.file(QStringLiteral("zk_list1.txt"));
    // Each file is tried just past its bound and at 64 GiB (64 << 30 = 68,719,476,736 bytes). The
    // size is refused from its length before any read.
    const Case cases[] = {
        {"Config.txt", kMaxConfigBytes + 1, QStringLiteral("Resize: ") + config + QStringLiteral(" - 75 "),
         kMaxConfigBytes},
        {"Config.txt", qint64(64) << 30, QStringLiteral("Resize: ") + config + QStringLiteral(" - 75 "),
         kMaxConfigBytes},
        {"zk_list1.txt", kMaxExampleListBytes + 1, list + QStringLiteral("\r\n"), kMaxExampleListBytes},
        {"zk_list1.txt", qint64(64) << 30, list + QStringLiteral("\r\n"), kMaxExampleListBytes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.size) + " bytes");
        frame.reset();
        resetEditorState();
        msgs.shown.clear();
        welcomes = 0;
        // Both files are removed so that only the file under test is present, and the other one
        // takes its defaults.
        QFile::remove(config);
        QFile::remove(list);
        // The file holds "1\r\n" and is extended to the full size as a sparse file, so the 64 GiB
        // case takes almost no disk.
        ASSERT_TRUE(testing_support::sparseFile(folder.file(QString::fromLatin1(c.file)), "1\r\n", c.size));
        start();
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].text,
                  c.reportedAs + QString::fromUtf8("El archivo es demasiado largo: tiene %1 bytes, mas de los %2 que puede "
                                                   "tener.")
                                     .arg(c.size)
                                     .arg(c.bound));
        // The refused Config.txt, or the missing one in the list cases, ends as the written
        // defaults.
        EXPECT_EQ(configBytes(), defaultConfig());
        EXPECT_EQ(welcomes, 1);
        EXPECT_EQ(prog().ProgLength, 1);
    }
}

// A Config.txt or a zk_list1.txt that is not a regular file (a FIFO, a link to a device
// that keeps settings from being kept) never holds the start-up: nothing waits for it,
// it is said once with what it is and left as it was, and the main window comes up.
TEST_F(Startup, AConfigOrExampleListThatIsNotAFileNeverHoldsTheStartUp)
{
    struct Case {
        const char *what;
        const char *file;
        bool device; // else a FIFO
        QString reportedAs; // the message begins with it
        const char *reason;
    };
    const QString config = folder.file(QStringLiteral("Config.txt"));
    const QString list = folder.file(QStringLiteral("zk_list1.txt"));
    const Case cases[] = {
        {"Config.txt a FIFO", "Config.txt", false, QStringLiteral("Resize: ") + config + QStringLiteral(" - 75 "),
         "Es una tuberia (FIFO), no un archivo"},
        {"Config.txt a link to a device", "Config.txt", true,
         QStringLiteral("Resize: ") + config + QStringLiteral(" - 75 "), "Es un dispositivo, no un archivo"},
        {"zk_list1.txt a FIFO", "zk_list1.txt", false, list + QStringLiteral("\r\n"),
         "Es una tuberia (FIFO), no un archivo"},
    };
    QTemporaryDir devices;
    // lstat reports the node itself, not what a link points to. It shows whether the FIFO or the
    // device is still there after the start-up.
    const auto kindOf = [](const QString &path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? std::optional<struct stat>(st) : std::nullopt;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frame.reset();
        resetEditorState();
        msgs.shown.clear();
        welcomes = 0;
        QFile::remove(config);
        QFile::remove(list);
        const QString at = folder.file(QString::fromLatin1(c.file));
        // A device cannot be made inside the program folder, so it is made in a separate temporary
        // folder and Config.txt becomes a symbolic link to it.
        const QString node = c.device ? devices.filePath(QStringLiteral("null")) : at;
        QFile::remove(node);
        if (c.device) {
            // Making the device can fail without root. The case is then skipped, but only after
            // asserting the process is not root.
            if (!testing_support::makeNullDevice(node)) {
                ASSERT_NE(::geteuid(), 0u);
                continue;
            }
            ASSERT_TRUE(QFile::link(node, at));
        } else {
            ASSERT_TRUE(testing_support::makeFifo(node));
        }
        {
            // A device opens for any writer: only a FIFO tells a reader waiting.
            std::optional<testing_support::StuckReaderGuard> guard;
            // Only the FIFO case installs the guard; it records whether a reader blocked on the
            // pipe.
            if (!c.device)
                guard.emplace(node);
            start();
            // A blocked reader would have held the start-up, so the guard must never have seen
            // one.
            EXPECT_FALSE(guard && guard->readerWasStuck());
        }
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].text, c.reportedAs + QString::fromUtf8(c.reason));
        const std::optional<struct stat> left = kindOf(node);
        ASSERT_TRUE(left);
        if (c.device) {
            // The node must still be a character device with the same device numbers, and
            // Config.txt still a link, so nothing replaced either.
            EXPECT_TRUE(S_ISCHR(left->st_mode) && left->st_rdev == makedev(1, 3));
            EXPECT_TRUE(QFileInfo(at).isSymLink());
        } else {
            EXPECT_TRUE(S_ISFIFO(left->st_mode));
        }
        EXPECT_EQ(welcomes, 1);
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
        EXPECT_EQ(prog().ProgLength, 1);
        // Removes the FIFO or the link, so the next case creates its own node.
        QFile::remove(at);
    }
}

// A Config.txt written whose folder could not be synced holds the new lines: each of
// its writers tells it as every file's writer does, an "Aviso" with the exclamation
// icon, never as a failure of the start-up or of the mode buttons.
TEST_F(Startup, AConfigWrittenButNotMadeSureOfIsAWarningAsForEveryFile)
{
    const QString config = folder.file(QStringLiteral("Config.txt"));
    // The same text is expected from every writer. Only the file name and the system reason for
    // EIO are filled in.
    const QString warning = QStringLiteral("El archivo %1 se guardo, pero no se pudo confirmar que quedara grabado en el "
                                           "disco: %2")
                                .arg(config, common::systemReason(EIO));
    const struct {
        const char *what;
        // The writers run in this order and depend on it. The first one creates and starts the
        // frame that the later ones use.
        std::function<void()> write;
    } writers[] = {
        {"the start-up's defaults", [&] {
             start();
             EXPECT_EQ(configBytes(), defaultConfig());
         }},
        {"a mode button", [&] { click(frame->formMain()->findChild<QToolButton *>(QStringLiteral("optSysMode(0)"))); }},
        {"the settings stored", [&] {
             // A changed DontShows makes StoreConfig write the file; an unchanged one might write
             // nothing.
             ed().Config.DontShows = 3;
             frame->StoreConfig();
         }},
        {"the file read again", [&] {
             // A line it reads otherwise than it writes: read, it is written again.
             ASSERT_TRUE(common::writeWholeFile(config, QByteArray(configBytes()).replace("\r\n1\r\n", "\r\n1x\r\n"))
                             .ok());
             frame->OpenConfig();
         }},
    };
    for (const auto &[what, write] : writers) {
        SCOPED_TRACE(what);
        msgs.shown.clear();
        {
            // Folder syncs fail with EIO only inside this scope. The file write itself still
            // succeeds.
            const testing_support::FolderSyncFailure failing(EIO);
            write();
        }
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(msgs.shown[0].text, warning);
        // After each writer the file holds exactly what the current settings serialise to, so the
        // new lines were kept despite the warning.
        EXPECT_EQ(configBytes(), serializeConfig(ed().Config));
    }
}

// A Config.txt past its bound whose seven lines are whole (notes added below them):
// the start-up takes the library, the interface and the flags without a word, and
// neither it nor an unchanged "Aceptar" of the settings replaces the file.
TEST_F(Startup, AConfigLongerThanItsBoundKeepsItsSevenLines)
{
    const QString configured = folder.file(QStringLiteral("Otra.LIB"));
    lib.opens << configured;
    // The lines map as follows: two is ComInUse 2, three is ShowEmptyIcons off, four is
    // StoreScrFile on, five is FullMode on, six is DontShows 3, and seven is the library path.
    QByteArray config = "1\r\n2\r\n0\r\n1\r\n1\r\n3\r\n" + configured.toUtf8() + "\r\n\r\n";
    // Each note adds 20 bytes until the file passes 70 KiB (71,680 bytes), with the seven lines
    // whole at its head.
    while (config.size() < 70 * 1024)
        config += "notas del profesor\r\n";
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), config).ok());
    start();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(welcomes, 0);
    EXPECT_EQ(lib.loaded, configured);
    const AppConfig &c = ed().Config;
    EXPECT_EQ(c.CLibFile, configured);
    EXPECT_EQ(c.ComInUse, 2);
    EXPECT_FALSE(c.ShowEmptyIcons);
    EXPECT_TRUE(c.StoreScrFile);
    EXPECT_TRUE(c.FullMode);
    EXPECT_EQ(c.DontShows, 3);
    EXPECT_TRUE(frame->toolbarButton(5)->isVisible());
    EXPECT_EQ(configBytes(), config);

    frame->menuAction(QStringLiteral("mnuConfig"))->trigger();
    auto *settings = frame->mdiArea()->findChild<QWidget *>(QStringLiteral("formScreenGlobalCfg"));
    ASSERT_NE(settings, nullptr);
    click(settings->findChild<QPushButton *>(QStringLiteral("cmdOk")));
    // Closing the settings window deletes it later. Flushing deferred deletes lets the lookup
    // below prove it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->mdiArea()->findChild<QWidget *>(QStringLiteral("formScreenGlobalCfg")), nullptr);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(ed().Config.CLibFile, configured);
    // The unchanged "Aceptar" left the long file byte for byte, notes included.
    EXPECT_EQ(configBytes(), config);
}

TEST_F(Startup, OneLibraryFailureBoxWhileTheMaximiseArrives)
{
    // Answers as a box would, while the frame's size changes under it.
    class ResizingMessages final : public common::MessageService {
    public:
        // Installs itself as the message service for its lifetime and restores the previous one,
        // the fixture's scripted messages, in its destructor.
        explicit ResizingMessages(std::function<void()> whileOpen)
            : whileOpen_(std::move(whileOpen)), previous_(common::setMessageService(this))
        {
        }
        ~ResizingMessages() override { common::setMessageService(previous_); }
        // Records the text and runs whileOpen_ as if the box were on screen, then answers Ok for
        // every box.
        common::MsgAnswer show(const QString &, const QString &text, common::MsgIcon, common::MsgButtons) override
        {
            texts << text;
            whileOpen_();
            return common::MsgAnswer::Ok;
        }
        QStringList texts;

    private:
        std::function<void()> whileOpen_;
        common::MessageService *previous_;
    };
    // The library fails its check, so the start-up shows the failure box, and while that box is
    // "open" the frame is restored and shrunk.
    lib.matches = false;
    bool resized = false;
    ResizingMessages boxes([&] {
        // Only the first box resizes. Boxes raised during the events run below return at once
        // instead of nesting another resize.
        if (std::exchange(resized, true))
            return;
        frame->showNormal();
        frame->resize(frame->width() - 50, frame->height() - 50);
        runEventsFor(50);
    });
    int before = -1;
    start([&](formWelcome *w) {
        // A resize that comes only after the box, while the welcome waits: the same
        // start shows no second one.
        frame->showNormal();
        // A resize after the box, while the welcome waits, must not raise a second failure box for
        // this start; before captures the count at that point.
        runEventsFor(50);
        before = static_cast<int>(boxes.texts.size());
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    // One failure box in all: the maximise arriving under the open box and the later restore both
    // found the check already reported.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(boxes.texts.count(QStringLiteral("Falla en la Libreria de Datos de Compilacion!")), 1);
    EXPECT_TRUE(frame->isMaximized());
}

// Everything on the right of the grid lies inside the workspace, past the scroll bar,
// each picture whole.
void expectRightColumnInside(formMain *w)
{
    const QRect inside = w->rect();
    const QScrollBar *scroll = w->scrbarGrafo();
    EXPECT_TRUE(inside.contains(scroll->geometry()));
    // Five robot pictures lie right of the scroll bar, fully inside the workspace, and each label
    // is at least as large as its pixmap.
    for (int i = 0; i < 5; ++i) {
        const auto *e = w->findChild<QLabel *>(QStringLiteral("imgRobotCenter(%1)").arg(i));
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_GT(e->geometry().left(), scroll->geometry().right());
        EXPECT_TRUE(inside.contains(e->geometry()));
        EXPECT_GE(e->width(), e->pixmap().width());
        EXPECT_GE(e->height(), e->pixmap().height());
    }
    // The two interface-mode buttons stay inside the workspace as well.
    for (int i = 0; i < 2; ++i) {
        const auto *m = w->findChild<QToolButton *>(QStringLiteral("optSysMode(%1)").arg(i));
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(inside.contains(m->geometry())) << i;
    }
}

// The window manager maximises the frame some time after it first shows, and its size
// may change later: the workspace follows each size, and the welcome window placed
// before the frame had its size is centred again.
TEST_F(Startup, WorkspaceAndWelcomeFollowTheFramesSize)
{
    QPoint welcomeAt, wanted;
    start([&](formWelcome *w) {
        QMdiSubWindow *sub = common::childFrame(w);
        // The welcome is pushed to the corner and the frame shrunk by 100 pixels each way. The
        // frame then maximises again, and the welcome must follow to the new centre.
        sub->move(0, 0);
        frame->resize(frame->width() - 100, frame->height() - 100);
        const auto centre = [&] {
            // The horizontal centre is at half the width, the vertical one at height/2.5. For a
            // 1000×800 frame and a 400×200 welcome this gives (300, 220).
            return QPoint(int(frame->width() / 2.0 - sub->width() / 2.0), int(frame->height() / 2.5 - sub->height() / 2.0));
        };
        // The frame is maximised again, then the welcome follows: give a busy machine time.
        QElapsedTimer t;
        t.start();
        runEventsFor(50);
        // Polls for up to 3 s until the welcome reaches the centre computed from the frame's
        // current size.
        while (sub->pos() != centre() && t.elapsed() < 3000)
            runEventsFor(20);
        welcomeAt = sub->pos();
        wanted = centre();
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    EXPECT_EQ(welcomeAt, wanted);
    formMain *w = frame->formMain();
    // MainAreaWidth is kept in twips of the workspace's pixel width.
    EXPECT_EQ(ed().MainAreaWidth, common::pxToTwips(w->width()));
    expectRightColumnInside(w);

    // The workspace given another size, as the frame does once its own changed.
    frame->formMainWindow()->resize(640, 560);
    runEventsFor(20);
    ASSERT_EQ(w->size(), QSize(640, 560));
    EXPECT_EQ(ed().MainAreaWidth, common::pxToTwips(640));
    EXPECT_EQ(ed().MainAreaHeight, common::pxToTwips(560));
    expectRightColumnInside(w);
}

// The interface-mode buttons show their pictures at their size and say which mode
// each one gives; the welcome window has no title bar to minimise, maximise or close.
TEST_F(Startup, ModeButtonsAndTheWelcomeFrame)
{
    Qt::WindowFlags welcomeFlags;
    start([&](formWelcome *w) {
        welcomeFlags = common::childFrame(w)->windowFlags();
        click(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")));
    });
    // The welcome's frame is frameless and has none of the title-bar hints, so it cannot be
    // minimised, maximised or closed from a title bar.
    EXPECT_TRUE(welcomeFlags & Qt::FramelessWindowHint);
    EXPECT_FALSE(welcomeFlags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                 Qt::WindowCloseButtonHint));
    const char *tips[2] = {"Interfaz Completa", "Interfaz Basica"};
    for (int i = 0; i < 2; ++i) {
        const auto *m = frame->formMain()->findChild<QToolButton *>(QStringLiteral("optSysMode(%1)").arg(i));
        ASSERT_NE(m, nullptr);
        // Icons are 48×48, and each button is at least that large, so no picture is clipped.
        EXPECT_EQ(m->iconSize(), QSize(48, 48));
        EXPECT_GE(m->width(), 48);
        EXPECT_GE(m->height(), 48);
        EXPECT_EQ(m->toolTip(), QString::fromUtf8(tips[i]));
    }
}

// The mode button's write that fails names Config.txt, as every writer of it does,
// and leaves the file as it was.
TEST_F(Startup, AModeThatCannotBeKeptNamesConfigTxt)
{
    start();
    msgs.shown.clear();
    const QByteArray before = configBytes();
    {
        // With writes failing, the mode button's store reports EFBIG. Its text names the file and
        // the code with no "Resize: " prefix, which only the start-up adds.
        testing_support::FileSizeLimit full(1);
        click(frame->formMain()->findChild<QToolButton *>(QStringLiteral("optSysMode(0)")));
    }
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(msgs.shown[0].text, folder.file(QStringLiteral("Config.txt")) + QStringLiteral(" - 75 ") +
                                      common::systemReason(EFBIG));
    EXPECT_EQ(configBytes(), before);
}

TEST_F(Startup, RestoredFrameIsMaximisedAgain)
{
    start();
    const qsizetype checks = lib.log.filter(QStringLiteral("check")).size();
    // Restoring after the start-up maximises the frame again and checks the library again, but
    // shows no second welcome.
    frame->showNormal();
    runEventsFor(50);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_GT(lib.log.filter(QStringLiteral("check")).size(), checks);
    EXPECT_EQ(welcomes, 1);
}

TEST_F(Startup, NewProgram)
{
    start();
    struct Case {
        const char *name;
        bool changed;
        MsgAnswer answer;
        bool saves;
        bool reset;
    };
    // In the last case the user answers Yes but the save is cancelled, so New stops and the
    // program and its changed flag stay.
    const Case cases[] = {
        {"unchanged: no question", false, MsgAnswer::No, false, true},
        {"changed, No", true, MsgAnswer::No, false, true},
        {"changed, Yes and saved", true, MsgAnswer::Yes, true, true},
        {"changed, Yes but not saved keeps the program", true, MsgAnswer::Yes, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        msgs.shown.clear();
        int saves = 0;
        // New must ask for "save as". Its return value decides whether New goes on after a Yes.
        frame->setSaveProgram([&](bool saveAs) {
            EXPECT_TRUE(saveAs);
            ++saves;
            return c.saves;
        });
        ed().ProgramChanged = c.changed;
        ed().ProgramTitle = QStringLiteral("Otro.gtf");
        // Clearing the objects panel makes the reset's rewrite of it visible below.
        program::setObjectsPanel(QString());
        if (c.changed)
            msgs.answer(c.answer);
        frame->mnuFileNuevo_Click();
        EXPECT_EQ(msgs.shown.size(), c.changed ? 1 : 0);
        EXPECT_EQ(saves, c.changed && c.answer == MsgAnswer::Yes ? 1 : 0);
        EXPECT_EQ(ed().ProgramTitle, c.reset ? QStringLiteral("Mi Programa.gtf") : QStringLiteral("Otro.gtf"));
        // A reset program is unchanged; a kept one is still marked changed.
        EXPECT_EQ(ed().ProgramChanged, !c.reset);
        if (c.reset) {
            EXPECT_EQ(ed().ProgramPath, folder.file(QStringLiteral("Mi Programa.gtf")));
            EXPECT_EQ(panel(4), QStringLiteral("Objetos:  1/ 1"));
            EXPECT_TRUE(ed().EditorReturned);
        }
    }
}

TEST_F(Startup, NewShowsTheLinkAndTheLibraryAsTheyStand)
{
    start();
    lib.libMem = 0;
    // New reads the open USB link as it stands: "Conectado!" and BrickLinkOn while it is open,
    // "Conectar" and off once it is closed.
    brick::ls().UsbLinkOpen = true;
    frame->mnuFileNuevo_Click();
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectado!"));
    EXPECT_TRUE(brick::ls().BrickLinkOn);
    EXPECT_EQ(panel(5), QStringLiteral("Memoria: 0/???"));

    brick::ls().UsbLinkOpen = false;
    frame->mnuFileNuevo_Click();
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Conectar"));
    EXPECT_FALSE(brick::ls().BrickLinkOn);

    prog().AutoConnect = true;
    bool flag = false;
    // With AutoConnect on, ConnectTool sets the flag and the button reads "Automatico".
    frame->ConnectTool(flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(frame->toolbarButton(10)->text(), QStringLiteral("Automatico"));
}

TEST_F(Startup, ToolbarButtonsAndInterfaceMode)
{
    // Toolbar captions and tips are in place right after creation, with no start-up run.
    frame = app::createFrame();
    struct Button { int index; const char *key, *caption, *tip; };
    const Button buttons[] = {
        {1, "New", "Nuevo", "Comenzar un Nuevo Programa"},
        {2, "Open", "Abrir", "Abrir un Programa Existente"},
        {3, "Save", "Guardar", "Guardar el Programa Actual"},
        {5, "Run", "Ejecutar", "Ejecutar el Programa Guardado en el Ladrillo"},
        {6, "Compi", "Compilar", "Covertir el Programa de Grafos en Codigo-Ladrillo"},
        {7, "Send", "Grabar", "Envia el Programa al Ladrillo"},
        {8, "CompiSend", "CompiGraba", "Compila, Envia Programa al Ladrillo y lo Ejecuta"},
        {10, "Conect", "Conectar", "Iniciar Conexion con el Ladrillo"},
        {12, "Monitor", "Monitor", "Monitor de Comunicacion para Aplicacion"},
        {13, "Consola", "Tester", "Consola de prueba desde PC"},
    };
    for (const Button &b : buttons) {
        QAction *a = frame->toolbarButton(b.index);
        ASSERT_NE(a, nullptr) << b.index;
        EXPECT_FALSE(a->isSeparator());
        EXPECT_EQ(a->objectName(), QString::fromUtf8(b.key));
        EXPECT_EQ(a->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(b.tip));
    }
    // Indices 4, 9 and 11 are separators, which is why the buttons above skip them.
    for (int i : {4, 9, 11})
        EXPECT_TRUE(frame->toolbarButton(i)->isSeparator()) << i;

    // The palette buttons are found by name wherever the workspace holds them.
    QWidget *tool = frame->formMain()->findChild<QWidget *>(QStringLiteral("imgTools(3)"));
    ASSERT_NE(tool, nullptr);
    frame->show();
    // The basic interface hides and disables the palette tool. The full one shows it and enables
    // the five buttons the basic one hid.
    frame->InterfaceMode(false);
    EXPECT_TRUE(tool->isHidden());
    EXPECT_FALSE(tool->isEnabled());
    frame->InterfaceMode(true);
    EXPECT_FALSE(tool->isHidden());
    for (int i : {5, 6, 7, 12, 13}) {
        EXPECT_TRUE(frame->toolbarButton(i)->isVisible());
        EXPECT_TRUE(frame->toolbarButton(i)->isEnabled());
    }
}

TEST_F(Startup, MonitorWarningTickAndCerrar)
{
    start();
    // Each run shows the warning and waits in showAndWait. The zero-time single shot runs inside
    // that wait and ends it with "Cerrar".
    const auto run = [this](bool tick, bool activateOther) {
        QMdiSubWindow *sub = formMonitorWarning::create(frame.get());
        EXPECT_FALSE(ed().DialogDone);
        EXPECT_EQ(sub->widget()->windowTitle(), QStringLiteral("Aviso!"));
        // No close box: "Cerrar" is the only way out, and it opens the monitor.
        EXPECT_FALSE(sub->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        QTimer::singleShot(0, sub, [=, this] {
            if (tick)
                sub->findChild<QCheckBox *>(QStringLiteral("chkDontShow"))->setChecked(true);
            if (activateOther) {
                // Activating the workspace must leave the warning visible and last in stacking
                // order, on top of the other sub-windows.
                frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
                EXPECT_TRUE(sub->isVisible());
                QCoreApplication::processEvents();
                EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), sub);
            }
            click(sub->findChild<QPushButton *>(QStringLiteral("cmdClose")));
        });
        frame->showAndWait(sub, 2.5);
        EXPECT_TRUE(ed().DialogDone);
    };
    run(false, true);
    // Without a tick, Cerrar writes nothing and the file keeps the defaults. With a tick, line six
    // becomes 2.
    EXPECT_EQ(configBytes(), defaultConfig());
    run(true, false);
    EXPECT_EQ(configBytes(), "1\r\n1\r\n1\r\n0\r\n0\r\n2\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n");
}

// The warning opens on "Cerrar": Enter presses it, from the box as well, and Escape
// closes the window as "Cerrar" does, the tick kept.
TEST_F(Startup, EnterAndEscapeCloseTheMonitorWarningLikeCerrar)
{
    start();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const struct {
        const char *what;
        bool fromBox;
        Qt::Key key;
    } cases[] = {
        {"Enter", false, Qt::Key_Return},
        {"Enter in the box", true, Qt::Key_Return},
        {"Escape", false, Qt::Key_Escape},
        {"Escape in the box", true, Qt::Key_Escape},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // DontShows is cleared and the file removed, so every case writes line six afresh and the
        // check below sees that case's own write.
        ed().Config.DontShows = 0;
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Config.txt"))));
        QMdiSubWindow *sub = formMonitorWarning::create(frame.get());
        QString focused;
        QTimer::singleShot(0, sub, [&, sub] {
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            auto *box = sub->findChild<QCheckBox *>(QStringLiteral("chkDontShow"));
            box->setChecked(true);
            if (c.fromBox)
                box->setFocus();
            QTest::keyClick(QApplication::focusWidget(), c.key);
        });
        // Ends as soon as the window closes; a key that does nothing lets it run out.
        QTimer::singleShot(2000, sub, [sub] { sub->close(); });
        EXPECT_TRUE(frame->showAndWait(sub, 2.5));
        EXPECT_EQ(focused.toStdString(), "cmdClose");
        EXPECT_EQ(configBytes(), "1\r\n1\r\n1\r\n0\r\n0\r\n2\r\n" + defaultLibraryPath().toUtf8() + "\r\n\r\n");
    }
}

// The menu shows the warning and opens the monitor after its Cerrar; the toolbar, and
// the menu once the warning is switched off, open the monitor at once.
TEST_F(Startup, MonitorOpensAfterItsWarning)
{
    start();
    QMdiArea *area = frame->mdiArea();
    const auto monitor = [area] { return common::openChild(area, QStringLiteral("formScreenMonitor")); };
    // Closed warnings are deleted later, so deferred deletes are flushed before counting the live
    // ones.
    const auto warnings = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame->findChildren<formMonitorWarning *>().size();
    };
    bool shown = false;
    // Runs inside the menu's wait for the warning. The monitor must not exist yet, and Cerrar then
    // lets it open.
    QTimer::singleShot(0, frame.get(), [&] {
        auto *w = frame->findChild<formMonitorWarning *>();
        ASSERT_NE(w, nullptr);
        shown = w->isVisible();
        EXPECT_EQ(monitor(), nullptr) << "the monitor waits for the warning";
        EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("lblText"))->text(),
                  QStringLiteral("Para utilizar esta aplicacion primero deberas cargar en el Vantelo un programa de "
                                 "comunicacion, en ejemplos del manual encontraras dos:\n\n- Medir nivel de luz\n"
                                 "- Controlar motores desde PC"));
        // The warning's frame has the size of 7665×2565 twips converted to pixels.
        EXPECT_EQ(w->parentWidget()->size(), common::twipsSize(7665, 2565));
        click(w->findChild<QPushButton *>(QStringLiteral("cmdClose")));
    });
    frame->menuAction(QStringLiteral("mnuTextMonitor"))->trigger();
    EXPECT_TRUE(shown);
    ASSERT_NE(monitor(), nullptr);
    common::closeChild(monitor());
    EXPECT_EQ(warnings(), 0);

    // Toolbar button 12 opens the monitor without any warning.
    frame->Toolbar1_ButtonClick(frame->toolbarButton(12));
    EXPECT_EQ(warnings(), 0);
    ASSERT_NE(monitor(), nullptr);
    common::closeChild(monitor());

    // With the warning switched off in DontShows, the menu also opens the monitor at once.
    ed().Config.DontShows = kDontShowMonitorWarning;
    frame->menuAction(QStringLiteral("mnuTextMonitor"))->trigger();
    EXPECT_EQ(warnings(), 0);
    EXPECT_NE(monitor(), nullptr);
}

TEST_F(Startup, ClosingTheFrameEndsTheWarningsWait)
{
    start();
    QTimer::singleShot(0, frame.get(), [this] {
        EXPECT_NE(frame->findChild<formMonitorWarning *>(), nullptr);
        // Quitting while the warning waits ends the wait without DialogDone, and the monitor that
        // would have followed is never opened.
        frame->mnuFileSalir_Click();
    });
    frame->menuAction(QStringLiteral("mnuTextMonitor"))->trigger();
    EXPECT_FALSE(ed().DialogDone);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(common::openChild(frame->mdiArea(), QStringLiteral("formScreenMonitor")), nullptr)
        << "no monitor for a program that ends";
}

TEST(About, BannerOfTheLoadedLibraryAndClosing)
{
    for (bool loaded : {true, false}) {
        std::unique_ptr<FakeLoader> lib;
        if (loaded) {
            lib = std::make_unique<FakeLoader>();
            // The fake loader exists only in the loaded case, with a control code that shows up in
            // the banner.
            lib->code = QStringLiteral("8000000180000002");
        }
        auto about = std::make_unique<formAbout>();
        const QString text = about->lblInfo()->text();
        // The second line is compared against itself, so only the other lines of the banner are
        // pinned.
        EXPECT_EQ(text, loaded ? QStringLiteral("vorim Skemtor 1.158 \n") + text.section(QLatin1Char('\n'), 1, 1) +
                                     QStringLiteral("\nMaquina Virtual : VM 2.1\nVersion Libreria: K3Q5-USB 1.0\n"
                                                    "Codigo Control  : 8000000180000002\n")
                               : QStringLiteral("vorim Skemtor 1.158 \n") + text.section(QLatin1Char('\n'), 1, 1) +
                                     QStringLiteral("\nMaquina Virtual : \nVersion Libreria: \nCodigo Control  : \n"));
    }
    QPointer<formAbout> about = formAbout::showAbout();
    EXPECT_TRUE(about->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QWidget other;
    // Activating another top-level window closes the about window and deletes it later.
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    runEventsFor(20);
    // The about window may already be deleted, or only hidden with its deletion pending; the flush
    // below settles it.
    EXPECT_TRUE(about.isNull() || !about->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
}

// The focus starts on "Aceptar"; Enter and Escape both close it, as Aceptar does.
TEST(About, EnterAndEscapeCloseItLikeAceptar)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QPointer<formAbout> about = formAbout::showAbout();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about));
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName(), QStringLiteral("cmdOK"));
        QTest::keyClick(focused, key);
        EXPECT_TRUE(about.isNull() || !about->isVisible()) << key;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(about.isNull()) << key;
        // Deletes the window in case it survived a failed check. Deleting a null pointer does
        // nothing.
        delete about.data();
    }
}

TEST(QtTexts, StandardButtonsSpeakSpanish)
{
    // Returns null when the Spanish Qt catalogue cannot be loaded, which the assertion reports by
    // name.
    QTranslator *t = app::installQtTranslation(*QCoreApplication::instance());
    ASSERT_NE(t, nullptr) << "qtbase_es.qm is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // The translator is removed before it is deleted, and the default locale set to C, so later
    // tests see untranslated texts and C formatting.
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(QLocale::c());
}
