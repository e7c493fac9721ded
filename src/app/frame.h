#pragma once
// The one place that puts the application together: what the process is given once,
// and the frame with every seam between the subsystems installed.
#include "editor/win/mdiform1.h"

#include <memory>

namespace app {

// The process's services as the windows give them (message boxes, file dialogs,
// documents), the toolchain's compile library loader and the code sizes the block
// descriptions quote. Tests install their own stand-ins instead.
void installProcessSeams();

// The frame, loaded (MDIForm1's load) and not yet shown, with the workspace, the
// link, the build and the block windows wired to it and the windows of windows.cpp
// behind its commands. When its workspace goes, every seam it holds falls back to
// its stand-in.
std::unique_ptr<editor::MDIForm1> createFrame();

} // namespace app
