#include "editor/win/formmonitorwarning.h"

#include "editor/config.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"

#include "common/win/childwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

using namespace program;

formMonitorWarning::formMonitorWarning(MDIForm1 *frame) : frame_(frame), chkDontShow_(new QCheckBox(this))
{
    setObjectName(QStringLiteral("formMonitorWarning"));
    setWindowTitle(QStringLiteral("Aviso!"));
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblWarning"));
    text->setWordWrap(true);
    text->setText(QStringLiteral(
        "El monitor solo muestra datos cuando el ladrillo esta conectado y ejecuta un "
        "programa que envia informacion al PC. Grabe y ejecute ese programa antes de "
        "iniciar el monitor."));
    chkDontShow_->setObjectName(QStringLiteral("chkDontShow"));
    chkDontShow_->setText(QStringLiteral("No volver a mostrar este mensaje"));
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdCerrar"));
    close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addWidget(chkDontShow_);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);
    setFixedWidth(420);

    connect(chkDontShow_, &QCheckBox::toggled, this, [](bool ticked) {
        AppConfig &c = ed().Config;
        c.DontShows = withDontShow(c.DontShows, kDontShowMonitorWarning, ticked);
    });
    connect(close, &QPushButton::clicked, this, &formMonitorWarning::cmdCerrar_Click);
}

QMdiSubWindow *formMonitorWarning::create(MDIForm1 *frame)
{
    auto *w = new formMonitorWarning(frame);
    QMdiSubWindow *sub =
        common::addChild(frame->mdiArea(), w, {.flags = common::kTitledChild | Qt::MSWindowsFixedSizeDialogHint});
    ed().DialogDone = false;
    return sub;
}

void formMonitorWarning::cmdCerrar_Click()
{
    if (chkDontShow_->isChecked())
        frame_->StoreConfig();
    ed().DialogDone = true;
    common::closeChild(this);
}

} // namespace editor
