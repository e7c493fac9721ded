#include "common/win/childwindow.h"

#include "common/units.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace common {

QMdiSubWindow *addChild(QMdiArea *area, QWidget *content, const ChildOptions &options)
{
    QMdiSubWindow *sub = area->addSubWindow(content, options.flags);
    sub->setObjectName(content->objectName() + QStringLiteral("Window"));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (options.fixedSize) {
        sub->adjustSize();
        sub->setFixedSize(sub->size());
    }
    if (options.deactivated) {
        QObject::connect(area, &QMdiArea::subWindowActivated, content,
                         [sub, deactivated = options.deactivated](QMdiSubWindow *active) {
                             if (active && active != sub && sub->isVisible())
                                 deactivated();
                         });
    }
    return sub;
}

QMdiSubWindow *childFrame(const QWidget *content)
{
    auto *sub = content ? qobject_cast<QMdiSubWindow *>(content->parentWidget()) : nullptr;
    return sub && sub->widget() == content ? sub : nullptr;
}

void placeChild(QWidget *content, QPointF atTw)
{
    if (QMdiSubWindow *sub = childFrame(content))
        sub->move(twipsToPx(atTw));
}

void showChild(QWidget *content)
{
    QMdiSubWindow *sub = childFrame(content);
    if (!sub)
        return;
    sub->show();
    if (QMdiArea *area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

void closeChild(QWidget *content)
{
    if (QMdiSubWindow *sub = childFrame(content))
        sub->close();
}

} // namespace common
