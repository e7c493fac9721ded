/*
 * Builds a tool palette: a white, boxed, fixed-size child window holding one picture cell per
 * block. A press shows the cell's pressed picture. A release restores the released picture and, if
 * the release is on the cell, asks chooseCell what to open. The palette closes after a choice or
 * when it loses activation, and closePalette also resets the tool button's picture.
 */
#include "blocks/win/paletteform.h"

#include "blocks/win/blockdialog.h"
#include "blocks/win/dialogs.h"
#include "blocks/host.h"
#include "blocks/palettes.h"

#include "editor/model.h"
#include "pictures/imagelist.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/clickguard.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>

namespace blocks {

using namespace program;

namespace {

QPixmap picture(int k, int index) { return pictures::imageList(palette(k).imageList).pixmap(index); }

} // namespace

PaletteCellLabel::PaletteCellLabel(int index, QWidget *parent) : QLabel(parent), index_(index) {}

void PaletteCellLabel::mousePressEvent(QMouseEvent *e)
{
    // The event is accepted, so the press goes no further than the cell.
    e->accept();
    emit pressed(index_);
}

void PaletteCellLabel::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    // A press taken off the cell before it is let go chooses nothing, as on a button.
    const bool onCell = rect().contains(e->position().toPoint());
    // What the cell opens may lie where a double-click's further presses land.
    if (onCell)
        common::dropRestOfBurst(e);
    emit released(index_, onCell);
}

BlockPalette::BlockPalette(int k) : k_(k)
{
    const PaletteInfo &info = blocks::palette(k);
    setObjectName(info.name);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The size is fixed from the palette's twips size.
    setFixedSize(common::twipsSize(info.widthTw, info.heightTw));

    // Load.
    editor::ResetGrafoBuffer();
    for (int i = 0; i < static_cast<int>(info.cells.size()); ++i) {
        auto *c = new PaletteCellLabel(i, this);
        c->setObjectName(QStringLiteral("%1(%2)").arg(info.cellArray).arg(i));
        c->setGeometry(common::twipsRect(cellLeftTw(i), kCellTopTw, kCellSizeTw, kCellSizeTw));
        c->setToolTip(info.cells[static_cast<size_t>(i)].tooltip);
        c->setPixmap(picture(k, cellReleasedPicture(i)));
        connect(c, &PaletteCellLabel::pressed, this, &BlockPalette::cellDown);
        connect(c, &PaletteCellLabel::released, this, &BlockPalette::cellUp);
        cells_.push_back(c);
    }
}

void BlockPalette::cellDown(int i) { cells_[static_cast<size_t>(i)]->setPixmap(picture(k_, cellPressedPicture(i))); }

void BlockPalette::cellUp(int i, bool chosen)
{
    // The released picture comes back whether or not the release chose the cell.
    cells_[static_cast<size_t>(i)]->setPixmap(picture(k_, cellReleasedPicture(i)));
    if (!chosen)
        return;
    // self becomes null if opening the dialog destroys the palette. This stops closePalette being
    // called on a freed object.
    QPointer<BlockPalette> self(this);
    const QMdiSubWindow *frame = common::childFrame(this);
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    // When chooseCell gives nothing or there is no MDI area, nothing opens, but the palette still
    // closes.
    const std::optional<OpenRequest> open = chooseCell(k_, i, dialogBuilt);
    if (open && area)
        openNewDialog(open->dialog, area, open->caption);
    // Showing the dialog has closed the palette already; closing again does nothing.
    if (self)
        self->closePalette();
}

void BlockPalette::closePalette()
{
    // closePalette is reached both from cellUp and from the deactivated callback. closed_ makes
    // the second call do nothing.
    if (closed_)
        return;
    closed_ = true;
    host().showToolPicture(k_, kToolReleased);
    common::closeChild(this);
}

BlockPalette *openPalette(int k, QMdiArea *area)
{
    editor::ed().NewMode = true;
    host().showToolPicture(k, kToolPressed);
    auto *p = new BlockPalette(k);
    // The palette closes itself when its frameless child window is deactivated.
    common::addChild(area, p, {.flags = common::kFramelessChild, .deactivated = [p] { p->closePalette(); }});
    common::placeChild(p, palettePlacement(host().toolButtonTw(k)));
    common::showChild(p);
    return p;
}

} // namespace blocks
