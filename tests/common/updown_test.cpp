/*
 * Checks that UpDown clamps values into its range and emits valueChanged only when the value
 * really moves. It also checks that arrow steps are cut at either end. Arrow clicks and the Up key
 * must step the value, and the down arrow is disabled at the minimum.
 */
#include "common/win/updown.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using common::UpDown;

namespace {

// Finds an arrow button by its object name, and a null result means there is no child by that
// name.
QToolButton *arrow(UpDown &u, const char *name) { return u.findChild<QToolButton *>(name); }

} // namespace

TEST(UpDown, ValueStaysInItsRangeAndSignalsOnlyRealChanges)
{
    UpDown u;
    u.setRange(0, 31);
    QSignalSpy changed(&u, &UpDown::valueChanged);

    u.setValue(0); // already 0: no change
    EXPECT_EQ(changed.count(), 0);
    // The value 45 is clamped to 31 and emits once, setting 31 again emits nothing, and -3 clamps
    // to 0, which emits the second signal.
    u.setValue(45);
    EXPECT_EQ(u.value(), 31);
    u.setValue(31);
    u.setValue(-3);
    EXPECT_EQ(u.value(), 0);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 31);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 0);

    // A narrower range pulls the value in and says so.
    u.setValue(20);
    changed.clear();
    u.setRange(0, 10);
    EXPECT_EQ(u.value(), 10);
    EXPECT_EQ(changed.count(), 1);
}

TEST(UpDown, ArrowsStepByTheIncrementAndStopAtTheEnds)
{
    struct Case { int min, max, step, start, ups, downs, expected; };
    const Case cases[] = {
        {0, 20000, 100, 0, 3, 0, 300},
        {0, 20000, 100, 19950, 1, 0, 20000},   // the last step is cut at the maximum
        {50, 5000, 50, 100, 0, 5, 50},         // and at the minimum
        {100, 5000, 10, 1000, 2, 1, 1010},
        {0, 32767, 100, 32700, 1, 0, 32767},
        {0, 31, 1, 31, 1, 0, 31},
    };
    // For example, 19950 + 100 = 20050 is cut to 20000, and 1000 + 2×10 − 10 gives 1010.
    for (const Case &c : cases) {
        UpDown u;
        u.setRange(c.min, c.max);
        u.setIncrement(c.step);
        u.setValue(c.start);
        for (int i = 0; i < c.ups; ++i) u.stepUp();
        for (int i = 0; i < c.downs; ++i) u.stepDown();
        EXPECT_EQ(u.value(), c.expected) << c.min << ".." << c.max << " from " << c.start;
    }
}

TEST(UpDown, ClickingAnArrowTakesTheFocusAndSteps)
{
    QWidget window;
    auto *u = new UpDown(&window);
    u->setRange(0, 100);
    u->setIncrement(10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(arrow(*u, "up"), Qt::LeftButton);
    EXPECT_EQ(u->value(), 10);
    EXPECT_TRUE(u->hasFocus());
    QTest::mouseClick(arrow(*u, "down"), Qt::LeftButton);
    EXPECT_EQ(u->value(), 0);
    // At 0 the value sits at the minimum, so the down arrow is disabled, and stepping up enables
    // it again.
    EXPECT_FALSE(arrow(*u, "down")->isEnabled());
    QTest::keyClick(u, Qt::Key_Up);
    EXPECT_EQ(u->value(), 10);
    EXPECT_TRUE(arrow(*u, "down")->isEnabled());

    u->setEnabled(false);
    EXPECT_FALSE(arrow(*u, "up")->isEnabled());
}
