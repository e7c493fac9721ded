#pragma once
// The jump target of a decision, a repeat or a jump: the name of a label of the active sheet.
#include <QString>
#include <QStringList>

#include <optional>

namespace blocks {

// Label and subroutine names are held in 8 characters (a record's Text field keeps 10 bytes).
constexpr int kNameLength = 8;
// The first 8 characters of a text.
QString cutToNameLength(const QString &text);

// The labels of the active sheet in table order: LabelNames(ActiveSheet, 0 .. LabelCount - 1).
QStringList activeSheetLabels();
// Entry 0 of the active sheet: "Inicio" on the main sheet, the subroutine's name on its sheet.
QString firstLabel();

// The target OK stores, or nothing when it must be refused (an empty one). A target the
// user typed or picked is sanitized as label names are, since a name with a blank can
// never match a label; one left as the dialog loaded it (from a file) is kept as it is.
// A target that names no label is accepted: the label may come later.
std::optional<QString> targetAtOk(const QString &target, const QString &loaded);
// Says that a block needs a target; the dialog stays open.
void refuseEmptyTarget();

} // namespace blocks
