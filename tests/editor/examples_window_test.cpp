// The example menus filled from a list, a click that opens an example with its help,
// and the refusals of a name outside the program folder or a missing program.
#include "app/frame.h"
#include "editor/examples.h"
#include "editor/model.h"
#include "editor/win/formapphelp.h"
#include "editor/win/formmain.h"
#include "editor/win/mdiform1.h"

#include "common/services.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Each test gets a new frame shown at 1000x700, an empty program folder that the frame reads its
// files from, and scripted messages that record every box shown.
class ExampleMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = app::createFrame();
        // No library is loaded here: every block would warn that it has no code.
        ed().Config.ShowEmptyIcons = false;
        frame->resize(1000, 700);
        frame->show();
    }
    // The frame goes in TearDown, before the folder and messages it used are destroyed.
    void TearDown() override { frame.reset(); }
    // Writes the list where loadExampleMenus reads it, so it must come before that call.
    void writeList(const QByteArray &bytes)
    {
        QFile f(folder.file(QStringLiteral("zk_list1.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A shipped example in the test's program folder.
    void copyExample(const char *name)
    {
        // The shipped files are found relative to the test binary's folder.
        const QString from = QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/") + QLatin1String(name);
        ASSERT_TRUE(QFile::copy(from, folder.file(QLatin1String(name)))) << name;
    }
    // Items are found by object name: menu "mnuProgLumpo" and i = 2 give "mnuProgLumpoList(2)".
    // Returns null if there is no such item.
    QAction *item(const char *menu, int i) const
    {
        return frame->popupMenu(QLatin1String(menu))->findChild<QAction *>(QStringLiteral("%1List(%2)").arg(QLatin1String(menu)).arg(i));
    }
    QLabel *lblHelp() const { return frame->formMain()->findChild<QLabel *>(QStringLiteral("lblHelp")); }

    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    std::unique_ptr<MDIForm1> frame;
};

// With no list file, each menu keeps as many items as its list can hold (8, or 13 for the
// examples). Item 0 keeps its designed caption and stays visible, while the rest are hidden
// placeholders. No message is shown for the missing file.
TEST_F(ExampleMenus, WithoutAListOnlyTheDesignedFirstItemsShow)
{
    frame->loadExampleMenus();
    const struct {
        const char *menu;
        int items;
        const char *caption;
    } menus[] = {{"mnuProgLumpo", 8, "PLumpo_0"}, {"mnuProgDravik", 8, "PDravik_0"}, {"mnuProgFenwal", 8, "PFenwal_0"},
                 {"mnuProgTrasko", 8, "PTrasko_0"}, {"mnuProgEjemplos", 13, "PEjemplo_0"}};
    for (const auto &m : menus) {
        EXPECT_EQ(frame->popupMenu(QLatin1String(m.menu))->actions().size(), m.items) << m.menu;
        EXPECT_EQ(item(m.menu, 0)->text(), QLatin1String(m.caption));
        EXPECT_TRUE(item(m.menu, 0)->isVisible());
        EXPECT_EQ(item(m.menu, 1)->text(), QStringLiteral("No Hay Programas Disponibles"));
        EXPECT_FALSE(item(m.menu, 1)->isVisible());
    }
    // Choosing it does nothing.
    item("mnuProgLumpo", 0)->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ExampleMenus, AListFillsItsMenusUntilAMalformedEntry)
{
    // Entry 1 is list 0, entry 2 list 9, and entry 3 list 4, which has no menu. Entry 4 is list 0
    // again, entry 5 with 'A' is malformed and stops reading, and entry 6 is never reached. The
    // '&' of a caption is doubled so the menu shows it literally rather than as a shortcut mark.
    writeList("0 uno.gtf%uno.txt%Uno & dos\r\n9 ejemplo.gtf%void%Ejemplo\r\n4 x.gtf%y.txt%Oculta\r\n"
              "0 dos.gtf%dos.txt%Segundo\r\nA mal.gtf%mal.txt%Mal\r\n1 no.gtf%no.txt%No\r\n%");
    frame->loadExampleMenus();
    EXPECT_EQ(item("mnuProgLumpo", 0)->text(), QStringLiteral("Uno && dos"));
    EXPECT_TRUE(item("mnuProgLumpo", 1)->isVisible());
    EXPECT_EQ(item("mnuProgLumpo", 1)->text(), QStringLiteral("Segundo"));
    // Only two list-0 entries were read, so the third item stays a hidden placeholder.
    EXPECT_FALSE(item("mnuProgLumpo", 2)->isVisible());
    EXPECT_EQ(item("mnuProgEjemplos", 0)->text(), QStringLiteral("Ejemplo"));
    // The entry after the malformed one is not read.
    EXPECT_EQ(item("mnuProgDravik", 0)->text(), QStringLiteral("PDravik_0"));
    // Exactly one message, naming the list file and the fifth entry that stopped it.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(folder.file(QStringLiteral("zk_list1.txt"))));
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("entrada 5")));
}

TEST_F(ExampleMenus, AnExampleOpensWithItsHelp)
{
    copyExample("gorvax_avanzar.gtf");
    copyExample("gorvax_avanzar.txt");
    writeList("0 gorvax_avanzar.gtf%gorvax_avanzar.txt%Avanzar y volver\r\n"
              "0 gorvax_avanzar.gtf%falta.txt%Sin ayuda\r\n%");
    frame->loadExampleMenus();
    item("mnuProgLumpo", 0)->trigger();
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("gorvax_avanzar.gtf"));
    // A loaded program is longer than the new one it replaced.
    EXPECT_GT(program::prog().ProgLength, 2);
    ASSERT_TRUE(ed().HelpAvailable);
    EXPECT_TRUE(ed().ProgHelpText.startsWith(QStringLiteral("Avanzar y volver\r\n")));
    EXPECT_EQ(lblHelp()->toolTip(), QStringLiteral("Haga click aqui para ver la ayuda del programa"));
    EXPECT_EQ(lblHelp()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Clicking the blue label opens the help as a child window of the workspace. The window shows
    // the text with plain line breaks where the file has CRLF.
    QTest::mouseClick(lblHelp(), Qt::LeftButton);
    auto *help = frame->mdiArea()->findChild<formAppHelp *>(QStringLiteral("formAppHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->windowTitle(), QStringLiteral("Ayuda Relacionada"));
    EXPECT_TRUE(help->findChild<QPlainTextEdit *>(QStringLiteral("txtHelp"))->toPlainText().startsWith(
        QStringLiteral("Avanzar y volver\n")));
    // A help file that is missing greys the label.
    item("mnuProgLumpo", 1)->trigger();
    // A missing help file switches the help off silently; the check at the end proves no message
    // was shown.
    EXPECT_FALSE(ed().HelpAvailable);
    EXPECT_EQ(lblHelp()->toolTip(), QStringLiteral("No hay ayuda para este programa"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).title.toStdString() << ": "
                                          << messages.shown.value(0).text.toStdString();
}

// A help that is there but far too long to be one: the program opens without help,
// and the user is told why, as for the example list's own failures. The help shown
// before is not left on offer.
TEST_F(ExampleMenus, AHelpThatCannotBeShownIsSaid)
{
    copyExample("gorvax_avanzar.gtf");
    copyExample("gorvax_avanzar.txt");
    const QString huge = folder.file(QStringLiteral("enorme.txt"));
    ASSERT_TRUE(testing_support::sparseFile(huge, "Ayuda\r\n", kMaxHelpTextBytes + 1));
    writeList("0 gorvax_avanzar.gtf%gorvax_avanzar.txt%Avanzar y volver\r\n"
              "0 gorvax_avanzar.gtf%enorme.txt%Enorme\r\n%");
    frame->loadExampleMenus();
    item("mnuProgLumpo", 0)->trigger();
    // The first example must offer help, so the next checks prove that its help is withdrawn
    // rather than never given.
    ASSERT_TRUE(ed().HelpAvailable);
    item("mnuProgLumpo", 1)->trigger();
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("gorvax_avanzar.gtf"));
    EXPECT_FALSE(ed().HelpAvailable);
    EXPECT_EQ(lblHelp()->toolTip(), QStringLiteral("No hay ayuda para este programa"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(messages.shown[0].icon, common::MsgIcon::Exclamation);
    // The message is the help file's path, a CRLF, then readHelpText's own error text.
    EXPECT_EQ(messages.shown[0].text,
              huge + QString::fromUtf8("\r\nEl archivo es demasiado largo: tiene 1048577 bytes, mas de los 1048576 que puede tener."));
}

// The help follows the program on screen: a cancelled Nuevo keeps it, window and all;
// another example shows its own in the open window; a completed Nuevo closes it.
TEST_F(ExampleMenus, TheHelpFollowsTheProgramThroughNuevo)
{
    copyExample("gorvax_avanzar.gtf");
    copyExample("gorvax_avanzar.txt");
    {
        QFile f(folder.file(QStringLiteral("otra.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Otra ayuda\r\n");
    }
    writeList("0 gorvax_avanzar.gtf%gorvax_avanzar.txt%Avanzar y volver\r\n"
              "0 gorvax_avanzar.gtf%otra.txt%Otra\r\n%");
    frame->loadExampleMenus();
    item("mnuProgLumpo", 0)->trigger();
    ASSERT_TRUE(ed().HelpAvailable);
    QTest::mouseClick(lblHelp(), Qt::LeftButton);
    const auto helpWindow = [this] {
        // Windows closed with deleteLater linger until deferred deletes run, so they are flushed
        // first; without that, a closed help window would still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frame->mdiArea()->findChild<formAppHelp *>(QStringLiteral("formAppHelp"));
    };
    const auto helpText = [&] { return helpWindow()->findChild<QPlainTextEdit *>(QStringLiteral("txtHelp"))->toPlainText(); };
    ASSERT_NE(helpWindow(), nullptr);
    ASSERT_TRUE(helpText().startsWith(QStringLiteral("Avanzar y volver\n")));

    // A changed program makes Nuevo ask before discarding it, and the scripted Cancel answer keeps
    // the program, its help and the open window.
    ed().ProgramChanged = true;
    messages.answer(common::MsgAnswer::Cancel);
    frame->toolbarButton(1)->trigger();
    // The one message is Nuevo's question.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("gorvax_avanzar.gtf"));
    EXPECT_TRUE(ed().HelpAvailable);
    EXPECT_EQ(lblHelp()->toolTip(), QStringLiteral("Haga click aqui para ver la ayuda del programa"));
    EXPECT_EQ(lblHelp()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    ASSERT_NE(helpWindow(), nullptr);
    EXPECT_TRUE(helpText().startsWith(QStringLiteral("Avanzar y volver\n")));

    // The scripted answer becomes No before the second example opens.
    messages.answer(common::MsgAnswer::No);
    item("mnuProgLumpo", 1)->trigger();
    ASSERT_NE(helpWindow(), nullptr);
    // The help window already open now shows the second example's help and nothing else.
    EXPECT_EQ(helpText(), QStringLiteral("Otra ayuda\n"));

    // This time Nuevo goes through: the new program has the default title, no help, and the help
    // window is closed.
    ed().ProgramChanged = true;
    messages.answer(common::MsgAnswer::No);
    frame->menuAction(QStringLiteral("mnuFileNuevo"))->trigger();
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("Mi Programa.gtf"));
    EXPECT_FALSE(ed().HelpAvailable);
    EXPECT_EQ(lblHelp()->toolTip(), QStringLiteral("No hay ayuda para este programa"));
    EXPECT_EQ(helpWindow(), nullptr);
}

// The names are one that climbs out of the folder, an absolute path, a missing file, and "a.gtf",
// which is too short to open.
TEST_F(ExampleMenus, NamesOutsideTheFolderAndMissingProgramsAreRefused)
{
    copyExample("gorvax_avanzar.txt");
    writeList("0 ../fuera.gtf%gorvax_avanzar.txt%Fuera\r\n0 /tmp/x.gtf%void%Absoluto\r\n"
              "0 falta.gtf%gorvax_avanzar.txt%Falta\r\n0 a.gtf%void%Corto\r\n%");
    frame->loadExampleMenus();
    // Recorded before the clicks, to prove that none of them loaded anything.
    const int16_t length = program::prog().ProgLength;
    const QString title = ed().ProgramTitle;
    for (int i = 0; i < 4; ++i)
        item("mnuProgLumpo", i)->trigger();
    // The short name does nothing; the other three say why.
    ASSERT_EQ(messages.shown.size(), 3);
    // The third message, the missing program, comes from the third click; the short name adds
    // none.
    EXPECT_TRUE(messages.shown[2].text.startsWith(QStringLiteral("No se encuentra el programa de ejemplo")));
    EXPECT_EQ(program::prog().ProgLength, length);
    EXPECT_EQ(ed().ProgramTitle, title);
    EXPECT_FALSE(ed().HelpAvailable);
}

// The five button labels are pressed in the order of exampleMenuOfButton's pairing. Each menu is
// hidden before the next press so every check sees only its own popup.
TEST_F(ExampleMenus, EachButtonPopsUpItsMenu)
{
    frame->loadExampleMenus();
    const char *menus[] = {"mnuProgLumpo", "mnuProgDravik", "mnuProgFenwal", "mnuProgEjemplos", "mnuProgTrasko"};
    for (int i = 0; i < 5; ++i) {
        QLabel *button = frame->formMain()->findChild<QLabel *>(QStringLiteral("imgRobotCenter(%1)").arg(i));
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QMenu *menu = frame->popupMenu(QLatin1String(menus[i]));
        EXPECT_TRUE(menu->isVisible()) << menus[i];
        menu->hide();
    }
}

// A teacher who browses the program folder with Abrir finds each shipped example under
// the robot of the button that lists it: "Programas para Gorvax" lists gorvax_*.gtf,
// the manual's button ej_*.gtf.
TEST_F(ExampleMenus, EveryShippedExampleIsNamedAfterTheRobotOfItsButton)
{
    // Points the program folder at the shipped files, so the real list and examples are loaded.
    common::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    frame->loadExampleMenus();
    const QString kit = QStringLiteral("Programas para ");
    int opened = 0;
    for (int i = 0; i < 5; ++i) {
        QLabel *button = frame->formMain()->findChild<QLabel *>(QStringLiteral("imgRobotCenter(%1)").arg(i));
        const QString tip = button->toolTip();
        // Tooltip "Programas para Gorvax" gives prefix "gorvax_". A tooltip without that opening,
        // as on the manual's button, gives "ej_".
        const QString prefix = (tip.startsWith(kit) ? tip.mid(kit.size()).toLower() : QStringLiteral("ej")) + u'_';
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << tip.toStdString();
        // The items are taken before the popup is hidden. Only visible items stand for entries of
        // the list.
        const QList<QAction *> items = menu->actions();
        menu->hide();
        for (QAction *a : items) {
            if (!a->isVisible())
                continue;
            // Any message an example raises here fails the last check.
            a->trigger();
            SCOPED_TRACE(tip.toStdString() + ": " + a->text().toStdString());
            EXPECT_TRUE(ed().ProgramTitle.startsWith(prefix)) << ed().ProgramTitle.toStdString();
            EXPECT_TRUE(ed().HelpAvailable);
            ++opened;
        }
    }
    // The shipped list must fill 22 visible items across the five menus.
    EXPECT_EQ(opened, 22);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.value(0).text.toStdString();
}

} // namespace
