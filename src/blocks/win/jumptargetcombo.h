#pragma once
// The jump-target combo `cmbEtiquetas` and the name caption `lblEtiqueta` over a preview.
#include <QComboBox>
#include <QRect>

class QLabel;

namespace blocks {

// Free text in a fixed-pitch font, offering the labels given to it. Typed text is held
// to 8 characters and is neither inserted as an item nor completed: what is typed is
// stored. A name from the list and the target set by setTarget are kept whole: a file
// may hold 10 characters, and cutting them would name another label.
class JumpTargetCombo : public QComboBox {
    Q_OBJECT
public:
    JumpTargetCombo(QWidget *parent, QRect geometryTw);

    // The items := `names`, none selected; no handler runs.
    void fill(const QStringList &names);
    // Sets the text, which runs the Change handler as typing does (not while hidden).
    void setTarget(const QString &text);

signals:
    // The Change handler (typing) or the Click handler (picking) took a target. Neither
    // runs while the combo is hidden, as while a dialog fills it.
    void targetTaken(const QString &target);

private:
    void change(const QString &text);
    void click(int index);
    bool keptWhole(const QString &text) const;
    bool putting_ = false;
    QString whole_;
};

// A name caption: white, single border, centred text, at its design place in twips.
QLabel *addNameCaption(QWidget *dialog, QRect designTw);
// Shows a name on a caption whole: a name of eight wide letters outgrows the design
// width, and the caption widens to the right, over the picture, rather than clip it.
// The design width is the caption's minimum width.
void showNameCaption(QLabel *caption, const QString &name);

} // namespace blocks
