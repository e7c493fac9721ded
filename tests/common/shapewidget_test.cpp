/*
 * Renders ShapeWidget figures offscreen onto a white image and checks their pixel colours. Each
 * kind must fill the widget's middle and leave its outside white. An unfilled widget must show the
 * background and let mouse events through.
 */
#include "common/win/shapewidget.h"

#include <QImage>

#include <gtest/gtest.h>

using common::ShapeWidget;

namespace {

// Every case reads the same 40 by 20 grid, and the white fill is what any pixel the widget leaves
// unpainted reads as.
QImage grab(ShapeWidget &s) {
    s.resize(40, 20);
    QImage image(s.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    s.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// A lamp is read by its colour: the fill must reach the middle, and a square
// kind stays square inside a wide widget.
TEST(ShapeWidget, FillsItsFigure)
{
    struct Case { ShapeWidget::Kind kind; QPoint inside; QPoint outside; };
    const Case cases[] = {
        {ShapeWidget::Kind::Rectangle, {2, 2}, {-1, -1}},
        {ShapeWidget::Kind::RoundedRectangle, {20, 10}, {0, 0}},
        {ShapeWidget::Kind::Square, {20, 10}, {5, 10}},
        {ShapeWidget::Kind::Circle, {20, 10}, {5, 10}},
        {ShapeWidget::Kind::RoundedSquare, {20, 10}, {5, 10}},
    };
    for (const Case &c : cases) {
        ShapeWidget s(c.kind);
        s.setFillColor(QColor(0, 0x40, 0));
        const QImage image = grab(s);
        EXPECT_EQ(image.pixelColor(c.inside), QColor(0, 0x40, 0)) << int(c.kind);
        // The Rectangle case gives (-1, -1) as its outside point, which marks it as having no
        // unfilled pixel to check.
        if (c.outside.x() >= 0) {
            EXPECT_EQ(image.pixelColor(c.outside), QColor(Qt::white)) << int(c.kind);
        }
    }
}

TEST(ShapeWidget, WithoutAFillTheBackgroundShows)
{
    ShapeWidget s(ShapeWidget::Kind::Rectangle);
    EXPECT_EQ(grab(s).pixelColor(20, 10), QColor(Qt::white));
    EXPECT_TRUE(s.testAttribute(Qt::WA_TransparentForMouseEvents));
}
