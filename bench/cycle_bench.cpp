// Runs the frame, shown maximised (offscreen), through Abrir and Nuevo of a small
// program again and again, and prints the resident memory and the heap in use after 1,
// 10, 100 and the last cycle: a replaced program and a closed dialog must leave nothing
// behind, so the figures level off. Abrir goes through the file-chooser seam to the
// application's own file dialog, answered as a user does: the file's name typed in key
// by key (the list and its completer follow each key, and repaint), then Enter. With
// "fake" the tests' chooser answers instead, which leaves out what the dialog keeps.
// "cycle_bench [cycles] [fake]"; 300 cycles by default.
#include "programfolder.h"
#include "startedframe.h"

#include "app/frame.h"
#include "app/libraryloader.h"
#include "common/win/widgetservices.h"
#include "editor/model.h"
#include "editor/programfile.h"
#include "editor/win/mdiform1.h"

#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

using namespace editor;
using namespace program;

namespace {

double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// The start block and ten motor blocks: a file of about 1 KB.
QByteArray programFile()
{
    QByteArray file = serializeProgram();
    for (int i = 1; i < 11; ++i) {
        GrafoRecord r;
        r.Type = 11; r.Subtype = 10; r.Variant = 10; r.Arg1 = int16_t(i % 3);
        file += PackGrafoRecord(r);
    }
    return file;
}

// Answers every file dialog with `path` once it has been drawn, as a user who saw it
// and typed the name would; any other modal window ends the run, since nobody would
// answer it.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(const QString &path) : path_(path)
    {
        qApp->installEventFilter(this);
        connect(&poll_, &QTimer::timeout, this, &DialogAnswerer::look);
        poll_.start(5);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            qobject_cast<QFileDialog *>(static_cast<QWidget *>(o)->window()))
            painted_ = true;
        return false;
    }

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name && painted_ && !typing_) {
                painted_ = false;
                typing_ = true;
                // Keys reach the active window only, and the list, while the name box has
                // no focus, writes the name of what it selects over what was typed.
                dialog->activateWindow();
                if (!QTest::qWaitForWindowActive(dialog))
                    std::fprintf(stderr, "the file dialog did not become active\n");
                name->setFocus();
                // Where a key goes: the completer's list, while it is shown, takes it first.
                const auto target = [name] {
                    QWidget *popup = QApplication::activePopupWidget();
                    return popup ? popup : static_cast<QWidget *>(name);
                };
                for (const QChar c : path_) {
                    QTest::keyClick(target(), c.toLatin1());
                    QCoreApplication::processEvents();
                }
                QTest::keyClick(target(), Qt::Key_Return);
                typing_ = false;
            }
            if (name)
                return;
        }
        const auto *box = qobject_cast<QMessageBox *>(modal);
        std::fprintf(stderr, "unexpected window \"%s\": %s\n", qPrintable(modal->windowTitle()),
                     box ? qPrintable(box->text()) : "");
        std::exit(1);
    }

    QString path_;
    QTimer poll_;
    bool painted_ = false;
    bool typing_ = false; // the keys let the timer run again meanwhile
};

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is named, so that a real display can be measured too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's note at every dialog shown says nothing about memory.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (!text.contains(QLatin1String("propagateSizeHints")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const bool fake = argc > 2 && QByteArray(argv[2]) == "fake";

    testing_support::TempProgramFolder folder;
    if (const QString error = layOutProgramFolder(folder.path()); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    app::installLibraryLoader();
    std::optional<testing_support::FakeFileChooser> chooser;
    std::optional<testing_support::ScriptedMessages> messages;
    if (fake) {
        chooser.emplace();
        messages.emplace();
    } else {
        common::installWidgetServices();
    }
    const std::unique_ptr<MDIForm1> frame = startedFrame(app);

    const QString path = folder.file(QStringLiteral("ciclo.gtf"));
    const QByteArray file = programFile();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 1;
    f.close();
    std::optional<DialogAnswerer> answerer;
    if (!fake)
        answerer.emplace(path);

    QAction *abrir = frame->menuAction(QStringLiteral("mnuFileAbrir"));
    QAction *nuevo = frame->menuAction(QStringLiteral("mnuFileNuevo"));
    std::printf("Abrir (%s) and Nuevo of a program of %lld bytes\n",
                fake ? "the tests' file chooser" : "the file dialog", static_cast<long long>(file.size()));
    std::printf("before the first cycle: %5.1f MiB resident, %5.2f MiB heap in use\n", residentMiB(), heapMiB());
    for (int i = 1; i <= cycles; ++i) {
        if (chooser) {
            chooser->result(path);
            chooser->titles.clear();
            chooser->starts.clear();
        }
        abrir->trigger();
        app.processEvents();
        if (ed().ProgramPath != path || prog().ProgLength < 2) {
            std::fprintf(stderr, "cycle %d: Abrir did not open %s\n", i, qPrintable(path));
            return 1;
        }
        nuevo->trigger();
        app.processEvents();
        if (i == 1 || i == 10 || i == 100 || i == cycles)
            std::printf("after %3d cycles:       %5.1f MiB resident, %5.2f MiB heap in use\n", i, residentMiB(),
                        heapMiB());
    }
    if (messages && !messages->shown.isEmpty())
        std::printf("messages shown: %lld, the first \"%s\"\n", static_cast<long long>(messages->shown.size()),
                    qPrintable(messages->shown.front().text));
    return 0;
}
