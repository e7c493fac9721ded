/*
 * Drives the block palettes and block dialogs inside a Qt MDI frame and checks what they write
 * into the program and editor state. FakeHost is installed as the blocks host for each test: it
 * records picture and cell-mark calls, counts renders and returns a fixed preview. Each render
 * also writes caption offsets into the edit buffer. The Windows fixture resets the program model
 * and shows a frame whose only child is the workspace, and its helpers open a dialog either from a
 * palette cell or for a stored block. Every close is followed by settle(), so QPointer checks see
 * the window gone. The Frame fixture runs a minimal BlockDialog subclass to test the shared frame:
 * constant editor, captions, Enter and Escape, and commit.
 */
#include "blocks/win/blockdialog.h"
#include "blocks/win/dialogs.h"
#include "blocks/win/formmotoresbasico.h"
#include "blocks/host.h"
#include "blocks/win/operandlist.h"
#include "blocks/win/paletteform.h"
#include "blocks/palettes.h"

#include "editor/model.h"

#include "common/win/childwindow.h"

#include "support/fakes.h"

#include "workspaceframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace blocks;
using namespace editor;
using namespace program;
using common::childFrame;
using testing_support::ScriptedMessages;

namespace {

class FakeHost final : public BlocksHost {
public:
    // setHost returns the host it replaces, and the destructor puts that one back, so a test that
    // swaps the host ends with the previous one restored.
    FakeHost() { previous_ = setHost(this); }
    ~FakeHost() override { setHost(previous_); }
    QSizeF mainAreaTw() const override { return {12000, 9000}; }
    // Button k is a 975-twip square at left 120, one button every 1080 twips down from 360; k = 6
    // gives top 6840.
    QRectF toolButtonTw(int k) const override { return {120, 360.0 + 1080 * k, 975, 975}; }
    void showToolPicture(int k, int index) override { toolPictures.push_back({k, index}); }
    void clearCellMark(int cell) override { cleared.push_back(cell); }
    // Each call counts one render and leaves fixed caption offsets and ToolState 7 in the edit
    // buffer. Tests read these later: the offsets place captions, and ToolState 0 after a close
    // shows the dialog reset it.
    QImage renderPreview() override
    {
        ++renders;
        // Caption one's top is taken from oneTop, so a test can set 0 and check that the caption
        // hides.
        ed().GrafoBuffer.LblOneTop = static_cast<int16_t>(oneTop);
        ed().GrafoBuffer.LblOneLeft = 150;
        ed().GrafoBuffer.LblTwoTop = 1440;
        ed().GrafoBuffer.LblTwoLeft = 360;
        ed().ToolState = 7;
        return preview;
    }
    std::vector<std::pair<int, int>> toolPictures;
    std::vector<int> cleared;
    int renders = 0;
    int oneTop = 0;
    QImage preview;

private:
    BlocksHost *previous_;
};

// Members are destroyed in reverse order, so the frame with its dialogs goes before the host is
// restored and the message recorder is destroyed.
class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a reset program, whose main sheet holds one block, so a commit
        // makes ProgLength 2.
        resetProgramModel();
        QuickHelpPhrase().clear();
        host.preview = QImage(89, 121, QImage::Format_RGB32);
        host.preview.fill(Qt::red);
        workspace = blocktest::showWorkspaceFrame(frame, area, {1200, 800}, {800, 600});
        workspace->setObjectName(QStringLiteral("formMain"));
    }
    // Flushes windows that a test closed but left for deferred deletion, before the fixture's
    // frame is destroyed.
    void TearDown() override { settle(); }
    static void settle() { blocktest::deleteClosedWindows(); }
    template <typename T>
    T *child(QObject *w, const char *name)
    {
        // A missing child is recorded as a failure but still returned as null, so the caller must
        // not depend on it.
        T *c = w->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A click on the box itself, as the user makes it.
    static void box(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }
    void clickCell(BlockPalette *p, int i, Qt::MouseButton b = Qt::LeftButton)
    {
        // After the click, settle() deletes the palette if the click closed it, so the caller's
        // QPointer turns null.
        QTest::mouseClick(p->cell(i), b);
        settle();
    }
    formMotoresBasico *openMotorFromPalette(int cell)
    {
        QPointer<BlockPalette> p = openPalette(0, area);
        clickCell(p, cell);
        // Any cell that opens a dialog closes the palette first; the dialog then becomes the
        // active subwindow, which is what gets returned.
        EXPECT_TRUE(p.isNull());
        QMdiSubWindow *active = area->activeSubWindow();
        return active ? qobject_cast<formMotoresBasico *>(active->widget()) : nullptr;
    }
    // A motor block stored at position 1 of the main sheet, and "Modificar" on it.
    formMotoresBasico *modifyStoredMotor(const QString &text, uint8_t subtype = MotorAvanzar)
    {
        // Slot 1 follows the main sheet's first block. ProgLength 2 makes slot 1 the last block,
        // and SelectedCell 1 is the cell that Cancel and discard unmark.
        GrafoRecord &r = prog().ProgGrafos[1];
        r.Type = Motores;
        r.Subtype = subtype;
        r.Variant = MotoresAB;
        r.Arg1 = 1;
        r.Text = text;
        prog().ProgLength = 2;
        ed().NewMode = false;
        ed().SelectedCell = 1;
        ed().GrafoBuffer = r;
        const ModifyTarget t = modifyDialogFor(r);
        QuickHelpPhrase() = t.phrase;
        // 3750 and 2245 twips become the pixel position 250, 150 at 15 twips per pixel.
        return qobject_cast<formMotoresBasico *>(openModifyDialog(t.dialog, area, {3750, 2245}));
    }

    ScriptedMessages msgs;
    FakeHost host;
    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *workspace = nullptr;
};

} // namespace

TEST_F(Windows, PaletteStandsBesideItsButtonWithItsCells)
{
    ed().NewMode = false;
    ed().GrafoBuffer.Type = Saltos;
    // Opening a palette resets the edit buffer to new mode, so the Saltos type and NewMode false
    // set above must be cleared; the last two checks prove it.
    BlockPalette *p = openPalette(6, area);
    EXPECT_EQ(p->objectName(), QStringLiteral("subToolSaltos"));
    EXPECT_EQ(area->activeSubWindow(), childFrame(p));
    // Button 6 at left 120, top 360 + 6480: the palette at 1175, 6690 twips.
    EXPECT_EQ(childFrame(p)->pos(), QPoint(78, 446));
    // The width 513 is 8 + 72 * 6 + 65 + 8: seven 65-pixel cells spaced 72 apart with an 8-pixel
    // margin on each side.
    EXPECT_EQ(childFrame(p)->size(), QSize(513, 83));
    EXPECT_FALSE(childFrame(p)->windowFlags() & Qt::WindowTitleHint);
    ASSERT_EQ(p->cellCount(), 7);
    for (int i = 0; i < 7; ++i) {
        PaletteCellLabel *c = child<PaletteCellLabel>(p, QStringLiteral("imgSubToolSaltos(%1)").arg(i).toUtf8());
        EXPECT_EQ(c->geometry(), QRect(8 + 72 * i, 8, 65, 65));
        EXPECT_EQ(c->toolTip(), palette(6).cells[size_t(i)].tooltip);
    }
    EXPECT_TRUE(ed().NewMode);
    EXPECT_EQ(ed().GrafoBuffer.Type, 0);
    // Picture 2 is shown on button 6 while its palette is open; the next test shows picture 1 once
    // the palette closes.
    EXPECT_EQ(host.toolPictures, (std::vector<std::pair<int, int>>{{6, 2}}));
}

// Losing activation closes the palette and, unlike the button's old behaviour, releases the button.
TEST_F(Windows, PaletteClosesWhenAnotherWindowBecomesActive)
{
    QPointer<BlockPalette> p = openPalette(0, area);
    area->setActiveSubWindow(workspace);
    settle();
    EXPECT_TRUE(p.isNull());
    EXPECT_EQ(host.toolPictures, (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}}));
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(ed().GrafoBuffer.Type, 0);
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 0);
    // The reset buffer has type 0, subtype 0 and variant 10, as written by the code that closes
    // the palette.
    EXPECT_EQ(ed().GrafoBuffer.Variant, 10);
    EXPECT_TRUE(ed().NewMode);
}

TEST_F(Windows, OpeningAnotherPaletteClosesTheFirst)
{
    QPointer<BlockPalette> first = openPalette(1, area);
    area->setActiveSubWindow(workspace); // the press on another button activates the workspace
    QPointer<BlockPalette> second = openPalette(2, area);
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(second.isNull());
}

TEST_F(Windows, FixedCellCommitsAndClosesOnAnyButton)
{
    // Both buttons commit, so the two passes append two blocks and ProgLength goes from 1 to 3;
    // index 2 holds the second block.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
        host.toolPictures.clear();
        QPointer<BlockPalette> p = openPalette(0, area);
        clickCell(p, 5, b);
        EXPECT_TRUE(p.isNull());
        EXPECT_EQ(host.toolPictures.back(), (std::pair<int, int>{0, 1}));
    }
    ASSERT_EQ(prog().ProgLength, 3);
    EXPECT_TRUE(prog().ProgGrafos[2].is(Motores, MotorGirarHorario));
    // The workspace is active again, so it can draw the new blocks.
    EXPECT_EQ(area->activeSubWindow(), workspace);
}

TEST_F(Windows, RefusedCellShowsItsMessageAndCloses)
{
    // The active sheet is subroutine 1, and its first block starts a subroutine, so cell 3 of
    // palette 6 is refused here.
    prog().ActiveSheet = 1;
    prog().SubroutineCount = 1;
    prog().SubGrafos[1][0].Type = Saltos;
    prog().SubGrafos[1][0].Subtype = InicioSubrutina;
    prog().SubLength[1] = 1;
    QPointer<BlockPalette> p = openPalette(6, area);
    clickCell(p, 3);
    EXPECT_TRUE(p.isNull());
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Este Ladrillo No Permite Anidar Subrutinas!"));
    // A refusal also clears the buffer's subtype, so no half-chosen block is left behind.
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 0);
}

TEST_F(Windows, MotorCellOpensItsDialogInNewMode)
{
    formMotoresBasico *d = openMotorFromPalette(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("formMotoresBasico"));
    EXPECT_EQ(childFrame(d)->windowTitle(), QStringLiteral("Encender Motor para Avanzar"));
    // Left = 12000 / 6 twips; Top = (9000 - its height) / 2.
    EXPECT_EQ(childFrame(d)->x(), 133);
    // The y position is computed the same way the dialog does it: half the free height in twips,
    // divided by 15 and rounded.
    EXPECT_EQ(childFrame(d)->y(), static_cast<int>(std::nearbyint((9000 - d->heightTw()) / 2 / 15)));
    const GrafoRecord &b = ed().GrafoBuffer;
    EXPECT_EQ(b.Type, Motores);
    EXPECT_EQ(b.Subtype, MotorAvanzar);
    EXPECT_EQ(b.Arg1, 1);
    EXPECT_TRUE(d->chkMotor(0)->isChecked());
    EXPECT_EQ(d->chkMotor(0)->objectName(), QStringLiteral("chkMotor(0)"));
    EXPECT_EQ(d->chkMotor(0)->text(), QStringLiteral("Izquierdo (A)"));
    EXPECT_EQ(d->chkMotor(1)->text(), QStringLiteral("Derecho (B)"));
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("AB"));
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Motor Izquierdo: Encender - Motor Derecho: Encender"));
    EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
    // The value caption sits at the record's second caption place.
    EXPECT_EQ(d->lblConstant()->pos(), d->imgGrafo()->pos() + QPoint(24, 96));

    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    settle();
    // After OK only the workspace remains, so the dialog closed and nothing else opened.
    EXPECT_TRUE(area->subWindowList().contains(workspace));
    EXPECT_EQ(area->subWindowList().size(), 1);
    ASSERT_EQ(prog().ProgLength, 2);
    const GrafoRecord &r = prog().ProgGrafos[1];
    EXPECT_TRUE(r.is(Motores, MotorAvanzar));
    EXPECT_EQ(r.Variant, MotoresAB);
    EXPECT_EQ(r.Text, QStringLiteral("AB"));
    EXPECT_EQ(r.Arg1, 1);
    EXPECT_TRUE(ed().ProgramChanged);
}

TEST_F(Windows, MotorOffUsesItsPhraseAndAChangedMotorName)
{
    prog().Settings.MotNameLF = QStringLiteral("Pinza");
    // Palette 0 cell 7 is motor off. The renamed motor A name appears in the box text and in the
    // quick-help phrase; motor B keeps its default name.
    formMotoresBasico *d = openMotorFromPalette(7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(childFrame(d)->windowTitle(), QStringLiteral("Apagar Motor"));
    EXPECT_EQ(d->chkMotor(0)->text(), QStringLiteral("Pinza (A)"));
    // Unchecking B leaves A alone on, so the caption becomes "A-" and the commit stores
    // MotorSoloA.
    box(d->chkMotor(1));
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Motor Pinza: Detener - Motor Derecho:  Sin Cambio"));
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("A-"));
    // A box changes the caption at once, but neither the preview nor the record.
    EXPECT_EQ(host.renders, 1);
    EXPECT_EQ(ed().GrafoBuffer.Text, QString());
    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Subtype, MotorApagar);
    EXPECT_EQ(prog().ProgGrafos[1].Variant, MotorSoloA);
}

TEST_F(Windows, NewDialogLosingActivationAddsNothing)
{
    // Cell 1 opens a new-mode dialog. When it closes on losing activation, nothing is appended.
    // ToolState returns to 0 from the 7 written by the render. No cell mark is cleared, since a
    // new block has no marked cell.
    QPointer<formMotoresBasico> d = openMotorFromPalette(1);
    ASSERT_FALSE(d.isNull());
    area->setActiveSubWindow(workspace);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(ed().ToolState, 0);
    EXPECT_TRUE(host.cleared.empty());
}

TEST_F(Windows, ModifyToMotorAOnly)
{
    // Stored text "AB" loads with both boxes checked, which is why chkMotor(1) is checked before
    // the click.
    QPointer<formMotoresBasico> d = modifyStoredMotor(QStringLiteral("AB"));
    ASSERT_FALSE(d.isNull());
    EXPECT_EQ(childFrame(d)->windowTitle(), QStringLiteral("Motores [Modificar]"));
    // The modify dialog opens at the twip position passed in: 3750 / 15 = 250 and 2245 / 15 =
    // 149.7, rounded to 150.
    EXPECT_EQ(childFrame(d)->pos(), QPoint(250, 150));
    EXPECT_TRUE(d->chkMotor(1)->isChecked());
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Motor Izquierdo: Encender - Motor Derecho: Encender"));
    box(d->chkMotor(1));
    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 2);
    const GrafoRecord &r = prog().ProgGrafos[1];
    EXPECT_EQ(r.Variant, MotorSoloA);
    EXPECT_EQ(r.Text, QStringLiteral("A-"));
    EXPECT_EQ(ed().headless.modifiedShown, 1); // the cell is redrawn and unmarked by the commit
}

TEST_F(Windows, ModifyReadsTheStoredTextByPositionInEitherCase)
{
    const struct {
        const char *text;
        bool a, b;
        const char *shown;
    } cases[] = {{"a-", true, false, "A-"}, {"-b", false, true, "-B"}, {"", false, false, "--"}};
    for (const auto &c : cases) {
        formMotoresBasico *d = modifyStoredMotor(QString::fromUtf8(c.text));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->chkMotor(0)->isChecked(), c.a) << c.text;
        EXPECT_EQ(d->chkMotor(1)->isChecked(), c.b) << c.text;
        EXPECT_EQ(d->lblConstant()->text(), QString::fromUtf8(c.shown));
        QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        settle();
    }
}

// An OK with no motor chosen commits nothing and ends like Cancel: the mark goes too.
TEST_F(Windows, OkWithoutMotorsEndsLikeCancel)
{
    formMotoresBasico *d = modifyStoredMotor(QStringLiteral("A-"));
    ASSERT_NE(d, nullptr);
    // Unchecking A in "A-" leaves no motor chosen, so OK must behave like Cancel: the record is
    // kept, nothing is shown, and only cell 1 is unmarked.
    box(d->chkMotor(0));
    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    settle();
    EXPECT_EQ(area->subWindowList().size(), 1);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(prog().ProgGrafos[1].Text, QStringLiteral("A-"));
    EXPECT_EQ(ed().headless.modifiedShown, 0);
    EXPECT_EQ(host.cleared, std::vector<int>{1});
    EXPECT_EQ(ed().ToolState, 0);
}

TEST_F(Windows, ModifyCancelAndLossOfActivationKeepTheBlock)
{
    // Both ways out run the same discard: the stored record is kept, cell 1's mark is cleared
    // once, and ToolState is reset.
    for (bool byCancel : {true, false}) {
        host.cleared.clear();
        QPointer<formMotoresBasico> d = modifyStoredMotor(QStringLiteral("AB"), MotorApagar);
        ASSERT_FALSE(d.isNull());
        EXPECT_TRUE(d->lblQuickHelp()->text().contains(QStringLiteral("Detener")));
        box(d->chkMotor(0));
        if (byCancel)
            QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
        else
            area->setActiveSubWindow(workspace);
        settle();
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(prog().ProgGrafos[1].Text, QStringLiteral("AB"));
        EXPECT_EQ(prog().ProgGrafos[1].Variant, MotoresAB);
        EXPECT_EQ(host.cleared, std::vector<int>{1});
        EXPECT_EQ(ed().ToolState, 0);
        EXPECT_EQ(ed().headless.modifiedShown, 0);
    }
}

// Closing by OK or Cancel is no loss of activation: the discard runs once.
TEST_F(Windows, ClosingByCancelDoesNotDiscardTwice)
{
    formMotoresBasico *d = modifyStoredMotor(QStringLiteral("AB"));
    QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
    // Activating the workspace after Cancel has already closed the dialog must not run the discard
    // a second time; cleared would hold 1 twice.
    area->setActiveSubWindow(workspace);
    settle();
    EXPECT_EQ(host.cleared, std::vector<int>{1});
}

TEST_F(Windows, BlockThatCannotBeDrawnShowsAnEmptyPreview)
{
    // A null image from the host leaves the preview label without a pixmap, not a stale or default
    // picture.
    host.preview = QImage();
    formMotoresBasico *d = openMotorFromPalette(0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->imgGrafo()->pixmap().isNull());
    setHost(nullptr); // the stand-alone default draws nothing at all
    formMotoresBasico *again = modifyStoredMotor(QStringLiteral("AB"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->imgGrafo()->pixmap().isNull());
    // Restores the fixture's host, since later code in the test and the fixture expect it.
    setHost(&host);
}

TEST_F(Windows, DialogsNotBuiltYetOpenNothing)
{
    // Every palette cell has its window now; a kind without one opens nothing.
    EXPECT_EQ(openNewDialog(DialogKind::None, area), nullptr);
    // Both entry points return null for a kind with no window, and the area still holds only the
    // workspace.
    EXPECT_EQ(openModifyDialog(DialogKind::None, area, {0, 0}), nullptr);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

namespace {

// A dialog of the frame alone, with a constant editor writing Arg2.
class ConstantDialog : public BlockDialog {
public:
    ConstantDialog() : BlockDialog(QStringLiteral("formPrueba"), QStringLiteral("Prueba"), 5000, 2500)
    {
        // The editor's callback writes each accepted value into Arg2 of the edit buffer; the tests
        // read it there.
        editor = new ConstantEditor(this, lblConstant(), {2200, 400}, [](int16_t v) { ed().GrafoBuffer.Arg2 = v; });
        // Gives the dialog a third command button, used to check that a focused button of its own
        // takes Enter.
        own = new QPushButton(QStringLiteral("Otro"), this);
        own->setGeometry(2200, 1000, 1000, 375);
        connect(own, &QPushButton::clicked, this, [this] { ++ownClicks; });
    }
    ConstantEditor *editor;
    // A button of the dialog's own, beside the frame's two.
    QPushButton *own;
    int ownClicks = 0;
    bool constantInRecord = true;

protected:
    // Runs only in new mode. The type and Arg2 it sets are what an OK appends, as NewModeOkCommits
    // checks.
    void loadNew() override
    {
        buffer().Type = Calculo;
        buffer().Arg2 = 7;
    }
    // A hidden editor holds 1 without writing Arg2. HiddenConstantEditorWritesNothing relies on
    // this, because Arg2 must keep its stored 99.
    void loadControls() override
    {
        editor->setShown(constantInRecord);
        editor->ConstValue = constantInRecord ? buffer().Arg2 : 1;
        editor->setValue(editor->ConstValue);
    }
    // The label, the text box and the arrows follow caption one's offsets. A top of 0 hides all
    // three, as CaptionFollowsTheRenderOffsets shows.
    void placeCaptions() override
    {
        followOffsets(lblConstant(), buffer().LblOneTop, buffer().LblOneLeft,
                      {editor->txtConst(), editor->UDConst()});
    }
};

} // namespace

class Frame : public Windows {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        // Caption one starts at 600 twips, so the constant editor is visible unless a test sets 0.
        host.oneTop = 600;
    }
    ConstantDialog *open(bool constant = true)
    {
        auto *d = new ConstantDialog;
        d->constantInRecord = constant;
        // attach, load and showAt run in this order: the dialog must be in the area before
        // loading, and loading renders and places captions before it is shown.
        d->attach(area);
        d->load();
        d->showAt({1500, 300});
        return d;
    }
    void type(ConstantDialog *d, const QString &text)
    {
        QLineEdit *t = d->editor->txtConst();
        // Selecting all first makes the typed text replace the old text. For an empty case the
        // selection is deleted with Backspace.
        t->selectAll();
        QTest::keyClicks(t, text);
        if (text.isEmpty())
            QTest::keyClick(t, Qt::Key_Backspace);
    }
};

TEST_F(Frame, ConstantEditorTypingAndArrows)
{
    ConstantDialog *d = open();
    QLineEdit *t = d->editor->txtConst();
    EXPECT_EQ(t->text(), QStringLiteral("7"));
    const struct {
        const char *typed;
        int held;
        bool red;
    } cases[] = {{"300", 255, true}, {"abc", 0, false}, {"", 0, false}, {"-1", 255, false},
                 {"12ab", 12, false}, {"2.5", 2, false}, {"3.5", 4, false}};
    for (const auto &c : cases) {
        type(d, QString::fromUtf8(c.typed));
        // The text box keeps what the user typed. Only ConstValue, Arg2 and the caption carry the
        // value that was read from it.
        EXPECT_EQ(t->text(), QString::fromUtf8(c.typed)); // the typed text stays as it is
        EXPECT_EQ(d->editor->ConstValue, c.held) << c.typed;
        EXPECT_EQ(ed().GrafoBuffer.Arg2, c.held) << c.typed;
        EXPECT_EQ(d->lblConstant()->text(), QString::number(c.held));
        EXPECT_EQ(t->palette().color(QPalette::Text), c.red ? QColor(255, 0, 0) : QColor(0, 0, 0)) << c.typed;
    }
    type(d, QStringLiteral("300"));
    const int renders = host.renders;
    // From 255, up wraps to 0, and down from 0 wraps to 255. The red mark clears once an arrow
    // sets the value.
    QTest::mouseClick(d->editor->upArrow(), Qt::LeftButton);
    EXPECT_EQ(t->text(), QStringLiteral("0"));
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 0);
    EXPECT_EQ(t->palette().color(QPalette::Text), QColor(0, 0, 0));
    QTest::mouseClick(d->editor->downArrow(), Qt::LeftButton);
    EXPECT_EQ(t->text(), QStringLiteral("255"));
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 255);
    // The pair is one Tab stop, stepped with the arrow keys.
    QTest::keyClick(d->editor->UDConst(), Qt::Key_Up);
    EXPECT_EQ(t->text(), QStringLiteral("0"));
    QTest::keyClick(d->editor->UDConst(), Qt::Key_Down);
    // Up from 255 gives 0; two steps down then give 255 and 254.
    QTest::keyClick(d->editor->UDConst(), Qt::Key_Down);
    EXPECT_EQ(t->text(), QStringLiteral("254"));
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 254);
    EXPECT_EQ(host.renders, renders); // the constant alone shows in the caption, not in a new render
}

TEST_F(Frame, HiddenConstantEditorWritesNothing)
{
    ed().GrafoBuffer.Arg2 = 99;
    ed().NewMode = false;
    // NewMode false skips loadNew, so the title gains "[Modificar]" and Arg2 keeps its stored 99.
    ConstantDialog *d = open(false);
    EXPECT_EQ(d->editor->ConstValue, 1);
    EXPECT_EQ(d->editor->txtConst()->text(), QStringLiteral("1"));
    EXPECT_EQ(ed().GrafoBuffer.Arg2, 99);
    EXPECT_EQ(childFrame(d)->windowTitle(), QStringLiteral("Prueba [Modificar]"));
}

TEST_F(Frame, CaptionFollowsTheRenderOffsets)
{
    host.oneTop = 0;
    ConstantDialog *d = open();
    // With caption top 0, the caption and the editor's text box are hidden; reloading with 600
    // shows them again.
    EXPECT_TRUE(d->lblConstant()->isHidden());
    EXPECT_TRUE(d->editor->txtConst()->isHidden());
    host.oneTop = 600;
    d->load();
    EXPECT_FALSE(d->lblConstant()->isHidden());
    EXPECT_FALSE(d->editor->UDConst()->isHidden());
    // Caption one at LblOneLeft 150 and top 600 twips is 10 and 40 pixels from the preview.
    EXPECT_EQ(d->lblConstant()->pos(), d->imgGrafo()->pos() + QPoint(10, 40));
}

TEST_F(Frame, EnterIsOkAndEscapeIsCancel)
{
    frame.activateWindow();
    // Key events reach the dialog only once the top window is active, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QPointer<ConstantDialog> d = open();
    QTest::keyClick(d->editor->txtConst(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 1);
    d = open();
    QTest::keyClick(d->editor->txtConst(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 2);
}

// Enter is the default button's unless a command button has the focus: that one takes it.
TEST_F(Frame, EnterGoesToTheFocusedButtonElseToOk)
{
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    enum Focus { Ok, Cancel, Own, Text };
    const struct {
        Focus focus;
        Qt::Key key;
        bool closed;
        int appended;
        int ownClicks;
    } cases[] = {{Ok, Qt::Key_Return, true, 1, 0},     {Ok, Qt::Key_Enter, true, 1, 0},
                 {Cancel, Qt::Key_Return, true, 0, 0}, {Cancel, Qt::Key_Enter, true, 0, 0},
                 {Own, Qt::Key_Return, false, 0, 1},   {Own, Qt::Key_Enter, false, 0, 1},
                 {Text, Qt::Key_Return, true, 1, 0},   {Text, Qt::Key_Enter, true, 1, 0}};
    for (const auto &c : cases) {
        const int before = prog().ProgLength;
        QPointer<ConstantDialog> d = open();
        // Indexed by the Focus enum, so the order must match Ok, Cancel, Own, Text.
        QWidget *focus[] = {d->cmdOk(), d->cmdCancel(), d->own, d->editor->txtConst()};
        focus[c.focus]->setFocus();
        ASSERT_TRUE(focus[c.focus]->hasFocus()) << c.focus;
        // The keypad Enter key comes with KeypadModifier, as the keyboard sends it.
        QTest::keyClick(focus[c.focus], c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(d.isNull(), c.closed) << c.focus << " " << c.key;
        EXPECT_EQ(prog().ProgLength - before, c.appended) << c.focus << " " << c.key;
        if (!d.isNull()) {
            EXPECT_EQ(d->ownClicks, c.ownClicks) << c.focus;
            // The own button leaves the dialog open, so it is closed here before the next case
            // opens another.
            QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
            settle();
        }
    }
}

TEST_F(Frame, NewModeOkCommits)
{
    ConstantDialog *d = open();
    EXPECT_EQ(childFrame(d)->windowTitle(), QStringLiteral("Prueba"));
    EXPECT_EQ(d->cmdOk()->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(d->cmdCancel()->text(), QStringLiteral("Cancelar"));
    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    settle();
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Type, Calculo);
    EXPECT_EQ(prog().ProgGrafos[1].Arg2, 7);
}

TEST_F(Frame, StructureRefusalClosesTheDialogAllTheSame)
{
    // The last stored block is a jump to a label. Appending the Calculo block after it is refused
    // with a structure error, yet the dialog still closes.
    prog().ProgGrafos[1].Type = Saltos;
    prog().ProgGrafos[1].Subtype = SaltarEtiqueta;
    prog().ProgLength = 2;
    QPointer<ConstantDialog> d = open();
    QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 2);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Uso Invalido de Estructura"));
}

TEST_F(Frame, OperandListSelectsWithoutRunningItsChoice)
{
    QWidget parent;
    // Holds six items, numbered 1 to 6. Item 0 means nothing selected.
    OperandList list(&parent, QStringLiteral("icmbArgOne"), 6);
    int chosen = 0;
    QObject::connect(&list, &OperandList::chosen, [&](int item) { chosen = item; });
    ASSERT_EQ(list.count(), 6);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(list.itemText(i), QStringLiteral(" "));
    list.selectItem(6);
    EXPECT_EQ(list.item(), 6);
    // A number above the count selects nothing, without a failure or an exception.
    list.selectItem(9); // only from a damaged file: no item, no stop
    EXPECT_EQ(list.item(), 0);
    list.selectItem(0);
    EXPECT_EQ(list.item(), 0);
    // selectItem never emits chosen; only a user's pick does.
    EXPECT_EQ(chosen, 0);
    list.selectItem(2);
    emit list.activated(4); // what a user's pick raises
    // Row 4 is item 5: chosen reports the row plus one.
    EXPECT_EQ(chosen, 5);
}
