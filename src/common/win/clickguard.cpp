#include "common/win/clickguard.h"

#include "common/processstate.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <optional>
#include <utility>

namespace common {

namespace {

struct SecondClickState {
    SecondClickState() = default;
    SecondClickState(const SecondClickState &) = delete;
    SecondClickState &operator=(const SecondClickState &) = delete;
    // A fresh state drops nothing until a click arms it again.
    ~SecondClickState() { delete watch; }

    std::optional<quint64> clickAt;
    // The buttons whose press was dropped, until their release is.
    Qt::MouseButtons dropping;
    QPointer<QObject> watch;
};

SecondClickState &secondClick() { return processState<SecondClickState>(); }

// Sees every mouse event before any window does (a press reaches it once per object
// it is offered to: the first look decides).
class SecondClickWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const auto *e = static_cast<const QMouseEvent *>(event);
        SecondClickState &s = secondClick();
        switch (type) {
        case QEvent::MouseButtonPress: {
            const std::optional<quint64> after = std::exchange(s.clickAt, std::nullopt);
            const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            if (after && e->timestamp() > *after && e->timestamp() - *after <= interval) {
                s.dropping |= e->button();
                return true;
            }
            return false;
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
            dropSecondClick(e->timestamp());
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

void dropSecondClick(quint64 timestamp)
{
    SecondClickState &s = secondClick();
    if (!s.watch && qApp) {
        s.watch = new SecondClickWatch(qApp);
        qApp->installEventFilter(s.watch);
    }
    s.clickAt = timestamp;
}

void guardPopup(QMenu *menu)
{
    menu->installEventFilter(new PopupGuard(menu));
}

} // namespace common
