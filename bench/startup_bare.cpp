// The yardstick: a bare frame with an MDI area, shown maximised, gone after its first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    QMainWindow frame;
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.showMaximized();
    return app.exec();
}
