/*
 * Wraps a content widget in a QMdiSubWindow and then reaches that frame again from the content
 * alone. childFrame is the lookup that placeChild, placeOnFrame, showChild and closeChild share.
 * Each of them does nothing when the widget is not framed.
 */
#include "common/win/childwindow.h"

#include "common/units.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace common {

QMdiSubWindow *addChild(QMdiArea *area, QWidget *content, const ChildOptions &options)
{
    QMdiSubWindow *sub = area->addSubWindow(content, options.flags);
    // The frame's name is derived from the content's name, so the content must be named before
    // this call.
    sub->setObjectName(content->objectName() + QStringLiteral("Window"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (options.fixedSize) {
        // The frame is laid out around the content first, and then fixed at that size.
        sub->adjustSize();
        sub->setFixedSize(sub->size());
    }
    if (options.deactivated) {
        // The connection's context is the content, so the connection ends when the content is
        // deleted. A null active window, as when no child is active, is ignored.
        QObject::connect(area, &QMdiArea::subWindowActivated, content,
                         [sub, deactivated = options.deactivated](QMdiSubWindow *active) {
                             if (active && active != sub && sub->isVisible())
                                 deactivated();
                         });
    }
    return sub;
}

QWidget *openChild(QMdiArea *area, const QString &name)
{
    // A frame leaves the area's list as soon as it closes.
    for (QMdiSubWindow *sub : area->subWindowList())
        if (QWidget *content = sub->widget(); content && content->objectName() == name)
            return content;
    return nullptr;
}

QMdiSubWindow *childFrame(const QWidget *content)
{
    auto *sub = content ? qobject_cast<QMdiSubWindow *>(content->parentWidget()) : nullptr;
    // The parent must be a sub-window and also hold this very widget. A control nested deeper in
    // some child's content therefore gets nullptr.
    return sub && sub->widget() == content ? sub : nullptr;
}

void placeChild(QWidget *content, QPointF atTw)
{
    if (QMdiSubWindow *sub = childFrame(content))
        sub->move(twipsToPx(atTw));
}

void placeOnFrame(QWidget *content, double frameDivisor, double ownDivisor)
{
    QMdiSubWindow *sub = childFrame(content);
    const QWidget *frame = sub && sub->mdiArea() ? sub->mdiArea()->window() : nullptr;
    if (!frame)
        return;
    // Sizes are worked in twips. A frame 800 px wide and a child 200 px wide give 6000 − 1500 =
    // 4500 tw, which is 300 px.
    const double left = pxToTwips(frame->width()) / 2.0 - pxToTwips(sub->width()) / 2.0;
    const double top = pxToTwips(frame->height()) / frameDivisor - pxToTwips(sub->height()) / ownDivisor;
    placeChild(content, QPointF(std::max(0.0, left), std::max(0.0, top)));
}

void showChild(QWidget *content)
{
    QMdiSubWindow *sub = childFrame(content);
    if (!sub)
        return;
    sub->show();
    // A frame taken out of its area has no area to activate it in.
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

void closeChild(QWidget *content)
{
    if (QMdiSubWindow *sub = childFrame(content))
        sub->close();
}

} // namespace common
