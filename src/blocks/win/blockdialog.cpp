#include "blocks/win/blockdialog.h"

#include "blocks/constant.h"
#include "blocks/host.h"

#include "editor/model.h"
#include "editor/renderer.h"

#include "common/units.h"
#include "common/win/childwindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace blocks {

using namespace program;

using common::twipsRect;
using common::twipsToPx;

namespace {

QFont boldFont(qreal points)
{
    QFont f;
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

void whiteBackground(QWidget *w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

BlockDialog::BlockDialog(const QString &name, const QString &designCaption, int widthTw, int heightTw)
    : designCaption_(designCaption)
    , shpGrafoBack_(new QWidget(this))
    , imgGrafo_(new QLabel(this))
    , lblConstant_(new QLabel(this))
    , cmdOk_(new QPushButton(QStringLiteral("Aceptar"), this))
    , cmdCancel_(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setObjectName(name);
    setWindowTitle(designCaption);
    setFixedSize(common::twipsSize(widthTw, heightTw));

    shpGrafoBack_->setObjectName(QStringLiteral("shpGrafoBack"));
    shpGrafoBack_->setGeometry(twipsRect(0, 0, 1935, heightTw));
    whiteBackground(shpGrafoBack_);

    imgGrafo_->setObjectName(QStringLiteral("imgGrafo"));
    // The preview holds a block picture whole, its right border included.
    imgGrafo_->setGeometry(twipsRect(300, 120, editor::kPictureWidth * 15, editor::kPictureHeight * 15));
    imgGrafo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblConstant_->setObjectName(QStringLiteral("lblConstant"));
    lblConstant_->setFont(boldFont(8.25));
    lblConstant_->setAlignment(Qt::AlignCenter);
    lblConstant_->resize(common::twipsSize(615, 255));
    whiteBackground(lblConstant_);
    lblConstant_->hide();

    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    cmdOk_->setGeometry(twipsRect(widthTw - 2760, heightTw - 555, 1215, 375));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel_->setGeometry(twipsRect(widthTw - 1395, heightTw - 555, 1215, 375));
    // Enter and Escape act inside this window only, never elsewhere in the frame, and
    // are no shortcuts: a focused command button must get Enter first, and an open
    // drop-down list Escape, which closes the list alone (keyPressEvent).
    connect(cmdOk_, &QPushButton::clicked, this, &BlockDialog::ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &BlockDialog::cancel);
}

program::GrafoRecord &BlockDialog::buffer() const { return editor::ed().GrafoBuffer; }

QString BlockDialog::modifyCaption() const { return designCaption_ + QStringLiteral(" [Modificar]"); }

void BlockDialog::load()
{
    program_ = editor::ed().ProgramNumber;
    loadDesign();
    if (!usesBuffer()) {
        loadControls();
        return;
    }
    if (editor::ed().NewMode) {
        loadNew();
    } else {
        modifySerial_ = editor::beginModify();
        setWindowTitle(modifyCaption());
        loadModify();
    }
    loadControls();
    refreshPreview();
}

void BlockDialog::attach(QMdiArea *area)
{
    const Qt::WindowFlags flags =
        controlBox_ ? common::kTitledChild | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                    : common::kTitledChild;
    common::addChild(area, this, {.flags = flags, .deactivated = [this] { cancel(); }});
}

double BlockDialog::heightTw() const
{
    const QWidget *frame = common::childFrame(this);
    return common::pxToTwips(frame ? frame->height() : height());
}

void BlockDialog::showAt(QPointF atTw)
{
    common::placeChild(this, atTw);
    common::showChild(this);
}

void BlockDialog::refreshPreview()
{
    if (!imgGrafo_)
        return;
    QImage picture = host().renderPreview();
    if (picture.isNull() && blankWhenUndrawn_)
        picture = editor::blankCellPicture();
    if (picture.isNull())
        imgGrafo_->clear();
    else {
        imgGrafo_->setPixmap(QPixmap::fromImage(picture));
        // The control grows to its picture, which is wider than the design's box.
        imgGrafo_->resize(imgGrafo_->size().expandedTo(picture.size()));
    }
    placeCaptions();
}

void BlockDialog::dropPreview()
{
    delete imgGrafo_;
    imgGrafo_ = nullptr;
    delete shpGrafoBack_;
    shpGrafoBack_ = nullptr;
}

void BlockDialog::placeOverPreview(QWidget *caption, int topTw, int leftTw)
{
    caption->move(imgGrafo_->pos() + QPoint(twipsToPx(leftTw), twipsToPx(topTw)));
}

void BlockDialog::placePreview(QPoint atTw) { imgGrafo_->move(twipsToPx(atTw.x(), atTw.y())); }

void BlockDialog::placeButtons(QPoint okTw, QPoint cancelTw)
{
    cmdOk_->setGeometry(twipsRect(okTw.x(), okTw.y(), 1575, 495));
    cmdCancel_->setGeometry(twipsRect(cancelTw.x(), cancelTw.y(), 1575, 495));
}

void BlockDialog::followOffsets(QWidget *caption, int topTw, int leftTw, std::initializer_list<QWidget *> companions)
{
    const bool on = topTw > 0;
    caption->setVisible(on);
    for (QWidget *w : companions)
        w->setVisible(on);
    if (on)
        placeOverPreview(caption, topTw, leftTw);
}

void BlockDialog::followOffsets(ConstantEditor *editor, int topTw, int leftTw)
{
    followOffsets(lblConstant_, topTw, leftTw, {static_cast<QWidget *>(editor->txtConst()), editor->UDConst()});
}

void BlockDialog::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if ((!enter && !escape) || (e->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (escape) {
        cancel();
        return;
    }
    // A push button that is not a default one lets Enter pass up to here.
    if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && isAncestorOf(button))
        button->click();
    else
        ok();
}

void BlockDialog::ok()
{
    if (ended_)
        return;
    // Another program has replaced the one this dialog was opened for.
    if (program_ != editor::ed().ProgramNumber) {
        end();
        return;
    }
    if (!acceptOk())
        return;
    ended_ = true;
    if (completeBlock()) {
        if (usesBuffer())
            afterCommit(editor::CommitGrafo());
        end();
    } else {
        discard();
    }
}

void BlockDialog::cancel()
{
    if (!ended_)
        discard();
}

void BlockDialog::discard()
{
    dropEdit();
    end();
}

void BlockDialog::dropEdit()
{
    ended_ = true;
    editor::EditorState &s = editor::ed();
    if (usesBuffer()) {
        if (!s.NewMode && program_ == s.ProgramNumber) {
            // The mark is on the cell that shows the record now, if any.
            const bool own = s.Modifying && s.Modifying->serial == modifySerial_;
            host().clearCellMark(own ? editor::modifiedCell() : s.SelectedCell);
        }
        s.ToolState = 0;
    }
    editor::endModify(modifySerial_);
    modifySerial_ = 0;
}

void BlockDialog::closeEvent(QCloseEvent *e)
{
    // Closed by its control box or with the frame: nothing was committed.
    if (!ended_)
        dropEdit();
    QWidget::closeEvent(e);
}

void BlockDialog::end()
{
    ended_ = true;
    // An edit that ends without a commit or a Cancel leaves no mark behind either.
    if (const int cell = editor::endModify(modifySerial_); cell >= 0)
        host().clearCellMark(cell);
    modifySerial_ = 0;
    common::closeChild(this);
}

ConstantEditor::ConstantEditor(QWidget *parent, QLabel *lblConstant, QPoint textTw,
                               std::function<void(int16_t)> write)
    : QObject(parent)
    , txtConst_(new QLineEdit(parent))
    , UDConst_(new QWidget(parent))
    , up_(new QToolButton(UDConst_))
    , down_(new QToolButton(UDConst_))
    , lblConstant_(lblConstant)
    , write_(std::move(write))
{
    txtConst_->setObjectName(QStringLiteral("txtConst"));
    txtConst_->setGeometry(twipsRect(textTw.x(), textTw.y(), 1215, 285));
    txtConst_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtConst_->setFont(boldFont(9.75));
    QPalette p = txtConst_->palette();
    p.setColor(QPalette::Base, Qt::white);
    txtConst_->setPalette(p);

    UDConst_->setObjectName(QStringLiteral("UDConst"));
    UDConst_->setGeometry(twipsRect(textTw.x() + 1215, textTw.y() - 105, 240, 495));
    up_->setObjectName(QStringLiteral("up"));
    up_->setArrowType(Qt::UpArrow);
    up_->setGeometry(0, 0, twipsToPx(240), twipsToPx(495) / 2);
    down_->setObjectName(QStringLiteral("down"));
    down_->setArrowType(Qt::DownArrow);
    down_->setGeometry(0, twipsToPx(495) / 2, twipsToPx(240), twipsToPx(495) - twipsToPx(495) / 2);

    connect(txtConst_, &QLineEdit::textEdited, this, &ConstantEditor::textChanged);
    connect(up_, &QToolButton::clicked, this, &ConstantEditor::upClick);
    connect(down_, &QToolButton::clicked, this, &ConstantEditor::downClick);
}

void ConstantEditor::setValue(int16_t v)
{
    // Setting the text runs the Change rule, as typing does.
    txtConst_->setText(QString::number(v));
    textChanged();
}

void ConstantEditor::setShown(bool on)
{
    txtConst_->setVisible(on);
    UDConst_->setVisible(on);
    lblConstant_->setVisible(on);
}

bool ConstantEditor::shown() const { return !txtConst_->isHidden(); }

void ConstantEditor::textChanged()
{
    const ConstReading r = readConstant(txtConst_->text());
    QPalette p = txtConst_->palette();
    p.setColor(QPalette::Text, constantTextColor(r.over));
    txtConst_->setPalette(p);
    ConstValue = r.value;
    if (shown() || writesWhileHidden) {
        lblConstant_->setText(QString::number(ConstValue));
        if (write_)
            write_(ConstValue);
    }
    if (changed)
        changed();
}

void ConstantEditor::upClick() { setValue(constantUp(ConstValue)); }

void ConstantEditor::downClick() { setValue(constantDown(ConstValue)); }

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, QRect tw)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(twipsRect(tw.x(), tw.y(), tw.width(), tw.height()));
    return l;
}

} // namespace blocks
