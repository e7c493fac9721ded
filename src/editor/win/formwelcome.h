#pragma once
// The welcome window of the start-up, with its don't-show-again box.
#include <QFrame>

class QCheckBox;
class QMdiSubWindow;
class QPushButton;

namespace editor {

class MDIForm1;

class formWelcome : public QFrame {
    Q_OBJECT
public:
    // Loads the window as a hidden child window of the frame; DialogDone := 0.
    static QMdiSubWindow *create(MDIForm1 *frame);
    // Aceptar, and equally the window losing activation.
    void CmdAccept_Click();

protected:
    // Enter presses the focused button, else "Aceptar"; Escape is "Aceptar" too.
    void keyPressEvent(QKeyEvent *e) override;

private:
    formWelcome(MDIForm1 *frame);
    MDIForm1 *frame_;
    QCheckBox *chkDontShow_;
    QPushButton *cmdAccept_;
    bool closing_ = false;
};

} // namespace editor
