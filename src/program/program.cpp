/*
 * Gives access to the process-wide ProgramState and maps a sheet number onto the main sheet's
 * fields (0) or a subroutine's arrays (1..8).
 */
#include "program/program.h"

#include "common/processstate.h"

namespace program {

ProgramState &prog() { return common::processState<ProgramState>(); }

void resetProgramState() { common::resetState<ProgramState>(); }

QString labelSafeName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        // Example: "Ir a: fin" becomes "Ir_a__fin".
        if (c == u' ' || c == u':' || c == u',' || c == u';' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return safe;
}

QString startLabelName() { return QStringLiteral("Inicio"); }

int16_t &sheetLength(int sheet)
{
    ProgramState &p = prog();
    // The sheet is not range-checked; any value other than 0 indexes SubLength, so it must be
    // 1..8.
    return sheet == 0 ? p.ProgLength : p.SubLength[sheet];
}

int sheetCapacity(int sheet) { return sheet == 0 ? kMainCapacity : kSubCapacity; }

GrafoRecord &sheetRecord(int sheet, int pos)
{
    ProgramState &p = prog();
    return sheet == 0 ? p.ProgGrafos[pos] : p.SubGrafos[sheet][pos];
}

// Payload is left as it is, so a reset record keeps its old bytes.
void resetRecord(GrafoRecord &r)
{
    r.Type = 0;
    r.Subtype = 0;
    r.Variant = 10;
    r.Arg1 = 0;
    r.Arg2 = 0;
    r.Result = 0;
    r.Text.clear();
    r.Description.clear();
    r.ImageIndex = 0;
    r.LblOneTop = 0;
    r.LblOneLeft = 0;
    r.LblTwoTop = 0;
    r.LblTwoLeft = 0;
}

} // namespace program
