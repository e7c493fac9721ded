// The real frame running its whole start-up, the welcome window kept away, gone after
// the first paint that follows the start-up. It runs in the program folder its first
// argument names, or else in one of its own.
#include "firstpaint.h"
#include "programfolder.h"

#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "app/qttranslation.h"
#include "app/libraryloader.h"

#include "common/services.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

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

    // startup_bench lays the folder out once and names it, so that a timed run does only
    // what a start does; run alone, the frame lays out a folder of its own.
    std::optional<QTemporaryDir> own;
    if (argc <= 1)
        own.emplace();
    const QString folder = own ? own->path() : QString::fromLocal8Bit(argv[1]);
    if (own) {
        const QString error = layOutProgramFolder(folder);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    common::setProgramFolder(folder);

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
