#pragma once
// The melody composer's rules: the piano's keys, the note list of at most 12 notes, the
// texts the composer shows and the payload of one tone group per note.
#include "program/grafo.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace blocks {

constexpr int kMaxMelodyNotes = 12;
constexpr int kMaxMelodyDuration = 20000;
constexpr int kMelodyDurationStep = 100;
constexpr int kMelodyTitleLength = 9;

// optTonos(index): keys 0..7 white, 9..13 black, 8 the custom frequency.
struct MelodyKey {
    const char *caption;
    bool black;
    const char *noteText;
};
constexpr int kMelodyKeyCount = 14;
constexpr int kCustomKey = 8;
const std::array<MelodyKey, kMelodyKeyCount> &melodyKeys();

// The custom frequency as typed: at most four characters, above 9999 "9999".
QString customFrequencyText(const QString &typed);
// The duration as typed: at most five characters, above 20000 "20000", below 0 "0".
QString melodyDurationText(const QString &typed);
// The title: no control characters (it ends up in a comment line of the source) and
// none without a byte in the code page (the program file could not keep it), at most
// nine characters.
QString melodyTitle(const QString &typed);
// "Herramienta para Crear Melodias : " and the title, without the title's part when it is
// empty, " [Modificar]" after it in modify mode.
QString melodyCaption(const QString &title, bool modify);
// "Notas: 0/12" as the composer opens and after a clear; "Notas:  3/12" after a change.
QString emptyNoteCounter();
QString noteCounter(int notes);

struct MelodyNote {
    int16_t FreqHz = 0;
    int16_t TimeMs = 0;
    int16_t Volume = 0;
};

// One line of ListMelodia: the note, its duration as typed, its volume.
struct MelodyItem {
    QString note;
    QString duration;
    QString volume;
};

// Appends the tone group of one note to `MelodyCode` and says whether the tone did not
// fit; a frequency of 0 adds nothing.
bool EasyBeep(int16_t Freq, int16_t Time, int16_t Duty, std::vector<uint8_t> &MelodyCode);

class MelodyModel {
public:
    // The key chosen last; the custom key at first.
    void chooseKey(int index);
    // The custom frequency changed: the note is the custom one again.
    void customFrequencyChanged();
    // The note the next "Agregar Nota" adds, "CUSTOM" while the custom frequency applies.
    const QString &NoteText() const { return noteText_; }

    enum class Added { Note, Full, Refused };
    struct AddResult {
        Added added = Added::Full;
        // The tone check failed (shown by lblError); a refused note counts as failed.
        bool toneError = false;
        MelodyItem item;
    };
    // "Agregar Nota" with the custom frequency, duration and volume of the controls. A
    // note whose frequency is empty, 0 or not a number is refused: it would give no tone.
    AddResult add(const QString &customFrequency, const QString &duration, int volume);
    // "Eliminar Nota": false when there is none.
    bool deleteLast();
    // "Borrar Melodia".
    void clear();

    int count() const { return int(notes_.size()); }
    const std::vector<MelodyNote> &notes() const { return notes_; }
    // The list position of the next note, 1..13.
    int NextNote() const { return count() + 1; }

    // What OK stores: the title, one tone group per note and the number of notes. False,
    // with nothing written, when there is no note.
    bool complete(program::GrafoRecord &r, const QString &title) const;

private:
    QString noteText_ = QStringLiteral("CUSTOM");
    std::vector<MelodyNote> notes_;
};

} // namespace blocks
