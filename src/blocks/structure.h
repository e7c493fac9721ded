#pragma once
// The blocks that give a program its structure: labels, jumps, calls, subroutines and
// the end of the program. Their dialogs write the label and subroutine tables, which
// the editor core keeps; these are the rules they follow.
#include "program/grafo.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace blocks {

// The label dialog's clash search: subroutine names 0..31, then the sheet's labels 0..200.
// These searches compare names cleaned by labelSafeName on both sides. On the main sheet
// the start's name is taken whatever its block holds.
bool labelClash(const QString &name, int sheet);
// No subroutine name 0..8 equals it; labels do not count. An empty name never is (entry 0 is "").
bool subroutineUnique(const QString &name);

// The first entry 0..200 of the sheet's label table holding `name`.
std::optional<int> labelEntry(int sheet, const QString &name);

// What the label dialog's OK does with a sanitised name, in this order.
enum class LabelOk {
    Discard,  // empty: ends like Cancel
    Clash,    // the dialog says so and stays open
    Full,     // a new label on a sheet whose table is full: said, then ends like Cancel
    Commit,
};
LabelOk labelOk(const QString &name, bool newMode, int sheet);

// A label just appended to its sheet: the next entry of the table (labelOk checked the room).
void addLabel(int sheet, const QString &name);
// A renamed label: entry `entry` gets the name; a label that was not in the table
// enters it as a new one while there is room.
void renameLabel(int sheet, std::optional<int> entry, const QString &name);

void showLabelClash();
void showLabelTableFull();

// What the subroutine dialog's OK does with a sanitised name, in this order.
enum class SubroutineOk {
    InsertWaiting, // an insert or replace waits for a block: said, ToolState 1, CommitDone
    Discard,       // empty: ends like Cancel, nothing said
    Clash,         // a subroutine's name, or on a rename a label of its sheet: said, then ends like Cancel
    Limit,         // a ninth subroutine: said, then ends like Cancel
    Create,
    Rename,
};
SubroutineOk subroutineOk(const QString &name, bool newMode, bool insertWaiting);

void showSubroutineInsertWaiting();
void showSubroutineClash();
void showSubroutineLimit();

// A new subroutine n := SubroutineCount + 1 on sheet n, which becomes the active one:
// its tab shown and selected, its names, an empty grid and view, GrafoBuffer.Text the
// name. Its start block is then committed as record 0 of the sheet.
void createSubroutine(const QString &name);
// The subroutine of the active sheet renamed: its names, its tab, its start block's
// Text; the grid drawn again. Blocks that call it keep the old name.
void renameSubroutine(const QString &name);

// What the jump dialog offers as it loads: the list and the combo's text.
struct JumpChoices {
    QStringList items;
    QString text;
};
// A jump (Subtype 12) offers the labels of the active sheet, "Inicio" when the table is
// empty; a call offers the subroutines, nothing when there are none.
JumpChoices jumpChoices(uint8_t subtype);

// The end dialog's options 0..4 are Variants 10..14.
constexpr int kEndModes = 5;
uint8_t endVariant(int option);
// The option of a stored Variant; a Variant outside 10..14 selects none.
std::optional<int> endOption(uint8_t variant);

} // namespace blocks
