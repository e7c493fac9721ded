/*
 * Maps the front-light and display-LED dialogs' picture-list items to and from a record's Variant
 * and Arg1, and converts the LED pattern between ticks and text. Both dialogs store the chosen
 * item in Arg1 and derive Variant from it. The display's modes come from one four-row table picked
 * by item.
 */
#include "blocks/lights.h"

#include "blocks/operands.h"

#include <algorithm>

namespace blocks {

using namespace program;

namespace {

// Switch on and switch off show pictures 23 and 24 in both dialogs.
constexpr int kOnPicture = 23;
constexpr int kOffPicture = 24;

// The rows run in item order: variable, constant, on, off. displayMode picks a row by its
// position.
constexpr std::array<DisplayMode, 4> kDisplayModes{{
    {CargarPorVariable, "Cambia Todos los Leds Segun los Bits de la Variable", false, false},
    {CargarPorConstante, "Cambia Todos los Leds", true, false},
    {Encender, "Solo enciende el Led Seleccionado no afecta el Resto", true, true},
    {Apagar, "Solo Apaga el Led Seleccionado no afecta el Resto", true, true},
}};

} // namespace

const std::vector<int> &lightPictures()
{
    static const std::vector<int> p{1, 2, 3, 4, 5, kOnPicture, kOffPicture};
    return p;
}

void newLight(GrafoRecord &r)
{
    r.Type = Salidas;
    r.Subtype = SalidaLuz;
    r.Variant = CargarPorVariable;
    r.Arg1 = VRoja;
}

int lightItem(const GrafoRecord &r)
{
    switch (r.Variant) {
    case CargarPorVariable: return r.Arg1;
    case Encender: return kLightOnItem;
    case Apagar: return kLightOffItem;
    default: return 0;
    }
}

void chooseLight(GrafoRecord &r, int item)
{
    r.Arg1 = int16_t(item);
    // Item 7 stores Arg1 7 with Variant Apagar; any item other than 6 or 7 stores
    // CargarPorVariable.
    r.Variant = item == kLightOnItem ? Encender : item == kLightOffItem ? Apagar : CargarPorVariable;
}

const std::vector<int> &displayPictures()
{
    static const std::vector<int> p{1, 2, 3, 4, 5, OperandoConstante, kOnPicture, kOffPicture};
    return p;
}

void newDisplay(GrafoRecord &r)
{
    r.Type = Salidas;
    r.Subtype = SalidaPantalla;
    r.Variant = CargarPorVariable;
    r.Arg1 = VRoja;
}

int displayItem(const GrafoRecord &r)
{
    if (r.Variant == CargarPorVariable)
        return r.Arg1;
    // Assumes CargarPorConstante through Apagar run in item order, so CargarPorConstante gives
    // item 6 and each later Variant one item more.
    if (r.Variant >= CargarPorConstante && r.Variant <= Apagar)
        return kPatternItem + (r.Variant - CargarPorConstante);
    return 0;
}

DisplayMode displayMode(int item)
{
    // Item 6 picks row 1, item 7 row 2, and item 8 or above row 3; any item below 6 picks row 0.
    return item >= kPatternItem ? kDisplayModes[size_t(std::min(item - kPatternItem + 1, 3))] : kDisplayModes[0];
}

const DisplayMode *displayModeOf(uint8_t variant)
{
    for (const DisplayMode &m : kDisplayModes) {
        if (m.variant == variant)
            return &m;
    }
    return nullptr;
}

void chooseDisplay(GrafoRecord &r, int item)
{
    r.Arg1 = int16_t(item);
    r.Variant = displayMode(item).variant;
}

QString ledPattern(const LedTicks &ticks)
{
    QString p;
    for (int i = 0; i < 3; ++i)
        p += ticks[size_t(i)] ? QChar(u'A' + i) : QChar(u'-');
    return p;
}

LedTicks ledTicks(const QString &pattern)
{
    LedTicks t{};
    for (int i = 0; i < 3 && i < pattern.size(); ++i)
        t[size_t(i)] = pattern[i].toUpper() == QChar(u'A' + i);
    return t;
}

bool displayOkCommits(int16_t arg1, const QString &pattern)
{
    // A variable item always commits. A pattern item needs a ticked LED, since ledPattern writes
    // "---" when none is ticked.
    return arg1 < kPatternItem || pattern != QStringLiteral("---");
}

} // namespace blocks
