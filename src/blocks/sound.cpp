/*
 * Turns the sound dialog's texts and controls into a stored sound record. The source combo's items
 * map to Variants, and edited texts are read as their leading number, then clamped. The calculator
 * passes duration, frequency and volume to EncodeToneTicks, and its four tick values become the
 * payload's first group. completeConstantTone stores exactly what calculateTone used, so the
 * calculation must come first.
 */
#include "blocks/sound.h"

#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace blocks {

using namespace program;

namespace {

// The leading number of a text, rounded and held within [lo, hi] before any narrowing.
int16_t clampedNumber(const QString &text, int lo, int hi)
{
    const double v = common::readNumber(text);
    // A text with no leading number gives `lo`, so an empty frequency reads as 0.
    if (std::isnan(v))
        return int16_t(lo);
    // The double is clamped before the cast so large input cannot wrap in int16_t. A duration of
    // "40000" with the limit 32767 gives 32767.
    return int16_t(std::clamp(common::roundHalfEven(v), double(lo), double(hi)));
}

// From this number on the calculator works with the longest tone.
constexpr double kLongestFrom = 32761;

} // namespace

EncodedTone encodeTone(int16_t frequency, int16_t volume, int16_t durationMs)
{
    EncodedTone e;
    // The encoder leaves the period bytes alone when the count overflows: start them at
    // the largest count, so such a tone is saturated and never carries stale bytes.
    e.ticks.PeriodsHi = 0x7F;
    e.ticks.PeriodsLo = 0xFF;
    // A nonzero return only sets the flag; the ticks are kept either way.
    e.error = EncodeToneTicks(e.ticks, frequency, volume, durationMs) != 0;
    return e;
}

void putToneCode(PayloadBytes &payload, int group, const ToneTicks &ticks)
{
    // Group 0 writes bytes 0..3, so the payload must hold the whole group.
    Q_ASSERT(group >= 0 && group * 4 + 4 <= kPayloadSize);
    const std::array<uint8_t, 4> code = ToneCode(ticks);
    std::copy(code.begin(), code.end(), payload.begin() + group * 4);
}

// floor drops the fraction: 20 / 32 * 100 = 62.5 gives 62.
int volumePercent(int volume) { return int(std::floor(volume / 32.0 * 100.0)); }

QString volumeText(int volume) { return common::plain(volumePercent(volume)) + QStringLiteral("%"); }

QStringList soundTones()
{
    return {QStringLiteral("262Hz (Do)"), QStringLiteral("294Hz (Re)"),  QStringLiteral("330Hz (Mi)"),
            QStringLiteral("349Hz (Fa)"), QStringLiteral("392Hz (Sol)"), QStringLiteral("440Hz (La)"),
            QStringLiteral("494Hz (Si)")};
}

int soundSourceItem(uint8_t variant)
{
    switch (variant) {
    case CargarPorConstante: return 2;
    case SonidoOk: return 3;
    case SonidoError: return 4;
    // Any other Variant, CargarPorVariable included, shows item 1.
    default: return 1;
    }
}

uint8_t soundSourceVariant(int item)
{
    switch (item) {
    case 2: return CargarPorConstante;
    case 3: return SonidoOk;
    case 4: return SonidoError;
    default: return CargarPorVariable;
    }
}

QString soundQuickHelp(int item)
{
    switch (item) {
    case 2: return QStringLiteral("Generar Tono en Base a Constantes");
    case 3: return QStringLiteral("Genera un Beep de OK");
    case 4: return QStringLiteral("Generar Beep de Error");
    default: return QStringLiteral("Generar Tono en Base a Variables");
    }
}

// Items 3 and 4 play fixed beeps, so the tools do not apply to them.
bool soundUsesTools(int item) { return item == 1 || item == 2; }

void newSound(GrafoRecord &r)
{
    r.Type = Salidas;
    r.Subtype = SalidaSonido;
    r.Variant = CargarPorConstante;
    r.Arg1 = 100;
    r.Arg2 = 440;
    r.Result = 20;
}

void chooseSoundSource(GrafoRecord &r, int item)
{
    r.Variant = soundSourceVariant(item);
    // The other sources keep whatever Arg1 they had.
    if (r.Variant == CargarPorVariable)
        r.Arg1 = 32;
}

// A Result of 69 keeps 69 & 63 = 5. A Result of 63 is capped to 32.
int soundSliderVolume(uint8_t result) { return std::min(result & 63, kMaxVolume); }

QString frequencyTextAfterEdit(const QString &before, const QString &typed)
{
    const double v = common::readNumber(typed);
    // A text with no number is NaN here and fails both comparisons, so it is returned as typed.
    if (v > kMaxToneFrequency)
        return QString::number(kMaxToneFrequency);
    if (v < 0)
        return before;
    return typed;
}

int16_t toneFrequency(const QString &text) { return clampedNumber(text, 0, kMaxToneFrequency); }

SoundDuration soundDuration(const QString &text)
{
    SoundDuration d;
    // A text without a number fails this comparison and takes the longest-duration branch below.
    // Texts from 32761 through 32767 also land there.
    if (common::readNumber(text) < kLongestFrom) {
        d.ms = clampedNumber(text, 0, kMaxSoundDuration);
        return d;
    }
    d.ms = kMaxSoundDuration;
    // The text is cut only when it is longer than five characters: "100000" becomes "10000".
    if (text.size() > 5)
        d.cutText = text.left(5);
    return d;
}

std::array<int, 4> ToneCalculation::panel() const
{
    const ToneTicks &t = tone.ticks;
    return {t.LowTicks, t.HighTicks, t.PeriodsHi, t.PeriodsLo};
}

ToneCalculation calculateTone(const QString &timeText, const QString &frequencyText, int volume)
{
    ToneCalculation c;
    c.durationMs = soundDuration(timeText).ms;
    c.frequency = toneFrequency(frequencyText);
    // The slider's volume is held to 0..32 before encoding.
    c.volume = int16_t(std::clamp(volume, 0, kMaxVolume));
    c.tone = encodeTone(c.frequency, c.volume, c.durationMs);
    return c;
}

void completeConstantTone(GrafoRecord &r, const ToneCalculation &c)
{
    r.Arg1 = c.durationMs;
    // A frequency below 100 is stored as given; the tone was made at 100 Hz.
    r.Arg2 = c.frequency;
    r.Result = uint8_t(c.volume);
    // The payload is blanked first, so only group 0 carries tone bytes.
    r.Payload = blankPayload();
    putToneCode(r.Payload, 0, c.tone.ticks);
}

} // namespace blocks
