#pragma once
// The application settings that outlive a run, and Config.txt that carries them.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace editor {

struct AppConfig {
    int16_t ComInUse = 1;
    bool ShowEmptyIcons = true;
    bool StoreScrFile = false;
    bool FullMode = false;
    int16_t DontShows = 0; // bit 0 welcome window, bit 1 monitor warning
    QString CLibFile;
};

constexpr int16_t kDontShowWelcome = 1;
constexpr int16_t kDontShowMonitorWarning = 2;

// Sets or clears one don't-show bit. Clearing the welcome bit masks with 0x7FFE,
// as the welcome window always did, which also drops bit 15.
int16_t withDontShow(int16_t dontShows, int16_t bit, bool on);

// Seven short lines; far more is no Config.txt.
constexpr qint64 kMaxConfigBytes = 64 * 1024;

// The bytes of Config.txt's seven lines, which are all the reader takes: a longer file
// is read when they end within kMaxConfigBytes, else refused as too long.
common::FileResult<QByteArray> readConfigFile(const QString &path);

QString configFilePath();     // Config.txt in the program folder
QString defaultLibraryPath(); // Clib_K3Q5_USB0.LIB in the program folder

struct ConfigReading {
    // The file is shorter than 3 bytes or begins with "0": write the defaults.
    bool useDefaults = false;
    AppConfig config;
};

// Reads Config.txt's bytes over the values already in `start`. CR LF, a lone LF and a
// lone CR all end a line, as editors save it; a line the file does not have keeps its
// value from `start`; a line 6 outside the 16-bit range reads as 0.
ConfigReading parseConfig(const QByteArray &bytes, const AppConfig &start);
// The seven CR LF lines and the empty eighth line.
QByteArray serializeConfig(const AppConfig &config);

// True when Config.txt, a Windows-1252 file, holds `text` unchanged.
bool configCanHold(const QString &text);

// StoreConfig: the whole file, written whole, from ed().Config to ed().ConfigFile;
// nothing is written when the file's seven lines already are these, whatever their
// line ends and whatever comes after them.
common::FileResult<void> StoreConfig();
// Tells how a write of Config.txt went once the frame is up, as every write is told
// (common::reportWrite()), a failure as configWriteFailureText() says it under
// "Error". True when the file holds the new lines.
bool reportConfigWrite(const common::FileResult<void> &stored);

} // namespace editor
