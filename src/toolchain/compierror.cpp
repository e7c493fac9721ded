/*
 * Turns a message code into one listed line and the counters the assembly stops on. lookup finds
 * the code's prefix and flags, and CompiError builds the text, counts errors and sets CompiDone on
 * a fatal code or on more than 150 errors.
 */
#include "toolchain/compierror.h"

#include "toolchain/state.h"

#include "common/numbers.h"

namespace toolchain {

namespace {

struct MessageDef {
    int code;
    const char *prefix;
    // This flag, not the prefix, decides how a code counts: 2002 to 2004, 2008 and 2009 read
    // "Aviso" yet are counted as errors and listed in both passes.
    bool warning;
    // Only 1010 and 3001 to 3004 are fatal.
    bool fatal;
};

constexpr MessageDef kMessages[] = {
    {1001, "Error: Argumento Invalido [", false, false},
    {1003, "Error: Etiqueta ya utilizada [", false, false},
    {1004, "Error: Constante ya utilizada [", false, false},
    {1005, "Error: Variable ya utilizada [", false, false},
    {1006, "Error: Variable EEPROM ya utilizada [", false, false},
    {1008, "Error: Instruccion Inexistente [", false, false},
    {1009, "Error: Operador Inexistente [", false, false},
    {1010, "Error: Falta un Argumento para la instruccion invocada [", false, true},
    {1011, "Error: Salto fuera de memoria [", false, false},
    {1012, "Error: ORG definido fuera de la memoria existente [", false, false},
    {2001, "Aviso: Valor Truncado [", true, false},
    {2002, "Aviso: Variable RAM fuera del memoria (Truncado) [", false, false},
    {2003, "Aviso: Variable EEPROM fuera de memoria (Truncado) [", false, false},
    {2004, "Aviso: Acceso a RAM del CPU fuera de memoria (Truncado) [", false, false},
    {2005, "Aviso: Etiqueta demasiado larga (Truncado) [", true, false},
    {2006, "Aviso: Nombre demasiado largo (Truncado) [", true, false},
    {2007, "Aviso: Argumento demasiado largo (Truncado) [", true, false},
    {2008, "Aviso: Numero de bit fuera de rango (0 a 7) (Truncado) [", false, false},
    {2009, "Aviso: Argumento fuera de rango (truncado) [", false, false},
    {3001, "Error: Demasiadas Etiquetas en uso! [", false, true},
    {3002, "Error: Demasiadas Variables en uso! [", false, true},
    {3003, "Error: Demasiadas Constantes o EQUs en uso! [", false, true},
    {3004, "Error: Demasiadas Variables EEPROM (EEP) en uso! [", false, true},
};

// A code not in the table counts as an error that is not fatal, and its message still shows the
// code given.
constexpr MessageDef kUnknown{0, "Error Desconocido [", false, false};

const MessageDef &lookup(int code)
{
    for (const MessageDef &m : kMessages)
        if (m.code == code)
            return m;
    return kUnknown;
}

} // namespace

void CompiError(int code, const QString &text)
{
    ToolchainState &s = tc();
    const MessageDef &m = lookup(code);
    // CompiDone only ends the assembly once the current line is done; the message is still
    // recorded.
    if (m.fatal)
        s.CompiDone = true;
    const QString message = QLatin1String(m.prefix) + QString::number(code) + QStringLiteral("] : ") + text;
    bool listed = true;
    if (m.warning)
        listed = s.CompiPass == 0;
    else
        ++s.ErrorCount;
    if (listed)
        s.CompiMessages += common::spaced(s.LineNumber - 1) + QStringLiteral(" - ") + message + QStringLiteral("\r\n");
    // Every further error past 150 appends the cancel notice again.
    if (s.ErrorCount > 150) {
        s.CompiDone = true;
        s.CompiMessages += QStringLiteral("Compilacion cancelada por exceso de errores!\r\n");
    }
}

} // namespace toolchain
