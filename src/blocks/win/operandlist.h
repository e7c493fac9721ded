#pragma once
// A picture-only list of operands, operators or destinations, items numbered from 1.
#include <QComboBox>

namespace blocks {

class OperandList : public QComboBox {
    Q_OBJECT
public:
    // Items 1..count, item i showing picture i of imlstTeclas and the text " ".
    OperandList(QWidget *parent, const QString &name, int count);

    // Selects the item numbered `item` without running the choice handler; a number
    // outside the list (a damaged file) selects none.
    void selectItem(int item);
    // The selected item's number, 0 when none is.
    int item() const { return currentIndex() + 1; }

signals:
    // The user chose an item.
    void chosen(int item);
};

} // namespace blocks
