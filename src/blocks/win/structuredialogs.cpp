/*
 * Builds the jumps-palette dialogs on BlockDialog and overrides its load and accept hooks: a name
 * dialog shared by the label and subroutine dialogs, a jump-target dialog built around a
 * JumpTargetCombo, and an end-of-program dialog of option buttons. The load steps write the
 * block's Type and Subtype into buffer() and set the controls from the record. Typing or picking
 * then updates both the record and a caption placed over the preview. On OK, acceptOk or
 * completeBlock checks the name and then lets the commit go on, ends the dialog or keeps it open;
 * afterCommit changes the label table only for a block that was stored.
 */
#include "blocks/win/structuredialogs.h"

#include "blocks/jumptarget.h"
#include "blocks/structure.h"
#include "blocks/win/jumptargetcombo.h"

#include "editor/model.h"

#include "program/panels.h"

#include "common/units.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace blocks {

using namespace program;

using common::twipsRect;

namespace {

// The dialogs' inner sizes and the places of their controls, in twips.
constexpr int kNameWidth = 5520;
constexpr int kNameHeight = 2400;
// The title and the field share the left edge 2160; the field starts 300 twips below the title's
// top, which leaves 45 twips below the 255-high title.
constexpr QRect kTitleTw{2160, 240, 3120, 255};
constexpr QRect kFieldTw{2160, 540, 2295, 360};
// The name caption stands where the workspace puts a block's name tag.
constexpr int kCaptionWidthTw = 855;
constexpr int kCaptionHeightTw = 255;

// Every title in these dialogs stands at kTitleTw, converted from twips; only its object name and
// text differ.
QLabel *title(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(twipsRect(kTitleTw.x(), kTitleTw.y(), kTitleTw.width(), kTitleTw.height()));
    return l;
}

// The name box uses the system's fixed-pitch font at 9.75 points, so every character takes the
// same width.
QFont fixedFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(9.75);
    return f;
}

int activeSheet() { return prog().ActiveSheet; }

} // namespace

// The caption gets the name-tag size, and that width is also its minimum, so a short name does not
// shrink it; it starts out showing newCaption_.
NameDialog::NameDialog(const QString &name, const QString &designCaption, const char *nameTitle,
                       const char *newCaption)
    : BlockDialog(name, designCaption, kNameWidth, kNameHeight)
    , newCaption_(QString::fromUtf8(newCaption))
    , txtEtiqueta_(new QLineEdit(this))
    , lblEtiqueta_(new QLabel(this))
{
    title(this, "lblName", nameTitle);
    txtEtiqueta_->setObjectName(QStringLiteral("txtEtiqueta"));
    txtEtiqueta_->setGeometry(twipsRect(kFieldTw.x(), kFieldTw.y(), kFieldTw.width(), kFieldTw.height()));
    txtEtiqueta_->setFont(fixedFont());

    lblEtiqueta_->setObjectName(QStringLiteral("lblEtiqueta"));
    lblEtiqueta_->resize(common::twipsSize(kCaptionWidthTw, kCaptionHeightTw));
    lblEtiqueta_->setMinimumWidth(lblEtiqueta_->width());
    lblEtiqueta_->setAlignment(Qt::AlignCenter);
    QFont bold = lblEtiqueta_->font();
    bold.setBold(true);
    lblEtiqueta_->setFont(bold);
    lblEtiqueta_->setText(newCaption_);
    connect(txtEtiqueta_, &QLineEdit::textChanged, this, &NameDialog::change);
}

void NameDialog::loadDesign()
{
    // Filling the box must not count as typing.
    txtEtiqueta_->hide();
}

// A new block starts with an empty box, and its caption shows newCaption_ rather than an empty
// tag.
void NameDialog::loadNew()
{
    txtEtiqueta_->clear();
    showName(newCaption_);
}

// A modified block shows its stored name both in the box and in the caption; while the box is
// hidden, change() ignores the textChanged that this setText emits.
void NameDialog::loadModify()
{
    txtEtiqueta_->setText(buffer().Text);
    showName(buffer().Text);
}

// Clearing TypedName_ here keeps OK before any typing from committing anything, even in Modificar,
// where the box holds the old name; from here on only typing into the shown box feeds change().
void NameDialog::loadControls()
{
    TypedName_.clear();
    txtEtiqueta_->show();
    txtEtiqueta_->setFocus();
}

// raise() keeps the caption above the preview it is placed over.
void NameDialog::placeCaptions()
{
    placeOverPreview(lblEtiqueta_, buffer().LblTwoTop, buffer().LblTwoLeft);
    lblEtiqueta_->show();
    lblEtiqueta_->raise();
}

void NameDialog::showName(const QString &name)
{
    showNameCaption(lblEtiqueta_, name);
}

// Runs on each textChanged of the box. When nameAsTyped returns text other than what was typed,
// the box is rewritten with it; that setText emits textChanged again, and cutting_ makes the
// nested call return at once, so the rule runs once per edit.
void NameDialog::change(const QString &text)
{
    if (cutting_ || txtEtiqueta_->isHidden())
        return;
    TypedName_ = nameAsTyped(text);
    if (TypedName_ != text) {
        cutting_ = true;
        txtEtiqueta_->setText(TypedName_);
        cutting_ = false;
    }
    showName(TypedName_);
}

formSaltoNuevaEtiq::formSaltoNuevaEtiq()
    : NameDialog(QStringLiteral("formSaltoNuevaEtiq"), QStringLiteral("Crear Nueva Etiqueta"),
                 "Nombre de la Nueva Etiqueta", "Etiqueta")
{
}

// The record's type is set before the base class shows the caption, and Result is zeroed for a new
// label.
void formSaltoNuevaEtiq::loadNew()
{
    GrafoRecord &r = buffer();
    r.Type = Saltos;
    r.Subtype = Etiqueta;
    r.Result = 0;
    NameDialog::loadNew();
}

void formSaltoNuevaEtiq::loadModify()
{
    NameDialog::loadModify();
    // The entry is looked up while buffer().Text still holds the old name, because afterCommit
    // renames that entry once the name has changed.
    EditedLabelIndex = labelEntry(activeSheet(), buffer().Text);
}

bool formSaltoNuevaEtiq::acceptOk()
{
    // labelSafeName is applied before the check, so the name that is checked is the one stored.
    // Discard and Full end the dialog through discard(); Clash only shows its message and returns
    // false, which keeps the dialog open for another name.
    TypedName_ = labelSafeName(TypedName_);
    switch (labelOk(TypedName_, editor::ed().NewMode, activeSheet())) {
    case LabelOk::Discard: discard(); return false;
    case LabelOk::Clash: showLabelClash(); return false;
    case LabelOk::Full:
        showLabelTableFull();
        discard();
        return false;
    case LabelOk::Commit: break;
    }
    buffer().Text = TypedName_;
    return true;
}

void formSaltoNuevaEtiq::afterCommit(bool stored)
{
    // Only a block that was stored names a label: a refused one leaves no ghost behind.
    if (!stored)
        return;
    // A new block adds a label; a modified block renames the entry that loadModify found.
    if (editor::ed().NewMode)
        addLabel(activeSheet(), TypedName_);
    else
        renameLabel(activeSheet(), EditedLabelIndex, TypedName_);
}

formSaltoNuevaSub::formSaltoNuevaSub()
    : NameDialog(QStringLiteral("formSaltoNuevaSub"), QStringLiteral("Crear Nueva Subrutina"),
                 "Nombre de la Nueva Subrutina", "Subrutin")
{
    keepControlBox();
}

void formSaltoNuevaSub::loadNew()
{
    GrafoRecord &r = buffer();
    r.Type = Saltos;
    r.Subtype = InicioSubrutina;
    NameDialog::loadNew();
}

// Every path except Create returns false and ends the dialog through end() or discard(); only
// Create lets the block be committed. The last return is reached only for a value outside the
// listed cases.
bool formSaltoNuevaSub::acceptOk()
{
    TypedName_ = labelSafeName(TypedName_);
    editor::EditorState &s = editor::ed();
    switch (subroutineOk(TypedName_, s.NewMode, panels().visible[7])) {
    case SubroutineOk::InsertWaiting:
        showSubroutineInsertWaiting();
        // The editor state is set before end(): ToolState becomes 1 and CommitDone true, while
        // acceptOk still returns false, so nothing is committed from here.
        s.ToolState = 1;
        s.CommitDone = true;
        end();
        return false;
    case SubroutineOk::Discard: discard(); return false;
    case SubroutineOk::Clash:
        showSubroutineClash();
        discard();
        return false;
    case SubroutineOk::Limit:
        showSubroutineLimit();
        discard();
        return false;
    case SubroutineOk::Rename:
        renameSubroutine(TypedName_);
        // Nothing is committed: it ends as Cancel does, its mark gone and ToolState back
        // to 0, which the rename held at 20000 and no render resets.
        discard();
        return false;
    case SubroutineOk::Create:
        // Its start block is then committed as the new sheet's first record.
        createSubroutine(TypedName_);
        return true;
    }
    return false;
}

formSaltoSaltar::formSaltoSaltar()
    : BlockDialog(QStringLiteral("formSaltoSaltar"), QStringLiteral("Saltar A..."), kNameWidth, kNameHeight)
    , cmbEtiquetas_(new JumpTargetCombo(this, kFieldTw))
    , lblEtiqueta_(addNameCaption(this, {0, 0, kCaptionWidthTw, kCaptionHeightTw}))
{
    title(this, "lblTituloEtiqueta", "Etiqueta Destino del Salto");
    connect(cmbEtiquetas_, &JumpTargetCombo::targetTaken, this, &formSaltoSaltar::take);
}

// The stored text is saved first because setTarget runs take(), which overwrites buffer().Text.
// The first item is selected under a QSignalBlocker, so it emits no targetTaken. The default text
// from jumpChoices is then set, and in Modificar the saved text replaces it, so the record ends
// with the block's own target. loadedTarget_ keeps that target, or stays empty for a new block.
void formSaltoSaltar::loadControls()
{
    GrafoRecord &r = buffer();
    const QString stored = r.Text;
    r.Type = Saltos;
    r.Arg1 = 1;
    const JumpChoices choices = jumpChoices(r.Subtype);
    cmbEtiquetas_->fill(choices.items);
    if (!choices.items.isEmpty()) {
        const QSignalBlocker quiet(cmbEtiquetas_);
        cmbEtiquetas_->setCurrentIndex(0);
    }
    // Setting the text runs the Change rule, so the record follows the combo.
    cmbEtiquetas_->setTarget(choices.text);
    if (!editor::ed().NewMode)
        cmbEtiquetas_->setTarget(stored);
    loadedTarget_ = editor::ed().NewMode ? QString() : TypedName_;
    cmbEtiquetas_->setFocus();
}

// Each pick or edit in the combo updates the typed name, the record's Text and the caption
// together.
void formSaltoSaltar::take(const QString &target)
{
    TypedName_ = target;
    buffer().Text = target;
    showNameCaption(lblEtiqueta_, target);
}

// When targetAtOk returns none, the block is not completed; otherwise the target it returns is
// written to Text.
bool formSaltoSaltar::completeBlock()
{
    // An empty target adds nothing; a typed one names the label of the name typed.
    const std::optional<QString> target = targetAtOk(TypedName_, loadedTarget_);
    if (!target)
        return false;
    buffer().Text = *target;
    return true;
}

// Placed like NameDialog's caption, at LblTwoTop and LblTwoLeft over the preview.
void formSaltoSaltar::placeCaptions()
{
    placeOverPreview(lblEtiqueta_, buffer().LblTwoTop, buffer().LblTwoLeft);
    lblEtiqueta_->show();
    lblEtiqueta_->raise();
}

formSaltoFinProg::formSaltoFinProg()
    : BlockDialog(QStringLiteral("formSaltoFinProg"), QStringLiteral("Modo de Terminacion de Programa"), 7200, 2760)
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twipsRect(2040, 120, 5040, 1935));
    const char *captions[kEndModes] = {
        "Apagar el Ladrillo",
        "Devolver el Mando a la PC",
        "Reiniciar el Ladrillo (Modo Silencioso)",
        "Entrar en un Ciclo sin Fin (Ladrillo Bloqueado)",
        "Saltar a Inicio (Repetir el Programa)",
    };
    // The options stand 330 twips apart inside Frame1: the fifth, i = 4, starts at 240 + 1320 =
    // 1560 and ends at 1815, within the frame's height of 1935.
    for (int i = 0; i < kEndModes; ++i) {
        QRadioButton *o = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        o->setObjectName(QStringLiteral("OptMode(%1)").arg(i));
        o->setGeometry(twipsRect(240, 240 + 330 * i, 4680, 255));
        // A click writes endVariant(i) into the record at once.
        connect(o, &QRadioButton::clicked, this, [this, i] { buffer().Variant = endVariant(i); });
        OptMode_[size_t(i)] = o;
    }
    // Option 0 is the one checked when the dialog is built.
    OptMode_[0]->setChecked(true);
}

// A new end block always starts as FinApagar.
void formSaltoFinProg::loadNew()
{
    GrafoRecord &r = buffer();
    r.Type = Saltos;
    r.Subtype = FinPrograma;
    r.Variant = FinApagar;
}

void formSaltoFinProg::loadModify()
{
    GrafoRecord &r = buffer();
    r.Type = Saltos;
    r.Subtype = FinPrograma;
    // Another Variant (from a file) stays in the record while the design's option shows.
    if (const std::optional<int> option = endOption(r.Variant))
        OptMode_[size_t(*option)]->setChecked(true);
}

} // namespace blocks
