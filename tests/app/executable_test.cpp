// The executable as a user starts it, in a program folder of its own.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The program folder is the executable's own: it gets a link of it (a copy where no
// link can be made) and the compile library, and no Config.txt.
bool layOut(const QTemporaryDir &folder)
{
    const QString exe = folder.filePath(QStringLiteral("tarvoklab"));
    const bool placed = ::link(TARVOK_EXECUTABLE, QFile::encodeName(exe).constData()) == 0 ||
                        QFile::copy(QStringLiteral(TARVOK_EXECUTABLE), exe);
    return placed && QFile::copy(QStringLiteral(TARVOK_RESOURCES "/Clib_K3Q5_USB0.LIB"),
                                 folder.filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")));
}

// What the system says of a running process: its state letter and a count that grows
// while it works (processor time and page faults).
struct Activity {
    char state = '?';
    qint64 work = 0;
    bool operator==(const Activity &) const = default;
};

std::optional<Activity> activityOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    // minflt, majflt, utime, stime
    return Activity{fields[0].at(0), fields[7].toLongLong() + fields[9].toLongLong() + fields[11].toLongLong() +
                                         fields[12].toLongLong()};
}

bool ignoresSignal(qint64 pid, int signal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Until the process waits for the user (asleep, doing nothing for a second) or ends.
void waitUntilIdle(QProcess &p, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    std::optional<Activity> last;
    int still = 0;
    while (t.elapsed() < timeoutMs && still < 10 && !p.waitForFinished(100)) {
        const std::optional<Activity> now = activityOf(p.processId());
        still = now && now->state == 'S' && now == last ? still + 1 : 0;
        last = now;
    }
}

// Under a file-size limit (ulimit -f, as some accounts and containers have) the
// start-up's write of Config.txt does not fit. The write must fail and be reported as
// any failed write is, not end the process with SIGXFSZ: a save of a program would
// otherwise take every unsaved change with it.
TEST(Executable, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid() && layOut(folder));
    QProcess p;
    p.setProgram(folder.filePath(QStringLiteral("tarvoklab")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setChildProcessModifier([] {
        // As a shell starts it: the signal at its default, whatever this test ignores.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit l{};
        getrlimit(RLIMIT_FSIZE, &l);
        l.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &l);
    });
    p.start();
    ASSERT_TRUE(p.waitForStarted());
    // The start-up stops at the box that reports the failed write, and waits there.
    waitUntilIdle(p, 60000);
    ASSERT_EQ(p.state(), QProcess::Running)
        << (p.exitStatus() == QProcess::CrashExit ? "ended by a signal" : "ended") << ", status " << p.exitCode();
    EXPECT_TRUE(ignoresSignal(p.processId(), SIGXFSZ));
    // Config.txt is there as the start-up made it before writing, empty: nothing of the
    // failed write reached it, and no temporary file is left.
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Config.txt"))).size(), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 3);
    p.kill();
    p.waitForFinished();
}

} // namespace
