// The real frame running its whole start-up, the welcome window kept away, gone after
// the first paint that follows the start-up. It runs in a program folder of its own
// so that the Config.txt beside the application is not touched.
#include "firstpaint.h"

#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "app/qttranslation.h"
#include "app/libraryloader.h"

#include "common/services.h"
#include "common/textfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Never blocks on a box; what would have been shown goes to stderr.
class PrintedMessages final : public common::MessageService {
public:
    common::MsgAnswer show(const QString &title, const QString &text, common::MsgIcon,
                           common::MsgButtons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        return buttons == common::MsgButtons::YesNo || buttons == common::MsgButtons::YesNoCancel
                   ? common::MsgAnswer::Yes
                   : common::MsgAnswer::Ok;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::installQtTranslation(app);
    PrintedMessages messages;
    common::setMessageService(&messages);

    QTemporaryDir folder;
    const QString lib = QStringLiteral("Clib_K3Q5_USB0.LIB");
    QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(lib), folder.filePath(lib));
    common::setProgramFolder(folder.path());
    const common::FileResult<void> config = common::writeWholeFile(
        folder.filePath(QStringLiteral("Config.txt")),
        "1\r\n1\r\n1\r\n0\r\n1\r\n1\r\n" + folder.filePath(lib).toLocal8Bit() + "\r\n\r\n");
    if (!config.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(config.error().text));
        return 1;
    }

    app::installLibraryLoader();
    bool started = false;
    QuitAfterFirstPaint quit([&] { return started; });
    const std::unique_ptr<editor::MDIForm1> frame = app::createFrame();
    QObject::connect(frame.get(), &editor::MDIForm1::startupFinished, [&] {
        started = true;
        frame->update();
    });
    frame->showMaximized();
    const int rc = app.exec();
    common::setMessageService(nullptr);
    return rc;
}
