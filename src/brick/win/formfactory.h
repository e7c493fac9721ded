#pragma once
// The factory test bench: runs the test of one brick after another, answered with keys
// in the report box, and keeps their reports until it is closed.
#include "brick/factory.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;

namespace common {
class ShapeWidget;
}

namespace brick {

class formFactory final : public QWidget, private FactoryView {
    Q_OBJECT
public:
    // Opens the bench on `area`, placed over the frame that holds it, or brings the
    // open one to the front. The bench stays when another window is activated.
    static formFactory *showFactory(QMdiArea *area);

    void cmdBegin_Click();
    void cmdClear_Click();
    void cmdClearCnt_Click();
    void cmdSaveReport_Click();

    FactoryTest &test() { return test_; }
    // The report as it is saved: its lines end with CR LF.
    const QString &report() const { return report_; }

protected:
    // Closing during a test stops it; the window goes once the test has ended.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit formFactory(QWidget *parent = nullptr);
    void Form_Load(QMdiArea *area);

    // FactoryView
    void focusReport() override;
    void appendReport(const QString &text) override;
    void showPrompt(const QString &text) override;
    void showCount(int64_t count) override;
    void showLedsAsked(bool asked) override;
    void showFrontLightLit(bool lit) override;
    void showMotors(const QString &left, const QString &right) override;

    FactoryTest test_{*this};
    QString report_;
    bool closeAfterTest_ = false;
    QWidget *frame_ = nullptr; // the top-level window holding the bench

    QPlainTextEdit *txtHelp_;
    QLabel *lblHelp_;
    QPushButton *cmdBegin_;
    QLabel *lblCount_;
    QPushButton *cmdClearCnt_;
    QPushButton *cmdClear_;
    QLineEdit *txtRptName_;
    QPushButton *cmdSaveReport_;
    common::ShapeWidget *shpLeds_[2];
    common::ShapeWidget *shpFLed_;
    QLabel *lblMotIzq_;
    QLabel *lblMotDer_;
};

} // namespace brick
