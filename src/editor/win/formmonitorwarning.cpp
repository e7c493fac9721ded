/*
 * The warning shown before the monitor: a titled child window of the frame, with a fixed outer
 * size and a don't-show-again check box. create adds the window to the MDI area without showing it
 * and sets DialogDone to false. DialogDone stays false until cmdClose_Click sets it to true and
 * closes the window. Ticking or clearing the box changes Config.DontShows in memory at once;
 * Config.txt is written only on close, and only when the box is ticked. Enter, Escape and the
 * button all end in cmdClose_Click.
 */
#include "editor/win/formmonitorwarning.h"

#include "editor/config.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"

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
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    // The text keeps CR LF; the label breaks lines at LF alone.
    text->setText(QStringLiteral("Para utilizar esta aplicacion primero deberas cargar en el "
                                 "Vantelo un programa de comunicacion, en ejemplos del manual encontraras dos:"
                                 "\r\n\r\n- Medir nivel de luz\r\n- Controlar motores desde PC")
                      .remove(QLatin1Char('\r')));
    chkDontShow_->setObjectName(QStringLiteral("chkDontShow"));
    chkDontShow_->setText(QStringLiteral("No volver a mostrar este mensaje"));
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addWidget(chkDontShow_);
    row->addStretch(1);
    row->addWidget(close);
    layout->addLayout(row);

    // Each toggle sets or clears only the monitor-warning flag, so the other don't-show flags in
    // DontShows keep their values.
    connect(chkDontShow_, &QCheckBox::toggled, this, [](bool ticked) {
        AppConfig &c = ed().Config;
        c.DontShows = withDontShow(c.DontShows, kDontShowMonitorWarning, ticked);
    });
    connect(close, &QPushButton::clicked, this, &formMonitorWarning::cmdClose_Click);
    // Ready for Enter; given before the window shows, so that its activation keeps it.
    close->setFocus();
}

void formMonitorWarning::keyPressEvent(QKeyEvent *e)
{
    // "Cerrar" is the only way out, for Escape as well.
    const auto close = [this] { cmdClose_Click(); };
    if (!common::takeWindowKey(this, e, close, close))
        QWidget::keyPressEvent(e);
}

QMdiSubWindow *formMonitorWarning::create(MDIForm1 *frame)
{
    auto *w = new formMonitorWarning(frame);
    // fixedSize is false here so that the setFixedSize call below sets the outer size instead.
    QMdiSubWindow *sub = common::addChild(
        frame->mdiArea(), w, {.flags = common::kTitledChild, .fixedSize = false});
    // The design gives the window's outer size.
    sub->setFixedSize(common::twipsSize(7665, 2565));
    ed().DialogDone = false;
    return sub;
}

void formMonitorWarning::cmdClose_Click()
{
    // The flag is already in Config from the toggle handler; this call writes it to Config.txt.
    if (chkDontShow_->isChecked())
        frame_->StoreConfig();
    // DialogDone is set to true before the window closes.
    ed().DialogDone = true;
    common::closeChild(this);
}

} // namespace editor
