#include "editor/win/formapphelp.h"

#include "editor/model.h"

#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace {
QPointer<formAppHelp> openHelp;
} // namespace

formAppHelp::formAppHelp() : txtHelp_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("formAppHelp"));
    setWindowTitle(QStringLiteral("Ayuda Relacionada"));
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setReadOnly(true);
    txtHelp_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp_->setFixedSize(520, 320);
    auto *close = new QPushButton(QStringLiteral("Cerrar Ayuda"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &formAppHelp::cmdClose_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtHelp_);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The text is only read: the focus waits on the button, ready for Enter.
    close->setFocus();
}

void formAppHelp::keyPressEvent(QKeyEvent *e)
{
    // "Cerrar Ayuda" is the only way out, for Escape as well.
    const auto close = [this] { cmdClose_Click(); };
    if (!common::takeWindowKey(this, e, close, close))
        QWidget::keyPressEvent(e);
}

void formAppHelp::cmdClose_Click() { common::closeChild(this); }

void formAppHelp::refreshHelp()
{
    if (openHelp)
        openHelp->txtHelp_->setPlainText(QString(ed().ProgHelpText).remove(QLatin1Char('\r')));
}

void formAppHelp::closeHelp()
{
    // Forgotten at once: it goes only once events run, and a new help opens its own.
    if (formAppHelp *w = openHelp) {
        openHelp = nullptr;
        w->cmdClose_Click();
    }
}

formAppHelp *formAppHelp::showHelp(QMdiArea *area)
{
    formAppHelp *w = openHelp;
    if (!w) {
        w = new formAppHelp;
        QMdiSubWindow *sub = common::addChild(area, w);
        sub->adjustSize();
        const QSize room = area->viewport()->size();
        sub->move(std::max(0, (room.width() - sub->width()) / 2), std::max(0, (room.height() - sub->height()) / 2));
        openHelp = w;
    }
    // The text box shows CR LF line ends as one break.
    refreshHelp();
    common::showChild(w);
    return w;
}

} // namespace editor
