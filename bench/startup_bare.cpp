// The yardstick: a bare Qt frame of the same surface as the real one — a menu bar of
// five menus, a toolbar of thirteen actions, six status panels with text and one MDI
// child with a caption and a label — shown maximised, gone after its first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    QMainWindow frame;
    frame.setWindowTitle(QStringLiteral("Marco"));
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    for (int m = 1; m <= 5; ++m) {
        QMenu *menu = frame.menuBar()->addMenu(QStringLiteral("Menu %1").arg(m));
        for (int i = 1; i <= 4; ++i)
            menu->addAction(QStringLiteral("Orden %1.%2").arg(m).arg(i));
    }
    QToolBar *tools = frame.addToolBar(QStringLiteral("Herramientas"));
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QIcon icon = frame.style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 1; i <= 13; ++i)
        tools->addAction(icon, QStringLiteral("Boton %1").arg(i));
    for (int i = 1; i <= 6; ++i)
        frame.statusBar()->addWidget(new QLabel(QStringLiteral("Panel %1: texto").arg(i)));
    auto *child = new QLabel(QStringLiteral("Una ventana hija con su texto"));
    QMdiSubWindow *sub = area->addSubWindow(child);
    sub->setWindowTitle(QStringLiteral("Ventana"));
    sub->resize(400, 300);
    frame.showMaximized();
    return app.exec();
}
