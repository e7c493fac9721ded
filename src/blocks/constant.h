#pragma once
// The constant editor's rules: how a typed constant is read, held and shown.
#include <QColor>
#include <QString>

#include <cstdint>

namespace blocks {

struct ConstReading {
    int16_t value; // 0..255
    bool over;     // typed above 255: held as 255 and shown in red
};

// The Change rule of the text box, on the common reading of typed numbers
// (common::readNumber): above 255 holds 255; otherwise the value rounded
// (halves to even) and reduced to its low 8 bits, so -1 gives 255 and -300 gives 212.
ConstReading readConstant(const QString &text);

// The arrows wrap: 255 up gives 0, 0 down gives 255.
int16_t constantUp(int16_t v);
int16_t constantDown(int16_t v);

// The text colour of the box: red for a constant typed above 255, else black.
constexpr uint32_t kConstOverColor = 0x0000FF; // &HBBGGRR
constexpr uint32_t kConstNormalColor = 0x000000;
QColor constantTextColor(bool over);

} // namespace blocks
