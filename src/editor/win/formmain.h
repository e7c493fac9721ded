#pragma once
// The workspace window: the 4 x 7 block grid of the active sheet with its row and
// column numbers, the sheet tabs, the grid's scroll bar, the tool and example
// buttons, the interface-mode buttons and the status bar. The grid itself is drawn
// by the plain grid logic into ed().Grid; this window shows it.
#include "editor/model.h"

#include "blocks/host.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QScrollBar;
class QStatusBar;
class QToolButton;

namespace editor {

class MDIForm1;

class formMain : public QWidget, public WorkspaceView, public blocks::BlocksHost {
    Q_OBJECT
public:
    explicit formMain(MDIForm1 *frame, QWidget *parent = nullptr);

    // The new-program reset: the program model with its start block, the grid, the
    // tabs, the frame's caption, and the toolbar showing the link as off.
    void Form_Load();
    // The frame creates the seven panels once, after the first Form_Load.
    void createPanels();
    // The display of the plain state: a status panel, and what the grid says changed
    // (a cell, or one of the k...Changed of gridstate.h). src/app connects them.
    void showPanel(int index);
    void showGrid(int what);
    QStatusBar *sbarMain() const { return sbar_; }
    QLabel *panel(int index) const { return panels_[index]; }

    // Click on optSysMode(index): 0 full interface, 1 basic. Applies the mode and
    // rewrites Config.txt; false (with the reason) when the file cannot be written.
    common::FileResult<void> optSysModeClick(int index);
    // Draws the block just appended (the grid drawing's DrawAppendedGrafo).
    void DrawAppendedGrafo();
    // A block committed while another window was active is drawn now.
    void Form_Activate();

    // The controls, by the names tests find them with.
    QLabel *cell(int c) const { return cells_[c]; }
    QLabel *lblOne(int c) const { return one_[c]; }
    QLabel *lblTwo(int c) const { return two_[c]; }
    QLabel *lblFilas(int i) const { return rows_[i]; }
    QLabel *lblSubTags(int n) const { return tabs_[n]; }
    QScrollBar *scrbarGrafo() const { return scroll_; }

    // Handlers, also called by tests.
    // True when the click opened something (the block menu, the start dialog).
    bool imgGrafoScreen_Click(int c, const QPoint &globalPos);
    bool lblTwo_DblClick(int c, const QPoint &globalPos);
    void lblSubTags_Click(int n);
    void sbarMain_PanelClick(int panel);

    // WorkspaceView: the model moves the scroll bar and the grid through these.
    int scrollMax() const override;
    void setScrollMax(int max) override;
    int scrollValue() const override;
    void setScrollValue(int value) override;
    void scrollGridRow() override;
    void showModifiedBlock() override;
    void redrawGrid() override;

    // BlocksHost: what the palettes and block dialogs see of the workspace.
    QSizeF mainAreaTw() const override;
    QRectF toolButtonTw(int k) const override;
    void showToolPicture(int k, int index) override;
    void clearCellMark(int cell) override;
    QImage renderPreview() override;
    // The mark "Modificar" puts on a cell: its border, the cell and its captions in front.
    void markCell(int cell);
    // Cell c within the workspace, in twips.
    QRectF cellTw(int c) const;
    MDIForm1 *frame() const { return frame_; }
    QLabel *imgTools(int k) const { return tools_[k]; }

signals:
    // The block menu of the frame at the mouse (its commands belong to the edit commands).
    void blockMenuRequested(const QPoint &globalPos);
    // Tool button k pressed: palette k opens beside it, at `twips` in the frame's client area.
    void paletteRequested(int k, const QPoint &twips);
    // Example button i clicked: its example menu pops up.
    void exampleMenuRequested(int i, const QPoint &globalPos);
    // The program-help label was clicked.
    void helpRequested();
    // The main sheet's start block was clicked: its dialog opens.
    void startDialogRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void createControls();
    void layoutGrid();
    void Form_Resize();
    void showCell(int c);
    void showCaption(QLabel *label, const CaptionLayout &c);
    void showTabs();
    QPixmap pixmapOf(const QImage &img);
    void scrbarGrafo_Change(int value);

    MDIForm1 *frame_;
    QStatusBar *sbar_;
    std::array<QLabel *, 8> panels_{};
    std::array<QLabel *, kGridCells> cells_{};
    std::array<QLabel *, kGridCells> one_{};
    std::array<QLabel *, kGridCells> two_{};
    std::array<QLabel *, 4> rows_{};
    std::array<QLabel *, 7> columns_{};
    std::array<QLabel *, program::kSheets> tabs_{};
    std::array<QLabel *, 7> tools_{};
    std::array<QLabel *, 5> examples_{};
    std::array<QToolButton *, 2> modes_{};
    QButtonGroup *modeGroup_ = nullptr;
    QFrame *shpWorkSpace_ = nullptr;
    QFrame *shpConectTag_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QLabel *lblHelp_ = nullptr;
    QPixmap blank_;
    QHash<qint64, QPixmap> pixmaps_;
    uint32_t pixmapsProgram_ = 0;
};

} // namespace editor
