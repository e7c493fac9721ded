/*
 * Builds picture-only combo boxes whose items are numbered from 1. Pictures come from the
 * imlstTeclas image list. The user's choice is reported through chosen with the item's number, and
 * selectItem selects an item without running that handler.
 */
#include "blocks/win/operandlist.h"

#include "pictures/imagelist.h"

#include "common/units.h"

namespace blocks {

namespace {

// For example, run(3, 5) gives {5, 6, 7}. A count of 0 or less gives an empty list.
std::vector<int> run(int count, int first)
{
    std::vector<int> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back(first + i);
    return pictures;
}

OperandList *placed(OperandList *l, QPoint atTw)
{
    l->setGeometry(common::twipsRect(atTw.x(), atTw.y(), 1215, 330));
    return l;
}

} // namespace

OperandList::OperandList(QWidget *parent, const QString &name, int count, int firstPicture)
    : OperandList(parent, name, run(count, firstPicture))
{
}

OperandList::OperandList(QWidget *parent, const QString &name, const std::vector<int> &pictures) : QComboBox(parent)
{
    setObjectName(name);
    const pictures::ImageList &teclas = pictures::imageList(QStringLiteral("imlstTeclas"));
    // The icons are shown at the image list's own size.
    setIconSize(teclas.size());
    for (int picture : pictures)
        addItem(teclas.icon(picture), QStringLiteral(" "));
    // No item is selected until selectItem is called.
    setCurrentIndex(-1);
    // activated fires only on the user's choice, not on setCurrentIndex. The zero-based index is
    // raised by 1 to give the item's number.
    connect(this, &QComboBox::activated, this, [this](int index) { emit chosen(index + 1); });
}

OperandList *addOperandList(QWidget *dialog, const char *name, int count, QPoint atTw, int firstPicture)
{
    return placed(new OperandList(dialog, QString::fromUtf8(name), count, firstPicture), atTw);
}

OperandList *addOperandList(QWidget *dialog, const char *name, const std::vector<int> &pictures, QPoint atTw)
{
    return placed(new OperandList(dialog, QString::fromUtf8(name), pictures), atTw);
}

// With 4 items, item 4 selects index 3, while 0 or 5 selects none. setCurrentIndex does not emit
// activated.
void OperandList::selectItem(int item) { setCurrentIndex(item >= 1 && item <= count() ? item - 1 : -1); }

} // namespace blocks
