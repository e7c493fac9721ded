#pragma once
// The warning shown before the monitor, with its don't-show-again box. It stays
// when another window is activated; only Cerrar closes it.
#include <QWidget>

class QCheckBox;
class QMdiSubWindow;

namespace editor {

class MDIForm1;

class formMonitorWarning : public QWidget {
    Q_OBJECT
public:
    // Loads the window as a hidden child window of the frame; DialogDone := 0.
    static QMdiSubWindow *create(MDIForm1 *frame);
    void cmdClose_Click();

protected:
    // Enter presses the focused button, else "Cerrar"; Escape is "Cerrar" too.
    void keyPressEvent(QKeyEvent *e) override;

private:
    explicit formMonitorWarning(MDIForm1 *frame);
    MDIForm1 *frame_;
    QCheckBox *chkDontShow_;
};

} // namespace editor
