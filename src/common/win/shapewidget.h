#pragma once

#include <QColor>
#include <QWidget>

namespace common {

// A painted figure that windows use as decoration or as a lamp: a rectangle,
// a square, an oval, a circle or a rounded rectangle or square, with a fill
// and a border. It takes no input; clicks go to whatever lies below it.
class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Rectangle, Square, Oval, Circle, RoundedRectangle, RoundedSquare };

    explicit ShapeWidget(Kind kind = Kind::Rectangle, QWidget *parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    QColor fillColor() const { return fill_; }
    // An invalid colour leaves the inside transparent.
    void setFillColor(const QColor &color);
    QColor borderColor() const { return border_; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind kind_;
    QColor fill_;
    QColor border_ = Qt::black;
    int borderWidth_ = 1;
};

} // namespace common
