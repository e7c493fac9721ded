#pragma once
// The one way a window becomes a child of the frame: its content widget, which holds
// the window's name, caption and controls, is handed to the MDI area. The sub-window
// around it is only the frame: it is named after the content with "Window", follows
// the content's caption and is deleted, content and all, once closed.
//
// A new child window: a QWidget subclass with its controls, then
//     common::addChild(area, content, {.deactivated = [content] { ... }});
//     common::placeChild(content, atTw);
//     common::showChild(content);
// and common::closeChild(content) to close it (closing the content alone would leave
// its empty frame behind).
#include <QPointF>
#include <QtGlobal>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;

namespace common {

// A caption and no control box: the system's dialogs and tool windows.
inline constexpr Qt::WindowFlags kTitledChild{Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint};
// No frame at all: the palettes and the workspace.
inline constexpr Qt::WindowFlags kFramelessChild{Qt::SubWindow | Qt::FramelessWindowHint};

struct ChildOptions {
    Qt::WindowFlags flags = kTitledChild;
    // What losing activation does: runs when another child of the area becomes
    // active while this one shows. A message box makes no child active, so it never
    // counts. Null: the window stays.
    std::function<void()> deactivated = {};
    // Fixed at the size the frame has around the content when added; a resizable
    // child is sized by its opener.
    bool fixedSize = true;
};

// Makes `content` a child window of `area`, shown by showChild; the content's object
// name is set before.
QMdiSubWindow *addChild(QMdiArea *area, QWidget *content, const ChildOptions &options = {});
// The content of the area's open child window of that object name, for windows of
// which one at a time is open; nullptr when there is none. A closed child whose
// deletion is still to come does not count.
QWidget *openChild(QMdiArea *area, const QString &name);
// The frame around a child's content; nullptr when it is no child window.
QMdiSubWindow *childFrame(const QWidget *content);
// Moves the child to a position in twips of the area's client space; halves to even.
void placeChild(QWidget *content, QPointF atTw);
// Places a tool window against the frame window that holds the area: left at frame
// width / 2 - own width / 2, top at frame height / frameDivisor - own height /
// ownDivisor, kept from leaving the area's top left so that its caption stays reachable.
void placeOnFrame(QWidget *content, double frameDivisor, double ownDivisor);
// Shows the child and makes it the active one.
void showChild(QWidget *content);
// Closes the child, which deletes it; the content may refuse in its closeEvent.
void closeChild(QWidget *content);

} // namespace common
