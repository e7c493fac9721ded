#include "common/win/widgetservices.h"

#include "common/services.h"
#include "common/win/sharedicons.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

namespace common {

namespace {

class BoxMessages final : public MessageService {
public:
    MsgAnswer show(const QString &title, const QString &text, MsgIcon icon,
                   MsgButtons buttons) override
    {
        QMessageBox box(QApplication::activeWindow());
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

class DialogFiles final : public FileChooser {
public:
    std::optional<QString> openFile(const QString &title, const QString &folder,
                                    const QString &filter) override
    {
        const QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
    std::optional<QString> saveFile(const QString &title, const QString &suggested,
                                    const QString &filter) override
    {
        // The caller asks before a file is replaced, for the name it will really write.
        const QString f = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter,
                                                       nullptr, QFileDialog::DontConfirmOverwrite);
        if (f.isEmpty())
            return std::nullopt;
        return f;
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
