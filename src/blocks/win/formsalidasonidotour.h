#pragma once
// The melody composer: a piano of 13 keys and a custom frequency, a list of up to 12
// notes, and the melody block they make.
#include "blocks/melody.h"
#include "blocks/win/blockdialog.h"

class QAbstractButton;
class QButtonGroup;
class QSlider;
class QTreeWidget;

namespace common {
class UpDown;
}

namespace blocks {

class formSalidaSonidoTour : public BlockDialog {
    Q_OBJECT
public:
    formSalidaSonidoTour();

    const MelodyModel &melody() const { return melody_; }

    QAbstractButton *optTonos(int i) const;
    QLineEdit *txtFreq() const { return txtFreq_; }
    QLabel *lblFreq() const { return lblFreq_; }
    QLineEdit *txtTime() const { return txtTime_; }
    common::UpDown *UpDownTime() const { return UpDownTime_; }
    QSlider *SliderVol() const { return SliderVol_; }
    QLabel *lblVol() const { return lblVol_; }
    QLineEdit *txtTitle() const { return txtTitle_; }
    QLabel *lblInfo() const { return lblInfo_; }
    QLabel *lblError() const { return lblError_; }
    QTreeWidget *ListMelodia() const { return ListMelodia_; }
    QPushButton *cmdAdd() const { return cmdAdd_; }
    QPushButton *cmdDelete() const { return cmdDelete_; }
    QPushButton *cmdClear() const { return cmdClear_; }

protected:
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    QString modifyCaption() const override;
    bool completeBlock() override;

private:
    // A text edited into what it may hold, without running its own change again.
    void keep(QLineEdit *text, const QString &kept);
    void keyClick(int i);
    void freqChanged();
    void timeChanged();
    void titleChanged();
    void addClick();
    void deleteClick();
    void clearClick();

    MelodyModel melody_;
    QButtonGroup *optTonos_;
    QLineEdit *txtFreq_;
    QLabel *lblFreq_;
    QLineEdit *txtTime_;
    common::UpDown *UpDownTime_;
    QSlider *SliderVol_;
    QLabel *lblVol_;
    QLineEdit *txtTitle_;
    QLabel *lblInfo_;
    QLabel *lblError_;
    QTreeWidget *ListMelodia_;
    QPushButton *cmdAdd_;
    QPushButton *cmdDelete_;
    QPushButton *cmdClear_;
    // Set while the composer itself rewrites a text or moves the arrows.
    bool updating_ = false;
};

} // namespace blocks
