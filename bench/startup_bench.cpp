// Runs startup_frame and startup_bare in pairs and prints the ratios of the medians of
// their whole-process wall time and peak memory (the figures of the start-up goal).
// Usage: startup_bench [pairs]   (offscreen when no display is set)
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "programfolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

struct Run {
    double ms = -1;   // whole-process wall time
    double mib = -1;  // peak resident memory
};

Run runOnce(const QByteArray &program, const QByteArray &arg = {})
{
    char *argv[] = {const_cast<char *>(program.constData()), arg.isEmpty() ? nullptr : const_cast<char *>(arg.constData()),
                    nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "%s could not start\n", program.constData());
        return {};
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", program.constData());
        return {};
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), usage.ru_maxrss / 1024.0};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir dir(QCoreApplication::applicationDirPath());
    const QByteArray frame = dir.filePath(QStringLiteral("startup_frame")).toLocal8Bit();
    const QByteArray bare = dir.filePath(QStringLiteral("startup_bare")).toLocal8Bit();
    // The frame's program folder is laid out once, outside the timed runs; each start
    // then reads it and writes its Config.txt as any start does.
    QTemporaryDir folder;
    const QString laidOut = folder.isValid() ? layOutProgramFolder(folder.path()) : folder.errorString();
    if (!laidOut.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(laidOut));
        return 1;
    }
    const QByteArray folderArg = folder.path().toLocal8Bit();
    // One untimed run each warms the file cache.
    if (runOnce(frame, folderArg).ms < 0 || runOnce(bare).ms < 0)
        return 1;
    std::vector<double> fMs, bMs, fMiB, bMiB;
    for (int i = 0; i < pairs; ++i) {
        const Run f = runOnce(frame, folderArg);
        const Run b = runOnce(bare);
        if (f.ms < 0 || b.ms < 0)
            return 1;
        fMs.push_back(f.ms);
        bMs.push_back(b.ms);
        fMiB.push_back(f.mib);
        bMiB.push_back(b.mib);
    }
    const double tf = median(fMs), tb = median(bMs), mf = median(fMiB), mb = median(bMiB);
    std::printf("pairs %d, medians: frame %.1f ms %.1f MiB, yardstick %.1f ms %.1f MiB\n", pairs, tf, mf, tb, mb);
    std::printf("wall time ratio %.3f (goal: at most 1.20)\n", tf / tb);
    std::printf("peak memory ratio %.3f (goal: at most 1.10)\n", mf / mb);
    return 0;
}
