#include "blocks/win/operandlist.h"

#include "pictures/imagelist.h"

namespace blocks {

OperandList::OperandList(QWidget *parent, const QString &name, int count) : QComboBox(parent)
{
    setObjectName(name);
    const pictures::ImageList &teclas = pictures::imageList(QStringLiteral("imlstTeclas"));
    setIconSize(teclas.size());
    for (int i = 1; i <= count; ++i)
        addItem(teclas.icon(i), QStringLiteral(" "));
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int index) { emit chosen(index + 1); });
}

void OperandList::selectItem(int item) { setCurrentIndex(item >= 1 && item <= count() ? item - 1 : -1); }

} // namespace blocks
