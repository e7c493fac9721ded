#pragma once
// The monitor's rules without its window: the arrow pad's bytes and the MouseStick,
// which turns the pointer's movement over the mouse pad into motor bytes, one look
// every timer tick. Positions are twips relative to the pad; y grows downwards.
// The bytes are the K3 layout on every model: the brick runs a program of its own that
// reads them.
#include <QString>

#include <cstdint>
#include <optional>

namespace brick {

enum class ArrowButton { Up, Down, Left, Right, Stop };
uint8_t arrowPadByte(ArrowButton button);

// The tick interval of the mouse pad.
constexpr int kMouseTickMs = 200;
// Movement per tick along an axis, in twips, that counts as none.
constexpr float kStillTwips = 100.0f;

class MouseStick {
public:
    // Each returns the byte to send to the motors, if any. The first move after the
    // pointer came into the pad only marks where measuring starts.
    void move(float x, float y);
    // The pointer left the pad, or the pad was switched on or off.
    void leave() { measureFromNextMove = true; }
    std::optional<uint8_t> tick();
    void click();
    std::optional<uint8_t> dblClick();
    // A move over the arrow pad's frame; `tovrask` is the Tovrask control's box.
    std::optional<uint8_t> arrowFrameMove(bool tovrask);

    // lblDescript and lblPause.
    const QString &description() const { return lblDescript; }
    const QString &pauseText() const { return lblPause; }
    bool running() const { return Running; }
    int moveTicks() const { return MoveTicks; }

private:
    int16_t MoveTicks = 0;
    bool MouseOutside = true;
    bool Running = true;
    float CurX = 0, CurY = 0;
    float PrevX = 0, PrevY = 0;
    float OldX = 0, OldY = 0;
    bool measureFromNextMove = true;
    QString lblDescript = QStringLiteral("Detenido");
    QString lblPause = QStringLiteral("Activo");
};

} // namespace brick
