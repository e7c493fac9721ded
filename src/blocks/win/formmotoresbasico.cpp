#include "blocks/win/formmotoresbasico.h"

#include "blocks/kinds.h"

#include "editor/model.h"

#include "common/units.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {
// Wide enough for the help line of both motors on one line with the default names, and
// high enough for two lines with longer ones.
constexpr int kWidthTw = 7800;
constexpr int kHeightTw = 2520;
} // namespace

formMotoresBasico::formMotoresBasico()
    : BlockDialog(QStringLiteral("formMotoresBasico"), QStringLiteral("Motores"), kWidthTw, kHeightTw)
    , band_(addQuickHelpBand(this, {1935, 2040, kWidthTw - 1935, 480}, {1995, 2115, kWidthTw - 1935 - 120, 255}))
{
    for (int i = 0; i < 2; ++i) {
        chkMotor_[i] = new QCheckBox(this);
        chkMotor_[i]->setObjectName(QStringLiteral("chkMotor(%1)").arg(i));
        chkMotor_[i]->setGeometry(twipsRect(2160, 240 + 480 * i, 3900, 315));
        chkMotor_[i]->setChecked(true);
        connect(chkMotor_[i], &QCheckBox::clicked, this, [this, i] { chkMotor_Click(static_cast<int16_t>(i)); });
    }
    // The value caption here is a bordered label showing the motor set.
    lblConstant()->setFrameShape(QFrame::Box);
    lblConstant()->show();

    cmdOk()->move(common::twipsToPx(2160, 1320));
    cmdCancel()->move(common::twipsToPx(3600, 1320));
}

void formMotoresBasico::loadDesign()
{
    const program::ProgramSettings &set = program::prog().Settings;
    chkMotor_[0]->setText(set.MotNameLF + QStringLiteral(" (A)"));
    chkMotor_[1]->setText(set.MotNameRG + QStringLiteral(" (B)"));
}

void formMotoresBasico::loadNew()
{
    buffer().Type = program::Motores;
    buffer().Arg1 = 1;
    chkMotor_Click(0);
}

void formMotoresBasico::loadModify()
{
    const MotorChoice stored = parseMotorText(buffer().Text);
    chkMotor_[0]->setChecked(stored.a);
    chkMotor_[1]->setChecked(stored.b);
    // Each change of a box runs its Click handler; its last run is what counts.
    chkMotor_Click(0);
}

MotorChoice formMotoresBasico::choice() const { return {chkMotor_[0]->isChecked(), chkMotor_[1]->isChecked()}; }

void formMotoresBasico::chkMotor_Click(int16_t)
{
    const program::ProgramSettings &set = program::prog().Settings;
    MotorSet = motorSet(choice());
    band_.lblQuickHelp->setText(motorHelp(set.MotNameLF, set.MotNameRG, QuickHelpPhrase(), choice()));
    lblConstant()->setText(MotorSet);
}

void formMotoresBasico::placeCaptions()
{
    placeOverPreview(lblConstant(), buffer().LblTwoTop, buffer().LblTwoLeft);
}

bool formMotoresBasico::completeBlock()
{
    const std::optional<uint8_t> variant = variantForSet(parseMotorText(MotorSet));
    if (!variant)
        return false;
    buffer().Variant = *variant;
    buffer().Text = MotorSet;
    return true;
}

} // namespace blocks
