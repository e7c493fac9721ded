#pragma once
// A hand on the mouse, as the platform reports it: each event goes to the window under
// the pointer (an open pop-up takes them all) with a time stamp the test sets, so that
// Qt, and the application, tell a double-click from two clicks as they do for a pupil.
// The events are queued, then played one per turn of whatever event loop runs, a menu's
// own loop included.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace testing_support {

class ScreenMouse {
public:
    // Well apart in time from any earlier mouse's last gesture.
    ScreenMouse() { now_ = (lastStamp() += 100000); }
    ~ScreenMouse() { lastStamp() = std::max(lastStamp(), now_); }
    ScreenMouse(const ScreenMouse &) = delete;
    ScreenMouse &operator=(const ScreenMouse &) = delete;

    static int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }
    static QPoint centreOf(const QWidget *w) { return w->mapToGlobal(w->rect().center()); }

    void wait(int ms) { now_ += ulong(ms); }
    // A place on the screen, found when the event plays: where a menu's item shows.
    using Place = std::function<QPoint()>;

    void moveTo(QPoint global) { queue([global] { return global; }, Qt::NoButton, QEvent::MouseMove); }
    void press(QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        queue([global] { return global; }, b, QEvent::MouseButtonPress);
    }
    void release(QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        queue([global] { return global; }, b, QEvent::MouseButtonRelease);
    }
    void click(QPoint global, Qt::MouseButton b = Qt::LeftButton)
    {
        click([global] { return global; }, b);
    }
    void click(const Place &at, Qt::MouseButton b = Qt::LeftButton)
    {
        queue(at, Qt::NoButton, QEvent::MouseMove);
        queue(at, b, QEvent::MouseButtonPress);
        wait(40);
        queue(at, b, QEvent::MouseButtonRelease);
    }
    // Two clicks `gapMs` apart, the second `moved` away from the first.
    void doubleClick(QPoint global, QPoint moved = {}, Qt::MouseButton b = Qt::LeftButton, int gapMs = 80)
    {
        clicks(global, 2, moved, b, gapMs);
    }
    // `count` clicks, each `gapMs` after the release before and `step` further on.
    void clicks(QPoint global, int count, QPoint step = {}, Qt::MouseButton b = Qt::LeftButton, int gapMs = 80)
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                wait(gapMs);
            click(global + step * i, b);
        }
    }
    // Runs `look` in its turn, between the events around it (a menu may be open then).
    void then(std::function<void()> look) { steps_.push_back(std::move(look)); }
    // A press let go `by` away, the pointer moving there a pixel at a time.
    void drag(QPoint global, QPoint by, Qt::MouseButton b = Qt::LeftButton)
    {
        moveTo(global);
        press(global, b);
        const int steps = std::max(std::abs(by.x()), std::abs(by.y()));
        for (int i = 1; i <= steps; ++i) {
            wait(15);
            moveTo(global + by * i / steps);
        }
        wait(40);
        release(global + by, b);
    }

    // Plays what was queued. A pop-up still open at the end is closed (its own loop
    // ends with it); true when there was one.
    bool play()
    {
        bool done = false;
        bool popupLeft = false;
        steps_.push_back([&] {
            if (QWidget *p = QApplication::activePopupWidget()) {
                popupLeft = true;
                p->close();
            }
            done = true;
        });
        std::vector<std::function<void()>> steps;
        steps.swap(steps_);
        size_t next = 0;
        // The next is due before this one runs: this one may open a menu's own loop.
        std::function<void()> step = [&] {
            const size_t now = next++;
            if (next < steps.size())
                QTimer::singleShot(0, step);
            steps[now]();
        };
        QTimer::singleShot(0, step);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        return popupLeft;
    }

private:
    static ulong &lastStamp()
    {
        static ulong stamp = 1000000;
        return stamp;
    }
    void queue(const Place &at, Qt::MouseButton b, QEvent::Type type)
    {
        now_ += 1;
        if (type == QEvent::MouseButtonPress)
            buttons_ |= b;
        else if (type == QEvent::MouseButtonRelease)
            buttons_ &= ~b;
        steps_.push_back([at, b, type, buttons = buttons_, stamp = now_] {
            const QPoint global = at();
            QWidget *popup = QApplication::activePopupWidget();
            QWidget *top = popup ? popup : QApplication::topLevelAt(global);
            QWindow *window = top ? top->window()->windowHandle() : nullptr;
            if (!window)
                return;
            QCursor::setPos(global);
            qt_handleMouseEvent(window, window->mapFromGlobal(QPointF(global)), QPointF(global), buttons, b, type,
                                Qt::NoModifier, int(stamp));
            QCoreApplication::processEvents();
        });
    }

    ulong now_;
    Qt::MouseButtons buttons_;
    std::vector<std::function<void()>> steps_;
};

// The desktop's double-click interval set for one test, as a user may set it.
class DoubleClickInterval {
public:
    explicit DoubleClickInterval(int ms) : before_(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(before_); }
    DoubleClickInterval(const DoubleClickInterval &) = delete;
    DoubleClickInterval &operator=(const DoubleClickInterval &) = delete;

private:
    int before_;
};

} // namespace testing_support
