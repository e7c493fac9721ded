#include "common/win/widgetservices.h"

#include "common/services.h"
#include "common/win/sharedicons.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace common {

namespace {

QPointer<QWidget> g_mainWindow;

// Between two questions (the program's, then the source editor's at a close) no window
// is active yet: the box still belongs to the application's main window, with its icon
// and above it, rather than to none.
QWidget *dialogParent()
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : g_mainWindow.data();
}

class BoxMessages final : public MessageService {
public:
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon,
                   MsgButtons buttons) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        }
        // Each answer has its letter, alone or with Alt, and no two in a box share one.
        struct B { QMessageBox::StandardButton b; const char *text; MsgAnswer a; };
        const B ok{QMessageBox::Ok, "&Aceptar", MsgAnswer::Ok};
        const B cancel{QMessageBox::Cancel, "&Cancelar", MsgAnswer::Cancel};
        const B yes{QMessageBox::Yes, "&Sí", MsgAnswer::Yes};
        const B no{QMessageBox::No, "&No", MsgAnswer::No};
        QList<B> list;
        switch (buttons) {
        case MsgButtons::Ok: list = {ok}; break;
        case MsgButtons::OkCancel: list = {ok, cancel}; break;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: list = {yes, no}; break;
        case MsgButtons::YesNoCancel: list = {yes, no, cancel}; break;
        }
        for (const B &b : list)
            box.addButton(b.b)->setText(QString::fromUtf8(b.text));
        if (list.size() > 1)
            box.setEscapeButton(list.last().b);
        if (buttons == MsgButtons::YesNoDefaultNo)
            box.setDefaultButton(QMessageBox::No);
        const int r = box.exec();
        for (const B &b : list)
            if (r == b.b)
                return b.a;
        return list.size() > 1 ? list.last().a : MsgAnswer::Ok;
    }
};

// The file list's header asks its model for the picture before "Nombre" at every paint,
// and the file system model makes a new one each time: each went into the pixmap cache
// under a key of its own and stayed, some KB for every file dialog of a session. The
// header gets one picture for the whole run instead, as it looked.
class SharedHeaderPicture final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant made = QIdentityProxyModel::headerData(section, orientation, role);
        if (role != Qt::DecorationRole || !made.canConvert<QPixmap>())
            return made;
        return QVariant::fromValue(sharedPicture(made));
    }

private:
    // Kept by the application, whose end takes the pixmap along.
    static QPixmap sharedPicture(const QVariant &made)
    {
        static QPointer<QObject> holder;
        if (!holder) {
            holder = new QObject(qApp);
            holder->setProperty("picture", qvariant_cast<QPixmap>(made));
        }
        return qvariant_cast<QPixmap>(holder->property("picture"));
    }
};

// Answers as QFileDialog's own static functions do, with the header above.
std::optional<QString> chooseFile(QFileDialog::AcceptMode mode, const QString &title, const QString &start,
                                  const QString &filter, QFileDialog::Options options = {})
{
    QFileDialog dialog(dialogParent(), title, start, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOptions(options);
    dialog.setProxyModel(new SharedHeaderPicture(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString f = dialog.selectedFiles().value(0);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

class DialogFiles final : public FileChooser {
public:
    std::optional<QString> openFile(const QString &title, const QString &folder,
                                    const QString &filter) override
    {
        return chooseFile(QFileDialog::AcceptOpen, title, folder, filter);
    }
    std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                    const QString &filter) override
    {
        // The caller asks before a file is replaced, for the name it will really write.
        return chooseFile(QFileDialog::AcceptSave, title, suggested, filter, QFileDialog::DontConfirmOverwrite);
    }
};

// How long xdg-open is given to say that nothing on the desktop takes a file or an
// address. It ends at once, with an error, when nothing does; a viewer it starts keeps
// it running (or it ends well once the viewer took over).
constexpr int kOpenerAnswerMs = 2000;

class DesktopDocuments final : public DocumentOpener {
public:
    bool open(const QUrl &url) override
    {
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            return false;
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        // Qt's own opener hands the file over without waiting for an answer.
        if (opener.isEmpty())
            return QDesktopServices::openUrl(url);
        // A command given while another one is watched is watched within it: each opens
        // its own document and gets its own answer.
        return openWith(opener, url);
    }

private:
    static bool openWith(const QString &opener, const QUrl &url)
    {
        // Owned by nobody: the application's end would kill an opener it owned, and with it
        // the viewer that replaced it. Nothing ties it to the program's streams either.
        auto *p = new QProcess;
        p->setProgram(opener);
        p->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        p->setStandardInputFile(QProcess::nullDevice());
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        QEventLoop wait;
        QTimer::singleShot(kOpenerAnswerMs, &wait, &QEventLoop::quit);
        QObject::connect(p, &QProcess::finished, &wait, &QEventLoop::quit);
        p->start();
        // Windows stay usable while it answers.
        if (p->waitForStarted() && p->state() != QProcess::NotRunning)
            wait.exec();
        if (p->state() != QProcess::NotRunning) {
            QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
            return true;
        }
        const bool opened = p->error() == QProcess::UnknownError && p->exitStatus() == QProcess::NormalExit &&
                            p->exitCode() == 0;
        p->deleteLater();
        return opened;
    }
};

} // namespace

void setMainWindow(QWidget *window) { g_mainWindow = window; }

DocumentOpener &desktopDocuments()
{
    static DesktopDocuments documents;
    return documents;
}

void installWidgetServices()
{
    static BoxMessages messages;
    static DialogFiles files;
    setMessageService(&messages);
    setFileChooser(&files);
    setDocumentOpener(&desktopDocuments());
    // Each dialog and box would otherwise leave its pictures in the pixmap cache.
    shareStandardIcons();
}

} // namespace common
