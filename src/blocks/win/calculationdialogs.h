#pragma once
// The calculation dialogs: arithmetic and logic on a variable in place, and the load of a
// variable from a constant, another variable or a random value.
#include "blocks/calculation.h"
#include "blocks/win/blockdialog.h"

namespace blocks {

class OperandList;

// formCalculoMatematico and formCalculoLogico: one window, told apart by their table.
class CalculationDialog : public BlockDialog {
    Q_OBJECT
public:
    explicit CalculationDialog(const CalculationTable &table);

    OperandList *icmbResult() const { return icmbResult_; }
    OperandList *icmbArgOne() const { return icmbArgOne_; }
    OperandList *icmbOperation() const { return icmbOperation_; }
    OperandList *icmbArgTwo() const { return icmbArgTwo_; }
    ConstantEditor *constantEditor() const { return editor_; }

protected:
    void loadNew() override;
    QString modifyCaption() const override;
    void loadControls() override;
    void placeCaptions() override;

private:
    void chooseVariable(int n);
    void chooseOperation(int item);
    void chooseArgTwo(int item);

    const CalculationTable &table_;
    OperandList *icmbResult_;
    OperandList *icmbArgOne_;
    OperandList *icmbOperation_;
    OperandList *icmbArgTwo_;
    ConstantEditor *editor_;
};

class formCalculoCarga : public BlockDialog {
    Q_OBJECT
public:
    formCalculoCarga();

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    OperandList *icmbArgTwo() const { return icmbArgTwo_; }
    ConstantEditor *constantEditor() const { return editor_; }

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    void placeCaptions() override;

private:
    void chooseSource(int item);

    OperandList *icmbArgOne_;
    OperandList *icmbArgTwo_;
    ConstantEditor *editor_;
};

} // namespace blocks
