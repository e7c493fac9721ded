#pragma once
// The workspace window. This first version holds the status bar and the new-program
// reset; the grid, the sheet tabs and the tool buttons join it later.
#include <QWidget>

#include <array>

class QLabel;
class QStatusBar;

namespace editor {

class MDIForm1;

class FormMain : public QWidget {
    Q_OBJECT
public:
    explicit FormMain(MDIForm1 *frame, QWidget *parent = nullptr);
    ~FormMain() override;

    // The new-program reset: the program model with its start block, the frame's
    // caption, and the toolbar showing the link as off.
    void Form_Load();
    // The frame creates the seven panels once, after the first Form_Load.
    void createPanels();
    QStatusBar *sbarMain() const { return sbar_; }
    QLabel *panel(int index) const { return panels_[index]; }

    // Click on optSysMode(index): 0 full interface, 1 basic. Applies the mode and
    // rewrites Config.txt; false (with the reason) when the file cannot be written.
    bool optSysModeClick(int index, QString *error = nullptr);
    // Draws the block just appended into its cell (the grid is not here yet).
    void DrawAppendedGrafo();

private:
    void showPanel(int index);
    MDIForm1 *frame_;
    QStatusBar *sbar_;
    std::array<QLabel *, 8> panels_{};
};

} // namespace editor
