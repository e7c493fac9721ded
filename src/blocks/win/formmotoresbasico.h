#pragma once
// The motor dialog: motors on forward or backward, or off, for motor A, B or both.
#include "blocks/win/blockdialog.h"
#include "blocks/motor.h"
#include "blocks/win/quickhelpband.h"

class QCheckBox;

namespace blocks {

class formMotoresBasico : public BlockDialog {
    Q_OBJECT
public:
    formMotoresBasico();

    // Rebuilds the motor set, the help line and the caption from both boxes; the index is not used.
    void chkMotor_Click(int16_t index);

    QString MotorSet;
    QCheckBox *chkMotor(int i) const { return chkMotor_[i]; }
    QLabel *lblQuickHelp() const { return band_.lblQuickHelp; }

protected:
    void loadDesign() override;
    void loadNew() override;
    void loadModify() override;
    bool completeBlock() override;
    void placeCaptions() override;

private:
    MotorChoice choice() const;
    QCheckBox *chkMotor_[2];
    QuickHelpBand band_;
};

} // namespace blocks
