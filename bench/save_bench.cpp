// Writes a program file of 100 records (9,200 bytes) whole over and over, as Guardar
// does, in an empty folder and in one of 5,000 other files, and prints the median and
// best time of a save in each: a save must not grow with the folder it is in.
// "save_bench [saves]" (101 by default).
#include "common/textfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    double median;
    double best;
};

Figures timeSaves(const QString &folder, int saves)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Mi Programa.gtf"));
    const QByteArray bytes(100 * 92, 'p');
    std::vector<double> ms;
    for (int i = 0; i < saves; ++i) {
        QElapsedTimer t;
        t.start();
        if (!common::writeWholeFile(path, bytes).ok()) {
            std::fprintf(stderr, "the save failed\n");
            return {0, 0};
        }
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int saves = argc > 1 ? std::max(1, atoi(argv[1])) : 101;
    QTemporaryDir empty;
    QTemporaryDir crowded;
    for (int i = 0; i < 5000; ++i) {
        const QString name = QStringLiteral("otro%1.gtf").arg(i);
        if (!common::writeFileInFolder(crowded.path(), name, "x", name).ok()) {
            std::fprintf(stderr, "the folder could not be filled\n");
            return 1;
        }
    }
    const Figures alone = timeSaves(empty.path(), saves);
    const Figures among = timeSaves(crowded.path(), saves);
    std::printf("save of 9200 bytes, %d saves: median %.2f ms (best %.2f) in an empty folder, "
                "%.2f ms (best %.2f) among 5000 files\n",
                saves, alone.median, alone.best, among.median, among.best);
    return 0;
}
