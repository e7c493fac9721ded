/*
 * Builds the start-block dialog, in which two radio buttons choose between a normal start and a
 * start that first enables the touch sensor, with a bold caption laid over the preview. loadDesign
 * reads the variant from main record 0 and ticks the matching option. The click handlers keep
 * StartVariant in step with the ticked option. completeBlock passes the variant straight to
 * editor::setStartVariant.
 */
#include "blocks/win/formsaltoinicioprog.h"

#include "editor/grid.h"
#include "editor/renderer.h"

#include "common/units.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {
// The other sizes derive from this width. The frame is 9600 - 2220 = 7380 wide from left 2100, so
// it ends 120 twips before the dialog's edge. Each option is 9600 - 2460 = 7140 wide from 120, so
// it ends 120 twips inside the frame.
constexpr int kWidthTw = 9600;
constexpr int kHeightTw = 2460;
} // namespace

formSaltoInicioProg::formSaltoInicioProg()
    : BlockDialog(QStringLiteral("formSaltoInicioProg"), QStringLiteral("Modo de Inicio de Programa"), kWidthTw,
                  kHeightTw)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(2100, 120, kWidthTw - 2220, 1200));
    optTouchEna_ = new QRadioButton(
        QStringLiteral("Habilitar el sensor tacil (desactiva la tecla de apagado/encendido)"), frame);
    optTouchEna_->setObjectName(QStringLiteral("optTouchEna"));
    optTouchEna_->setGeometry(twipsRect(120, 240, kWidthTw - 2460, 330));
    optNormal_ = new QRadioButton(QStringLiteral("Inicio normal"), frame);
    optNormal_->setObjectName(QStringLiteral("optNormal"));
    optNormal_->setGeometry(twipsRect(120, 690, kWidthTw - 2460, 330));
    // The constructor shows a normal start, so one option is ticked even when the stored variant
    // matches neither.
    optNormal_->setChecked(true);
    connect(optNormal_, &QRadioButton::clicked, this, &formSaltoInicioProg::optNormal_Click);
    connect(optTouchEna_, &QRadioButton::clicked, this, &formSaltoInicioProg::optTouchEna_Click);

    label1_ = new QLabel(QStringLiteral("Inicio"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    label1_->setAlignment(Qt::AlignCenter);
    // Clicks on the caption pass through to the preview under it.
    label1_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void formSaltoInicioProg::loadDesign()
{
    imgGrafo()->setPixmap(QPixmap::fromImage(editor::blockPicture(editor::BlockList::Saltos, 1)));
    // The caption stands where the grid shows the start block's name.
    const GrafoRecord &start = prog().ProgGrafos[0];
    const editor::CaptionOffsets at = editor::captionOffsets(start);
    label1_->resize(common::twipsSize(855, 255));
    placeOverPreview(label1_, at.twoTop, at.twoLeft);
    label1_->raise();
    StartVariant = start.Variant;
    if (StartVariant == InicioNormal) {
        optNormal_->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand to set StartVariant
        // the same way a click would.
        optNormal_Click();
    } else if (StartVariant == InicioConTacto) {
        optTouchEna_->setChecked(true);
        optTouchEna_Click();
    }
}

void formSaltoInicioProg::optNormal_Click() { StartVariant = InicioNormal; }

void formSaltoInicioProg::optTouchEna_Click() { StartVariant = InicioConTacto; }

bool formSaltoInicioProg::completeBlock()
{
    // A start mode from a file that neither option names is written as the option shown.
    if (StartVariant != InicioNormal && StartVariant != InicioConTacto)
        StartVariant = optTouchEna_->isChecked() ? InicioConTacto : InicioNormal;
    // The variant goes to the editor directly, since this dialog does not use the buffer.
    editor::setStartVariant(StartVariant);
    return true;
}

formSaltoInicioProg *openStartDialog(QMdiArea *area)
{
    auto *d = new formSaltoInicioProg;
    d->attach(area);
    d->load();
    // load runs before showAt, so the options already show the stored mode when the dialog
    // appears.
    d->showAt(QPointF(3000, 3000));
    return d;
}

} // namespace blocks
