/*
 * Reads the active sheet's label table from the program state. It also applies the target rules
 * that the jump, decision and repeat dialogs share on OK.
 */
#include "blocks/jumptarget.h"

#include "editor/model.h"

#include "common/codepage.h"
#include "common/services.h"

#include <algorithm>

namespace blocks {

using program::prog;

QString nameAsTyped(const QString &text) { return common::withAnsiBytesOnly(text).left(kNameLength); }

QStringList activeSheetLabels()
{
    const program::ProgramState &p = prog();
    // The sheet is capped at the last one and the count clamped to 0..kLabelEntries, which keeps
    // both indexes inside the tables.
    const int sheet = std::min<int>(p.ActiveSheet, program::kSheets - 1);
    const int count = std::clamp<int>(p.LabelCount[size_t(sheet)], 0, program::kLabelEntries);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << p.LabelNames[size_t(sheet)][size_t(i)].Name;
    return names;
}

QString firstLabel()
{
    const program::ProgramState &p = prog();
    const int sheet = std::min<int>(p.ActiveSheet, program::kSheets - 1);
    return p.LabelNames[size_t(sheet)][0].Name;
}

std::optional<QString> targetAtOk(const QString &target, const QString &loaded)
{
    QString t = target;
    // Only a changed target is cleaned, so an untouched one loaded from a file survives as stored.
    // Cleaning can empty a name, which is then refused.
    if (t != loaded)
        t = program::labelSafeName(t);
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

void refuseEmptyTarget()
{
    common::showMessage(QStringLiteral("Error: Etiqueta de Salto"),
                        QStringLiteral("Indique la Etiqueta a la que se Debe Saltar!"), common::MsgIcon::Exclamation);
}

} // namespace blocks
