/*
 * Converts between the settings dialog's box texts and the stored program settings. Typed text is
 * read as a number, rounded half to even and clamped to its box range, then turned into what the
 * brick actually waits or pulses. Stored values open through the OpenState functions, which show
 * out-of-range values as stored and attach a mark. acceptedSettings combines both paths, and a
 * kept value always wins over the typed one. The record, description and library helpers then act
 * on the shared prog() and libraryLoader().
 */
#include "editor/globalcfg.h"

#include "editor/descriptions.h"
#include "editor/frametexts.h"
#include "editor/library.h"

#include "common/codepage.h"
#include "common/numbers.h"
#include "program/panels.h"
#include "program/program.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace editor {

using namespace program;

int clampedNumber(const QString &text, int lo, int hi)
{
    // Text with no leading number yields NaN and returns lo, not 0. For example, "3.5" in 0..10
    // rounds to 4, and "12" clamps to 10.
    const double v = common::roundHalfEven(common::readNumber(text));
    if (std::isnan(v))
        return lo;
    return int(std::clamp(v, double(lo), double(hi)));
}

namespace {

// Only the top needs clamping, because fabs already makes the value non-negative. For example,
// "-7.5" rounds to -8 and becomes 8. Text with no number gives 0.
int motorTyped(const QString &text, int maximum)
{
    // A negative time is taken by its size.
    const double v = std::fabs(common::roundHalfEven(common::readNumber(text)));
    return std::isnan(v) ? 0 : int(std::min(v, double(maximum)));
}

} // namespace

int motorTimeTyped(const QString &text) { return motorTyped(text, kMotorTimeMax); }

int motorSpinTyped(const QString &text) { return motorTyped(text, kMotorSpinMax); }

int motorTimeShown(const QString &text)
{
    // For example, "0.3" rounds to 0 but reads above 0, so motorTimeAsPulsed receives 1.
    const int ms = clampedNumber(text, 0, kMotorTimeMax);
    // A pulse of a fraction of a millisecond is a pulse all the same.
    return motorTimeAsPulsed(ms == 0 && common::readNumber(text) > 0 ? 1 : ms);
}

// A whole step, so that no typed time rounds past it.
int timeOutBoxMax(const TimeOutWait &wait)
{
    // Integer division drops any partial step, and stepMs must not be 0. For example, a longest
    // wait of 12345 with stepMs 100 gives 12300.
    return std::min(kTimeOutMax, wait.longestMs()) / wait.stepMs * wait.stepMs;
}

int timeOutShown(const QString &text, const TimeOutWait &wait)
{
    const int ms = clampedNumber(text, 0, timeOutBoxMax(wait));
    // A fraction of a millisecond is no time-out of 0 either.
    return timeOutAsWaited(ms == 0 && common::readNumber(text) > 0 ? 1 : ms, wait.stepMs);
}

TimeOpenState motorTimeOpenState(int16_t motorTime)
{
    // A negative stored time opens as 0, shown as the brick pulses it.
    TimeOpenState s{common::spaced(motorTimeAsPulsed(std::max<int>(motorTime, 0))), {}};
    // Above kMotorTimeMax the box shows the raw stored value instead of the pulsed one, because
    // the build refuses it anyway.
    if (motorTime > kMotorTimeMax) {
        s.text = common::spaced(motorTime);
        s.mark = QStringLiteral("Fuera de rango: el programa solo puede activar la direccion hasta %1 mSegs, "
                                "y no se compila con este tiempo.")
                     .arg(kMotorTimeMax);
    }
    return s;
}

namespace {

// A stored wait opens as the brick waits it, marked when that lies beyond its box; one
// the library cannot wait opens as it is stored, marked as one that does not build.
TimeOpenState waitOpenState(int stored, int waited, bool holds, int longest, int boxMax)
{
    TimeOpenState s{common::spaced(waited), {}};
    // A wait the library cannot hold is checked first. Its mark replaces the range mark, and it
    // shows the stored value rather than the waited one.
    if (!holds) {
        s.text = common::spaced(stored);
        s.mark = QStringLiteral("Fuera de rango: la Libreria solo puede esperarlo hasta %1 mSegs, y el programa "
                                "no se compila con este tiempo.")
                     .arg(longest);
    } else if (waited > boxMax) {
        s.mark = QStringLiteral("Fuera de rango (0 a %1), pero el ladrillo lo espera asi: queda como esta "
                                "mientras no lo cambie.")
                     .arg(boxMax);
    }
    return s;
}

} // namespace

TimeOpenState timeOutOpenState(int16_t timeOut, const TimeOutWait &wait)
{
    // Negative stored values count as 0 for both the wait conversion and the holds check.
    const int stored = std::max<int>(timeOut, 0);
    return waitOpenState(stored, timeOutAsWaited(stored, wait.stepMs), wait.holds(stored), wait.longestMs(),
                         timeOutBoxMax(wait));
}

int motorSpinBoxMax(const SpinWait &wait) { return std::min(kMotorSpinMax, wait.longestMs()); }

int motorSpinShown(const QString &text, const SpinWait &wait)
{
    const int ms = clampedNumber(text, 0, motorSpinBoxMax(wait));
    // A turn of a fraction of a millisecond is a turn all the same.
    return spinAsWaited(ms == 0 && common::readNumber(text) > 0 ? 1 : ms);
}

TimeOpenState motorSpinOpenState(int16_t motorSpin, const SpinWait &wait)
{
    const int stored = std::max<int>(motorSpin, 0);
    return waitOpenState(stored, spinAsWaited(stored), wait.holds(stored), wait.longestMs(), motorSpinBoxMax(wait));
}

LightOpenState setLuzOpenState(uint8_t setLuz)
{
    // Codes 0..245 are constants shown in the box. Codes 246..250 select container 1..5, with the
    // box disabled and showing kLightDefaultText. Any higher code opens as a constant with a mark.
    if (setLuz <= kLightConstantMax)
        return {common::spaced(setLuz), 0, true, {}};
    // For example, code 248 opens with selection 3.
    if (setLuz <= kLightConstantMax + 5)
        return {QString::fromLatin1(kLightDefaultText), setLuz - kLightConstantMax, false, {}};
    // A code that names no reference opens as it is stored, as a constant out of range.
    return {common::spaced(setLuz), 0, true,
            QStringLiteral("Fuera de rango: un nivel constante va de 0 a %1 (%2 a %3 son los contenedores), y el "
                           "programa no se compila con este valor.")
                .arg(kLightConstantMax)
                .arg(kLightConstantMax + 1)
                .arg(kLightCodeMax)};
}

DirModeOpenState dirModeOpenState(uint8_t dirMode)
{
    // Only 0 and 1 select an option. Any other stored type opens with selection -1, which keeps it
    // until the user chooses.
    if (dirMode <= kDirModeMax)
        return {dirMode, {}};
    return {-1, QStringLiteral("Fuera de rango: el tipo guardado (%1) no es Tipo Robot (0) ni Tipo Auto (1), y "
                               "el programa no se compila hasta que elija uno.")
                    .arg(dirMode)};
}

QString motorNameTyped(const QString &text)
{
    // Characters without a Windows-1252 byte and "%" are removed before the cut. This makes
    // kMotorNameLength count only the characters that remain.
    QString out = common::withAnsiBytesOnly(text);
    out.remove(u'%');
    return out.left(kMotorNameLength);
}

ProgramSettings acceptedSettings(const GlobalCfgEntries &e)
{
    ProgramSettings p;
    p.MotNameLF = motorNameTyped(e.motNameLF);
    p.MotNameRG = motorNameTyped(e.motNameRG);
    // A kept value wins outright. Otherwise container selection n stores 245+n (selection 3 stores
    // 248), and Constante stores the typed number clamped to 0..245.
    p.SetLuz = e.keptSetLuz.value_or(e.lightSelection >= 1 && e.lightSelection <= 5
                                         ? uint8_t(kLightConstantMax + e.lightSelection)
                                         : uint8_t(clampedNumber(e.setLuz, 0, kLightConstantMax)));
    p.SenseTO = e.keptSenseTO.value_or(int16_t(timeOutShown(e.senseTO, e.senseWait)));
    p.CountTO = e.keptCountTO.value_or(int16_t(timeOutShown(e.countTO, e.countWait)));
    p.MotorTime = e.keptMotorTime.value_or(int16_t(motorTimeShown(e.motorTime)));
    p.MotorSpin = e.keptMotorSpin.value_or(int16_t(motorSpinShown(e.motorSpin, e.spinWait)));
    // AppID has no kept value, so it is always taken from its typed text, clamped to 0..kAppIdMax.
    p.AppID = uint8_t(clampedNumber(e.appID, 0, kAppIdMax));
    // Any non-zero typed type becomes 1, so a newly chosen type is always 0 or 1.
    p.DirMode = e.keptDirMode.value_or(e.dirMode != 0 ? 1 : 0);
    return p;
}

bool applyDirModeToRecords(uint8_t dirMode)
{
    // Kept from a file until a type is chosen, and so are the turns.
    if (dirMode > kDirModeMax)
        return false;
    // Only the turn subtypes MotorDoblarIzquierda..MotorGirarHorario of Motores blocks are
    // rewritten. Records already holding the variant do not count as changed.
    const uint8_t variant = dirMode != 0 ? DireccionAuto : DireccionRobot;
    bool changed = false;
    const auto apply = [&](GrafoRecord &r) {
        if (r.Type == Motores && r.Subtype >= MotorDoblarIzquierda && r.Subtype <= MotorGirarHorario &&
            r.Variant != variant) {
            r.Variant = variant;
            changed = true;
        }
    };
    for (GrafoRecord &r : prog().ProgGrafos)
        apply(r);
    // Sheet 0 is ProgGrafos, covered by the loop above, so the subroutine sheets start at 1.
    for (int sheet = 1; sheet < kSheets; ++sheet)
        for (GrafoRecord &r : prog().SubGrafos[sheet])
            apply(r);
    return changed;
}

void rebuildDescriptions()
{
    // Only each sheet's used length is visited, not its full record capacity.
    for (int sheet = 0; sheet < kSheets; ++sheet)
        for (int i = 0; i < sheetLength(sheet); ++i)
            BuildGrafoHelp(sheetRecord(sheet, i));
}

common::FileResult<void> reloadLibrary(QString &libFile)
{
    LibraryLoader &lib = libraryLoader();
    // lib.open may replace libFile with the default library's path, so the requested name is kept
    // here to detect that fallback.
    const QString asked = libFile;
    // Read as at the start: what the new library does not declare is not the old one's.
    lib.setStartValues();
    lib.clearControlCode();
    common::FileResult<void> loaded = lib.open(libFile);
    if (loaded.ok()) {
        loaded = lib.readLines();
        // A failed control-code check replaces only a successful read, so an earlier open or read
        // error is the one reported.
        if (!lib.checkControlCode() && loaded.ok())
            loaded = common::FileError{.text = QString::fromLatin1(kLibraryCheckFailed)};
    }
    // The panels are refreshed even on failure, showing whatever model and memory the loader now
    // holds.
    setLibraryPanel(libraryPanelText(lib.model()));
    setMemoryPanel(memoryPanelText(std::nullopt, 0, lib.memory()));
    // Falling back to the default library counts as an error to show, even though that library
    // loaded.
    if (loaded.ok() && libFile != asked)
        return common::FileError{.text = libraryFallbackText(asked, lib.fallbackReason(), libFile)};
    return loaded;
}

bool isOtherLibrary(const QString &libFile)
{
    const QString loaded = libraryLoader().loadedFile();
    // When no library is loaded, any name counts as other. Paths are compared after cleanPath, so
    // "a/./b" and "a/b" match.
    return loaded.isEmpty() || QDir::cleanPath(libFile) != QDir::cleanPath(loaded);
}

} // namespace editor
