#include "common/win/windowkeys.h"

#include "common/processstate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace common {

namespace {

// The key released last anywhere in the application.
struct HeldKeysState {
    HeldKeysState() = default;
    HeldKeysState(const HeldKeysState &) = delete;
    HeldKeysState &operator=(const HeldKeysState &) = delete;
    // A fresh state watches nothing until it is installed again.
    ~HeldKeysState() { delete watch; }

    int releasedKey = 0;
    quint64 releasedAt = 0; // its time stamp; 0 for an event made by code
    QPointer<QObject> watch;
};

HeldKeysState &heldKeys() { return processState<HeldKeysState>(); }

class ReleaseWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            const auto *k = static_cast<const QKeyEvent *>(event);
            heldKeys().releasedKey = k->key();
            heldKeys().releasedAt = k->timestamp();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// X11 sends a held key's repeats as a release and a press of one time stamp, and the
// flag Qt gives them misses some.
bool repeatOfAHeldKey(const QKeyEvent *e)
{
    const HeldKeysState &s = heldKeys();
    return e->isAutoRepeat() || (e->timestamp() != 0 && e->key() == s.releasedKey && e->timestamp() == s.releasedAt);
}

bool takeWindowKey(QWidget *window, QKeyEvent *e, const std::function<void()> &accept,
                   const std::function<void()> &close)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if ((!enter && !escape) || (e->modifiers() & ~Qt::KeypadModifier))
        return false;
    // A held key is one press: its repeats would reach the window the first press
    // opened, and press its button.
    if (repeatOfAHeldKey(e))
        return true;
    if (escape)
        close();
    // A push button that is not a default one lets Enter pass up to here.
    else if (auto *button = qobject_cast<QPushButton *>(window->focusWidget()); button && window->isAncestorOf(button))
        button->click();
    else
        accept();
    return true;
}

void watchHeldKeys()
{
    HeldKeysState &s = heldKeys();
    if (!s.watch && qApp) {
        s.watch = new ReleaseWatch(qApp);
        qApp->installEventFilter(s.watch);
    }
}

} // namespace common
