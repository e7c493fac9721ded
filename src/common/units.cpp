/*
 * Converts twips to pixels with halves going to even, and &HBBGGRR colour values to and from
 * QColor. The two desktop-scheme constants are taken from the application's palette instead of
 * from their bytes.
 */
#include "common/units.h"

#include "common/numbers.h"

#include <QGuiApplication>
#include <QPalette>

namespace common {

int twipsToPx(int twips)
{
    // Whole twips never land on a half pixel, so this only rounds: 22 twips is 1.47 px and gives
    // 1, while 23 is 1.53 and gives 2.
    return static_cast<int>(roundHalfEven(static_cast<double>(twips) / kTwipsPerPixel));
}

QPoint twipsToPx(int left, int top) { return {twipsToPx(left), twipsToPx(top)}; }

QPoint twipsToPx(QPointF atTw)
{
    // Fractional twips can fall on a half: 7.5 tw is 0.5 px and goes to 0, while 22.5 tw is 1.5 px
    // and goes to 2.
    const auto px = [](double tw) { return static_cast<int>(roundHalfEven(tw / kTwipsPerPixel)); };
    return {px(atTw.x()), px(atTw.y())};
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

QSize twipsSize(int width, int height) { return {twipsToPx(width), twipsToPx(height)}; }

QColor bgrColor(uint32_t bbggrr)
{
    if (bbggrr == kScrollBarColour)
        return QGuiApplication::palette().color(QPalette::Mid);
    if (bbggrr == kDesktopColour)
        return QGuiApplication::palette().color(QPalette::Dark);
    // The low byte is red and the third byte is blue, so 0x0000FF gives pure red and 0xFF0000
    // gives pure blue.
    return QColor(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
}

uint32_t toBgr(const QColor &c)
{
    // Alpha is dropped, and the result always has a zero top byte.
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

} // namespace common
