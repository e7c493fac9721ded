/*
 * Builds the melody composer: a piano of checkable keys plus a "Frecuencia" key for a typed
 * frequency, a duration field with arrows, a volume slider, a title and a list of the recorded
 * notes. Key choice, frequency edits and the Add, Delete and Clear buttons go to melody_, and the
 * list and note counter follow it, gaining or losing a row only when melody_ reports a note added
 * or deleted. Text fields are normalized through keep, with updating_ stopping a rewrite from
 * re-entering its own handler. loadControls blanks the stored melody in buffer() so each opening
 * records anew, and completeBlock leaves writing the block to melody_.complete with the title.
 */
#include "blocks/win/formsalidasonidotour.h"

#include "blocks/sound.h"

#include "editor/model.h"

#include "common/numbers.h"
#include "common/units.h"
#include "common/win/updown.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// Sizes in twips: the dialog, one white key's width and the piano's top-left corner.
constexpr int kWidthTw = 9480;
constexpr int kHeightTw = 5520;
constexpr int kWhiteKeyTw = 600;
constexpr int kPianoLeftTw = 240;
constexpr int kPianoTopTw = 240;
// The black keys stand between these white keys and the next.
constexpr struct {
    int key, afterWhite;
} kBlackKeys[] = {{9, 0}, {10, 1}, {11, 3}, {12, 4}, {13, 5}};

QPushButton *button(QWidget *parent, const char *name, const char *caption, QRect tw)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(twipsRect(tw.x(), tw.y(), tw.width(), tw.height()));
    return b;
}

// A checked key is shown by a lighter background, grey on black keys and pale blue on white ones.
QString keyStyle(bool black)
{
    return black ? QStringLiteral("QPushButton { background: #101010; color: white; border: 1px solid black; }"
                                  "QPushButton:checked { background: #505050; }")
                 : QStringLiteral("QPushButton { background: #fdfdfd; color: black; border: 1px solid #404040; }"
                                  "QPushButton:checked { background: #c8d8f0; }");
}

} // namespace

formSalidaSonidoTour::formSalidaSonidoTour()
    : BlockDialog(QStringLiteral("formSalidaSonidoTour"), QStringLiteral("Herramienta para Crear Melodias"), kWidthTw,
                  kHeightTw)
    , optTonos_(new QButtonGroup(this))
    , txtFreq_(new QLineEdit(QStringLiteral("1000"), this))
    , lblFreq_(addLabel(this, "lblFreq", QStringLiteral("Hz"), {6480, 840, 375, 255}))
    , txtTime_(new QLineEdit(QStringLiteral("1000"), this))
    , UpDownTime_(new common::UpDown(this))
    , SliderVol_(new QSlider(Qt::Horizontal, this))
    , lblVol_(addLabel(this, "lblVol", QString(), {8280, 1320, 975, 315}))
    , txtTitle_(new QLineEdit(QStringLiteral("Melodia 1"), this))
    , lblInfo_(addLabel(this, "lblInfo", QString(), {7080, 3840, 1935, 255}))
    , lblError_(addLabel(this, "lblError", QStringLiteral("Error de Tono!"), {7080, 4140, 1935, 255}))
    , ListMelodia_(new QTreeWidget(this))
    , cmdAdd_(button(this, "cmdAdd", "Agregar Nota", {7080, 2160, 1935, 435}))
    , cmdDelete_(button(this, "cmdDelete", "Eliminar Nota", {7080, 2700, 1935, 435}))
    , cmdClear_(button(this, "cmdClear", "Borrar Melodia", {7080, 3240, 1935, 435}))
{
    // No preview: the melody is a list of notes, not a picture.
    imgGrafo()->hide();
    // The back shape is hidden only when a child of that name exists.
    if (QWidget *back = findChild<QWidget *>(QStringLiteral("shpGrafoBack")))
        back->hide();

    // The piano: white keys side by side, black keys over their gaps, raised in front.
    optTonos_->setExclusive(true);
    const auto &keys = melodyKeys();
    // Each key's button id is its index in melodyKeys(); the custom key is skipped here and added
    // below as a wider button.
    for (int i = 0; i < kMelodyKeyCount; ++i) {
        if (i == kCustomKey)
            continue;
        auto *k = new QPushButton(QString::fromUtf8(keys[size_t(i)].caption), this);
        k->setObjectName(QStringLiteral("optTonos(%1)").arg(i));
        k->setCheckable(true);
        k->setFocusPolicy(Qt::TabFocus);
        k->setStyleSheet(keyStyle(keys[size_t(i)].black));
        optTonos_->addButton(k, i);
    }
    for (int i = 0; i < 8; ++i) {
        QAbstractButton *k = optTonos_->button(i);
        // Ids 0 to 7 stand side by side, 600 twips apart; the leading newlines push their captions
        // toward the bottom of the tall key.
        k->setGeometry(twipsRect(kPianoLeftTw + i * kWhiteKeyTw, kPianoTopTw, kWhiteKeyTw, 1680));
        static_cast<QPushButton *>(k)->setText(QStringLiteral("\n\n\n") + k->text());
    }
    for (const auto &b : kBlackKeys) {
        QAbstractButton *k = optTonos_->button(b.key);
        // For key 9, x is 240 + 600 - 210 = 630 and width 420, so it covers the gap at 840; black
        // keys are 1020 twips tall against 1680, and raise() keeps them in front of the white
        // keys.
        k->setGeometry(twipsRect(kPianoLeftTw + (b.afterWhite + 1) * kWhiteKeyTw - 210, kPianoTopTw, 420, 1020));
        k->raise();
    }
    auto *custom = button(this, "optTonos(8)", "Frecuencia", {5280, 240, 1575, 435});
    custom->setCheckable(true);
    optTonos_->addButton(custom, kCustomKey);
    // The group is exclusive, so the custom key starts as the only checked key.
    custom->setChecked(true);
    // idClicked fires only on clicks; loadControls calls keyClick directly for the first key.
    connect(optTonos_, &QButtonGroup::idClicked, this, &formSalidaSonidoTour::keyClick);

    txtFreq_->setObjectName(QStringLiteral("txtFreq"));
    txtFreq_->setAlignment(Qt::AlignRight);
    txtFreq_->setGeometry(twipsRect(5280, 810, 1095, 315));

    addLabel(this, "lblTime", QStringLiteral("Duracion (mS)"), {7080, 240, 1935, 255});
    txtTime_->setObjectName(QStringLiteral("txtTime"));
    txtTime_->setAlignment(Qt::AlignRight);
    txtTime_->setGeometry(twipsRect(7080, 480, 1095, 315));
    UpDownTime_->setObjectName(QStringLiteral("UpDownTime"));
    UpDownTime_->setGeometry(twipsRect(8175, 480, 255, 315));
    UpDownTime_->setRange(0, kMaxMelodyDuration);
    UpDownTime_->setIncrement(kMelodyDurationStep);

    addLabel(this, "lblVolumen", QStringLiteral("Volumen"), {7080, 960, 1935, 255});
    SliderVol_->setObjectName(QStringLiteral("SliderVol"));
    SliderVol_->setRange(0, kMaxVolume);
    SliderVol_->setValue(kMaxVolume);
    SliderVol_->setGeometry(twipsRect(7080, 1260, 1155, 375));

    addLabel(this, "lblTitulo", QStringLiteral("Titulo"), {5280, 1320, 1575, 255});
    txtTitle_->setObjectName(QStringLiteral("txtTitle"));
    txtTitle_->setGeometry(twipsRect(5280, 1560, 1575, 315));

    ListMelodia_->setObjectName(QStringLiteral("ListMelodia"));
    ListMelodia_->setGeometry(twipsRect(240, 2160, 6615, 3120));
    ListMelodia_->setRootIsDecorated(false);
    ListMelodia_->setSelectionMode(QAbstractItemView::NoSelection);
    ListMelodia_->setHeaderLabels(
        {QStringLiteral(" Frecuencia (Nota)"), QStringLiteral("Duracion (mS)"), QStringLiteral("Volumen")});
    ListMelodia_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    ListMelodia_->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // Each column gets the list's width over 3.05, a little under a third, so all three fit side
    // by side.
    const int column = int(ListMelodia_->width() / 3.05);
    for (int c = 0; c < 3; ++c)
        ListMelodia_->setColumnWidth(c, column);

    QPalette red = lblError_->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblError_->setPalette(red);
    QFont f = lblError_->font();
    f.setBold(true);
    lblError_->setFont(f);
    // lblVol_ takes the bold font but not the red colour.
    lblVol_->setFont(f);

    cmdOk()->setGeometry(twipsRect(7080, 4560, 1095, 435));
    cmdCancel()->setGeometry(twipsRect(8235, 4560, 1095, 435));

    connect(txtFreq_, &QLineEdit::textChanged, this, &formSalidaSonidoTour::freqChanged);
    connect(txtTime_, &QLineEdit::textChanged, this, &formSalidaSonidoTour::timeChanged);
    // timeChanged moves the arrows with updating_ set, so only user clicks on them rewrite the
    // field.
    connect(UpDownTime_, &common::UpDown::valueChanged, this, [this](int v) {
        if (!updating_)
            txtTime_->setText(QString::number(v));
    });
    // Any change of the slider, by mouse or by key, shows in the label.
    connect(SliderVol_, &QSlider::valueChanged, this, [this](int v) { lblVol_->setText(volumeText(v)); });
    connect(txtTitle_, &QLineEdit::textChanged, this, &formSalidaSonidoTour::titleChanged);
    connect(cmdAdd_, &QPushButton::clicked, this, &formSalidaSonidoTour::addClick);
    connect(cmdDelete_, &QPushButton::clicked, this, &formSalidaSonidoTour::deleteClick);
    connect(cmdClear_, &QPushButton::clicked, this, &formSalidaSonidoTour::clearClick);
}

QAbstractButton *formSalidaSonidoTour::optTonos(int i) const { return optTonos_->button(i); }

void formSalidaSonidoTour::loadNew()
{
    GrafoRecord &r = buffer();
    r.Type = Salidas;
    r.Subtype = SalidaSonido;
    r.Variant = EjecutarSecuencia;
    // The caption is built from the default title "Melodia 1" in its new-block form.
    setWindowTitle(melodyCaption(txtTitle_->text(), false));
}

void formSalidaSonidoTour::loadModify()
{
    // The notes are recorded anew, but the title the user gave the melody is kept.
    txtTitle_->setText(buffer().Text);
}

QString formSalidaSonidoTour::modifyCaption() const { return melodyCaption(txtTitle_->text(), true); }

void formSalidaSonidoTour::loadControls()
{
    GrafoRecord &r = buffer();
    // Nothing of a stored melody is shown: the composer records a new one.
    r.Payload = blankPayload();
    r.Arg1 = 0;
    lblInfo_->setText(emptyNoteCounter());
    lblError_->hide();
    lblVol_->setText(volumeText(SliderVol_->value()));
    keyClick(kCustomKey);
    // Brings the arrows to the starting duration of 1000 in the field.
    timeChanged();
}

void formSalidaSonidoTour::keyClick(int i)
{
    // The frequency field is usable only while the custom key is chosen.
    txtFreq_->setEnabled(i == kCustomKey);
    lblFreq_->setEnabled(i == kCustomKey);
    melody_.chooseKey(i);
}

void formSalidaSonidoTour::keep(QLineEdit *text, const QString &kept)
{
    // An unchanged text is left alone, so no textChanged fires.
    if (kept == text->text())
        return;
    updating_ = true;
    text->setText(kept);
    updating_ = false;
}

void formSalidaSonidoTour::freqChanged()
{
    if (updating_)
        return;
    // The frequency is normalized before melody_ is told of the change.
    keep(txtFreq_, customFrequencyText(txtFreq_->text()));
    melody_.customFrequencyChanged();
}

void formSalidaSonidoTour::timeChanged()
{
    if (updating_)
        return;
    keep(txtTime_, melodyDurationText(txtTime_->text()));
    // The arrows follow the field without rewriting it while it is typed.
    updating_ = true;
    // The field's number is rounded half to even for the arrows, so a reading of 12.5 gives 12.
    UpDownTime_->setValue(int(common::roundHalfEven(common::readNumber(txtTime_->text()))));
    updating_ = false;
}

void formSalidaSonidoTour::titleChanged()
{
    if (updating_)
        return;
    keep(txtTitle_, melodyTitle(txtTitle_->text()));
    // The caption takes its modify form whenever the editor is not in new mode.
    setWindowTitle(melodyCaption(txtTitle_->text(), !editor::ed().NewMode));
}

void formSalidaSonidoTour::addClick()
{
    const MelodyModel::AddResult r = melody_.add(txtFreq_->text(), txtTime_->text(), SliderVol_->value());
    // A full melody changes nothing, not even the error label.
    if (r.added == MelodyModel::Added::Full)
        return;
    lblError_->setVisible(r.toneError);
    // A refused note updates the error label but adds no row.
    if (r.added == MelodyModel::Added::Refused)
        return;
    auto *item = new QTreeWidgetItem(ListMelodia_, {r.item.note, r.item.duration, r.item.volume});
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
    ListMelodia_->scrollToItem(item);
    lblInfo_->setText(noteCounter(melody_.count()));
}

void formSalidaSonidoTour::deleteClick()
{
    if (!melody_.deleteLast())
        return;
    // The last row goes only when melody_ removed its last note, keeping list and model the same
    // length.
    delete ListMelodia_->topLevelItem(ListMelodia_->topLevelItemCount() - 1);
    lblInfo_->setText(noteCounter(melody_.count()));
}

void formSalidaSonidoTour::clearClick()
{
    ListMelodia_->clear();
    lblInfo_->setText(emptyNoteCounter());
    melody_.clear();
}

// Acceptance depends on melody_.complete, which writes the notes and title into the buffer.
bool formSalidaSonidoTour::completeBlock() { return melody_.complete(buffer(), txtTitle_->text()); }

} // namespace blocks
