// A compile library from anywhere: loaded as start-up loads it, checked against its
// control code, every help text read. Loading is the same every time; a library that
// fails the check keeps no table; putting the computed code on its ZEMOBYTECODE line
// (what libtool's control-code is for) moves nothing and makes it pass.
#include "support.h"

#include "toolchain/library.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace toolchain;

namespace {

// Everything a load leaves in the toolchain state, kept so that two loads can be compared field by
// field with the defaulted ==. The error text is included, so a failing load must also fail with
// the same words.
struct Loaded {
    std::vector<int32_t> code, help;
    std::vector<uint8_t> sizes;
    std::vector<QString> instructions;
    std::vector<QString> names;
    QString model, controlCode, setVersion, version;
    int16_t memory = 0;
    bool failed = false;
    QString errorText;
    bool operator==(const Loaded &) const = default;
};

// Takes a snapshot of tc(). The three nested loops run every type, subtype and variant key from
// kKeyMin to kKeyMax and push in that order, so entry ((t-kKeyMin)*kKeySpan +
// (st-kKeyMin))*kKeySpan + (v-kKeyMin) belongs to key (t, st, v). The load result is passed in
// rather than read from the state, so loaded({}) can take a snapshot of whatever the state holds
// now.
Loaded loaded(const common::FileResult<void> &load)
{
    const ToolchainState &s = tc();
    Loaded l;
    constexpr size_t keys = size_t(kKeySpan) * kKeySpan * kKeySpan;
    l.code.reserve(keys);
    l.help.reserve(keys);
    l.sizes.reserve(keys);
    for (int t = kKeyMin; t <= kKeyMax; ++t)
        for (int st = kKeyMin; st <= kKeyMax; ++st)
            for (int v = kKeyMin; v <= kKeyMax; ++v) {
                l.code.push_back(s.CodeIndex(t, st, v));
                l.help.push_back(s.HelpIndex(t, st, v));
                l.sizes.push_back(s.FuncSizeTable(t, st, v));
            }
    // Each instruction becomes one "name opcode argtype" string, so the whole set compares as
    // text.
    for (int i = 0; i < s.InstrCount; ++i)
        l.instructions.push_back(QStringLiteral("%1 %2 %3")
                                     .arg(s.InstrSet[i].Name)
                                     .arg(s.InstrSet[i].Opcode)
                                     .arg(s.InstrSet[i].ArgType));
    // Action names come first and time names follow, in one list, so their order counts for ==.
    l.names.assign(s.MActionNames.begin(), s.MActionNames.end());
    l.names.insert(l.names.end(), s.MTimeNames.begin(), s.MTimeNames.end());
    l.model = s.LibBrickModel;
    l.memory = s.LibBrickMem;
    l.controlCode = s.LibControlCode;
    l.setVersion = s.LibSetVersion;
    l.version = s.LibVersion;
    // The error is read only when the load failed.
    l.failed = !load.ok();
    if (l.failed)
        l.errorText = load.error().text;
    return l;
}

// startInput resets the process state before every load, so a second load of the same bytes starts
// exactly where the first did.
Loaded load(const QByteArray &bytes)
{
    fuzzing::startInput();
    const QString path = fuzzing::putFile(QStringLiteral("fuzz.LIB"), bytes);
    return loaded(loadCompLib(path));
}

// Looks only at the key tables (code, help and sizes). Names, instructions and texts are not
// checked.
bool allZero(const Loaded &l)
{
    auto zero = [](const auto &v) { return std::all_of(v.begin(), v.end(), [](auto x) { return x == 0; }); };
    return zero(l.code) && zero(l.help) && zero(l.sizes);
}

// Help texts end their lines with CR LF and nothing else.
bool wellEndedLines(const QString &text)
{
    // A CR at the very end, a CR not followed by LF, or an LF not preceded by CR fails. For
    // example, "a\r\nb" passes, "a\nb" fails at the LF, and "a\r" fails at its end. Empty text
    // passes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const Loaded first = load(bytes);
    // Loading the same bytes again must give the same snapshot.
    FUZZ_CHECK(load(bytes) == first);

    // The library as start-up keeps it must be the input's bytes, unchanged.
    const std::optional<QByteArray> file = readLoadedLibrary();
    FUZZ_CHECK(file && *file == bytes);
    // A help position of 0 means the key has no text. Every other position is read from the raw
    // bytes.
    for (int32_t position : first.help) {
        if (position != 0)
            FUZZ_CHECK(wellEndedLines(helpTextAt(bytes, position)));
    }

    // The code is computed from the tables just loaded. When no code can be computed (nullopt),
    // the check must fail.
    const std::optional<QString> code = computeLibControlCode(tc().CodeIndex, tc().FuncSizeTable);
    const bool passed = CheckLibControlCode();
    FUZZ_CHECK(passed == (code && *code == first.controlCode));
    // The state left after a failed check must hold only zero tables.
    if (!passed)
        FUZZ_CHECK(allZero(loaded({})));
    // There is nothing to patch without a computed code, and a failed load has no tables to
    // compare against.
    if (!code || first.failed)
        return 0;

    // The code is always 16 digits, so writing it over another moves no position.
    QByteArray patched = bytes;
    // Matches only whole lines of "ZEMOBYTECODE " followed by exactly 16 uppercase hex digits,
    // bounded by CR, LF or the file's ends. The lookahead leaves the line end out of the match, so
    // two such lines in a row both match.
    static const QRegularExpression line(QStringLiteral("(?:^|[\\r\\n])ZEMOBYTECODE ([0-9A-F]{16})(?=[\\r\\n]|$)"));
    // Latin-1 turns each byte into one character, so match offsets are byte offsets into patched.
    const QString latin = QString::fromLatin1(bytes);
    for (auto m = line.globalMatch(latin); m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        patched.replace(found.capturedStart(1), 16, code->toLatin1());
    }
    // The file already carried the computed code on every such line, or had no such line.
    if (patched == bytes)
        return 0;
    Loaded after = load(patched);
    // The patch may change only the control code. Everything else, including failed and errorText,
    // must equal the first load.
    Loaded expected = first;
    expected.controlCode = after.controlCode;
    FUZZ_CHECK(after == expected);
    if (after.controlCode == *code)
        FUZZ_CHECK(CheckLibControlCode());
    return 0;
}
