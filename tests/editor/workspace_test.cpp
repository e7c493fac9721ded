/*
 * Drives the editor's workspace grid through a real frame. Each test starts a new program and
 * commits blocks the way a dialog does, through the shared ed() and prog() models. It then checks
 * cell tooltips, tags, sheet tabs, the scroll bar and the window title. Other tests cover opening
 * files and the save question asked on Nuevo, Abrir and closing. Two tests swap in the real widget
 * message services and put the scripted ones back at the end.
 */
#include "editor/win/formmain.h"
#include "editor/grid.h"
#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "program/panels.h"
#include "editor/programfile.h"

#include "common/win/widgetservices.h"
#include "support/fakes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace editor;
using namespace program;
using testing_support::fixture;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

class Workspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = app::createFrame();
        // Turns off ShowEmptyIcons, so the empty cells carry no tooltip, as ANewProgram checks.
        ed().Config.ShowEmptyIcons = false;
        // Starts a new program, which is named Mi Programa.gtf, before the workspace window is
        // fetched.
        frame->mnuFileNuevo_Click();
        w = frame->formMain();
    }
    void TearDown() override { frame.reset(); }

    // A block committed by a dialog, drawn once the workspace is active again.
    void commit(int t, int st, int v = 10, int a1 = 1, const char *text = "")
    {
        // Fills the shared buffer the way a block dialog does, with NewMode set, then commits it.
        // Form_Activate redraws the workspace, as it would when the dialog closes.
        EditorState &s = ed();
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = int16_t(a1);
        s.GrafoBuffer.Text = QString::fromUtf8(text);
        s.NewMode = true;
        CommitGrafo();
        w->Form_Activate();
    }
    void waits(int n)
    {
        // Each wait gets the next seconds value from next_, so every tooltip is different: "Demora
        // de 1 Segundos", then 2, and so on.
        for (int i = 0; i < n; ++i)
            commit(13, 10, 10, next_++);
    }
    // Tooltips are read by on-screen cell index, so they depend on the scroll offset.
    QString tip(int c) const { return w->cell(c)->toolTip(); }

    TempProgramFolder folder;
    ScriptedMessages msgs;
    std::unique_ptr<MDIForm1> frame;
    formMain *w = nullptr;
    int next_ = 1;
};

TEST_F(Workspace, ANewProgram)
{
    EXPECT_EQ(tip(0), QStringLiteral("Inicio del Programa  [0]"));
    EXPECT_FALSE(w->cell(0)->pixmap().isNull());
    EXPECT_TRUE(tip(1).isEmpty());
    EXPECT_EQ(w->lblSubTags(0)->text(), QStringLiteral("Mi_Prog"));
    EXPECT_FALSE(w->lblSubTags(0)->isHidden());
    for (int n = 1; n < kSheets; ++n)
        EXPECT_TRUE(w->lblSubTags(n)->isHidden()) << n;
    EXPECT_EQ(w->lblTwo(0)->text(), QStringLiteral("Inicio"));
    EXPECT_FALSE(w->lblTwo(0)->isHidden());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->lblFilas(i)->text(), QString::number(i + 1));
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 0);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));
}

TEST_F(Workspace, TheGridAfterOne28And29Blocks)
{
    // The start block and the first wait make up records 0 and 1.
    waits(1);
    EXPECT_EQ(tip(1), QStringLiteral("Demora de 1 Segundos [0]"));
    EXPECT_EQ(w->lblOne(1)->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->lblOne(1)->isHidden());
    waits(26);
    EXPECT_EQ(tip(27), QStringLiteral("Demora de 27 Segundos [0]"));
    EXPECT_EQ(w->lblFilas(0)->text(), QStringLiteral("1"));
    // The grid shows 4 rows of 7 cells. The 29th record opens a fifth row, so the view scrolls by
    // one row: cell 0 now shows record 7 ("7 Segundos"), record 28 sits in cell 21, and the row
    // labels read 2 to 5.
    waits(1);
    EXPECT_EQ(w->lblFilas(0)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->lblFilas(3)->text(), QStringLiteral("5"));
    EXPECT_EQ(tip(0), QStringLiteral("Demora de 7 Segundos [0]"));
    EXPECT_EQ(tip(21), QStringLiteral("Demora de 28 Segundos [0]"));
    EXPECT_TRUE(tip(22).isEmpty());
    EXPECT_TRUE(w->lblOne(22)->isHidden());
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 1);
    EXPECT_EQ(w->scrbarGrafo()->value(), 1);

    // The user scrolls to the top; the scroll bar's tooltip names the line.
    w->scrbarGrafo()->setValue(0);
    EXPECT_EQ(tip(0), QStringLiteral("Inicio del Programa  [0]"));
    EXPECT_EQ(w->scrbarGrafo()->toolTip(), QStringLiteral("Linea 1"));
}

TEST_F(Workspace, SwitchingSheets)
{
    EditorState &s = ed();
    // 31 records in the main sheet need five rows, so the scroll bar's maximum is 1.
    waits(30);
    // A subroutine as its dialog creates it.
    prog().SubroutineCount = 1;
    s.Grid.tabs[1] = {true, QStringLiteral("Sub1"), false};
    // Marks the tabs as changed, so the new sheet tab is drawn and can be clicked.
    s.Grid.touch(kTabsChanged);
    QTest::mouseClick(w->lblSubTags(1), Qt::LeftButton);
    EXPECT_EQ(prog().ActiveSheet, 1);
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 0);
    EXPECT_TRUE(tip(0).isEmpty());
    // The first block on the Sub1 sheet is its start, and it shows in cell 0.
    commit(17, 13, 10, 0, "Sub1");
    EXPECT_EQ(tip(0), QStringLiteral("Inicio de Subrutina  [0]"));
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  1/ 32"));

    QTest::mouseClick(w->lblSubTags(0), Qt::LeftButton);
    EXPECT_EQ(prog().ActiveSheet, 0);
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 1);
    EXPECT_EQ(w->scrbarGrafo()->value(), 1);
    // The main sheet comes back at its own scroll of one row, so cell 0 shows record 7 again.
    EXPECT_EQ(tip(0), prog().ProgGrafos[7].Description);
}

TEST_F(Workspace, DoubleClickOnAJumpTagShowsItsLabel)
{
    prog().NoSintaxis = 1; // blocks may follow the jump
    commit(17, 12, 10, 0, "Lejos");
    waits(35);
    commit(17, 11, 10, 0, "Lejos"); // record 37, row 5
    w->scrbarGrafo()->setValue(0);
    ASSERT_EQ(w->lblTwo(1)->text(), QStringLiteral("Lejos"));
    QTest::mouseDClick(w->lblTwo(1), Qt::LeftButton);
    // Record 37 is in row 37 / 7 = 5. Scrolling to it sets the value to 2, an offset of 2 * 7 =
    // 14, so the record sits in cell 23.
    EXPECT_EQ(w->scrbarGrafo()->value(), 2);
    EXPECT_EQ(ed().ScrollOffset[0], 14);
    EXPECT_EQ(tip(37 - 14), prog().ProgGrafos[37].Description);
}

// A name of eight of the widest letters shows whole in the tag of every kind that
// names a label or a subroutine, and on its sheet tab, at the font the window uses.
TEST_F(Workspace, EightWideLettersShowWholeInTheNameTags)
{
    EditorState &s = ed();
    prog().NoSintaxis = 1; // blocks may follow the jump
    commit(17, 11, 10, 0, "L");     // label, cell 1
    commit(17, 12, 10, 0, "L");     // jump, cell 2
    commit(17, 14, 10, 0, "S");     // call, cell 3
    commit(15, 16, 10, 0, "L");     // decision, cell 4
    commit(16, 19, 10, 0, "L");     // inverted decision, cell 5
    ASSERT_EQ(prog().ProgLength, 6);
    prog().SubroutineCount = 1;
    s.Grid.tabs[1] = {true, QString(), false};

    // Every name tag is expected to use the window's font in bold.
    QFont bold = w->font();
    bold.setBold(true);
    QString names = QStringLiteral("WMQOHNDGUCKmw@%&_0");
    for (ushort c = 'A'; c <= 'Z'; ++c)
        names += QChar(c);
    names += QString::fromUtf8("ÑÁÉÓÚÆ");
    // True when the label's text, measured in the label's own font, fits within its contents
    // width.
    const auto whole = [](const QLabel *l) {
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    for (const QChar letter : names) {
        const QString name(8, letter);
        SCOPED_TRACE(name.toStdString());
        for (int c = 1; c <= 5; ++c)
            prog().ProgGrafos[c].Text = name;
        s.Grid.tabs[1].caption = name;
        s.Grid.touch(kTabsChanged);
        // The records were written directly, so the grid has to be redrawn explicitly.
        RedrawGrid();
        for (int c = 1; c <= 5; ++c) {
            const QLabel *tag = w->lblTwo(c);
            ASSERT_FALSE(tag->isHidden()) << c;
            EXPECT_EQ(tag->text(), name) << c;
            EXPECT_TRUE(tag->font().bold()) << c;
            EXPECT_TRUE(whole(tag)) << c << ": " << tag->contentsRect().width() << " for "
                                    << QFontMetrics(tag->font()).horizontalAdvance(name);
            EXPECT_TRUE(w->cell(c)->geometry().contains(tag->geometry())) << c;
        }
        EXPECT_EQ(w->lblSubTags(1)->text(), name);
        EXPECT_TRUE(whole(w->lblSubTags(1)));
    }
    // A short name keeps the window's own size.
    for (int c = 1; c <= 5; ++c)
        prog().ProgGrafos[c].Text = QStringLiteral("fin");
    RedrawGrid();
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(w->lblTwo(c)->font(), bold) << c;
    EXPECT_EQ(w->lblTwo(0)->font(), bold); // "Inicio"
}

TEST_F(Workspace, ARefusedFileLeavesTheProgramUntouched)
{
    // The start block and three waits give a program length of 4.
    waits(3);
    const QString before = tip(3);
    testing_support::FakeFileChooser files;
    // This fixture is refused with an Error box, and the program length, the tooltip and the title
    // stay as they were.
    files.result(fixture("programs/nine_subroutines.gtf"));
    ed().ProgramChanged = false;
    EXPECT_FALSE(OpenProgram(QString()));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(prog().ProgLength, 4);
    EXPECT_EQ(tip(3), before);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : Mi Programa.gtf"));

    // An accepted file replaces the program: its third sheet tab reads Luces and the scroll bar's
    // maximum becomes 15.
    files.result(fixture("programs/main_and_two_subs.gtf"));
    ASSERT_TRUE(OpenProgram(QString()));
    EXPECT_EQ(w->lblSubTags(2)->text(), QStringLiteral("Luces"));
    EXPECT_FALSE(w->lblSubTags(2)->isHidden());
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 15);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Tarvok Lab 2.0 : main_and_two_subs.gtf"));
}

TEST_F(Workspace, ClosingAsksAndCancelKeepsTheApplicationOpen)
{
    ed().ProgramChanged = true;
    // Cancel stops the close. No closes the frame without saving.
    msgs.answer(common::MsgAnswer::Cancel);
    EXPECT_FALSE(frame->close());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::YesNoCancel);
    msgs.answer(common::MsgAnswer::No);
    EXPECT_TRUE(frame->close());
}

// The save question of Nuevo, Abrir and closing, in the real message box: Escape and
// closing the box are Cancel, and the command stops with the program kept.
TEST_F(Workspace, EscapeOrClosingTheSaveQuestionKeepsTheProgram)
{
    enum Command { Nuevo, Abrir, Cerrar };
    struct Case {
        const char *what;
        Command command;
        bool escape; // else the box is closed
    };
    const Case cases[] = {
        {"Nuevo, Escape", Nuevo, true},   {"Nuevo, closed", Nuevo, false}, {"Abrir, Escape", Abrir, true},
        {"Abrir, closed", Abrir, false}, {"Cerrar, Escape", Cerrar, true},
    };
    // Each setter returns the service it replaces, and the scripted ones are kept so they can be
    // put back at the end. installWidgetServices then puts the real message box in place.
    common::MessageService *scripted = common::setMessageService(nullptr);
    common::FileChooser *chooser = common::setFileChooser(nullptr);
    common::installWidgetServices();
    {
    // The inner scope ends the fake chooser before the saved services are restored.
    testing_support::FakeFileChooser files;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        waits(1);
        ASSERT_EQ(prog().ProgLength, 2);
        ed().ProgramChanged = true;
        files.result(fixture(QStringLiteral("programs/start_only.gtf")));
        QStringList buttons;
        QString text;
        bool answered = false;
        // The box runs its own modal loop, so a timer finds it through activeModalWidget.
        // `answered` makes sure only the first box is handled.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || answered)
                return;
            answered = true;
            text = box->text();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            if (c.escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        poll.start(10);
        switch (c.command) {
        case Nuevo: frame->mnuFileNuevo_Click(); break;
        case Abrir: EXPECT_FALSE(OpenProgram(QString())); break;
        case Cerrar: EXPECT_FALSE(frame->close()); break;
        }
        poll.stop();
        EXPECT_TRUE(answered);
        EXPECT_EQ(text, QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"));
        // Sorting keeps the check independent of the order in which the style lays out the
        // buttons.
        buttons.sort();
        // Each with its letter.
        EXPECT_EQ(buttons, QStringList({QStringLiteral("&Cancelar"), QStringLiteral("&No"), QString::fromUtf8("&Sí")}));
        EXPECT_EQ(prog().ProgLength, 2);
        EXPECT_TRUE(ed().ProgramChanged);
        // Resets the model and redraws, so the next case starts with only the start block and
        // waits(1) gives a length of 2 again.
        resetProgramModel();
        frame->formMain()->DrawAppendedGrafo();
    }
    }
    common::setMessageService(scripted);
    common::setFileChooser(chooser);
}

// A question asked while no window is active, as the source editor's after the
// program's at a close, belongs to the frame: its icon, and above it.
TEST_F(Workspace, AQuestionWhileNoWindowIsActiveBelongsToTheFrame)
{
    common::MessageService *scripted = common::setMessageService(nullptr);
    common::installWidgetServices();
    ed().ProgramChanged = true;
    // With no window active, the question must still take the frame as its parent.
    QApplication::setActiveWindow(nullptr);
    QWidget *parent = nullptr;
    bool asked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!asked)
            parent = box->parentWidget();
        asked = true;
        // Rejecting the box works like Cancel, so the close is expected to fail.
        box->reject();
    });
    poll.start(10);
    EXPECT_FALSE(frame->close());
    poll.stop();
    EXPECT_TRUE(asked);
    EXPECT_EQ(parent, frame.get());
    common::setMessageService(scripted);
}

} // namespace
