// Opens and draws a program of 599 blocks of mixed kinds in the workspace window,
// offscreen, and prints the time per block and the peak memory after one open and
// after ten in a row: a replaced program must leave nothing behind.
#include "editor/win/formmain.h"
#include "app/frame.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "common/services.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    const std::unique_ptr<MDIForm1> frame = app::createFrame();
    ed().Config.ShowEmptyIcons = false;

    // 598 blocks after the start block, cycling through kinds of every family.
    struct Kind { uint8_t t, st, v; int16_t a1, a2; };
    const Kind kinds[] = {{10, 10, 10, 0, 0}, {11, 10, 10, 2, 0}, {11, 11, 12, 0, 0}, {12, 13, 13, 3, 0},
                          {13, 11, 11, 2, 0}, {14, 10, 12, 1, 4}, {14, 15, 13, 0, 2}, {15, 12, 10, 1, 50},
                          {16, 13, 11, 2, 3}, {17, 12, 10, 0, 0}, {17, 11, 10, 0, 0}, {11, 12, 11, 100, 440}};
    QByteArray file = serializeProgram();
    for (int i = 0; i < 598; ++i) {
        const Kind &k = kinds[i % std::size(kinds)];
        GrafoRecord r;
        r.Type = k.t; r.Subtype = k.st; r.Variant = k.v; r.Arg1 = k.a1; r.Arg2 = k.a2;
        if (k.t == 17)
            r.Text = QStringLiteral("E%1").arg(i % 150);
        file += PackGrafoRecord(r);
    }
    QFile f(folder.file(QStringLiteral("bench.gtf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 1;
    f.close();

    const int rounds = 20;
    qint64 best = -1, total = 0;
    double peakOne = 0, peakTen = 0;
    for (int i = 0; i < rounds; ++i) {
        ed().ProgramChanged = false;
        QElapsedTimer t;
        t.start();
        if (!OpenProgram(QStringLiteral("bench.gtf")))
            return 1;
        app.processEvents();
        const qint64 ns = t.nsecsElapsed();
        total += ns;
        best = best < 0 || ns < best ? ns : best;
        if (i == 0)
            peakOne = peakMiB();
        if (i == 9)
            peakTen = peakMiB();
    }
    const int blocks = prog().ProgLength;
    std::printf("open and draw %d blocks: %.1f us per block (best of %d), %.1f us per block (mean)\n", blocks,
                best / 1000.0 / blocks, rounds, total / 1000.0 / rounds / blocks);
    std::printf("peak memory: %.1f MiB after one open, %.1f MiB after ten in a row (%.2f times; goal 1.2 at most)\n",
                peakOne, peakTen, peakTen / peakOne);
    return 0;
}
