#include "mdiform1.h"

#include <QEvent>
#include <QMdiArea>
#include <QTimer>

namespace editor {

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent), area_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tarvok Lab 2.0"));
    area_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(area_);
}

void MDIForm1::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // Restored to normal size, the frame is maximised again; minimised stays minimised.
    if (e->type() == QEvent::WindowStateChange &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] { showMaximized(); });
}

} // namespace editor
