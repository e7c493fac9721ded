#pragma once
// The rules of the settings dialog that need no window: what typed values become,
// how stored values open, what Aceptar stores, and what follows from it (the turn
// blocks' Variant, the descriptions, a library reload).
#include "common/fileresult.h"
#include "program/settings.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace editor {

// The ranges the dialog keeps its values in; nothing typed leaves them at Aceptar.
constexpr int kLightConstantMax = 245; // 246..250 name a variable container
constexpr int kTimeOutMax = 20000;
using program::kMotorTimeMax;
constexpr int kMotorSpinMax = 10000; // a whole number of the turn's steps
constexpr int kAppIdMax = 31;
// What a light reference outside the constants shows in the light box.
inline constexpr const char *kLightDefaultText = "150";

// The leading number of a text, halves to even, brought into lo..hi (no number: 0).
int clampedNumber(const QString &text, int lo, int hi);
// A steering time or a spin typed into its box: the value its up-down takes.
int motorTimeTyped(const QString &text);
int motorSpinTyped(const QString &text);
// A steering time as its box shows it once typed: within the box's range, as the brick
// pulses it in hundredths.
int motorTimeShown(const QString &text);
// The longest time-out its box takes typed: what the library waits, within the box's range.
int timeOutBoxMax(const program::TimeOutWait &wait);
// A time-out as its box shows it once typed: within the box's range, as the brick waits
// it in the library's steps.
int timeOutShown(const QString &text, const program::TimeOutWait &wait = {});
// The longest 45-degree time its box takes typed: what the library waits, within the
// box's range.
int motorSpinBoxMax(const program::SpinWait &wait);
// A 45-degree turn time as its box shows it once typed: as the brick waits it.
int motorSpinShown(const QString &text, const program::SpinWait &wait = {});

// How a stored time opens: as the brick waits or pulses it (one the build refuses as it
// is stored), and, when it lies beyond its box's range, the mark under the box that says
// why; Aceptar keeps it while the box stays as it opened.
struct TimeOpenState {
    QString text;
    QString mark;
};
TimeOpenState motorTimeOpenState(int16_t motorTime);
TimeOpenState motorSpinOpenState(int16_t motorSpin, const program::SpinWait &wait = {});
TimeOpenState timeOutOpenState(int16_t timeOut, const program::TimeOutWait &wait = {});

// How the light reference opens: the box's text, the list's selection (0 "Constante",
// n "Contenedor ..." for container n), whether the box and its arrows are usable, and
// the mark of a code that names neither; Aceptar keeps it while the box and the list
// stay as they opened.
struct LightOpenState {
    QString text;
    int selection = 0;
    bool enabled = true;
    QString mark;
};
LightOpenState setLuzOpenState(uint8_t setLuz);

// How the steering type opens: the option chosen (0 "Tipo Robot", 1 "Tipo Auto", -1
// neither, for a type that is neither) and the mark of one that is neither; Aceptar
// keeps it while no option is chosen.
struct DirModeOpenState {
    int selection = 0;
    QString mark;
};
DirModeOpenState dirModeOpenState(uint8_t dirMode);

// A motor name as the box keeps it: no "%" (it separates the fields of the settings
// text in program files), no character without a Windows-1252 byte, at most ten.
QString motorNameTyped(const QString &text);

// The boxes of the dialog as Aceptar reads them.
struct GlobalCfgEntries {
    QString motNameLF;
    QString motNameRG;
    int lightSelection = 0; // 0 "Constante", 1..5 a container
    QString setLuz;
    QString senseTO;
    QString countTO;
    QString motorTime;
    QString motorSpin;
    QString appID;
    uint8_t dirMode = 0;
    // How the loaded library waits the 45-degree time and each time-out.
    program::SpinWait spinWait;
    program::TimeOutWait senseWait;
    program::TimeOutWait countWait;
    // The stored values whose boxes still show them as they opened: they stay as they are.
    std::optional<int16_t> keptMotorTime;
    std::optional<int16_t> keptMotorSpin;
    std::optional<uint8_t> keptSetLuz;
    std::optional<int16_t> keptSenseTO;
    std::optional<int16_t> keptCountTO;
    std::optional<uint8_t> keptDirMode;
};
// The settings Aceptar stores: every number typed within its range, a kept value as it is.
program::ProgramSettings acceptedSettings(const GlobalCfgEntries &e);

// Every turn block (Motores, Subtypes 12..15) of the main and the eight subroutine
// sheets gets the Variant of the steering mode; a mode that is neither type leaves them
// as they are. True when a record changed.
bool applyDirModeToRecords(uint8_t dirMode);
// Every block of every sheet gets its description again (they quote the light
// reference, the steering and the library's code sizes).
void rebuildDescriptions();

// Loads another compile library as the start-up does: the library values back to their
// start, the control code cleared, the library opened (the default one when it does not
// open, whose path then replaces `libFile`) and read, its control code checked, status
// panels 3 and 5 shown again. A failure, the default library standing in, or a failed
// check comes back as the error to show.
common::FileResult<void> reloadLibrary(QString &libFile);
// Whether `libFile` names another file than the library loaded now.
bool isOtherLibrary(const QString &libFile);

} // namespace editor
