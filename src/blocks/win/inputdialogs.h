#pragma once
// The input dialogs: one reading of one input of the brick, stored in a variable.
#include "blocks/win/blockdialog.h"

namespace blocks {

struct InputDialogInfo;
class OperandList;

// One window for the five inputs, told apart by their row of the family table; the
// touch sensor and the PC messages have a single reading and no list of readings.
class InputDialog : public BlockDialog {
    Q_OBJECT
public:
    explicit InputDialog(const InputDialogInfo &input);

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    // nullptr in the dialogs with one reading.
    OperandList *icmbMode() const { return icmbMode_; }

protected:
    void loadNew() override;
    void loadControls() override;

private:
    const InputDialogInfo &input_;
    OperandList *icmbMode_ = nullptr;
    OperandList *icmbArgOne_;
};

} // namespace blocks
