#include "fakes.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace testing_support {

// Stores the service that was installed before, which the destructor restores.
ScriptedMessages::ScriptedMessages() : previous_(common::setMessageService(this)) {}
ScriptedMessages::~ScriptedMessages() { common::setMessageService(previous_); }

common::MsgAnswer ScriptedMessages::show(const QString &title, const QString &text,
                                         common::MsgIcon icon, common::MsgButtons buttons)
{
    // The box is recorded before whileOpen runs, so that callback already sees it in shown.
    shown.push_back({title, text, icon, buttons});
    if (whileOpen)
        whileOpen();
    // Scripted answers are used first, in the order they were given.
    if (!answers_.empty()) {
        const common::MsgAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // With no answer left, YesNo and YesNoCancel give Yes, YesNoDefaultNo gives No, and every
    // other set of buttons gives Ok.
    switch (buttons) {
    case common::MsgButtons::YesNo:
    case common::MsgButtons::YesNoCancel: return common::MsgAnswer::Yes;
    case common::MsgButtons::YesNoDefaultNo: return common::MsgAnswer::No;
    default: return common::MsgAnswer::Ok;
    }
}

FakeFileChooser::FakeFileChooser() : previous_(common::setFileChooser(this)) {}
FakeFileChooser::~FakeFileChooser() { common::setFileChooser(previous_); }

// Takes the next queued result. An empty queue gives std::nullopt, which callers see as a
// cancelled dialog, the same as a queued nullopt.
std::optional<QString> FakeFileChooser::next()
{
    std::optional<QString> r;
    if (!results_.empty()) {
        r = results_.front();
        results_.pop_front();
    }
    return r;
}

// The filter is not recorded; only the title and start folder are.
std::optional<QString> FakeFileChooser::openFile(const QString &title, const QString &folder, const QString &)
{
    titles << title;
    starts << folder;
    return next();
}

std::optional<QString> FakeFileChooser::saveFile(const QString &title, const QString &suggested, const QString &)
{
    titles << title;
    starts << suggested;
    return next();
}

RecordingDocuments::RecordingDocuments() : previous_(common::setDocumentOpener(this)) {}
RecordingDocuments::~RecordingDocuments() { common::setDocumentOpener(previous_); }

VirtualClock::VirtualClock() : previous_(common::setTickClock(this)) {}
VirtualClock::~VirtualClock() { common::setTickClock(previous_); }

TempProgramFolder::TempProgramFolder() { common::setProgramFolder(dir_.path()); }
TempProgramFolder::~TempProgramFolder() { common::setProgramFolder(QString()); }

// Lowers only the soft limit (rlim_cur) and leaves the hard limit as it was. SIGXFSZ is ignored so
// that an oversized write fails with EFBIG instead of ending the process.
FileSizeLimit::FileSizeLimit(long long bytes)
{
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    previousLimit_ = l.rlim_cur;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    l.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &l);
}

// The old limit is restored before the old handler. A write beyond the limit in between therefore
// still can't raise a signal that kills the process.
FileSizeLimit::~FileSizeLimit()
{
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = static_cast<rlim_t>(previousLimit_);
    setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, previousHandler_);
}

// wasSet_ tells an unset variable from a set one, so the destructor either restores the old value
// or removes the variable again.
TempCacheHome::TempCacheHome()
    : wasSet_(qEnvironmentVariableIsSet("XDG_CACHE_HOME")), previous_(qgetenv("XDG_CACHE_HOME"))
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir_.path()));
}

TempCacheHome::~TempCacheHome()
{
    if (wasSet_)
        qputenv("XDG_CACHE_HOME", previous_);
    else
        qunsetenv("XDG_CACHE_HOME");
}

QString TempCacheHome::folder() const { return dir_.filePath(QStringLiteral("tarvoklab")); }
QString TempCacheHome::file(const QString &name) const { return QDir(folder()).filePath(name); }

// lstat describes a link itself. The mask keeps permission, setuid, setgid and sticky bits and
// drops the file type. ~0u means the call failed.
unsigned fileMode(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : ~0u;
}

QStringList folderEntries(const QString &folder)
{
    // Hidden and system entries are listed too; "." and ".." are left out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool sparseFile(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    // Each step runs only if the one before succeeded. resize extends the file with zeros after
    // head, e.g. 4 bytes of head and size 64 GB.
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(size);
}

QString fixture(const QString &name) { return QDir(QStringLiteral(TARVOK_FIXTURES)).filePath(name); }

bool makeFifo(const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for a terminating zero; the zeroed address supplies it, so names
    // that would fill it are refused.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // SOCK_CLOEXEC keeps the descriptor out of any child process started meanwhile.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // The socket's file stays once it is closed.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool makeNullDevice(const QString &path)
{
    // Creating a character device with mknod needs root, so for other users this returns false.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

StuckReaderGuard::StuckReaderGuard(const QString &path) : path_(QFile::encodeName(path))
{
    watch_ = std::thread([this] {
        // Polls every 20 ms until the destructor sets stop_.
        while (!stop_) {
            // Opens only while a reader has it open.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                // An atomic, because the test thread reads it through readerWasStuck() while this
                // thread writes it.
                stuck_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

// The watcher may be asleep for up to 20 ms before it sees stop_, so destruction can wait that
// long at join.
StuckReaderGuard::~StuckReaderGuard()
{
    stop_ = true;
    watch_.join();
}

} // namespace testing_support
