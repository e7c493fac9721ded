// Opens and draws a program in the workspace window, shown maximised as a user's frame
// is (offscreen), and prints the time per block, best and median, and the peak memory
// after one open and after ten in a row: a replaced program must leave nothing behind.
// Two programs: 599 blocks of mixed kinds, and the largest a file holds (600 main
// blocks and eight subroutines of 128). Each runs in a process of its own, so that
// each peak is its own; "open_bench 599" or "open_bench full" runs one.
#include "programfolder.h"
#include "startedframe.h"

#include "editor/win/formmain.h"
#include "app/frame.h"
#include "app/libraryloader.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "common/services.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

using namespace editor;
using namespace program;

namespace {

double peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

// Blocks cycling through kinds of every family.
GrafoRecord filler(int i)
{
    struct Kind { uint8_t t, st, v; int16_t a1, a2; };
    static const Kind kinds[] = {{10, 10, 10, 0, 0}, {11, 10, 10, 2, 0}, {11, 11, 12, 0, 0}, {12, 13, 13, 3, 0},
                                 {13, 11, 11, 2, 0}, {14, 10, 12, 1, 4}, {14, 15, 13, 0, 2}, {15, 12, 10, 1, 50},
                                 {16, 13, 11, 2, 3}, {17, 12, 10, 0, 0}, {17, 11, 10, 0, 0}, {11, 12, 11, 100, 440}};
    const Kind &k = kinds[size_t(i) % std::size(kinds)];
    GrafoRecord r;
    r.Type = k.t; r.Subtype = k.st; r.Variant = k.v; r.Arg1 = k.a1; r.Arg2 = k.a2;
    if (k.t == 17)
        r.Text = QStringLiteral("E%1").arg(i % 150);
    return r;
}

QByteArray programFile(bool full)
{
    QByteArray file = serializeProgram(); // the start block
    const int mainBlocks = full ? kMainCapacity : 599;
    int n = 0;
    for (int i = 1; i < mainBlocks; ++i)
        file += PackGrafoRecord(filler(n++));
    for (int sub = 1; full && sub <= 8; ++sub) {
        GrafoRecord start;
        start.Type = 17; start.Subtype = 13; start.Text = QStringLiteral("S%1").arg(sub);
        file += PackGrafoRecord(start);
        for (int i = 1; i < kSubCapacity; ++i)
            file += PackGrafoRecord(filler(n++));
    }
    return file;
}

// Counts the paints of the workspace and what it holds.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *root) : root_(root) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            (o == root_ || root_->isAncestorOf(static_cast<QWidget *>(o))))
            ++paints;
        return false;
    }
    int paints = 0;

private:
    QWidget *root_;
};

int run(QApplication &app, bool full)
{
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    if (const QString error = layOutProgramFolder(folder.path()); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    app::installLibraryLoader();
    // The frame then paints what it opens.
    const std::unique_ptr<MDIForm1> frame = startedFrame(app);
    ed().Config.ShowEmptyIcons = false;

    const QByteArray file = programFile(full);
    QFile f(folder.file(QStringLiteral("bench.gtf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 1;
    f.close();

    PaintCounter counter(frame->formMain());
    const int rounds = 20;
    std::vector<qint64> times;
    double peakOne = 0, peakTen = 0;
    for (int i = 0; i < rounds; ++i) {
        ed().ProgramChanged = false;
        QElapsedTimer t;
        t.start();
        if (!OpenProgram(QStringLiteral("bench.gtf")))
            return 1;
        app.processEvents();
        times.push_back(t.nsecsElapsed());
        if (i == 0)
            peakOne = peakMiB();
        if (i == 9)
            peakTen = peakMiB();
    }
    const int blocks = prog().TotalLength;
    std::vector<qint64> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[rounds / 2 - 1] + sorted[rounds / 2]) / 2.0;
    std::printf("open and draw %d blocks (%d pictures, %d paints per open): %.1f us per block (best of %d), "
                "%.1f us per block (median)\n",
                blocks, ed().NextBufferImage - 1, counter.paints / rounds, sorted.front() / 1000.0 / blocks, rounds,
                median / 1000.0 / blocks);
    std::printf("peak memory: %.1f MiB after one open, %.1f MiB after ten in a row (%.2f times; goal 1.2 at most)\n",
                peakOne, peakTen, peakTen / peakOne);
    if (!messages.shown.isEmpty())
        std::printf("messages shown: %lld, the first \"%s\"\n", static_cast<long long>(messages.shown.size()),
                    qPrintable(messages.shown.front().text));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!which.isEmpty())
        return run(app, which == QLatin1String("full"));
    for (const char *program : {"599", "full"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(program)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
