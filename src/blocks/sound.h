#pragma once
// The sound dialog's rules: its four sources, the tone calculator and the stored tone.
#include "program/grafo.h"
#include "program/tone.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace blocks {

constexpr int kMaxToneFrequency = 9999;
constexpr int kMaxSoundDuration = 32767;
constexpr int kSoundDurationStep = 100;
constexpr int kMaxVolume = 32;

// One tone for the brick's timer and whether a value did not fit. A tone with more
// periods than the count can hold keeps the largest count, 32767.
struct EncodedTone {
    program::ToneTicks ticks;
    bool error = false;
};
EncodedTone encodeTone(int16_t frequency, int16_t volume, int16_t durationMs);
// Writes the tone's four characters as group `group` (from 0) of a payload.
void putToneCode(program::PayloadBytes &payload, int group, const program::ToneTicks &ticks);

// The whole percentage of a volume 0..32 (20 gives 62) and its plain text, "62%".
int volumePercent(int volume);
QString volumeText(int volume);

// The items of cmbTonos.
QStringList soundTones();

// Item 1 tone from variables (10), 2 constant tone (11), 3 OK sound (16), 4 error sound (17).
int soundSourceItem(uint8_t variant);
uint8_t soundSourceVariant(int item);
QString soundQuickHelp(int item);
// Whether a source plays the frequency, duration and volume of the tools.
bool soundUsesTools(int item);

// A new sound block: the constant tone of 440 Hz, 100 ms, volume 20.
void newSound(program::GrafoRecord &r);
// The user's choice of a source; the variables' tone always holds Arg1 32.
void chooseSoundSource(program::GrafoRecord &r, int item);

// The slider's value for a stored Result: its low six bits, no more than the slider's 32.
int soundSliderVolume(uint8_t result);

// The frequency text once an edit is made: above 9999 it becomes "9999"; an edit that
// makes it negative is refused, and `before` stays.
QString frequencyTextAfterEdit(const QString &before, const QString &typed);
// The frequency the calculator takes from that text, 0..9999.
int16_t toneFrequency(const QString &text);

// The duration the calculator takes from txtTime, 0..32767 ms; from 32761 on it is 32767
// and the text is cut to five characters (`cutText`).
struct SoundDuration {
    int16_t ms = 0;
    std::optional<QString> cutText;
};
SoundDuration soundDuration(const QString &text);

// The calculator's inputs and its four values, as the panel shows them: lblVal(0)
// LowTicks, lblVal(1) HighTicks, lblVal(2) PeriodsHi, lblVal(3) PeriodsLo.
struct ToneCalculation {
    int16_t frequency = 0;
    int16_t volume = 0;
    int16_t durationMs = 0;
    EncodedTone tone;
    std::array<int, 4> panel() const;
};
ToneCalculation calculateTone(const QString &timeText, const QString &frequencyText, int volume);

// What OK stores for a constant tone: the duration and frequency the tone was made of,
// the volume and the tone's characters followed by blanks.
void completeConstantTone(program::GrafoRecord &r, const ToneCalculation &c);

} // namespace blocks
