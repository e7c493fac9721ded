#pragma once
// Positions and sizes are given in twips (15 to a pixel); colours as &HBBGGRR.
#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>

namespace common {

constexpr int kTwipsPerPixel = 15;

int twipsToPx(int twips);
inline int pxToTwips(int px) { return px * kTwipsPerPixel; }
QPoint twipsToPx(int left, int top);
// A placement in twips, which may fall between pixels; halves to even.
QPoint twipsToPx(QPointF atTw);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

// &HBBGGRR: the low byte is red.
QColor bgrColor(uint32_t bbggrr);
uint32_t toBgr(const QColor &c);

} // namespace common
