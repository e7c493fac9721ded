#include "app/frame.h"
#include "app/qttranslation.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // Under a file-size limit (ulimit -f) a write past it then fails with EFBIG and is
    // reported as a failed save; the signal would end the process with every unsaved
    // change.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    app::installQtTranslation(app);
    app::installProcessSeams();
    const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
    frame->showMaximized();
    return app.exec();
}
