#pragma once
// Test stand-ins for the seams of common/services.h. Each installs itself for its
// lifetime and puts the previous implementation back when destroyed.
#include "common/services.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

namespace testing_support {

struct ShownMessage {
    QString title;
    QString text;
    common::MsgIcon icon;
    common::MsgButtons buttons;
};

class ScriptedMessages final : public common::MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    // Answers given in order; when none is left, the box's default button (the first,
    // unless it defaults to No).
    void answer(common::MsgAnswer a) { answers_.push_back(a); }
    common::MsgAnswer show(const QString &title, const QString &text, common::MsgIcon icon,
                           common::MsgButtons buttons) override;
    QList<ShownMessage> shown;
    // Runs while a box is open, as window events would under a real one.
    std::function<void()> whileOpen;

private:
    std::deque<common::MsgAnswer> answers_;
    common::MessageService *previous_;
};

class FakeFileChooser final : public common::FileChooser {
public:
    FakeFileChooser();
    ~FakeFileChooser() override;
    // Results in order; std::nullopt is a cancelled dialog. When none is left: cancel.
    void result(std::optional<QString> r) { results_.push_back(r); }
    // Forgets the results not taken and the dialogs shown.
    void clear()
    {
        results_.clear();
        titles.clear();
        starts.clear();
    }
    std::optional<QString> openFile(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> saveFile(const QString &title, const QString &suggested, const QString &filter) override;
    QStringList titles;
    QStringList starts; // the folder or suggested path each dialog was given

private:
    std::optional<QString> next();
    std::deque<std::optional<QString>> results_;
    common::FileChooser *previous_;
};

class RecordingDocuments final : public common::DocumentOpener {
public:
    RecordingDocuments();
    ~RecordingDocuments() override;
    bool open(const QUrl &url) override
    {
        opened << url;
        return !fails;
    }
    QList<QUrl> opened;
    // The desktop has nothing to open them with: every open is recorded and fails.
    bool fails = false;

private:
    common::DocumentOpener *previous_;
};

// Time moves only when a waiting loop idles or a test advances it.
class VirtualClock final : public common::TickClock {
public:
    VirtualClock();
    ~VirtualClock() override;
    uint32_t tickCount() override { return now; }
    void idle(int ms) override
    {
        now += static_cast<uint32_t>(ms < 1 ? 1 : ms);
        if (onIdle)
            onIdle();
    }
    void advance(uint32_t ms) { now += ms; }
    uint32_t now = 0;
    // Runs on every turn of a waiting loop, as window events would.
    std::function<void()> onIdle;

private:
    common::TickClock *previous_;
};

// A fresh, empty program folder for one test.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// For its lifetime every write that would make a file longer than `bytes` fails with
// EFBIG, as on a full disk; SIGXFSZ is ignored meanwhile. Holds for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    unsigned long long previousLimit_;
    void (*previousHandler_)(int);
};

// For its lifetime $XDG_CACHE_HOME is a fresh temporary folder, so that the user's
// private folder (common::privateFolderPath()) lies in it.
class TempCacheHome {
public:
    TempCacheHome();
    ~TempCacheHome();
    TempCacheHome(const TempCacheHome &) = delete;
    TempCacheHome &operator=(const TempCacheHome &) = delete;
    QString path() const { return dir_.path(); }
    // The private folder below it and a file there.
    QString folder() const;
    QString file(const QString &name) const;

private:
    QTemporaryDir dir_;
    bool wasSet_;
    QByteArray previous_;
};

// A file of `size` bytes that begins with `head`; the rest, zeros, takes no room on
// the disk, so that a file of 64 GB costs nothing. False when it could not be made.
bool sparseFile(const QString &path, const QByteArray &head, qint64 size);

// The mode bits (07777) of what is at `path`, a link itself not followed; ~0u when
// nothing is there.
unsigned fileMode(const QString &path);
// Every name in `folder`, hidden ones (a writer's temporary file) included.
QStringList folderEntries(const QString &folder);

QString fixture(const QString &name);

// Files of other kinds, made at `path` for a test. A device is a null device (the
// same numbers as the system's), made only by root; false where it cannot be made.
bool makeFifo(const QString &path);
bool makeSocket(const QString &path);
bool makeNullDevice(const QString &path);

// For its lifetime, a reader that opens the FIFO at `path` and would wait there for a
// writer is let go at once (a writer opens it and closes it again), and noted: a test
// that would hang fails instead.
class StuckReaderGuard {
public:
    explicit StuckReaderGuard(const QString &path);
    ~StuckReaderGuard();
    StuckReaderGuard(const StuckReaderGuard &) = delete;
    StuckReaderGuard &operator=(const StuckReaderGuard &) = delete;
    // True once a reader had it open.
    bool readerWasStuck() const { return stuck_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stuck_{false};
    std::thread watch_;
};

} // namespace testing_support
