#include "blocks/win/blockdialog.h"

#include "blocks/constant.h"
#include "blocks/host.h"

#include "editor/model.h"
#include "editor/renderer.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/windowkeys.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <vector>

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

// A control Tab can reach, or a box holding some, where it stands in its parent.
struct Placed {
    QWidget *w;
    QRect r;
};

// An option of a group counts even while its group has taken its focus away: the group
// hands the Tab stop to the option chosen or last focused.
bool inExclusiveGroup(const QAbstractButton *b)
{
    return b->isCheckable() && ((b->group() && b->group()->exclusive()) || b->autoExclusive());
}

bool takesFocus(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    return w->focusPolicy() != Qt::NoFocus || (b && inExclusiveGroup(b));
}

bool holdsFocusable(const QWidget *w)
{
    for (const QWidget *c : w->findChildren<QWidget *>()) {
        if (!c->isWindow() && !c->focusProxy() && takesFocus(c))
            return true;
    }
    return false;
}

std::vector<Placed> placedChildren(const QWidget *parent, const std::vector<QWidget *> &skip)
{
    std::vector<Placed> placed;
    for (QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || c->focusProxy() || std::find(skip.begin(), skip.end(), c) != skip.end())
            continue;
        if (takesFocus(c) || holdsFocusable(c))
            placed.push_back({c, c->geometry()});
    }
    return placed;
}

// The runs of controls that a gap across the whole window separates, vertically
// (rows) or horizontally (columns), in order.
std::vector<std::vector<Placed>> splitAt(std::vector<Placed> controls, bool rows)
{
    const auto from = [rows](const QRect &r) { return rows ? r.top() : r.left(); };
    const auto to = [rows](const QRect &r) { return rows ? r.top() + r.height() : r.left() + r.width(); };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](const Placed &a, const Placed &b) { return from(a.r) < from(b.r); });
    std::vector<std::vector<Placed>> runs;
    int end = INT_MIN;
    for (const Placed &p : controls) {
        if (runs.empty() || from(p.r) >= end)
            runs.emplace_back();
        runs.back().push_back(p);
        end = std::max(end, to(p.r));
    }
    return runs;
}

void appendInReadingOrder(const QWidget *parent, std::vector<QWidget *> &order, const std::vector<QWidget *> &skip);

// The windows are laid out by hand, not by layouts: read them as a page, rows top to
// bottom and, within a row, columns left to right; a box of controls is read whole.
void readPlaced(std::vector<Placed> controls, std::vector<QWidget *> &order, const std::vector<QWidget *> &skip)
{
    if (controls.size() > 1) {
        for (bool rows : {true, false}) {
            const std::vector<std::vector<Placed>> runs = splitAt(controls, rows);
            if (runs.size() > 1) {
                for (const std::vector<Placed> &run : runs)
                    readPlaced(run, order, skip);
                return;
            }
        }
        // Controls that overlap every way (the piano's keys) go by their top, then left.
        std::stable_sort(controls.begin(), controls.end(), [](const Placed &a, const Placed &b) {
            return a.r.top() != b.r.top() ? a.r.top() < b.r.top() : a.r.left() < b.r.left();
        });
    }
    for (const Placed &p : controls) {
        if (takesFocus(p.w))
            order.push_back(p.w);
        else
            appendInReadingOrder(p.w, order, skip);
    }
}

void appendInReadingOrder(const QWidget *parent, std::vector<QWidget *> &order, const std::vector<QWidget *> &skip)
{
    readPlaced(placedChildren(parent, skip), order, skip);
}

// As on any desktop, Tab enters a group of options at the one chosen; the buttons
// themselves pass that on as the focus moves in the group.
void tabToChosenOptions(const std::vector<QWidget *> &controls)
{
    for (QWidget *w : controls) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (!b || !inExclusiveGroup(b))
            continue;
        QList<QAbstractButton *> group = b->group() ? b->group()->buttons() : QList<QAbstractButton *>{};
        if (!b->group()) {
            for (QAbstractButton *o : b->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
                if (o->autoExclusive() && !o->group())
                    group << o;
        }
        if (std::any_of(group.begin(), group.end(), [](const QAbstractButton *o) { return o->isChecked(); }))
            b->setFocusPolicy(Qt::FocusPolicy(b->isChecked() ? b->focusPolicy() | Qt::TabFocus
                                                             : b->focusPolicy() & ~Qt::TabFocus));
    }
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
    program_ = program::prog().ProgramNumber;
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
    focusFirstControl();
    common::showChild(this);
}

std::vector<QWidget *> BlockDialog::tabOrder() const
{
    // The buttons were made first, and each dialog adds its controls in its own order.
    const std::vector<QWidget *> buttons{cmdOk_, cmdCancel_};
    std::vector<QWidget *> order;
    appendInReadingOrder(this, order, buttons);
    order.insert(order.end(), buttons.begin(), buttons.end());
    return order;
}

bool BlockDialog::tabStop(const QWidget *w) const
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this);
}

void BlockDialog::focusFirstControl()
{
    const std::vector<QWidget *> order = tabOrder();
    tabToChosenOptions(order);
    for (QWidget *w : order) {
        if (tabStop(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool BlockDialog::focusNextPrevChild(bool next)
{
    // Walked here rather than chained with setTabOrder, which leaves an editable list's
    // own text box behind in the chain: Shift+Tab would go back to the list out of turn.
    const std::vector<QWidget *> order = tabOrder();
    const QWidget *focus = focusWidget();
    const auto at = std::find_if(order.begin(), order.end(),
                                 [focus](const QWidget *w) { return focus && (w == focus || w->isAncestorOf(focus)); });
    if (at == order.end())
        return QWidget::focusNextPrevChild(next);
    const size_t n = order.size();
    const size_t from = size_t(at - order.begin());
    for (size_t step = 1; step < n; ++step) {
        QWidget *w = order[(from + (next ? step : n - step)) % n];
        if (tabStop(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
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
    if (!common::takeWindowKey(this, e, [this] { ok(); }, [this] { cancel(); }))
        QWidget::keyPressEvent(e);
}

void BlockDialog::ok()
{
    if (ended_)
        return;
    // Another program has replaced the one this dialog was opened for.
    if (program_ != program::prog().ProgramNumber) {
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
        if (!s.NewMode && program_ == program::prog().ProgramNumber) {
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
    // One Tab stop for the pair, stepped with the arrow keys, as every up-down here.
    UDConst_->setFocusPolicy(Qt::TabFocus);
    for (QToolButton *arrow : {up_, down_})
        arrow->setFocusPolicy(Qt::NoFocus);
    UDConst_->installEventFilter(this);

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

bool ConstantEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == UDConst_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            key == Qt::Key_Up ? upClick() : downClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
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
