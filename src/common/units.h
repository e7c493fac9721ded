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

// &HBBGGRR: the low byte is red. From 0x80000000 up the value names a colour of the
// desktop's scheme, taken from the application's palette.
constexpr uint32_t kScrollBarColour = 0x80000000u;
constexpr uint32_t kDesktopColour = 0x80000001u;
QColor bgrColor(uint32_t bbggrr);
uint32_t toBgr(const QColor &c);

} // namespace common
