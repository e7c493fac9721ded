#pragma once
// One click is one command. What a click opens where the pointer is (a menu, a dialog
// over the spot) must not take the rest of the hand's gesture as a command of its own:
// the second click of a double-click, or the release of the press that opened it.
#include <QtGlobal>

class QMenu;

namespace common {

// The next mouse press, when it comes within the double-click interval after the click
// whose event bore `timestamp`, is that double-click's second click: it reaches no
// window, nor do its double-click and its release. Any later press ends the watch.
void dropSecondClick(quint64 timestamp);

// A pop-up menu opened by a click: a release chooses an item only when the menu had
// that button's press itself, so a press dragged onto an item and let go chooses nothing;
// the click that chooses drops its second click.
void guardPopup(QMenu *menu);

} // namespace common
