#pragma once
// The jump target of a decision, a repeat or a jump: the name of a label of the active sheet.
#include <QString>
#include <QStringList>

#include <optional>

namespace blocks {

// Label and subroutine names are held in 8 characters (a record's Text field keeps 10 bytes).
constexpr int kNameLength = 8;
// A name or target as the box keeps it while typing: characters without a byte in the
// code page dropped (the program file could not hold them), then the first 8.
QString nameAsTyped(const QString &text);

// The labels of the active sheet in table order: LabelNames(ActiveSheet, 0 .. LabelCount - 1).
QStringList activeSheetLabels();
// Entry 0 of the active sheet: "Inicio" on the main sheet, the subroutine's name on its sheet.
QString firstLabel();

// The target OK stores, or nothing when it must be refused (an empty one). A target the
// user typed or picked goes through the label rule (labelSafeName), so that it names
// the label of the name typed; one left as the dialog loaded it (from a file) is kept
// as it is, and the generator cleans it as it writes it.
// A target that names no label is accepted: the label may come later.
std::optional<QString> targetAtOk(const QString &target, const QString &loaded);
// Says that a block needs a target; the dialog stays open.
void refuseEmptyTarget();

} // namespace blocks
