#pragma once
// The PC message dialog: the variable sent to the PC, how the PC shows it and what its
// screen does first.
#include "blocks/pcmessage.h"
#include "blocks/win/blockdialog.h"

class QRadioButton;

namespace blocks {

class OperandList;

class formSalidaMensaje : public BlockDialog {
    Q_OBJECT
public:
    formSalidaMensaje();

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    QRadioButton *optHex() const { return format_[FormatHex]; }
    QRadioButton *optDec() const { return format_[FormatDec]; }
    QRadioButton *optBin() const { return format_[FormatBin]; }
    QRadioButton *optASCII() const { return format_[FormatAscii]; }
    QRadioButton *optActions(int i) const { return optActions_[i]; }

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    bool completeBlock() override;

private:
    PcMessageChoice choice() const;

    OperandList *icmbArgOne_;
    // By format code: hexadecimal, decimal, base 2, ASCII.
    QRadioButton *format_[4];
    QRadioButton *optActions_[kPcActionCount];
};

} // namespace blocks
