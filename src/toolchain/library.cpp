/*
 * Loads a compile library into the shared toolchain state: the file is read whole into libBytes,
 * served line by line by ReadLibLine and parsed by ParseLibLine into key tables of template
 * positions, help positions and code sizes, plus brick model, memory, versions, instruction set
 * and motor names. Positions are 1-based byte offsets into libBytes, which outlive closing so
 * templates and help can be read until the next load. loadCompLib falls back to the default
 * library, loadNamedCompLib does not. CheckLibControlCode then compares a code computed from the
 * tables with the library's own.
 */
#include "toolchain/library.h"

#include "toolchain/generator.h"
#include "toolchain/tokenizer.h"

#include "common/strings.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "common/services.h"
#include "common/textfile.h"

#include <array>
#include <cstdint>
#include <limits>

namespace toolchain {

const ControlCodeKeys kControlCodeKeys{0x1357246B, 0x02468ACF, 0x5A3C96E1u, 0x3C5AE196u};

QString defaultLibPath() { return common::programFile(QStringLiteral("Clib_K3Q5_USB0.LIB")); }

common::FileError cannotOpenLibrary(const QString &path)
{
    return {.text = QStringLiteral("No se puede abrir la Libreria de Compilacion: %1").arg(path)};
}

namespace {

// Clears the tables and reads `path` whole; its bytes serve the line reading from then on.
common::FileResult<void> openLibraryFile(const QString &path)
{
    // Every table and the current key are cleared before reading, so a file that fails to open
    // leaves no templates from an earlier load, LibOpen false and no loadedLibFile.
    ToolchainState &s = tc();
    s.CodeIndex.clear();
    s.HelpIndex.clear();
    s.FuncSizeTable.clear();
    s.LibCurKey = TemplateKey{};
    s.LibOpen = false;
    s.libBytes.clear();
    s.loadedLibFile.clear();
    s.fallbackReason.clear();

    // kMaxLibraryBytes bounds what readWholeFile accepts; its error is passed on unchanged.
    auto bytes = common::readWholeFile(path, kMaxLibraryBytes);
    if (!bytes)
        return bytes.error();
    s.libBytes = *bytes;
    s.loadedLibFile = path;
    // Reading starts at byte 1 of the file.
    s.LibFilePos = 1;
    s.libLineStart = 1;
    s.LibOpen = true;
    // A new library starts the generator's counts afresh.
    startGenerationPass();
    genState().GenCodeSize = 0;
    return {};
}

} // namespace

// Only the descriptive values and the instruction and motor name tables are reset here; the key
// tables are cleared when a file is opened.
void setLibraryStartValues()
{
    ToolchainState &s = tc();
    s.LibBrickModel = QStringLiteral("Desconocido");
    s.LibBrickMem = 0;
    s.LibControlCode.clear();
    s.LibSetVersion.clear();
    s.LibVersion.clear();
    s.InstrSet.fill({});
    s.InstrCount = 0;
    s.MActionNames.fill({});
    s.MTimeNames.fill({});
}

// When `path` fails the default library is opened instead; only then does CLibFile change and the
// first error go to fallbackReason, and the call still reports success. False only when neither
// file opens.
bool OpenCompLib(const QString &path)
{
    const common::FileResult<void> opened = openLibraryFile(path);
    if (opened.ok())
        return true;
    if (!openLibraryFile(defaultLibPath()).ok())
        return false;
    tc().CLibFile = defaultLibPath();
    tc().fallbackReason = opened.error().text;
    return true;
}

namespace {

bool isEndLine(const QString &line)
{
    const QString word = common::trimBlanks(line);
    // Matches a line that is exactly END apart from surrounding blanks, in any letter case.
    return word.size() == 3 && upperAnsi(word) == u"END";
}

} // namespace

QString ReadLibLine()
{
    ToolchainState &s = tc();
    if (!s.LibOpen)
        return QStringLiteral("END");
    // libLineStart keeps the line's first byte so an error can name its line number.
    s.libLineStart = s.LibFilePos;
    const int32_t size = int32_t(s.libBytes.size());
    const char *bytes = s.libBytes.constData();
    const int32_t from = s.LibFilePos - 1;
    int32_t to = from;
    while (to < size && bytes[to] != '\r' && bytes[to] != '\n')
        ++to;
    const bool ended = to < size;
    const QByteArray line = s.libBytes.mid(from, to - from);
    // Only one terminator byte is skipped: for "AB\r\nC" from position 1 the line is "AB" and the
    // next position is 4, the LF, which the next call returns as an empty line; the call after
    // returns "C" and closes, and later calls return END.
    s.LibFilePos = to + 1 + (ended ? 1 : 0);
    // Reaching the end with nothing left closes the library and reports END.
    if (!ended && line.isEmpty()) {
        s.LibOpen = false;
        return QStringLiteral("END");
    }
    // A last line without a line end is still a line; the next call gives END.
    const QString text = common::fromAnsi(line);
    if (!ended || isEndLine(text))
        s.LibOpen = false;
    return text;
}

// The bytes stay: templates and help texts are read from them until the next load.
void CloseCompLib() { tc().LibOpen = false; }

namespace {

std::optional<int> keyNumber(const QString &word)
{
    // A key part must round to a whole number inside TemplateKey's range; anything else makes the
    // line count as damaged.
    const auto v = common::roundToInt32(common::readNumber(word));
    if (!v || !TemplateKey::inRange(*v))
        return std::nullopt;
    return *v;
}

struct ArgKeyword {
    const char *word;
    uint8_t code;
};
constexpr std::array<ArgKeyword, 23> kArgKeywords{{
    {"ARGVOID", ARGVOID},
    {"ARGTWOBYTESVOID", ARGTWOBYTESVOID},
    {"ARGADDR", ARGADDR},
    {"ARGINVARADDREEP", ARGINVARADDREEP},
    {"ARGINVARADDRRAM", ARGINVARADDRRAM},
    {"ARGINVAR", ARGINVAR},
    {"ARGOUTVAR", ARGOUTVAR},
    {"ARGTWOVARS", ARGTWOVARS},
    {"ARGBIT", ARGBIT},
    {"ARGINCST", ARGINCST},
    {"ARGOUTCST", ARGOUTCST},
    {"ARGINVAROUTCST", ARGINVAROUTCST},
    {"ARGQUADCST", ARGQUADCST},
    {"ARGINVARADDR", ARGINVARADDR},
    {"ARG6BITCST", ARG6BITCST},
    {"ARGTWOBYTESADDR", ARGTWOBYTESADDR},
    {"ARGTWOVARCST", ARGTWOVARCST},
    {"ARGTWOINVARADDR", ARGTWOINVARADDR},
    {"ARGDBLCODEVOID", ARGDBLCODEVOID},
    {"ARGDBLCODEADDR", ARGDBLCODEADDR},
    {"ARGDBLCODECST", ARGDBLCODECST},
    {"ARGDBLCODEVAR", ARGDBLCODEVAR},
    {"ARGMTIME", ARGMTIME},
}};

std::optional<int32_t> opcodeValue(const QString &word)
{
    // A leading $ reads a hex byte, a leading ! a hex word, anything else a decimal number.
    if (word.startsWith(u'$'))
        return HexByteValue(word.mid(1));
    if (word.startsWith(u'!'))
        return HexWordValue(word.mid(1));
    return common::roundToInt32(common::readNumber(word));
}

// MOD and HLP: the key's entries in `table` get `position`.
bool setKeyPosition(QString &line, KeyTable<int32_t> &table, int32_t position)
{
    // Reads type, subtype and variant; "*" as variant sets every variant from kKeyMin to kKeyMax
    // and leaves LibCurKey with variant kKeyMax, which FSIZE then reads as all variants.
    ToolchainState &s = tc();
    const auto t = keyNumber(NextToken(line, s.TokenPos, QStringLiteral(" ")));
    const auto st = keyNumber(NextToken(line, s.TokenPos, QStringLiteral(" ")));
    const QString vWord = NextToken(line, s.TokenPos, QStringLiteral(" "));
    const bool all = vWord == u"*";
    const auto v = all ? std::optional<int>(kKeyMax) : keyNumber(vWord);
    if (!t || !st || !v)
        return false;
    if (all) {
        for (int variant = kKeyMin; variant <= kKeyMax; ++variant)
            table.set(*t, *st, variant, position);
    } else {
        table.set(*t, *st, *v, position);
    }
    s.LibCurKey = TemplateKey{*t, *st, *v};
    return true;
}

} // namespace

// Returns false only for a line that makes the library damaged (an unreadable number or key part,
// FSIZE without a current key, a full instruction set); unknown keywords and comments are accepted
// and ignored. Text from the first ';' is cut off, and `line` is changed in place.
bool ParseLibLine(QString &line)
{
    ToolchainState &s = tc();
    // LineNumber counts every call, blank and comment lines included.
    ++s.LineNumber;
    s.TokenPos = 1;
    if (line.isEmpty() || line[0] == u';')
        return true;
    const qsizetype semi = line.indexOf(u';');
    if (semi >= 0)
        line.truncate(semi);
    line = common::trimBlanks(line);
    if (line.isEmpty())
        return true;
    const QString sp = QStringLiteral(" ");
    const QString key = upperAnsi(NextToken(line, s.TokenPos, sp));
    auto word = [&] { return NextToken(line, s.TokenPos, sp); };

    if (key == u"MOD")
        return setKeyPosition(line, s.CodeIndex, s.LibFilePos + 4);
    if (key == u"HLP")
        return setKeyPosition(line, s.HelpIndex, s.LibFilePos + 1);
    if (key == u"FSIZE") {
        const auto n = common::roundToInt32(common::readNumber(word()));
        if (!n || !s.LibCurKey.valid())
            return false;
        // Only the low byte is kept: 300 gives 44.
        const auto size = uint8_t(*n & 255);
        const TemplateKey k = s.LibCurKey;
        // A current key with variant kKeyMax spreads the size to every variant: after "MOD 12 13
        // *" an FSIZE line sets 12 13 v for each v in range. The loop also moves those CodeIndex
        // entries to this line's position.
        const int from = k.Variant == kKeyMax ? kKeyMin : k.Variant;
        for (int v = from; v <= k.Variant; ++v) {
            s.FuncSizeTable.set(k.Type, k.Subtype, v, size);
            s.CodeIndex.set(k.Type, k.Subtype, v, s.LibFilePos);
        }
        return true;
    }
    if (key == u"FIXHEAD" || key == u"DEFAULT") {
        const TemplateKey k = key == u"FIXHEAD" ? HeaderKey : DefaultKey;
        s.CodeIndex.set(k, s.LibFilePos + 4);
        s.LibCurKey = k;
        return true;
    }
    if (key == u"BRICKMODEL") {
        s.LibBrickModel = word();
        return true;
    }
    if (key == u"BRICKMEM") {
        // The stored value is one less than the number written; a value that does not fit int16
        // after that makes the line damaged.
        const auto mem = common::roundToInt16(common::readNumber(word()) - 1);
        if (!mem)
            return false;
        s.LibBrickMem = *mem;
        return true;
    }
    if (key == u"ZEMOBYTECODE") {
        s.LibControlCode = word();
        return true;
    }
    if (key == u"SETVERSION") {
        s.LibSetVersion = word();
        return true;
    }
    if (key == u"LIBVERSION") {
        s.LibVersion = word();
        return true;
    }
    if (key == u"BEGINSET") {
        s.InstrCount = 0;
        return true;
    }
    if (key == u"SET") {
        // More SET lines than kInstrEntries make the library damaged; BEGINSET starts the count
        // again.
        if (s.InstrCount >= kInstrEntries)
            return false;
        InstrDef &def = s.InstrSet[s.InstrCount];
        def.Name = word();
        const auto op = opcodeValue(word());
        if (!op)
            return false;
        def.Opcode = *op;
        const QString arg = upperAnsi(word());
        // An unknown argument word only shows a message and does not advance InstrCount, so the
        // next SET overwrites this slot.
        for (const ArgKeyword &k : kArgKeywords) {
            if (arg == QLatin1String(k.word)) {
                def.ArgType = k.code;
                ++s.InstrCount;
                return true;
            }
        }
        common::showMessage(QStringLiteral("Error de Carga"),
                            QStringLiteral("Argumento No Identificado: ") + arg,
                            common::MsgIcon::Information);
        return true;
    }
    if (key == u"MACTION" || key == u"MTIME") {
        const auto n = common::roundToInt32(common::readNumber(word()));
        if (!n)
            return false;
        // Indices wrap: MACTION takes the low three bits, so 9 names slot 1, and MTIME takes the
        // low two bits.
        if (key == u"MACTION")
            s.MActionNames[*n & 7] = word();
        else
            s.MTimeNames[*n & 3] = word();
        return true;
    }
    return true;
}

namespace {

// The number of the line starting at byte `start` (1-based); CR LF, a lone CR and a
// lone LF each end one line.
int lineNumberAt(const QByteArray &bytes, int32_t start)
{
    int line = 1;
    for (int32_t i = 0; i < start - 1 && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')
            continue;
        if (bytes[i] == '\r' || bytes[i] == '\n')
            ++line;
    }
    return line;
}

} // namespace

common::FileResult<void> readCompLibLines()
{
    for (;;) {
        // Each line is parsed from a copy because ParseLibLine trims and cuts it, while the error
        // message quotes the line as read. The loop ends on an END line, which is also what
        // ReadLibLine returns once the bytes run out.
        const QString line = ReadLibLine();
        QString copy = line;
        if (!ParseLibLine(copy)) {
            const common::FileError broken{
                .text = QStringLiteral("Libreria de Compilacion danada (%1), linea %2: %3")
                            .arg(tc().loadedLibFile)
                            .arg(lineNumberAt(tc().libBytes, tc().libLineStart))
                            .arg(line)};
            // The tables parsed so far are kept; only the reading is closed.
            CloseCompLib();
            return broken;
        }
        if (isEndLine(line))
            break;
    }
    CloseCompLib();
    return {};
}

common::FileResult<void> loadCompLib(const QString &path)
{
    if (!OpenCompLib(path))
        return cannotOpenLibrary(path);
    return readCompLibLines();
}

common::FileResult<void> loadNamedCompLib(const QString &path)
{
    // Unlike loadCompLib no default library is tried; the message joins the open failure and
    // readWholeFile's error with CR LF.
    if (const common::FileResult<void> opened = openLibraryFile(path); !opened.ok())
        return common::FileError{.text = cannotOpenLibrary(path).text + QStringLiteral("\r\n") + opened.error().text};
    return readCompLibLines();
}

std::optional<QByteArray> readLoadedLibrary()
{
    // nullopt when the last open failed, since opening clears loadedLibFile and sets it only on
    // success.
    if (tc().loadedLibFile.isEmpty())
        return std::nullopt;
    return tc().libBytes;
}

QString helpTextAt(const QByteArray &library, int32_t position)
{
    QString text;
    // Reads from a 1-based position until byte 0xA1 or the end; raw CR and LF are dropped and each
    // '|' becomes CR LF, so help line breaks come only from '|'.
    for (int32_t i = position - 1; i >= 0 && i < library.size(); ++i) {
        const auto b = static_cast<unsigned char>(library[i]);
        if (b == 0xA1)
            break;
        if (b == '\r' || b == '\n')
            continue;
        if (b == '|')
            text += QStringLiteral("\r\n");
        else
            text += common::ansiToChar(b);
    }
    return text;
}

QString loadedHelpText(int32_t position) { return helpTextAt(tc().libBytes, position); }

std::optional<QString> computeLibControlCode(const KeyTable<int32_t> &codeIndex,
                                             const KeyTable<uint8_t> &sizes,
                                             const ControlCodeKeys &keys)
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    int64_t positionSum = keys.positionSeed;
    int64_t sizeSum = keys.sizeSeed;
    // Walks every key in range, adding its position to one sum and its size to the other, each
    // starting from its seed; a sum leaving the int32 range gives no code, otherwise it is folded
    // to its low 31 bits before the next key.
    for (int t = kKeyMin; t <= kKeyMax; ++t) {
        for (int st = kKeyMin; st <= kKeyMax; ++st) {
            for (int v = kKeyMin; v <= kKeyMax; ++v) {
                positionSum += codeIndex(t, st, v);
                if (positionSum < lo || positionSum > hi)
                    return std::nullopt;
                positionSum = uint32_t(positionSum) & 0x7FFFFFFFu;
                sizeSum += sizes(t, st, v);
                if (sizeSum < lo || sizeSum > hi)
                    return std::nullopt;
                sizeSum = uint32_t(sizeSum) & 0x7FFFFFFFu;
            }
        }
    }
    // Each sum is XORed with its mask and gets its top bit set, and each half prints as eight
    // zero-padded hex digits, so 0x8000001F prints as 8000001F and the whole code has 16
    // upper-case digits.
    const uint32_t positionCode = (uint32_t(positionSum) ^ keys.positionMask) | 0x80000000u;
    const uint32_t sizeCode = (uint32_t(sizeSum) ^ keys.sizeMask) | 0x80000000u;
    return QStringLiteral("%1%2")
        .arg(positionCode, 8, 16, QLatin1Char('0'))
        .arg(sizeCode, 8, 16, QLatin1Char('0'))
        .toUpper();
}

// Compares the code of the tables as loaded with the library's ZEMOBYTECODE word; on a mismatch or
// overflow the code, help and size tables are cleared, so no template or help can be found
// afterwards, while brick model, versions and instruction set stay.
bool CheckLibControlCode()
{
    ToolchainState &s = tc();
    const auto code = computeLibControlCode(s.CodeIndex, s.FuncSizeTable);
    if (code && *code == s.LibControlCode)
        return true;
    s.CodeIndex.clear();
    s.HelpIndex.clear();
    s.FuncSizeTable.clear();
    return false;
}

} // namespace toolchain
