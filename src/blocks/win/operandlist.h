#pragma once
// A picture-only list of operands, operators or destinations, items numbered from 1.
#include <QComboBox>

#include <vector>

namespace blocks {

class OperandList : public QComboBox {
    Q_OBJECT
public:
    // Items 1..count, item i showing picture firstPicture + i - 1 of imlstTeclas (an
    // operand list: picture i) and the text " ".
    OperandList(QWidget *parent, const QString &name, int count, int firstPicture = 1);
    // Item i showing picture pictures[i - 1] of imlstTeclas.
    OperandList(QWidget *parent, const QString &name, const std::vector<int> &pictures);

    // Selects the item numbered `item` without running the choice handler; a number
    // outside the list (a damaged file) selects none.
    void selectItem(int item);
    // The selected item's number, 0 when none is.
    int item() const { return currentIndex() + 1; }

signals:
    // The user chose an item.
    void chosen(int item);
};

// A list at its place in a dialog, in twips, at the lists' usual 1215 x 330.
OperandList *addOperandList(QWidget *dialog, const char *name, int count, QPoint atTw, int firstPicture = 1);
OperandList *addOperandList(QWidget *dialog, const char *name, const std::vector<int> &pictures, QPoint atTw);

} // namespace blocks
