#pragma once
// The start-block dialog: whether the program starts at once or enables the touch
// sensor first. It writes main record 0 itself, without the buffer or a commit.
#include "blocks/win/blockdialog.h"

class QMdiArea;
class QRadioButton;

namespace blocks {

class formSaltoInicioProg : public BlockDialog {
    Q_OBJECT
public:
    formSaltoInicioProg();

    QRadioButton *optNormal() const { return optNormal_; }
    QRadioButton *optTouchEna() const { return optTouchEna_; }
    QLabel *Label1() const { return label1_; }
    uint8_t StartVariant = 0;

protected:
    void loadDesign() override;
    bool completeBlock() override;
    bool usesBuffer() const override { return false; }

private:
    void optNormal_Click();
    void optTouchEna_Click();

    QRadioButton *optTouchEna_;
    QRadioButton *optNormal_;
    QLabel *label1_;
};

// A click on the main sheet's start block: loaded and shown at left 3000, top 3000.
formSaltoInicioProg *openStartDialog(QMdiArea *area);

} // namespace blocks
