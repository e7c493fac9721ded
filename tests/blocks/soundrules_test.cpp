// The sound, PC message and melody rules: what each control writes and what the user reads.
#include "blocks/melody.h"
#include "blocks/pcmessage.h"
#include "blocks/sound.h"

#include <gtest/gtest.h>

using namespace blocks;
using namespace program;

namespace {

// Each test starts from a record passed through resetRecord rather than from a bare
// default-constructed GrafoRecord.
GrafoRecord reset()
{
    GrafoRecord r;
    resetRecord(r);
    return r;
}

// The payload is read as 4-byte groups, one per tone, so group i is bytes 4i to 4i+3; group(p, 1),
// for example, returns bytes 4 to 7. Callers keep 4i+3 inside the payload.
std::array<uint8_t, 4> group(const PayloadBytes &p, int i)
{
    return {p[size_t(4 * i)], p[size_t(4 * i + 1)], p[size_t(4 * i + 2)], p[size_t(4 * i + 3)]};
}

// Payload bytes from `from` on are blanks.
bool blanksFrom(const PayloadBytes &p, int from)
{
    // `from` is a byte index, not a group index: blanksFrom(p, 8) checks everything after the
    // first two groups. An empty tail, with `from` equal to the payload size, counts as all blanks
    // because std::all_of is true on an empty range.
    return std::all_of(p.begin() + from, p.end(), [](uint8_t b) { return b == ' '; });
}

} // namespace

TEST(SoundRules, NewBlockCommittedAtOnce)
{
    // newSound followed by completeConstantTone is the whole path from a fresh block to a
    // committed constant tone. The test checks both what the calculator reports and every field
    // that gets written.
    GrafoRecord r = reset();
    newSound(r);
    const ToneCalculation c = calculateTone(QStringLiteral("100"), QStringLiteral("440"), 20);
    EXPECT_FALSE(c.tone.error);
    EXPECT_EQ(c.panel(), (std::array<int, 4>{196, 88, 0, 44})); // Naranja, Rosa, Azul, Verde
    completeConstantTone(r, c);
    EXPECT_EQ(r.Type, Salidas);
    EXPECT_EQ(r.Subtype, SalidaSonido);
    EXPECT_EQ(r.Variant, CargarPorConstante);
    // Arg1, Arg2 and Result keep the calculator's inputs as given (duration 100, frequency 440,
    // volume 20), while the payload carries the encoded tone.
    EXPECT_EQ(r.Arg1, 100);
    EXPECT_EQ(r.Arg2, 440);
    EXPECT_EQ(r.Result, 20);
    // The payload group holds the panel's four bytes in reverse order. Read as a 16-bit count, its
    // first two bytes match duration × frequency: 100 ms at 440 Hz is 44 periods, stored as {0,
    // 44}.
    EXPECT_EQ(group(r.Payload, 0), (std::array<uint8_t, 4>{0, 44, 88, 196}));
    EXPECT_TRUE(blanksFrom(r.Payload, 4));
}

TEST(SoundRules, Calculator)
{
    // Each row gives calculateTone a duration text, a frequency text and a volume. durationMs and
    // frequency are the values it parsed, and tone.error flags a tone that does not fit. Durations
    // come out within 0 to 32767: "1e400" gives 32767, "-40000" gives 0 and "2.5" is cut to 2. In
    // the error row, 5000 ms at 9999 Hz is 49995 periods.
    const struct {
        const char *time, *freq;
        int volume;
        bool error;
        int16_t durationMs, frequency;
    } cases[] = {
        {"100", "262Hz (Do)", 20, true, 100, 262}, // the low phase needs 328 ticks
        {"100", "262Hz (Do)", 32, false, 100, 262},
        {"5000", "9999", 32, true, 5000, 9999}, // more than 32767 periods
        {"32760", "440", 20, false, 32760, 440},
        {"32761", "440", 20, false, 32767, 440}, // from 32761 on the longest tone
        {"-40000", "440", 20, false, 0, 440},    // no negative duration wraps the periods
        {"2.5", "440", 20, false, 2, 440},
        {"1e400", "440", 20, false, 32767, 440},
        {"100", "", 20, true, 100, 0}, // no frequency: 100 Hz, whose phases do not fit
    };
    for (const auto &c : cases) {
        const ToneCalculation t = calculateTone(QString::fromUtf8(c.time), QString::fromUtf8(c.freq), c.volume);
        EXPECT_EQ(t.tone.error, c.error) << c.time << " " << c.freq;
        EXPECT_EQ(t.durationMs, c.durationMs) << c.time;
        EXPECT_EQ(t.frequency, c.frequency) << c.freq;
    }
    // soundDuration reports the text left after a cut, so "327654" keeps its first five
    // characters, "32765". A text that already fits yields no cutText at all.
    EXPECT_EQ(soundDuration(QStringLiteral("327654")).cutText, QStringLiteral("32765"));
    EXPECT_FALSE(soundDuration(QStringLiteral("32765")).cutText);
}

TEST(SoundRules, TooManyPeriodsSaturateWhateverCameBefore)
{
    // The period bytes of an overlong tone never depend on an earlier tone.
    for (int16_t earlier : {int16_t(50), int16_t(300)}) {
        (void)encodeTone(440, 20, earlier);
        // 5000 ms at 9999 Hz needs 49995 periods. The two period bytes therefore stop at 0x7F and
        // 0xFF, which read together as 32767.
        const EncodedTone t = encodeTone(9999, 32, 5000);
        EXPECT_TRUE(t.error);
        EXPECT_EQ(t.ticks.PeriodsHi, 0x7F);
        EXPECT_EQ(t.ticks.PeriodsLo, 0xFF);
        EXPECT_EQ(t.ticks.HighTicks, 6);
    }
}

TEST(SoundRules, FrequencyText)
{
    // Each row gives the field's text before the edit, what the user typed, and what the field
    // ends up holding. 12000 is clamped to 9999, and "-5" is rejected so "440" stays. A lone "-",
    // an empty field and a labelled text such as "262Hz (Do)" are all accepted as they stand.
    const struct {
        const char *before, *typed, *after;
    } cases[] = {
        {"440", "12000", "9999"}, {"", "262Hz (Do)", "262Hz (Do)"}, {"440", "-5", "440"},
        {"440", "-", "-"}, // no number yet: 0, which plays at 100 Hz
        {"44", "", ""},      {"999", "9999", "9999"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frequencyTextAfterEdit(QString::fromUtf8(c.before), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.after))
            << c.typed;
}

TEST(SoundRules, SourcesVolumeAndStoredVolume)
{
    // item is the source number 1 to 4. soundSourceVariant and soundSourceItem must undo each
    // other for all four, and only the two tone sources use the tone tools.
    const struct {
        int item;
        uint8_t variant;
        const char *help;
        bool tools;
    } sources[] = {
        {1, CargarPorVariable, "Generar Tono en Base a Variables", true},
        {2, CargarPorConstante, "Generar Tono en Base a Constantes", true},
        {3, SonidoOk, "Genera un Beep de OK", false},
        {4, SonidoError, "Generar Beep de Error", false},
    };
    for (const auto &s : sources) {
        EXPECT_EQ(soundSourceVariant(s.item), s.variant);
        EXPECT_EQ(soundSourceItem(s.variant), s.item);
        EXPECT_EQ(soundQuickHelp(s.item), QString::fromUtf8(s.help));
        EXPECT_EQ(soundUsesTools(s.item), s.tools);
    }
    // Tones from variables always hold Arg1 32 and leave the payload alone.
    GrafoRecord r = reset();
    newSound(r);
    // A marker byte in the payload shows whether choosing a source rewrites the payload.
    r.Payload[0] = 7;
    chooseSoundSource(r, 1);
    EXPECT_EQ(r.Variant, CargarPorVariable);
    EXPECT_EQ(r.Arg1, 32);
    EXPECT_EQ(r.Payload[0], 7);
    // Switching to source 3 afterwards clears neither Arg1 nor Arg2: they still read 32 and 440.
    chooseSoundSource(r, 3);
    EXPECT_EQ(r.Arg1, 32);
    EXPECT_EQ(r.Arg2, 440);

    // Volume is shown as a share of 32. 20/32 is 62.5%, shown as 62%, and 32 is 100%.
    EXPECT_EQ(volumeText(20), QStringLiteral("62%"));
    EXPECT_EQ(volumeText(32), QStringLiteral("100%"));
    EXPECT_EQ(volumeText(0), QStringLiteral("0%"));
    // Stored bytes above 32 do not all map to the top of the slider. 40 and 0xFF give 32, but 84
    // gives 20, so the mapping is not a plain clamp.
    for (auto [stored, slider] : {std::pair{20, 20}, {32, 32}, {40, 32}, {0xFF, 32}, {84, 20}})
        EXPECT_EQ(soundSliderVolume(uint8_t(stored)), slider) << stored;
}

TEST(SoundRules, LowFrequencyStoredAsGivenPlaysAt100)
{
    // The record keeps the typed 50 in Arg2, but the payload is built as for 100 Hz. The expected
    // group comes from encodeTone(100, 20, 100) rather than hard-coded bytes.
    GrafoRecord r = reset();
    newSound(r);
    const ToneCalculation c = calculateTone(QStringLiteral("100"), QStringLiteral("50"), 20);
    completeConstantTone(r, c);
    EXPECT_EQ(r.Arg2, 50);
    EXPECT_EQ(group(r.Payload, 0), ToneCode(encodeTone(100, 20, 100).ticks));
}

TEST(PcMessageRules, ByteOfEachChoice)
{
    // pcMessageByte and decodePcMessage must round-trip each of these choices. Every byte here has
    // bit 7 set, ranging from 128 to 147.
    const struct {
        int format, action, byte;
    } cases[] = {
        {FormatDec, NoAction, 129}, {FormatHex, ClearFirst, 132}, {FormatAscii, NewLine, 147},
        {FormatBin, ToOrigin, 138}, {FormatHex, NoAction, 128},   {FormatAscii, ToOrigin, 139},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pcMessageByte(c.format, c.action), c.byte);
        EXPECT_EQ(decodePcMessage(int16_t(c.byte)), (PcMessageChoice{c.format, c.action})) << c.byte;
    }
}

TEST(PcMessageRules, DecodeOfBytesNoDialogMakes)
{
    // These rows pin how decoding treats odd bytes. For example, 0x1D3's low byte 0xD3 differs
    // from 147 (0x93) only in bit 6, and it decodes to the same choice.
    const struct {
        int byte;
        PcMessageChoice choice;
    } cases[] = {
        {0x8C, {FormatHex, ClearFirst}}, // 0x04 and 0x08: the first test wins
        {0x98, {FormatHex, NewLine}},
        {0x05, {FormatDec, NoAction}}, // without bit 7 no action matches
        {0x1D3, {FormatAscii, NewLine}}, // the high byte is not looked at
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodePcMessage(int16_t(c.byte)), c.choice) << c.byte;
}

TEST(PcMessageRules, NewBlockAndTextBlocks)
{
    // A new PC message block commits with Arg1 set to 1 and the encoded choice byte in Arg2: 129
    // for decimal with no action.
    GrafoRecord r = reset();
    newPcMessage(r);
    completePcMessage(r, {FormatDec, NoAction});
    EXPECT_EQ(r.Type, Salidas);
    EXPECT_EQ(r.Subtype, SalidaMensaje);
    EXPECT_EQ(r.Variant, CargarPorVariable);
    EXPECT_EQ(r.Arg1, 1);
    EXPECT_EQ(r.Arg2, 129);
    EXPECT_EQ(r.Result, 0);

    // A block that sends a text keeps its fields until a variable is chosen.
    GrafoRecord text = reset();
    text.Type = Salidas;
    text.Subtype = SalidaMensaje;
    text.Variant = EnviarTexto;
    text.Arg1 = 300;
    text.Arg2 = 7;
    text.Result = 9;
    // Working on a copy lets completePcMessage be checked on `kept` while `text` still holds the
    // original fields for the second half.
    GrafoRecord kept = text;
    completePcMessage(kept, {FormatAscii, NewLine});
    EXPECT_EQ(kept.Arg2, 7);
    EXPECT_EQ(kept.Result, 9);
    // Choosing variable 3 switches the block to CargarPorVariable with Arg1 set to 3. Only after
    // that does completePcMessage write the choice byte (147) into Arg2 and zero Result.
    choosePcVariable(text, 3);
    completePcMessage(text, {FormatAscii, NewLine});
    EXPECT_EQ(text.Variant, CargarPorVariable);
    EXPECT_EQ(text.Arg1, 3);
    EXPECT_EQ(text.Arg2, 147);
    EXPECT_EQ(text.Result, 0);
}

TEST(MelodyRules, AddedNotesAsTheListShowsThem)
{
    // Each row adds one note to a fresh model. With key -1, chooseKey is skipped and the note
    // comes out as the custom frequency. The note column is indented by three spaces and the
    // volume column by one, and a tone error appends " : Error!" to the note.
    const struct {
        int key; // -1: the custom frequency as it stands
        const char *custom;
        int volume;
        const char *note, *volumeColumn;
        bool error;
    } cases[] = {
        {-1, "1000", 32, "   1000Hz", " 100%", false},
        {5, "1000", 20, "   440Hz (La)", " 62%", false},
        {0, "1000", 0, "   261Hz (Do) : Error!", " 0%", true}, // the low phase exceeds 255 ticks
        {13, "1000", 32, "   466Hz (La#)", " 100%", false},
        {kCustomKey, "2500", 32, "   2500Hz", " 100%", false},
    };
    for (const auto &c : cases) {
        MelodyModel m;
        if (c.key >= 0)
            m.chooseKey(c.key);
        const MelodyModel::AddResult r = m.add(QString::fromUtf8(c.custom), QStringLiteral("1000"), c.volume);
        EXPECT_EQ(r.added, MelodyModel::Added::Note) << c.note;
        EXPECT_EQ(r.toneError, c.error) << c.note;
        EXPECT_EQ(r.item.note, QString::fromUtf8(c.note));
        EXPECT_EQ(r.item.duration, QStringLiteral("1000"));
        EXPECT_EQ(r.item.volume, QString::fromUtf8(c.volumeColumn));
        EXPECT_EQ(m.count(), 1);
    }
    // The filled counter has two spaces after the colon, and the empty one has a single space;
    // both forms are pinned.
    EXPECT_EQ(noteCounter(1), QStringLiteral("Notas:  1/12"));
    EXPECT_EQ(emptyNoteCounter(), QStringLiteral("Notas: 0/12"));
}

TEST(MelodyRules, TheCustomNoteIsResolvedWhenAdded)
{
    MelodyModel m;
    m.chooseKey(5);
    // customFrequencyChanged switches the current note to the custom entry even though key 5 was
    // chosen. add then resolves it from the custom text it is given.
    m.customFrequencyChanged();
    EXPECT_EQ(m.NoteText(), QStringLiteral("CUSTOM"));
    m.add(QStringLiteral("777"), QStringLiteral("100"), 32);
    EXPECT_EQ(m.NoteText(), QStringLiteral("777Hz"));
    EXPECT_EQ(m.notes()[0].FreqHz, 777);
    // The resolved note stays until the custom frequency changes again.
    m.add(QStringLiteral("888"), QStringLiteral("100"), 32);
    EXPECT_EQ(m.notes()[1].FreqHz, 777);
}

TEST(MelodyRules, NotesWithoutAFrequencyAreRefused)
{
    // Every text here is refused, including the positive "0.4". The result is Refused with
    // toneError set, and nothing enters the list.
    for (const char *custom : {"", "0", "abc", "-5", "0.4"}) {
        MelodyModel m;
        const MelodyModel::AddResult r = m.add(QString::fromUtf8(custom), QStringLiteral("100"), 32);
        EXPECT_EQ(r.added, MelodyModel::Added::Refused) << custom;
        EXPECT_TRUE(r.toneError) << custom;
        EXPECT_EQ(m.count(), 0) << custom;
    }
}

TEST(MelodyRules, TypedTexts)
{
    // Each row runs one text rule on typed input. customFrequencyText keeps four characters and
    // clamps "9e99" to 9999. melodyDurationText caps at 20000, keeps five characters and raises
    // "-5" to 0. melodyTitle drops control characters and keeps nine characters. Characters
    // without a code-page byte are dropped before the cut, so the ten Φ cost no length and
    // "123456789" remains.
    const struct {
        QString (*rule)(const QString &);
        const char *typed, *kept;
    } cases[] = {
        {customFrequencyText, "12345", "1234"}, {customFrequencyText, "9e99", "9999"},
        {customFrequencyText, "440", "440"},    {melodyDurationText, "25000", "20000"},
        {melodyDurationText, "123456", "12345"}, {melodyDurationText, "-5", "0"},
        {melodyDurationText, "1000", "1000"},   {melodyTitle, "Melodia 123", "Melodia 1"},
        {melodyTitle, "A\tB\nC\x7f", "ABC"},    {melodyTitle, "", ""},
        // Without a byte in the code page a character would read back as "?".
        {melodyTitle, "Ωmega→Ñu€", "megaÑu€"},  {melodyTitle, "ΦΦΦΦΦΦΦΦΦΦ1234567890", "123456789"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept)) << c.typed;

    // The caption adds " : " and the title only when a title is given, and adds " [Modificar]" in
    // modify mode.
    EXPECT_EQ(melodyCaption(QStringLiteral("Melodia 1"), false),
              QStringLiteral("Herramienta para Crear Melodias : Melodia 1"));
    EXPECT_EQ(melodyCaption(QString(), false), QStringLiteral("Herramienta para Crear Melodias"));
    EXPECT_EQ(melodyCaption(QStringLiteral("X"), true), QStringLiteral("Herramienta para Crear Melodias : X [Modificar]"));
}

TEST(MelodyRules, TwelveNotesAtMost)
{
    MelodyModel m;
    // After kMaxMelodyNotes successful adds the count is 12. The next add returns Full and leaves
    // the list as it is.
    for (int i = 0; i < kMaxMelodyNotes; ++i)
        EXPECT_EQ(m.add(QStringLiteral("1000"), QStringLiteral("100"), 20).added, MelodyModel::Added::Note);
    EXPECT_EQ(m.add(QStringLiteral("1000"), QStringLiteral("100"), 20).added, MelodyModel::Added::Full);
    EXPECT_EQ(m.count(), 12);
    GrafoRecord r = reset();
    // complete writes the note count into Arg1 and one 4-byte group per note. 1000 Hz for 100 ms
    // is 100 periods, hence the leading {0, 100} in each group, and bytes from 48 (12 × 4) on stay
    // blank.
    ASSERT_TRUE(m.complete(r, QStringLiteral("Melodia 1")));
    EXPECT_EQ(r.Arg1, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(group(r.Payload, i), (std::array<uint8_t, 4>{0, 100, 39, 86})) << i;
    EXPECT_TRUE(blanksFrom(r.Payload, 48));
    EXPECT_EQ(r.Text, QStringLiteral("Melodia 1"));
}

TEST(MelodyRules, DeleteClearAndOkWithoutNotes)
{
    MelodyModel m;
    m.chooseKey(7);
    // With an empty custom text, add takes the chosen key's frequency.
    m.add({}, QStringLiteral("500"), 20); // 522 Hz
    m.chooseKey(5);
    m.add({}, QStringLiteral("100"), 20); // 440 Hz
    m.add({}, QStringLiteral("300"), 20);
    // deleteLast removes the 300 ms note added last, leaving two notes.
    EXPECT_TRUE(m.deleteLast());
    GrafoRecord r = reset();
    ASSERT_TRUE(m.complete(r, QStringLiteral("Dos")));
    EXPECT_EQ(r.Arg1, 2);
    // 522 Hz for 500 ms is 261 periods, or 0x0105, hence the leading {1, 5}. The 440 Hz, 100 ms
    // note encodes exactly as in the constant-tone test.
    EXPECT_EQ(group(r.Payload, 0), (std::array<uint8_t, 4>{1, 5, 74, 165}));
    EXPECT_EQ(group(r.Payload, 1), (std::array<uint8_t, 4>{0, 44, 88, 196}));
    EXPECT_TRUE(blanksFrom(r.Payload, 8));

    // After clear there is nothing left to delete. complete then returns false and leaves the
    // record's Arg1 and Text as they were.
    m.clear();
    EXPECT_FALSE(m.deleteLast());
    GrafoRecord untouched = reset();
    untouched.Arg1 = 5;
    untouched.Text = QStringLiteral("Vieja");
    EXPECT_FALSE(m.complete(untouched, QStringLiteral("Nueva")));
    EXPECT_EQ(untouched.Arg1, 5);
    EXPECT_EQ(untouched.Text, QStringLiteral("Vieja"));
}

TEST(MelodyRules, AnOverlongNoteIsFlaggedAndSaturated)
{
    MelodyModel m;
    // The first note fills group 0, so the faulty note lands in group 1.
    m.chooseKey(5);
    m.add({}, QStringLiteral("100"), 20);
    m.customFrequencyChanged();
    // 2000 Hz for 20000 ms is 40000 periods, past 32767. The note is flagged but still added, with
    // its period bytes saturated at 0x7F 0xFF.
    const MelodyModel::AddResult r = m.add(QStringLiteral("2000"), QStringLiteral("20000"), 20);
    EXPECT_TRUE(r.toneError);
    EXPECT_EQ(r.item.note, QStringLiteral("   2000Hz : Error!"));
    GrafoRecord rec = reset();
    ASSERT_TRUE(m.complete(rec, QStringLiteral("M")));
    EXPECT_EQ(group(rec.Payload, 1), (std::array<uint8_t, 4>{0x7F, 0xFF, 19, 43}));
}
