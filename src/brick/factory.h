#pragma once
// The factory test of a brick: connect, then ask the operator to confirm the LEDs,
// the speaker and the four motor directions, measure the front light against the
// light sensor and wait for the infrared receiver, one report line per check. The
// first failure ends the test.
#include "common/fileresult.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace brick {

// What the test shows on its window while it runs.
class FactoryView {
public:
    virtual ~FactoryView() = default;
    // The operator's keys answer there.
    virtual void focusReport() = 0;
    virtual void appendReport(const QString &text) = 0;
    virtual void showPrompt(const QString &text) = 0;
    virtual void showCount(int64_t count) = 0;
    // LEDs A and C drawn lit while their check asks.
    virtual void showLedsAsked(bool asked) = 0;
    // The front light drawn lit while the light is tested.
    virtual void showFrontLightLit(bool lit) = 0;
    // What each motor should be doing: "Apagado", "Avanza", "Retrocede".
    virtual void showMotors(const QString &left, const QString &right) = 0;
};

inline constexpr int kFactoryEnterKey = 13;

// The key code an operator's key answers with: 13 for Enter (either key), any other
// key a code that is not 0, so it fails the check.
int factoryKeyCode(int qtKey);

// Date and time in the general form of the locale: its short date and its long time,
// without a time zone.
QString generalDate(const QDateTime &when, const QLocale &locale = QLocale());

class FactoryTest {
public:
    explicit FactoryTest(FactoryView &view);

    // One test, from the connection to "Reporte Terminado", inside the caller's handler;
    // window events go on during every wait.
    void run();
    bool running() const { return running_; }

    // KeyDown of the report box.
    void keyDown(int keyCode) { LastKey = keyCode; }
    // The window is closing: a running test ends at its next check, its end steps run.
    void stop() { StopTest = 1; }
    // "Limpiar Contador".
    void clearCount();

    // Tests started since the window opened or the counter was cleared. Wide enough
    // never to overflow at the bench.
    int64_t TestCount = 0;
    // The last key of the report box; 0 while no answer came.
    int LastKey = 0;
    // 1 once the window is closing.
    uint8_t StopTest = 0;

    // The date and time of the report heading; the clock's, unless a test sets another.
    std::function<QString()> dateText;

private:
    enum class Answer { Pass, Fail, Stopped };
    Answer waitForKey();
    bool stopped() const { return StopTest == 1; }
    // Each check: true when it passed and the test goes on.
    bool connectBrick();
    bool checkLeds();
    bool checkSpeaker();
    bool checkMotors();
    bool checkLight();
    void checkIr();
    // Ends the check whose command the brick did not take: `failure`, then the line that
    // says the link was lost. False, as for a failed check.
    bool linkLost(const QString &failure);
    void finish();
    void append(const QString &text) { view_.appendReport(text); }

    FactoryView &view_;
    bool running_ = false;
};

// The file a report is saved to: the program folder, the name, ".txt". None when the
// name cannot stand as a file name there (empty, a folder separator, "..", or a
// character file names refuse).
std::optional<QString> factoryReportPath(const QString &name);

// The files the application reads or writes, as they stand at the call; the application
// installs the list. Until then, or after an empty function, none is known.
void setApplicationFiles(std::function<QStringList()> files);

// Whether `path` is one of the application's files, which a report must not replace.
// Names compare as the file system does: exactly, and, for a file that is there, as
// the same file (a link to one, or another letter case where the folder ignores case).
bool isApplicationFile(const QString &path);

// Writes the report and a line break to `path`, replacing an older file. A failed
// write says why; an older file then stays as it was.
common::FileResult<void> writeFactoryReport(const QString &path, const QString &report);

} // namespace brick
