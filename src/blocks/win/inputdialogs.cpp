/*
 * Builds the single input dialog from its row of the family table. When the row has a second
 * reading, a mode list comes first and the destination list moves one place to the right. Each
 * choice writes into the buffer and redraws the preview. loadControls maps the buffer back onto
 * the lists.
 */
#include "blocks/win/inputdialogs.h"

#include "blocks/inputs.h"
#include "blocks/operands.h"
#include "blocks/win/operandlist.h"

#include "common/units.h"

#include <QLabel>

namespace blocks {

using namespace program;

namespace {

// The two list places are 1800 twips apart. The destination takes the second place only when a
// mode list is present.
constexpr QPoint kFirstListTw{2160, 480};
constexpr QPoint kSecondListTw{3960, 480};

QLabel *titleOver(QWidget *parent, const char *name, const char *text, QPoint listTw)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    // Each title sits 270 twips above its list and is 255 high, which leaves a 15-twip gap.
    l->setGeometry(common::twipsRect(listTw.x(), listTw.y() - 270, 1740, 255));
    return l;
}

} // namespace

InputDialog::InputDialog(const InputDialogInfo &input)
    : BlockDialog(dialogName(input.kind), QString::fromUtf8(input.caption), 5880, 2400)
    , input_(input)
{
    QPoint destinationTw = kFirstListTw;
    if (input.secondReading != 0) {
        icmbMode_ = addOperandList(this, "icmbMode", {kCountPulsesPicture, input.secondPicture}, kFirstListTw);
        titleOver(this, "Label1", "Tipo de Entrada", kFirstListTw);
        connect(icmbMode_, &OperandList::chosen, this, [this](int item) {
            // Items count from 1. Item 1 is the pulse count, and readingVariant turns the item
            // number into the row's variant.
            buffer().Variant = readingVariant(input_, item);
            refreshPreview();
        });
        destinationTw = kSecondListTw;
    }
    icmbArgOne_ = addOperandList(this, "icmbArgOne", kVariableCount, destinationTw);
    titleOver(this, "Label2", "Variable Destino", destinationTw);
    connect(icmbArgOne_, &OperandList::chosen, this, [this](int n) {
        // Item n is variable n, so the number is stored as Arg1 unchanged.
        buffer().Arg1 = int16_t(n);
        refreshPreview();
    });
    showBlankWhenUndrawn();
}

void InputDialog::loadNew() { newInput(buffer(), input_); }

void InputDialog::loadControls()
{
    const GrafoRecord &r = buffer();
    icmbArgOne_->selectItem(r.Arg1);
    if (icmbMode_)
        icmbMode_->selectItem(readingItem(input_, r.Variant));
}

} // namespace blocks
