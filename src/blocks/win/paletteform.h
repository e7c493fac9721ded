#pragma once
// A block palette: one row of picture cells beside its tool button, serving one click.
#include <QFrame>
#include <QLabel>

#include <vector>

class QMdiArea;

namespace blocks {

class PaletteCellLabel : public QLabel {
    Q_OBJECT
public:
    PaletteCellLabel(int index, QWidget *parent);
signals:
    void pressed(int index);
    // onCell: let go over the cell that had the press.
    void released(int index, bool onCell);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int index_;
};

// The palette's window content, a child window of the frame.
class BlockPalette : public QFrame {
    Q_OBJECT
public:
    // Palette k of tool button k; its load resets GrafoBuffer and shows the cells.
    explicit BlockPalette(int k);

    int index() const { return k_; }
    PaletteCellLabel *cell(int i) const { return cells_.at(static_cast<size_t>(i)); }
    int cellCount() const { return static_cast<int>(cells_.size()); }
    // Closes once and puts the tool button's released picture back; later calls do nothing.
    void closePalette();

private:
    void cellDown(int i);
    void cellUp(int i, bool chosen);

    int k_;
    std::vector<PaletteCellLabel *> cells_;
    bool closed_ = false;
};

// The tool button's press: NewMode, the pressed picture, the palette loaded, placed
// beside the button and shown.
BlockPalette *openPalette(int k, QMdiArea *area);

} // namespace blocks
