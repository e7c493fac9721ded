#pragma once
// The assembler's messages: one line per listed message in CompiMessages.
#include <QString>

#include <cstdint>

namespace toolchain {

enum CompiErrorCode : int16_t {
    ErrArgumentoInvalido = 1001,
    ErrEtiquetaUsada = 1003,
    ErrConstanteUsada = 1004,
    ErrVariableUsada = 1005,
    ErrEepUsada = 1006,
    ErrInstruccionInexistente = 1008,
    ErrOperadorInexistente = 1009,
    ErrFaltaArgumento = 1010,
    ErrSaltoFueraDeMemoria = 1011,
    ErrOrgFueraDeMemoria = 1012,
    WarnValorTruncado = 2001,
    ErrVariableRam = 2002,
    ErrVariableEeprom = 2003,
    ErrRamCpu = 2004,
    WarnEtiquetaLarga = 2005,
    WarnNombreLargo = 2006,
    WarnArgumentoLargo = 2007,
    ErrNumeroDeBit = 2008,
    ErrArgumentoFueraDeRango = 2009,
    ErrDemasiadasEtiquetas = 3001,
    ErrDemasiadasVariables = 3002,
    ErrDemasiadasConstantes = 3003,
    ErrDemasiadasEeps = 3004,
};

// Records one message quoting `text`: errors are counted and always listed, warnings
// listed in pass 0 only; fatal codes and more than 150 errors end the assembly.
void CompiError(int code, const QString &text);

} // namespace toolchain
