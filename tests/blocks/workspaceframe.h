#pragma once
// The frame the block windows open in during tests: an MDI area holding one workspace
// child, shown and active, as the running frame has it.
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSize>
#include <QWidget>

namespace blocktest {

inline QMdiSubWindow *showWorkspaceFrame(QMainWindow &frame, QMdiArea *area, QSize frameSize, QSize workspaceSize)
{
    frame.resize(frameSize);
    frame.setCentralWidget(area);
    QMdiSubWindow *workspace = area->addSubWindow(new QWidget);
    workspace->resize(workspaceSize);
    frame.show();
    workspace->show();
    area->setActiveSubWindow(workspace);
    return workspace;
}

// Deletes at once what closing a window left for later.
inline void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace blocktest
