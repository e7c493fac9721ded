/*
 * Holds the process-wide seams for message boxes, file dialogs, document opening, the tick clock
 * and the program folder. The messages, file and document accessors always return fixed wrappers
 * that hold an ExchangeWait for the whole call and forward to the installed implementation, or to
 * a built-in one that shows nothing when none is installed. Each setter swaps a global pointer and
 * returns the old one. The first swap, or the first program folder set, registers resetServices,
 * so that resetProcessState clears every slot. The save helpers at the end build on these seams to
 * report writes and ask before replacing a file.
 */
#include "common/services.h"

#include "common/brickbusy.h"
#include "common/processstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace common {

namespace {

// Until the application installs the windows' services: no box shows, the answer is
// the one Escape gives; no dialog opens; no document opens.
class NoMessages final : public MessageService {
public:
    // The answer Escape would give: Cancel where there is one, No for a yes/no question, Ok for a
    // single button. The trailing return is reached only by a value outside the enum.
    MsgAnswer show(const QString &, const QString &, MsgIcon, MsgButtons buttons) override
    {
        switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
        }
        return MsgAnswer::Ok;
    }
};

class NoFiles final : public FileChooser {
public:
    std::optional<QString> openFile(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFile(const QString &, const QString &, const QString &) override { return {}; }
};

class NoDocuments final : public DocumentOpener {
public:
    bool open(const QUrl &) override { return false; }
};

// Milliseconds since this clock was made, cast to 32 bits, so the count wraps at 2^32 as the
// system's does.
class SteadyClock final : public TickClock {
public:
    SteadyClock() { timer_.start(); }
    uint32_t tickCount() override { return static_cast<uint32_t>(timer_.elapsed()); }
    void idle(int ms) override
    {
        // Wake on the next event or after `ms`, so a wait neither burns a core nor stalls windows.
        // (processEvents with a time limit drops WaitForMoreEvents and spins; the timer on
        // the stack bounds the wait and goes with it.)
        if (QCoreApplication::instance()) {
            QTimer wake;
            wake.setSingleShot(true);
            wake.setTimerType(Qt::PreciseTimer);
            // A wait below 1 ms is raised to 1, so the timer always ends the wait even when no
            // other event arrives.
            wake.start(ms < 1 ? 1 : ms);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        } else {
            // Without an application object there is no event loop to run, so the thread just
            // sleeps.
            QThread::msleep(ms < 1 ? 1 : ms);
        }
    }

private:
    QElapsedTimer timer_;
};

// The fallbacks used whenever the matching slot below is null.
NoMessages g_noMessages;
NoFiles g_noFiles;
NoDocuments g_noDocuments;

MessageService *g_messages = nullptr;
FileChooser *g_files = nullptr;
DocumentOpener *g_documents = nullptr;

// A box, a file dialog and the wait for the desktop's opener each run a loop of their
// own: shown inside an exchange, each is one of its waits, and what a timer starts
// meanwhile is refused as in any other.
class WaitingMessages final : public MessageService {
public:
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon, MsgButtons buttons) override
    {
        // The guard lives until the forwarded call returns, so the wait stays marked while the box
        // is open.
        const ExchangeWait marked;
        return (g_messages ? *g_messages : g_noMessages).show(title, text, icon, buttons);
    }
};

class WaitingFiles final : public FileChooser {
public:
    std::optional<QString> openFile(const QString &title, const QString &folder, const QString &filter) override
    {
        const ExchangeWait marked;
        return (g_files ? *g_files : g_noFiles).openFile(title, folder, filter);
    }
    std::optional<QString> saveFile(const QString &title, const QString &suggested, const QString &filter) override
    {
        const ExchangeWait marked;
        return (g_files ? *g_files : g_noFiles).saveFile(title, suggested, filter);
    }
};

class WaitingDocuments final : public DocumentOpener {
public:
    bool open(const QUrl &url) override
    {
        const ExchangeWait marked;
        return (g_documents ? *g_documents : g_noDocuments).open(url);
    }
};

WaitingMessages g_waitingMessages;
WaitingFiles g_waitingFiles;
WaitingDocuments g_waitingDocuments;

// Made on first use rather than at static initialization, so its timer starts when the clock is
// first needed.
SteadyClock &steadyClock()
{
    static SteadyClock c;
    return c;
}

TickClock *g_clock = nullptr;
QString g_folder;

// With every slot null, each accessor falls back to its built-in service or the steady clock, and
// an empty folder to the executable's.
void resetServices()
{
    g_messages = nullptr;
    g_files = nullptr;
    g_documents = nullptr;
    g_clock = nullptr;
    g_folder.clear();
}

template <typename T>
T *swapIn(T *&slot, T *s)
{
    // Each instantiation has its own static, but registerReset ignores a function it already
    // holds, so resetServices is listed once.
    static const bool registered = common::registerReset(resetServices);
    (void)registered;
    T *old = slot;
    slot = s;
    return old;
}

} // namespace

MessageService &messages() { return g_waitingMessages; }
FileChooser &fileChooser() { return g_waitingFiles; }
DocumentOpener &documents() { return g_waitingDocuments; }
// Unlike the other three, the clock is returned as installed, with no waiting wrapper around it.
TickClock &tickClock() { return g_clock ? *g_clock : steadyClock(); }

MessageService *setMessageService(MessageService *s) { return swapIn(g_messages, s); }
FileChooser *setFileChooser(FileChooser *s) { return swapIn(g_files, s); }
DocumentOpener *setDocumentOpener(DocumentOpener *s) { return swapIn(g_documents, s); }
TickClock *setTickClock(TickClock *s) { return swapIn(g_clock, s); }

QString withExtension(const QString &path, const QString &extension)
{
    // For example "a.GTF" with ".gtf" stays as it is, while "a" becomes "a.gtf".
    return path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

bool reportWrite(const FileResult<void> &written, const std::function<void(const FileError &)> &sayFailure)
{
    if (!written.ok()) {
        sayFailure(written.error());
        return false;
    }
    // A success with a warning still returns true, after the warning box closes.
    if (!written.warning().isEmpty())
        showMessage(QStringLiteral("Aviso"), written.warning(), MsgIcon::Exclamation);
    return true;
}

bool reportWrite(const FileResult<void> &written, const QString &failure)
{
    return reportWrite(written, [&](const FileError &error) {
        showMessage(error.title, failure + QStringLiteral("\r\n") + error.text, MsgIcon::Critical);
    });
}

bool replaceAllowed(const QString &path)
{
    const QFileInfo there(path);
    // exists() follows links and isSymLink() does not, so a dangling link counts as a file there
    // and is asked about.
    if (there.isDir() || (!there.exists() && !there.isSymLink()))
        return true;
    const QString question =
        QStringLiteral("El archivo %1 ya existe.\r\n¿Desea reemplazarlo?").arg(there.fileName());
    return showMessage(QStringLiteral("Aviso"), question, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo) ==
           MsgAnswer::Yes;
}

std::optional<QString> chooseSaveFile(const QString &title, const QString &suggested, const QString &filter,
                                      const QString &extension)
{
    QString start = suggested;
    // Loops until a cancel or an allowed name; after No the dialog reopens at the name as chosen,
    // without the appended extension.
    for (;;) {
        const std::optional<QString> chosen = fileChooser().saveFile(title, start, filter);
        if (!chosen)
            return std::nullopt;
        const QString path = withExtension(*chosen, extension);
        if (replaceAllowed(path))
            return path;
        start = *chosen;
    }
}

QString programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    // Registered here too, so that a test's folder is cleared by the next resetProcessState.
    static const bool registered = common::registerReset(resetServices);
    (void)registered;
    g_folder = folder;
}

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }

} // namespace common
