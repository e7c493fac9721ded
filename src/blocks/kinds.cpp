/*
 * Describes every block kind the editor knows. dialogName maps a dialog kind to its form name.
 * blockKinds builds, once, a table of Type, Subtype, name, allowed Variants, cell pair and dialog.
 * modifyDialogFor picks the dialog that edits a stored record. QuickHelpPhrase holds one shared
 * text that the process reset clears.
 */
#include "blocks/kinds.h"

#include "common/processstate.h"

namespace blocks {

using namespace program;


// DialogKind::None, and any value not listed below, give an empty name.
QString dialogName(DialogKind d)
{
    switch (d) {
    case DialogKind::None: return {};
    case DialogKind::MotoresBasico: return QStringLiteral("formMotoresBasico");
    case DialogKind::MotorTour: return QStringLiteral("formMotorTour");
    case DialogKind::SalidaLuces: return QStringLiteral("formSalidaLuces");
    case DialogKind::SalidaPantalla: return QStringLiteral("formSalidaPantalla");
    case DialogKind::SalidaSonido: return QStringLiteral("formSalidaSonido");
    case DialogKind::SalidaSonidoTour: return QStringLiteral("formSalidaSonidoTour");
    case DialogKind::SalidaMensaje: return QStringLiteral("formSalidaMensaje");
    case DialogKind::EntradaLuz: return QStringLiteral("formEntradaLuz");
    case DialogKind::EntradaTacto: return QStringLiteral("formEntradaTacto");
    case DialogKind::EntradaControl: return QStringLiteral("formEntradaControl");
    case DialogKind::EntradaSonido: return QStringLiteral("formEntradaSonido");
    case DialogKind::EntradaMensaje: return QStringLiteral("formEntradaMensaje");
    case DialogKind::EsperaTiempo: return QStringLiteral("formEsperaTiempo");
    case DialogKind::EsperaDirecta: return QStringLiteral("formEsperaDirecta");
    case DialogKind::CalculoMatematico: return QStringLiteral("formCalculoMatematico");
    case DialogKind::CalculoLogico: return QStringLiteral("formCalculoLogico");
    case DialogKind::CalculoCarga: return QStringLiteral("formCalculoCarga");
    case DialogKind::SaltosRepetir: return QStringLiteral("formSaltosRepetir");
    case DialogKind::DecisionComparar: return QStringLiteral("formDecisionComparar");
    case DialogKind::DecisionDirecta: return QStringLiteral("formDecisionDirecta");
    case DialogKind::SaltoNuevaEtiq: return QStringLiteral("formSaltoNuevaEtiq");
    case DialogKind::SaltoSaltar: return QStringLiteral("formSaltoSaltar");
    case DialogKind::SaltoNuevaSub: return QStringLiteral("formSaltoNuevaSub");
    case DialogKind::SaltoFinProg: return QStringLiteral("formSaltoFinProg");
    }
    return {};
}

namespace {

// Small indexes used as the first number of each entry's cell pair; the second number varies
// within each index.
constexpr int M = 0, S = 1, E = 2, W = 3, C = 4, D = 5, J = 6;

// Entries come in a fixed order: the listed kinds from Vacio to CalcCarga, then the decision kinds
// for each decision Type, then the repeat, the jumps and the separator. Code that walks the table
// meets them in this order.
std::vector<BlockKind> buildKinds()
{
    using K = DialogKind;
    // Variant lists shared by several entries below.
    const std::vector<uint8_t> motorSel{MotoresAB, MotorSoloA, MotorSoloB};
    const std::vector<uint8_t> steering{DireccionRobot, DireccionAuto};
    const std::vector<uint8_t> operand{ArgConstante, ArgVariable};
    const std::vector<uint8_t> comp{CompConstante, CompVariable};
    // SalidaSonido and SalidaMensaje each appear twice, told apart by their Variant lists; the
    // EnviarTexto entry has an empty cell pair. An empty Variant list ({}) is used for
    // EsperaCentesimas here and for Separador at the end.
    std::vector<BlockKind> k{
        {Vacio, 0, "Vacio", {10}, {}, K::None},
        {Motores, MotorAvanzar, "MotorAvanzar", motorSel, {M, 0}, K::MotoresBasico},
        {Motores, MotorRetroceder, "MotorRetroceder", motorSel, {M, 1}, K::MotoresBasico},
        {Motores, MotorDoblarIzquierda, "MotorDoblarIzquierda", steering, {M, 2}, K::None},
        {Motores, MotorDoblarDerecha, "MotorDoblarDerecha", steering, {M, 3}, K::None},
        {Motores, MotorGirarAntiHorario, "MotorGirarAntiHorario", steering, {M, 4}, K::None},
        {Motores, MotorGirarHorario, "MotorGirarHorario", steering, {M, 5}, K::None},
        {Motores, MotorRecorrido, "MotorRecorrido", {10}, {M, 6}, K::MotorTour},
        {Motores, MotorApagar, "MotorApagar", motorSel, {M, 7}, K::MotoresBasico},
        {Salidas, SalidaLuz, "SalidaLuz", {CargarPorVariable, Encender, Apagar}, {S, 1}, K::SalidaLuces},
        {Salidas, SalidaPantalla, "SalidaPantalla", {CargarPorVariable, CargarPorConstante, Encender, Apagar},
         {S, 0}, K::SalidaPantalla},
        {Salidas, SalidaSonido, "SalidaSonido", {CargarPorVariable, CargarPorConstante, SonidoOk, SonidoError},
         {S, 2}, K::SalidaSonido},
        {Salidas, SalidaSonido, "SalidaSonido", {EjecutarSecuencia}, {S, 3}, K::SalidaSonidoTour},
        {Salidas, SalidaMensaje, "SalidaMensaje", {CargarPorVariable}, {S, 4}, K::SalidaMensaje},
        {Salidas, SalidaMensaje, "SalidaMensaje", {EnviarTexto}, {}, K::SalidaMensaje},
        {Entradas, EntradaLuz, "EntradaLuz", {ContarPulsos, LeerIntensidad}, {E, 0}, K::EntradaLuz},
        {Entradas, EntradaTacto, "EntradaTacto", {ContarPulsos}, {E, 1}, K::EntradaTacto},
        {Entradas, EntradaControl, "EntradaControl", {ContarPulsos, LeerDatos}, {E, 2}, K::EntradaControl},
        {Entradas, EntradaSonido, "EntradaSonido", {ContarPulsos, LeerFrecuencia}, {E, 3}, K::EntradaSonido},
        {Entradas, EntradaMensaje, "EntradaMensaje", {LeerDatos}, {E, 4}, K::EntradaMensaje},
        {Esperas, EsperaSegundos, "EsperaSegundos", {TiempoConstante, TiempoVariable}, {W, 0}, K::EsperaTiempo},
        {Esperas, EsperaDecimas, "EsperaDecimas", {TiempoConstante, TiempoVariable}, {W, 0}, K::EsperaTiempo},
        {Esperas, EsperaMilesimas, "EsperaMilesimas", {TiempoConstante, TiempoVariable}, {W, 0}, K::EsperaTiempo},
        {Esperas, EsperaLuz, "EsperaLuz", {Mientras, Hasta}, {W, 1}, K::EsperaDirecta},
        {Esperas, EsperaTacto, "EsperaTacto", {Mientras, Hasta}, {W, 2}, K::EsperaDirecta},
        {Esperas, EsperaControl, "EsperaControl", {Mientras, Hasta}, {W, 3}, K::EsperaDirecta},
        {Esperas, EsperaSonido, "EsperaSonido", {Mientras, Hasta}, {W, 4}, K::EsperaDirecta},
        {Esperas, EsperaMensaje, "EsperaMensaje", {Mientras, Hasta}, {W, 5}, K::EsperaDirecta},
        {Esperas, EsperaCentesimas, "EsperaCentesimas", {}, {}, K::EsperaDirecta},
        {Calculo, CalcMas, "CalcMas", operand, {C, 0}, K::CalculoMatematico},
        {Calculo, CalcMenos, "CalcMenos", operand, {C, 0}, K::CalculoMatematico},
        {Calculo, CalcOInclusiva, "CalcOInclusiva", operand, {C, 1}, K::CalculoLogico},
        {Calculo, CalcY, "CalcY", operand, {C, 1}, K::CalculoLogico},
        {Calculo, CalcOExclusiva, "CalcOExclusiva", operand, {C, 1}, K::CalculoLogico},
        {Calculo, CalcCarga, "CalcCarga", {ArgConstante, ArgVariable, ArgAzar}, {C, 2}, K::CalculoCarga},
    };
    // Decisions come in both Types; only the plain one is made by the palette,
    // the dialog's check box turns it into the inverted one.
    const char *compNames[] = {"CompIgual", "CompDistinto", "CompMayor", "CompMenor", "CompMayorIgual",
                               "CompMenorIgual"};
    const char *sensorNames[] = {"DecisionLuz", "DecisionTacto", "DecisionControl", "DecisionSonido",
                                 "DecisionError"};
    // Cell positions for the five sensor decisions. Position 4 is skipped because every comparison
    // entry uses {D, 4}.
    const int sensorCells[] = {0, 1, 2, 3, 5};
    // Plain and inverted copies get identical Variants, cells and dialogs; only Type differs, so a
    // record of either Type finds its entry.
    for (uint8_t type : {uint8_t(Decision), uint8_t(DecisionInvertida)}) {
        // Subtypes are computed as CompIgual + i, so the six comparison Subtypes must be
        // consecutive and in compNames' order.
        for (int i = 0; i < 6; ++i)
            k.push_back({type, uint8_t(CompIgual + i), compNames[i], comp, {D, 4}, K::DecisionComparar});
        // Likewise DecisionLuz + i over the five sensor names; the last, DecisionError, takes cell
        // 5.
        for (int i = 0; i < 5; ++i)
            k.push_back({type, uint8_t(DecisionLuz + i), sensorNames[i], {10}, {D, sensorCells[i]},
                         K::DecisionDirecta});
    }
    // The repeat exists only with the plain Type, with Variant list {11}.
    k.push_back({Decision, DecisionRepetir, "DecisionRepetir", {11}, {J, 5}, K::SaltosRepetir});
    // InicioPrograma has no cell and no dialog.
    k.push_back({Saltos, InicioPrograma, "InicioPrograma", {InicioNormal, InicioConTacto}, {}, K::None});
    k.push_back({Saltos, Etiqueta, "Etiqueta", {10}, {J, 0}, K::SaltoNuevaEtiq});
    k.push_back({Saltos, SaltarEtiqueta, "SaltarEtiqueta", {10}, {J, 1}, K::SaltoSaltar});
    k.push_back({Saltos, InicioSubrutina, "InicioSubrutina", {10}, {J, 2}, K::SaltoNuevaSub});
    k.push_back({Saltos, LlamarSubrutina, "LlamarSubrutina", {10}, {J, 3}, K::SaltoSaltar});
    // FinSubrutina has a cell but no dialog.
    k.push_back({Saltos, FinSubrutina, "FinSubrutina", {10}, {J, 4}, K::None});
    k.push_back({Saltos, FinPrograma, "FinPrograma",
                 {FinApagar, FinDevuelveMando, FinReiniciar, FinBloqueado, FinSaltarAInicio}, {J, 6},
                 K::SaltoFinProg});
    // The separator closes the table, with empty Variant and cell lists.
    k.push_back({Separador, 0, "Separador", {}, {}, K::None});
    return k;
}

} // namespace

const std::vector<BlockKind> &blockKinds()
{
    // Built on the first call and kept for the run; every caller gets a reference to the same
    // vector.
    static const std::vector<BlockKind> kinds = buildKinds();
    return kinds;
}

namespace {
// Shorthand for a ModifyTarget with an optional question and phrase.
ModifyTarget to(DialogKind d, ModifyQuestion q = ModifyQuestion::None, const QString &phrase = {})
{
    ModifyTarget t;
    t.dialog = d;
    t.question = q;
    t.phrase = phrase;
    return t;
}
} // namespace

// Picks the dialog by Type, then Subtype. A default ModifyTarget comes back for records with no
// modify dialog: the steering motors, InicioPrograma, FinSubrutina, and unlisted Types or output,
// input and jump Subtypes.
ModifyTarget modifyDialogFor(const GrafoRecord &r)
{
    using K = DialogKind;
    const uint8_t s = r.Subtype;
    switch (r.Type) {
    case Motores:
        // The phrase tells start from stop: "Encender" for forward and back, "Detener" for
        // MotorApagar.
        if (s == MotorAvanzar || s == MotorRetroceder)
            return to(K::MotoresBasico, ModifyQuestion::None, QStringLiteral("Encender"));
        if (s == MotorApagar)
            return to(K::MotoresBasico, ModifyQuestion::None, QStringLiteral("Detener"));
        if (s == MotorRecorrido)
            return to(K::MotorTour, ModifyQuestion::Path);
        // The steering Subtypes, and any other motor Subtype, get no dialog.
        return {};
    case Salidas:
        switch (s) {
        case SalidaLuz: return to(K::SalidaLuces);
        case SalidaPantalla: return to(K::SalidaPantalla);
        case SalidaSonido:
            // SalidaSonido is split by Variant: EjecutarSecuencia opens the tour dialog with the
            // melody question, and every other Variant opens the plain sound dialog.
            if (r.Variant == EjecutarSecuencia)
                return to(K::SalidaSonidoTour, ModifyQuestion::Melody);
            return to(K::SalidaSonido);
        case SalidaMensaje: return to(K::SalidaMensaje);
        default: return {};
        }
    case Entradas:
        switch (s) {
        case EntradaLuz: return to(K::EntradaLuz);
        case EntradaTacto: return to(K::EntradaTacto);
        case EntradaControl: return to(K::EntradaControl);
        case EntradaSonido: return to(K::EntradaSonido);
        case EntradaMensaje: return to(K::EntradaMensaje);
        default: return {};
        }
    case Esperas:
        if (s == EsperaSegundos || s == EsperaDecimas || s == EsperaMilesimas)
            return to(K::EsperaTiempo);
        // Any wait Subtype other than the three timed ones opens the direct wait dialog, including
        // EsperaCentesimas and unknown values.
        return to(K::EsperaDirecta);
    case Calculo:
        if (s == CalcMas || s == CalcMenos)
            return to(K::CalculoMatematico);
        if (s == CalcCarga)
            return to(K::CalculoCarga);
        // Any Calculo Subtype that is neither arithmetic nor load, known or not, falls to the
        // logic dialog.
        return to(K::CalculoLogico);
    case Decision:
    case DecisionInvertida:
        // The repeat is recognised only with the plain Type; an inverted record with that Subtype
        // goes on to the range check below.
        if (r.Type == Decision && s == DecisionRepetir)
            return to(K::SaltosRepetir);
        // Relies on the comparison Subtypes running consecutively from CompIgual to
        // CompMenorIgual; anything outside that range, sensors included, opens the direct decision
        // dialog.
        if (s >= CompIgual && s <= CompMenorIgual)
            return to(K::DecisionComparar);
        return to(K::DecisionDirecta);
    case Saltos:
        switch (s) {
        case Etiqueta: return to(K::SaltoNuevaEtiq);
        case SaltarEtiqueta:
        case LlamarSubrutina: return to(K::SaltoSaltar);
        case InicioSubrutina: return to(K::SaltoNuevaSub);
        case FinPrograma: return to(K::SaltoFinProg);
        // InicioPrograma, FinSubrutina and unknown jump Subtypes have no dialog.
        default: return {};
        }
    default:
        return {};
    }
}

// One phrase string for the whole process, returned by reference so callers can read and write it;
// the reset registered on the first call empties it.
QString &QuickHelpPhrase()
{
    static QString phrase;
    // Registration happens once, the first time the function runs; the static bool exists only to
    // force that.
    static const bool registered = common::registerReset([] { phrase.clear(); });
    (void)registered;
    return phrase;
}

} // namespace blocks
