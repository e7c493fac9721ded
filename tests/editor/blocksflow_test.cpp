// Building a program in the real workspace: palettes from the tool buttons, the motor
// dialog's OK, the block menu's commands and quick help, and the palettes' refusals.
#include "editor/win/formmain.h"
#include "framefixture.h"
#include "editor/grid.h"
#include "app/frame.h"
#include "app/libraryloader.h"
#include "editor/win/mdiform1.h"
#include "editor/model.h"
#include "program/panels.h"
#include "editor/programfile.h"
#include "editor/win/formmenuquickhelp.h"
#include "toolchain/library.h"
#include "common/textfile.h"
#include "editor/renderer.h"

#include "blocks/win/blockdialog.h"
#include "blocks/win/calculationdialogs.h"
#include "blocks/win/decisiondialogs.h"
#include "blocks/win/jumptargetcombo.h"
#include "blocks/win/operandlist.h"
#include "blocks/win/waitdialogs.h"
#include "blocks/win/formmotoresbasico.h"
#include "blocks/win/formmotortour.h"
#include "blocks/win/formsaltoinicioprog.h"
#include "blocks/win/formsalidamensaje.h"
#include "blocks/win/formsalidasonido.h"
#include "blocks/win/formsalidasonidotour.h"
#include "blocks/win/inputdialogs.h"
#include "blocks/win/jumptargetcombo.h"
#include "blocks/win/lightdialogs.h"
#include "blocks/win/structuredialogs.h"
#include "blocks/kinds.h"
#include "blocks/win/paletteform.h"
#include "blocks/palettes.h"
#include "pictures/imagelist.h"
#include "toolchain/assembler.h"
#include "toolchain/pipeline.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "common/win/childwindow.h"
#include "support/fakes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QMenu>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace editor;
using namespace program;
using testing_support::FakeFileChooser;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

class BlocksFlow : public testing_support::FrameFixture {
protected:
    // Replaces the program as a user would: Abrir of a start-only file, or Nuevo.
    void replaceProgram(bool open)
    {
        FakeFileChooser files;
        if (open) {
            files.result(testing_support::fixture(QStringLiteral("programs/start_only.gtf")));
            ASSERT_TRUE(OpenProgram(QString()));
        } else {
            frame->mnuFileNuevo_Click();
        }
        settle();
    }
    void clickCell(blocks::BlockPalette *p, int i)
    {
        QTest::mouseClick(p->cell(i), Qt::LeftButton);
        settle();
    }
    blocks::formMotoresBasico *motorDialog() const { return activeWindow<blocks::formMotoresBasico>(); }
    // The motor palette's first cell, as the user chooses it.
    blocks::formMotoresBasico *newMotorDialog()
    {
        QPointer<blocks::BlockPalette> p = pressTool(0);
        if (!p)
            return nullptr;
        clickCell(p, 0);
        return motorDialog();
    }
    void ok(blocks::BlockDialog *d)
    {
        QTest::mouseClick(d->cmdOk(), Qt::LeftButton);
        settle();
    }
    bool toolShows(int k, int picture) const
    {
        const QImage want = pictures::imageList(blocks::palette(k).imageList).pixmap(picture).toImage();
        return w->imgTools(k)->pixmap().toImage() == want;
    }
    bool marked(int c) const { return w->cell(c)->frameShape() == QFrame::Box; }
    // A block stored as its dialog stores it.
    void commit(int t, int st, int v, const char *text)
    {
        EditorState &s = ed();
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = 1;
        s.GrafoBuffer.Text = QString::fromUtf8(text);
        s.NewMode = true;
        CommitGrafo();
        w->Form_Activate();
    }
    // The block menu's item `item` on grid cell c, as the user chooses it.
    void command(int c, const char *item)
    {
        QTest::mouseClick(w->cell(c), Qt::LeftButton);
        QMenu *menu = frame->popupMenu(QStringLiteral("mnuGrafo"));
        EXPECT_TRUE(menu->isVisible());
        QAction *a = frame->menuAction(QString::fromUtf8(item));
        EXPECT_TRUE(a->isEnabled()) << item;
        // The item's click closes the menu, then runs the command.
        menu->hide();
        if (a->isEnabled())
            a->trigger();
    }
    void modify(int c) { command(c, "mnuGrafoModificar"); }
    // The mouse wheel over the grid's scroll bar, which activates no window: a notch up
    // (positive) or down moves the view a row.
    void wheel(int notches)
    {
        QScrollBar *bar = w->scrbarGrafo();
        const QPointF at(bar->width() / 2.0, bar->height() / 2.0);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(at, bar->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &e);
        }
    }
    // The grid's view: the scroll bar's thumb and the record shown in cell 0.
    std::pair<int, int> view() const { return {w->scrbarGrafo()->value(), ed().ScrollOffset[0]}; }
    QLabel *panel(int i) const { return w->panel(i); }
    // The open program's source, generated with the shipped library as a build does.
    static QByteArray generatedSource()
    {
        toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
        gen.resetOpenSubCount();
        return toolchain::generateProgramSource(gen, *toolchain::readLoadedLibrary());
    }
};

} // namespace

TEST_F(BlocksFlow, AvanzarForBothMotorsThenModifiedToMotorAOnly)
{
    EditorState &s = ed();
    QPointer<blocks::BlockPalette> p = pressTool(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->objectName(), QStringLiteral("subToolMotores"));
    clickCell(p, 0);
    EXPECT_TRUE(p.isNull());
    EXPECT_TRUE(toolShows(0, blocks::kToolReleased));
    blocks::formMotoresBasico *d = motorDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(common::childFrame(d)->windowTitle(), QStringLiteral("Encender Motor para Avanzar"));
    EXPECT_TRUE(d->chkMotor(0)->isChecked());
    EXPECT_TRUE(d->chkMotor(1)->isChecked());
    EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
    ok(d);

    // The workspace is active again and shows the block.
    EXPECT_EQ(active(), frame->formMainWindow());
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Variant, MotoresAB);
    EXPECT_FALSE(s.PendingRefresh);
    const QImage drawn = w->cell(1)->pixmap().toImage();
    EXPECT_FALSE(drawn.isNull());
    EXPECT_NE(drawn, QPixmap::fromImage(blankCellPicture()).toImage());
    EXPECT_EQ(w->cell(1)->toolTip(), QStringLiteral("Encender Motor(es) para Avanzar [0]"));
    EXPECT_EQ(w->lblTwo(1)->text(), QStringLiteral("AB"));
    EXPECT_FALSE(w->lblTwo(1)->isHidden());
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  2/ 2"));

    modify(1);
    d = motorDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(s.NewMode);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(common::childFrame(d)->windowTitle(), QStringLiteral("Motores [Modificar]"));
    EXPECT_EQ(blocks::QuickHelpPhrase(), QStringLiteral("Encender"));
    // The frame's outer width (border included) / 4; under cell 1: its top 1050 + its
    // height 1785 + 30 twips.
    const double leftTw = std::nearbyint(frame->frameGeometry().width() * 15 / 4.0);
    EXPECT_EQ(common::childFrame(d)->pos(), QPoint(int(std::nearbyint(leftTw / 15)), (1050 + 1785 + 30) / 15));
    QTest::mouseClick(d->chkMotor(1), Qt::LeftButton, {}, QPoint(6, d->chkMotor(1)->height() / 2));
    ok(d);

    EXPECT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Variant, MotorSoloA);
    EXPECT_EQ(prog().ProgGrafos[1].Text, QStringLiteral("A-"));
    EXPECT_EQ(w->lblTwo(1)->text(), QStringLiteral("A-"));
    EXPECT_EQ(w->cell(1)->toolTip(), QStringLiteral("Encender Motor(es) para Avanzar [0]"));
    EXPECT_FALSE(w->cell(1)->pixmap().isNull());
    EXPECT_FALSE(marked(1));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// "Modificar" on stored blocks of several kinds: the dialog it opens, or none, and
// the cell's mark left only while a dialog is open.
TEST_F(BlocksFlow, ModificarOpensTheKindsDialogOrLeavesNoMark)
{
    struct Case {
        const char *what;
        int type, subtype, variant;
        const char *text;
        const char *opens;    // the dialog's name, or null
        const char *phrase;   // the help phrase "Modificar" gives the motor dialog
        bool asks;            // the recorded-path question
        bool refused;         // nothing happens at all
    };
    const Case cases[] = {
        {"motors off", Motores, MotorApagar, MotoresAB, "AB", "formMotoresBasico", "Detener", false, false},
        {"backward", Motores, MotorRetroceder, MotorSoloB, "-B", "formMotoresBasico", "Encender", false, false},
        {"turn", Motores, MotorDoblarIzquierda, 13, "", nullptr, "", false, false},
        // No phrase for any other dialog: the one before stays.
        {"wait", Esperas, EsperaSegundos, 10, "", "formEsperaTiempo", "previa", false, false},
        {"recorded path", Motores, MotorRecorrido, 10, "Ruta", nullptr, "", true, false},
        {"separator", Separador, 0, 10, "", nullptr, "", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(&c == cases);
        EditorState &s = ed();
        commit(c.type, c.subtype, c.variant, c.text);
        const GrafoRecord before = prog().ProgGrafos[1];
        blocks::QuickHelpPhrase() = QStringLiteral("previa");
        msgs.answer(common::MsgAnswer::Cancel);
        modify(1);
        EXPECT_EQ(s.NewMode, c.refused);
        blocks::BlockDialog *d = activeWindow<blocks::BlockDialog>();
        EXPECT_EQ(d ? d->objectName() : QString(), QString::fromUtf8(c.opens));
        EXPECT_EQ(marked(1), c.opens != nullptr);
        EXPECT_EQ(blocks::QuickHelpPhrase(), c.opens ? QString::fromUtf8(c.phrase) : QStringLiteral("previa"));
        if (c.asks) {
            ASSERT_EQ(msgs.shown.size(), 1);
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
            EXPECT_EQ(msgs.shown[0].text,
                      QStringLiteral("El Recorrido contenido en este objeto no es editable, si desea\n\r"
                                     "crear un nuevo recorrido para este Objeto Presione Aceptar"));
            EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Information);
            EXPECT_EQ(msgs.shown[0].buttons, common::MsgButtons::OkCancel);
        } else {
            EXPECT_TRUE(msgs.shown.isEmpty());
        }
        if (blocks::formMotoresBasico *m = motorDialog()) {
            EXPECT_TRUE(m->lblQuickHelp()->text().contains(QString::fromUtf8(c.phrase)));
        }
        if (d) {
            // Cancel keeps the block as it was and takes the mark away.
            QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
            settle();
            EXPECT_FALSE(marked(1));
            EXPECT_EQ(active(), frame->formMainWindow());
        }
        EXPECT_EQ(prog().ProgGrafos[1].Variant, before.Variant);
        EXPECT_EQ(prog().ProgGrafos[1].Text, before.Text);
        EXPECT_EQ(prog().ProgLength, 2);
        msgs.shown.clear();
    }
}

// The palettes' refusals speak with their exact texts, and nothing is stored.
TEST_F(BlocksFlow, RefusalsOfThePalettes)
{
    const QString structure = QStringLiteral("Error: Uso Invalido de Estructura");
    const QString afterJump = QStringLiteral("Despues de un Salto DEBE seguir con una etiqueta para no dejar\r\n"
                                             "Codigo huerfano que nunca se puede acceder");
    struct Case {
        const char *what;
        bool subroutine; // on a subroutine sheet, after its start
        bool jumpFirst;  // after a jump to a label
        int palette, cell;
        bool throughDialog; // refused by the motor dialog's OK
        QString title, text;
        common::MsgIcon icon;
    };
    const Case cases[] = {
        {"turn after a jump", false, true, 0, 2, false, structure, afterJump, common::MsgIcon::Information},
        {"Avanzar after a jump", false, true, 0, 0, true, structure, afterJump, common::MsgIcon::Information},
        {"end of subroutine on the main sheet", false, false, 6, 4, false,
         QStringLiteral("Error: Contexto Invalido"),
         QStringLiteral("El Fin de Subrutina No Puede Estar Dentro del Cuerpo\r\nPrincipal del Programa!"),
         common::MsgIcon::Information},
        {"call inside a subroutine", true, false, 6, 3, false, QStringLiteral("Error: Limitacion de Sistema"),
         QStringLiteral("Este Ladrillo No Permite Anidar Subrutinas!"), common::MsgIcon::Exclamation},
        {"end of program inside a subroutine", true, false, 6, 6, false, QStringLiteral("Error: Contexto Invalido"),
         QStringLiteral("El Fin de Programa No Puede Estar Dentro de una Subrutina"), common::MsgIcon::Information},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(&c == cases);
        EditorState &s = ed();
        if (c.subroutine) {
            prog().SubroutineCount = 1;
            s.Grid.tabs[1] = {true, QStringLiteral("Sub1"), false};
            s.Grid.touch(kTabsChanged);
            QTest::mouseClick(w->lblSubTags(1), Qt::LeftButton);
            commit(Saltos, InicioSubrutina, 10, "Sub1");
        }
        if (c.jumpFirst)
            commit(Saltos, SaltarEtiqueta, 10, "Lejos");
        const int length = sheetLength(prog().ActiveSheet);
        QPointer<blocks::BlockPalette> p = pressTool(c.palette);
        ASSERT_NE(p, nullptr);
        clickCell(p, c.cell);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(toolShows(c.palette, blocks::kToolReleased));
        if (c.throughDialog) {
            blocks::formMotoresBasico *d = motorDialog();
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(msgs.shown.isEmpty());
            ok(d);
        }
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, c.title);
        EXPECT_EQ(msgs.shown[0].text, c.text);
        EXPECT_EQ(msgs.shown[0].icon, c.icon);
        EXPECT_EQ(sheetLength(prog().ActiveSheet), length);
        EXPECT_EQ(active(), frame->formMainWindow());
        EXPECT_TRUE(w->cell(length)->toolTip().isEmpty());
        msgs.shown.clear();
    }
}

// Each palette stands beside its tool button and closes when another window of the
// frame becomes active, putting the button's released picture back.
TEST_F(BlocksFlow, PalettesFromTheToolButtonsStandBesideThemAndClose)
{
    EditorState &s = ed();
    for (int k = 0; k < blocks::kPaletteCount; ++k) {
        SCOPED_TRACE(k);
        s.NewMode = false;
        QPointer<blocks::BlockPalette> p = pressTool(k);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->index(), k);
        EXPECT_TRUE(s.NewMode);
        EXPECT_TRUE(toolShows(k, blocks::kToolPressed));
        // Button k at 120, 360 + 1080 k, 960 twips wide: 80 twips right of it, 150 above it.
        EXPECT_EQ(common::childFrame(p)->pos(),
                  QPoint(int(std::nearbyint((120 + 960 + 80) / 15.0)), (360 + 1080 * k - 150) / 15));
        if (k % 2 == 0) {
            frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        } else {
            // Another palette's button: the first palette gives way to the second.
            QPointer<blocks::BlockPalette> next = pressTool((k + 1) % blocks::kPaletteCount);
            ASSERT_NE(next, nullptr);
            settle();
            EXPECT_TRUE(p.isNull());
            next->closePalette();
        }
        settle();
        EXPECT_TRUE(p.isNull());
        for (int i = 0; i < blocks::kPaletteCount; ++i)
            EXPECT_TRUE(toolShows(i, blocks::kToolReleased)) << i;
    }
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(s.GrafoBuffer.Type, 0);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A program built from the palettes: set a variable, add to it, compare it with a
// constant and jump, repeat N times, wait 1.5 s, wait until the touch sensor is
// pressed; each block drawn with its captions and description, one modified in place;
// then generated and assembled with the shipped library.
TEST_F(BlocksFlow, CountingProgramFromThePalettesCompiles)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    const auto pick = [](blocks::OperandList *l, int item) {
        l->setCurrentIndex(item - 1);
        emit l->activated(item - 1);
    };
    const auto type = [](QLineEdit *t, const QString &text) {
        t->selectAll();
        QTest::keyClicks(t, text);
    };
    const auto dialog = [this](int tool, int cell) {
        clickCell(pressTool(tool), cell);
        return activeWindow<blocks::BlockDialog>();
    };

    auto *load = qobject_cast<blocks::formCalculoCarga *>(dialog(4, 2));
    ASSERT_NE(load, nullptr);
    type(load->constantEditor()->txtConst(), QStringLiteral("5"));
    ok(load);
    auto *add = qobject_cast<blocks::CalculationDialog *>(dialog(4, 0));
    ASSERT_NE(add, nullptr);
    pick(add->icmbArgTwo(), 6);
    ok(add);
    auto *compare = qobject_cast<blocks::formDecisionComparar *>(dialog(5, 4));
    ASSERT_NE(compare, nullptr);
    pick(compare->icmbOperation(), 3);
    pick(compare->icmbArgTwo(), 6);
    type(compare->constantEditor()->txtConst(), QStringLiteral("10"));
    ok(compare);
    auto *repeat = qobject_cast<blocks::formSaltosRepetir *>(dialog(6, 5));
    ASSERT_NE(repeat, nullptr);
    pick(repeat->icmbArgOne(), 2);
    ok(repeat);
    auto *time = qobject_cast<blocks::formEsperaTiempo *>(dialog(3, 0));
    ASSERT_NE(time, nullptr);
    QTest::mouseClick(time->opt100mSeg(), Qt::LeftButton);
    type(time->constantEditor()->txtConst(), QStringLiteral("15"));
    ok(time);
    auto *touch = qobject_cast<blocks::formEsperaDirecta *>(dialog(3, 2));
    ASSERT_NE(touch, nullptr);
    pick(touch->icmbArgType(), 2);
    ok(touch);
    ASSERT_TRUE(msgs.shown.isEmpty());

    const struct {
        int type, subtype, variant, arg1, arg2, result;
        const char *text, *description, *one, *two;
    } want[] = {
        {14, 15, 11, 5, 1, 0, "", "Guardar 5 en Var. Roja", "5", nullptr},
        {14, 10, 11, 1, 1, 1, "", "Var. Roja Igual Var. Roja Mas 1", nullptr, "1"},
        {15, 12, 10, 1, 10, 0, "Inicio", "Decision: Var. Roja Mayor a 10?", "10", "Inicio"},
        {15, 21, 11, 2, 1, 0, "Inicio", "Repetir Tanta Veces Como Indique", nullptr, "Inicio"},
        {13, 11, 10, 15, 0, 0, "", "Demora de", "15", nullptr},
        {13, 13, 13, 1, 0, 0, "", "Esperar Hasta que el Sensor de Tacto Este Presionado", nullptr, nullptr},
    };
    ASSERT_EQ(prog().ProgLength, 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(want[i].description);
        const GrafoRecord &r = prog().ProgGrafos[size_t(i + 1)];
        EXPECT_EQ(r.Type, want[i].type);
        EXPECT_EQ(r.Subtype, want[i].subtype);
        EXPECT_EQ(r.Variant, want[i].variant);
        EXPECT_EQ(r.Arg1, want[i].arg1);
        EXPECT_EQ(r.Arg2, want[i].arg2);
        EXPECT_EQ(r.Result, want[i].result);
        EXPECT_EQ(r.Text, QString::fromUtf8(want[i].text));
        EXPECT_FALSE(w->cell(i + 1)->pixmap().isNull());
        EXPECT_TRUE(w->cell(i + 1)->toolTip().startsWith(QString::fromUtf8(want[i].description)))
            << w->cell(i + 1)->toolTip().toStdString();
        EXPECT_EQ(w->lblOne(i + 1)->isHidden(), want[i].one == nullptr);
        if (want[i].one) {
            EXPECT_EQ(w->lblOne(i + 1)->text(), QString::fromUtf8(want[i].one));
        }
        EXPECT_EQ(w->lblTwo(i + 1)->isHidden(), want[i].two == nullptr);
        if (want[i].two) {
            EXPECT_EQ(w->lblTwo(i + 1)->text(), QString::fromUtf8(want[i].two));
        }
    }

    // The comparison modified in place: another constant, the same cell.
    modify(3);
    compare = activeWindow<blocks::formDecisionComparar>();
    ASSERT_NE(compare, nullptr);
    type(compare->constantEditor()->txtConst(), QStringLiteral("20"));
    ok(compare);
    EXPECT_EQ(prog().ProgLength, 7);
    EXPECT_EQ(prog().ProgGrafos[3].Arg2, 20);
    EXPECT_EQ(w->lblOne(3)->text(), QStringLiteral("20"));
    EXPECT_TRUE(w->cell(3)->toolTip().startsWith(QStringLiteral("Decision: Var. Roja Mayor a 20?")));

    const QByteArray source = generatedSource();
    EXPECT_FALSE(source.contains(";No Code for"));
    toolchain::assembleSource(source);
    EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
    EXPECT_TRUE(toolchain::tc().CompiDone);
    EXPECT_GT(toolchain::tc().ProgCounter, 2);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A target that names no label is accepted by its dialog; the build reports it.
    modify(4);
    repeat = activeWindow<blocks::formSaltosRepetir>();
    ASSERT_NE(repeat, nullptr);
    type(repeat->cmbEtiquetas()->lineEdit(), QStringLiteral("NADIE"));
    ok(repeat);
    EXPECT_EQ(prog().ProgGrafos[4].Text, QStringLiteral("NADIE"));
    toolchain::assembleSource(generatedSource());
    EXPECT_TRUE(toolchain::tc().CompiMessages.contains(QStringLiteral("NADIE")))
        << toolchain::tc().CompiMessages.toStdString();
}

// Insertar through a palette and the motor dialog, then a Reemplazar cancelled from
// panel 7; while each waits the block menu offers only its help and the tabs are shut.
TEST_F(BlocksFlow, InsertFromAPaletteAndCancelAReplace)
{
    EditorState &s = ed();
    for (int i = 1; i < 10; ++i)
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
    const QImage waitPicture = w->cell(3)->pixmap().toImage();
    command(3, "mnuGrafoInsert");
    EXPECT_EQ(panel(6)->text(), QStringLiteral("Editor: Insertar Antes"));
    EXPECT_EQ(panel(7)->text(), QStringLiteral("Cancelar Insertar"));
    EXPECT_TRUE(panel(7)->isVisible());
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(w->lblSubTags(0)->isEnabled());

    // Another block chosen meanwhile: only its help is offered.
    QTest::mouseClick(w->cell(6), Qt::LeftButton);
    QMenu *menu = frame->popupMenu(QStringLiteral("mnuGrafo"));
    ASSERT_TRUE(menu->isVisible());
    for (const char *item : {"mnuGrafoEliminar", "mnuGrafoModificar", "mnuGrafoReemplazar", "mnuGrafoInsert",
                             "mnuGrafoInsEsp"})
        EXPECT_FALSE(frame->menuAction(QString::fromUtf8(item))->isEnabled()) << item;
    EXPECT_TRUE(frame->menuAction(QStringLiteral("mnuGrafoAyuda"))->isEnabled());
    menu->hide();
    EXPECT_TRUE(marked(3));

    QPointer<blocks::BlockPalette> p = pressTool(0);
    ASSERT_NE(p, nullptr);
    clickCell(p, 0);
    blocks::formMotoresBasico *d = motorDialog();
    ASSERT_NE(d, nullptr);
    ok(d);
    EXPECT_EQ(active(), frame->formMainWindow());
    ASSERT_EQ(prog().ProgLength, 11);
    EXPECT_TRUE(prog().ProgGrafos[3].is(Motores, MotorAvanzar));
    EXPECT_EQ(w->cell(3)->toolTip(), QStringLiteral("Encender Motor(es) para Avanzar [0]"));
    EXPECT_EQ(w->lblTwo(3)->text(), QStringLiteral("AB"));
    EXPECT_FALSE(w->lblTwo(3)->isHidden());
    EXPECT_EQ(w->cell(4)->pixmap().toImage(), waitPicture);
    EXPECT_TRUE(w->cell(11)->toolTip().isEmpty());
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(panel(7)->isVisible());
    EXPECT_EQ(panel(6)->text(), QStringLiteral("Editor: Normal"));
    EXPECT_EQ(panel(4)->text(), QStringLiteral("Objetos:  11/ 11"));
    EXPECT_TRUE(w->lblSubTags(0)->isEnabled());

    command(5, "mnuGrafoReemplazar");
    EXPECT_EQ(panel(6)->text(), QStringLiteral("Editor: Reemplazar"));
    EXPECT_EQ(panel(7)->text(), QStringLiteral("Cancelar Reemplazar"));
    EXPECT_TRUE(marked(5));
    QTest::mouseClick(panel(7), Qt::LeftButton);
    EXPECT_FALSE(s.Pending.has_value());
    EXPECT_FALSE(panel(7)->isVisible());
    EXPECT_EQ(panel(6)->text(), QStringLiteral("Editor: Normal"));
    EXPECT_FALSE(marked(5));
    EXPECT_EQ(prog().ProgLength, 11);
    EXPECT_TRUE(prog().ProgGrafos[5].is(Esperas, EsperaSegundos));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A block dialog stays open while the wheel scrolls the grid under it: its OK stores
// the block it shows into the record it was opened on, or appends that block.
TEST_F(BlocksFlow, DialogsKeepTheirBlockWhileTheGridScrolls)
{
    EditorState &s = ed();
    for (int i = 1; i < 45; ++i)
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
    for (int i = 1; i < 45; ++i)
        prog().ProgGrafos[i].Arg1 = int16_t(i);
    RedrawGrid();
    ASSERT_EQ(view(), std::make_pair(3, 21)); // rows 4 to 7
    const auto type = [](QLineEdit *t, const QString &text) {
        t->selectAll();
        QTest::keyClicks(t, text);
    };

    modify(0);
    auto *time = activeWindow<blocks::formEsperaTiempo>();
    ASSERT_NE(time, nullptr);
    type(time->constantEditor()->txtConst(), QStringLiteral("77"));
    wheel(2);
    EXPECT_EQ(view(), std::make_pair(1, 7));
    EXPECT_EQ(active(), common::childFrame(time));
    // The mark stays on record 21, now in cell 14.
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(14));
    QTest::keyClick(time->constantEditor()->txtConst(), Qt::Key_Return);
    settle();
    EXPECT_EQ(active(), frame->formMainWindow());
    for (int i = 1; i < 45; ++i)
        EXPECT_EQ(prog().ProgGrafos[i].Arg1, i == 21 ? 77 : i) << i;
    EXPECT_EQ(prog().ProgGrafos[7].Type, Esperas);
    EXPECT_EQ(prog().ProgLength, 45);
    EXPECT_EQ(w->lblOne(14)->text(), QStringLiteral("77"));
    EXPECT_EQ(w->lblOne(0)->text(), QStringLiteral("7"));
    for (int c = 0; c < kGridCells; ++c)
        EXPECT_FALSE(marked(c)) << c;
    // Scrolled away and back, the stored block shows from the picture store.
    wheel(-1);
    wheel(1);
    EXPECT_EQ(w->lblOne(14)->text(), QStringLiteral("77"));

    // Modified out of view: stored all the same, and shown once it is in view.
    modify(2); // record 9
    time = activeWindow<blocks::formEsperaTiempo>();
    ASSERT_NE(time, nullptr);
    type(time->constantEditor()->txtConst(), QStringLiteral("99"));
    wheel(-2);
    EXPECT_EQ(view(), std::make_pair(3, 21));
    for (int c = 0; c < kGridCells; ++c)
        EXPECT_FALSE(marked(c)) << c;
    ok(time);
    EXPECT_EQ(prog().ProgGrafos[9].Arg1, 99);
    EXPECT_EQ(prog().ProgGrafos[30].Arg1, 30);
    wheel(2);
    EXPECT_EQ(w->lblOne(2)->text(), QStringLiteral("99"));
    EXPECT_FALSE(marked(2));

    // A new block's dialog appends the block it shows.
    wheel(1); // rows 1 to 4
    clickCell(pressTool(4), 2);
    auto *load = activeWindow<blocks::formCalculoCarga>();
    ASSERT_NE(load, nullptr);
    type(load->constantEditor()->txtConst(), QStringLiteral("55"));
    wheel(-2);
    EXPECT_EQ(active(), common::childFrame(load));
    ok(load);
    ASSERT_EQ(prog().ProgLength, 46);
    const GrafoRecord &added = prog().ProgGrafos[45];
    EXPECT_TRUE(added.is(Calculo, CalcCarga));
    EXPECT_EQ(added.Arg1, 55);
    EXPECT_EQ(prog().ProgGrafos[44].Arg1, 44);
    EXPECT_EQ(s.ScrollOffset[0], 21);
    EXPECT_EQ(w->lblOne(24)->text(), QStringLiteral("55"));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// While Insertar waits the grid stands still, and so does the thumb of its scroll bar:
// after "Cancelar Insertar" the next notch moves the view one row from where it is.
TEST_F(BlocksFlow, ThumbStaysWithTheGridWhileAnInsertWaits)
{
    for (int i = 1; i < 45; ++i)
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
    wheel(2);
    ASSERT_EQ(view(), std::make_pair(1, 7));
    command(3, "mnuGrafoInsert");
    ASSERT_TRUE(ed().Pending.has_value());
    wheel(2);
    EXPECT_EQ(view(), std::make_pair(1, 7));
    wheel(-2);
    EXPECT_EQ(view(), std::make_pair(1, 7));
    // A drag of the thumb, released.
    w->scrbarGrafo()->setSliderDown(true);
    w->scrbarGrafo()->setSliderPosition(3);
    w->scrbarGrafo()->setSliderDown(false);
    EXPECT_EQ(view(), std::make_pair(1, 7));
    EXPECT_EQ(w->scrbarGrafo()->sliderPosition(), 1);
    QTest::mouseClick(panel(7), Qt::LeftButton);
    EXPECT_FALSE(ed().Pending.has_value());
    EXPECT_EQ(view(), std::make_pair(1, 7));
    wheel(-1);
    EXPECT_EQ(view(), std::make_pair(2, 14));
    EXPECT_EQ(w->lblFilas(0)->text(), QStringLiteral("3"));
}

// A subroutine deleted from its start block: the later one takes its number and tab,
// the main program is shown with its own scroll bar.
TEST_F(BlocksFlow, DeletedSubroutineGivesItsTabToTheNext)
{
    EditorState &s = ed();
    ASSERT_TRUE(common::writeWholeFile(folder.file(QStringLiteral("subs.gtf")),
                                       *common::readWholeFile(testing_support::fixture(
                                           QStringLiteral("programs/main_and_two_subs.gtf"))))
                    .ok());
    ASSERT_TRUE(OpenProgram(QStringLiteral("subs.gtf")));
    ASSERT_EQ(w->lblSubTags(2)->text(), QStringLiteral("Luces"));
    QTest::mouseClick(w->lblSubTags(1), Qt::LeftButton);
    ASSERT_EQ(prog().ActiveSheet, 1);
    msgs.answer(common::MsgAnswer::Yes);
    command(0, "mnuGrafoEliminar");
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(prog().SubroutineCount, 1);
    EXPECT_EQ(prog().ActiveSheet, 0);
    EXPECT_EQ(w->lblSubTags(1)->text(), QStringLiteral("Luces"));
    EXPECT_TRUE(w->lblSubTags(1)->isVisible());
    EXPECT_FALSE(w->lblSubTags(2)->isVisible());
    EXPECT_EQ(w->lblSubTags(0)->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_NE(w->lblSubTags(1)->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w->scrbarGrafo()->maximum(), s.SheetScrollMax[0]);
    EXPECT_EQ(w->scrbarGrafo()->value(), s.ScrollOffset[0] / 7);
    EXPECT_EQ(w->cell(0)->toolTip(), prog().ProgGrafos[s.ScrollOffset[0]].Description.trimmed());
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  130/ 135"));
    EXPECT_TRUE(s.ProgramChanged);

    QTest::mouseClick(w->lblSubTags(1), Qt::LeftButton);
    EXPECT_EQ(prog().ActiveSheet, 1);
    EXPECT_EQ(prog().SubGrafos[1][1].Type, Salidas);
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 0);
}

// Quick help: the block's text from the loaded library, the cell marked while it is
// open; "Cerrar" and a click elsewhere close it alike.
TEST_F(BlocksFlow, QuickHelpOfABlock)
{
    EditorState &s = ed();
    const QString lib = folder.file(QStringLiteral("ayuda.lib"));
    const QString longText = QStringLiteral("Un texto largo que ocupa varias lineas de la ventana. ").repeated(6);
    ASSERT_TRUE(common::writeWholeFile(lib, "HLP 10 10 10\r\nAvanzar|Mueve los\r\ndos motores.\xA1\r\n"
                                            "HLP 10 17 10\r\n" + longText.toLatin1() + "\xA1\r\nEND\r\n")
                    .ok());
    app::installLibraryLoader();
    ASSERT_TRUE(toolchain::loadCompLib(lib).ok());
    commit(Motores, MotorAvanzar, MotoresAB, "AB");
    commit(Separador, 0, 10, "");
    commit(Motores, MotorApagar, MotoresAB, "AB");
    struct Case {
        int cell;
        QString text;
        bool byButton;
    };
    const Case cases[] = {
        {1, QStringLiteral("Avanzar\nMueve losdos motores."), true},
        {1, QStringLiteral("Avanzar\nMueve losdos motores."), false},
        {2, QStringLiteral("No Hay Ayuda Disponible para este Grafo"), true},
        {3, longText, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell << (c.byButton ? " Cerrar" : " elsewhere"));
        command(c.cell, "mnuGrafoAyuda");
        QPointer<QMdiSubWindow> sub = active();
        ASSERT_NE(sub, nullptr);
        auto *help = qobject_cast<formMenuQuickHelp *>(sub->widget());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(sub->windowTitle(), QStringLiteral("Ayuda Rapida"));
        EXPECT_EQ(help->lblHelpItem()->text(), c.text);
        // The whole text shows.
        QLabel *text = help->lblHelpItem();
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        EXPECT_EQ(help->cmdOk()->text(), QStringLiteral("Cerrar"));
        EXPECT_TRUE(help->cmdOk()->isDefault());
        EXPECT_FALSE(help->findChild<QLabel *>(QStringLiteral("imgGrafo"))->pixmap().isNull());
        EXPECT_TRUE(marked(c.cell));
        EXPECT_EQ(s.GrafoBuffer.Type, prog().ProgGrafos[c.cell].Type);
        // Centred over the workspace.
        const QRect area = frame->formMainWindow()->geometry();
        EXPECT_LE(std::abs(sub->geometry().center().x() - area.center().x()), 1);
        EXPECT_LE(std::abs(sub->geometry().center().y() - area.center().y()), 1);
        if (c.byButton)
            QTest::mouseClick(help->cmdOk(), Qt::LeftButton);
        else
            frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
        settle();
        EXPECT_TRUE(sub.isNull());
        EXPECT_FALSE(marked(c.cell));
        // The block stays in the buffer once the window is gone.
        EXPECT_EQ(s.GrafoBuffer.Type, prog().ProgGrafos[c.cell].Type);
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// The start block's dialog is a block dialog like the others: its caption, its options
// in their order, its caption over the picture, OK writing record 0 and the tooltip,
// Cancel and loss of activation writing nothing.
TEST_F(BlocksFlow, TheStartBlockDialog)
{
    const auto openStart = [this] {
        QTest::mouseClick(w->cell(0), Qt::LeftButton);
        return activeWindow<blocks::formSaltoInicioProg>();
    };
    QPointer<blocks::formSaltoInicioProg> d = openStart();
    ASSERT_NE(d, nullptr);
    QMdiSubWindow *sub = common::childFrame(d);
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Modo de Inicio de Programa"));
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(sub->pos(), QPoint(200, 200));
    EXPECT_EQ(d->optTouchEna()->text(),
              QStringLiteral("Habilitar el sensor tacil (desactiva la tecla de apagado/encendido)"));
    EXPECT_EQ(d->optNormal()->text(), QStringLiteral("Inicio normal"));
    EXPECT_LT(d->optTouchEna()->geometry().bottom(), d->optNormal()->geometry().top());
    EXPECT_TRUE(d->optNormal()->isChecked());
    EXPECT_EQ(d->Label1()->text(), QStringLiteral("Inicio"));
    EXPECT_TRUE(d->Label1()->font().bold());
    EXPECT_TRUE(d->imgGrafo()->geometry().contains(d->Label1()->geometry()));
    const QImage start = blockPicture(BlockList::Saltos, 1);
    EXPECT_EQ(d->imgGrafo()->pixmap().toImage(), QPixmap::fromImage(start).toImage());
    EXPECT_GE(d->imgGrafo()->width(), start.width());
    EXPECT_GE(d->imgGrafo()->height(), start.height());
    for (QWidget *c : {static_cast<QWidget *>(d->optTouchEna()), static_cast<QWidget *>(d->optNormal())})
        EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString();

    // Losing activation is Cancel: nothing written.
    const int16_t toolState = ed().ToolState;
    QTest::mouseClick(d->optTouchEna(), Qt::LeftButton, {}, QPoint(6, d->optTouchEna()->height() / 2));
    frame->mdiArea()->setActiveSubWindow(frame->formMainWindow());
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioNormal);
    EXPECT_EQ(ed().ToolState, toolState);
    EXPECT_FALSE(ed().ProgramChanged);

    d = openStart();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->optTouchEna(), Qt::LeftButton, {}, QPoint(6, d->optTouchEna()->height() / 2));
    ok(d);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioConTacto);
    EXPECT_EQ(prog().ProgGrafos[0].Description, QStringLiteral("Inicio de programa (Habilita el sensor tactil) [2]"));
    EXPECT_EQ(w->cell(0)->toolTip(), QStringLiteral("Inicio de programa (Habilita el sensor tactil) [2]"));
    EXPECT_EQ(ed().ToolState, toolState);
    // An edit like any other: Nuevo then asks before it is lost.
    EXPECT_TRUE(ed().ProgramChanged);
    msgs.answer(common::MsgAnswer::Cancel);
    frame->mnuFileNuevo_Click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"));
    EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioConTacto);

    // A touch start opens with its option chosen; Cancel keeps it.
    d = openStart();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->optTouchEna()->isChecked());
    QTest::mouseClick(d->optNormal(), Qt::LeftButton, {}, QPoint(6, d->optNormal()->height() / 2));
    QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioConTacto);
}

// Nuevo and Abrir close every palette and block dialog as Cancel does before they
// replace the program: none of them can commit into the new one.
TEST_F(BlocksFlow, NewAndOpenCloseTheBlockWindowsFirst)
{
    enum Window { Palette, NewDialog, ModifyDialog, StartDialog };
    struct Case {
        const char *what;
        Window window;
        bool open; // Abrir, else Nuevo
    };
    const Case cases[] = {
        {"palette, Nuevo", Palette, false},        {"palette, Abrir", Palette, true},
        {"new dialog, Nuevo", NewDialog, false},   {"new dialog, Abrir", NewDialog, true},
        {"modify dialog, Nuevo", ModifyDialog, false}, {"modify dialog, Abrir", ModifyDialog, true},
        {"start dialog, Nuevo", StartDialog, false}, {"start dialog, Abrir", StartDialog, true},
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(first);
        first = false;
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
        QPointer<QWidget> window;
        switch (c.window) {
        case Palette: window = pressTool(0); break;
        case NewDialog: {
            QPointer<blocks::BlockPalette> p = pressTool(0);
            ASSERT_NE(p, nullptr);
            clickCell(p, 0);
            window = motorDialog();
            break;
        }
        case ModifyDialog:
            commit(Motores, MotorAvanzar, MotoresAB, "AB");
            modify(3);
            window = motorDialog();
            EXPECT_TRUE(marked(3));
            break;
        case StartDialog:
            QTest::mouseClick(w->cell(0), Qt::LeftButton);
            window = activeWindow<blocks::formSaltoInicioProg>();
            break;
        }
        ASSERT_NE(window, nullptr);
        ed().ProgramChanged = false;
        ASSERT_NO_FATAL_FAILURE(replaceProgram(c.open));
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(prog().ProgLength, 1);
        EXPECT_EQ(prog().ProgGrafos[1].Type, Vacio);
        EXPECT_FALSE(marked(3));
        EXPECT_EQ(prog().ProgGrafos[0].Variant, InicioNormal);
        EXPECT_TRUE(msgs.shown.isEmpty());
    }
}

// Nuevo and Abrir give up a waiting Insertar or Reemplazar: the next block goes to the
// end of the new program, not before or over a block of the old one.
TEST_F(BlocksFlow, NewAndOpenGiveUpAWaitingInsertOrReplace)
{
    struct Case {
        const char *what;
        const char *item;
        bool open; // Abrir, else Nuevo
    };
    const Case cases[] = {
        {"Insertar, Nuevo", "mnuGrafoInsert", false},
        {"Reemplazar, Nuevo", "mnuGrafoReemplazar", false},
        {"Insertar, Abrir", "mnuGrafoInsert", true},
        {"Reemplazar, Abrir", "mnuGrafoReemplazar", true},
    };
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh(first);
        first = false;
        for (int i = 1; i < 5; ++i)
            commit(Esperas, EsperaSegundos, TiempoConstante, "");
        command(3, c.item);
        ASSERT_TRUE(ed().Pending.has_value());
        ed().ProgramChanged = false;
        ASSERT_NO_FATAL_FAILURE(replaceProgram(c.open));
        EXPECT_FALSE(ed().Pending.has_value());
        EXPECT_EQ(ed().EditorMode, kEditorNormal);
        EXPECT_EQ(panel(6)->text(), QStringLiteral("Editor: Normal"));
        EXPECT_FALSE(panel(7)->isVisible());
        EXPECT_FALSE(marked(3));
        commit(Motores, MotorAvanzar, MotoresAB, "AB");
        EXPECT_EQ(prog().ProgLength, 2);
        EXPECT_TRUE(prog().ProgGrafos[1].is(Motores, MotorAvanzar));
        EXPECT_TRUE(msgs.shown.isEmpty());
    }
}

// A dialog that somehow outlived its program still commits nothing into the next.
TEST_F(BlocksFlow, ADialogCommitsOnlyIntoItsOwnProgram)
{
    QPointer<blocks::formMotoresBasico> d = newMotorDialog();
    ASSERT_NE(d, nullptr);
    ed().closeBlockWindows = nullptr;
    frame->mnuFileNuevo_Click();
    ASSERT_NE(d, nullptr);
    ok(d);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(prog().ProgLength, 1);
    EXPECT_EQ(prog().ProgGrafos[1].Type, Vacio);
}

// Every caption and picture of the motor dialog and of the grid shows whole: the help
// line of both motors, the preview's right border, a display pattern of five LEDs.
TEST_F(BlocksFlow, CaptionsAndPicturesShowWhole)
{
    QPointer<blocks::formMotoresBasico> d = newMotorDialog();
    ASSERT_NE(d, nullptr);
    const QImage preview = d->imgGrafo()->pixmap().toImage();
    EXPECT_GE(d->imgGrafo()->width(), preview.width());
    EXPECT_GE(d->imgGrafo()->height(), preview.height());
    for (int motor = 0; motor < 2; ++motor) {
        QTest::mouseClick(d->chkMotor(motor), Qt::LeftButton, {}, QPoint(6, d->chkMotor(motor)->height() / 2));
        QLabel *help = d->lblQuickHelp();
        SCOPED_TRACE(help->text().toStdString());
        EXPECT_TRUE(help->text().endsWith(motor == 0 ? QStringLiteral("Encender") : QStringLiteral("Sin Cambio")));
        EXPECT_LE(help->heightForWidth(help->width()), help->height());
        EXPECT_TRUE(help->parentWidget()->rect().contains(help->geometry()));
        EXPECT_TRUE(d->rect().contains(help->parentWidget()->geometry()));
    }
    QTest::mouseClick(d->cmdCancel(), Qt::LeftButton);
    settle();

    commit(Salidas, SalidaPantalla, CargarPorConstante, "10101");
    QLabel *pattern = w->lblTwo(1);
    ASSERT_FALSE(pattern->isHidden());
    EXPECT_EQ(pattern->text(), QStringLiteral("10101"));
    EXPECT_GE(pattern->width(), pattern->fontMetrics().horizontalAdvance(pattern->text()));
}

// A route drawn in the recorder from motors cell 6 becomes one path block whose source
// drives it; "Modificar" records it anew in the same cell.
TEST_F(BlocksFlow, RecordedRouteFromThePaletteCompiles)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    // The mouse over the recorder at a pixel of its drawing area, and a click there.
    const auto click = [](blocks::formMotorTour *r, QPoint px) {
        QMouseEvent e(QEvent::MouseMove, QPointF(px), r->mapToGlobal(QPointF(px)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(r, &e);
        QTest::mouseClick(r, Qt::LeftButton, {}, px);
    };
    clickCell(pressTool(0), 6);
    auto *r = activeWindow<blocks::formMotorTour>();
    ASSERT_NE(r, nullptr);
    click(r, {352, 144}); // up, 2 s
    click(r, {409, 144}); // right, 1 s
    r->mnuLuzOff_Click();
    click(r, {409, 172}); // down, 0.5 s in the dark
    ok(r);
    ASSERT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Arg1, 4);
    EXPECT_FALSE(w->cell(1)->pixmap().isNull());
    EXPECT_TRUE(w->cell(1)->toolTip().startsWith(QStringLiteral("Ejecutar Recorrido (Camino 1)")))
        << w->cell(1)->toolTip().toStdString();

    const QByteArray source = generatedSource();
    EXPECT_TRUE(source.contains(";Ejecutar Recorrido (Camino 1)")) << source.toStdString();
    EXPECT_FALSE(source.contains(";No Code for"));
    const qsizetype up = source.indexOf("WAITD  20"), right = source.indexOf("WAITD  10"),
                    off = source.indexOf("LUZOFF"), down = source.indexOf("WAITD  5");
    EXPECT_TRUE(up > 0 && up < right && right < off && off < down) << source.toStdString();
    toolchain::assembleSource(source);
    EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");

    msgs.answer(common::MsgAnswer::Ok);
    modify(1);
    r = activeWindow<blocks::formMotorTour>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(active()->windowTitle(), QString::fromUtf8("Herramienta para Diseñar Recorridos [Modificar]"));
    EXPECT_FALSE(marked(1));
    click(r, {300, 256}); // left
    ok(r);
    EXPECT_EQ(prog().ProgLength, 2);
    EXPECT_EQ(prog().ProgGrafos[1].Arg1, 1);
    EXPECT_EQ(prog().ProgGrafos[1].Payload[2], 14);
}

// A pupil's program from the jumps, inputs and outputs palettes: a label and a jump
// back to it, a new subroutine with its own sheet and tab called from the main sheet,
// the light sensor read into a variable shown on the LEDs. It saves, opens again byte
// for byte and compiles with the shipped library.
TEST_F(BlocksFlow, LabelsSubroutineInputAndLedsFromThePalettes)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    testing_support::FakeFileChooser files;
    const auto pick = [](blocks::OperandList *l, int item) {
        l->setCurrentIndex(item - 1);
        emit l->activated(item - 1);
    };
    const auto dialog = [this](int tool, int cell) {
        clickCell(pressTool(tool), cell);
        return activeWindow<blocks::BlockDialog>();
    };
    const auto name = [this](blocks::NameDialog *d, const char *text) {
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->txtEtiqueta(), QString::fromUtf8(text));
        ok(d);
    };
    const auto target = [this](blocks::formSaltoSaltar *d, const char *text) {
        ASSERT_NE(d, nullptr);
        const int i = d->cmbEtiquetas()->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0);
        d->cmbEtiquetas()->setCurrentIndex(i);
        emit d->cmbEtiquetas()->activated(i);
        ok(d);
    };

    name(qobject_cast<blocks::formSaltoNuevaEtiq *>(dialog(6, 0)), "VUELTA");
    auto *light = qobject_cast<blocks::InputDialog *>(dialog(2, 0));
    ASSERT_NE(light, nullptr);
    pick(light->icmbMode(), 2);
    pick(light->icmbArgOne(), 2);
    ok(light);
    auto *leds = qobject_cast<blocks::formSalidaPantalla *>(dialog(1, 0));
    ASSERT_NE(leds, nullptr);
    pick(leds->icmbArgOne(), 2);
    ok(leds);
    ASSERT_EQ(prog().ProgLength, 4);

    // The new subroutine: its sheet and tab appear, with its start block alone.
    name(qobject_cast<blocks::formSaltoNuevaSub *>(dialog(6, 2)), "GIRO");
    EXPECT_EQ(prog().ActiveSheet, 1);
    EXPECT_EQ(prog().SubLength[1], 1);
    EXPECT_TRUE(w->lblSubTags(1)->isVisible());
    EXPECT_EQ(w->lblSubTags(1)->text(), QStringLiteral("GIRO"));
    EXPECT_EQ(w->lblSubTags(1)->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_NE(w->lblSubTags(0)->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(w->cell(0)->pixmap().isNull());
    EXPECT_EQ(w->lblTwo(0)->text(), QStringLiteral("GIRO"));
    EXPECT_TRUE(w->cell(1)->toolTip().isEmpty());
    EXPECT_EQ(w->scrbarGrafo()->value(), 0);
    EXPECT_EQ(w->scrbarGrafo()->maximum(), 0);
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  1/ 5"));
    auto *front = qobject_cast<blocks::formSalidaLuces *>(dialog(1, 1));
    ASSERT_NE(front, nullptr);
    pick(front->icmbArgOne(), 6);
    ok(front);
    clickCell(pressTool(6), 4); // the end of the subroutine
    ASSERT_EQ(prog().SubLength[1], 3);

    QTest::mouseClick(w->lblSubTags(0), Qt::LeftButton);
    ASSERT_EQ(prog().ActiveSheet, 0);
    target(qobject_cast<blocks::formSaltoSaltar *>(dialog(6, 3)), "GIRO");
    target(qobject_cast<blocks::formSaltoSaltar *>(dialog(6, 1)), "VUELTA");
    ASSERT_TRUE(msgs.shown.isEmpty());

    const struct {
        int type, subtype, variant, arg1;
        const char *text;
    } main[] = {{17, 11, 10, 0, "VUELTA"}, {12, 10, 11, 2, ""}, {11, 11, 10, 2, "---"},
                {17, 14, 10, 1, "GIRO"},   {17, 12, 10, 1, "VUELTA"}};
    ASSERT_EQ(prog().ProgLength, 6);
    for (int i = 0; i < 5; ++i) {
        const GrafoRecord &r = prog().ProgGrafos[size_t(i + 1)];
        SCOPED_TRACE(r.Description.toStdString());
        EXPECT_EQ(r.Type, main[i].type);
        EXPECT_EQ(r.Subtype, main[i].subtype);
        EXPECT_EQ(r.Variant, main[i].variant);
        EXPECT_EQ(r.Arg1, main[i].arg1);
        EXPECT_EQ(r.Text, QString::fromUtf8(main[i].text));
        EXPECT_FALSE(w->cell(i + 1)->pixmap().isNull());
    }
    EXPECT_EQ(w->lblTwo(5)->text(), QStringLiteral("VUELTA"));
    EXPECT_TRUE(prog().SubGrafos[1][1].is(Salidas, SalidaLuz));
    EXPECT_EQ(prog().SubGrafos[1][1].Variant, Encender);

    files.result(folder.file(QStringLiteral("vuelta.gtf")));
    ASSERT_TRUE(SaveProgram(true));
    const QByteArray saved = *common::readWholeFile(folder.file(QStringLiteral("vuelta.gtf")));
    ASSERT_TRUE(OpenProgram(QStringLiteral("vuelta.gtf")));
    EXPECT_EQ(prog().SubroutineCount, 1);
    EXPECT_EQ(w->lblSubTags(1)->text(), QStringLiteral("GIRO"));
    files.result(folder.file(QStringLiteral("otra.gtf")));
    ASSERT_TRUE(SaveProgram(true));
    EXPECT_EQ(*common::readWholeFile(folder.file(QStringLiteral("otra.gtf"))), saved);

    const QByteArray source = generatedSource();
    EXPECT_FALSE(source.contains(";No Code for"));
    toolchain::assembleSource(source);
    EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
    EXPECT_TRUE(toolchain::tc().CompiDone);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A beep, the OK sound, a variable sent to the PC and a melody from the piano, as a pupil
// makes them; modified in place, saved, opened byte for byte and built into the tones
// the encoder gives.
TEST_F(BlocksFlow, SoundsMessageAndMelodyFromThePalettes)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    const auto dialog = [this](int cell) {
        clickCell(pressTool(1), cell);
        return activeWindow<blocks::BlockDialog>();
    };
    auto *beep = qobject_cast<blocks::formSalidaSonido *>(dialog(2));
    ASSERT_NE(beep, nullptr);
    ok(beep); // 440 Hz, 100 ms, volume 20 as it opens
    beep = qobject_cast<blocks::formSalidaSonido *>(dialog(2));
    ASSERT_NE(beep, nullptr);
    beep->icmbArgOne()->setCurrentIndex(2);
    emit beep->icmbArgOne()->activated(2);
    ok(beep);
    auto *message = qobject_cast<blocks::formSalidaMensaje *>(dialog(4));
    ASSERT_NE(message, nullptr);
    ok(message);
    auto *melody = qobject_cast<blocks::formSalidaSonidoTour *>(dialog(3));
    ASSERT_NE(melody, nullptr);
    for (int key : {0, 4, 7}) {
        QTest::mouseClick(melody->optTonos(key), Qt::LeftButton);
        QTest::mouseClick(melody->cmdAdd(), Qt::LeftButton);
    }
    ok(melody);
    ASSERT_TRUE(msgs.shown.isEmpty());
    ASSERT_EQ(prog().ProgLength, 5);

    const struct {
        int variant, arg1, arg2, result;
        const char *description;
    } want[] = {
        {11, 100, 440, 20, "Sonido"},
        {16, 100, 440, 20, "Sonido"},
        {10, 1, 129, 0, "Enviar"},
        {14, 3, 0, 0, "Reproducir Melodia"},
    };
    for (int i = 0; i < 4; ++i) {
        const GrafoRecord &r = prog().ProgGrafos[size_t(i + 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.Type, Salidas);
        EXPECT_EQ(r.Variant, want[i].variant);
        EXPECT_EQ(r.Arg1, want[i].arg1);
        EXPECT_EQ(r.Arg2, want[i].arg2);
        EXPECT_EQ(r.Result, want[i].result);
        EXPECT_FALSE(w->cell(i + 1)->pixmap().isNull());
        EXPECT_TRUE(w->cell(i + 1)->toolTip().contains(QString::fromUtf8(want[i].description)))
            << w->cell(i + 1)->toolTip().toStdString();
    }
    const PayloadBytes &tone = prog().ProgGrafos[1].Payload;
    EXPECT_EQ(std::vector<int>(tone.begin(), tone.begin() + 4), (std::vector<int>{0, 44, 88, 196}));
    EXPECT_EQ(prog().ProgGrafos[4].Text, QStringLiteral("Melodia 1"));

    // The beep modified in place: 1000 Hz.
    modify(1);
    beep = activeWindow<blocks::formSalidaSonido>();
    ASSERT_NE(beep, nullptr);
    beep->cmbTonos()->lineEdit()->selectAll();
    QTest::keyClicks(beep->cmbTonos()->lineEdit(), QStringLiteral("1000"));
    ok(beep);
    ASSERT_EQ(prog().ProgLength, 5);
    EXPECT_EQ(prog().ProgGrafos[1].Arg2, 1000);
    EXPECT_EQ(prog().ProgGrafos[1].Payload[1], 100); // 100 periods in 100 ms
    EXPECT_TRUE(w->cell(1)->toolTip().contains(QStringLiteral("1000"))) << w->cell(1)->toolTip().toStdString();

    testing_support::FakeFileChooser files;
    files.result(folder.file(QStringLiteral("sonidos")));
    ASSERT_TRUE(SaveProgram(false));
    const std::vector<GrafoRecord> made(prog().ProgGrafos.begin(), prog().ProgGrafos.begin() + 5);
    const QByteArray saved = *common::readWholeFile(folder.file(QStringLiteral("sonidos.gtf")));
    ASSERT_TRUE(OpenProgram(QStringLiteral("sonidos.gtf")));
    for (int i = 1; i < 5; ++i) {
        const GrafoRecord &r = prog().ProgGrafos[size_t(i)];
        EXPECT_EQ(r.Payload, made[size_t(i)].Payload) << i;
        EXPECT_EQ(r.Arg1, made[size_t(i)].Arg1) << i;
        EXPECT_EQ(r.Text, made[size_t(i)].Text) << i;
    }
    files.result(folder.file(QStringLiteral("otra")));
    ASSERT_TRUE(SaveProgram(true));
    EXPECT_EQ(*common::readWholeFile(folder.file(QStringLiteral("otra.gtf"))), saved);

    const QByteArray source = generatedSource();
    EXPECT_FALSE(source.contains(";No Code for"));
    const auto tones = [](const PayloadBytes &p, int group) {
        QByteArray line("TONE  ");
        for (int i = 0; i < 4; ++i)
            line += (i ? ", " : "") + QByteArray::number(p[size_t(4 * group + i)]);
        return line;
    };
    EXPECT_TRUE(source.contains(tones(prog().ProgGrafos[1].Payload, 0))) << source.toStdString();
    for (int note = 0; note < 3; ++note)
        EXPECT_TRUE(source.contains(tones(prog().ProgGrafos[4].Payload, note))) << note;
    toolchain::assembleSource(source);
    EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
    EXPECT_TRUE(toolchain::tc().CompiDone);
}

// A target typed with a separator, a comment's ";" or a control character, in each of
// the four target windows, names the label made with the same typed name. The source
// keeps the whole name on its line, so the jump goes there and not to the label named
// by the part before it, which stands beside it as a decoy; a jump from a program file
// that still holds the typed name is written the same way.
TEST_F(BlocksFlow, TypedTargetsNameTheLabelOfTheSameName)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    const auto dialog = [this](int tool, int cell) {
        clickCell(pressTool(tool), cell);
        return activeWindow<blocks::BlockDialog>();
    };
    // Typed as the user types; a control character can only come pasted.
    const auto put = [](QLineEdit *t, const QString &text) {
        if (text.contains(u'\t')) {
            t->setText(text);
            return;
        }
        t->selectAll();
        QTest::keyClicks(t, text);
    };
    const auto name = [&](int cell, const QString &text) {
        auto *d = qobject_cast<blocks::NameDialog *>(dialog(6, cell));
        ASSERT_NE(d, nullptr);
        put(d->txtEtiqueta(), text);
        ok(d);
    };
    const auto target = [&](blocks::BlockDialog *d, blocks::JumpTargetCombo *c, const QString &text) {
        put(c->lineEdit(), text);
        ok(d);
    };
    const auto code = [](const QByteArray &line) {
        const qsizetype semi = line.indexOf(';');
        return (semi < 0 ? line : line.left(semi)).trimmed();
    };
    const auto address = [](const char *label) -> std::optional<int32_t> {
        const toolchain::ToolchainState &t = toolchain::tc();
        for (int i = 0; i < t.AsmLabelCount; ++i)
            if (t.AsmLabels[size_t(i)].Name.compare(QString::fromLatin1(label), Qt::CaseInsensitive) == 0)
                return t.AsmLabels[size_t(i)].Value;
        return std::nullopt;
    };

    const char *const separators[] = {";", ",", ":", " ", "\t"};
    bool first = true;
    for (const char *sep : separators) {
        fresh(first);
        first = false;
        const QString typed = QStringLiteral("X") + QString::fromLatin1(sep) + QStringLiteral("Y");
        const QString typedSub = QStringLiteral("S") + QString::fromLatin1(sep) + QStringLiteral("T");
        SCOPED_TRACE(typed.toStdString());

        // Subroutines "S" and the typed one, each closed; then, on the main sheet, the
        // label "X", a wait and the typed label.
        for (const QString &sub : {QStringLiteral("S"), typedSub}) {
            name(2, sub);
            clickCell(pressTool(6), 4);
            QTest::mouseClick(w->lblSubTags(0), Qt::LeftButton);
        }
        ASSERT_EQ(prog().SubroutineNames[2].Name, QStringLiteral("S_T"));
        name(0, QStringLiteral("X"));
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
        name(0, typed);
        ASSERT_EQ(prog().LabelNames[0][2].Name, QStringLiteral("X_Y"));

        auto *call = qobject_cast<blocks::formSaltoSaltar *>(dialog(6, 3));
        ASSERT_NE(call, nullptr);
        target(call, call->cmbEtiquetas(), typedSub);
        auto *compare = qobject_cast<blocks::formDecisionComparar *>(dialog(5, 4));
        ASSERT_NE(compare, nullptr);
        target(compare, compare->cmbEtiquetas(), typed);
        auto *repeat = qobject_cast<blocks::formSaltosRepetir *>(dialog(6, 5));
        ASSERT_NE(repeat, nullptr);
        target(repeat, repeat->cmbEtiquetas(), typed);
        auto *jump = qobject_cast<blocks::formSaltoSaltar *>(dialog(6, 1));
        ASSERT_NE(jump, nullptr);
        target(jump, jump->cmbEtiquetas(), typed);
        // A jump is followed by a label.
        name(0, QStringLiteral("FIN"));
        commit(Saltos, SaltarEtiqueta, 10, typed.toLatin1().constData());
        for (const auto &m : msgs.shown)
            ADD_FAILURE() << m.title.toStdString() << ": " << m.text.toStdString();
        ASSERT_EQ(prog().ProgLength, 10);
        for (int i = 4; i <= 7; ++i)
            EXPECT_EQ(prog().ProgGrafos[size_t(i)].Text, QString::fromLatin1(i == 4 ? "S_T" : "X_Y")) << i;
        EXPECT_EQ(prog().ProgGrafos[9].Text, typed);

        const QByteArray source = generatedSource();
        toolchain::assembleSource(source);
        EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
        EXPECT_TRUE(toolchain::tc().CompiDone);
        // Only the decoys' own lines name "X" and "S"; every jump and the call name the
        // whole typed name.
        QByteArrayList toDecoy, toTyped;
        static const QRegularExpression decoy(QStringLiteral("\\b(C0_X|S_S)\\b"));
        for (const QByteArray &line : source.split('\n')) {
            const QByteArray c = code(line);
            if (decoy.match(QString::fromLatin1(c)).hasMatch())
                toDecoy << c;
            if (c.contains("C0_X_Y") || c.contains("S_S_T"))
                toTyped << c;
        }
        std::sort(toDecoy.begin(), toDecoy.end());
        EXPECT_EQ(toDecoy, (QByteArrayList{"C0_X:", "S_S:"})) << source.toStdString();
        EXPECT_EQ(toTyped.count(QByteArray("C0_X_Y:")), 1);
        EXPECT_EQ(toTyped.count(QByteArray("S_S_T:")), 1);
        EXPECT_EQ(toTyped.count(QByteArray("JMP C0_X_Y")), 2);
        EXPECT_EQ(toTyped.count(QByteArray("CALL S_S_T")), 1);
        // The decision's and the repeat's conditional jumps.
        EXPECT_EQ(toTyped.size(), 2 + 3 + 2) << toTyped.join('|').toStdString();
        ASSERT_TRUE(address("C0_X") && address("C0_X_Y") && address("S_S") && address("S_S_T"));
        EXPECT_NE(*address("C0_X"), *address("C0_X_Y"));
        EXPECT_NE(*address("S_S"), *address("S_S_T"));
    }
}

// A name keeps only what the program file can hold: "Ωa" and "Φa" are both "a", the
// second a clash; saved and opened, every name reads as it was stored.
TEST_F(BlocksFlow, NamesHoldOnlyWhatTheProgramFileKeeps)
{
    FakeFileChooser files;
    // Key by key, with characters QTest's key table has no code for.
    const auto typeKeys = [](QWidget *to, const QString &text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    const auto dialog = [this](int tool, int cell) {
        clickCell(pressTool(tool), cell);
        return activeWindow<blocks::BlockDialog>();
    };
    const auto name = [&, typeKeys](int cell, const char *text) {
        auto *d = qobject_cast<blocks::NameDialog *>(dialog(6, cell));
        EXPECT_NE(d, nullptr);
        if (!d)
            return QString();
        typeKeys(d->txtEtiqueta(), QString::fromUtf8(text));
        const QString kept = d->txtEtiqueta()->text();
        ok(d);
        if (auto *open = activeWindow<blocks::NameDialog>())
            QTest::mouseClick(open->cmdCancel(), Qt::LeftButton);
        settle();
        return kept;
    };
    EXPECT_EQ(name(0, "Ωa"), QStringLiteral("a"));
    EXPECT_EQ(name(0, "Φa"), QStringLiteral("a"));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error: Etiqueta en Uso"));
    EXPECT_EQ(name(0, "Año€ŠΣ"), QString::fromUtf8("Año€Š"));
    auto *jump = qobject_cast<blocks::formSaltoSaltar *>(dialog(6, 1));
    ASSERT_NE(jump, nullptr);
    jump->cmbEtiquetas()->lineEdit()->selectAll();
    typeKeys(jump->cmbEtiquetas()->lineEdit(), QString::fromUtf8("→Año€Š"));
    EXPECT_EQ(jump->cmbEtiquetas()->currentText(), QString::fromUtf8("Año€Š"));
    ok(jump);
    EXPECT_EQ(name(2, "ΔGiro"), QStringLiteral("Giro"));
    ASSERT_EQ(msgs.shown.size(), 1);

    const QStringList before{prog().LabelNames[0][1].Name, prog().LabelNames[0][2].Name, prog().ProgGrafos[3].Text,
                             prog().SubroutineNames[1].Name};
    EXPECT_EQ(before, (QStringList{QStringLiteral("a"), QString::fromUtf8("Año€Š"), QString::fromUtf8("Año€Š"),
                                   QStringLiteral("Giro")}));
    files.result(folder.file(QStringLiteral("nombres.gtf")));
    ASSERT_TRUE(SaveProgram(true));
    ASSERT_TRUE(OpenProgram(QStringLiteral("nombres.gtf")));
    const QStringList after{prog().LabelNames[0][1].Name, prog().LabelNames[0][2].Name, prog().ProgGrafos[3].Text,
                            prog().SubroutineNames[1].Name};
    EXPECT_EQ(after, before);
}

// A program file made elsewhere: its start block reads "Comienzo", a label "A;B", a
// subroutine "S,T". Names typed as the build would place them are refused, so is the
// start's fixed name; the end's jump to the start and the jump to "Comienzo" both reach
// the start block.
TEST_F(BlocksFlow, AFileMadeElsewhereKeepsItsNamesApartAndItsJumpToTheStart)
{
    ASSERT_TRUE(toolchain::loadCompLib(
                    QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB")))
                    .ok());
    FakeFileChooser files;
    files.result(testing_support::fixture(QStringLiteral("programs/made_elsewhere.gtf")));
    ASSERT_TRUE(OpenProgram(QString()));
    settle();
    ASSERT_EQ(prog().LabelNames[0][0].Name, QStringLiteral("Comienzo"));
    ASSERT_EQ(prog().ActiveSheet, 0);
    const int length = prog().ProgLength;
    msgs.shown.clear();

    const auto refused = [&](int cell, const char *typed, const char *title) {
        SCOPED_TRACE(typed);
        clickCell(pressTool(6), cell);
        auto *d = activeWindow<blocks::NameDialog>();
        ASSERT_NE(d, nullptr);
        d->txtEtiqueta()->selectAll();
        QTest::keyClicks(d->txtEtiqueta(), QString::fromUtf8(typed));
        ok(d);
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QString::fromUtf8(title));
        msgs.shown.clear();
        if (auto *open = activeWindow<blocks::NameDialog>())
            QTest::mouseClick(open->cmdCancel(), Qt::LeftButton);
        settle();
    };
    refused(0, "A B", "Error: Etiqueta en Uso");
    refused(0, "Inicio", "Error: Etiqueta en Uso");
    refused(0, "Comienzo", "Error: Etiqueta en Uso");
    refused(2, "S T", "Error: Subrutina en Uso");
    EXPECT_EQ(prog().ProgLength, length);
    EXPECT_EQ(prog().SubroutineCount, 1);

    toolchain::assembleSource(generatedSource());
    EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
    EXPECT_TRUE(toolchain::tc().CompiDone);
    const auto address = [](const char *label) -> std::optional<int32_t> {
        const toolchain::ToolchainState &t = toolchain::tc();
        for (int i = 0; i < t.AsmLabelCount; ++i)
            if (t.AsmLabels[size_t(i)].Name == QString::fromLatin1(label))
                return t.AsmLabels[size_t(i)].Value;
        return std::nullopt;
    };
    ASSERT_TRUE(address("C0_Inicio") && address("C0_Comienzo"));
    EXPECT_EQ(*address("C0_Inicio"), *address("C0_Comienzo"));
}

// Renaming a subroutine from its start block leaves the workspace's scroll bar working.
TEST_F(BlocksFlow, ScrollBarWorksRightAfterASubroutineRename)
{
    const auto dialog = [this](int tool, int cell) {
        clickCell(pressTool(tool), cell);
        return activeWindow<blocks::BlockDialog>();
    };
    auto *sub = qobject_cast<blocks::formSaltoNuevaSub *>(dialog(6, 2));
    ASSERT_NE(sub, nullptr);
    QTest::keyClicks(sub->txtEtiqueta(), QStringLiteral("GIRO"));
    ok(sub);
    ASSERT_EQ(prog().ActiveSheet, 1);
    for (int i = 1; i < 40; ++i)
        commit(Esperas, EsperaSegundos, TiempoConstante, "");
    ASSERT_EQ(prog().SubLength[1], 40);
    w->scrbarGrafo()->setValue(0);
    ASSERT_EQ(ed().ScrollOffset[1], 0);

    modify(0);
    sub = activeWindow<blocks::formSaltoNuevaSub>();
    ASSERT_NE(sub, nullptr);
    sub->txtEtiqueta()->selectAll();
    QTest::keyClicks(sub->txtEtiqueta(), QStringLiteral("VUELTA"));
    ok(sub);
    ASSERT_EQ(prog().SubroutineNames[1].Name, QStringLiteral("VUELTA"));
    EXPECT_EQ(ed().ToolState, 0);

    const int last = w->scrbarGrafo()->maximum();
    ASSERT_GT(last, 0);
    w->scrbarGrafo()->setValue(last);
    EXPECT_EQ(ed().ScrollOffset[1], last * 7);
    EXPECT_EQ(w->cell(0)->toolTip(), prog().SubGrafos[1][size_t(last * 7)].Description.trimmed());
}
