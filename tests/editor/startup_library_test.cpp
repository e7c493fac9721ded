// Start-up with the shipped compile library and the real loader.
#include "editor/win/formmain.h"
#include "editor/win/formscreenglobalcfg.h"
#include "editor/win/formwelcome.h"
#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"

#include "common/textfile.h"
#include "brick/link.h"
#include "support/fakes.h"
#include "support/simbrick.h"
#include "app/libraryloader.h"
#include "toolchain/pipeline.h"
#include "toolchain/state.h"
#include "toolchain/win/formscreencompi.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QAction>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace {

// The library the build lays beside the executable, copied into the test's program folder.
bool copyShippedLibrary(const testing_support::TempProgramFolder &folder, const QString &lib)
{
    return QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../bin/") + lib),
                       folder.file(lib));
}

// Runs the event loop until `ready` holds, for five seconds at most.
template <typename Ready>
void waitUntil(Ready ready, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!ready() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Presses the welcome window's "Aceptar" whenever `poll` finds it shown.
void acceptWelcomeFrom(QTimer &poll, editor::MDIForm1 &frame)
{
    QObject::connect(&poll, &QTimer::timeout, [&frame] {
        if (auto *w = frame.findChild<editor::formWelcome *>(); w && w->isVisible())
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("CmdAccept")), Qt::LeftButton);
    });
    poll.start(5);
}

} // namespace

TEST(StartupWithTheShippedLibrary, LoadsWithoutAMessage)
{
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
    ASSERT_TRUE(copyShippedLibrary(folder, lib));
    app::FrameLibraryLoader loader;
    editor::LibraryLoader *previous = editor::setLibraryLoader(&loader);
    {
        const std::unique_ptr<editor::MDIForm1> owner = app::createFrame();
        editor::MDIForm1 &frame = *owner;
        bool done = false;
        QObject::connect(&frame, &editor::MDIForm1::startupFinished, [&] { done = true; });
        // The welcome wait runs its own event loop: answer it from a timer.
        QTimer poll;
        acceptWelcomeFrom(poll, frame);
        frame.showMaximized();
        waitUntil([&] { return done; });
        ASSERT_TRUE(done);
        EXPECT_TRUE(msgs.shown.isEmpty()) << (msgs.shown.isEmpty() ? "" : msgs.shown[0].text.toStdString());
        EXPECT_EQ(frame.formMain()->panel(3)->text(), QStringLiteral("Libreria: K3Q5"));
        EXPECT_EQ(frame.formMain()->panel(5)->text(), QStringLiteral("Memoria: 0/255"));
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
        // The defaults name the library beside the program.
        const QByteArray config = common::readWholeFile(folder.file(QStringLiteral("Config.txt"))).value_or("");
        EXPECT_EQ(config, "1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n" + folder.file(lib).toUtf8() + "\r\n\r\n");
    }
    editor::setLibraryLoader(previous);
}

// Installed where nothing can be written: the shipped library loads without a false
// library message, the Config.txt that differs from its lines is reported once and
// kept, and "Compilar Programa" builds through the user's private folder.
TEST(StartupWithTheShippedLibrary, AProgramFolderThatCannotBeWrittenStillLoadsAndCompiles)
{
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
    ASSERT_TRUE(copyShippedLibrary(folder, lib));
    // Written by hand: the start-up would write "1.0" as "1".
    const QByteArray config = "1\n1\n1\n0\n0\n1.0\n" + folder.file(lib).toUtf8() + "\n";
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), config).ok());
    app::FrameLibraryLoader loader;
    editor::LibraryLoader *previous = editor::setLibraryLoader(&loader);
    {
        const std::unique_ptr<editor::MDIForm1> owner = app::createFrame();
        editor::MDIForm1 &frame = *owner;
        bool done = false;
        QObject::connect(&frame, &editor::MDIForm1::startupFinished, [&] { done = true; });
        {
            // Every write fails, for root too.
            testing_support::FileSizeLimit full(1);
            frame.showMaximized();
            waitUntil([&] { return done; });
        }
        ASSERT_TRUE(done);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(msgs.shown[0].text.startsWith(QStringLiteral("Resize: ") + folder.file(QStringLiteral("Config.txt")) +
                                                  QStringLiteral(" - 75 ")))
            << msgs.shown[0].text.toStdString();
        EXPECT_EQ(common::readWholeFile(folder.file(QStringLiteral("Config.txt"))), config);
        EXPECT_EQ(frame.formMain()->panel(3)->text(), QStringLiteral("Libreria: K3Q5"));
        EXPECT_EQ(editor::ed().Config.CLibFile, folder.file(lib));

        // The source cannot go beside the program (a folder below a regular file cannot
        // be made, by root either): it goes to the user's private folder.
        const testing_support::TempCacheHome cache;
        common::setProgramFolder(folder.file(QStringLiteral("Config.txt/programa")));
        msgs.shown.clear();
        // A build that stops waits for "Cerrar": close it, so that the test fails rather than waits.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QPushButton *b : frame.findChildren<QPushButton *>(QStringLiteral("cmdExit")))
                if (b->isVisible() && b->isEnabled())
                    b->click();
        });
        closer.start(50);
        frame.menuAction(QStringLiteral("mnuTextCompilar"))->trigger();
        waitUntil([] { return !toolchain::ps().running; });
        common::setProgramFolder(folder.path());
        EXPECT_TRUE(msgs.shown.isEmpty()) << (msgs.shown.isEmpty() ? "" : msgs.shown[0].text.toStdString());
        EXPECT_FALSE(toolchain::ps().GenSource.isEmpty());
        EXPECT_EQ(common::readWholeFile(cache.file(QStringLiteral("SysTemp.src"))), toolchain::ps().GenSource);
        EXPECT_TRUE(toolchain::ps().imageReady);
    }
    editor::setLibraryLoader(previous);
}

// A configured library that cannot be opened is said with the reason, its size when it
// is far larger than a library can be; the default one serves and Config.txt keeps it.
TEST(StartupWithTheShippedLibrary, AConfiguredLibraryThatCannotBeOpenedIsSaidWithWhy)
{
    struct Case {
        const char *name;
        qint64 size; // -1: no file
        QString reason;
    };
    const Case cases[] = {
        {"missing", -1, common::systemReason(ENOENT)},
        {"too large", 4 * 1024 * 1024 + 1,
         QString::fromUtf8("El archivo es demasiado largo: tiene 4194305 bytes, mas de los 4194304 que puede tener.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempProgramFolder folder;
        testing_support::ScriptedMessages msgs;
        ASSERT_TRUE(copyShippedLibrary(folder, QStringLiteral("Clib_K3Q5_USB0.LIB")));
        const QString configured = folder.file(QStringLiteral("Otra.LIB"));
        if (c.size >= 0) {
            ASSERT_TRUE(testing_support::sparseFile(configured, "BRICKMODEL OTRA\r\n", c.size));
        }
        const QByteArray config = "1\r\n1\r\n1\r\n0\r\n0\r\n1\r\n" + configured.toUtf8() + "\r\n\r\n";
        ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("Config.txt")), config).ok());
        app::FrameLibraryLoader loader;
        editor::LibraryLoader *previous = editor::setLibraryLoader(&loader);
        {
            const std::unique_ptr<editor::MDIForm1> owner = app::createFrame();
            bool done = false;
            QObject::connect(owner.get(), &editor::MDIForm1::startupFinished, [&] { done = true; });
            owner->showMaximized();
            waitUntil([&] { return done; });
            ASSERT_TRUE(done);
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Error al Abrir la Libreria!\r\n") + configured +
                                              QStringLiteral("\r\n") + c.reason +
                                              QStringLiteral("\r\nSe usa la Libreria ") +
                                              folder.file(QStringLiteral("Clib_K3Q5_USB0.LIB")));
            EXPECT_EQ(owner->formMain()->panel(3)->text(), QStringLiteral("Libreria: K3Q5"));
            EXPECT_EQ(common::readWholeFile(folder.file(QStringLiteral("Config.txt"))), config);
        }
        editor::setLibraryLoader(previous);
    }
}

// A start-up that cannot write Config.txt says so in one box, and the window manager's
// maximise arriving while that box is open finds the library still being loaded: no
// second, false box about the library.
TEST(StartupWithTheShippedLibrary, OneTrueBoxWhenConfigCannotBeWritten)
{
    struct Case {
        const char *name;
        bool configIsAFolder; // else every write fails, as in a read-only folder
    };
    const Case cases[] = {{"Config.txt a folder", true}, {"a program folder without room", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempProgramFolder folder;
        testing_support::ScriptedMessages msgs;
        const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
        ASSERT_TRUE(copyShippedLibrary(folder, lib));
        if (c.configIsAFolder) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Config.txt")));
        }
        app::FrameLibraryLoader loader;
        editor::LibraryLoader *previous = editor::setLibraryLoader(&loader);
        {
            const std::unique_ptr<editor::MDIForm1> owner = app::createFrame();
            editor::MDIForm1 &frame = *owner;
            bool resized = false;
            msgs.whileOpen = [&] {
                if (std::exchange(resized, true))
                    return;
                frame.showNormal();
                frame.resize(frame.width() - 50, frame.height() - 50);
                waitUntil([] { return false; }, 50);
            };
            bool done = false;
            QObject::connect(&frame, &editor::MDIForm1::startupFinished, [&] { done = true; });
            QTimer poll;
            acceptWelcomeFrom(poll, frame);
            {
                std::optional<testing_support::FileSizeLimit> full;
                if (!c.configIsAFolder)
                    full.emplace(1);
                frame.showMaximized();
                waitUntil([&] { return done; });
            }
            ASSERT_TRUE(done);
            EXPECT_TRUE(resized);
            QStringList texts;
            for (const testing_support::ShownMessage &m : msgs.shown)
                texts << m.text;
            EXPECT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Resize: ") + folder.file(QStringLiteral("Config.txt")) +
                                            QStringLiteral(" - 75 ")))
                << texts[0].toStdString();
            EXPECT_EQ(frame.formMain()->panel(3)->text(), QStringLiteral("Libreria: K3Q5"));
            EXPECT_EQ(loader.controlCode().size(), 16);
        }
        editor::setLibraryLoader(previous);
    }
}

// A library that fails its control, chosen in "Configuracion > Compilador": the status bar
// shows it as a start-up with that library shows it, and "Compilar, Grabar y Ejecutar"
// says that no code came of it, and sends the connected brick nothing.
TEST(StartupWithTheShippedLibrary, ALibraryThatFailsItsControlShowsAsAtTheStartAndSendsNothing)
{
    const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
    const QByteArray shipped =
        common::readWholeFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../bin/") + lib))
            .value_or(QByteArray());
    ASSERT_TRUE(shipped.contains("\r\nZEMOBYTECODE C94155B4BE1C6CF1\r\n"));
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *model;
        const char *memory;
    };
    const Case cases[] = {
        {"a file that is no library", "; apuntes de la clase\r\nEND\r\n", "Libreria: Desconocido", "Memoria: 0/???"},
        {"the shipped library with another control code",
         QByteArray(shipped).replace("ZEMOBYTECODE C94155B4BE1C6CF1", "ZEMOBYTECODE 0123456789ABCDEF"),
         "Libreria: K3Q5", "Memoria: 0/255"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        brick::resetLinkState();
        testing_support::TempProgramFolder folder;
        testing_support::ScriptedMessages msgs;
        testing_support::VirtualClock clock;
        testing_support::SimBrick sim(&clock);
        sim.addBrick();
        ASSERT_TRUE(copyShippedLibrary(folder, lib));
        const QString bad = folder.file(QStringLiteral("Mala.LIB"));
        ASSERT_TRUE(common::writeWholeFile(bad, c.bytes).ok());
        app::FrameLibraryLoader loader;
        editor::LibraryLoader *previous = editor::setLibraryLoader(&loader);
        const auto start = [](editor::MDIForm1 &frame) {
            bool done = false;
            const QMetaObject::Connection finished =
                QObject::connect(&frame, &editor::MDIForm1::startupFinished, [&] { done = true; });
            QTimer poll;
            acceptWelcomeFrom(poll, frame);
            frame.showMaximized();
            waitUntil([&] { return done; });
            QObject::disconnect(finished);
            return done;
        };
        const auto panels = [](editor::MDIForm1 &frame) {
            return QStringList{frame.formMain()->panel(3)->text(), frame.formMain()->panel(5)->text()};
        };
        const QStringList expected{QString::fromLatin1(c.model), QString::fromLatin1(c.memory)};
        {
            const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
            ASSERT_TRUE(start(*frame));
            ASSERT_EQ(panels(*frame), (QStringList{"Libreria: K3Q5", "Memoria: 0/255"}));

            frame->menuAction(QStringLiteral("mnuConfig"))->trigger();
            auto *settings = frame->findChild<editor::formScreenGlobalCfg *>();
            ASSERT_NE(settings, nullptr);
            settings->findChild<QLineEdit *>(QStringLiteral("txtClibs"))->setText(bad);
            QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
            ASSERT_FALSE(msgs.shown.isEmpty());
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Falla en la Libreria de Datos de Compilacion!"));
            // Said as the start-up says it.
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
            EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Critical);
            EXPECT_EQ(panels(*frame), expected);

            frame->menuAction(QStringLiteral("mnuTextConect"))->trigger();
            ASSERT_TRUE(brick::ls().BrickLinkOn);
            QStringList stopped;
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                for (auto *build : frame->findChildren<toolchain::formScreenCompi *>()) {
                    auto *exit = build->findChild<QPushButton *>(QStringLiteral("cmdExit"));
                    if (!exit->isVisible())
                        continue;
                    stopped << build->findChild<QLabel *>(QStringLiteral("lblConectStatus"))->text();
                    exit->click();
                }
            });
            closer.start(5);
            frame->menuAction(QStringLiteral("mnuTextCompiGrabar"))->trigger();
            waitUntil([] { return !toolchain::ps().running; });
            EXPECT_EQ(stopped, QStringList{"El Programa no Genera Codigo para este Ladrillo!"});
            EXPECT_EQ(sim.device().imageLength, -1);
            EXPECT_FALSE(sim.device().ran);
        }
        // The next start, with the library Config.txt now names.
        msgs.shown.clear();
        {
            const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
            ASSERT_TRUE(start(*frame));
            ASSERT_FALSE(msgs.shown.isEmpty());
            EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Falla en la Libreria de Datos de Compilacion!"));
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
            EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Critical);
            EXPECT_EQ(panels(*frame), expected);
        }
        editor::setLibraryLoader(previous);
        // The link lets go of the simulated brick before it goes.
        brick::resetLinkState();
    }
}
