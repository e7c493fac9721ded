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

// Watches the application's key releases, by which takeWindowKey and repeatOfAHeldKey
// know every repeat of a held key; the application installs it once.
void watchHeldKeys();

// True for a repeat of a held key: flagged by Qt, or, as X11 sends them, a press with
// the time stamp of the same key's release just before.
bool repeatOfAHeldKey(const QKeyEvent *e);

} // namespace common
