/*
 * Builds the two wait dialogs on BlockDialog. The timed wait combines three time-base options, an
 * operand list that picks either a constant or a variable, and a ConstantEditor for the constant.
 * Each base click, operand choice or constant edit writes into buffer() and refreshes the help
 * line and the preview. The sensor wait takes its kind from a picture list that sets Variant, and
 * its help line comes from quickHelpSensor with a phrase set at load time.
 */
#include "blocks/win/waitdialogs.h"

#include "blocks/kinds.h"
#include "blocks/win/operandlist.h"

#include "program/program.h"

#include "common/numbers.h"
#include "common/units.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// The order here must match options_: selectedBase maps index i to kBases[i], while selectBase and
// optionClick index options_ by static_cast<int>(base), so the TimeBase values must be 0, 1 and 2
// in this order.
constexpr TimeBase kBases[3] = {TimeBase::Segundo, TimeBase::Decima, TimeBase::Milesima};
// Wait while and wait until show pictures 26 and 27.
constexpr int kWaitTypePicture = 26;

} // namespace

// The editor's callback stores each new constant in Arg1, and its changed hook, set in the body,
// redraws the help line. The band's line lies 480 twips into its bar (2040 - 1560), because
// addQuickHelpBand measures it in bar coordinates.
formEsperaTiempo::formEsperaTiempo()
    : BlockDialog(QStringLiteral("formEsperaTiempo"), QStringLiteral("Espera por Tiempo"), 6225, 3630)
    , frmBaseTiempo_(new QGroupBox(QStringLiteral("Base de Tiempo"), this))
    , icmbArgOne_(addOperandList(this, "icmbArgOne", kConstantItem, {4440, 480}))
    , editor_(new ConstantEditor(this, lblConstant(), {4440, 1800}, [this](int16_t v) { buffer().Arg1 = v; }))
    , band_(addQuickHelpBand(this, {1560, 3050, 4695, 700}, {2040, 3240, 3855, 255}))
{
    frmBaseTiempo_->setObjectName(QStringLiteral("frmBaseTiempo"));
    // Wide enough for the captions in any of the system's fonts.
    frmBaseTiempo_->setGeometry(twipsRect(2160, 240, 2160, 1575));
    const struct {
        const char *name, *caption;
    } options[3] = {{"opt1Seg", "1 Segundo"}, {"opt100mSeg", "0,1 Segundo"}, {"opt1mSeg", "1 mili Segundo"}};
    // The options are 360 twips apart: the third starts at 1080 and ends at 1335, inside the
    // frame's height of 1575.
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(QString::fromUtf8(options[i].caption), frmBaseTiempo_);
        options_[i]->setObjectName(QString::fromUtf8(options[i].name));
        options_[i]->setGeometry(twipsRect(240, 360 + 360 * i, 1860, 255));
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { optionClick(kBases[i]); });
    }
    auto *tiempo = new QLabel(QStringLiteral("Tiempo"), this);
    tiempo->setObjectName(QStringLiteral("Label1"));
    tiempo->setGeometry(twipsRect(4440, 240, 1095, 255));
    lblConstant()->resize(common::twipsSize(375, 195));
    placePreview({240, 840});
    placeButtons({2520, 2400}, {4320, 2400});
    editor_->changed = [this] { PutQuickHelp(); };
    connect(icmbArgOne_, &OperandList::chosen, this, &formEsperaTiempo::chooseTime);
}

// Returns the base of the first checked option, or none while no option is checked yet.
std::optional<TimeBase> formEsperaTiempo::selectedBase() const
{
    for (int i = 0; i < 3; ++i)
        if (options_[i]->isChecked())
            return kBases[i];
    return std::nullopt;
}

// When quickHelpTime gives no line, the label keeps what it showed before, such as the
// variable-time help.
void formEsperaTiempo::PutQuickHelp()
{
    const ProgramSettings &set = prog().Settings;
    const std::optional<QString> line = quickHelpTime(buffer().Variant, selectedBase(), editor_->ConstValue,
                                                      set.DirMode, set.MotorSpin, common::userDecimalPoint());
    if (line)
        band_.lblQuickHelp->setText(*line);
}

void formEsperaTiempo::selectBase(std::optional<TimeBase> base)
{
    if (!base)
        return;
    // Checking a button that is checked already emits nothing, so its Click is run here.
    options_[static_cast<int>(*base)]->setChecked(true);
    optionClick(*base);
}

// Only a checked option writes its Subtype; the help and the preview are refreshed either way.
void formEsperaTiempo::optionClick(TimeBase base)
{
    if (options_[static_cast<int>(base)]->isChecked())
        buffer().Subtype = timeBaseSubtype(base);
    PutQuickHelp();
    refreshPreview();
}

// newTimedWait prepares the record first; selecting 1 Segundo then writes its Subtype through
// optionClick.
void formEsperaTiempo::loadNew()
{
    newTimedWait(buffer());
    selectBase(TimeBase::Segundo);
}

// When timeBaseOf gives none, selectBase leaves the options as they were.
void formEsperaTiempo::loadModify() { selectBase(timeBaseOf(buffer().Subtype)); }

// A block whose time is not a constant still gets ConstValue 1, so a later switch to the constant
// starts from 1. The variable help is set before PutQuickHelp, and it stays whenever PutQuickHelp
// has no line.
void formEsperaTiempo::loadControls()
{
    const GrafoRecord &r = buffer();
    const bool constant = holdsConstant(r, kWaitTime);
    if (!constant)
        band_.lblQuickHelp->setText(timeByVariableHelp());
    icmbArgOne_->selectItem(operandItem(r, kWaitTime));
    editor_->ConstValue = constant ? r.Arg1 : int16_t(1);
    editor_->setShown(constant);
    PutQuickHelp();
    editor_->setValue(editor_->ConstValue);
    lblConstant()->setText(QString::number(editor_->ConstValue));
}

void formEsperaTiempo::placeCaptions()
{
    followOffsets(editor_, buffer().LblOneTop, buffer().LblOneLeft);
}

// chooseOperand receives the editor's last constant, so switching back to the constant item
// restores that value; choosing a variable replaces the help line with the variable one.
void formEsperaTiempo::chooseTime(int item)
{
    chooseOperand(buffer(), kWaitTime, item, editor_->ConstValue);
    if (item == kConstantItem) {
        lblConstant()->setText(QString::number(editor_->ConstValue));
        PutQuickHelp();
    } else {
        band_.lblQuickHelp->setText(timeByVariableHelp());
    }
    refreshPreview();
}

formEsperaDirecta::formEsperaDirecta()
    : BlockDialog(QStringLiteral("formEsperaDirecta"), QStringLiteral("Esperas"), 6225, 3180)
    , icmbArgType_(addOperandList(this, "icmbArgType", 2, {2400, 720}, kWaitTypePicture))
    , band_(addQuickHelpBand(this, {1920, 2640, 4335, 615}, {2040, 2805, 3975, 255}))
{
    auto *tipo = new QLabel(QStringLiteral("Tipo de Espera"), this);
    tipo->setObjectName(QStringLiteral("lblTipo"));
    tipo->setGeometry(twipsRect(2400, 480, 1815, 255));
    placePreview({240, 840});
    placeButtons({4320, 480}, {4320, 1560});
    // The Variant is stored first because both the help line and the preview read it from the
    // record.
    connect(icmbArgType_, &OperandList::chosen, this, [this](int item) {
        buffer().Variant = sensorWaitVariant(item);
        band_.lblQuickHelp->setText(quickHelpSensor(buffer().Variant, phrase_));
        refreshPreview();
    });
}

// A new sensor wait has an empty phrase.
void formEsperaDirecta::loadNew()
{
    newSensorWait(buffer());
    phrase_ = QuickHelpPhrase();
}

// "Modificar" sets no phrase for this dialog: the block's own Subtype gives it.
void formEsperaDirecta::loadModify() { phrase_ = sensorWaitPhrase(buffer().Subtype); }

// The help comes from the record's Variant and the phrase that loadNew or loadModify set, so one
// of those must run before this.
void formEsperaDirecta::loadControls()
{
    band_.lblQuickHelp->setText(quickHelpSensor(buffer().Variant, phrase_));
    icmbArgType_->selectItem(sensorWaitItem(buffer().Variant));
}

} // namespace blocks
