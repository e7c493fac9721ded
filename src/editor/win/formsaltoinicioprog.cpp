/*
 * The start-block dialog is a raised frame placed on its parent, built hidden with fixed
 * geometries in twips. open loads the start block's picture, ticks the option that matches main
 * record 0's Variant, and brings the frame to the front. Aceptar stores the chosen variant through
 * setStartVariant; Cancelar only hides the frame, leaving the variant unchanged.
 */
#include "editor/win/formsaltoinicioprog.h"

#include "editor/grid.h"
#include "editor/model.h"
#include "editor/renderer.h"

#include "common/units.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace editor {

using namespace program;

formSaltoInicioProg::formSaltoInicioProg(QWidget *parent)
    : QFrame(parent), picture_(new QLabel(this)), ok_(new QPushButton(QStringLiteral("Aceptar"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setObjectName(QStringLiteral("formSaltoInicioProg"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    picture_->setObjectName(QStringLiteral("imgGrafo"));
    // The picture size in pixels is multiplied by 15 twips per pixel, so twipsRect turns it back
    // into the picture's own pixel size.
    picture_->setGeometry(common::twipsRect(120, 120, kPictureWidth * 15, kPictureHeight * 15));
    const char *texts[2] = {"Inicio normal", "Habilita el sensor tactil"};
    for (int i = 0; i < 2; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        options_[i]->setObjectName(QStringLiteral("optInicio(%1)").arg(i));
        // The options are stacked 400 twips apart: option 0 has its top at 300 and option 1 at
        // 700.
        options_[i]->setGeometry(common::twipsRect(1700, 300 + 400 * i, 3400, 330));
    }
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    ok_->setGeometry(common::twipsRect(1700, 1500, 1500, 400));
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setGeometry(common::twipsRect(3400, 1500, 1500, 400));
    connect(ok_, &QPushButton::clicked, this, &formSaltoInicioProg::cmdOK_Click);
    connect(cancel_, &QPushButton::clicked, this, &formSaltoInicioProg::cmdCancel_Click);
    setGeometry(common::twipsRect(3000, 3000, 5200, 2100));
    hide();
}

void formSaltoInicioProg::open()
{
    picture_->setPixmap(QPixmap::fromImage(blockPicture(BlockList::Saltos, 1)));
    // Every Variant other than InicioConTacto ticks option 0. Because both radio buttons share
    // this parent, checking one clears the other.
    options_[prog().ProgGrafos[0].Variant == InicioConTacto ? 1 : 0]->setChecked(true);
    show();
    raise();
}

void formSaltoInicioProg::cmdOK_Click()
{
    // Option 1 ticked gives InicioConTacto; anything else gives InicioNormal.
    setStartVariant(options_[1]->isChecked() ? InicioConTacto : InicioNormal);
    hide();
}

void formSaltoInicioProg::cmdCancel_Click() { hide(); }

} // namespace editor
