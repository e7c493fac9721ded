#pragma once
// What every block dialog shares: the frame's behaviour around a dialog's own controls.
// A dialog is a content widget of the frame's MDI area: a subclass places its controls
// on itself in its constructor, gives the record's defaults (loadNew) or shows the
// record (loadModify), and writes what OK writes (completeBlock). The frame holds the
// preview, "Aceptar" and "Cancelar", Enter and Escape, the way Tab goes through the
// controls, the two modes and the loss of activation. Add the subclass to the list in
// dialogs.cpp.
#include "program/grafo.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QToolButton;

namespace blocks {

class ConstantEditor;

class BlockDialog : public QWidget {
    Q_OBJECT
public:
    // `name` is the window's name ("formMotoresBasico"); the size is the inner one, in twips.
    BlockDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw);

    // Makes it a child window of the frame; from then on another active child discards it.
    void attach(QMdiArea *area);
    // The Load handler. The opener has set NewMode and GrafoBuffer before it.
    void load();
    // The outer height, once attached, in twips.
    double heightTw() const;
    // Shows it at a position in the frame's client space, in twips, and makes it active.
    void showAt(QPointF atTw);
    // Cancel: also what losing activation and a replaced program do.
    void cancel();

    QLabel *imgGrafo() const { return imgGrafo_; }
    QLabel *lblConstant() const { return lblConstant_; }
    QPushButton *cmdOk() const { return cmdOk_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }

protected:
    // Load, in order: the design's own set-up; the new-mode defaults, or the modify
    // caption and what the record shows; the lists and controls; then the preview.
    virtual void loadDesign() {}
    virtual void loadNew() {}
    virtual void loadModify() {}
    virtual void loadControls() {}
    virtual QString modifyCaption() const;
    // Called by OK first: false refuses the OK and keeps the dialog open, after the
    // dialog has said why, unless the dialog ended itself (end() or discard()).
    virtual bool acceptOk() { return true; }
    // Called by OK: writes what OK writes and says whether there is a block to commit.
    virtual bool completeBlock() { return true; }
    // Called by OK right after the commit: whether the block was stored.
    virtual void afterCommit(bool stored) { (void)stored; }
    // Called after each render, with the record's new caption offsets.
    virtual void placeCaptions() {}
    // False for a dialog that writes its record itself: it has no modes, renders no
    // preview, commits nothing and leaves ToolState and the cell's mark alone.
    virtual bool usesBuffer() const { return true; }

    // Renders GrafoBuffer into the preview; a block that cannot be drawn shows none.
    void refreshPreview();
    // For a window without a preview: the white column and the picture go, and nothing
    // renders the record while it is set up.
    void dropPreview();
    // Shows a caption over the preview at a render's offsets when its top offset is
    // above 0, together with its companions; hides them all otherwise.
    void followOffsets(QWidget *caption, int topTw, int leftTw, std::initializer_list<QWidget *> companions = {});
    // The same for the constant editor: its caption, text box and arrows.
    void followOffsets(ConstantEditor *editor, int topTw, int leftTw);
    // Places a caption over the preview at offsets in twips.
    void placeOverPreview(QWidget *caption, int topTw, int leftTw);
    // The preview's place, and "Aceptar" and "Cancelar" at theirs in the usual size, in twips.
    void placePreview(QPoint atTw);
    void placeButtons(QPoint okTw, QPoint cancelTw);

    program::GrafoRecord &buffer() const;

    // Cancel, loss of activation and an OK with nothing to commit end alike.
    void discard();
    // Closes the dialog, with nothing more done.
    void end();

    // The window keeps its control box, whose close counts as Cancel.
    void keepControlBox() { controlBox_ = true; }
    // A record that cannot be drawn (damaged values from a file) previews as the blank
    // cell rather than as nothing.
    void showBlankWhenUndrawn() { blankWhenUndrawn_ = true; }

    void closeEvent(QCloseEvent *e) override;

    // Enter that no control took: a focused command button's, else OK's. Escape that
    // no control took (an open list takes it) is Cancel.
    void keyPressEvent(QKeyEvent *e) override;
    // Tab and Shift+Tab go the controls' reading order.
    bool focusNextPrevChild(bool next) override;

private:
    void ok();
    // Tab goes through the controls as they read, then "Aceptar" and "Cancelar"; the
    // window opens on the first of them that Tab reaches.
    std::vector<QWidget *> tabOrder() const;
    bool tabStop(const QWidget *w) const;
    void focusFirstControl();
    // The mark cleared and ToolState 0: the edit leaves nothing behind.
    void dropEdit();

    const QString designCaption_;
    QWidget *shpGrafoBack_;
    QLabel *imgGrafo_;
    QLabel *lblConstant_;
    QPushButton *cmdOk_;
    QPushButton *cmdCancel_;
    bool ended_ = false;
    // The program the dialog was loaded for.
    uint32_t program_ = 0;
    // In modify mode, the edit of the record it was opened on.
    uint32_t modifySerial_ = 0;
    bool controlBox_ = false;
    bool blankWhenUndrawn_ = false;
};

// The constant editor: a text box, its arrows and the caption over the preview.
class ConstantEditor : public QObject {
    Q_OBJECT
public:
    // `write` stores the held value into the record field the dialog names.
    ConstantEditor(QWidget *parent, QLabel *lblConstant, QPoint textTw, std::function<void(int16_t)> write);

    int16_t ConstValue = 0;
    // A hidden editor writes nothing, unless its dialog says so.
    bool writesWhileHidden = false;
    // Runs after every change of the text, shown or not.
    std::function<void()> changed;

    // Sets the text to `v` in decimal, which runs the Change rule.
    void setValue(int16_t v);
    // Shows or hides the box, the arrows and the caption together.
    void setShown(bool on);
    bool shown() const;

    QLineEdit *txtConst() const { return txtConst_; }
    QWidget *UDConst() const { return UDConst_; }
    QToolButton *upArrow() const { return up_; }
    QToolButton *downArrow() const { return down_; }

    void upClick();
    void downClick();
    // The Change handler of the text box.
    void textChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *txtConst_;
    QWidget *UDConst_;
    QToolButton *up_;
    QToolButton *down_;
    QLabel *lblConstant_;
    std::function<void(int16_t)> write_;
};

// A label of a dialog at its place in twips; `name` may be null for a label no one reads.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, QRect tw);

} // namespace blocks
