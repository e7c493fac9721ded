/*
 * Builds two output dialogs. The light dialog has one list, which it maps to the block through
 * chooseLight and lightItem. The display dialog adds three LED boxes, a pattern label over the
 * preview and a quick-help band. Choosing a mode writes the buffer, shows or hides the pattern
 * controls and sets the border and the help text. Ticking a box rebuilds LedPattern_, and
 * completeBlock stores that pattern in Text.
 */
#include "blocks/win/lightdialogs.h"

#include "blocks/lights.h"
#include "blocks/win/operandlist.h"

#include "common/units.h"

#include <QCheckBox>
#include <QLabel>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

constexpr QPoint kSourceTw{2400, 600};

QLabel *sourceTitle(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("Origen de Datos"), parent);
    l->setObjectName(QStringLiteral("lblArgOne"));
    // The title stands 300 twips above the list at 600.
    l->setGeometry(twipsRect(kSourceTw.x(), kSourceTw.y() - 300, 1815, 255));
    return l;
}

} // namespace

formSalidaLuces::formSalidaLuces()
    : BlockDialog(QStringLiteral("formSalidaLuces"), QStringLiteral("Salida de Luces"), 6180, 3150)
    , icmbArgOne_(addOperandList(this, "icmbArgOne", lightPictures(), kSourceTw))
{
    sourceTitle(this);
    connect(icmbArgOne_, &OperandList::chosen, this, [this](int item) {
        chooseLight(buffer(), item);
        refreshPreview();
    });
    showBlankWhenUndrawn();
}

void formSalidaLuces::loadNew() { newLight(buffer()); }

void formSalidaLuces::loadControls() { icmbArgOne_->selectItem(lightItem(buffer())); }

formSalidaPantalla::formSalidaPantalla()
    : BlockDialog(QStringLiteral("formSalidaPantalla"), QStringLiteral("Salida a la pantalla del Ladrillo"), 6795,
                  3540)
    , icmbArgOne_(addOperandList(this, "icmbArgOne", displayPictures(), kSourceTw))
    , band_(addQuickHelpBand(this, {0, 3000, 6795, 540}, {120, 3120, 6555, 255}))
{
    sourceTitle(this);
    placeButtons({2400, 2280}, {4440, 2280});
    // The pattern stands where the workspace shows a display block's Text.
    lblConstant()->resize(common::twipsSize(450, 240));
    const char *letters[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(letters[i]), this);
        box->setObjectName(QStringLiteral("chkLeds(%1)").arg(i));
        // The boxes start at 300, 765 and 1230, each 420 wide, which leaves 45 twips between them.
        box->setGeometry(twipsRect(300 + 465 * i, 2100, 420, 255));
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Window, Qt::white);
        box->setPalette(p);
        box->setAutoFillBackground(true);
        // The user's click only: the load ticks the boxes without rebuilding the pattern.
        connect(box, &QCheckBox::clicked, this, [this, i] { ledClick(i); });
        chkLeds_[size_t(i)] = box;
    }
    connect(icmbArgOne_, &OperandList::chosen, this, &formSalidaPantalla::chooseMode);
    showBlankWhenUndrawn();
}

void formSalidaPantalla::loadNew() { newDisplay(buffer()); }

void formSalidaPantalla::loadControls()
{
    const GrafoRecord &r = buffer();
    for (QCheckBox *box : chkLeds_)
        box->setChecked(false);
    showPatternControls(false);
    LedPattern_ = QStringLiteral("---");
    lblConstant()->setText(LedPattern_);
    band_.lblQuickHelp->clear();
    const DisplayMode *mode = displayModeOf(r.Variant);
    if (!mode)
        return;
    icmbArgOne_->selectItem(displayItem(r));
    band_.lblQuickHelp->setText(QString::fromUtf8(mode->help));
    lblConstant()->setFrameShape(mode->border ? QFrame::Box : QFrame::NoFrame);
    // Only pattern modes read the stored Text and show the boxes.
    if (mode->pattern)
        LoadLedPattern();
}

void formSalidaPantalla::LoadLedPattern()
{
    LedPattern_ = buffer().Text;
    lblConstant()->setText(LedPattern_);
    const LedTicks ticks = ledTicks(LedPattern_);
    for (int i = 0; i < 3; ++i) {
        // Boxes are only ticked here, never cleared, so this relies on loadControls having
        // unticked all three first.
        if (ticks[size_t(i)])
            chkLeds_[size_t(i)]->setChecked(true);
    }
    showPatternControls(true);
}

void formSalidaPantalla::showPatternControls(bool on)
{
    // placeCaptions reads this flag to decide whether to place the pattern label.
    patternMode_ = on;
    for (QCheckBox *box : chkLeds_) {
        box->setVisible(on);
        box->setEnabled(on);
    }
    lblConstant()->setVisible(on);
}

void formSalidaPantalla::chooseMode(int item)
{
    chooseDisplay(buffer(), item);
    const DisplayMode mode = displayMode(item);
    showPatternControls(mode.pattern);
    lblConstant()->setFrameShape(mode.border ? QFrame::Box : QFrame::NoFrame);
    band_.lblQuickHelp->setText(QString::fromUtf8(mode.help));
    refreshPreview();
}

void formSalidaPantalla::placeCaptions()
{
    // In a mode without a pattern the label stays hidden and is not placed.
    if (!patternMode_)
        return;
    placeOverPreview(lblConstant(), buffer().LblTwoTop, buffer().LblTwoLeft);
    lblConstant()->raise();
}

void formSalidaPantalla::ledClick(int i)
{
    // A click while the boxes are hidden leaves the pattern as it is.
    if (chkLeds_[size_t(i)]->isHidden())
        return;
    // The pattern is built from the tick states in the order A, B, C.
    LedPattern_ = ledPattern({chkLeds_[0]->isChecked(), chkLeds_[1]->isChecked(), chkLeds_[2]->isChecked()});
    lblConstant()->setText(LedPattern_);
}

bool formSalidaPantalla::completeBlock()
{
    // Text is written before the check, so the buffer holds the pattern whatever displayOkCommits
    // returns.
    buffer().Text = LedPattern_;
    return displayOkCommits(buffer().Arg1, LedPattern_);
}

} // namespace blocks
