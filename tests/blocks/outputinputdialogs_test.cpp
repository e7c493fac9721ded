// The input dialogs and the light and display dialogs as a user meets them.
#include "blocks/win/inputdialogs.h"
#include "blocks/win/lightdialogs.h"

#include <QLabel>

#include "dialogfixture.h"

using namespace dialogtest;

namespace {

// Adds two checks to the shared dialog fixture for the tests below.
class OutputInputDialogs : public Dialogs {
protected:
    // The preview shows the blank cell.
    static bool blankPreview(BlockDialog *d)
    {
        // Both sides are turned into QImage, the blank picture after a round trip through QPixmap,
        // so the comparison is of pixels converted the same way.
        return d->imgGrafo()->pixmap().toImage() == QPixmap::fromImage(blankCellPicture()).toImage();
    }
    // A dialog has ended when it is closed, the host was cleared exactly once with 1, and the
    // editor's tool state is back to 0; tests empty host.cleared first when a prior dialog already
    // cleared it.
    bool ended() const { return !open() && host.cleared == std::vector<int>{1} && ed().ToolState == 0; }
};

} // namespace

// Inputs live on palette 2; touch (cell 1) and PC messages (cell 4) have no reading list, so they
// show neither the mode combo nor Label1.
TEST_F(OutputInputDialogs, EachInputFromItsCell)
{
    const struct {
        int cell;
        const char *name, *caption;
        int subtype, variant;
        bool readings;
        const char *description;
    } cases[] = {
        {0, "formEntradaLuz", "Leer Entrada de Sensor de Luz", 10, 10, true, "Contar Pulsos del Sensor de Luz"},
        {1, "formEntradaTacto", "Leer Entrada de Sensor de Tacto", 11, 10, false, "Contar Pulsos del Sensor de Tacto"},
        {2, "formEntradaControl", "Leer Entrada de Control Remoto (Infrarrojo)", 12, 10, true,
         "Contar Pulsos del Sensor de Control Remoto"},
        {3, "formEntradaSonido", "Leer Entrada de Microfono", 13, 10, true, "Contar Pulsos del Microfono"},
        {4, "formEntradaMensaje", "Leer Entrada de Mensajes de PC", 14, 12, false, "Leer Datos de PC"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *d = fromPalette<InputDialog>(2, c.cell);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), QString::fromUtf8(c.name));
        EXPECT_EQ(title(d), QString::fromUtf8(c.caption));
        EXPECT_EQ(d->icmbMode() != nullptr, c.readings);
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("Label1")) != nullptr, c.readings);
        // Every input offers five destinations with the first selected.
        EXPECT_EQ(d->icmbArgOne()->count(), 5);
        EXPECT_EQ(d->icmbArgOne()->item(), 1);
        if (d->icmbMode()) {
            EXPECT_EQ(d->icmbMode()->count(), 2);
            EXPECT_EQ(d->icmbMode()->item(), 1);
        }
        EXPECT_FALSE(d->imgGrafo()->pixmap().isNull());
        ok(d);
        // The record OK appended is the last of the program.
        const GrafoRecord &r = stored(prog().ProgLength - 1);
        // A new input is Type 12 with Arg1 1; the PC message input starts at Variant 12 and the
        // others at 10.
        expectCodes(r, {12, c.subtype, c.variant, 1, 0, 0, ""});
        // Only the start is compared because the description can go on after the base text.
        EXPECT_TRUE(r.Description.startsWith(QString::fromUtf8(c.description))) << r.Description.toStdString();
    }
}

TEST_F(OutputInputDialogs, ChoosingReadingAndDestination)
{
    auto *d = fromPalette<InputDialog>(2, 0);
    ASSERT_NE(d, nullptr);
    // The picture and render count are taken first to prove that one pick redraws the preview
    // once.
    const QImage before = d->imgGrafo()->pixmap().toImage();
    const int renders = host.renders;
    pick(d->icmbArgOne(), 4);
    EXPECT_EQ(ed().GrafoBuffer.Arg1, 4);
    EXPECT_EQ(host.renders, renders + 1);
    EXPECT_NE(d->imgGrafo()->pixmap().toImage(), before);
    // The second reading of the light sensor sets Variant 11, which also changes the description
    // from counting pulses to reading intensity.
    pick(d->icmbMode(), 2);
    EXPECT_EQ(ed().GrafoBuffer.Variant, 11);
    ok(d);
    expectCodes(stored(), {12, 10, 11, 4, 0, 0, ""});
    EXPECT_TRUE(stored().Description.startsWith(QStringLiteral("Leer Intensidad del Sensor de Luz")));
}

TEST_F(OutputInputDialogs, ModifyAnInput)
{
    // Variant 13 is the microphone's second reading, so the mode combo opens on item 2 and the
    // destination on Arg1 3.
    auto *d = modify<InputDialog>(record({12, 13, 13, 3, 0, 0, ""}));
    ASSERT_NE(d, nullptr);
    // Modifying adds " [Modificar]" to the caption.
    EXPECT_EQ(title(d), QStringLiteral("Leer Entrada de Microfono [Modificar]"));
    EXPECT_EQ(d->icmbMode()->item(), 2);
    EXPECT_EQ(d->icmbArgOne()->item(), 3);
    pick(d->icmbArgOne(), 5);
    ok(d);
    EXPECT_FALSE(open());
    expectCodes(stored(), {12, 13, 13, 5, 0, 0, ""});
}

TEST_F(OutputInputDialogs, DamagedInputPreviewsBlankAndKeepsItsCodes)
{
    // Each record is damaged one way: light at Variant 12 and PC message at Variant 10 are not
    // their own readings, touch at 13 is not one either and carries Arg1 9, and the message also
    // carries Arg1 -3.
    const Codes damaged[] = {{12, 10, 12, 1, 0, 0, ""}, {12, 11, 13, 9, 0, 0, ""}, {12, 14, 10, -3, 0, 0, ""}};
    for (const Codes &c : damaged) {
        SCOPED_TRACE(c.variant);
        auto *d = modify<InputDialog>(record(c));
        ASSERT_NE(d, nullptr);
        // A damaged record previews the blank cell and leaves tool state at 0.
        EXPECT_TRUE(blankPreview(d));
        EXPECT_EQ(ed().ToolState, 0);
        if (d->icmbMode()) {
            EXPECT_EQ(d->icmbMode()->item(), 0);
        }
        // The destination list selects none only when Arg1 is outside 1..5.
        if (c.arg1 < 1 || c.arg1 > 5) {
            EXPECT_EQ(d->icmbArgOne()->item(), 0);
        }
        ok(d);
        // OK writes the damaged codes back unchanged.
        expectCodes(stored(), c);
    }
}

TEST_F(OutputInputDialogs, FrontLight)
{
    // The light dialog is palette 1, cell 1, with seven items.
    auto *d = fromPalette<formSalidaLuces>(1, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida de Luces"));
    EXPECT_EQ(d->icmbArgOne()->count(), 7);
    EXPECT_EQ(d->icmbArgOne()->item(), 1);
    expectCodes(ed().GrafoBuffer, {11, 10, 10, 1, 0, 0, ""});
    // Item 6 sets Variant 12 and item 7 sets 13, while item 3 brings it back to 10.
    pick(d->icmbArgOne(), 6);
    expectCodes(ed().GrafoBuffer, {11, 10, 12, 6, 0, 0, ""});
    pick(d->icmbArgOne(), 7);
    expectCodes(ed().GrafoBuffer, {11, 10, 13, 7, 0, 0, ""});
    pick(d->icmbArgOne(), 3);
    ok(d);
    expectCodes(stored(), {11, 10, 10, 3, 0, 0, ""});

    // A stored Variant 13 with Arg1 7 opens on item 7.
    d = modify<formSalidaLuces>(record({11, 10, 13, 7, 0, 0, ""}));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida de Luces [Modificar]"));
    EXPECT_EQ(d->icmbArgOne()->item(), 7);
    cancel(d);
    // A Variant of no item selects none and is committed unchanged.
    d = modify<formSalidaLuces>(record({11, 10, 11, 2, 0, 0, ""}));
    EXPECT_EQ(d->icmbArgOne()->item(), 0);
    ok(d);
    expectCodes(stored(), {11, 10, 11, 2, 0, 0, ""});
}

TEST_F(OutputInputDialogs, DisplayFromTheBitsOfAVariable)
{
    // The display dialog is palette 1, cell 0; its first item reads a variable, so the three LED
    // boxes and the pattern label are hidden and OK stores the empty pattern "---".
    auto *d = fromPalette<formSalidaPantalla>(1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida a la pantalla del Ladrillo"));
    EXPECT_EQ(d->icmbArgOne()->count(), 8);
    EXPECT_EQ(d->icmbArgOne()->item(), 1);
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Cambia Todos los Leds Segun los Bits de la Variable"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(d->chkLeds(i)->isHidden());
    EXPECT_TRUE(d->lblConstant()->isHidden());
    ok(d);
    expectCodes(stored(), {11, 11, 10, 1, 0, 0, "---"});
}

TEST_F(OutputInputDialogs, DisplayPatternModes)
{
    // Items 6, 7 and 8 are pattern modes with Variants 11, 12 and 13; top and left are the label's
    // expected place as given to the fixture's over(), and only modes 12 and 13 frame it.
    const struct {
        int item, variant;
        const char *help;
        QFrame::Shape border;
        int top, left;
    } modes[] = {
        {6, 11, "Cambia Todos los Leds", QFrame::NoFrame, 240, 100},
        {7, 12, "Solo enciende el Led Seleccionado no afecta el Resto", QFrame::Box, 1440, 360},
        {8, 13, "Solo Apaga el Led Seleccionado no afecta el Resto", QFrame::Box, 1440, 360},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.item);
        // Nothing ticked: OK closes without a block and without a word.
        auto *d = fromPalette<formSalidaPantalla>(1, 0);
        ASSERT_NE(d, nullptr);
        pick(d->icmbArgOne(), m.item);
        EXPECT_EQ(ed().GrafoBuffer.Variant, m.variant);
        EXPECT_EQ(d->lblQuickHelp()->text(), QString::fromUtf8(m.help));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(d->chkLeds(i)->isVisibleTo(d) && d->chkLeds(i)->isEnabled());
        EXPECT_FALSE(d->lblConstant()->isHidden());
        EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("---"));
        EXPECT_EQ(d->lblConstant()->frameShape(), m.border);
        EXPECT_EQ(d->lblConstant()->pos(), over(d, m.top, m.left));
        // The length is kept to prove that this OK appends nothing.
        const int length = prog().ProgLength;
        ok(d);
        EXPECT_FALSE(open());
        EXPECT_EQ(prog().ProgLength, length);
        EXPECT_TRUE(msgs.shown.isEmpty());

        // A and C ticked: the pattern shows over the preview, which is not drawn again.
        d = fromPalette<formSalidaPantalla>(1, 0);
        pick(d->icmbArgOne(), m.item);
        // The count is taken after the pick, so only redraws caused by the ticks would be counted.
        const int renders = host.renders;
        box(d->chkLeds(0));
        box(d->chkLeds(2));
        EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("A-C"));
        EXPECT_EQ(host.renders, renders);
        ok(d);
        // The ticked pattern is stored in the text field beside the mode item in Arg1.
        expectCodes(stored(prog().ProgLength - 1), {11, 11, m.variant, m.item, 0, 0, "A-C"});
    }
}

// Ticks are kept but hidden while a variable item is chosen, come back with a pattern mode, and
// are stored even when OK is pressed on a variable item.
TEST_F(OutputInputDialogs, TicksSurviveASwitchToAVariable)
{
    auto *d = fromPalette<formSalidaPantalla>(1, 0);
    ASSERT_NE(d, nullptr);
    pick(d->icmbArgOne(), 7);
    box(d->chkLeds(1));
    pick(d->icmbArgOne(), 2);
    EXPECT_TRUE(d->chkLeds(1)->isHidden());
    EXPECT_TRUE(d->lblConstant()->isHidden());
    pick(d->icmbArgOne(), 6);
    EXPECT_TRUE(d->chkLeds(1)->isChecked());
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("-B-"));
    pick(d->icmbArgOne(), 2);
    ok(d);
    expectCodes(stored(), {11, 11, 10, 2, 0, 0, "-B-"});
}

TEST_F(OutputInputDialogs, ModifyADisplay)
{
    // A stored pattern in small letters ticks its boxes and shows as stored until a click.
    auto *d = modify<formSalidaPantalla>(record({11, 11, 12, 7, 0, 0, "a-c"}));
    // Lower-case letters tick their boxes by position, and the label keeps the stored text until a
    // box changes.
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(title(d), QStringLiteral("Salida a la pantalla del Ladrillo [Modificar]"));
    EXPECT_EQ(d->icmbArgOne()->item(), 7);
    EXPECT_TRUE(d->chkLeds(0)->isChecked());
    EXPECT_FALSE(d->chkLeds(1)->isChecked());
    EXPECT_TRUE(d->chkLeds(2)->isChecked());
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("a-c"));
    EXPECT_FALSE(d->lblConstant()->isHidden());
    EXPECT_EQ(d->lblQuickHelp()->text(), QStringLiteral("Solo enciende el Led Seleccionado no afecta el Resto"));
    // Ticking B rebuilds the label from all three boxes in capitals, so "a-c" becomes "ABC".
    box(d->chkLeds(1));
    EXPECT_EQ(d->lblConstant()->text(), QStringLiteral("ABC"));
    ok(d);
    expectCodes(stored(), {11, 11, 12, 7, 0, 0, "ABC"});

    // A short pattern leaves the missing boxes unticked.
    host.cleared.clear();
    d = modify<formSalidaPantalla>(record({11, 11, 11, 6, 0, 0, "A"}));
    EXPECT_TRUE(d->chkLeds(0)->isChecked());
    EXPECT_FALSE(d->chkLeds(1)->isChecked());
    EXPECT_FALSE(d->chkLeds(2)->isChecked());
    cancel(d);
    EXPECT_TRUE(ended());

    // "---" in a pattern mode: OK leaves the block as it was and clears the mark.
    host.cleared.clear();
    d = modify<formSalidaPantalla>(record({11, 11, 13, 8, 0, 0, "---"}));
    ok(d);
    EXPECT_TRUE(ended());
    expectCodes(stored(), {11, 11, 13, 8, 0, 0, "---"});
}

TEST_F(OutputInputDialogs, DamagedDisplayPreviewsBlank)
{
    // Variant 20 is no display mode, so the preview is blank, no item is selected and the boxes
    // and label stay hidden.
    auto *d = modify<formSalidaPantalla>(record({11, 11, 20, 1, 0, 0, "ABC"}));
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(blankPreview(d));
    EXPECT_EQ(d->icmbArgOne()->item(), 0);
    EXPECT_TRUE(d->chkLeds(0)->isHidden());
    EXPECT_TRUE(d->lblConstant()->isHidden());
    ok(d);
    // OK writes the pattern it holds, "---", and commits by Arg1.
    expectCodes(stored(), {11, 11, 20, 1, 0, 0, "---"});
}
