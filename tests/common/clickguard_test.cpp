// What a click opens under the pointer keeps the rest of that click's burst (the same
// button, each press close in time and on the screen to the one before) and nothing
// else: a press elsewhere, with the other button, or later reaches its window.
#include "common/win/clickguard.h"

#include "support/screenmouse.h"

#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ScreenMouse;

namespace {

// Its left half opens something where it is pressed, as a tool button does (or where
// the press is let go, as a palette's cell does); its right half only takes presses.
class Pad final : public QWidget {
public:
    Pad(QPoint at)
    {
        setGeometry(QRect(at, QSize(300, 200)));
        show();
    }
    static constexpr QPoint kOpener{60, 100};

    std::vector<std::string> seen;
    bool opensOnRelease = false;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        note("press", e);
        if (!opensOnRelease && opens(e))
            common::dropRestOfBurst(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        note("release", e);
        if (opensOnRelease && opens(e))
            common::dropRestOfBurst(e);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override { note("double-click", e); }

private:
    bool opens(const QMouseEvent *e) const { return e->position().x() < width() / 2; }
    void note(const char *what, const QMouseEvent *e)
    {
        const QPoint p = e->position().toPoint() - kOpener;
        seen.push_back(std::string(what) + (e->button() == Qt::RightButton ? " right" : " left") + " at " +
                       std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
};

struct Next {
    QPoint at; // from the first press
    int afterMs; // from the press before
    bool reaches;
    Qt::MouseButton button = Qt::LeftButton;
};

struct Burst {
    const char *what;
    std::vector<Next> next;
    Qt::MouseButton first = Qt::LeftButton;
    int intervalMs = 400;
    bool opensOnRelease = false;
    int holdMs = 40; // the first click's
};

constexpr Qt::MouseButton L = Qt::LeftButton;
constexpr Qt::MouseButton R = Qt::RightButton;

const Burst kBursts[] = {
    {"a second click 1 px off, 130 ms later", {{{1, 1}, 130, false}}},
    {"a second click 20 px off on both axes", {{{20, 20}, 130, false}}},
    {"a second click 21 px right", {{{21, 0}, 130, true}}},
    {"a second click 21 px up", {{{0, -21}, 130, true}}},
    {"a press 95 px away, 150 ms later", {{{95, 0}, 150, true}}},
    {"the other button on the same spot", {{{0, 0}, 130, true, R}}},
    {"a right double-click", {{{1, 1}, 130, false, R}}, R},
    {"the left button after a right click", {{{0, 0}, 130, true, L}}, R},
    {"the same spot once the interval is over", {{{0, 0}, 420, true}}},
    {"a triple click, 1 px further each time", {{{1, 1}, 130, false}, {{2, 2}, 130, false}}},
    {"four clicks, each 300 ms after the one before",
     {{{0, 0}, 300, false}, {{1, 0}, 300, false}, {{1, 1}, 300, false}}},
    {"a burst drifting 15 px at each click", {{{15, 0}, 130, false}, {{30, 0}, 130, false}, {{45, 0}, 130, false}}},
    {"a burst, then the same spot once the interval is over", {{{1, 1}, 130, false}, {{1, 1}, 420, true}}},
    {"a press elsewhere ends the watch", {{{95, 0}, 130, true}, {{0, 0}, 130, true}}},
    {"a longer interval: the same spot 700 ms later", {{{1, 1}, 700, false}}, L, 900},
    {"a longer interval: a press 95 px away 150 ms later", {{{95, 0}, 150, true}}, L, 900},
    {"a longer interval: the other button 600 ms later", {{{0, 0}, 600, true, R}}, L, 900},
    // Timed from the press, as the desktop times a double-click.
    {.what = "opened as a click held 300 ms is let go: the same spot 350 ms after its press",
     .next = {{{1, 1}, 350, false}},
     .opensOnRelease = true,
     .holdMs = 300},
    {.what = "opened as a click held 300 ms is let go: the same spot 450 ms after its press",
     .next = {{{1, 1}, 450, true}},
     .opensOnRelease = true,
     .holdMs = 300},
};

TEST(ClickGuard, APressIsDroppedOnlyAsTheNextClickOfTheSameBurst)
{
    for (const Burst &b : kBursts) {
        SCOPED_TRACE(b.what);
        const testing_support::DoubleClickInterval interval(b.intervalMs);
        Pad pad({100, 100});
        pad.opensOnRelease = b.opensOnRelease;
        const QPoint origin = pad.mapToGlobal(Pad::kOpener);
        std::vector<std::string> expected = {"press " + std::string(b.first == R ? "right" : "left") + " at 0,0",
                                             "release " + std::string(b.first == R ? "right" : "left") + " at 0,0"};
        ScreenMouse m;
        m.press(origin, b.first);
        m.wait(b.holdMs);
        m.release(origin, b.first);
        int held = b.holdMs;
        for (const Next &n : b.next) {
            m.wait(n.afterMs - held);
            // A click holds its button 40 ms.
            held = 40;
            m.click(origin + n.at, n.button);
            if (!n.reaches)
                continue;
            const std::string where =
                std::string(n.button == R ? " right" : " left") + " at " + std::to_string(n.at.x()) + "," +
                std::to_string(n.at.y());
            expected.push_back("press" + where);
            expected.push_back("release" + where);
        }
        m.play();
        EXPECT_EQ(pad.seen, expected);
    }
}

// Two windows side by side: the same spot in each is far apart on the screen.
TEST(ClickGuard, ThePlaceIsTheScreens)
{
    Pad left({100, 100});
    Pad right({500, 100});
    ScreenMouse m;
    m.click(left.mapToGlobal(Pad::kOpener));
    m.wait(80);
    m.click(right.mapToGlobal(Pad::kOpener));
    m.play();
    EXPECT_EQ(left.seen.size(), 2u);
    EXPECT_EQ(right.seen, (std::vector<std::string>{"press left at 0,0", "release left at 0,0"}));
}

// Nothing was opened: the desktop's own double-click reaches the window (a widget
// sees its second press as the double-click).
TEST(ClickGuard, NothingIsDroppedUnlessAClickOpenedSomething)
{
    Pad pad({100, 100});
    const QPoint plain = pad.mapToGlobal(QPoint(220, 100));
    ScreenMouse m;
    m.doubleClick(plain, {1, 1});
    m.play();
    EXPECT_EQ(pad.seen, (std::vector<std::string>{"press left at 160,0", "release left at 160,0",
                                                   "double-click left at 161,1", "release left at 161,1"}));
}

} // namespace
