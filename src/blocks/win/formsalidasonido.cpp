/*
 * Builds the sound block dialog: a source list of four pictured items, an editable frequency
 * combo, a duration field with arrows, a volume slider and a calculator panel of four values.
 * Choosing a source writes it into buffer() and enables or disables the tone controls;
 * loadControls does the same from the stored Variant and fills the fields from Arg1 and Arg2 only
 * for the constant tone. Every change of frequency, duration or volume ends in VarCalculator,
 * which trims the duration, moves the arrows and redisplays the panel and the error label.
 * updating_ marks the dialog's own rewrites so the signals they fire do not run the handlers
 * again.
 */
#include "blocks/win/formsalidasonido.h"

#include "blocks/win/operandlist.h"
#include "pictures/imagelist.h"

#include "common/units.h"
#include "common/win/updown.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// The pictures of the four sources in imlstTeclas.
constexpr int kSourcePictures[4] = {31, 6, 28, 29};
// The source item that alone shows lblConstant and loads its duration and frequency from Arg1 and
// Arg2.
constexpr int kConstantToneItem = 2;

void bold(QWidget *w, qreal points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(true);
    w->setFont(f);
}

void textColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace

formSalidaSonido::formSalidaSonido()
    : BlockDialog(QStringLiteral("formSalidaSonido"), QStringLiteral("Salida de Sonido"), 8850, 4860)
    , icmbArgOne_(addOperandList(this, "icmbArgOne", 0, {2160, 480}))
    , cmbTonos_(new QComboBox(this))
    , lblTonoFijo_(addLabel(this, "lblTonoFijo", QStringLiteral("Frecuencia en Hz (Tono)"), {2160, 960, 2175, 255}))
    , txtTime_(new QLineEdit(QStringLiteral("100"), this))
    , UDConst_(new common::UpDown(this))
    , SliderVol_(new QSlider(Qt::Horizontal, this))
    , lblTitleVol_(addLabel(this, "lblTitleVol", QStringLiteral("Volumen"), {2160, 2460, 975, 255}))
    , lblVol_(addLabel(this, "lblVol", QString(), {3240, 2370, 1095, 375}))
    , lblError_(nullptr)
    , band_(addQuickHelpBand(this, {1935, 3540, 6915, 615}, {2160, 3720, 6495, 255}))
{
    const pictures::ImageList &teclas = pictures::imageList(QStringLiteral("imlstTeclas"));
    // Items take their index from their place in kSourcePictures; the text is a single space so
    // only the picture shows.
    for (int picture : kSourcePictures)
        icmbArgOne_->addItem(teclas.icon(picture), QStringLiteral(" "));
    // No source is selected until loadControls picks the stored one.
    icmbArgOne_->setCurrentIndex(-1);
    addLabel(this, "lblFuente", QStringLiteral("Fuente"), {2160, 240, 1215, 255});

    cmbTonos_->setObjectName(QStringLiteral("cmbTonos"));
    // The frequency can be typed, but typed text is never added to the list of tones.
    cmbTonos_->setEditable(true);
    cmbTonos_->setInsertPolicy(QComboBox::NoInsert);
    cmbTonos_->setGeometry(twipsRect(2160, 1200, 2175, 315));

    addLabel(this, "lblTime", QStringLiteral("Duracion (mS)"), {2160, 1680, 1695, 255});
    txtTime_->setObjectName(QStringLiteral("txtTime"));
    txtTime_->setAlignment(Qt::AlignRight);
    bold(txtTime_, 9.75);
    txtTime_->setGeometry(twipsRect(2160, 1920, 1215, 315));
    UDConst_->setObjectName(QStringLiteral("UDConst"));
    UDConst_->setGeometry(twipsRect(3375, 1920, 255, 315));
    UDConst_->setRange(0, kMaxSoundDuration);
    UDConst_->setIncrement(kSoundDurationStep);

    SliderVol_->setObjectName(QStringLiteral("SliderVol"));
    SliderVol_->setRange(0, kMaxVolume);
    SliderVol_->setGeometry(twipsRect(2160, 2760, 2175, 375));
    bold(lblVol_, 12);

    // The calculator: which variable a tone from variables takes each value from.
    auto *panel = new QGroupBox(QStringLiteral("Calculador de Variables"), this);
    panel->setObjectName(QStringLiteral("frmCalculador"));
    panel->setGeometry(twipsRect(4560, 240, 4095, 2235));
    addLabel(panel, nullptr, QStringLiteral("Frecuencia (Tono)"), {120, 360, 1935, 255});
    addLabel(panel, nullptr, QStringLiteral("Duracion (mSeg)"), {2100, 360, 1935, 255});
    const struct {
        const char *name;
        int val;
    } columns[4] = {{"Rosa", 1}, {"Naranja", 0}, {"Azul", 2}, {"Verde", 3}};
    // Columns stand Rosa, Naranja, Azul, Verde at x 120, 1110, 2100 and 3090, but lblVal_ is
    // indexed by val, so lblVal_[0] is Naranja and lblVal_[1] is Rosa.
    for (int c = 0; c < 4; ++c) {
        const int x = 120 + c * 990;
        addLabel(panel, nullptr, QString::fromUtf8(columns[c].name), {x, 720, 915, 255});
        QLabel *v = addLabel(panel, nullptr, QStringLiteral("-----"), {x, 1000, 915, 315});
        v->setObjectName(QStringLiteral("lblVal(%1)").arg(columns[c].val));
        v->setFrameShape(QFrame::Box);
        v->setAlignment(Qt::AlignCenter);
        lblVal_[columns[c].val] = v;
    }
    lblError_ = addLabel(panel, "lblError", QStringLiteral("ERROR!!!"), {120, 1560, 1935, 375});
    bold(lblError_, 9.75);
    QFont underlined = lblError_->font();
    underlined.setUnderline(true);
    lblError_->setFont(underlined);
    textColour(lblError_, QColor(255, 0, 0));
    // Hidden until VarCalculator finds a tone error.
    lblError_->hide();

    QLabel *warning = addLabel(
        this, "lblWarning", QStringLiteral("Aviso: Esta Operacion Cambia el Contenido de las Variables Rosa y Naranja!"),
        {2160, 4260, 6600, 375});
    bold(warning, 8.25);
    QFont wf = warning->font();
    wf.setUnderline(true);
    warning->setFont(wf);
    textColour(warning, QColor(255, 96, 96));
    warning->setWordWrap(true);

    // The frequency over the lower part of the preview.
    lblConstant()->resize(common::twipsSize(1095, 255));
    lblConstant()->setFrameShape(QFrame::Box);
    placePreview({240, 840});
    // placePreview must run first: lblConstant is placed 165 by 1380 twips from the preview's new
    // corner.
    lblConstant()->move(imgGrafo()->pos() + common::twipsToPx(165, 1380));
    placeButtons({4560, 2760}, {6960, 2760});

    connect(icmbArgOne_, &OperandList::chosen, this, &formSalidaSonido::chooseSource);
    connect(cmbTonos_, &QComboBox::editTextChanged, this, &formSalidaSonido::frequencyChanged);
    // Picking a tone from the list redisplays the frequency even when the edit text does not
    // change.
    connect(cmbTonos_, &QComboBox::activated, this, [this] { showFrequency(); });
    connect(SliderVol_, &QSlider::valueChanged, this, &formSalidaSonido::volumeChanged);
    // Each keystroke recalculates; only leaving the field rewrites it to the stored duration.
    connect(txtTime_, &QLineEdit::textChanged, this, [this] { VarCalculator(); });
    connect(txtTime_, &QLineEdit::editingFinished, this, &formSalidaSonido::showStoredDuration);
    // VarCalculator moves the arrows with updating_ set, so only the user's clicks on them rewrite
    // the field.
    connect(UDConst_, &common::UpDown::valueChanged, this, [this](int v) {
        if (!updating_)
            txtTime_->setText(QString::number(v));
    });
}

void formSalidaSonido::loadNew() { newSound(buffer()); }

void formSalidaSonido::loadControls()
{
    GrafoRecord &r = buffer();
    cmbTonos_->addItems(soundTones());
    SliderVol_->setValue(soundSliderVolume(r.Result));
    // setValue emits valueChanged only when the value changes, so the label and panel are
    // refreshed by hand.
    volumeChanged(SliderVol_->value());
    const int item = soundSourceItem(r.Variant);
    icmbArgOne_->selectItem(item);
    // Only the constant tone shows the stored duration and frequency; the other sources start from
    // 440Hz and leave the duration field as it is.
    if (item == kConstantToneItem) {
        ShowBeepTools();
        lblQuickHelp()->setText(soundQuickHelp(item));
        lblConstant()->show();
        txtTime_->setText(QString::number(r.Arg1));
        cmbTonos_->setEditText(QString::number(r.Arg2));
    } else if (soundUsesTools(item)) {
        lblConstant()->hide();
        // For these sources Arg1 in the buffer is overwritten with 32.
        r.Arg1 = 32;
        ShowBeepTools();
        lblQuickHelp()->setText(soundQuickHelp(item));
        cmbTonos_->setEditText(QStringLiteral("440Hz"));
    } else {
        lblQuickHelp()->setText(soundQuickHelp(item));
        cmbTonos_->setEditText(QStringLiteral("440Hz"));
        HideBeepTools();
        lblConstant()->hide();
    }
}

void formSalidaSonido::chooseSource(int item)
{
    // The buffer changes first, then the controls, then the preview drawn from the buffer.
    chooseSoundSource(buffer(), item);
    showSource(item);
    refreshPreview();
}

void formSalidaSonido::showSource(int item)
{
    lblQuickHelp()->setText(soundQuickHelp(item));
    if (soundUsesTools(item))
        ShowBeepTools();
    else
        HideBeepTools();
    lblConstant()->setVisible(item == kConstantToneItem);
}

void formSalidaSonido::setTools(bool on)
{
    // The seven tone controls are switched together, labels included.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbTonos_, txtTime_, SliderVol_, lblVol_, lblTitleVol_,
                                                      lblTonoFijo_, UDConst_})
        w->setEnabled(on);
}

void formSalidaSonido::ShowBeepTools() { setTools(true); }

void formSalidaSonido::HideBeepTools()
{
    setTools(false);
    // Only hiding blanks the panel; showing leaves the blanks until the next VarCalculator.
    for (QLabel *v : lblVal_)
        v->setText(QStringLiteral("-----"));
}

void formSalidaSonido::frequencyChanged(const QString &text)
{
    if (updating_)
        return;
    // The helper returns the text to keep, given the one before; a refused edit is written back
    // under updating_ so the rewrite does not come back here.
    const QString kept = frequencyTextAfterEdit(frequencyBefore_, text);
    if (kept != text) {
        updating_ = true;
        cmbTonos_->setEditText(kept);
        updating_ = false;
    }
    frequencyBefore_ = kept;
    showFrequency();
}

void formSalidaSonido::showFrequency()
{
    // The label shows the number read from the combo text with "Hz" appended.
    lblConstant()->setText(QString::number(toneFrequency(cmbTonos_->currentText())) + QStringLiteral("Hz"));
    VarCalculator();
}

void formSalidaSonido::volumeChanged(int value)
{
    lblVol_->setText(volumeText(value));
    VarCalculator();
}

void formSalidaSonido::showStoredDuration()
{
    // Rewrites the field only when it differs from the stored value, so an unchanged text fires no
    // signal.
    const QString stored = QString::number(soundDuration(txtTime_->text()).ms);
    if (txtTime_->text() != stored)
        txtTime_->setText(stored);
}

void formSalidaSonido::VarCalculator()
{
    // Skipped during the dialog's own rewrites, including the ones made just below.
    if (updating_)
        return;
    lblError_->hide();
    const SoundDuration d = soundDuration(txtTime_->text());
    updating_ = true;
    // Both the cut text and the arrows' new value fire signals; updating_ turns the handlers they
    // reach into no-ops.
    if (d.cutText)
        txtTime_->setText(*d.cutText);
    // The arrows step from the duration the tone is made of.
    UDConst_->setValue(d.ms);
    updating_ = false;
    // The calculation reads the field after any cut, so the panel matches what the box shows.
    const ToneCalculation c = calculateTone(txtTime_->text(), cmbTonos_->currentText(), SliderVol_->value());
    ToneError = c.tone.error;
    const std::array<int, 4> panel = c.panel();
    // panel() is indexed like lblVal_, by the val codes of the columns.
    for (int i = 0; i < 4; ++i)
        lblVal_[i]->setText(QString::number(panel[size_t(i)]));
    lblError_->setVisible(ToneError);
}

bool formSalidaSonido::completeBlock()
{
    // Stored even while "ERROR!!!" shows.
    if (buffer().Variant == CargarPorConstante)
        completeConstantTone(buffer(), calculateTone(txtTime_->text(), cmbTonos_->currentText(), SliderVol_->value()));
    // Other variants keep what chooseSoundSource and loadControls wrote; the dialog always
    // accepts.
    return true;
}

} // namespace blocks
