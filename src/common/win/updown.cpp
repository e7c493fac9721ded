/*
 * Holds a clamped integer value and steps it with two auto-repeating arrow buttons or the Up and
 * Down keys. Every change goes through setValue, which clamps the value, signals only a real
 * change and refreshes which arrows are enabled.
 */
#include "updown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace common {

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With auto-repeat, holding an arrow keeps emitting clicked, so each repeat steps again. The
    // buttons never take focus; the UpDown itself does.
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    // A click on the arrows takes the focus, so a text box beside them sees
    // its focus leave first, as with a separate control.
    setFocusPolicy(Qt::StrongFocus);
    // The focus is taken before stepping, so the box beside it sees its focus leave before
    // valueChanged arrives.
    connect(up_, &QToolButton::clicked, this, [this] { setFocus(Qt::MouseFocusReason); stepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { setFocus(Qt::MouseFocusReason); stepDown(); });
    updateArrows();
}

void UpDown::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum collapses the range to the minimum alone.
    maximum_ = std::max(minimum, maximum);
    setValue(value_);
    // The arrows are refreshed here too: setValue returns early when the value is unchanged, even
    // though the range around it moved.
    updateArrows();
}

// A step below 1 is raised to 1, so a step always moves the value.
void UpDown::setIncrement(int increment) { increment_ = std::max(1, increment); }

void UpDown::setValue(int value) {
    const int v = std::clamp(value, minimum_, maximum_);
    // A value that clamps to the current one emits nothing.
    if (v == value_)
        return;
    value_ = v;
    updateArrows();
    emit valueChanged(value_);
}

void UpDown::stepUp() {
    // Computed in 64 bits so a step near the int limits cannot wrap.
    setValue(static_cast<int>(std::min<long long>(static_cast<long long>(value_) + increment_, maximum_)));
}

void UpDown::stepDown() {
    setValue(static_cast<int>(std::max<long long>(static_cast<long long>(value_) - increment_, minimum_)));
}

QSize UpDown::sizeHint() const { return {17, 22}; }

void UpDown::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Up: stepUp(); break;
    case Qt::Key_Down: stepDown(); break;
    // Any other key goes on to QWidget, and nothing here treats it as handled.
    default: QWidget::keyPressEvent(event); return;
    }
}

void UpDown::changeEvent(QEvent *event) {
    // Disabling the widget must grey out both arrows, and enabling it must restore them by the
    // value.
    if (event->type() == QEvent::EnabledChange)
        updateArrows();
    QWidget::changeEvent(event);
}

void UpDown::updateArrows() {
    // Each arrow stays enabled only while there is room to move in its direction.
    up_->setEnabled(isEnabled() && value_ < maximum_);
    down_->setEnabled(isEnabled() && value_ > minimum_);
}

} // namespace common
