// The one way a window becomes a child of the frame.
#include "common/win/childwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

using namespace common;

namespace {

class Content final : public QLabel {
public:
    explicit Content(const char *name) : QLabel(QString::fromLatin1(name))
    {
        setObjectName(QString::fromLatin1(name));
        setWindowTitle(QStringLiteral("Título"));
        setFixedSize(120, 40);
    }
    bool refuse = false;

protected:
    // A refusing content ignores the close event, so its frame and the content are both expected
    // to survive a close.
    void closeEvent(QCloseEvent *e) override { refuse ? e->ignore() : e->accept(); }
};

// The frame's MDI area holds one other sub-window, so activation can be moved away from the child
// under test.
class ChildWindows : public ::testing::Test {
protected:
    ChildWindows()
    {
        frame.setCentralWidget(area);
        frame.resize(800, 600);
        frame.show();
        other = area->addSubWindow(new QLabel(QStringLiteral("otra")));
        other->show();
    }
    // Deletions queued by deleteLater only happen when DeferredDelete events are sent; this runs
    // them at once so QPointer and lookup checks see the result.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QMainWindow frame;
    QMdiArea *area = new QMdiArea;
    QMdiSubWindow *other = nullptr;
};

} // namespace

TEST_F(ChildWindows, TheFrameTakesTheContentsNameCaptionAndSize)
{
    auto *c = new Content("formPrueba");
    QMdiSubWindow *sub = addChild(area, c);
    EXPECT_EQ(childFrame(c), sub);
    EXPECT_EQ(sub->objectName(), QStringLiteral("formPruebaWindow"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Título"));
    c->setWindowTitle(QStringLiteral("Otro"));
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Otro"));
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowTitleHint);
    // By default the frame takes a fixed size: its minimum and maximum are equal.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_GE(sub->width(), 120);
    EXPECT_FALSE(sub->isVisible());
    // A widget inside the frame that is not its content has no child frame.
    EXPECT_EQ(childFrame(new QLabel(sub)), nullptr);

    placeChild(c, {1500, 322.5}); // 100 and 21.5 pixels
    showChild(c);
    // The 21.5 pixels of the y placement round to 22.
    EXPECT_EQ(sub->pos(), QPoint(100, 22));
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(area->activeSubWindow(), sub);
}

TEST_F(ChildWindows, LosingActivationCountsOnlyWhileShownAndForAnotherChild)
{
    auto *c = new Content("formPrueba");
    int lost = 0;
    // The callback runs when the shown child loses activation to another child.
    addChild(area, c, {.deactivated = [&] { ++lost; }});
    area->setActiveSubWindow(other);
    EXPECT_EQ(lost, 0) << "not shown yet";
    showChild(c);
    // Showing activates the child itself, which is not a loss.
    EXPECT_EQ(lost, 0) << "its own activation";
    area->setActiveSubWindow(other);
    EXPECT_EQ(lost, 1);
}

TEST_F(ChildWindows, ClosingDeletesFrameAndContentUnlessTheContentRefuses)
{
    auto *c = new Content("formPrueba");
    // Frameless and not fixed, to check that closing works the same for such a frame.
    QPointer<QMdiSubWindow> sub = addChild(area, c, {.flags = kFramelessChild, .fixedSize = false});
    QPointer<Content> content = c;
    showChild(c);
    c->refuse = true;
    closeChild(c);
    settle();
    ASSERT_FALSE(content.isNull());
    EXPECT_TRUE(sub->isVisible());
    c->refuse = false;
    closeChild(c);
    settle();
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(content.isNull());
    // Only the fixture's other window remains in the area.
    EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(ChildWindows, TheOpenChildOfANameIsFoundUntilItCloses)
{
    auto *c = new Content("formPrueba");
    addChild(area, c);
    EXPECT_EQ(openChild(area, QStringLiteral("formPrueba")), c) << "added, not shown yet";
    EXPECT_EQ(openChild(area, QStringLiteral("formOtro")), nullptr);
    showChild(c);
    closeChild(c);
    // A closed child is no longer found even while its deletion is still pending.
    EXPECT_EQ(openChild(area, QStringLiteral("formPrueba")), nullptr) << "closed, its deletion still to come";
    settle();
    EXPECT_EQ(openChild(area, QStringLiteral("formPrueba")), nullptr);
}

TEST_F(ChildWindows, ToolWindowsArePlacedAgainstTheFrame)
{
    auto *c = new Content("formPrueba");
    QMdiSubWindow *sub = addChild(area, c, {.fixedSize = false});
    sub->setFixedSize(300, 150);
    placeOnFrame(c, 2.0, 1.5);
    // The expected point is 400 - 150 = 250 across and 300 - 100 = 200 down, the 100 being the
    // height 150 over 1.5.
    EXPECT_EQ(sub->pos(), QPoint(800 / 2 - 300 / 2, 600 / 2 - 100));
    frame.resize(250, 200);
    placeOnFrame(c, 2.0, 1.5);
    // In a 250 by 200 frame the same computation would go negative, and the position is held at
    // the area's origin.
    EXPECT_EQ(sub->pos(), QPoint(0, 0)) << "never above or left of the area";
}
