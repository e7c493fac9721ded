#pragma once
// The sound dialog: a tone from variables, a constant tone with its tick calculator, the
// OK sound and the error sound.
#include "blocks/sound.h"
#include "blocks/win/blockdialog.h"
#include "blocks/win/quickhelpband.h"

class QComboBox;
class QSlider;

namespace common {
class UpDown;
}

namespace blocks {

class OperandList;

class formSalidaSonido : public BlockDialog {
    Q_OBJECT
public:
    formSalidaSonido();

    // Recomputes the tone from the frequency, duration and volume and shows its values.
    void VarCalculator();
    // The frequency, duration and volume controls, enabled or disabled ("-----" in the panel).
    void ShowBeepTools();
    void HideBeepTools();

    // The last calculation: whether "ERROR!!!" shows.
    bool ToneError = false;

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    QComboBox *cmbTonos() const { return cmbTonos_; }
    QLineEdit *txtTime() const { return txtTime_; }
    common::UpDown *UDConst() const { return UDConst_; }
    QSlider *SliderVol() const { return SliderVol_; }
    QLabel *lblVol() const { return lblVol_; }
    QLabel *lblVal(int i) const { return lblVal_[i]; }
    QLabel *lblError() const { return lblError_; }
    QLabel *lblQuickHelp() const { return band_.lblQuickHelp; }

protected:
    void loadNew() override;
    void loadControls() override;
    bool completeBlock() override;

private:
    void chooseSource(int item);
    void showSource(int item);
    void setTools(bool on);
    void frequencyChanged(const QString &text);
    void showFrequency();
    void volumeChanged(int value);
    // The box shows the duration that is stored: a typed 40000 as 32767, -5 as 0.
    void showStoredDuration();

    OperandList *icmbArgOne_;
    QComboBox *cmbTonos_;
    QLabel *lblTonoFijo_;
    QLineEdit *txtTime_;
    common::UpDown *UDConst_;
    QSlider *SliderVol_;
    QLabel *lblTitleVol_;
    QLabel *lblVol_;
    QLabel *lblVal_[4];
    QLabel *lblError_;
    QuickHelpBand band_;
    // The frequency text before the last edit: a refused edit goes back to it.
    QString frequencyBefore_;
    // Set while the dialog itself rewrites a text or moves the arrows.
    bool updating_ = false;
};

} // namespace blocks
