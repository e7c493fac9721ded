#pragma once
// Seams for what is modal, external or timed. The application installs the real
// implementations (common/win); tests install fakes, so nothing blocks and nothing
// leaves the process.
#include "common/fileresult.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <optional>

namespace common {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
// YesNoDefaultNo: Enter and Escape both answer No, for a question whose Yes loses data.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgAnswer { Ok, Cancel, Yes, No };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(const QString &title, const QString &text, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // An empty result is a cancelled dialog.
    virtual std::optional<QString> openFile(const QString &title, const QString &folder,
                                            const QString &filter) = 0;
    // Asks nothing about a name that is there: chooseSaveFile asks, in the application's words.
    virtual std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                            const QString &filter) = 0;
};

class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual bool open(const QUrl &url) = 0;
};

// The millisecond tick count of the system, wrapping at 2^32.
class TickClock {
public:
    virtual ~TickClock() = default;
    virtual uint32_t tickCount() = 0;
    // One turn of a waiting loop: let pending events run, for at most `ms`.
    virtual void idle(int ms) = 0;
};

MessageService &messages();
FileChooser &fileChooser();
DocumentOpener &documents();
TickClock &tickClock();

// Installs another implementation; nullptr puts the stand-in back. Until the application
// installs its windows' services (common/win), nothing shows: a message answers as
// Escape would, a file dialog is cancelled, no document opens. Returns the previous one.
MessageService *setMessageService(MessageService *s);
FileChooser *setFileChooser(FileChooser *s);
DocumentOpener *setDocumentOpener(DocumentOpener *s);
TickClock *setTickClock(TickClock *s);

// Shorthand for the common case.
inline MsgAnswer showMessage(const QString &title, const QString &text,
                             MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok)
{
    return messages().show(title, text, icon, buttons);
}
inline void showFileError(const FileError &error, MsgIcon icon = MsgIcon::None)
{
    messages().show(error.title, error.text, icon, MsgButtons::Ok);
}

// After a save, the one way each outcome is told: true when the file holds the new
// bytes. A warning that comes with them (a folder that could not be synced: the file
// may not be on the disk yet) shows as "Aviso" with the exclamation icon; a failure as
// `sayFailure` says it.
bool reportWrite(const FileResult<void> &written, const std::function<void(const FileError &)> &sayFailure);
// The same, a failure shown under its title with the critical icon, after `failure`
// and a line end.
bool reportWrite(const FileResult<void> &written, const QString &failure);
// `path` with `extension` (".gtf") appended unless it already ends in it, in any letter case.
QString withExtension(const QString &path, const QString &extension);
// The question before a file that is there is replaced: "El archivo ... ya existe.
// ¿Desea reemplazarlo?", No by default. True when no file is there or the answer is Yes;
// a folder is not asked about (writing over it fails with its reason).
bool replaceAllowed(const QString &path);
// The save dialog for a file whose name gets `extension` when it lacks it (an empty one
// keeps the name as typed): asks before replacing the name that will really be written,
// and No shows the dialog again. The name to write, or nothing when cancelled.
std::optional<QString> chooseSaveFile(const QString &title, const QString &suggested, const QString &filter,
                                      const QString &extension);

// The program folder: the folder of the executable, unless a test set another.
QString programFolder();
void setProgramFolder(const QString &folder);
QString programFile(const QString &name);

} // namespace common
