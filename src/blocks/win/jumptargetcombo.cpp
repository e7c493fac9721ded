/*
 * Builds the editable jump-target combo and the name caption. Both typed and picked targets reach
 * targetTaken. Typed text is cut by nameAsTyped unless it is a listed name or the target last
 * given to setTarget. The caption helpers make a white boxed label and widen it to fit its name.
 */
#include "blocks/win/jumptargetcombo.h"

#include "blocks/jumptarget.h"

#include "common/units.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace blocks {

namespace {

QRect pxRect(QRect tw) { return common::twipsRect(tw.x(), tw.y(), tw.width(), tw.height()); }

void white(QWidget *w, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    p.setColor(role, Qt::white);
    w->setPalette(p);
}

} // namespace

JumpTargetCombo::JumpTargetCombo(QWidget *parent, QRect geometryTw) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cmbEtiquetas"));
    setGeometry(pxRect(geometryTw));
    setEditable(true);
    // Pressing Enter does not turn the typed text into a new item.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(9.75);
    setFont(f);
    white(this, QPalette::Base);
    // A maximum length would also cut a long stored target that the dialog keeps.
    connect(this, &QComboBox::editTextChanged, this, &JumpTargetCombo::change);
    connect(this, &QComboBox::activated, this, &JumpTargetCombo::click);
}

void JumpTargetCombo::fill(const QStringList &names)
{
    // The blocker stops clear, addItems and setEditText from running change and emitting
    // targetTaken.
    const QSignalBlocker quiet(this);
    whole_.clear();
    clear();
    addItems(names);
    setCurrentIndex(-1);
    setEditText(QString());
}

void JumpTargetCombo::setTarget(const QString &text)
{
    // whole_ is set first, so keptWhole accepts the stored target and it is not cut. The text is
    // set with signals blocked and change is then called once by hand, so the handler runs even
    // when the text was already the same.
    whole_ = text;
    {
        const QSignalBlocker quiet(this);
        setEditText(text);
    }
    change(text);
}

void JumpTargetCombo::change(const QString &text)
{
    if (putting_ || isHidden())
        return;
    // For example, a 10-character target from a file passes unchanged, while the same text typed
    // by hand is cut by nameAsTyped.
    const QString cut = keptWhole(text) ? text : nameAsTyped(text);
    if (cut != text) {
        // Writing the cut text back emits editTextChanged again. putting_ makes that nested call
        // return, so targetTaken is emitted once, with the cut text.
        putting_ = true;
        setEditText(cut);
        putting_ = false;
    }
    emit targetTaken(cut);
}

void JumpTargetCombo::click(int index)
{
    // An activation with index -1 emits nothing.
    if (!isHidden() && index >= 0)
        emit targetTaken(itemText(index));
}

bool JumpTargetCombo::keptWhole(const QString &text) const
{
    return text == whole_ || findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

QLabel *addNameCaption(QWidget *dialog, QRect designTw)
{
    auto *l = new QLabel(dialog);
    l->setObjectName(QStringLiteral("lblEtiqueta"));
    l->setGeometry(pxRect(designTw));
    l->setMinimumWidth(l->width());
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    white(l, QPalette::Window);
    l->setAutoFillBackground(true);
    return l;
}

void showNameCaption(QLabel *caption, const QString &name)
{
    caption->setText(name);
    // The caption is made 4 pixels wider than its size hint, but never narrower than the design
    // width set as its minimum.
    caption->resize(std::max(caption->minimumWidth(), caption->sizeHint().width() + 4), caption->height());
}

} // namespace blocks
