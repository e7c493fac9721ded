#include "editor/mdiform1.h"
#include "editor/qttranslation.h"
#include "toolchain/frameloader.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    editor::installQtTranslation(app);
    toolchain::installLibraryLoader();
    editor::MDIForm1 frame;
    frame.showMaximized();
    return app.exec();
}
