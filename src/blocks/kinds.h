#pragma once
// The index of block kinds and the dialog that sets up each of them.
#include "program/grafo.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace blocks {

// Every block dialog. `None` is a kind that "Modificar" leaves alone.
enum class DialogKind {
    None,
    MotoresBasico,
    MotorTour,
    SalidaLuces,
    SalidaPantalla,
    SalidaSonido,
    SalidaSonidoTour,
    SalidaMensaje,
    EntradaLuz,
    EntradaTacto,
    EntradaControl,
    EntradaSonido,
    EntradaMensaje,
    EsperaTiempo,
    EsperaDirecta,
    CalculoMatematico,
    CalculoLogico,
    CalculoCarga,
    SaltosRepetir,
    DecisionComparar,
    DecisionDirecta,
    SaltoNuevaEtiq,
    SaltoSaltar,
    SaltoNuevaSub,
    SaltoFinProg,
};

// The window's name, "formMotoresBasico" and so on; empty for None.
QString dialogName(DialogKind d);

enum class PaletteId { Motores, Salidas, Entradas, Esperas, Calculo, Decisiones, Saltos };
constexpr int kPaletteCount = 7;

// A palette cell; palette < 0 means no cell creates the kind.
struct CellRef {
    int palette = -1;
    int cell = -1;
    bool operator==(const CellRef &) const = default;
};

// Recorded paths and melodies are not edited: "Modificar" asks first and records anew.
enum class ModifyQuestion { None, Path, Melody };

// One row of the index: a Type with one Subtype, and the Variants it may carry.
struct BlockKind {
    uint8_t Type;
    uint8_t Subtype;
    const char *Name;
    std::vector<uint8_t> Variants; // empty: the Variant does not tell kinds apart
    CellRef CreatedBy;
    DialogKind Modify;
};

// Every kind the palettes, the dialogs and the editor core create or may find in a file.
const std::vector<BlockKind> &blockKinds();

struct ModifyTarget {
    DialogKind dialog = DialogKind::None;
    ModifyQuestion question = ModifyQuestion::None;
    // The phrase "Modificar" sets before the motor dialog; null for every other dialog.
    QString phrase;
};

// What "Modificar" opens for a stored record; unknown codes open nothing.
ModifyTarget modifyDialogFor(const program::GrafoRecord &r);

// The phrase a palette cell or "Modificar" presets for the next dialog's help line.
QString &QuickHelpPhrase();

} // namespace blocks
