#include "common/win/clickguard.h"

#include "common/processstate.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <algorithm>
#include <optional>
#include <utility>

namespace common {

namespace {

// A pupil's hand moves up to this between the clicks of one double-click; the desktop's
// own distance (5 px by default) is a steady hand's.
constexpr int kHandJitterPx = 20;

struct Press {
    quint64 timestamp = 0;
    QPointF global;
    Qt::MouseButton button = Qt::NoButton;
};

struct BurstState {
    BurstState() = default;
    BurstState(const BurstState &) = delete;
    BurstState &operator=(const BurstState &) = delete;
    // A fresh state drops nothing until a click arms it again.
    ~BurstState() { delete watch; }

    // The last press of the burst being watched.
    std::optional<Press> last;
    // The buttons whose press was dropped, until their release is.
    Qt::MouseButtons dropping;
    QPointer<QObject> watch;
};

BurstState &burst() { return processState<BurstState>(); }

// A release tells the press it ends; a press is its own.
Press pressOf(const QMouseEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && !e->points().isEmpty()) {
        const QEventPoint &p = e->points().first();
        if (p.pressTimestamp() != 0)
            return {p.pressTimestamp(), p.globalPressPosition(), e->button()};
    }
    return {e->timestamp(), e->globalPosition(), e->button()};
}

// How far apart two presses may be, per axis, and still be the same spot for a hand.
int sameSpotDistance()
{
    return std::max(QGuiApplication::styleHints()->mouseDoubleClickDistance(), kHandJitterPx);
}

bool sameBurst(const Press &before, const Press &next)
{
    if (next.button != before.button || next.timestamp <= before.timestamp)
        return false;
    // As the desktop tells a double-click: sooner than the interval after the press before.
    const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (next.timestamp - before.timestamp >= interval)
        return false;
    const int d = sameSpotDistance();
    const QPointF moved = next.global - before.global;
    return qAbs(moved.x()) <= d && qAbs(moved.y()) <= d;
}

// Sees every mouse event before any window does (a press reaches it once per object
// it is offered to: the first look decides).
class BurstWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const auto *e = static_cast<const QMouseEvent *>(event);
        BurstState &s = burst();
        switch (type) {
        case QEvent::MouseButtonPress: {
            const std::optional<Press> before = std::exchange(s.last, std::nullopt);
            const Press next = pressOf(e);
            if (!before || !sameBurst(*before, next))
                return false;
            // Each further click of the burst extends the watch.
            s.last = next;
            s.dropping |= e->button();
            return true;
        }
        case QEvent::MouseButtonDblClick:
            return s.dropping.testFlag(e->button());
        default:
            if (!s.dropping.testFlag(e->button()))
                return false;
            s.dropping.setFlag(e->button(), false);
            return true;
        }
    }
};

class PopupGuard final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            pressed_ = {};
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed_ |= static_cast<const QMouseEvent *>(event)->button();
            break;
        case QEvent::MouseButtonRelease: {
            const auto *e = static_cast<const QMouseEvent *>(event);
            if (!pressed_.testFlag(e->button()))
                return true;
            pressed_.setFlag(e->button(), false);
            // The item's window opens where the pointer is, as the menu did.
            dropRestOfBurst(e);
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::MouseButtons pressed_;
};

} // namespace

void dropRestOfBurst(const QMouseEvent *click)
{
    BurstState &s = burst();
    if (!s.watch && qApp) {
        s.watch = new BurstWatch(qApp);
        qApp->installEventFilter(s.watch);
    }
    s.last = pressOf(click);
}

void guardPopup(QMenu *menu)
{
    menu->installEventFilter(new PopupGuard(menu));
}

} // namespace common
