/*
 * Builds the seven block palettes once and turns a click on one of their cells into an action.
 * chooseCell first applies the cell's sheet rule and shows its refusal message when the rule
 * fails. Commit and check-open cells then test the editor's graph context against the active
 * sheet's last record. Commit cells fill the shared GrafoBuffer and commit it at once. The other
 * cells, once their dialog is available, preset the buffer's Subtype and the quick help phrase and
 * return the dialog and caption for the caller to open.
 */
#include "blocks/palettes.h"

#include "editor/model.h"

#include "common/numbers.h"
#include "common/units.h"

#include <array>

namespace blocks {

using namespace editor;
using namespace program;

using K = DialogKind;

namespace {

// A Subtype of 0 means no preset, and a null phrase leaves QuickHelpPhrase as it is. chooseCell
// tests isNull, so an empty but non-null phrase would still be set.
PaletteCell open(const char *tooltip, K dialog, uint8_t subtype = 0, QString phrase = {},
                 QString caption = {})
{
    PaletteCell c;
    c.tooltip = QString::fromUtf8(tooltip);
    c.action = CellAction::OpenDialog;
    c.dialog = dialog;
    c.presetSubtype = subtype;
    c.phrase = phrase;
    c.caption = caption;
    return c;
}

// Has no dialog and no phrase: chooseCell writes commitType and commitSubtype into GrafoBuffer and
// commits.
PaletteCell commit(const char *tooltip, uint8_t type, uint8_t subtype)
{
    PaletteCell c;
    c.tooltip = QString::fromUtf8(tooltip);
    c.action = CellAction::Commit;
    c.commitType = type;
    c.commitSubtype = subtype;
    return c;
}

// Opens a dialog like open, but chooseCell first checks the graph context, as it does for commits.
PaletteCell checkOpen(const char *tooltip, K dialog)
{
    PaletteCell c = open(tooltip, dialog);
    c.action = CellAction::CheckOpen;
    return c;
}

// Entries follow the PaletteId order, and each cell's position is the cell index chooseCell
// receives. Cells built with a Subtype carry it into GrafoBuffer before their dialog opens.
std::array<PaletteInfo, kPaletteCount> buildPalettes()
{
    const QString encender = QStringLiteral("Encender");
    std::array<PaletteInfo, kPaletteCount> p;
    // The forward and reverse cells share the MotoresBasico dialog and differ by preset Subtype,
    // phrase and caption. The four turns need no dialog and commit directly.
    p[0] = {QStringLiteral("subToolMotores"), QStringLiteral("imgSubToolMotores"), QStringLiteral("imlstMotores"),
            8760, 1230,
            {
                open("Encender Motor(es) en Sentido de Avance", K::MotoresBasico, MotorAvanzar, encender,
                     QStringLiteral("Encender Motor para Avanzar")),
                open("Encender Motor(es) en Sentido de Retroceso", K::MotoresBasico, MotorRetroceder, encender,
                     QStringLiteral("Encender Motor para Retroceder")),
                commit("Encender Motores en Sentido de Giro a Izquierda (para Vehiculos)", Motores,
                       MotorDoblarIzquierda),
                commit("Encender Motores en Sentido de Giro a Derecha (para Vehiculos)", Motores,
                       MotorDoblarDerecha),
                commit("Encender Motores en Sentido de Giro Anti-Horario (para Vehiculos)", Motores,
                       MotorGirarAntiHorario),
                commit("Encender Motores en Sentido de Giro Horario (para Vehiculos)", Motores, MotorGirarHorario),
                checkOpen("Crear Recorrido", K::MotorTour),
                open("Apagar Motor(es)", K::MotoresBasico, MotorApagar, QStringLiteral("Detener"),
                     QStringLiteral("Apagar Motor")),
            }};
    p[1] = {QStringLiteral("subToolSalidas"), QStringLiteral("imgSubToolSalidas"), QStringLiteral("imlstSalidas"),
            5565, 1260,
            {
                open("Encender/Apagar Leds de Display del Ladrillo", K::SalidaPantalla),
                open("Encender/Apagar Led Externo", K::SalidaLuces),
                open("Emitir Sonidos", K::SalidaSonido),
                open("Crear Melodias", K::SalidaSonidoTour),
                open("Enviar Mensajes a la PC", K::SalidaMensaje),
            }};
    p[2] = {QStringLiteral("subToolEntradas"), QStringLiteral("imgSubToolEntradas"),
            QStringLiteral("imlstEntradas"), 5595, 1245,
            {
                open("Leer el Sensor de Luz", K::EntradaLuz),
                open("Leer el Sensor de Tacto", K::EntradaTacto),
                open("Leer el Sensor de Control Remoto (Infrarrojo)", K::EntradaControl),
                open("Leer el Microfono (Sonido)", K::EntradaSonido),
                open("Leer Mensajes del Port Serial (Mensajes de PC)", K::EntradaMensaje),
            }};
    p[3] = {QStringLiteral("subToolEsperas"), QStringLiteral("imgSubToolEsperas"), QStringLiteral("imlstEsperas"),
            6645, 1260,
            {
                open("Generar una Demora por Tiempo", K::EsperaTiempo),
                open("Generar un Demora por Estado del Sensor de Luz", K::EsperaDirecta, EsperaLuz,
                     QStringLiteral("Halla Luz"), QStringLiteral("Esperar Iluminacion en el sensor de Luz")),
                open("Generar un Demora por Estado del Sensor de Tacto", K::EsperaDirecta, EsperaTacto,
                     QStringLiteral("Este Presionado el Sensor"),
                     QStringLiteral("Esperar Presion en el Sensor de Tacto")),
                open("Generar un Demora por Estado del Sensor de Control Remoto", K::EsperaDirecta, EsperaControl,
                     QString::fromUtf8("Halla Señal del Control"),
                     QString::fromUtf8("Esperar Señal del Control Remoto")),
                open("Generar un Demora por Estado del Microfono", K::EsperaDirecta, EsperaSonido,
                     QStringLiteral("Halla Sonido"), QStringLiteral("Esperar Sonido en el Microfono")),
                open("Generar un Demora por Espera de Mensaje de PC", K::EsperaDirecta, EsperaMensaje,
                     QStringLiteral("Halla Mensaje de la PC"), QStringLiteral("Esperar Mensaje de la PC")),
            }};
    p[4] = {QStringLiteral("subToolCalculo"), QStringLiteral("imgSubToolCalculo"), QStringLiteral("imlstCalculo"),
            3405, 1215,
            {
                open("Operaciones Matematicas", K::CalculoMatematico),
                open("Operaciones Logicas", K::CalculoLogico),
                open("Movimiento entre Variables", K::CalculoCarga),
            }};
    p[5] = {QStringLiteral("subToolDecisiones"), QStringLiteral("imgSubToolDecisiones"),
            QStringLiteral("imlstDecisiones"), 6645, 1230,
            {
                open("Bifurcar el Programa segun el Estado del Sensor de Luz", K::DecisionDirecta, DecisionLuz, {},
                     QStringLiteral("Decidir por Nivel Sensor de Luz")),
                open("Bifurcar el Programa segun el Estado del Sensor de Tacto", K::DecisionDirecta, DecisionTacto,
                     {}, QStringLiteral("Decidir por Estado de Sensor de Tacto")),
                open("Bifurcar el Programa segun el Estado del Sensor de Control Remoto", K::DecisionDirecta,
                     DecisionControl, {},
                     QStringLiteral("Decidir por Estado de Sensor de Control Remoto (Infrarrojo)")),
                open("Bifurcar el Programa segun el Estado del Microfono", K::DecisionDirecta, DecisionSonido, {},
                     QStringLiteral("Decidir por Estado de Microfono")),
                open("Bifurcar el Programa por Comparacion", K::DecisionComparar),
                open("Bifurcar el Programa segun Estado de Error de Ultima Operacion", K::DecisionDirecta,
                     DecisionError, {}, QStringLiteral("Decidir por Estado Error del Ultimo Proceso")),
            }};

    // These cells are built apart from the list so that their rule and refusal can be set before
    // they are placed.
    PaletteCell call = open("Llamar a una Subrutina Existente", K::SaltoSaltar, LlamarSubrutina, {},
                            QStringLiteral("Llamar a un Subrutina"));
    call.rule = SheetRule::MainOnly;
    call.refusal = Refusal{QStringLiteral("Error: Limitacion de Sistema"),
                    QStringLiteral("Este Ladrillo No Permite Anidar Subrutinas!"), common::MsgIcon::Exclamation};
    PaletteCell endSub = commit("Cerrar una Subrutina", Saltos, FinSubrutina);
    endSub.rule = SheetRule::SubroutineOnly;
    endSub.refusal = {QStringLiteral("Error: Contexto Invalido"),
                      QStringLiteral("El Fin de Subrutina No Puede Estar Dentro del Cuerpo\r\nPrincipal del Programa!"),
                      common::MsgIcon::Information};
    PaletteCell endProg = open("Terminar Programa", K::SaltoFinProg);
    endProg.rule = SheetRule::MainUnlessNoSyntax;
    endProg.refusal = {QStringLiteral("Error: Contexto Invalido"),
                       QStringLiteral("El Fin de Programa No Puede Estar Dentro de una Subrutina"),
                       common::MsgIcon::Information};
    // Cells 3, 4 and 6 of this palette are the rule-bound call, end of subroutine and end of
    // program built above.
    p[6] = {QStringLiteral("subToolSaltos"), QStringLiteral("imgSubToolSaltos"), QStringLiteral("imlstSaltos"),
            7695, 1245,
            {
                open("Crear una Nueva Etiqueta", K::SaltoNuevaEtiq),
                open("Saltar a una Etiqueta Existente", K::SaltoSaltar, SaltarEtiqueta, {},
                     QStringLiteral("Saltar a una Etiqueta del Programa")),
                open("Crear una Nueva Subrutina", K::SaltoNuevaSub),
                call,
                endSub,
                open("Repetir Saltando a una Etiqueta Existente", K::SaltosRepetir),
                endProg,
            }};
    return p;
}

bool refused(const PaletteCell &c)
{
    const ProgramState &p = prog();
    // Sheet 0 is the main program and any other sheet is a subroutine. For example, on sheet 2 a
    // MainUnlessNoSyntax cell is refused unless NoSintaxis is 1.
    const bool onSub = p.ActiveSheet != 0;
    switch (c.rule) {
    case SheetRule::Any: return false;
    case SheetRule::MainOnly: return onSub;
    case SheetRule::SubroutineOnly: return !onSub;
    case SheetRule::MainUnlessNoSyntax: return onSub && p.NoSintaxis != 1;
    }
    // Reached only by a rule value outside the four cases, which is then not refused.
    return false;
}

} // namespace

const PaletteInfo &palette(int k)
{
    // Built on the first call and kept for the program's life. at() throws std::out_of_range for
    // any k outside 0..6.
    static const std::array<PaletteInfo, kPaletteCount> palettes = buildPalettes();
    return palettes.at(static_cast<size_t>(k));
}

// DirMode 1 gives DireccionAuto; every other value gives DireccionRobot.
uint8_t turnVariant(uint8_t dirMode) { return dirMode == 1 ? DireccionAuto : DireccionRobot; }

GrafoRecord lastRecordOfActiveSheet()
{
    const int sheet = prog().ActiveSheet;
    const int length = sheetLength(sheet);
    // An empty sheet, or a length beyond the sheet's capacity (kMainRecords on the main sheet,
    // kSubRecords on a subroutine), yields a reset record instead of a read out of range.
    if (length <= 0 || length > (sheet == 0 ? kMainRecords : kSubRecords)) {
        GrafoRecord none;
        resetRecord(none);
        return none;
    }
    return sheetRecord(sheet, length - 1);
}

// Places the palette 80 to the right of the bounds and 150 above their top. Bounds with left 100,
// width 200 and top 500 give (380, 350).
QPointF palettePlacement(const QRectF &b) { return {b.left() + b.width() + 80, b.top() - 150}; }

// Places the dialog a sixth of the width across and centres it vertically. A width of 1200, a
// height of 900 and a 300-high dialog give (200, 300).
QPointF newDialogPlacement(double w, double h, double dialogHeight) { return {w / 6, (h - dialogHeight) / 2}; }

QPointF modifyDialogPlacement(double frameWidth, double cellTop, double cellHeight, int cell)
{
    // Cells up to 12 place the dialog below the cell and later cells place it above. A top of 400
    // and a height of 100 give 530 for cell 5 and 270 for cell 13.
    const double top = cell <= 12 ? cellTop + cellHeight + 30 : cellTop - (cellHeight + 30);
    return {common::roundHalfEven(frameWidth / 4), common::roundHalfEven(top)};
}

std::optional<OpenRequest> chooseCell(int k, int cell, const std::function<bool(DialogKind)> &available)
{
    const PaletteInfo &p = palette(k);
    // A cell index outside the palette opens and commits nothing.
    if (cell < 0 || cell >= static_cast<int>(p.cells.size()))
        return std::nullopt;
    const PaletteCell &c = p.cells[static_cast<size_t>(cell)];
    if (refused(c)) {
        common::showMessage(c.refusal.title, c.refusal.text, c.refusal.icon);
        return std::nullopt;
    }
    EditorState &s = ed();
    // Open cells skip this check; CheckOpen cells run it and then go on like any open cell.
    if (c.action == CellAction::Commit || c.action == CellAction::CheckOpen) {
        // A failed context check stops here, before GrafoBuffer is touched.
        if (!CheckGrafoContext(lastRecordOfActiveSheet()))
            return std::nullopt;
    }
    if (c.action == CellAction::Commit) {
        GrafoRecord &b = s.GrafoBuffer;
        b.Type = c.commitType;
        b.Subtype = c.commitSubtype;
        // Motor turns take their Variant from the direction setting; every other commit gets 10.
        b.Variant = c.commitType == Motores ? turnVariant(prog().Settings.DirMode) : uint8_t(10);
        CommitGrafo();
        // Nothing is left to open after the commit, so no request is returned.
        return std::nullopt;
    }
    // An empty or refusing availability check returns before any preset, leaving GrafoBuffer's
    // Subtype and the help phrase unchanged.
    if (!available || !available(c.dialog))
        return std::nullopt;
    if (c.presetSubtype != 0)
        s.GrafoBuffer.Subtype = c.presetSubtype;
    if (!c.phrase.isNull())
        QuickHelpPhrase() = c.phrase;
    // The caller opens the dialog with the caption, which is null for cells that set none.
    return OpenRequest{c.dialog, c.caption};
}

} // namespace blocks
