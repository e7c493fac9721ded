#pragma once
// The toolchain's process-wide state: the compile library's tables and values,
// the generator's pass values, and the assembler's image, symbols and messages.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace toolchain {

constexpr int kKeyMin = 9;
constexpr int kKeyMax = 26;
constexpr int kKeySpan = kKeyMax - kKeyMin + 1; // 18

// (Type, Subtype, Variant), each 9..26. Type 0 marks "no key yet".
struct TemplateKey {
    int Type = 0;
    int Subtype = 0;
    int Variant = 0;
    bool valid() const { return inRange(Type) && inRange(Subtype) && inRange(Variant); }
    static bool inRange(int v) { return v >= kKeyMin && v <= kKeyMax; }
    friend bool operator==(const TemplateKey &, const TemplateKey &) = default;
};

constexpr TemplateKey HeaderKey{26, 9, 9};
constexpr TemplateKey DefaultKey{26, 9, 10};
constexpr TemplateKey TourEndKey{10, 17, 10};

// One entry per TemplateKey. Reading a key outside 9..26 gives 0; writing one is refused.
template <typename T>
class KeyTable {
public:
    T operator()(int type, int subtype, int variant) const
    {
        return inside(type, subtype, variant) ? cells_[index(type, subtype, variant)] : T{};
    }
    T operator()(TemplateKey k) const { return (*this)(k.Type, k.Subtype, k.Variant); }
    void set(int type, int subtype, int variant, T value)
    {
        if (inside(type, subtype, variant))
            cells_[index(type, subtype, variant)] = value;
    }
    void set(TemplateKey k, T value) { set(k.Type, k.Subtype, k.Variant, value); }
    void clear() { cells_.fill(T{}); }
    static bool inside(int t, int s, int v)
    {
        return TemplateKey::inRange(t) && TemplateKey::inRange(s) && TemplateKey::inRange(v);
    }

private:
    static int index(int t, int s, int v)
    {
        return ((t - kKeyMin) * kKeySpan + (s - kKeyMin)) * kKeySpan + (v - kKeyMin);
    }
    std::array<T, kKeySpan * kKeySpan * kKeySpan> cells_{};
};

// Settings a generation pass used beyond what their placeholders hold, for the build
// to stop on rather than run them otherwise than the settings say: for each time, the
// longest its placeholder holds, in ms, and for the light reference and the steering
// type the last code each takes; 0 while it fitted.
struct HeldSettings {
    int motorTime = 0;
    int motorSpin = 0;
    int setLuz = 0;
    int senseTO = 0;
    int countTO = 0;
    int dirMode = 0;
    bool any() const
    {
        return motorTime != 0 || motorSpin != 0 || setLuz != 0 || senseTO != 0 || countTO != 0 || dirMode != 0;
    }
    friend bool operator==(const HeldSettings &, const HeldSettings &) = default;
};

// Argument types of the instruction set: the code a SET line stores.
enum ArgType : uint8_t {
    ARGVOID = 0,
    ARGTWOBYTESVOID = 1,
    ARGADDR = 2,
    ARGINVARADDREEP = 3,
    ARGINVARADDRRAM = 4,
    ARGINVAR = 16,
    ARGOUTVAR = 17,
    ARGTWOVARS = 18,
    ARGBIT = 19,
    ARGINCST = 32,
    ARGOUTCST = 34,
    ARGINVAROUTCST = 35,
    ARGQUADCST = 36,
    ARGINVARADDR = 37,
    ARG6BITCST = 38,
    ARGTWOBYTESADDR = 39,
    ARGTWOVARCST = 40,
    ARGTWOINVARADDR = 41,
    ARGDBLCODEVOID = 42,
    ARGDBLCODEADDR = 43,
    ARGDBLCODECST = 44,
    ARGDBLCODEVAR = 45,
    ARGMTIME = 128,
};

struct InstrDef {
    QString Name;
    int32_t Opcode = 0;
    uint8_t ArgType = 0;
};

struct SymbolEntry {
    QString Name;
    int32_t Value = 0;
};

constexpr int kInstrEntries = 257; // 0..256
constexpr int kNameSlots = 8;
constexpr int kImageBytes = 2049; // ProgBytes 0..2048
// An assembly stops once the image passes this size.
constexpr int kImageLimit = 2040;
// Names and operands are cut to this many characters.
constexpr int kMaxNameLength = 100;
constexpr int kMaxLabels = 1024;
constexpr int kMaxConsts = 256;
constexpr int kMaxVars = 128;
constexpr int kMaxEeps = 128;

struct ToolchainState {
    // Library tables (filled by the loader).
    KeyTable<int32_t> CodeIndex;
    KeyTable<int32_t> HelpIndex;
    KeyTable<uint8_t> FuncSizeTable;
    TemplateKey LibCurKey;
    std::array<InstrDef, kInstrEntries> InstrSet;
    int InstrCount = 0;
    std::array<QString, kNameSlots> MActionNames;
    std::array<QString, kNameSlots> MTimeNames;

    // Library values.
    QString CLibFile;
    bool LibOpen = false;
    int32_t LibFilePos = 1;
    QString LibBrickModel = QStringLiteral("Desconocido");
    int16_t LibBrickMem = 0;
    QString LibControlCode;
    QString LibSetVersion;
    QString LibVersion;
    // The file the last load read and its bytes as read then: templates and help texts
    // come from these bytes, whatever CLibFile says or the file holds since.
    QString loadedLibFile;
    QByteArray libBytes;
    // Why the library asked for at the last open did not open, when the default one
    // stood in; empty otherwise.
    QString fallbackReason;
    int32_t libLineStart = 1; // where the line ReadLibLine returned last begins

    // Shared by the library parser and the assembler, which never run together.
    int TokenPos = 1;
    int LineNumber = 1;

    // Assembler.
    std::array<uint8_t, kImageBytes> ProgBytes{};
    // Counted in 32 bits: one DB or DS line can run far past any image bound.
    int32_t ProgCounter = 0;
    int16_t CompiPass = 0;
    bool CompiDone = false;
    int16_t ErrorCount = 0;
    QString CompiMessages;
    std::array<SymbolEntry, kMaxLabels> AsmLabels;
    std::array<SymbolEntry, kMaxConsts> AsmConsts;
    std::array<SymbolEntry, kMaxVars> AsmVars;
    std::array<SymbolEntry, kMaxEeps> AsmEeps;
    int AsmLabelCount = 0;
    int AsmConstCount = 0;
    int AsmVarCount = 0;
    int AsmEepCount = 0;
};

// The process-wide toolchain state. Tests start from a fresh one with resetToolchainState().
ToolchainState &tc();
void resetToolchainState();

} // namespace toolchain
