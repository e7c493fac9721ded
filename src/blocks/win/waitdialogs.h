#pragma once
// The wait dialogs: a time in one of three bases, or a sensor state to wait while or until.
#include "blocks/wait.h"
#include "blocks/win/blockdialog.h"
#include "blocks/win/quickhelpband.h"

class QGroupBox;
class QRadioButton;

namespace blocks {

class OperandList;

class formEsperaTiempo : public BlockDialog {
    Q_OBJECT
public:
    formEsperaTiempo();

    // The help line of a constant time, from the chosen base and the constant.
    void PutQuickHelp();

    QRadioButton *opt1Seg() const { return options_[0]; }
    QRadioButton *opt100mSeg() const { return options_[1]; }
    QRadioButton *opt1mSeg() const { return options_[2]; }
    OperandList *icmbArgOne() const { return icmbArgOne_; }
    ConstantEditor *constantEditor() const { return editor_; }
    QLabel *lblQuickHelp() const { return band_.lblQuickHelp; }

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    void placeCaptions() override;

private:
    // Selects the option of a base and runs its Click, as selecting it by hand does.
    void selectBase(std::optional<TimeBase> base);
    void optionClick(TimeBase base);
    std::optional<TimeBase> selectedBase() const;
    void chooseTime(int item);

    QGroupBox *frmBaseTiempo_;
    QRadioButton *options_[3];
    OperandList *icmbArgOne_;
    ConstantEditor *editor_;
    QuickHelpBand band_;
};

class formEsperaDirecta : public BlockDialog {
    Q_OBJECT
public:
    formEsperaDirecta();

    OperandList *icmbArgType() const { return icmbArgType_; }
    QLabel *lblQuickHelp() const { return band_.lblQuickHelp; }

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;

private:
    OperandList *icmbArgType_;
    QuickHelpBand band_;
    QString phrase_;
};

} // namespace blocks
