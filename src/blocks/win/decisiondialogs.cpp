/*
 * Builds the dialogs that jump to a label. JumpTargetDialog holds the label combo and the name
 * caption, DecisionDialog adds the invert box, and formDecisionComparar, formDecisionDirecta and
 * formSaltosRepetir add their operands. The target travels through buffer().Text. The combo's
 * targetTaken signal writes it and updates the caption, each loadControls fills the combo with the
 * active sheet's labels and remembers loadedTarget_, and acceptOk asks targetAtOk for the text to
 * store, refusing OK when it gives none. Operand lists write Arg1, Subtype or Arg2 and refresh the
 * preview.
 */
#include "blocks/win/decisiondialogs.h"

#include "blocks/decision.h"
#include "blocks/jumptarget.h"
#include "blocks/win/jumptargetcombo.h"
#include "blocks/win/operandlist.h"

#include "common/units.h"

#include <QCheckBox>
#include <QLabel>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// Unlike the calculation sign, this helper returns the label so a caller could keep it; the
// dialogs here discard it.
QLabel *title(QWidget *parent, const char *name, const char *text, QRect tw)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(twipsRect(tw.x(), tw.y(), tw.width(), tw.height()));
    return l;
}

} // namespace

JumpTargetDialog::JumpTargetDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw,
                                   QRect titleTw, QRect comboTw, QRect captionTw)
    : BlockDialog(name, designCaption, widthTw, heightTw)
    , cmbEtiquetas_(new JumpTargetCombo(this, comboTw))
    , lblEtiqueta_(addNameCaption(this, captionTw))
{
    title(this, "lblTituloEtiqueta", "Etiqueta de Salto", titleTw);
    lblEtiqueta_->setText(QStringLiteral("Etiqueta"));
    // Every user change of target arrives through take, which keeps Text and the caption over the
    // preview in step.
    connect(cmbEtiquetas_, &JumpTargetCombo::targetTaken, this, &JumpTargetDialog::take);
}

void JumpTargetDialog::take(const QString &target)
{
    buffer().Text = target;
    showNameCaption(lblEtiqueta_, target);
}

void JumpTargetDialog::fillTargetQuietly()
{
    GrafoRecord &r = buffer();
    // Hiding comes before fill, setCurrentIndex and setTarget so that none of them reaches take.
    // The combo is shown again only once Text is settled.
    cmbEtiquetas_->hide();
    cmbEtiquetas_->fill(activeSheetLabels());
    cmbEtiquetas_->setCurrentIndex(0);
    // currentText is the sheet's first label after setCurrentIndex(0), and decisionTargetAtLoad
    // picks between it and the stored text.
    r.Text = decisionTargetAtLoad(r.Text, cmbEtiquetas_->currentText());
    cmbEtiquetas_->setTarget(r.Text); // hidden: no handler runs
    cmbEtiquetas_->show();
    showNameCaption(lblEtiqueta_, r.Text);
    // acceptOk later compares the text at OK with this value.
    loadedTarget_ = r.Text;
}

void JumpTargetDialog::fillTargetThroughChange()
{
    // The stored text is copied first, because with the combo shown, fill and setTarget can run
    // take and rewrite buffer().Text.
    const QString stored = buffer().Text;
    cmbEtiquetas_->fill(activeSheetLabels());
    cmbEtiquetas_->setTarget(stored);
    // Read after setTarget, so loadedTarget_ is whatever the Change rule left, not necessarily the
    // stored value.
    loadedTarget_ = buffer().Text;
}

bool JumpTargetDialog::acceptOk()
{
    // When targetAtOk yields nothing, refuseEmptyTarget runs and false keeps the block from
    // completing; otherwise its text replaces Text.
    const std::optional<QString> target = targetAtOk(buffer().Text, loadedTarget_);
    if (!target) {
        refuseEmptyTarget();
        return false;
    }
    buffer().Text = *target;
    return true;
}

// The name caption follows the second-operand offsets of the record.
void JumpTargetDialog::placeCaptions() { followOffsets(lblEtiqueta_, buffer().LblTwoTop, buffer().LblTwoLeft); }

DecisionDialog::DecisionDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw,
                               QRect titleTw, QRect comboTw, QRect captionTw, QRect checkTw)
    : JumpTargetDialog(name, designCaption, widthTw, heightTw, titleTw, comboTw, captionTw)
    , chkInvert_(new QCheckBox(QStringLiteral("Continuar por NO, Saltar por SI"), this))
{
    chkInvert_->setObjectName(QStringLiteral("chkInvert"));
    chkInvert_->setGeometry(twipsRect(checkTw.x(), checkTw.y(), checkTw.width(), checkTw.height()));
    // Connected to clicked, not toggled. setChecked in loadModify emits no clicked, so loading
    // never rewrites Type; only a user click does.
    connect(chkInvert_, &QCheckBox::clicked, this, [this](bool ticked) {
        buffer().Type = decisionType(ticked);
        refreshPreview();
    });
}

void DecisionDialog::loadModify() { chkInvert_->setChecked(isInverted(buffer())); }

// The four rectangles place title, combo, caption and check box for this layout. The editor writes
// Arg2, the second operand.
formDecisionComparar::formDecisionComparar()
    : DecisionDialog(QStringLiteral("formDecisionComparar"), QStringLiteral("Decisiones por Comparacion"), 6690, 3915,
                     {2280, 1680, 2175, 255}, {2280, 1920, 2295, 360}, {480, 2300, 855, 255}, {2280, 2520, 3975, 255})
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kVariableCount, {2160, 360}))
    , icmbOperation_(addOperandList(this, "icmbOperation", kComparisons.count, {3600, 360}, kComparisons.firstPicture))
    , icmbArgTwo_(addOperandList(this, "icmbArgTwo", kConstantItem, {5040, 360}))
    , editor_(new ConstantEditor(this, lblConstant(), {5040, 1920}, [this](int16_t v) { buffer().Arg2 = v; }))
{
    lblConstant()->resize(common::twipsSize(375, 195));
    placePreview({240, 840});
    placeButtons({3000, 3240}, {4800, 3240});
    connect(icmbArgOne_, &OperandList::chosen, this, [this](int n) {
        buffer().Arg1 = static_cast<int16_t>(n);
        refreshPreview();
    });
    // The comparison list maps through kComparisons, the same table its pictures came from.
    connect(icmbOperation_, &OperandList::chosen, this, [this](int item) {
        buffer().Subtype = operatorSubtype(kComparisons, item);
        refreshPreview();
    });
    connect(icmbArgTwo_, &OperandList::chosen, this, &formDecisionComparar::chooseArgTwo);
}

void formDecisionComparar::loadNew()
{
    newComparison(buffer());
    setWindowTitle(QStringLiteral("Decisiones por Comparacion"));
}

void formDecisionComparar::loadControls()
{
    const GrafoRecord &r = buffer();
    icmbArgOne_->selectItem(r.Arg1);
    icmbOperation_->selectItem(operatorItem(kComparisons, r.Subtype));
    icmbArgTwo_->selectItem(operandItem(r, kCompareSecond));
    const bool constant = holdsConstant(r, kCompareSecond);
    // When the second operand is a variable, the editor starts at 1 for a later switch to the
    // constant entry.
    editor_->ConstValue = constant ? r.Arg2 : int16_t(1);
    editor_->setShown(constant);
    editor_->setValue(editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
    // The target is filled last, after the operand lists, with the combo hidden so no take runs.
    fillTargetQuietly();
}

void formDecisionComparar::placeCaptions()
{
    // The base places the target caption first; the editor then follows the first-operand offsets.
    JumpTargetDialog::placeCaptions();
    followOffsets(editor_, buffer().LblOneTop, buffer().LblOneLeft);
}

void formDecisionComparar::chooseArgTwo(int item)
{
    chooseOperand(buffer(), kCompareSecond, item, editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
    refreshPreview();
}

formDecisionDirecta::formDecisionDirecta()
    : DecisionDialog(QStringLiteral("formDecisionDirecta"), QStringLiteral("Decisiones"), 5715, 3240,
                     {2280, 480, 2535, 255}, {2280, 720, 2295, 360}, {480, 1935, 855, 255}, {2160, 2040, 3435, 255})
{
    placePreview({240, 480});
    placeButtons({2160, 2520}, {3960, 2520});
}

void formDecisionDirecta::loadNew() { newSensorDecision(buffer()); }

// A direct decision has only its target to load; its condition comes preset from the palette.
void formDecisionDirecta::loadControls() { fillTargetQuietly(); }

formSaltosRepetir::formSaltosRepetir()
    : JumpTargetDialog(QStringLiteral("formSaltosRepetir"), QStringLiteral("Repetir (Saltar N veces a una etiqueta)"),
                       6420, 3135, {2160, 2280, 2175, 255}, {2160, 2520, 2295, 360}, {480, 2300, 855, 255})
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kVariableCount, {2400, 480}))
    , editor_(new ConstantEditor(this, lblConstant(), {2400, 1680}, [this](int16_t v) { buffer().Arg2 = v; }))
{
    // The repeat's editor writes Arg2, like the comparison's second operand.
    title(this, "lblVariable", "Repeticion (N)", {2400, 240, 1815, 255});
    // Never shown, yet it writes: every repeat block holds Arg2 1.
    editor_->writesWhileHidden = true;
    editor_->setShown(false);
    placePreview({240, 840});
    placeButtons({4560, 480}, {4560, 1320});
    connect(icmbArgOne_, &OperandList::chosen, this, [this](int n) {
        chooseRepeatCounter(buffer(), n);
        refreshPreview();
    });
}

// newRepeat gets the sheet's first label as the starting target.
void formSaltosRepetir::loadNew() { newRepeat(buffer(), firstLabel()); }

void formSaltosRepetir::loadControls()
{
    icmbArgOne_->selectItem(buffer().Arg1);
    editor_->setShown(false);
    // Each load resets the hidden editor to kRepeatArg2 whatever the record held.
    editor_->ConstValue = kRepeatArg2;
    editor_->setValue(editor_->ConstValue);
    // Unlike the decisions, the repeat fills with the combo shown, so its Change rule applies to
    // the stored target.
    fillTargetThroughChange();
}

} // namespace blocks
