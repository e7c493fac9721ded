/*
 * Turns pointer movement over the mouse pad into motor bytes. move records the latest position,
 * and tick, called once per timer tick, compares it with the position seen at the previous tick
 * and looks up the matching text and byte. The click, double-click and frame handlers change the
 * description and pause state or send a stop. move and tick share the three position pairs and
 * MoveTicks, which keeps a direction alive for two ticks after the last move. A paused stick still
 * updates its text but returns no byte from tick.
 */
#include "brick/mousestick.h"

#include <cmath>

namespace brick {

namespace {

const QString kStopped = QStringLiteral("Detenido");

int axisSign(float delta)
{
    // A move of exactly 100 twips still counts as none, while 100.5 gives a sign.
    if (std::fabs(delta) <= kStillTwips)
        return 0;
    return delta > 0 ? 1 : -1;
}

// One entry per compass step: the signs of the x and y movement, the text shown and the motor byte
// sent.
struct Direction {
    int sx, sy;
    const char *text;
    uint8_t byte;
};

// Up on the screen is forward.
const Direction kDirections[] = {
    {+1, 0, "Ir Hacia La Derecha", 0x08},
    {+1, -1, "Ir Hacia La Derecha-Adelante", 0x08},
    {0, -1, "Ir Hacia Adelante", 0x48},
    {-1, -1, "Ir Hacia La Izquierda-Adelante", 0x40},
    {-1, 0, "Ir Hacia La Izquierda", 0x40},
    {-1, +1, "Ir Hacia La Izquierda-Atras", 0x80},
    {0, +1, "Ir Hacia Atras", 0xA0},
    {+1, +1, "Ir Hacia La Derecha-Atras", 0x20},
};

} // namespace

uint8_t arrowPadByte(ArrowButton button)
{
    switch (button) {
    case ArrowButton::Up: return 0x48;
    case ArrowButton::Down: return 0xA0;
    case ArrowButton::Left: return 0x40;
    case ArrowButton::Right: return 0x08;
    case ArrowButton::Stop: return 0x00;
    }
    return 0x00;
}

void MouseStick::move(float x, float y)
{
    // Any move over the pad clears MouseOutside, so the next frame move can send a stop again.
    MouseOutside = false;
    if (measureFromNextMove) {
        // Coming into the pad is no movement: measured from anywhere else, it would drive.
        measureFromNextMove = false;
        CurX = PrevX = OldX = x;
        CurY = PrevY = OldY = y;
        return;
    }
    CurX = x;
    CurY = y;
    // The next two ticks read a direction from this move before tick falls back to stopping.
    MoveTicks = 2;
}

std::optional<uint8_t> MouseStick::tick()
{
    // Shifts before reading, so OldX is where the pointer was at the previous tick and CurX - OldX
    // is the movement since then.
    OldX = PrevX;
    OldY = PrevY;
    PrevX = CurX;
    PrevY = CurY;
    std::optional<uint8_t> send;
    int sx = 0, sy = 0;
    if (MoveTicks >= 1) {
        --MoveTicks;
        // For example, 150 twips right and 40 up gives sx 1 and sy 0, "Ir Hacia La Derecha" and
        // 0x08.
        sx = axisSign(CurX - OldX);
        sy = axisSign(CurY - OldY);
    } else if (lblDescript != kStopped) {
        // The mouse has rested for two ticks: stop once.
        lblDescript = kStopped;
        send = 0x00;
    }
    // A zero-zero movement matches no entry, so the text and byte stay as set above.
    for (const Direction &d : kDirections)
        if (d.sx == sx && d.sy == sy) {
            lblDescript = QString::fromUtf8(d.text);
            send = d.byte;
        }
    // A paused pad still follows the pointer but drives nothing.
    if (!Running)
        return std::nullopt;
    return send;
}

void MouseStick::click() { lblDescript = kStopped; }

std::optional<uint8_t> MouseStick::dblClick()
{
    // Pausing sends a stop once; resuming sends nothing until a later tick finds movement.
    if (Running) {
        lblPause = QStringLiteral("Pausa");
        Running = false;
        return 0x00;
    }
    lblPause = QStringLiteral("Corriendo");
    Running = true;
    return std::nullopt;
}

std::optional<uint8_t> MouseStick::arrowFrameMove(bool tovrask)
{
    // Only the first frame move after the pointer left the pad sends; later ones return nothing
    // until move clears the flag.
    if (MouseOutside)
        return std::nullopt;
    MouseOutside = true;
    if (tovrask)
        return std::nullopt;
    return 0x00;
}

} // namespace brick
