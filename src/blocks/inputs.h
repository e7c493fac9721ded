#pragma once
// The input dialogs' rules: one family, a reading of one input stored in a variable.
#include "blocks/kinds.h"

#include "program/grafo.h"

#include <QString>

namespace blocks {

struct InputDialogInfo {
    DialogKind kind;
    const char *caption;
    uint8_t subtype;
    uint8_t newVariant;
    // The reading of item 2 of `icmbMode` and its picture; 0 when the dialog has no
    // reading list (touch and PC messages never change Variant).
    uint8_t secondReading;
    int secondPicture;
};

// Item 1 of every reading list: counting pulses, picture 19.
constexpr int kCountPulsesPicture = 19;

// The dialog of an input kind; kind must be one of the five input dialogs.
const InputDialogInfo &inputDialog(DialogKind kind);

// A new input block: 12/Subtype/its Variant, into the red variable.
void newInput(program::GrafoRecord &r, const InputDialogInfo &in);
// The reading list's item of a Variant: 1, 2, or 0 for one the dialog does not offer.
int readingItem(const InputDialogInfo &in, uint8_t variant);
uint8_t readingVariant(const InputDialogInfo &in, int item);

} // namespace blocks
