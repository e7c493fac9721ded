// Whether a picture of the whole frame shows the frame as a user sees it: the frame
// at the size of the screen, the workspace filling the frame's work area.
#pragma once

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QString>
#include <QWidget>

namespace manual {

// What keeps the frame from being whole, or an empty text when it is.
inline QString frameGap(const QWidget &frame, const QMdiArea &area, const QMdiSubWindow &workspace)
{
    const QScreen *screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    // Its border included: a maximised frame's border lies on the screen's edge.
    if (screen && frame.frameGeometry().size() != screen->availableGeometry().size())
        return QStringLiteral("the frame is %1 x %2, the screen %3 x %4")
            .arg(frame.frameGeometry().width())
            .arg(frame.frameGeometry().height())
            .arg(screen->availableGeometry().width())
            .arg(screen->availableGeometry().height());
    const QSize room = area.viewport()->size();
    if (room.isEmpty() || !workspace.isVisible() || workspace.geometry() != QRect(QPoint(0, 0), room))
        return QStringLiteral("the workspace is %1 x %2 at (%3, %4), its room %5 x %6")
            .arg(workspace.width())
            .arg(workspace.height())
            .arg(workspace.x())
            .arg(workspace.y())
            .arg(room.width())
            .arg(room.height());
    return {};
}

} // namespace manual
