#include "toolchain/win/formeditsource.h"

#include "toolchain/win/formscreencompi.h"

#include "toolchain/pipeline.h"
#include "toolchain/sourcefile.h"
#include "toolchain/state.h"

#include "brick/link.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/win/childwindow.h"
#include "pictures/imagelist.h"
#include "program/panels.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace toolchain {

namespace {

struct EditorButton {
    const char *caption;
    const char *key;
    // In imlstToolBar: as the main toolbar shows them with the link on, and off.
    int picture;
    int unlinkedPicture;
};
// The blanks in the captions are the window's own.
const EditorButton kButtons[] = {
    {"  Nuevo", "New", 1, 1},       {"Abrir", "Open", 2, 2},     {"  Guardar", "Save", 3, 3},
    {"Ejecutar", "Run", 11, 14},    {"Compilar", "Compi", 4, 4}, {"Grabar ", "Send", 5, 16},
    {"CompiGraba", "CompiSend", 6, 17},
};

constexpr int16_t kEditorCompile = CompiAssemble | CompiFromEditor;                      // 18
// The image of the editor's text as it is now, never another's.
constexpr int16_t kEditorSend = CompiDownload | CompiFromEditor;                         // 20
constexpr int16_t kEditorCompileSendRun = kEditorCompile | CompiDownload | CompiRun;     // 30
constexpr int kAfterBuildWaitMs = 250;

// The text box. Its own copy, cut and drag carry the editor's marks; text from
// elsewhere takes the place's format without them, so that a pasted arrow stays an arrow.
class SourceBox final : public QPlainTextEdit {
protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        // Every form the box gives others, in data that lists one more.
        const std::unique_ptr<QMimeData> given(QPlainTextEdit::createMimeDataFromSelection());
        auto *data = new QMimeData;
        for (const QString &format : given->formats())
            data->setData(format, given->data(format));
        addSourceOfSelection(*data, textCursor());
        return data;
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        if (isReadOnly() || !source)
            return;
        QTextCursor cursor = textCursor();
        if (!insertMimeSource(cursor, *source))
            return;
        setTextCursor(cursor);
        ensureCursorVisible();
    }
};

} // namespace

formEditSource *formEditSource::showEditor(QMdiArea *area)
{
    formEditSource *editor = openOn(area);
    if (!editor) {
        editor = new formEditSource(area);
        // Left at half the area less half its width, top at half the area less its
        // height / 1.7; never above or left of the area, so its caption stays in reach.
        QMdiSubWindow *frame = common::childFrame(editor);
        const QSize outer = area->size();
        frame->move(std::max(0, int(common::roundHalfEven(outer.width() / 2.0 - frame->width() / 2.0))),
                    std::max(0, int(common::roundHalfEven(outer.height() / 2.0 - frame->height() / 1.7))));
    }
    editor->showLinkPictures();
    common::showChild(editor);
    return editor;
}

formEditSource *formEditSource::openOn(QMdiArea *area)
{
    return qobject_cast<formEditSource *>(common::openChild(area, QStringLiteral("formEditSource")));
}

formEditSource::formEditSource(QMdiArea *area)
    : area_(area), Toolbar1_(new QToolBar), rtxtSource_(new SourceBox), txtDebug_(new QPlainTextEdit),
      lblErrores_(new QLabel(QStringLiteral("Errores"))), lblProgSize_(new QLabel(QStringLiteral("Memoria: ----"))),
      Text1_(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("formEditSource"));
    setWindowTitle(QStringLiteral("Ver y Editar Codigo Fuente"));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1_->setMovable(false);
    Toolbar1_->setFloatable(false);
    for (const EditorButton &b : kButtons) {
        QAction *a = Toolbar1_->addAction(QString::fromLatin1(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a); });
    }
    showLinkPictures();

    rtxtSource_->setObjectName(QStringLiteral("rtxtSource"));
    rtxtSource_->setFont(fixed);
    rtxtSource_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDebug_->setObjectName(QStringLiteral("txtDebug"));
    txtDebug_->setFont(fixed);
    txtDebug_->setReadOnly(true);
    txtDebug_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtDebug_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDebug_->setFixedHeight(txtDebug_->fontMetrics().lineSpacing() * 6 + 12);
    lblErrores_->setObjectName(QStringLiteral("lblErrores"));
    // Wide enough for the counts, so that the message box keeps its width.
    lblErrores_->setMinimumWidth(lblErrores_->fontMetrics().horizontalAdvance(QStringLiteral("Errores : (000)")));
    lblProgSize_->setObjectName(QStringLiteral("lblProgSize"));
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(Toolbar1_);
    layout->addWidget(rtxtSource_, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(txtDebug_, 1);
    auto *labels = new QVBoxLayout;
    labels->addWidget(lblErrores_);
    labels->addWidget(lblProgSize_);
    labels->addStretch(1);
    bottom->addLayout(labels);
    layout->addLayout(bottom);
    layout->addWidget(Text1_);
    // The window has a fixed size, taken from its layout.
    rtxtSource_->setMinimumSize(600, 380);

    const SourceFileState &closed = sfs();
    if (closed.closedText) {
        setSourceText(*closed.closedText);
        rtxtSource_->document()->setModified(closed.closedTextChanged);
    } else {
        setSourceText(common::fromAnsi(ps().GenSource));
    }

    // A fixed border with a close box only. Another window activated closes the
    // editor, except while its own build runs.
    const auto deactivated = [this] {
        if (AllowUnload_)
            common::closeChild(this);
    };
    common::addChild(area_, this,
                     {.flags = common::kTitledChild | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                      .deactivated = deactivated});
}

QString formEditSource::sourceText() const { return sourceOfDocument(*rtxtSource_->document()); }

void formEditSource::setSourceText(const QString &text)
{
    setSourceDocument(*rtxtSource_->document(), text);
    rtxtSource_->moveCursor(QTextCursor::Start);
}

bool formEditSource::sourceChanged() const { return rtxtSource_->document()->isModified(); }

bool formEditSource::mayReplaceText()
{
    // Nothing that replaces the text can be undone.
    return !sourceChanged() || askToSaveSource([this] { return SaveSource(); });
}

bool formEditSource::sourceMayGo(QMdiArea *area)
{
    if (formEditSource *open = openOn(area))
        return open->mayReplaceText();
    return closedSourceMayGo();
}

bool formEditSource::giveWayToGeneration(QMdiArea *area)
{
    if (!sourceMayGo(area))
        return false;
    if (formEditSource *open = openOn(area))
        common::closeChild(open);
    return true;
}

void formEditSource::OpenSource()
{
    if (!mayReplaceText())
        return;
    if (const std::optional<QString> text = openSourceFile())
        setSourceText(*text);
}

bool formEditSource::SaveSource()
{
    if (!saveSourceFile(sourceText()))
        return false;
    rtxtSource_->document()->setModified(false);
    return true;
}

void formEditSource::showLinkPictures()
{
    const pictures::ImageList &pictures = pictures::imageList(QStringLiteral("imlstToolBar"));
    const bool linked = brick::ls().BrickLinkOn;
    const QList<QAction *> actions = Toolbar1_->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const EditorButton &b = kButtons[i];
        actions[i]->setIcon(pictures.icon(linked ? b.picture : b.unlinkedPicture));
    }
}

void formEditSource::Toolbar1_ButtonClick(QAction *button)
{
    if (!button)
        return;
    const QPointer<formEditSource> self = this;
    runButton(button->objectName());
    if (self)
        showLinkPictures();
}

void formEditSource::runButton(const QString &key)
{
    if (key == QLatin1String("New")) {
        if (mayReplaceText())
            setSourceText(QString());
    }
    else if (key == QLatin1String("Open"))
        OpenSource();
    else if (key == QLatin1String("Save"))
        SaveSource();
    else if (key == QLatin1String("Compi"))
        buildFromEditor(kEditorCompile);
    // The rest talks to the brick: nothing unless the toolbar shows the link on.
    else if (!brick::ls().BrickLinkOn)
        return;
    else if (key == QLatin1String("Run"))
        runOnBrick();
    else if (key == QLatin1String("Send"))
        buildFromEditor(kEditorSend);
    else if (key == QLatin1String("CompiSend"))
        buildFromEditor(kEditorCompileSendRun);
}

void formEditSource::buildFromEditor(int16_t request)
{
    // A build waiting for its "Cerrar" holds the pipeline; this one is not started.
    if (ps().running)
        return;
    AllowUnload_ = false;
    if (request & CompiFromEditor)
        ps().EditSource = sourceText();
    const QPointer<formEditSource> self = this;
    formScreenCompi::Build(area_, request);
    brick::WaitMs(kAfterBuildWaitMs);
    if (!self)
        return;
    if (request & CompiAssemble) {
        const ToolchainState &t = tc();
        txtDebug_->setPlainText(t.CompiMessages);
        lblErrores_->setText(errorsLabel(t.ErrorCount));
        lblProgSize_->setText(progSizeLabel(t.ProgCounter));
    }
    if (request & CompiRun)
        // The run closes the link, a build that stopped earlier does not: the toolbar
        // shows it as it is.
        brick::showLinkAfterBuild();
    // The build window has gone; the editor the user built from is the active one again.
    common::showChild(this);
    AllowUnload_ = true;
    if (request == kEditorCompile)
        Text1_->setPlainText(imageHexDump(tc().ProgBytes));
}

void formEditSource::runOnBrick()
{
    if (brick::BrickRunProgram())
        program::setBrickPanel(QStringLiteral("Ladrillo: ") + brick::ls().BrickModelText);
    // The run closes the link; a run that failed may have lost it.
    brick::showLinkAfterBuild();
}

void formEditSource::closeEvent(QCloseEvent *e)
{
    // The build on the stack still reads this window.
    if (!AllowUnload_) {
        e->ignore();
        return;
    }
    // Kept as typed: a character without a byte is refused where the text is saved or
    // compiled, never turned into "?" here.
    SourceFileState &closed = sfs();
    closed.closedText = sourceText();
    closed.closedTextChanged = sourceChanged();
    QWidget::closeEvent(e);
}

} // namespace toolchain
