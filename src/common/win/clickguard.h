#pragma once
// One click is one command, and a burst of clicks is one gesture. What a click opens
// where the pointer is (a menu, a dialog over the spot) must not take the rest of the
// hand's gesture as a command of its own: the further clicks of a double or triple
// click, or the release of the press that opened it. A press elsewhere, with another
// button, or later, is a command of its own and reaches its window.
#include <QtGlobal>

class QMenu;
class QMouseEvent;

namespace common {

// The click of `click` (its press or its release) opened something under the pointer.
// The presses that follow its press as one burst (the same button, each within the
// double-click interval of the one before and, on the screen, within 20 px of it, or
// the desktop's double-click distance if wider) reach no window, nor do their
// double-clicks and releases. The first press that is not part of the burst ends the
// watch, and reaches its window.
void dropRestOfBurst(const QMouseEvent *click);

// A pop-up menu opened by a click: a release chooses an item only when the menu had
// that button's press itself, so a press dragged onto an item and let go chooses nothing;
// the click that chooses drops the rest of its burst.
void guardPopup(QMenu *menu);

} // namespace common
