/*
 * Holds the five input dialogs' fixed descriptions and converts between a block's Variant and the
 * item of its reading list.
 */
#include "blocks/inputs.h"

#include <array>

namespace blocks {

using namespace program;

namespace {

const std::array<InputDialogInfo, 5> kInputs{{
    {DialogKind::EntradaLuz, "Leer Entrada de Sensor de Luz", EntradaLuz, ContarPulsos, LeerIntensidad, 20},
    {DialogKind::EntradaTacto, "Leer Entrada de Sensor de Tacto", EntradaTacto, ContarPulsos, 0, 0},
    {DialogKind::EntradaControl, "Leer Entrada de Control Remoto (Infrarrojo)", EntradaControl, ContarPulsos,
     LeerDatos, 21},
    {DialogKind::EntradaSonido, "Leer Entrada de Microfono", EntradaSonido, ContarPulsos, LeerFrecuencia, 22},
    {DialogKind::EntradaMensaje, "Leer Entrada de Mensajes de PC", EntradaMensaje, LeerDatos, 0, 0},
}};

} // namespace

const InputDialogInfo &inputDialog(DialogKind kind)
{
    for (const InputDialogInfo &in : kInputs) {
        if (in.kind == kind)
            return in;
    }
    // An unknown kind trips the assert in debug builds; otherwise it falls back to the
    // light-sensor entry.
    Q_ASSERT(false);
    return kInputs[0];
}

void newInput(GrafoRecord &r, const InputDialogInfo &in)
{
    r.Type = Entradas;
    r.Subtype = in.subtype;
    r.Variant = in.newVariant;
    r.Arg1 = VRoja;
}

int readingItem(const InputDialogInfo &in, uint8_t variant)
{
    // With no reading list, the item is 0 whatever the Variant.
    if (in.secondReading == 0)
        return 0;
    if (variant == ContarPulsos)
        return 1;
    // For the light dialog, for example, LeerIntensidad gives item 2, ContarPulsos item 1, and any
    // other Variant 0.
    return variant == in.secondReading ? 2 : 0;
}

// Every item but 2 gives ContarPulsos, item 0 included. For a dialog without a reading list, item
// 2 gives 0.
uint8_t readingVariant(const InputDialogInfo &in, int item) { return item == 2 ? in.secondReading : uint8_t(ContarPulsos); }

} // namespace blocks
