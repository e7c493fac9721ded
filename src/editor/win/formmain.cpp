/*
 * The editor's main workspace: it creates the sheet tabs, the grid cells with two caption labels
 * each, the row and column headings, the scroll bar, tool and example buttons, the help label, the
 * mode buttons and the status-bar panels, placing them in twips turned into pixels. The displayed
 * state lives in ed().Grid; showGrid repaints the part its argument names, and pixmapOf caches
 * converted pictures per program. Mouse input on the children goes through eventFilter. It
 * swallows everything while the brick is busy and otherwise routes presses to the cell, tag, tab,
 * tool, example, help and cancel handlers, mostly by emitting signals.
 */
#include "editor/win/formmain.h"

#include "editor/config.h"
#include "editor/descriptions.h"
#include "editor/frametexts.h"
#include "editor/grid.h"
#include "editor/gridedit.h"
#include "editor/win/mdiform1.h"
#include "editor/programfile.h"
#include "editor/renderer.h"

#include "common/brickbusy.h"
#include "common/services.h"
#include "common/units.h"
#include "common/win/clickguard.h"
#include "pictures/imagelist.h"
#include "program/panels.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace editor {

using namespace program;

namespace {

using common::twipsRect;
using common::twipsToPx;

// Entry i names the picture list of tools_[i]; kToolTips uses the same order.
const char *const kToolLists[7] = {"imlstMotores", "imlstSalidas", "imlstEntradas", "imlstEsperas",
                                   "imlstCalculo", "imlstDecisiones", "imlstSaltos"};
const char *const kToolTips[7] = {"Operacion de Motor", "Operaciones de Salida", "Operaciones de Entrada",
                                  "Operaciones de Demora", "Operaciones Logico-Matematicas",
                                  "Bifuraciones de Programa", "Saltos y Etiquetas"};

// An example button's picture list and the indices of its raised and pressed pictures.
struct ExampleButton {
    const char *list;
    int released;
    int pressed;
    const char *tip;
};
const ExampleButton kExamples[5] = {
    {"imlstRobotCenter", 1, 4, "Programas para Gorvax"},
    {"imlstRobotCenter", 2, 5, "Programas para Heltrimo"},
    {"imlstRobotCenter", 3, 6, "Programas para Zaltrino"},
    {"imlstRobotCentSmall", 1, 2, "Programas del manual (Ejemplos)"},
    {"imlstRobotCentSmall", 6, 7, "Programas para Lumpo"},
};

constexpr int kExampleGapPx = 8;
const char *const kModeTips[2] = {"Interfaz Completa", "Interfaz Basica"};

// Sheet tabs in twips: tab n starts at 1200 + 1300·n, so tab 2 starts at 3800.
constexpr int kTabLeft = 1200, kTabTop = 30, kTabWidth = 1300, kTabHeight = 350;

QPixmap listPixmap(const char *list, int index)
{
    return ::pictures::imageList(QString::fromLatin1(list)).pixmap(index);
}

// The example pictures are drawn on green, their list's mask colour, which the list
// already makes transparent.
QPixmap examplePixmap(const ExampleButton &b, bool pressed)
{
    return listPixmap(b.list, pressed ? b.pressed : b.released);
}

// Converts each of the rectangle's four values from pixels to twips on its own.
QRectF rectTw(const QRect &r)
{
    const auto tw = [](int px) { return double(common::pxToTwips(px)); };
    return {tw(r.left()), tw(r.top()), tw(r.width()), tw(r.height())};
}

QColor buttonFace() { return QColor(0xF0, 0xF0, 0xF0); }

void setBackground(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    // Without autofill the Window colour of the palette would not be painted.
    w->setAutoFillBackground(true);
}

// A name of eight wide letters ("WWWWWWWW") is wider than its tag at the
// workspace's font: such a text gets the largest smaller size that shows it whole.
void setFittedText(QLabel *label, QFont font, const QString &text)
{
    constexpr double kSmallestPt = 4;
    constexpr int kSmallestPx = 5;
    // A pixel of air on each side, so that no letter touches the border.
    const int room = label->contentsRect().width() - 2;
    // Point-sized fonts shrink by 0.25 pt and pixel-sized fonts by 1 px. The loop stops at 4 pt or
    // 5 px even if the text still does not fit. pointSizeF() is -1 for a pixel-sized font, which
    // picks the second branch.
    while (QFontMetrics(font).horizontalAdvance(text) > room) {
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= kSmallestPt)
                break;
            font.setPointSizeF(font.pointSizeF() - 0.25);
        } else {
            if (font.pixelSize() <= kSmallestPx)
                break;
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    label->setFont(font);
    label->setText(text);
}

} // namespace

formMain::formMain(MDIForm1 *frame, QWidget *parent)
    : QWidget(parent), frame_(frame), sbar_(new QStatusBar(this))
{
    setObjectName(QStringLiteral("formMain"));
    sbar_->setObjectName(QStringLiteral("sbarMain"));
    sbar_->setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch keeps the status bar at the bottom; every other control is placed with
    // setGeometry.
    layout->addStretch(1);
    layout->addWidget(sbar_);
    createControls();
}

void formMain::createControls()
{
    shpWorkSpace_ = new QFrame(this);
    shpWorkSpace_->setObjectName(QStringLiteral("shpWorkSpace"));
    setBackground(shpWorkSpace_, Qt::white);

    for (int n = 0; n < kSheets; ++n) {
        QLabel *t = new QLabel(this);
        t->setObjectName(QStringLiteral("lblSubTags(%1)").arg(n));
        t->setAlignment(Qt::AlignCenter);
        t->setFrameShape(QFrame::Box);
        // The tabs stand side by side, each 1300 twips wide.
        t->setGeometry(twipsRect(kTabLeft + kTabWidth * n, kTabTop, kTabWidth, kTabHeight));
        t->installEventFilter(this);
        tabs_[n] = t;
    }
    shpConectTag_ = new QFrame(this);
    shpConectTag_->setObjectName(QStringLiteral("shpConectTag"));
    setBackground(shpConectTag_, Qt::white);

    blank_ = QPixmap::fromImage(blankCellPicture());
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < kGridCells; ++c) {
        QLabel *cell = new QLabel(this);
        cell->setObjectName(QStringLiteral("imgGrafoScreen(%1)").arg(c));
        // The cell takes the picture's size at 15 twips per picture pixel: 1425 by 1785 twips.
        cell->setGeometry(twipsRect(cellLeft(c), cellTop(c), kPictureWidth * 15, kPictureHeight * 15));
        cell->installEventFilter(this);
        cells_[c] = cell;
    }
    for (int c = 0; c < kGridCells; ++c) {
        for (int which = 0; which < 2; ++which) {
            QLabel *l = new QLabel(this);
            l->setObjectName(QStringLiteral("%1(%2)").arg(which ? QStringLiteral("lblTwo") : QStringLiteral("lblOne")).arg(c));
            l->setFont(bold);
            l->setAlignment(Qt::AlignCenter);
            l->hide();
            (which ? two_ : one_)[c] = l;
        }
        // Only the second caption is watched, for the double-click that lblTwo_DblClick handles.
        two_[c]->installEventFilter(this);
    }
    for (int i = 0; i < 4; ++i) {
        rows_[i] = new QLabel(this);
        rows_[i]->setObjectName(QStringLiteral("lblFilas(%1)").arg(i));
    }
    for (int i = 0; i < 7; ++i) {
        columns_[i] = new QLabel(this);
        columns_[i]->setObjectName(QStringLiteral("lblColumnas(%1)").arg(i));
        columns_[i]->setAlignment(Qt::AlignCenter);
    }

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("scrbarGrafo"));
    // The range stays empty until the grid sets a maximum through setScrollMax.
    scroll_->setRange(0, 0);
    scroll_->setPageStep(1);
    // Changes count when the thumb is released or code sets the value.
    scroll_->setTracking(false);
    connect(scroll_, &QScrollBar::valueChanged, this, &formMain::scrbarGrafo_Change);
    // With tracking off, dragging changes no value; the tooltip still shows the line under the
    // thumb, counted from 1.
    connect(scroll_, &QScrollBar::sliderMoved, this,
            [this](int v) { scroll_->setToolTip(QStringLiteral("Linea ") + QString::number(v + 1)); });

    for (int i = 0; i < 7; ++i) {
        QLabel *t = new QLabel(this);
        t->setObjectName(QStringLiteral("imgTools(%1)").arg(i));
        t->setToolTip(QString::fromUtf8(kToolTips[i]));
        // Tool i sits at 360 + 1080·i twips from the top, 960 twips square; Form_Resize keeps the
        // same spot.
        t->setGeometry(twipsRect(120, 360 + 1080 * i, 960, 960));
        t->installEventFilter(this);
        tools_[i] = t;
    }
    for (int i = 0; i < 5; ++i) {
        QLabel *e = new QLabel(this);
        e->setObjectName(QStringLiteral("imgRobotCenter(%1)").arg(i));
        e->setToolTip(QString::fromUtf8(kExamples[i].tip));
        e->installEventFilter(this);
        examples_[i] = e;
    }
    lblHelp_ = new QLabel(QStringLiteral("Ayuda del programa"), this);
    lblHelp_->setObjectName(QStringLiteral("lblHelp"));
    lblHelp_->installEventFilter(this);

    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        QToolButton *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("optSysMode(%1)").arg(i));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf8(kModeTips[i]));
        b->setIconSize(::pictures::imageList(QStringLiteral("imgTarvokMode")).size());
        modeGroup_->addButton(b, i);
        modes_[i] = b;
    }
    // A mode click writes the configuration and reports how the write went.
    connect(modeGroup_, &QButtonGroup::idClicked, this, [this](int i) { reportConfigWrite(optSysModeClick(i)); });
}

void formMain::Form_Load()
{
    resetProgramModel();
    EditorState &s = ed();
    resetSheetTabs();
    clearGridCells();
    DrawCellCaptions(0, false, false);
    layoutGrid();
    // Each tool shows picture 1 of its list at load; showToolPicture changes it later.
    for (int i = 0; i < 7; ++i)
        tools_[i]->setPixmap(listPixmap(kToolLists[i], 1));
    for (int i = 0; i < 5; ++i)
        examples_[i]->setPixmap(examplePixmap(kExamples[i], false));
    for (int i = 0; i < 2; ++i)
        modes_[i]->setIcon(::pictures::imageList(QStringLiteral("imgTarvokMode")).icon(i + 1));
    setFrameCaption(s.ProgramTitle);
    bool off = false;
    frame_->ConnectTool(off);
    // ToolState starts at 1 after the model and grid have been reset.
    s.ToolState = 1;
}

void formMain::layoutGrid()
{
    for (int i = 0; i < 7; ++i) {
        columns_[i]->setText(QString::number(i + 1));
        // Column i stands at 2350 + 1455·i twips: column 3 (i = 2) starts at 5260.
        columns_[i]->setGeometry(twipsRect(2350 + 1455 * i, 700, 300, 300));
    }
    // Row i stands at 1850 + 1815·i twips from the top; its number comes later through showGrid.
    for (int i = 0; i < 4; ++i)
        rows_[i]->setGeometry(twipsRect(1400, 1850 + 1815 * i, 600, 300));
}

void formMain::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Form_Resize();
}

void formMain::Form_Resize()
{
    EditorState &s = ed();
    for (int i = 0; i < 7; ++i)
        tools_[i]->move(common::twipsToPx(120, 360 + 1080 * i));
    // The window manager maximises the frame some time after it first shows, and the
    // user may change its size later: the workspace follows every size but a minimised one.
    if (!frame_->isMinimized()) {
        s.MainAreaWidth = int16_t(common::pxToTwips(width()));
        s.MainAreaHeight = int16_t(common::pxToTwips(height()));
    }
    if (s.FirstResize == 1)
        prog().NoSintaxis = 0;
    // The workspace leaves 4200 twips across and 860 down, never less than zero. At 12000 twips
    // wide it is 7800 wide, and the scroll bar starts at 9000.
    const int shapeWidth = std::max(0, s.MainAreaWidth - 4200);
    const int shapeHeight = std::max(0, s.MainAreaHeight - 860);
    shpWorkSpace_->setGeometry(twipsRect(1200, 380, shapeWidth, shapeHeight));
    // Lowered so that cells, captions and tabs stay in front of it.
    shpWorkSpace_->lower();
    const int scrollLeft = shapeWidth + 1200;
    scroll_->setGeometry(twipsRect(scrollLeft, 360, 255, shapeHeight));
    // The example buttons stand one under the other, each the size of its picture.
    const int left = twipsToPx(scrollLeft + 290);
    int top = twipsToPx(360);
    for (QLabel *e : examples_) {
        // A button with no picture still takes 80 by 80 pixels.
        const QSize size = e->pixmap().isNull() ? QSize(80, 80) : e->pixmap().deviceIndependentSize().toSize();
        e->setGeometry(QRect(QPoint(left, top), size));
        top += size.height() + kExampleGapPx;
    }
    // The help label is at least 2000 twips wide.
    lblHelp_->setGeometry(left, top, std::max(lblHelp_->sizeHint().width(), twipsToPx(2000)), lblHelp_->sizeHint().height());
    top += lblHelp_->height() + kExampleGapPx;
    for (int i = 0; i < 2; ++i) {
        const QSize size = modes_[i]->sizeHint();
        // The two mode buttons stand side by side under the help label.
        modes_[i]->setGeometry(QRect(QPoint(left + (size.width() + kExampleGapPx) * i, top), size));
    }
}

void formMain::Form_Activate()
{
    shpWorkSpace_->lower();
    activateWorkspace();
}

void formMain::DrawAppendedGrafo() { editor::DrawAppendedGrafo(); }

void formMain::createPanels()
{
    struct Panel {
        const char *text;
        int width; // twips
        const char *tip;
        void (*write)(const QString &);
    };
    // Entry 0 stays unused, so each table index equals the panel number 1 to 7.
    static const Panel table[8] = {
        {"", 0, "", nullptr},
        {"USB", 800, "Numero de Puerto de Conexion con el Ladrillo", program::setPortPanel},
        {"Ladrillo: Ninguno", 3700, "Modelo del Ladrillo Conectado", program::setBrickPanel},
        {"Libreria: K3Q5", 2000, "Modelo de Ladrillo de la Libreria de Compilacion Activa", program::setLibraryPanel},
        {"Objetos: 0/0", 2000, "Objetos Contenidos en el Programa: Visibles/Totales", program::setObjectsPanel},
        {"Memoria: 0/255", 2000, "Memoria Usada/Disponible", program::setMemoryPanel},
        {"Editor: Normal", 2600, "Estado del Editor de Grafos", program::setEditorPanel},
        {"Cancelar Insertar", 2500, "", program::setCancelPanel},
    };
    for (int i = 1; i <= 7; ++i) {
        auto *label = new QLabel(sbar_);
        label->setObjectName(QStringLiteral("Panels(%1)").arg(i));
        // At least its width; a longer text ("Libreria: Desconocido") widens it to show whole.
        label->setMinimumWidth(common::twipsToPx(table[i].width));
        label->setToolTip(QString::fromUtf8(table[i].tip));
        // Panels 1 to 6 are sunken displays; panel 7 is the raised "Cancelar Insertar" button and
        // the only one watched for clicks.
        if (i < 7) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        } else {
            label->setAlignment(Qt::AlignCenter);
            label->setFrameStyle(QFrame::Panel | QFrame::Raised);
            label->installEventFilter(this);
        }
        sbar_->addWidget(label);
        panels_[i] = label;
    }
    for (int i = 1; i <= 7; ++i)
        table[i].write(QString::fromUtf8(table[i].text));
    for (int i = 1; i <= 6; ++i)
        program::showPanel(i, true);
    // The cancel panel starts hidden; panels 1 to 6 are shown.
    program::showPanel(7, false);

    // The workspace becomes active again once a palette or dialog has closed.
    connect(frame_->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (w && w == frame_->formMainWindow())
            Form_Activate();
    });
}

void formMain::showPanel(int index)
{
    // Numbers outside 1 to 7, or a call before createPanels has made the label, change nothing.
    if (index < 1 || index > 7 || !panels_[index])
        return;
    panels_[index]->setText(program::panels().text[index]);
    panels_[index]->setVisible(program::panels().visible[index]);
}

common::FileResult<void> formMain::optSysModeClick(int index)
{
    EditorState &s = ed();
    // With fewer than four entries in ConfigFile the mode stays as it is, and the empty result
    // reports no write.
    if (s.ConfigFile.size() < 4)
        return {};
    const bool full = index == 0;
    frame_->InterfaceMode(full);
    s.Config.FullMode = full;
    // The chosen mode's button is checked here as well, so a call not made by a click leaves the
    // group matching.
    modes_[full ? 0 : 1]->setChecked(true);
    return StoreConfig();
}

QPixmap formMain::pixmapOf(const QImage &img)
{
    if (img.isNull())
        return blank_;
    // The pictures of a replaced program never show again.
    if (pixmapsProgram_ != program::prog().ProgramNumber) {
        pixmaps_.clear();
        pixmapsProgram_ = program::prog().ProgramNumber;
    }
    // The cache key follows the image's data, so copies that share the data find the same pixmap.
    const qint64 key = img.cacheKey();
    auto it = pixmaps_.find(key);
    if (it != pixmaps_.end())
        return *it;
    // Past 4000 entries the whole cache is dropped before the new entry goes in, which bounds its
    // size.
    if (pixmaps_.size() > 4000)
        pixmaps_.clear();
    return *pixmaps_.insert(key, QPixmap::fromImage(img));
}

void formMain::showGrid(int what)
{
    const GridState &g = ed().Grid;
    // what is a cell index or one of the row, tab or caption codes; any other value does nothing.
    if (what >= 0 && what < kGridCells) {
        showCell(what);
    } else if (what == kRowsChanged) {
        for (int i = 0; i < 4; ++i)
            rows_[i]->setText(QString::number(g.rows[i]));
    } else if (what == kTabsChanged) {
        showTabs();
    } else if (what == kCaptionChanged) {
        frame_->setWindowTitle(g.caption);
    }
}

void formMain::showCell(int c)
{
    const GridCell &g = ed().Grid.cells[c];
    QLabel *cell = cells_[c];
    cell->setPixmap(pixmapOf(g.picture));
    cell->setToolTip(g.toolTip);
    cell->setFrameShape(g.border ? QFrame::Box : QFrame::NoFrame);
    cell->setVisible(g.visible);
    // A marked cell comes in front of its neighbours, its captions above it.
    if (g.border)
        cell->raise();
    showCaption(one_[c], g.one);
    showCaption(two_[c], g.two);
}

void formMain::showCaption(QLabel *label, const CaptionLayout &c)
{
    // A hidden caption is also disabled.
    if (!c.visible) {
        label->hide();
        label->setEnabled(false);
        return;
    }
    label->setGeometry(twipsRect(c.left, c.top, c.width, c.height));
    label->setFrameShape(c.border ? QFrame::Box : QFrame::NoFrame);
    QFont bold = font();
    bold.setBold(true);
    // The fitting comes after setGeometry because it measures the label's contents rectangle.
    setFittedText(label, bold, c.text);
    // The caption's background is given as a BGR colour value.
    setBackground(label, common::bgrColor(c.background));
    label->setEnabled(true);
    label->show();
    // A shown caption is raised above its cell and the neighbouring cells.
    label->raise();
}

void formMain::showTabs()
{
    const GridState &g = ed().Grid;
    for (int n = 0; n < kSheets; ++n) {
        const SheetTab &t = g.tabs[n];
        QLabel *tab = tabs_[n];
        setFittedText(tab, font(), t.caption);
        tab->setVisible(t.visible);
        // A waiting insert or replace keeps its sheet.
        tab->setEnabled(t.visible && !ed().Pending);
        // The selected tab is white like the workspace; the others take the button face colour.
        setBackground(tab, t.selected ? QColor(Qt::white) : buttonFace());
        if (t.selected) {
            const int left = kTabLeft + kTabWidth * n;
            // The white connector starts 50 twips above the selected tab's bottom and reaches
            // below it. Lowering it and then the workspace leaves the workspace lowest, the
            // connector over it, and the tabs above both.
            shpConectTag_->setGeometry(twipsRect(left + 10, kTabTop + kTabHeight - 50, kTabWidth - 10, kTabHeight));
            shpConectTag_->lower();
            shpWorkSpace_->lower();
        }
    }
}

int formMain::scrollMax() const { return scroll_->maximum(); }
void formMain::setScrollMax(int max) { scroll_->setMaximum(max); }
int formMain::scrollValue() const { return scroll_->value(); }
void formMain::setScrollValue(int value) { scroll_->setValue(value); }
void formMain::scrollGridRow() { ScrollGridRow(); }
void formMain::showModifiedBlock() { editor::showModifiedBlock(); }
void formMain::redrawGrid() { RedrawGrid(); }

QSizeF formMain::mainAreaTw() const
{
    const EditorState &s = ed();
    return {double(s.MainAreaWidth), double(s.MainAreaHeight)};
}

QRectF formMain::toolButtonTw(int k) const
{
    if (k < 0 || k >= int(tools_.size()))
        return {};
    return rectTw(tools_[k]->geometry());
}

void formMain::showToolPicture(int k, int index)
{
    if (k >= 0 && k < int(tools_.size()))
        tools_[k]->setPixmap(listPixmap(kToolLists[k], index));
}

QRectF formMain::cellTw(int c) const
{
    return rectTw(cells_[c]->geometry());
}

void formMain::markCell(int cell) { setCellMark(cell, true); }

void formMain::clearCellMark(int cell) { setCellMark(cell, false); }

QImage formMain::renderPreview()
{
    const int r = RenderGrafo(false);
    // A result of 0 means the block cannot be drawn, which gives a null image.
    return r == 0 ? QImage() : ed().imlstTemp.at(r);
}

void formMain::scrbarGrafo_Change(int value)
{
    EditorState &s = ed();
    if (s.GridLocked || s.ToolState == kToolStateAdjusting) {
        // A waiting edit puts the thumb back where its grid is.
        if (s.ToolState != kToolStateAdjusting)
            scrollBarChanged(value);
        return;
    }
    // Only a free grid updates the tooltip, with the line counted from 1.
    scroll_->setToolTip(QStringLiteral("Linea ") + QString::number(value + 1));
    scrollBarChanged(value);
}

bool formMain::imgGrafoScreen_Click(int c, const QPoint &globalPos)
{
    // Each result of the grid's click rule becomes a signal; true tells the caller that something
    // opens.
    switch (cellClick(c)) {
    case CellAction::StartDialog: emit startDialogRequested(); return true;
    case CellAction::BlockMenu: emit blockMenuRequested(globalPos); return true;
    case CellAction::Nothing: return false;
    }
    return false;
}

bool formMain::lblTwo_DblClick(int c, const QPoint &globalPos)
{
    // The grid's rule judges the caption by its text and whether it shows; only a block menu is
    // acted on.
    if (tagDoubleClick(c, two_[c]->text(), !two_[c]->isHidden()) != CellAction::BlockMenu)
        return false;
    emit blockMenuRequested(globalPos);
    return true;
}

void formMain::lblSubTags_Click(int n) { selectSheet(n); }

void formMain::sbarMain_PanelClick(int panel)
{
    // Only panel 7, "Cancelar Insertar", does anything.
    if (panel != 7)
        return;
    EditorState &s = ed();
    // The flags are set before cancelPendingEdit runs.
    s.ToolState = kToolStateCancelled;
    s.CommitDone = true;
    s.EditorReturned = true;
    cancelPendingEdit();
}

bool formMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses, releases and double clicks are handled here; other events pass on.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    // While the brick is busy nothing here opens or changes: Qt hands a greyed control's
    // presses to its filters all the same. An example button pressed before stands up again.
    if (common::brickBusy()) {
        // A release on an example button puts its raised picture back, in case a press before the
        // brick got busy showed it pressed.
        for (int i = 0; i < 5; ++i)
            if (watched == examples_[i] && type == QEvent::MouseButtonRelease)
                examples_[i]->setPixmap(examplePixmap(kExamples[i], false));
        // While busy, every mouse event on a watched control is swallowed.
        return true;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // What a click opens (a menu, a dialog, a palette) lies under the pointer, or goes as
    // soon as the workspace is activated: the rest of a double or triple click must reach neither.
    for (int c = 0; c < kGridCells; ++c) {
        // Cells act on the press, not the release.
        if (watched == cells_[c] && type == QEvent::MouseButtonPress) {
            if (imgGrafoScreen_Click(c, global))
                common::dropRestOfBurst(mouse);
            // The press is swallowed even when the click opens nothing.
            return true;
        }
        if (watched == two_[c] && type == QEvent::MouseButtonDblClick) {
            if (lblTwo_DblClick(c, global))
                common::dropRestOfBurst(mouse);
            return true;
        }
    }
    for (int n = 0; n < kSheets; ++n)
        if (watched == tabs_[n] && type == QEvent::MouseButtonPress) {
            lblSubTags_Click(n);
            return true;
        }
    for (int i = 0; i < 7; ++i) {
        if (watched != tools_[i])
            continue;
        // Any button opens the palette, which presses the button's picture.
        if (type == QEvent::MouseButtonPress) {
            common::dropRestOfBurst(mouse);
            const QRect r = tools_[i]->geometry();
            // The palette goes 80 twips right of the tool's right edge and 150 twips above its
            // top.
            emit paletteRequested(i, QPoint(common::pxToTwips(r.right() + 1) + 80, common::pxToTwips(r.top()) - 150));
        }
        return true;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != examples_[i])
            continue;
        // The press only shows the pressed picture; the menu opens on release.
        if (type == QEvent::MouseButtonPress) {
            examples_[i]->setPixmap(examplePixmap(kExamples[i], true));
        } else if (type == QEvent::MouseButtonRelease) {
            examples_[i]->setPixmap(examplePixmap(kExamples[i], false));
            common::dropRestOfBurst(mouse);
            emit exampleMenuRequested(i, global);
            ed().PendingRefresh = false;
        }
        return true;
    }
    if (watched == lblHelp_ && type == QEvent::MouseButtonPress) {
        emit helpRequested();
        return true;
    }
    if (watched == panels_[7] && type == QEvent::MouseButtonPress) {
        sbarMain_PanelClick(7);
        return true;
    }
    // Mouse events on controls without a handler here, and releases on cells, tabs and the help
    // label, go on as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace editor
