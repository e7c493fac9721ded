#include "blocks/win/formmotoresbasico.h"

#include "blocks/kinds.h"

#include "editor/model.h"

#include "common/units.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {
constexpr int kWidthTw = 6300;
constexpr int kHeightTw = 2460;
} // namespace

formMotoresBasico::formMotoresBasico()
    : BlockDialog(QStringLiteral("formMotoresBasico"), QStringLiteral("Motores"), kWidthTw, kHeightTw)
    , shape1_(new QWidget(this))
    , lblQuickHelp_(new QLabel(shape1_))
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

    shape1_->setObjectName(QStringLiteral("Shape1"));
    shape1_->setGeometry(twipsRect(1935, 2040, kWidthTw - 1935, 420));
    QPalette band = shape1_->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    shape1_->setPalette(band);
    shape1_->setAutoFillBackground(true);
    lblQuickHelp_->setObjectName(QStringLiteral("lblQuickHelp"));
    lblQuickHelp_->setGeometry(twipsRect(60, 75, kWidthTw - 1935 - 120, 255));
    QFont f = lblQuickHelp_->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    lblQuickHelp_->setFont(f);
    QPalette text = lblQuickHelp_->palette();
    text.setColor(QPalette::WindowText, text.color(QPalette::HighlightedText));
    lblQuickHelp_->setPalette(text);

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
    lblQuickHelp_->setText(motorHelp(set.MotNameLF, set.MotNameRG, QuickHelpPhrase(), choice()));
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
