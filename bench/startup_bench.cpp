// Times the whole process of startup_frame against startup_bare and prints the ratio.
// Usage: startup_bench [rounds]   (offscreen when no display is set)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double runOnce(const QString &program)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not end cleanly\n", qPrintable(program));
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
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
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString frame = dir.filePath(QStringLiteral("startup_frame"));
    const QString bare = dir.filePath(QStringLiteral("startup_bare"));
    // One untimed run each warms the file cache.
    if (runOnce(frame) < 0 || runOnce(bare) < 0)
        return 1;
    std::vector<double> f, b;
    for (int i = 0; i < rounds; ++i) {
        const double tf = runOnce(frame);
        const double tb = runOnce(bare);
        if (tf < 0 || tb < 0)
            return 1;
        f.push_back(tf);
        b.push_back(tb);
    }
    const double mf = median(f), mb = median(b);
    std::printf("rounds %d, median whole-process time: frame %.1f ms, bare %.1f ms\n", rounds, mf, mb);
    std::printf("ratio %.2f (goal: at most 1.30)\n", mf / mb);
    return 0;
}
