#pragma once
// The decision and repeat dialogs: blocks that jump to a label of the active sheet.
#include "blocks/win/blockdialog.h"

class QCheckBox;

namespace blocks {

class JumpTargetCombo;
class OperandList;

// The jump target they share: its title, the combo `cmbEtiquetas` and the name caption
// `lblEtiqueta` over the preview, which follow each other; OK refuses an empty target.
class JumpTargetDialog : public BlockDialog {
    Q_OBJECT
public:
    JumpTargetCombo *cmbEtiquetas() const { return cmbEtiquetas_; }
    QLabel *lblEtiqueta() const { return lblEtiqueta_; }

protected:
    // The places of the title, the combo and the caption, in twips.
    JumpTargetDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw, QRect titleTw,
                     QRect comboTw, QRect captionTw);

    // The decisions' filling: the combo hidden, so no handler runs; a stored target is
    // shown as it is, an empty one takes the sheet's first label.
    void fillTargetQuietly();
    // The repeat's filling: the combo shown, so the stored target passes its Change rule.
    void fillTargetThroughChange();

    bool acceptOk() override;
    void placeCaptions() override;

private:
    void take(const QString &target);

    JumpTargetCombo *cmbEtiquetas_;
    QLabel *lblEtiqueta_;
    QString loadedTarget_;
};

// A decision jumps on YES, or with "Continuar por NO, Saltar por SI" ticked on NO.
class DecisionDialog : public JumpTargetDialog {
    Q_OBJECT
public:
    QCheckBox *chkInvert() const { return chkInvert_; }

protected:
    DecisionDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw, QRect titleTw,
                   QRect comboTw, QRect captionTw, QRect checkTw);
    void loadModify() override;

private:
    QCheckBox *chkInvert_;
};

// A variable compared with a constant or another variable.
class formDecisionComparar : public DecisionDialog {
    Q_OBJECT
public:
    formDecisionComparar();

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    OperandList *icmbOperation() const { return icmbOperation_; }
    OperandList *icmbArgTwo() const { return icmbArgTwo_; }
    ConstantEditor *constantEditor() const { return editor_; }

protected:
    void loadNew() override;
    void loadControls() override;
    void placeCaptions() override;

private:
    void chooseArgTwo(int item);

    OperandList *icmbArgOne_;
    OperandList *icmbOperation_;
    OperandList *icmbArgTwo_;
    ConstantEditor *editor_;
};

// A sensor state or the error of the last process; the palette presets which.
class formDecisionDirecta : public DecisionDialog {
    Q_OBJECT
public:
    formDecisionDirecta();

protected:
    void loadNew() override;
    void loadControls() override;
};

// Jumps to a label as many times as a counter variable says.
class formSaltosRepetir : public JumpTargetDialog {
    Q_OBJECT
public:
    formSaltosRepetir();

    OperandList *icmbArgOne() const { return icmbArgOne_; }
    ConstantEditor *constantEditor() const { return editor_; }

protected:
    void loadNew() override;
    void loadControls() override;

private:
    OperandList *icmbArgOne_;
    ConstantEditor *editor_;
};

} // namespace blocks
