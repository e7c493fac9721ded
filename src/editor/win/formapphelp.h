#pragma once
// "Ayuda Relacionada": the help text of the open example program.
#include <QWidget>

class QMdiArea;
class QPlainTextEdit;

namespace editor {

class formAppHelp : public QWidget {
    Q_OBJECT
public:
    // Shows ProgHelpText centred in the frame, in the open window when there is one.
    static formAppHelp *showHelp(QMdiArea *area);
    // The open window, if any, shows ProgHelpText again, or closes: the program it
    // showed has been replaced.
    static void refreshHelp();
    static void closeHelp();
    void cmdClose_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    formAppHelp();
    QPlainTextEdit *txtHelp_;
};

} // namespace editor
