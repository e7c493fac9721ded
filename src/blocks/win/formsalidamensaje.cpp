/*
 * Builds the dialog for a message sent to the PC. An operand list picks the variable, four radio
 * buttons in a frame pick how the PC shows it, and four bold radio buttons on a highlighted band
 * pick the screen action. Choosing a variable writes it into buffer() at once and refreshes the
 * preview, while the format and action buttons are only read back by completeBlock. loadModify
 * decodes Arg2 into a format and an action to check the buttons, and completeBlock encodes the
 * checked pair through completePcMessage.
 */
#include "blocks/win/formsalidamensaje.h"

#include "blocks/operands.h"
#include "blocks/win/operandlist.h"

#include "common/units.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace blocks {

using namespace program;

using common::twipsRect;

formSalidaMensaje::formSalidaMensaje()
    : BlockDialog(QStringLiteral("formSalidaMensaje"), QStringLiteral("Enviar Mensaje a PC"), 7740, 4425)
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kVariableCount, {2160, 480}))
{
    auto *variable = new QLabel(QStringLiteral("Variable"), this);
    variable->setObjectName(QStringLiteral("lblArgOne"));
    variable->setGeometry(twipsRect(2160, 240, 1215, 255));

    auto *frmFormat = new QGroupBox(QStringLiteral("Mostrar en..."), this);
    frmFormat->setObjectName(QStringLiteral("frmFormat"));
    frmFormat->setToolTip(QStringLiteral("Formato en que Muestra la Variable"));
    frmFormat->setGeometry(twipsRect(3600, 240, 1935, 1815));
    // Top to bottom as the frame shows them; each button is kept by its format code.
    const struct {
        int format;
        const char *name, *caption;
    } formats[4] = {{FormatDec, "optDec", "Decimal"},
                    {FormatHex, "optHex", "Hexadecimal"},
                    {FormatBin, "optBin", "Binario"},
                    {FormatAscii, "optASCII", "ASCII"}};
    // Buttons step 345 twips down the frame: Decimal at 360, Hexadecimal at 705, Binario at 1050,
    // ASCII at 1395.
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(formats[i].caption), frmFormat);
        b->setObjectName(QString::fromUtf8(formats[i].name));
        b->setGeometry(twipsRect(180, 360 + 345 * i, 1665, 285));
        // format_ is indexed by format code, not by i, so the table's order sets only the
        // positions on screen.
        format_[formats[i].format] = b;
    }
    // The buttons share the frame as parent, so checking one unchecks the others.
    optDec()->setChecked(true);

    // The actions on the band at the bottom, in the highlight colours.
    auto *Shape1 = new QWidget(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The band runs from x 1935 to the right edge and from y 2640 to the bottom: 5805 by 1785
    // twips.
    Shape1->setGeometry(twipsRect(1935, 2640, 7740 - 1935, 4425 - 2640));
    QPalette band = Shape1->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Highlight));
    band.setColor(QPalette::WindowText, band.color(QPalette::HighlightedText));
    band.setColor(QPalette::ButtonText, band.color(QPalette::HighlightedText));
    Shape1->setPalette(band);
    Shape1->setAutoFillBackground(true);
    auto *actions = new QButtonGroup(this);
    const char *captions[kPcActionCount] = {"Borrar Pantalla Antes", "Bajar de Linea", "Posicionar en Origen",
                                            "Mostrar sin Accion "};
    // Left column 0 and 1, right column 2 and 3.
    for (int i = 0; i < kPcActionCount; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(captions[i]), Shape1);
        b->setObjectName(QStringLiteral("optActions(%1)").arg(i));
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // i 0 and 1 go at x 240, i 2 and 3 at x 3000; y is 300 for even i and 780 for odd i.
        b->setGeometry(twipsRect(i < 2 ? 240 : 3000, 300 + 480 * (i % 2), 2640, 315));
        actions->addButton(b, i);
        optActions_[i] = b;
    }
    optActions_[NoAction]->setChecked(true);

    placePreview({240, 480});
    placeButtons({5880, 360}, {5880, 1080});
    connect(icmbArgOne_, &OperandList::chosen, this, [this](int item) {
        choosePcVariable(buffer(), item);
        refreshPreview();
    });
}

void formSalidaMensaje::loadNew() { newPcMessage(buffer()); }

void formSalidaMensaje::loadModify()
{
    // format_ and optActions_ are indexed without a check, so the decoded format must be one of
    // the four codes and the action below kPcActionCount.
    const PcMessageChoice c = decodePcMessage(buffer().Arg2);
    format_[c.format]->setChecked(true);
    optActions_[c.action]->setChecked(true);
}

void formSalidaMensaje::loadControls() { icmbArgOne_->selectItem(buffer().Arg1); }

PcMessageChoice formSalidaMensaje::choice() const
{
    PcMessageChoice c;
    // The first checked button in this scan wins; if none is checked, c keeps the value
    // PcMessageChoice starts with.
    for (int f : {FormatHex, FormatDec, FormatBin, FormatAscii})
        if (format_[f]->isChecked()) {
            c.format = f;
            break;
        }
    for (int i = 0; i < kPcActionCount; ++i)
        if (optActions_[i]->isChecked()) {
            c.action = i;
            break;
        }
    return c;
}

bool formSalidaMensaje::completeBlock()
{
    // Always accepts; the format and action are written only here.
    completePcMessage(buffer(), choice());
    return true;
}

} // namespace blocks
