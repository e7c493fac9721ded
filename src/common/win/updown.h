#pragma once

#include <QWidget>

class QToolButton;

namespace common {

// A pair of arrow buttons holding a number between a minimum and a maximum.
// It is not bound to any text box: the window keeps the box and the value in
// step through valueChanged, which fires on every real change, whether it
// came from an arrow or from setValue.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int increment() const { return increment_; }

    // Sets the range and the step; the value is brought into the range.
    void setRange(int minimum, int maximum);
    void setIncrement(int increment);
    // Values outside the range are brought to its nearer end.
    void setValue(int value);

    void stepUp();
    void stepDown();

    QSize sizeHint() const override;

signals:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateArrows();

    QToolButton *up_;
    QToolButton *down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int increment_ = 1;
    int value_ = 0;
};

} // namespace common
