// Building a program in the real workspace: palettes from the tool buttons, the motor
// dialog's OK, "Modificar" and the palettes' refusals.
#include "editor/editcommands.h"
#include "editor/formmain.h"
#include "editor/grid.h"
#include "editor/mdiform1.h"
#include "editor/model.h"
#include "editor/renderer.h"

#include "blocks/blockdialog.h"
#include "blocks/formmotoresbasico.h"
#include "blocks/kinds.h"
#include "blocks/paletteform.h"
#include "blocks/palettes.h"
#include "pictures/imagelist.h"

#include "support/fakes.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace editor;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

class BlocksFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEditorState();
        frame = std::make_unique<MDIForm1>();
        ed().Config.ShowEmptyIcons = false;
        frame->resize(1000, 700);
        frame->show();
        frame->mnuFileNuevo_Click();
        frame->formMainWindow()->setGeometry(QRect(QPoint(0, 0), frame->mdiArea()->viewport()->size()));
        frame->formMainWindow()->show();
        frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        w = frame->formMain();
        ed().MainAreaWidth = 12000;
        ed().MainAreaHeight = 9000;
    }
    void TearDown() override
    {
        settle();
        frame.reset();
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QMdiSubWindow *active() const { return frame->mdiArea()->activeSubWindow(); }

    // The tool button's press, as the user makes it.
    blocks::BlockPalette *pressTool(int k)
    {
        QTest::mousePress(w->imgTools(k), Qt::LeftButton);
        QTest::mouseRelease(w->imgTools(k), Qt::LeftButton);
        return qobject_cast<blocks::BlockPalette *>(active());
    }
    void clickCell(blocks::BlockPalette *p, int i)
    {
        QTest::mouseClick(p->cell(i), Qt::LeftButton);
        settle();
    }
    blocks::formMotoresBasico *motorDialog() const { return qobject_cast<blocks::formMotoresBasico *>(active()); }
    void ok(blocks::BlockDialog *d)
    {
        QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
        settle();
    }
    bool toolShows(int k, int picture) const
    {
        const QImage want = pictures::imageList(blocks::palette(k).imageList).pixmap(picture).toImage();
        return w->imgTools(k)->pixmap().toImage() == want;
    }
    bool marked(int c) const { return w->cell(c)->frameShape() == QFrame::Box; }
    // A block stored as its dialog stores it.
    void commit(int t, int st, int v, const char *text)
    {
        EditorState &s = ed();
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = 1;
        s.GrafoBuffer.Text = QString::fromUtf8(text);
        s.NewMode = true;
        CommitGrafo();
        w->Form_Activate();
    }
    // "Modificar" on grid cell c, chosen from its block menu.
    void modify(int c)
    {
        QTest::mouseClick(w->cell(c), Qt::LeftButton);
        mnuGrafoModificar_Click(*w);
    }

    TempProgramFolder folder;
    ScriptedMessages msgs;
    std::unique_ptr<MDIForm1> frame;
    FormMain *w = nullptr;
};

} // namespace

TEST_F(BlocksFlow, AvanzarForBothMotorsThenModifiedToMotorAOnly)
{
    EditorState &s = ed();
    QPointer<blocks::BlockPalette> p = pressTool(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectName(), QStringLiteral("subToolMotores"));
    clickCell(p, 0);
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(toolShows(0, blocks::kToolReleased));
    blocks::formMotoresBasico *d = motorDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Encender Motor para Avanzar"));
    EXPECT_TRUE(d->chkMotor(0)->isChecked());
    EXPECT_TRUE(d->chkMotor(1)->isChecked());
    EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
    ok(d);

    // The workspace is active again and shows the block.
    EXPECT_EQ(active(), frame->formMainWindow());
    ASSERT_EQ(s.ProgLength, 2);
    EXPECT_EQ(s.ProgGrafos[1].Variant, MotoresAB);
    EXPECT_FALSE(s.PendingRefresh);
    const QImage drawn = w->cell(1)->pixmap().toImage();
    EXPECT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, QPixmap::fromImage(blankCellPicture()).toImage());
    EXPECT_EQ(w->cell(1)->toolTip(), QStringLiteral("Encender Motor(es) para Avanzar [0]"));
    EXPECT_EQ(w->lblTwo(1)->text(), QStringLiteral("AB"));
    EXPECT_FALSE(w->lblTwo(1)->isHidden());
    EXPECT_EQ(s.Panels.text[4], QStringLiteral("Objetos:  2/ 2"));

    modify(1);
    d = motorDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(s.NewMode);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Motores [Modificar]"));
    EXPECT_EQ(blocks::QuickHelpPhrase(), QStringLiteral("Encender"));
    // The frame's outer width (border included) / 4; under cell 1: its top 1050 + its
    // height 1785 + 30 twips.
    const double leftTw = std::nearbyint(frame->frameGeometry().width() * 15 / 4.0);
    EXPECT_EQ(d->pos(), QPoint(int(std::nearbyint(leftTw / 15)), (1050 + 1785 + 30) / 15));
    QTest::mouseClick(d->chkMotor(1), Qt::LeftButton, {}, QPoint(6, d->chkMotor(1)->height() / 2));
    ok(d);

    EXPECT_EQ(s.ProgLength, 2);
    EXPECT_EQ(s.ProgGrafos[1].Variant, MotorSoloA);
    EXPECT_EQ(s.ProgGrafos[1].Text, QStringLiteral("A-"));
    EXPECT_EQ(w->lblTwo(1)->text(), QStringLiteral("A-"));
    EXPECT_EQ(w->cell(1)->toolTip(), QStringLiteral("Encender Motor(es) para Avanzar [0]"));
    EXPECT_FALSE(w->cell(1)->pixmap().isNull());
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(msgs.shown.isEmpty());
}
