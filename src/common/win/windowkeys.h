#pragma once
// Enter and Escape in a window of the frame that is no QDialog: a plain widget has no
// default or cancel button of its own, so the keys that no control took come here.
#include <functional>

class QKeyEvent;
class QWidget;

namespace common {

// Enter presses the focused command button of `window`, else runs `accept`; Escape runs
// `close`. True when the key was one of them (with no modifier but the keypad's); the
// repeats of a held key are taken and do nothing.
bool takeWindowKey(QWidget *window, QKeyEvent *e, const std::function<void()> &accept,
                   const std::function<void()> &close);

// Watches the application's key releases, by which takeWindowKey knows every repeat of
// a held key; the application installs it once.
void watchHeldKeys();

} // namespace common
