#pragma once
// The start-block dialog: chooses whether the program starts at once or enables the
// touch sensor first.
#include <QFrame>

class QLabel;
class QPushButton;
class QRadioButton;

namespace editor {

class formSaltoInicioProg : public QFrame {
    Q_OBJECT
public:
    explicit formSaltoInicioProg(QWidget *parent);
    // Shows main record 0's Variant, at Left 3000, Top 3000.
    void open();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLabel *picture_;
    QRadioButton *options_[2];
    QPushButton *ok_;
    QPushButton *cancel_;
};

} // namespace editor
