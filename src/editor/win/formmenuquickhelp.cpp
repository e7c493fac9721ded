/*
 * Shows the help text of the block in the selected grid cell in a titled child window of the
 * frame's MDI area. showQuickHelp marks the cell, copies that cell's record into GrafoBuffer,
 * builds the window from quickHelpText of that record and centres it over the workspace. The
 * window closes only through cmdOk_Click, which is reached from the Cerrar button, from Enter or
 * Escape, and from another child window becoming active. The closing_ flag lets only the first of
 * these calls act, and the cell's mark is cleared unless a waiting edit still needs it.
 */
#include "editor/win/formmenuquickhelp.h"

#include "editor/grid.h"
#include "editor/gridedit.h"
#include "editor/library.h"
#include "editor/model.h"
#include "editor/win/mdiform1.h"

#include "common/units.h"
#include "common/win/childwindow.h"
#include "common/win/shapewidget.h"
#include "common/win/windowkeys.h"
#include "pictures/imagelist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

using namespace program;

namespace {

constexpr int kTextWidth = 380; // pixels; longer help wraps onto further lines

} // namespace

// Private: only showQuickHelp builds the window. cell_ keeps the cell that was marked, so
// cmdOk_Click unmarks that same cell even if the selection moves while the window is open.
formMenuQuickHelp::formMenuQuickHelp(int cell, const QString &text)
    : cell_(cell), lblHelpItem_(new QLabel), cmdOk_(new QPushButton)
{
    setObjectName(QStringLiteral("formMenuQuickHelp"));
    setWindowTitle(QStringLiteral("Ayuda Rapida"));

    auto *shpGrafoBack = new common::ShapeWidget(common::ShapeWidget::Kind::Rectangle, this);
    shpGrafoBack->setObjectName(QStringLiteral("shpGrafoBack"));
    shpGrafoBack->setFillColor(Qt::white);
    shpGrafoBack->setBorderColor(QColor(0x80, 0x80, 0x80));
    auto *imgGrafo = new QLabel(shpGrafoBack);
    imgGrafo->setObjectName(QStringLiteral("imgGrafo"));
    imgGrafo->setPixmap(::pictures::imageList(QStringLiteral("imlstMenuScreen")).pixmap(4));
    imgGrafo->setAlignment(Qt::AlignCenter);
    auto *pictureBox = new QVBoxLayout(shpGrafoBack);
    pictureBox->setContentsMargins(10, 10, 10, 10);
    pictureBox->addWidget(imgGrafo);

    auto *shape1 = new common::ShapeWidget(common::ShapeWidget::Kind::RoundedRectangle, this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFillColor(QColor(0xFF, 0xFF, 0xE8));
    shape1->setBorderColor(QColor(0x80, 0x80, 0x80));
    lblHelpItem_->setParent(shape1);
    lblHelpItem_->setObjectName(QStringLiteral("lblHelpItem"));
    lblHelpItem_->setTextFormat(Qt::PlainText);
    lblHelpItem_->setWordWrap(true);
    lblHelpItem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Because the width is fixed, a longer help text wraps and makes the label taller instead of
    // making the window wider.
    lblHelpItem_->setFixedWidth(kTextWidth);
    // The text keeps CR LF; the label breaks lines at LF alone.
    lblHelpItem_->setText(QString(text).remove(QLatin1Char('\r')));
    auto *textBox = new QVBoxLayout(shape1);
    textBox->setContentsMargins(12, 10, 12, 10);
    textBox->addWidget(lblHelpItem_);
    textBox->addStretch(1);

    cmdOk_->setParent(this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setText(QStringLiteral("Cerrar"));
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &formMenuQuickHelp::cmdOk_Click);

    auto *row = new QHBoxLayout;
    row->addWidget(shpGrafoBack, 0, Qt::AlignTop);
    row->addWidget(shape1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(cmdOk_, 0, Qt::AlignRight);
    // With SetFixedSize the window takes the layout's size hint, so the window's height follows
    // the length of the help text and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QMdiSubWindow *formMenuQuickHelp::showQuickHelp(MDIForm1 *frame)
{
    EditorState &s = ed();
    // A selection outside 0..kGridCells-1 returns null before anything is marked or copied, and
    // GrafoBuffer keeps what it held before.
    const int cell = s.SelectedCell;
    if (cell < 0 || cell >= kGridCells)
        return nullptr;
    setCellMark(cell, true);
    // A grid cell shows the record at the active sheet's scroll offset plus the cell index. For
    // example, cell 3 on a sheet scrolled by 7 reads record 10.
    s.GrafoBuffer = recordOrEmpty(prog().ActiveSheet, s.ScrollOffset[prog().ActiveSheet] + cell);

    auto *w = new formMenuQuickHelp(cell, quickHelpText(s.GrafoBuffer));
    // Another child becoming active is the user clicking elsewhere.
    QMdiSubWindow *sub = common::addChild(frame->mdiArea(), w,
                                          {.flags = common::kTitledChild,
                                           .deactivated = [w] { w->cmdOk_Click(); }});
    // Centred over the workspace, which fills the frame's area.
    const QSize room = frame->formMainWindow()->size();
    // The centring is computed in twips because placeChild takes twips. When the window is larger
    // than the workspace, the negative offset is clamped to 0.
    const auto tw = [](int px) { return double(common::pxToTwips(px)); };
    common::placeChild(w, QPointF(std::max(0.0, tw(room.width()) / 2 - tw(sub->width()) / 2),
                                  std::max(0.0, tw(room.height()) / 2 - tw(sub->height()) / 2)));
    common::showChild(w);
    return sub;
}

void formMenuQuickHelp::keyPressEvent(QKeyEvent *e)
{
    // "Cerrar" is the only way out, for Escape as well.
    const auto close = [this] { cmdOk_Click(); };
    // takeWindowKey returns false for a key it did not handle, and that key goes on to QWidget.
    if (!common::takeWindowKey(this, e, close, close))
        QWidget::keyPressEvent(e);
}

void formMenuQuickHelp::cmdOk_Click()
{
    // The button, the keys and deactivation can each call this method; only the first call unmarks
    // the cell and closes the window.
    if (closing_)
        return;
    closing_ = true;
    // A waiting insert or replace keeps its own mark.
    if (!pendingEditMarks(cell_))
        setCellMark(cell_, false);
    common::closeChild(this);
}

} // namespace editor
