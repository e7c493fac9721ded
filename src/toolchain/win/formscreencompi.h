#pragma once
// The build window: runs one build request on the frame's MDI area and shows its
// stages, its progress and its failures.
#include "toolchain/pipeline.h"

#include <QWidget>

class QLabel;
class QMdiArea;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace toolchain {

// What the application installs once. A null generator is the one on the loaded
// library; a null brick is no brick at all (never ready).
struct BuildSeams {
    SourceGenerator *generator = nullptr;
    BrickPort *brick = nullptr;
    BuildConfig config;
    // A generation gives the source editor its new text: whether the editor's text on
    // the area may go (asked when it changed), an open editor out of the way when it
    // may. Unset: there is no editor to ask.
    std::function<bool(QMdiArea *)> sourceMayGo;
};
BuildSeams &buildSeams();

class formScreenCompi final : public QWidget, public BuildView {
    Q_OBJECT
public:
    // The whole build: opens the window on `area`, runs the pipeline, closes the window.
    // False, opening nothing, while another build runs, or when a generation would
    // replace the source editor's changed text and the user keeps it.
    static bool Build(QMdiArea *area, int16_t request);

    // A child window of `area`, shown by the pipeline.
    explicit formScreenCompi(QMdiArea *area);
    bool run(int16_t request);
    bool ComSendProgPBar(int16_t binSize) { return pipeline_.ComSendProgPBar(binSize); }
    bool closeRequested() const { return closeRequested_; }

    // BuildView
    void prepare() override;
    void setCaption(const QString &caption) override;
    void showWindow() override;
    void setStatus(const QString &text) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgress(int value) override;
    void showError(const QString &text) override;
    void showMessages(const QString &messages) override;
    void showExit() override;
    void waitForClose() override;
    void processEvents() override;
    void hideWindow() override;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QMdiArea *area_;
    QLabel *imgGrafo_;
    QLabel *lblConectStatus_;
    QLabel *lblProgressBar_;
    QProgressBar *pBarCompi_;
    QLabel *lblError_;
    QPlainTextEdit *txtErrors_;
    QPushButton *cmdExit_;
    bool closeRequested_ = false;
    BuildPipeline pipeline_;
};

} // namespace toolchain
