#pragma once
// "Ayuda Rapida": the help text of the block in the selected grid cell, read from the
// compile library. The cell stays marked while the window is open.
#include <QWidget>

class QLabel;
class QMdiSubWindow;
class QPushButton;

namespace editor {

class MDIForm1;

class formMenuQuickHelp : public QWidget {
    Q_OBJECT
public:
    // Loads and shows the window, centred over the workspace, for the selected cell's
    // block, which is copied into GrafoBuffer and stays there.
    static QMdiSubWindow *showQuickHelp(MDIForm1 *frame);
    QLabel *lblHelpItem() const { return lblHelpItem_; }
    QPushButton *cmdOk() const { return cmdOk_; }
    // "Cerrar", and equally the window losing activation: the mark goes, the window closes.
    void cmdOk_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    formMenuQuickHelp(int cell, const QString &text);
    int cell_;
    QLabel *lblHelpItem_;
    QPushButton *cmdOk_;
    bool closing_ = false;
};

} // namespace editor
