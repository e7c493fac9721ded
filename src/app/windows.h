#pragma once
// The window each command of the frame opens, and the block windows as the edit
// commands open them.
#include "editor/win/editcommands.h"
#include "editor/win/mdiform1.h"

class QMdiArea;

namespace app {

// A window still to come adds its row to the table in windows.cpp; its menu item is
// enabled from then on.
editor::FrameWindows frameWindows(editor::MDIForm1 &frame);

editor::BlockWindows blockWindows(QMdiArea *area);

} // namespace app
