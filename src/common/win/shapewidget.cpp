/*
 * Paints one filled and bordered figure inside the widget's rect. Each setter repaints only when
 * its value really changes. paintEvent insets the rect by half the pen, squares it for the square
 * kinds, and then draws the kind.
 */
#include "shapewidget.h"

#include <QPainter>

#include <algorithm>

namespace common {

ShapeWidget::ShapeWidget(Kind kind, QWidget *parent) : QWidget(parent), kind_(kind) {
    // The widget takes no mouse events, so clicks fall through to whatever lies below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeWidget::setKind(Kind kind) {
    if (kind_ != kind) { kind_ = kind; update(); }
}

void ShapeWidget::setFillColor(const QColor &color) {
    if (fill_ != color) { fill_ = color; update(); }
}

void ShapeWidget::setBorderColor(const QColor &color) {
    if (border_ != color) { border_ = color; update(); }
}

void ShapeWidget::setBorderWidth(int width) {
    // A negative width is taken as 0, which draws no border at all.
    width = std::max(0, width);
    if (borderWidth_ != width) { borderWidth_ = width; update(); }
}

void ShapeWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(borderWidth_ > 0 ? QPen(border_, borderWidth_) : QPen(Qt::NoPen));
    p.setBrush(fill_.isValid() ? QBrush(fill_) : QBrush(Qt::NoBrush));

    // The pen is centred on the outline, so keep half of it inside the widget.
    const qreal inset = borderWidth_ / 2.0;
    // With a border 4 wide on a 100×60 widget, the inset is 2 on each side and leaves a 96×56
    // rect.
    QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const bool square = kind_ == Kind::Square || kind_ == Kind::Circle || kind_ == Kind::RoundedSquare;
    if (square) {
        // The square kinds take the shorter side, centred: the 96×56 rect becomes 56×56 at its
        // middle.
        const qreal side = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    switch (kind_) {
    case Kind::Rectangle:
    case Kind::Square:
        p.drawRect(r);
        break;
    case Kind::Oval:
    case Kind::Circle:
        p.drawEllipse(r);
        break;
    case Kind::RoundedRectangle:
    case Kind::RoundedSquare: {
        // A sixth of the shorter side, so a 56-wide square gets corners of radius about 9.3.
        const qreal radius = std::min(r.width(), r.height()) / 6.0;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    }
}

} // namespace common
