#pragma once
// The program every subsystem shares: the sheets of blocks and their counters, the
// label and subroutine name tables, the program's settings and the two run-time
// flags beside them, and the tone last encoded.
#include "program/grafo.h"
#include "program/settings.h"
#include "program/tone.h"

#include <QString>

#include <array>
#include <cstdint>

namespace program {

constexpr int kMainRecords = 601; // records 0..600
constexpr int kSubRecords = 129;  // positions 0..128
constexpr int kSheets = 9;        // 0 main, 1..8 subroutines
constexpr int kLabelEntries = 201;
constexpr int kSubroutineNameEntries = 33;
// What a program file keeps: the main sheet writes records 0..599, a subroutine 0..127.
constexpr int kMainCapacity = 600;
constexpr int kSubCapacity = 128;

struct NameEntry {
    int16_t Reserved = 0;
    QString Name;
};

struct ProgramState {
    std::array<GrafoRecord, kMainRecords> ProgGrafos;
    // SubGrafos[sheet][position]; sheet 0 is unused.
    std::array<std::array<GrafoRecord, kSubRecords>, kSheets> SubGrafos;
    int16_t ProgLength = 0;
    std::array<int16_t, kSheets> SubLength{};
    int16_t TotalLength = 0;
    uint8_t ActiveSheet = 0;
    uint8_t SubroutineCount = 0;

    std::array<std::array<NameEntry, kLabelEntries>, kSheets> LabelNames;
    std::array<int16_t, kSheets> LabelCount{};
    std::array<NameEntry, kSubroutineNameEntries> SubroutineNames;

    ProgramSettings Settings;
    // The syntax assistant is off; neither flag is saved.
    uint8_t NoSintaxis = 0;
    bool AutoConnect = false;

    // Counts the programs replaced by New or an open: a block window opened for one
    // program never commits into the next, and an image built for one is never sent
    // for the next.
    uint32_t ProgramNumber = 0;

    ToneTicks Tone;
};

// A label or subroutine name as the generated source can hold it: a blank, ":", ","
// or ";" (it opens a comment there) and a control character become "_". What the name
// dialogs and the typed targets store goes through it, and so does every name the
// generator writes, for a program file made elsewhere.
QString labelSafeName(const QString &name);

// The main sheet's start block as a label: entry 0 of its label table, and where the
// end's "Saltar a Inicio" jumps. No label of the main sheet may take it.
QString startLabelName();

// The process-wide program.
ProgramState &prog();
void resetProgramState();

// Length of a sheet (0 main, n subroutine n).
int16_t &sheetLength(int sheet);
int sheetCapacity(int sheet);
// Record `pos` of a sheet.
GrafoRecord &sheetRecord(int sheet, int pos);

} // namespace program
