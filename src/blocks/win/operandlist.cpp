#include "blocks/win/operandlist.h"

#include "pictures/imagelist.h"

#include "common/units.h"

namespace blocks {

OperandList::OperandList(QWidget *parent, const QString &name, int count, int firstPicture) : QComboBox(parent)
{
    setObjectName(name);
    const pictures::ImageList &teclas = pictures::imageList(QStringLiteral("imlstTeclas"));
    setIconSize(teclas.size());
    for (int i = 1; i <= count; ++i)
        addItem(teclas.icon(firstPicture + i - 1), QStringLiteral(" "));
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int index) { emit chosen(index + 1); });
}

OperandList *addOperandList(QWidget *dialog, const char *name, int count, QPoint atTw, int firstPicture)
{
    auto *l = new OperandList(dialog, QString::fromUtf8(name), count, firstPicture);
    l->setGeometry(common::twipsRect(atTw.x(), atTw.y(), 1215, 330));
    return l;
}

void OperandList::selectItem(int item) { setCurrentIndex(item >= 1 && item <= count() ? item - 1 : -1); }

} // namespace blocks
