#pragma once
// The label, jump, subroutine and end-of-program dialogs: the blocks of the jumps palette
// that give a program its structure.
#include "blocks/win/blockdialog.h"

#include <array>
#include <optional>

class QGroupBox;
class QRadioButton;

namespace blocks {

class JumpTargetCombo;

// A new name typed in `txtEtiqueta`, held to 8 characters and shown by `lblEtiqueta`
// over the preview. What was typed in this opening is TypedName; it starts empty in
// both modes, so OK before any typing commits nothing.
class NameDialog : public BlockDialog {
    Q_OBJECT
public:
    QLineEdit *txtEtiqueta() const { return txtEtiqueta_; }
    QLabel *lblEtiqueta() const { return lblEtiqueta_; }
    const QString &TypedName() const { return TypedName_; }

protected:
    NameDialog(const QString &name, const QString &designCaption, const char *nameTitle, const char *newCaption);
    void loadDesign() override;
    void loadNew() override;
    void loadModify() override;
    void loadControls() override;
    void placeCaptions() override;

    QString TypedName_;

private:
    void change(const QString &text);
    void showName(const QString &name);

    const QString newCaption_;
    QLineEdit *txtEtiqueta_;
    QLabel *lblEtiqueta_;
    bool cutting_ = false;
};

// A label, whose name must be new in its sheet; a clash keeps the dialog open.
class formSaltoNuevaEtiq : public NameDialog {
    Q_OBJECT
public:
    formSaltoNuevaEtiq();

protected:
    void loadNew() override;
    void loadModify() override;
    bool acceptOk() override;
    void afterCommit(bool stored) override;

private:
    // The table entry of the label being modified.
    std::optional<int> EditedLabelIndex;
};

// A new subroutine (a sheet of its own with its tab), or the subroutine renamed. It
// closes after every OK, whatever came of it.
class formSaltoNuevaSub : public NameDialog {
    Q_OBJECT
public:
    formSaltoNuevaSub();

protected:
    void loadNew() override;
    bool acceptOk() override;
};

// The target of a jump to a label or of a call of a subroutine, typed or picked; it is
// committed as it stands.
class formSaltoSaltar : public BlockDialog {
    Q_OBJECT
public:
    formSaltoSaltar();

    JumpTargetCombo *cmbEtiquetas() const { return cmbEtiquetas_; }
    QLabel *lblEtiqueta() const { return lblEtiqueta_; }
    const QString &TypedName() const { return TypedName_; }

protected:
    void loadControls() override;
    bool completeBlock() override;
    void placeCaptions() override;

private:
    void take(const QString &target);

    JumpTargetCombo *cmbEtiquetas_;
    QLabel *lblEtiqueta_;
    QString TypedName_;
    // The target as a modified block brought it: left so, it is stored as it was.
    QString loadedTarget_;
};

// How the program ends: one of five modes.
class formSaltoFinProg : public BlockDialog {
    Q_OBJECT
public:
    formSaltoFinProg();

    QRadioButton *OptMode(int i) const { return OptMode_[size_t(i)]; }

protected:
    void loadNew() override;
    void loadModify() override;

private:
    std::array<QRadioButton *, 5> OptMode_{};
};

} // namespace blocks
