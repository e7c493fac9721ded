#pragma once
// The light and display dialogs: the brick's front light and its three display LEDs.
#include "blocks/win/blockdialog.h"
#include "blocks/win/quickhelpband.h"

#include <array>

class QCheckBox;

namespace blocks {

class OperandList;

// The front light set from a variable, switched on or switched off.
class formSalidaLuces : public BlockDialog {
    Q_OBJECT
public:
    formSalidaLuces();

    OperandList *icmbArgOne() const { return icmbArgOne_; }

protected:
    void loadNew() override;
    void loadControls() override;

private:
    OperandList *icmbArgOne_;
};

// LEDs A, B and C set from the bits of a variable, set to a pattern, or the selected
// ones switched on or off. The selection is LedPattern, stored in the block's Text.
class formSalidaPantalla : public BlockDialog {
    Q_OBJECT
public:
    formSalidaPantalla();

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    QCheckBox *chkLeds(int i) const { return chkLeds_[size_t(i)]; }
    QLabel *lblQuickHelp() const { return band_.lblQuickHelp; }
    const QString &LedPattern() const { return LedPattern_; }

protected:
    void loadNew() override;
    void loadControls() override;
    bool completeBlock() override;
    void placeCaptions() override;

private:
    void LoadLedPattern();
    void chooseMode(int item);
    void ledClick(int i);
    // The boxes and the pattern over the preview belong to the pattern modes.
    void showPatternControls(bool on);

    OperandList *icmbArgOne_;
    std::array<QCheckBox *, 3> chkLeds_{};
    QuickHelpBand band_;
    QString LedPattern_;
    bool patternMode_ = false;
};

} // namespace blocks
