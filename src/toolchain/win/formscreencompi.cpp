#include "toolchain/win/formscreencompi.h"

#include "common/brickbusy.h"
#include "common/processstate.h"

#include "toolchain/sourcegen.h"

#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"
#include "pictures/imagelist.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace toolchain {

namespace {

constexpr int kMessageLines = 8;

// Until the application installs the link: no brick is ever ready.
class NoBrick final : public BrickPort {
public:
    bool linkReady() const override { return false; }
    QString modelText() const override { return {}; }
    int16_t memSize() const override { return 0; }
    bool connect() override { return false; }
    bool sendProgram(int16_t &, const uint8_t *) override { return false; }
    bool endProgram() override { return false; }
    bool runProgram() override { return false; }
    void waitMs(int32_t) override {}
};

BrickPort &noBrick()
{
    static NoBrick brick;
    return brick;
}

// The assembler's messages in whole lines only, wherever the list is scrolled to and
// whether the horizontal scroll bar shows (for a long line) or not: what is left below
// the last whole line stays blank.
class MessageList final : public QPlainTextEdit {
public:
    MessageList()
    {
        // The text's margin goes round the text area instead: in the document it
        // would stand above the first line only, and shift the lines by its height
        // once scrolled.
        document()->setDocumentMargin(0);
        setViewportMargins(kMargin, kMargin, 0, 0);
        setBackgroundRole(QPalette::Base);
        setAutoFillBackground(true);
        // Once the bar has come or gone, and the text area's height with it.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitWholeLines(true); },
                Qt::QueuedConnection);
    }

    // The height that shows `lines` whole lines with the horizontal scroll bar under them.
    int heightFor(int lines) const
    {
        return int(std::ceil(lines * lineHeight())) + kMargin + 2 * frameWidth() +
               horizontalScrollBar()->sizeHint().height();
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QPlainTextEdit::resizeEvent(e);
        fitWholeLines(false);
    }

private:
    static constexpr int kMargin = 4;

    double lineHeight() const
    {
        const QRectF first = document()->documentLayout()->blockBoundingRect(document()->firstBlock());
        return first.height() > 0 ? first.height() : QFontMetricsF(font()).lineSpacing();
    }

    void fitWholeLines(bool heightChanged)
    {
        const int room = viewport()->height() + viewportMargins().bottom();
        const double line = lineHeight();
        const int rest = std::max(0, room - int(std::ceil(std::floor(room / line) * line)));
        if (rest == viewportMargins().bottom() && !heightChanged)
            return;
        setViewportMargins(kMargin, kMargin, 0, rest);
        // The vertical scroll range follows the text area's height only on a resize.
        QResizeEvent same(size(), size());
        QPlainTextEdit::resizeEvent(&same);
    }
};

} // namespace

BuildSeams &buildSeams()
{
    static BuildSeams s;
    static const bool registered = common::registerReset([] { s = {}; });
    (void)registered;
    return s;
}

bool formScreenCompi::Build(QMdiArea *area, int16_t request)
{
    if (ps().running)
        return false;
    // A generation gives the source editor its new text: a changed one is asked about
    // before anything is built.
    if ((request & CompiGenerate) && buildSeams().sourceMayGo && !buildSeams().sourceMayGo(area))
        return false;
    QPointer<formScreenCompi> window = new formScreenCompi(area);
    bool ran = false;
    {
        // The whole build holds the brick, its waits for "Cerrar" too.
        const common::BrickExchange exchange(window, {}, common::ExchangeLength::Long);
        ran = exchange && window->run(request);
    }
    if (window)
        common::closeChild(window);
    return ran;
}

formScreenCompi::formScreenCompi(QMdiArea *area)
    : area_(area), imgGrafo_(new QLabel), lblConectStatus_(new QLabel(QStringLiteral("Compilando Grafica........"))),
      lblProgressBar_(new QLabel(QStringLiteral("Progreso de Compilacion"))), pBarCompi_(new QProgressBar),
      lblError_(new QLabel), txtErrors_(new MessageList), cmdExit_(new QPushButton(QStringLiteral("Cerrar"))),
      pipeline_(*this, buildSeams().generator ? *buildSeams().generator : grafoGenerator(),
                buildSeams().brick ? *buildSeams().brick : noBrick(), buildSeams().config)
{
    setObjectName(QStringLiteral("formScreenCompi"));
    setWindowTitle(QStringLiteral("Compilar/Grabar Programa"));

    imgGrafo_->setObjectName(QStringLiteral("imgGrafo"));
    lblConectStatus_->setObjectName(QStringLiteral("lblConectStatus"));
    // A long status (why nothing was sent) shows whole, on a second line beside the picture.
    lblConectStatus_->setWordWrap(true);
    lblProgressBar_->setObjectName(QStringLiteral("lblProgressBar"));
    pBarCompi_->setObjectName(QStringLiteral("pBarCompi"));
    pBarCompi_->setRange(0, 100);
    pBarCompi_->setValue(0);
    pBarCompi_->setTextVisible(false);
    lblError_->setObjectName(QStringLiteral("lblError"));
    lblError_->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));
    txtErrors_->setObjectName(QStringLiteral("txtErrors"));
    txtErrors_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtErrors_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtErrors_->setReadOnly(true);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    // The parts shown late keep their room: the window does not change its size
    // or its place when they appear.
    for (QWidget *late : {static_cast<QWidget *>(lblError_), static_cast<QWidget *>(txtErrors_),
                          static_cast<QWidget *>(cmdExit_)}) {
        QSizePolicy policy = late->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        late->setSizePolicy(policy);
    }

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(imgGrafo_);
    top->addWidget(lblConectStatus_, 1);
    layout->addLayout(top);
    layout->addWidget(lblProgressBar_);
    layout->addWidget(pBarCompi_);
    layout->addWidget(lblError_);
    layout->addWidget(txtErrors_, 1);
    layout->addWidget(cmdExit_, 0, Qt::AlignRight);

    connect(cmdExit_, &QPushButton::clicked, this, [this] { closeRequested_ = true; });
    // No control box, no minimise or maximise. Another window activated closes this
    // one, but never while its pipeline runs.
    Q_ASSERT(area_);
    const auto deactivated = [this] {
        if (!ps().running)
            common::closeChild(this);
    };
    common::addChild(area_, this, {.deactivated = deactivated, .fixedSize = false})->resize(420, 200);
}

bool formScreenCompi::run(int16_t request) { return pipeline_.run(request); }

void formScreenCompi::prepare()
{
    closeRequested_ = false;
    setWindowTitle(QString());
    lblError_->hide();
    cmdExit_->hide();
    txtErrors_->hide();
}

void formScreenCompi::setCaption(const QString &caption) { setWindowTitle(caption); }

void formScreenCompi::showWindow()
{
    imgGrafo_->setPixmap(pictures::imageList(QStringLiteral("imlstMenuScreen")).pixmap(3));
    QMdiSubWindow *window = common::childFrame(this);
    // For a flowchart the list is the only place its messages appear: room for
    // eight whole lines at the list's own font, and for a scroll bar under them.
    ensurePolished();
    txtErrors_->ensurePolished();
    txtErrors_->setMinimumHeight(static_cast<MessageList *>(txtErrors_)->heightFor(kMessageLines));
    // Sizes wait for the next layout pass; the window is measured now, with the
    // picture just set.
    layout()->invalidate();
    layout()->activate();
    updateGeometry();
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
    common::placeOnFrame(this, 2.0, 1.2);
    window->show();
    window->raise();
    processEvents();
}

void formScreenCompi::setStatus(const QString &text) { lblConectStatus_->setText(text); }

void formScreenCompi::setProgressRange(int minimum, int maximum) { pBarCompi_->setRange(minimum, maximum); }

void formScreenCompi::setProgress(int value) { pBarCompi_->setValue(value); }

void formScreenCompi::showError(const QString &text)
{
    lblError_->setText(text);
    lblError_->show();
}

void formScreenCompi::showMessages(const QString &messages)
{
    txtErrors_->setPlainText(messages);
    txtErrors_->show();
}

void formScreenCompi::showExit()
{
    cmdExit_->setEnabled(true);
    cmdExit_->show();
    // Ready for Enter; the window keeps it while a message box is answered.
    cmdExit_->setFocus();
}

void formScreenCompi::waitForClose()
{
    if (closeRequested_)
        return;
    const common::ExchangeWait marked;
    QEventLoop loop;
    connect(cmdExit_, &QPushButton::clicked, &loop, &QEventLoop::quit);
    loop.exec();
}

void formScreenCompi::processEvents()
{
    const common::ExchangeWait marked;
    QCoreApplication::processEvents();
}

void formScreenCompi::hideWindow() { common::childFrame(this)->hide(); }

void formScreenCompi::keyPressEvent(QKeyEvent *e)
{
    // Only the build that stopped and waits has a way out; a key pressed while it runs
    // must not end the wait that may follow.
    const auto close = [this] { cmdExit_->click(); };
    if (!cmdExit_->isVisible() || !cmdExit_->isEnabled() || !common::takeWindowKey(this, e, close, close))
        QWidget::keyPressEvent(e);
}

void formScreenCompi::closeEvent(QCloseEvent *e)
{
    // The pipeline holds this window until it ends.
    if (ps().running) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace toolchain
