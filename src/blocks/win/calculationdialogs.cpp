/*
 * Builds the two calculation windows on BlockDialog. CalculationDialog works in place on one
 * variable, with its operator list taken from the CalculationTable it is given; formCalculoCarga
 * loads a variable from a constant, another variable or a random source. Each constructor creates
 * its operand lists and a ConstantEditor whose callback writes into the buffered record. It then
 * wires each list's chosen signal to a handler that updates buffer() and calls refreshPreview.
 * loadNew prepares a fresh record, loadControls pushes the record into the lists, the editor and
 * lblConstant, and placeCaptions makes the editor follow the record's label offsets.
 */
#include "blocks/win/calculationdialogs.h"

#include "blocks/win/operandlist.h"

#include "common/units.h"

#include <QLabel>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// The static sign between the lists: "=" or the arrow from source to destination.
void sign(QWidget *parent, const QString &text, QRect tw)
{
    // The label is parented to the dialog, so Qt deletes it with the window and the caller keeps
    // no pointer; twipsRect turns the twips rectangle into pixels.
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label2"));
    l->setGeometry(twipsRect(tw.x(), tw.y(), tw.width(), tw.height()));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(24);
    f.setBold(true);
    l->setFont(f);
}

} // namespace

// table_ is a reference to the table passed in, so that table must outlive the dialog. The
// editor's callback writes Arg2, the second operand.
CalculationDialog::CalculationDialog(const CalculationTable &table)
    : BlockDialog(table.name, table.designCaption, table.widthTw, table.heightTw)
    , table_(table)
    , icmbResult_(addOperandList(this, "icmbResult", kVariableCount, {2160, 360}))
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kVariableCount, {4200, 360}))
    , icmbOperation_(
          addOperandList(this, "icmbOperation", table.operators.count, {5640, 360}, table.operators.firstPicture))
    , icmbArgTwo_(addOperandList(this, "icmbArgTwo", kConstantItem, {7080, 360}))
    , editor_(new ConstantEditor(this, lblConstant(), {7080, 1680}, [this](int16_t v) { buffer().Arg2 = v; }))
{
    sign(this, QStringLiteral("="), {3600, 210, 375, 615});
    // Only the height of the value caption comes from the table; its width is fixed at 375 twips.
    lblConstant()->resize(common::twipsSize(375, table.lblConstantHeightTw));
    placePreview({240, 840});
    placeButtons({4920, 2400}, {6960, 2400});
    connect(icmbResult_, &OperandList::chosen, this, &CalculationDialog::chooseVariable);
    connect(icmbArgOne_, &OperandList::chosen, this, &CalculationDialog::chooseVariable);
    connect(icmbOperation_, &OperandList::chosen, this, &CalculationDialog::chooseOperation);
    connect(icmbArgTwo_, &OperandList::chosen, this, &CalculationDialog::chooseArgTwo);
}

void CalculationDialog::loadNew()
{
    // newCalculation fills the buffer from the table. The title is set afterwards so the window
    // shows the table's caption rather than its design caption.
    newCalculation(buffer(), table_);
    setWindowTitle(table_.caption);
}

QString CalculationDialog::modifyCaption() const { return table_.caption + QStringLiteral(" [Modificar]"); }

void CalculationDialog::loadControls()
{
    GrafoRecord &r = buffer();
    icmbArgOne_->selectItem(r.Arg1);
    icmbOperation_->selectItem(operatorItem(table_.operators, r.Subtype));
    // showCalculation runs only when the second operand is a variable.
    const bool constant = holdsConstant(r, kCalcSecond);
    if (!constant)
        showCalculation(r);
    icmbArgTwo_->selectItem(operandItem(r, kCalcSecond));
    // With a variable as second operand the editor starts from 1, and chooseArgTwo later hands
    // this ConstValue to chooseOperand if the constant entry is picked.
    editor_->ConstValue = constant ? r.Arg2 : int16_t(1);
    editor_->setShown(constant);
    icmbResult_->selectItem(r.Result);
    // setValue and the label both read ConstValue, so both show the same number the lists were
    // just loaded against.
    editor_->setValue(editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
}

void CalculationDialog::placeCaptions()
{
    followOffsets(editor_, buffer().LblTwoTop, buffer().LblTwoLeft);
}

void CalculationDialog::chooseVariable(int n)
{
    // Both lists connect here, so choosing a variable in either one selects it in both. Result and
    // first argument are always the same variable.
    chooseCalcVariable(buffer(), n);
    icmbResult_->selectItem(n);
    icmbArgOne_->selectItem(n);
    refreshPreview();
}

void CalculationDialog::chooseOperation(int item)
{
    // operatorSubtype maps the list position to the record's subtype through the same table that
    // built the list.
    buffer().Subtype = operatorSubtype(table_.operators, item);
    refreshPreview();
}

void CalculationDialog::chooseArgTwo(int item)
{
    // chooseOperand receives the editor's current ConstValue; the label is then refreshed from
    // ConstValue afterwards.
    chooseOperand(buffer(), kCalcSecond, item, editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
    refreshPreview();
}

// Here the source is the first operand, so the editor writes Arg1. The destination list writes
// Arg2 directly in its lambda.
formCalculoCarga::formCalculoCarga()
    : BlockDialog(QStringLiteral("formCalculoCarga"), QStringLiteral("Carga de Variables"), 6300, 3195)
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kRandomItem, {2520, 360}))
    , icmbArgTwo_(addOperandList(this, "icmbArgTwo", kVariableCount, {4680, 360}))
    , editor_(new ConstantEditor(this, lblConstant(), {2520, 1680}, [this](int16_t v) { buffer().Arg1 = v; }))
{
    sign(this, QString::fromUtf8("➔"), {3960, 210, 615, 615});
    lblConstant()->resize(common::twipsSize(375, 255));
    placePreview({240, 840});
    placeButtons({2520, 2400}, {4440, 2400});
    connect(icmbArgOne_, &OperandList::chosen, this, &formCalculoCarga::chooseSource);
    connect(icmbArgTwo_, &OperandList::chosen, this, [this](int n) {
        buffer().Arg2 = static_cast<int16_t>(n);
        refreshPreview();
    });
}

void formCalculoCarga::loadNew()
{
    // A new load starts its constant at 1 whatever newLoad leaves in the record.
    newLoad(buffer());
    editor_->ConstValue = 1;
    setWindowTitle(QStringLiteral("Carga de Variables"));
}

// In modify mode the constant is taken from Arg1 before loadControls runs the editor against it.
void formCalculoCarga::loadModify() { editor_->ConstValue = buffer().Arg1; }

void formCalculoCarga::loadControls()
{
    const GrafoRecord &r = buffer();
    icmbArgOne_->selectItem(loadSourceItem(r));
    const bool constant = loadsConstant(r);
    editor_->setShown(constant);
    // A hidden editor writes nothing, so a stored source variable or the random marker stays in Arg1.
    if (!constant)
        editor_->ConstValue = 1;
    icmbArgTwo_->selectItem(r.Arg2);
    // The editor and label are set after the visibility choice, so a hidden editor still shows 1.
    editor_->setValue(editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
}

void formCalculoCarga::placeCaptions()
{
    // The editor follows the first-operand offsets because the loaded constant lives in Arg1.
    followOffsets(editor_, buffer().LblOneTop, buffer().LblOneLeft);
}

void formCalculoCarga::chooseSource(int item)
{
    // chooseLoadSource decides from the item whether Arg1 gets the constant, a variable or the
    // random marker, using ConstValue for the constant case.
    chooseLoadSource(buffer(), item, editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
    refreshPreview();
}

} // namespace blocks
