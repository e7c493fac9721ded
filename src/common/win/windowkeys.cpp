#include "common/win/windowkeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace common {

bool takeWindowKey(QWidget *window, QKeyEvent *e, const std::function<void()> &accept,
                   const std::function<void()> &close)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if ((!enter && !escape) || (e->modifiers() & ~Qt::KeypadModifier))
        return false;
    // A held key is one press: its repeats would reach the window the first press
    // opened, and press its button.
    if (e->isAutoRepeat())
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

} // namespace common
