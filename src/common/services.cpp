#include "services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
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
        struct B { QMessageBox::StandardButton b; const char *text; MsgAnswer a; };
        const B ok{QMessageBox::Ok, "Aceptar", MsgAnswer::Ok};
        const B cancel{QMessageBox::Cancel, "Cancelar", MsgAnswer::Cancel};
        const B yes{QMessageBox::Yes, "Sí", MsgAnswer::Yes};
        const B no{QMessageBox::No, "No", MsgAnswer::No};
        QList<B> list;
        switch (buttons) {
        case MsgButtons::Ok: list = {ok}; break;
        case MsgButtons::OkCancel: list = {ok, cancel}; break;
        case MsgButtons::YesNo: list = {yes, no}; break;
        case MsgButtons::YesNoCancel: list = {yes, no, cancel}; break;
        }
        for (const B &b : list)
            box.addButton(b.b)->setText(QString::fromUtf8(b.text));
        if (list.size() > 1)
            box.setEscapeButton(list.last().b);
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
        const QString f = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, suggested, filter);
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
};

class DesktopDocuments final : public DocumentOpener {
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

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
            wake.start(ms < 1 ? 1 : ms);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        } else {
            QThread::msleep(ms < 1 ? 1 : ms);
        }
    }

private:
    QElapsedTimer timer_;
};

BoxMessages g_boxMessages;
DialogFiles g_dialogFiles;
DesktopDocuments g_desktopDocuments;

SteadyClock &steadyClock()
{
    static SteadyClock c;
    return c;
}

MessageService *g_messages = nullptr;
FileChooser *g_files = nullptr;
DocumentOpener *g_documents = nullptr;
TickClock *g_clock = nullptr;
QString g_folder;

template <typename T>
T *swapIn(T *&slot, T *s)
{
    T *old = slot;
    slot = s;
    return old;
}

} // namespace

MessageService &messages() { return g_messages ? *g_messages : g_boxMessages; }
FileChooser &fileChooser() { return g_files ? *g_files : g_dialogFiles; }
DocumentOpener &documents() { return g_documents ? *g_documents : g_desktopDocuments; }
TickClock &tickClock() { return g_clock ? *g_clock : steadyClock(); }

MessageService *setMessageService(MessageService *s) { return swapIn(g_messages, s); }
FileChooser *setFileChooser(FileChooser *s) { return swapIn(g_files, s); }
DocumentOpener *setDocumentOpener(DocumentOpener *s) { return swapIn(g_documents, s); }
TickClock *setTickClock(TickClock *s) { return swapIn(g_clock, s); }

QString programFolder()
{
    if (!g_folder.isEmpty())
        return g_folder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder) { g_folder = folder; }

QString programFile(const QString &name) { return QDir(programFolder()).filePath(name); }

} // namespace common
