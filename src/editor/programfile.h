#pragma once
// .gtf program files: a headerless run of 92-byte records, the main sheet first and
// then each subroutine from its start block, the program settings in the payload of
// the main start block.
#include "program/grafo.h"
#include "program/program.h"
#include "program/settings.h"

#include "common/fileresult.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace editor {

constexpr int kFileRecordSize = 92;
// The largest program a file holds: a full main sheet and eight full subroutines.
constexpr int kMaxFileRecords = program::kMainCapacity + (program::kSheets - 1) * program::kSubCapacity;
constexpr qint64 kMaxProgramFileBytes = qint64(kMaxFileRecords) * kFileRecordSize;

// The file record of a block: codes, arguments, Text in 10 Windows-1252 bytes
// (space-padded, cut after 10), 10 zero bytes, the 64 payload bytes.
QByteArray PackGrafoRecord(const program::GrafoRecord &r);
// `bytes` holds at least 92 bytes. Text loses its outer blanks; what the file does
// not keep (picture, caption offsets, description) starts empty.
program::GrafoRecord UnpackGrafoRecord(const char *bytes);

// "Derecho%Izquierdo% 150%0%1000%0%400%800%31%", space-padded to 64 bytes.
program::PayloadBytes formatSettings(const program::ProgramSettings &p);
// Nine "%"-separated fields; a missing or non-numeric number reads as 0, a missing
// name as "". Numbers round half to even and are masked to their field.
program::ProgramSettings parseSettings(const program::PayloadBytes &payload);

// The bytes SaveProgram writes for the program in memory. Puts the settings text
// into main record 0 first.
QByteArray serializeProgram();

// A file's records as they will be read into the sheets, checked whole before the
// open program is touched.
struct ProgramFileImage {
    std::vector<program::GrafoRecord> records; // records of Type 0 left out; reading stops at a full sheet
    program::ProgramSettings settings;
    QByteArray digest; // of the file's bytes, to tell later whether the file changed
};
// Refuses (with the reason) a file without records, one whose first record is not the
// main start block, one with more than 8 subroutines or more than 200 labels in a
// sheet, and one whose length is not a whole number of records (a cut file).
common::FileResult<ProgramFileImage> parseProgramFile(const QByteArray &bytes);
// The program file reader: the file read and checked whole. A failure names the file
// and the reason, as Abrir shows it.
common::FileResult<ProgramFileImage> readProgramFile(const QString &path);

// ".gtf" appended unless the name ends in it, in any letter case.
QString withGtfExtension(const QString &path);
// A name from outside the dialog must name a plain file in the program folder.
bool isPlainFileName(const QString &name);

// Writes the program, asking for the file when `saveAs` or when it never had one, and
// asking again before replacing its own file when that changed since this window read
// or wrote it. True once the file is written; a cancelled dialog, a No or a failed
// write (which is shown) changes nothing and keeps ProgramChanged.
bool SaveProgram(bool saveAs);
// Asks to save a changed program, then opens `extFileName` from the program folder,
// or the file chosen in a dialog when it is empty. A file that cannot be read or is
// refused is shown and leaves the open program as it was. True once read.
bool OpenProgram(const QString &extFileName);
// Empties the program model, the picture store, the tabs and the grid.
void ClearWorkSpace();

// The save question of New, Open and closing; false when the command must stop
// (Cancel, or Yes followed by a save that did not complete).
bool askToSaveChanges();

} // namespace editor
