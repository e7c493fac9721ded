#include "app/frame.h"
#include "app/qttranslation.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::installQtTranslation(app);
    app::installProcessSeams();
    const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
    frame->showMaximized();
    return app.exec();
}
