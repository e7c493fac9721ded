#pragma once
// The build pipeline: generate the source from the graphical program, assemble it,
// connect when asked, download the image and start it. The stages run as plain code
// against three seams: the build window (BuildView), the code generator
// (SourceGenerator) and the brick (BrickPort).
#include "toolchain/state.h"

#include "program/grafo.h"
#include "program/settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace toolchain {

// Request bits of CompiMode.
enum CompiBits : int16_t {
    CompiGenerate = 1,
    CompiAssemble = 2,
    CompiDownload = 4,
    CompiRun = 8,
    CompiFromEditor = 16,
    CompiFinished = 255,
};

struct PipelineState {
    int16_t CompiMode = CompiFinished;
    // The last generated source, byte for byte the generated file.
    QByteArray GenSource;
    // The source editor's text for CompiFromEditor builds.
    QString EditSource;
    // What the image of ProgBytes/ProgCounter was built from: the flowchart program's
    // stamp (none after a build from the editor's text) and the stamp of the source text
    // it was assembled from. A download sends it only while the program on screen, or
    // the editor's text, still gives that stamp.
    QByteArray imageStamp;
    QByteArray imageTextStamp;
    // That build's assembly ended without a message: the image is whole.
    bool imageReady = false;
    bool running = false;
};

PipelineState &ps();
void resetPipelineState();

// What the build window shows. Every call only shows; the pipeline decides.
class BuildView {
public:
    virtual ~BuildView() = default;
    // Caption empty, lblError, cmdExit and txtErrors hidden, bar at 0 of 100.
    virtual void prepare() = 0;
    virtual void setCaption(const QString &caption) = 0;
    // Shows the window with its picture and lets pending events run once.
    virtual void showWindow() = 0;
    virtual void setStatus(const QString &text) = 0;              // lblConectStatus
    virtual void setProgressRange(int minimum, int maximum) = 0;  // pBarCompi
    virtual void setProgress(int value) = 0;
    virtual void showError(const QString &text) = 0;              // lblError
    virtual void showMessages(const QString &messages) = 0;       // txtErrors
    virtual void showExit() = 0;                                  // cmdExit, enabled
    // Lets pending events run until "Cerrar" is clicked.
    virtual void waitForClose() = 0;
    virtual void processEvents() = 0;
    virtual void hideWindow() = 0;
};

// The code generator as the pipeline drives it.
class SourceGenerator {
public:
    virtual ~SourceGenerator() = default;
    // OpenSubCount := 0, at the start of every build.
    virtual void resetOpenSubCount() = 0;
    // GenFlags, GenBlockCount and AutoLabelCount := 0; the templates come from `library`.
    virtual void startGeneration(const QByteArray &library) = 0;
    // GenerateGrafoCode: the record's source text ending in CR LF; it may update the record.
    virtual QByteArray generate(program::GrafoRecord &record, int16_t sheet) = 0;
    virtual int openSubCount() const = 0;
    virtual int32_t genCodeSize() const = 0;
    // The settings the last pass held to their placeholders.
    virtual HeldSettings heldSettings() const = 0;
};

// The link as the pipeline reaches it: its state and the brick operations.
class BrickPort {
public:
    virtual ~BrickPort() = default;
    virtual bool linkReady() const = 0;
    virtual QString modelText() const = 0;
    virtual int16_t memSize() const = 0;
    virtual bool connect() = 0;
    virtual bool sendProgram(int16_t &length, const uint8_t *image) = 0;
    virtual bool endProgram() = 0;
    virtual bool runProgram() = 0;
    virtual void waitMs(int32_t ms) = 0;
};
// What the configuration and the open program give a build: the configuration's
// StoreScrFile and the open program's title. Unset, the source is not kept (SysTemp.src).
struct BuildConfig {
    std::function<bool()> storeScrFile;
    std::function<QString()> programTitle;
};

// The window caption of a request, and the share of the bar one step takes.
QString compiCaption(int16_t request);
double compiStep(int16_t request);
// The generated file's name in the program folder.
QString generatedSourceName(bool storeScrFile, const QString &programTitle);

// The build window's words for what stops a build, which the developer tool repeats.
extern const char *const kCompileErrorTitle;   // the message box after any assembler message
extern const char *const kOpenSubroutinesText; // a subroutine without its end
QString memoryExceededText(int32_t size);     // an image larger than the library's memory
extern const char *const kMotorTimeHeldStatus; // a steering time the pulse cannot hold
extern const char *const kMotorSpinHeldStatus; // a 45-degree time its placeholders cannot hold
extern const char *const kLightHeldStatus;     // a light reference that names nothing
extern const char *const kTimeOutHeldStatus;   // a time-out its placeholder cannot hold
extern const char *const kDirModeHeldStatus;   // a steering type that is neither type
// A build that held settings: the status, and the lines that say which and how far each goes.
QString heldSettingsStatus(const HeldSettings &held);
QString heldSettingsText(const HeldSettings &held, const program::ProgramSettings &settings);

// Why a download sends nothing: the status line, and the red label under it.
extern const char *const kNotCompiledText;   // no image of the program as it is now
extern const char *const kNotCompiledLabel;
extern const char *const kBuildFailedText;   // the image of the program as it is now failed
extern const char *const kBuildFailedLabel;
// An assembly that made fewer bytes than the brick is sent (none, for a library whose
// blocks give no code): the status, the red label, and the lines that say why.
constexpr int kSmallestImage = 2;
extern const char *const kNoImageText;
extern const char *const kNoImageLabel;
QString noImageText(int32_t size, bool fromEditor);

// Texts of the pipeline's failures that have no window of their own.
extern const char *const kSourceWriteFailed;
extern const char *const kSourceReadFailed;
extern const char *const kFileErrorLabel;
// Before the path of the generated source, in the build window's list.
extern const char *const kSourcePlaceLabel;

class BuildPipeline {
public:
    BuildPipeline(BuildView &view, SourceGenerator &generator, BrickPort &brick, BuildConfig config = {});

    // Runs one request from start to end; CompiMode reads 255 afterwards. False, doing
    // nothing, while another build runs.
    bool run(int16_t request);
    // Downloads the first `binSize` bytes of ProgBytes; true only when the image reached
    // the brick.
    bool ComSendProgPBar(int16_t binSize);

private:
    void stages(int16_t request);
    void advance(const QString &status);
    bool generateStage();
    bool assembleStage(int16_t request);
    // The refusal's status when the text cannot be built whole (a character without a
    // byte, more lines than the editor's build reads), listed as an error; else empty.
    QString assembleEditorText();
    // False when it stopped the build.
    bool downloadStages(int16_t request);
    // The status and the error label; `detail` (the file and the reason) in the message list.
    void stopWithFileError(const char *status, const QString &detail = {});
    // The image is no program for the brick: it says so, and the build ends there.
    void stopWithoutImage(int16_t request);
    // The status and the error label wait for Cerrar, and the build ends there; `detail`
    // in the message list.
    void stop(const QString &status, const QString &error, const QString &detail = {});
    QString sourceName() const;
    // The message list, after the line that says where the source went, if any.
    void showList(const QString &text);
    void finish();

    BuildView &view_;
    SourceGenerator &gen_;
    BrickPort &brick_;
    BuildConfig config_;
    double step_ = 0;
    double bar_ = 0;
    // The generated source this request wrote: in the program folder or the user's own.
    QString sourceFile_;
    // The list's first line: where that source went, when the user needs to be told.
    QString sourceNote_;
    // The editor's text as this request was handed it.
    QString editText_;
};

// The program's source as a build writes it: the main sheet, then subroutine sheets
// 1..8, each up to its first empty record, then the END line. Records may change
// (a recorded path writes back its step count).
QByteArray generateProgramSource(SourceGenerator &generator, const QByteArray &library);

} // namespace toolchain
