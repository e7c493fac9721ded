#pragma once
// The source editor: shows the source of the last generation, edits it, opens and
// saves .src files and builds the edited text through the build window.
#include <QWidget>

#include <cstdint>

class QAction;
class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QToolBar;

namespace toolchain {

class formEditSource final : public QWidget {
    Q_OBJECT
public:
    // Opens the editor on `area`, or brings forward the one already open.
    static formEditSource *showEditor(QMdiArea *area);
    // The editor open on `area`; not one that has closed and waits for its deletion.
    static formEditSource *openOn(QMdiArea *area);

    // Loads a .src file into the editor, after the question when the text changed;
    // saves the editor's text to one, true when it was saved.
    void OpenSource();
    bool SaveSource();
    // The ButtonClick handler of Toolbar1: the action of the button's key.
    void Toolbar1_ButtonClick(QAction *button);

    // False while a build started here runs: the build window takes the activation
    // and the editor must stay.
    bool AllowUnload() const { return AllowUnload_; }
    // The editor's text, lines ended by CR LF.
    QString sourceText() const;
    void setSourceText(const QString &text);
    // The text changed since it was opened or saved.
    bool sourceChanged() const;
    // The editor's text, in the open editor or kept by the closed one, may be replaced
    // by a code generation or go with the application: asks first when it changed, as
    // Nuevo does. False when it is to stay.
    static bool sourceMayGo(QMdiArea *area);
    // Before a generation, which gives the editor its new text: sourceMayGo, and an open
    // editor closed when its text may go, to open on the new one.
    static bool giveWayToGeneration(QMdiArea *area);

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    explicit formEditSource(QMdiArea *area);
    void runButton(const QString &key);
    // Nuevo, Abrir, a code generation and the end of the application take a changed
    // text only after the save question: false when the text is to stay (Cancelar, or a
    // save that failed or was cancelled).
    bool mayReplaceText();
    // The brick's buttons show whether the toolbar has the link on.
    void showLinkPictures();
    void buildFromEditor(int16_t request);
    void runOnBrick();

    QMdiArea *area_;
    QToolBar *Toolbar1_;
    QPlainTextEdit *rtxtSource_;
    QPlainTextEdit *txtDebug_;
    QLabel *lblErrores_;
    QLabel *lblProgSize_;
    QPlainTextEdit *Text1_;
    bool AllowUnload_ = true;
};

} // namespace toolchain
