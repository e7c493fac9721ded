#include "common/win/widgetservices.h"

#include "common/services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

} // namespace

void installWidgetServices()
{
    static BoxMessages messages;
    static DialogFiles files;
    static DesktopDocuments documents;
    setMessageService(&messages);
    setFileChooser(&files);
    setDocumentOpener(&documents);
}

} // namespace common
