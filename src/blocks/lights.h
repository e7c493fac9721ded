#pragma once
// The light and display dialogs' rules: the front light and the three display LEDs.
#include "program/grafo.h"

#include <QString>

#include <array>
#include <vector>

namespace blocks {

// The front light: items 1..5 the variables, 6 switch on, 7 switch off; Arg1 is the item.
constexpr int kLightOnItem = 6;
constexpr int kLightOffItem = 7;
const std::vector<int> &lightPictures(); // the imlstTeclas picture of each item, from item 1
void newLight(program::GrafoRecord &r);
// The item that shows the record: by Variant, a variable's own item; 0 for another Variant.
int lightItem(const program::GrafoRecord &r);
void chooseLight(program::GrafoRecord &r, int item);

// The display LEDs: items 1..5 the variables' bits, 6 a constant pattern, 7 the selected
// LEDs on, 8 the selected LEDs off; Arg1 is the item, so these codes differ from the light's.
constexpr int kPatternItem = 6;
const std::vector<int> &displayPictures();
void newDisplay(program::GrafoRecord &r);
int displayItem(const program::GrafoRecord &r);

// What a display mode shows: its help line, and for the pattern modes the LED boxes and
// the pattern over the preview, with or without a border.
struct DisplayMode {
    uint8_t variant;
    const char *help;
    bool pattern;
    bool border;
};
DisplayMode displayMode(int item);
// The mode of a stored Variant; a Variant outside 10..13 has none.
const DisplayMode *displayModeOf(uint8_t variant);
void chooseDisplay(program::GrafoRecord &r, int item);

// LedPattern: three characters for LEDs A, B and C by position, the letter when the LED
// is selected and "-" when not ("A-C"); always written in capitals.
using LedTicks = std::array<bool, 3>;
QString ledPattern(const LedTicks &ticks);
// A stored pattern read back by position, in either case; missing positions are unticked.
LedTicks ledTicks(const QString &pattern);
// OK in a pattern mode with no LED selected commits nothing, and says nothing.
bool displayOkCommits(int16_t arg1, const QString &pattern);

} // namespace blocks
