#pragma once
// What the workspace grid shows, kept apart from its widgets: the window mirrors it.
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace editor {

constexpr int kGridCells = 28; // 4 rows of 7
constexpr int kGridRowCount = 4;

// A caption over a cell, placed in twips within the workspace window.
struct CaptionLayout {
    bool visible = false;
    QString text;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool border = false;
    uint32_t background = 0xFFFFFF; // &HBBGGRR
    friend bool operator==(const CaptionLayout &, const CaptionLayout &) = default;
};

struct GridCell {
    QImage picture; // null: the blank cell
    QString toolTip;
    bool visible = true;
    bool border = false; // marked while its block is edited: the window brings it to the front
    CaptionLayout one;   // lblOne, the value caption
    CaptionLayout two;   // lblTwo, the name or value tag
};

// A sheet tab: 0 the main program, n subroutine n.
struct SheetTab {
    bool visible = false;
    QString caption;
    bool selected = false; // white, joined to the workspace
};

// What the window redraws besides a cell.
constexpr int kRowsChanged = -1;
constexpr int kTabsChanged = -2;
constexpr int kCaptionChanged = -3;

struct GridState {
    std::array<GridCell, kGridCells> cells;
    std::array<int, kGridRowCount> rows{1, 2, 3, 4};
    // Caption visibility worked out while the grid is hidden during a redraw.
    std::array<bool, kGridCells> LblOneVisible{};
    std::array<bool, kGridCells> LblTwoVisible{};
    std::array<SheetTab, 9> tabs;
    // The frame window's caption.
    QString caption;
    // While a file is read the capacity error is shown once, not once per block.
    bool capacityOnce = false;
    bool capacityShown = false;
    // The window follows every change: a cell 0..27, or one of the k...Changed above.
    std::function<void(int cell)> changed;
    // While a file is read the window waits for the final redraw.
    bool quiet = false;
    // Off while the whole grid is redrawn: no warning for blocks without code then.
    bool warnEmpty = true;
    // While an open reads a file or the grid moves a row, the warning for blocks
    // without code is shown once, not once per block (see NoCodeWarningOnce).
    bool emptyOnce = false;
    bool emptyShown = false;
    void touch(int cell) const
    {
        if (changed && !quiet)
            changed(cell);
    }
};

// The top-left corner of cell c, in twips within the workspace window.
inline int cellLeft(int c) { return 1750 + 1455 * (c % 7); }
inline int cellTop(int c) { return 1050 + 1815 * (c / 7); }

} // namespace editor
