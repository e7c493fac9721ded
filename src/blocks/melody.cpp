/*
 * Checks the melody composer's typed texts and keeps its list of notes, which add checks and
 * appends and complete turns into a record. chooseKey and customFrequencyChanged set the pending
 * note text that the next add reads its frequency from. add clamps the duration and volume, tests
 * the tone with encodeTone, and stores the note even when the tone errs. complete then writes the
 * title and one four-byte group per note, through EasyBeep, into a blanked payload.
 */
#include "blocks/melody.h"

#include "blocks/sound.h"

#include "common/codepage.h"
#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace blocks {

using namespace program;

namespace {

const QString kComposer = QStringLiteral("Herramienta para Crear Melodias");
const QString kCustom = QStringLiteral("CUSTOM");

} // namespace

const std::array<MelodyKey, kMelodyKeyCount> &melodyKeys()
{
    // The index is the key's optTonos index. Each note text starts with its frequency, which add
    // reads back, and the custom key's text is the marker kCustom.
    static const std::array<MelodyKey, kMelodyKeyCount> keys{{
        {"Do", false, "261Hz (Do)"},
        {"Re", false, "293Hz (Re)"},
        {"Mi", false, "328Hz (Mi)"},
        {"Fa", false, "348Hz (Fa)"},
        {"Sol", false, "390Hz (Sol)"},
        {"La", false, "440Hz (La)"},
        {"Si", false, "494Hz (Si)"},
        {"Do", false, "522Hz (Do)"},
        {"Frecuencia", false, "CUSTOM"},
        {"Do#", true, "277Hz (Do#)"},
        {"Re#", true, "310Hz (Re#)"},
        {"Fa#", true, "368Hz (Fa#)"},
        {"Sol#", true, "413Hz (Sol#)"},
        {"La#", true, "466Hz (La#)"},
    }};
    return keys;
}

QString customFrequencyText(const QString &typed)
{
    const QString t = typed.left(4);
    return common::readNumber(t) > kMaxToneFrequency ? QString::number(kMaxToneFrequency) : t;
}

QString melodyDurationText(const QString &typed)
{
    // Truncates before clamping: "250000" keeps "25000", which is then replaced by "20000". An
    // in-range value is returned as typed, not normalised.
    const QString t = typed.left(5);
    const double v = common::readNumber(t);
    if (v > kMaxMelodyDuration)
        return QString::number(kMaxMelodyDuration);
    if (v < 0)
        return QStringLiteral("0");
    return t;
}

QString melodyTitle(const QString &typed)
{
    QString t;
    // Filtering comes before the cut, so dropped characters do not use up the nine places.
    for (QChar c : common::withAnsiBytesOnly(typed))
        if (!c.isNull() && c.category() != QChar::Other_Control)
            t += c;
    return t.left(kMelodyTitleLength);
}

QString melodyCaption(const QString &title, bool modify)
{
    QString c = title.isEmpty() ? kComposer : kComposer + QStringLiteral(" : ") + title;
    if (modify)
        c += QStringLiteral(" [Modificar]");
    return c;
}

QString emptyNoteCounter() { return QStringLiteral("Notas: 0/12"); }

QString noteCounter(int notes)
{
    return QStringLiteral("Notas: ") + common::spaced(notes) + QStringLiteral("/") + QString::number(kMaxMelodyNotes);
}

bool EasyBeep(int16_t Freq, int16_t Time, int16_t Duty, std::vector<uint8_t> &MelodyCode)
{
    if (Freq == 0)
        return false;
    // encodeTone takes the duty before the time; complete passes each note's volume as the duty.
    const EncodedTone t = encodeTone(Freq, Duty, Time);
    const std::array<uint8_t, 4> code = ToneCode(t.ticks);
    MelodyCode.insert(MelodyCode.end(), code.begin(), code.end());
    return t.error;
}

void MelodyModel::chooseKey(int index)
{
    Q_ASSERT(index >= 0 && index < kMelodyKeyCount);
    noteText_ = QString::fromUtf8(melodyKeys()[size_t(index)].noteText);
}

void MelodyModel::customFrequencyChanged() { noteText_ = kCustom; }

MelodyModel::AddResult MelodyModel::add(const QString &customFrequency, const QString &duration, int volume)
{
    AddResult r;
    if (count() >= kMaxMelodyNotes)
        return r;
    if (noteText_ == kCustom)
        noteText_ = customFrequency + QStringLiteral("Hz");

    const double f = common::readNumber(noteText_);
    // A frequency above the maximum is clamped. A text that gives no int16 value becomes 0 and is
    // refused below.
    const int16_t freq = f > kMaxToneFrequency ? int16_t(kMaxToneFrequency) : common::roundToInt16(f).value_or(0);
    if (freq <= 0) {
        r.added = Added::Refused;
        r.toneError = true;
        return r;
    }
    // Rounds half-even, then clamps: "150.5" becomes 150 and "-20" becomes 0.
    const int16_t time = int16_t(std::clamp(common::roundHalfEven(common::readNumber(duration)), 0.0,
                                            double(kMaxMelodyDuration)));
    const int16_t vol = int16_t(std::clamp(volume, 0, kMaxVolume));

    r.added = Added::Note;
    // A tone error still adds the note; it only marks the list line with " : Error!".
    r.toneError = encodeTone(freq, vol, time).error;
    r.item.note = QStringLiteral("   ") + noteText_ + (r.toneError ? QStringLiteral(" : Error!") : QString());
    r.item.duration = duration;
    r.item.volume = common::spaced(volumePercent(vol)) + QStringLiteral("%");
    notes_.push_back({freq, time, vol});
    return r;
}

bool MelodyModel::deleteLast()
{
    if (notes_.empty())
        return false;
    notes_.pop_back();
    return true;
}

void MelodyModel::clear() { notes_.clear(); }

bool MelodyModel::complete(GrafoRecord &r, const QString &title) const
{
    if (notes_.empty())
        return false;
    r.Text = melodyTitle(title);
    std::vector<uint8_t> MelodyCode;
    for (const MelodyNote &n : notes_)
        EasyBeep(n.FreqHz, n.TimeMs, n.Volume, MelodyCode);
    Q_ASSERT(MelodyCode.size() <= size_t(kPayloadSize));
    r.Payload = blankPayload();
    std::copy(MelodyCode.begin(), MelodyCode.end(), r.Payload.begin());
    // Every note was refused at its adding unless it has a frequency, so each made a group.
    r.Arg1 = int16_t(MelodyCode.size() / 4);
    return true;
}

} // namespace blocks
