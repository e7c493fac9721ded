#include "editor/mdiform1.h"
#include "editor/qttranslation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    editor::installQtTranslation(app);
    editor::MDIForm1 frame;
    frame.showMaximized();
    return app.exec();
}
