/*
 * Tests how the blocks editor turns a palette cell click into one of three things. A cell can
 * preset the GrafoBuffer Subtype and return an OpenRequest naming a dialog, commit a fixed motor
 * block to the active sheet at once, or refuse with a message. The fixture resets the global
 * program model, the buffer and a marker quick-help phrase before each case. Its sheet helper
 * writes records onto a sheet and makes that sheet active, so the context checks have a last
 * record to read. Further tests cover palette window layout data, the steering-dependent Variant
 * of turn blocks and the placement arithmetic for palettes and dialogs.
 */
#include "blocks/palettes.h"

#include "editor/model.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace blocks;
using namespace editor;
using namespace program;
using common::MsgIcon;
using testing_support::ScriptedMessages;

namespace {

class Palettes : public ::testing::Test {
protected:
    // The model, the editor state and the buffer are global, so table-driven tests call SetUp
    // again at the start of each case to get a fresh state.
    void SetUp() override
    {
        resetProgramModel();
        // "antes" is a marker: a case whose phrase is nullptr expects to find it still there,
        // which proves the cell left QuickHelpPhrase alone.
        QuickHelpPhrase() = QStringLiteral("antes");
        ResetGrafoBuffer();
    }
    // Dialog filter that reports every dialog kind as available;
    // CellWhoseDialogIsMissingDoesNothing passes one that rejects all of them.
    static bool all(DialogKind) { return true; }
    std::optional<OpenRequest> choose(int k, int cell) { return chooseCell(k, cell, all); }
    // Puts records on a sheet as a program file would, and makes it the active one.
    void sheet(int n, std::initializer_list<std::pair<uint8_t, uint8_t>> kinds)
    {
        // The active sheet is set before any record is written, so the next choose call checks and
        // commits against this sheet.
        ProgramState &p = prog();
        p.ActiveSheet = static_cast<uint8_t>(n);
        // On the main sheet position 0 is left as the reset put it and records start at 1, so one
        // kind gives length 2; subroutine sheets start at 0, so the same call gives length 1
        // there.
        int pos = n == 0 ? 1 : 0;
        for (auto [t, st] : kinds) {
            GrafoRecord &r = sheetRecord(n, pos++);
            r.Type = t;
            r.Subtype = st;
        }
        // The length is the next free position, e.g. sheet(1, {{Saltos, InicioSubrutina}}) leaves
        // sheetLength(1) at 1.
        sheetLength(n) = static_cast<int16_t>(pos);
        // Raises SubroutineCount so that sheet n counts as existing; it never lowers it, so a
        // later call for a smaller n keeps the larger count.
        if (n != 0 && p.SubroutineCount < n)
            p.SubroutineCount = static_cast<uint8_t>(n);
    }
    // Collects the messages the code under test shows, with their title, text, icon and buttons,
    // instead of displaying them; SetUp does not clear it.
    ScriptedMessages msgs;
};

// One row per palette cell: the expected tooltip, the dialog it opens (or None for a fixed block),
// and what it writes to the buffer and the phrase.
struct CellCase {
    int palette, cell;
    const char *tooltip;
    DialogKind dialog;   // None: the cell commits
    uint8_t subtype;     // preset into GrafoBuffer, or the committed Subtype
    const char *phrase;  // nullptr: QuickHelpPhrase untouched
    const char *caption; // nullptr: the dialog keeps its own
};

} // namespace

TEST_F(Palettes, EveryCellPresetsOrCommitsItsBlock)
{
    using K = DialogKind;
    // Palette 6 cell 4 is not in this table, because on the main sheet it is refused;
    // RefusalsOnTheWrongSheet covers it.
    const CellCase cases[] = {
        {0, 0, "Encender Motor(es) en Sentido de Avance", K::MotoresBasico, 10, "Encender",
         "Encender Motor para Avanzar"},
        {0, 1, "Encender Motor(es) en Sentido de Retroceso", K::MotoresBasico, 11, "Encender",
         "Encender Motor para Retroceder"},
        {0, 2, "Encender Motores en Sentido de Giro a Izquierda (para Vehiculos)", K::None, 12, nullptr, nullptr},
        {0, 3, "Encender Motores en Sentido de Giro a Derecha (para Vehiculos)", K::None, 13, nullptr, nullptr},
        {0, 4, "Encender Motores en Sentido de Giro Anti-Horario (para Vehiculos)", K::None, 14, nullptr, nullptr},
        {0, 5, "Encender Motores en Sentido de Giro Horario (para Vehiculos)", K::None, 15, nullptr, nullptr},
        {0, 6, "Crear Recorrido", K::MotorTour, 0, nullptr, nullptr},
        {0, 7, "Apagar Motor(es)", K::MotoresBasico, 17, "Detener", "Apagar Motor"},
        {1, 0, "Encender/Apagar Leds de Display del Ladrillo", K::SalidaPantalla, 0, nullptr, nullptr},
        {1, 1, "Encender/Apagar Led Externo", K::SalidaLuces, 0, nullptr, nullptr},
        {1, 2, "Emitir Sonidos", K::SalidaSonido, 0, nullptr, nullptr},
        {1, 3, "Crear Melodias", K::SalidaSonidoTour, 0, nullptr, nullptr},
        {1, 4, "Enviar Mensajes a la PC", K::SalidaMensaje, 0, nullptr, nullptr},
        {2, 0, "Leer el Sensor de Luz", K::EntradaLuz, 0, nullptr, nullptr},
        {2, 1, "Leer el Sensor de Tacto", K::EntradaTacto, 0, nullptr, nullptr},
        {2, 2, "Leer el Sensor de Control Remoto (Infrarrojo)", K::EntradaControl, 0, nullptr, nullptr},
        {2, 3, "Leer el Microfono (Sonido)", K::EntradaSonido, 0, nullptr, nullptr},
        {2, 4, "Leer Mensajes del Port Serial (Mensajes de PC)", K::EntradaMensaje, 0, nullptr, nullptr},
        {3, 0, "Generar una Demora por Tiempo", K::EsperaTiempo, 0, nullptr, nullptr},
        {3, 1, "Generar un Demora por Estado del Sensor de Luz", K::EsperaDirecta, 12, "Halla Luz",
         "Esperar Iluminacion en el sensor de Luz"},
        {3, 2, "Generar un Demora por Estado del Sensor de Tacto", K::EsperaDirecta, 13,
         "Este Presionado el Sensor", "Esperar Presion en el Sensor de Tacto"},
        {3, 3, "Generar un Demora por Estado del Sensor de Control Remoto", K::EsperaDirecta, 14,
         "Halla Señal del Control", "Esperar Señal del Control Remoto"},
        {3, 4, "Generar un Demora por Estado del Microfono", K::EsperaDirecta, 15, "Halla Sonido",
         "Esperar Sonido en el Microfono"},
        {3, 5, "Generar un Demora por Espera de Mensaje de PC", K::EsperaDirecta, 16, "Halla Mensaje de la PC",
         "Esperar Mensaje de la PC"},
        {4, 0, "Operaciones Matematicas", K::CalculoMatematico, 0, nullptr, nullptr},
        {4, 1, "Operaciones Logicas", K::CalculoLogico, 0, nullptr, nullptr},
        {4, 2, "Movimiento entre Variables", K::CalculoCarga, 0, nullptr, nullptr},
        {5, 0, "Bifurcar el Programa segun el Estado del Sensor de Luz", K::DecisionDirecta, 16, nullptr,
         "Decidir por Nivel Sensor de Luz"},
        {5, 1, "Bifurcar el Programa segun el Estado del Sensor de Tacto", K::DecisionDirecta, 17, nullptr,
         "Decidir por Estado de Sensor de Tacto"},
        {5, 2, "Bifurcar el Programa segun el Estado del Sensor de Control Remoto", K::DecisionDirecta, 18,
         nullptr, "Decidir por Estado de Sensor de Control Remoto (Infrarrojo)"},
        {5, 3, "Bifurcar el Programa segun el Estado del Microfono", K::DecisionDirecta, 19, nullptr,
         "Decidir por Estado de Microfono"},
        {5, 4, "Bifurcar el Programa por Comparacion", K::DecisionComparar, 0, nullptr, nullptr},
        {5, 5, "Bifurcar el Programa segun Estado de Error de Ultima Operacion", K::DecisionDirecta, 20, nullptr,
         "Decidir por Estado Error del Ultimo Proceso"},
        {6, 0, "Crear una Nueva Etiqueta", K::SaltoNuevaEtiq, 0, nullptr, nullptr},
        {6, 1, "Saltar a una Etiqueta Existente", K::SaltoSaltar, 12, nullptr,
         "Saltar a una Etiqueta del Programa"},
        {6, 2, "Crear una Nueva Subrutina", K::SaltoNuevaSub, 0, nullptr, nullptr},
        {6, 3, "Llamar a una Subrutina Existente", K::SaltoSaltar, 14, nullptr, "Llamar a un Subrutina"},
        {6, 5, "Repetir Saltando a una Etiqueta Existente", K::SaltosRepetir, 0, nullptr, nullptr},
        {6, 6, "Terminar Programa", K::SaltoFinProg, 0, nullptr, nullptr},
    };
    for (const CellCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "palette " << c.palette << " cell " << c.cell);
        // Each row starts from a fresh model, because a committed fixed block would otherwise
        // change the main sheet length that later rows check.
        SetUp();
        // at() throws on a cell index past the palette's cell list, so a wrong row fails loudly
        // instead of reading out of range.
        EXPECT_EQ(palette(c.palette).cells.at(static_cast<size_t>(c.cell)).tooltip, QString::fromUtf8(c.tooltip));
        const std::optional<OpenRequest> r = choose(c.palette, c.cell);
        const GrafoRecord &b = ed().GrafoBuffer;
        // Fixed motor cells return no request and commit straight away: the main sheet grows from
        // 1 to 2, and record 1 holds Motores with the row's Subtype (e.g. 12 for cell 2),
        // DireccionRobot and zeroed arguments and text.
        if (c.dialog == DialogKind::None) {
            EXPECT_FALSE(r);
            ASSERT_EQ(prog().ProgLength, 2);
            const GrafoRecord &stored = prog().ProgGrafos[1];
            EXPECT_EQ(stored.Type, Motores);
            EXPECT_EQ(stored.Subtype, c.subtype);
            EXPECT_EQ(stored.Variant, DireccionRobot);
            EXPECT_EQ(stored.Arg1, 0);
            EXPECT_EQ(stored.Arg2, 0);
            EXPECT_EQ(stored.Result, 0);
            EXPECT_TRUE(stored.Text.isEmpty());
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->dialog, c.dialog);
        // A null caption means the cell leaves the dialog's own caption. Qt treats a null QString
        // and an empty one as equal, so the next check uses isNull to tell the two apart.
        EXPECT_EQ(r->caption, c.caption ? QString::fromUtf8(c.caption) : QString());
        EXPECT_EQ(r->caption.isNull(), c.caption == nullptr);
        // A cell writes the Subtype alone; Type and Variant are the dialog's.
        EXPECT_EQ(b.Type, 0);
        // e.g. palette 3 cell 1 presets Subtype 12 before the EsperaDirecta dialog opens.
        EXPECT_EQ(b.Subtype, c.subtype);
        // Variant stays at the 10 that the reset buffer holds, since only the dialog sets it.
        EXPECT_EQ(b.Variant, 10);
        // Only rows with a phrase expect QuickHelpPhrase to change; the others expect the "antes"
        // marker.
        EXPECT_EQ(QuickHelpPhrase(), c.phrase ? QString::fromUtf8(c.phrase) : QStringLiteral("antes"));
        // Opening a dialog commits nothing; the main sheet keeps its single record.
        EXPECT_EQ(prog().ProgLength, 1);
    }
    // No cell in the table shows a message on the main sheet.
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(Palettes, WindowsAreAsLaidOut)
{
    // Each row gives the window's name, its image list, its number of cells and its width and
    // height in twips, in palette order.
    const struct {
        const char *name;
        const char *list;
        int cells, w, h;
    } cases[] = {
        {"subToolMotores", "imlstMotores", 8, 8760, 1230},  {"subToolSalidas", "imlstSalidas", 5, 5565, 1260},
        {"subToolEntradas", "imlstEntradas", 5, 5595, 1245}, {"subToolEsperas", "imlstEsperas", 6, 6645, 1260},
        {"subToolCalculo", "imlstCalculo", 3, 3405, 1215},  {"subToolDecisiones", "imlstDecisiones", 6, 6645, 1230},
        {"subToolSaltos", "imlstSaltos", 7, 7695, 1245},
    };
    // Row k is read for palette index k, so the rows must stay in palette order.
    for (int k = 0; k < kPaletteCount; ++k) {
        const PaletteInfo &p = palette(k);
        EXPECT_EQ(p.name, QString::fromUtf8(cases[k].name));
        // The cell array name is "img" followed by the window name with its first letter made
        // upper case, e.g. "subToolMotores" gives "imgSubToolMotores".
        EXPECT_EQ(p.cellArray, QStringLiteral("img") + p.name.mid(0, 1).toUpper() + p.name.mid(1));
        EXPECT_EQ(p.imageList, QString::fromUtf8(cases[k].list));
        EXPECT_EQ(static_cast<int>(p.cells.size()), cases[k].cells);
        EXPECT_EQ(p.widthTw, cases[k].w);
        EXPECT_EQ(p.heightTw, cases[k].h);
        // The last cell fits inside the window.
        EXPECT_LT(cellLeftTw(cases[k].cells - 1) + kCellSizeTw, p.widthTw);
    }
}

TEST_F(Palettes, TurnVariantFollowsTheSteeringMode)
{
    // For cell 3, DirMode 0 and 2 give Variant 13 and DirMode 1 gives 14.
    for (auto [mode, variant] : {std::pair{0, 13}, {1, 14}, {2, 13}}) {
        SetUp();
        prog().Settings.DirMode = static_cast<uint8_t>(mode);
        // The result is ignored, because a fixed cell commits without a request.
        choose(0, 3);
        ASSERT_EQ(prog().ProgLength, 2);
        EXPECT_EQ(prog().ProgGrafos[1].Variant, variant) << "DirMode " << mode;
        EXPECT_TRUE(ed().ProgramChanged);
    }
}

TEST_F(Palettes, RefusalsOnTheWrongSheet)
{
    const QString nest = QStringLiteral("Este Ladrillo No Permite Anidar Subrutinas!");
    const QString endSub =
        QStringLiteral("El Fin de Subrutina No Puede Estar Dentro del Cuerpo\r\nPrincipal del Programa!");
    const QString endProg = QStringLiteral("El Fin de Programa No Puede Estar Dentro de una Subrutina");
    // Each row is a cell of palette 6, the active sheet, the NoSintaxis value, and the expected
    // message, where a null title means the cell is accepted.
    const struct {
        int cell, sheet, noSintaxis;
        const char *title; // nullptr: accepted
        QString text;
        MsgIcon icon;
    } cases[] = {
        {3, 1, 0, "Error: Limitacion de Sistema", nest, MsgIcon::Exclamation},
        {3, 1, 1, "Error: Limitacion de Sistema", nest, MsgIcon::Exclamation},
        {3, 0, 0, nullptr, {}, MsgIcon::None},
        {4, 0, 0, "Error: Contexto Invalido", endSub, MsgIcon::Information},
        {4, 0, 1, "Error: Contexto Invalido", endSub, MsgIcon::Information},
        {4, 1, 0, nullptr, {}, MsgIcon::None},
        {6, 1, 0, "Error: Contexto Invalido", endProg, MsgIcon::Information},
        {6, 1, 2, "Error: Contexto Invalido", endProg, MsgIcon::Information}, // only 1 switches it off
        {6, 1, 1, nullptr, {}, MsgIcon::None},
        {6, 0, 0, nullptr, {}, MsgIcon::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " sheet " << c.sheet << " NoSintaxis "
                                        << c.noSintaxis);
        SetUp();
        // msgs lives as long as the test, not the case, so messages from the previous row must be
        // dropped here.
        msgs.shown.clear();
        // The main sheet keeps its single reset record; a subroutine sheet gets only its start
        // record. Either way the length is 1, which the refusal branch expects unchanged.
        if (c.sheet != 0)
            sheet(c.sheet, {{Saltos, InicioSubrutina}});
        prog().NoSintaxis = static_cast<uint8_t>(c.noSintaxis);
        const std::optional<OpenRequest> r = choose(6, c.cell);
        if (c.title) {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].title, QString::fromUtf8(c.title));
            EXPECT_EQ(msgs.shown[0].text, c.text);
            EXPECT_EQ(msgs.shown[0].icon, c.icon);
            EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::Ok);
            EXPECT_FALSE(r);
            // Not even the preset is written.
            EXPECT_EQ(ed().GrafoBuffer.Subtype, 0);
            EXPECT_EQ(sheetLength(c.sheet), 1);
            EXPECT_FALSE(ed().ProgramChanged);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
            // Cell 4 accepted in a subroutine commits its block and returns no request, while
            // accepted cells 3 and 6 open their dialogs.
            EXPECT_TRUE(r || c.cell == 4);
        }
    }
}

TEST_F(Palettes, FixedBlocksAskTheContextFirst)
{
    // Each row gives the record that precedes the new block, the sheet it sits on, NoSintaxis,
    // MidEditMode and whether the block should be accepted. For refusals it also gives the start
    // of the expected text.
    const struct {
        uint8_t prevType, prevSubtype;
        int sheet, noSintaxis;
        bool midEdit;
        bool accepted;
        const char *textStart;
    } cases[] = {
        {Saltos, FinSubrutina, 1, 0, false, false, "No se pueden Agregar Comandos Despues del Fin de Subrutina"},
        {Saltos, SaltarEtiqueta, 0, 0, false, false, "Despues de un Salto DEBE"},
        {Saltos, FinPrograma, 0, 0, false, false, "Despues de un Fin de Programa DEBE"},
        {Saltos, SaltarEtiqueta, 0, 1, false, true, nullptr},
        {Saltos, FinSubrutina, 1, 3, false, true, nullptr},
        {Saltos, FinPrograma, 0, 0, true, true, nullptr},
        {Motores, MotorAvanzar, 0, 0, false, true, nullptr},
    };
    // The turn cells, the end of a subroutine and the path recorder all ask.
    for (auto [k, cell] : {std::pair{0, 2}, {0, 5}, {6, 4}, {0, 6}}) {
        for (const auto &c : cases) {
            if (k == 6 && c.sheet == 0)
                continue; // the end of a subroutine is refused on the main sheet anyway
            SCOPED_TRACE(testing::Message() << "palette " << k << " cell " << cell << " after "
                                            << int(c.prevType) << "/" << int(c.prevSubtype));
            SetUp();
            msgs.shown.clear();
            // On the main sheet the previous record lands at position 1. On a subroutine sheet it
            // follows the start record, so the length is 2 before the call.
            if (c.sheet == 0)
                sheet(0, {{c.prevType, c.prevSubtype}});
            else
                sheet(1, {{Saltos, InicioSubrutina}, {c.prevType, c.prevSubtype}});
            prog().NoSintaxis = static_cast<uint8_t>(c.noSintaxis);
            ed().MidEditMode = c.midEdit;
            // The length is taken after the sheet is built, so each branch compares against the
            // record count the check actually saw.
            const int before = sheetLength(c.sheet);
            const std::optional<OpenRequest> r = choose(k, cell);
            // The path recorder cell passes the same check, then opens its dialog without
            // committing; the turn cells and the end of subroutine commit one record.
            const bool opens = k == 0 && cell == 6;
            if (c.accepted) {
                EXPECT_TRUE(msgs.shown.isEmpty());
                // e.g. a turn cell after a motor record on the main sheet takes the length from 2
                // to 3.
                EXPECT_EQ(sheetLength(c.sheet), opens ? before : before + 1);
                EXPECT_EQ(bool(r), opens);
            } else {
                ASSERT_EQ(msgs.shown.size(), 1);
                EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Uso Invalido de Estructura"));
                // Only the start is compared, because the full texts continue past it.
                EXPECT_TRUE(msgs.shown[0].text.startsWith(QString::fromUtf8(c.textStart)));
                EXPECT_EQ(sheetLength(c.sheet), before);
                EXPECT_FALSE(r);
            }
        }
    }
}

TEST_F(Palettes, EndOfSubroutineIsCommittedAndMarksTheProgramChanged)
{
    // Sheet 1 becomes active, holding only its start record.
    sheet(1, {{Saltos, InicioSubrutina}});
    // The end of subroutine is a fixed block: it returns no request and commits at once.
    EXPECT_FALSE(choose(6, 4));
    // The sheet now holds the start record and the end record.
    ASSERT_EQ(prog().SubLength[1], 2);
    const GrafoRecord &r = prog().SubGrafos[1][1];
    EXPECT_TRUE(r.is(Saltos, FinSubrutina));
    EXPECT_EQ(r.Variant, 10);
    EXPECT_TRUE(ed().ProgramChanged);
    // Besides marking the program changed, a commit sets CommitDone and NewMode in the editor
    // state.
    EXPECT_TRUE(ed().CommitDone);
    EXPECT_TRUE(ed().NewMode);

    ResetGrafoBuffer();
    // The last record is now the end of subroutine, so the context check refuses the same cell.
    // The length stays at 2 and one message is shown.
    choose(6, 4);
    EXPECT_EQ(prog().SubLength[1], 2);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("No se pueden Agregar Comandos Despues del Fin de Subrutina"));
}

// A sheet without records has no last record to read: the check accepts.
TEST_F(Palettes, EmptySubroutineSheetAcceptsAFixedBlock)
{
    // sheet(2, {}) makes sheet 2 active with length 0 and raises SubroutineCount to 2.
    sheet(2, {});
    ASSERT_EQ(prog().SubLength[2], 0);
    // Palette 0 cell 4 commits its anticlockwise turn as record 0 of the empty sheet.
    choose(0, 4);
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(prog().SubLength[2], 1);
    EXPECT_TRUE(prog().SubGrafos[2][0].is(Motores, MotorGirarAntiHorario));
}

TEST_F(Palettes, CellWhoseDialogIsMissingDoesNothing)
{
    // Filter that reports no dialog as available.
    const auto none = [](DialogKind) { return false; };
    // A dialog cell whose dialog is unavailable returns nothing, and neither presets the Subtype
    // nor changes the phrase, so the availability check runs before the preset.
    EXPECT_FALSE(chooseCell(0, 0, none));
    EXPECT_FALSE(chooseCell(3, 2, none));
    EXPECT_EQ(ed().GrafoBuffer.Subtype, 0);
    EXPECT_EQ(QuickHelpPhrase(), QStringLiteral("antes"));
    // Fixed blocks need no dialog.
    chooseCell(0, 2, none);
    EXPECT_EQ(prog().ProgLength, 2);
    // Refusals still speak.
    sheet(1, {{Saltos, InicioSubrutina}});
    // Calling a subroutine from sheet 1 is refused with a message even though its dialog is
    // unavailable, so the refusal comes first.
    chooseCell(6, 3, none);
    EXPECT_EQ(msgs.shown.size(), 1);
}

TEST(Placement, PalettesAndDialogs)
{
    // The palette lands at x 1175, 80 past the rect's right edge 120 + 975 = 1095, and at y 210,
    // 150 above its top 360.
    EXPECT_EQ(palettePlacement(QRectF(120, 360, 975, 975)), QPointF(1175, 210));
    // x is a sixth of 12000. y centres 3000 in 9000: (9000 − 3000) / 2 = 3000. In the next call
    // (2000 − 3000) / 2 gives −500, which is kept and not clamped.
    EXPECT_EQ(newDialogPlacement(12000, 9000, 3000), QPointF(2000, 3000));
    EXPECT_EQ(newDialogPlacement(12000, 2000, 3000), QPointF(2000, -500));
    const struct {
        double frameW, top, height;
        int cell;
        QPointF at;
    } cases[] = {
        {15000, 400, 1815, 0, {3750, 2245}},
        {15000, 400, 1815, 12, {3750, 2245}},
        {15000, 4000, 1815, 13, {3750, 2155}},
        {15000, 6000, 1815, 27, {3750, 4155}},
        {15010, 400, 1815, 0, {3752, 2245}},    // 3752.5 to even
        {15030, 400.5, 1815, 3, {3758, 2246}},  // 3757.5 up to even, 2245.5 to 2246
    };
    for (const auto &c : cases)
        EXPECT_EQ(modifyDialogPlacement(c.frameW, c.top, c.height, c.cell), c.at) << "cell " << c.cell;
}
