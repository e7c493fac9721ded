#include "toolchain/expander.h"

#include "common/processstate.h"

#include "toolchain/tokenizer.h"

#include "common/strings.h"
#include "common/codepage.h"
#include "common/numbers.h"
#include "program/program.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

namespace toolchain {

namespace {

ExpandState g_expand;

QByteArray plainBytes(long long v) { return QByteArray::number(v); }

double readNumberBytes(const QByteArray &text) { return common::readNumber(QString::fromLatin1(text)); }

// A rounded value as the 32-bit signed number it lands in (two's complement wrap).
int32_t wrapTo32(double v)
{
    const double r = common::roundHalfEven(v);
    if (!std::isfinite(r))
        return 0;
    const double m = std::fmod(r, 4294967296.0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(m)));
}

// A slot word is a 16-bit number; huge words wrap to 16 bits before the mask.
int slotOf(const QByteArray &word)
{
    const double r = common::roundHalfEven(readNumberBytes(word));
    if (!std::isfinite(r))
        return 0;
    const auto v16 = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(std::fmod(r, 65536.0))));
    return v16 & 127;
}

// The template variable a character names (as "_?" does), or -1 when it names none.
int templateVarIndex(char x)
{
    const int idx = static_cast<unsigned char>(x >= 'a' && x <= 'z' ? x - 32 : x) - 'A';
    return idx >= 0 && idx < kTemplateVars ? idx : -1;
}

int labelAbc(const QString &text)
{
    auto at = [&](int i) { return i < text.size() ? text[i].toUpper() : QChar(); };
    return (at(0) == u'A' ? 4 : 0) + (at(1) == u'B' ? 2 : 0) + (at(2) == u'C' ? 1 : 0);
}

// A time-out in steps of `stepMs` as one byte. One that is not 0 never becomes 0, which
// waits for ever; one longer than the byte holds is noted in `held`.
QByteArray timeOutRatio(int16_t value, int stepMs, int &held)
{
    const int steps = program::timeOutSteps(value, stepMs);
    // With both placeholders in a pass, the finer one holds less.
    const int longest = program::kTimeOutStepsMax * stepMs;
    if (steps > program::kTimeOutStepsMax && (held == 0 || longest < held))
        held = longest;
    return plainBytes(ClampByte(steps));
}

// The steering pulse in hundredths, as one byte: as the settings dialog shows it.
QByteArray motorTime(int16_t value, HeldSettings &held)
{
    if (value > program::kMotorTimeMax)
        held.motorTime = program::kMotorTimeMax;
    return plainBytes(ClampByte(program::motorTimeSteps(value)));
}

// Whole tenths, as the brick waits them: a multiple turn waits its 45-degree time that
// many times, as the settings dialog shows it. Beyond a byte of them it is held.
QByteArray spin(int16_t motorSpin, int times, HeldSettings &held)
{
    const int tenths = program::spinSteps(motorSpin) * times;
    const int longest = program::SpinWait{times}.longestMs();
    if (tenths > program::kSpinStepsMax && (held.motorSpin == 0 || longest < held.motorSpin))
        held.motorSpin = longest;
    return plainBytes(tenths);
}

// A constant level, or the container a code names; a code beyond them names nothing.
QByteArray light(uint8_t setLuz, HeldSettings &held)
{
    if (setLuz > program::kLightCodeMax)
        held.setLuz = program::kLightCodeMax;
    return setLuz <= 245 ? plainBytes(setLuz) : VarName(int16_t(setLuz - 245));
}

// Every placeholder of the settings, in the order their values are stamped.
constexpr const char *kSettingsPlaceholders[] = {
    "_GLOBAL_LUZ",       "_GLOBAL_SENSE100_TO", "_GLOBAL_SENSE10_TO", "_GLOBAL_COUNT100_TO", "_GLOBAL_COUNT10_TO",
    "_GLOBAL_MOTTIME",   "_GLOBAL_DIRMODE",     "_GLOBAL_APPID",      "_GLOBAL_SPIN_45",     "_GLOBAL_SPIN_90",
    "_GLOBAL_SPIN_135",  "_GLOBAL_SPIN_180",    "_GLOBAL_SPIN_225",   "_GLOBAL_SPIN_270",    "_GLOBAL_SPIN_315"};
constexpr int kFirstSpinPlaceholder = 8;
static_assert(std::string_view(kSettingsPlaceholders[kFirstSpinPlaceholder]) == "_GLOBAL_SPIN_45");

// The value of a settings placeholder (`name` in upper case), noting in `held` a setting
// it cannot hold; none for a name that is no such placeholder.
std::optional<QByteArray> settingValue(const QByteArray &name, const program::ProgramSettings &s, HeldSettings &held)
{
    using namespace program;
    if (name == "_GLOBAL_LUZ") return light(s.SetLuz, held);
    if (name == "_GLOBAL_SENSE100_TO") return timeOutRatio(s.SenseTO, kTimeOutStep, held.senseTO);
    if (name == "_GLOBAL_SENSE10_TO") return timeOutRatio(s.SenseTO, kTimeOutHundredthsStep, held.senseTO);
    if (name == "_GLOBAL_COUNT100_TO") return timeOutRatio(s.CountTO, kTimeOutStep, held.countTO);
    if (name == "_GLOBAL_COUNT10_TO") return timeOutRatio(s.CountTO, kTimeOutHundredthsStep, held.countTO);
    if (name == "_GLOBAL_MOTTIME") return motorTime(s.MotorTime, held);
    if (name == "_GLOBAL_DIRMODE") return plainBytes(steeringType(s.DirMode, held));
    if (name == "_GLOBAL_APPID") return plainBytes(s.AppID | 192);
    for (int i = kFirstSpinPlaceholder; i < int(std::size(kSettingsPlaceholders)); ++i)
        if (name == kSettingsPlaceholders[i])
            return spin(s.MotorSpin, i - kFirstSpinPlaceholder + 1, held);
    return std::nullopt;
}

// The settings placeholders the library's templates use, in the order of the table.
QList<QByteArray> usedSettingsPlaceholders(const TemplateSource &library)
{
    const QByteArray &bytes = library.bytes();
    QSet<int32_t> templates;
    for (int t = kKeyMin; t <= kKeyMax; ++t)
        for (int st = kKeyMin; st <= kKeyMax; ++st)
            for (int v = kKeyMin; v <= kKeyMax; ++v)
                if (const int32_t position = library.codeIndex({t, st, v}); position >= 1 && position <= bytes.size())
                    templates.insert(position);
    QSet<QByteArray> words;
    for (const int32_t position : templates) {
        qsizetype end = bytes.indexOf('}', position - 1);
        if (end < 0)
            end = bytes.size();
        // Operands as the expander reads them: past a comment nothing counts.
        for (const QByteArray &line : bytes.mid(position - 1, end - position + 1).split('\r')) {
            const qsizetype semi = line.indexOf(';');
            QByteArray word;
            for (const char c : (semi < 0 ? line : line.left(semi)) + ' ') {
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                    word += c;
                    continue;
                }
                if (word.size() > 8 && word.toUpper().startsWith("_GLOBAL_"))
                    words.insert(word.toUpper());
                word.clear();
            }
        }
    }
    QList<QByteArray> used;
    for (const char *name : kSettingsPlaceholders)
        if (words.contains(name))
            used << name;
    return used;
}

int32_t floorDiv(double num, double den)
{
    if (den == 0)
        return 0;
    return wrapTo32(std::floor(num / den));
}

int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// The arithmetic forms: seven characters, the eighth names the variable.
bool arithmetic(const QByteArray &upper, const program::GrafoRecord &r, QByteArray &out)
{
    if (upper.size() < 7)
        return false;
    const QByteArray form = upper.left(7);
    int64_t a = 0;
    if (upper.size() >= 8) {
        const int idx = templateVarIndex(upper[7]);
        if (idx >= 0)
            a = expandState().TemplateVars[idx];
    }
    const int64_t c1 = r.Arg1, c2 = r.Arg2;
    int32_t v;
    if (form == "_CST1-?") v = low32(c1 - a);
    else if (form == "_CST1+?") v = low32(a + c1);
    else if (form == "_CST1*?") v = low32((a * c1) & 255);
    else if (form == "_CST1/?") v = floorDiv(double(c1), double(a));
    else if (form == "_?-CST1") v = low32(a - c1);
    else if (form == "_?+CST1") v = low32(a + c1);
    else if (form == "_?*CST1") v = low32((a * c1) & 255);
    else if (form == "_/CST1?") v = floorDiv(double(a), double(c1));
    else if (form == "_-CST2?") v = low32(c2 - a);
    else if (form == "_+CST2?") v = low32(a + c2);
    else if (form == "_*CST2?") v = low32((a * c2) & 255);
    else if (form == "_/CST2?") v = floorDiv(double(c2), double(a));
    else if (form == "_?-CST2") v = low32(a - c2);
    else if (form == "_?+CST2") v = low32(a + c2);
    else if (form == "_?*CST2") v = low32((a * c2) & 255);
    else if (form == "_?/CST2") v = floorDiv(double(a), double(c2));
    else return false;
    out = spacedBytes(v);
    return true;
}

// A name from a record as the source spells it, through the rule the dialogs store
// names by: a ";" from a file would otherwise cut the line, a control character break
// it, and a blank part a label from the jumps that name it.
QByteArray nameBytes(const program::GrafoRecord &record)
{
    return common::toAnsi(program::labelSafeName(record.Text));
}

QByteArray clabel(const program::GrafoRecord &record, int16_t sheet)
{
    return "C" + plainBytes(sheet) + "_" + nameBytes(record);
}

// A subroutine's call target. The name alone could read as a number ("12", "$1F") or
// as a name the assembler looks up before labels (a MACTION, MTIME or VAR name such as
// AVANZAR or VAzul); behind "S_" it is a label and nothing else.
QByteArray slabel(const program::GrafoRecord &record) { return "S_" + nameBytes(record); }

} // namespace

ExpandState &expandState()
{
    static const bool registered = common::registerReset(resetExpandState);
    (void)registered;
    return g_expand;
}
void resetExpandState() { g_expand = ExpandState{}; }

QByteArray spacedBytes(long long v)
{
    return v < 0 ? QByteArray::number(v) : QByteArray(" ") + QByteArray::number(v);
}

QByteArray VarName(int16_t code)
{
    switch (code) {
    case 1: return "VRoja";
    case 2: return "VAzul";
    case 3: return "VVerde";
    case 4: return "VRosa";
    case 5: return "VNaranja";
    default: return spacedBytes(code);
    }
}

uint8_t ClampByte(int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : static_cast<uint8_t>(value); }

uint8_t steeringType(uint8_t dirMode, HeldSettings &held)
{
    if (dirMode > program::kDirModeMax)
        held.dirMode = program::kDirModeMax;
    return dirMode;
}

program::TimeOutWait timeOutWait(const TemplateSource &library, program::TimeOut which)
{
    const bool sense = which == program::TimeOut::Sense;
    const QList<QByteArray> used = usedSettingsPlaceholders(library);
    const bool usesTenths = used.contains(sense ? "_GLOBAL_SENSE100_TO" : "_GLOBAL_COUNT100_TO");
    const bool usesHundredths = used.contains(sense ? "_GLOBAL_SENSE10_TO" : "_GLOBAL_COUNT10_TO");
    return {.stepMs = usesHundredths && !usesTenths ? program::kTimeOutHundredthsStep : program::kTimeOutStep,
            .finestStepMs = usesHundredths ? program::kTimeOutHundredthsStep : program::kTimeOutStep};
}

program::SpinWait spinWait(const TemplateSource &library)
{
    program::SpinWait wait;
    const QList<QByteArray> used = usedSettingsPlaceholders(library);
    for (int i = kFirstSpinPlaceholder; i < int(std::size(kSettingsPlaceholders)); ++i)
        if (used.contains(kSettingsPlaceholders[i]))
            wait.turns = i - kFirstSpinPlaceholder + 1;
    return wait;
}

QByteArray settingsAsRead(const TemplateSource &library, const program::ProgramSettings &settings)
{
    QByteArray out;
    HeldSettings held;
    for (const QByteArray &name : usedSettingsPlaceholders(library))
        out += name + ' ' + *settingValue(name, settings, held) + '\n';
    // Not built, but not alike either: a held setting as it is stored.
    const struct {
        int held;
        int stored;
    } stored[] = {{held.motorTime, settings.MotorTime},
                  {held.motorSpin, settings.MotorSpin},
                  {held.setLuz, settings.SetLuz},
                  {held.senseTO, settings.SenseTO},
                  {held.countTO, settings.CountTO}};
    for (const auto &[h, value] : stored)
        out += h != 0 ? plainBytes(value) + '\n' : QByteArray("-\n");
    return out;
}

QByteArray TrimLineEnd(const QByteArray &text)
{
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n'))
        --n;
    return text.left(n);
}

QByteArray TrimLineStart(const QByteArray &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
        ++i;
    return text.mid(i);
}

QByteArray ResolveArgument(const QByteArray &operand, const program::GrafoRecord &r, int16_t sheet)
{
    const QByteArray u = operand.toUpper();
    const program::ProgramSettings &s = program::prog().Settings;
    if (u.startsWith("_CST")) {
        if (u == "_CST1") return spacedBytes(r.Arg1);
        if (u == "_CST2") return spacedBytes(r.Arg2);
    } else if (u == "_HCST1" || u == "_HCST2") {
        const int16_t v = u == "_HCST1" ? r.Arg1 : r.Arg2;
        return spacedBytes((v >> 8) & 255); // an arithmetic shift rounds down
    } else if (u == "_LCST1" || u == "_LCST2") {
        return spacedBytes((u == "_LCST1" ? r.Arg1 : r.Arg2) & 255);
    } else if (u == "_NOTCST1" || u == "_NOTCST2") {
        return spacedBytes(static_cast<int16_t>(~(u == "_NOTCST1" ? r.Arg1 : r.Arg2)));
    } else if (u == "_VAR1") {
        return VarName(r.Arg1);
    } else if (u == "_VAR2") {
        return VarName(r.Arg2);
    } else if (u == "_RSLT") {
        return VarName(r.Result);
    } else if (u == "_LABEL") {
        return nameBytes(r);
    } else if (u == "_CLABEL") {
        return clabel(r, sheet);
    } else if (u == "_SLABEL") {
        return slabel(r);
    } else if (u == "_LABEL_ABC") {
        return spacedBytes(labelAbc(r.Text));
    } else if (u == "_LABEL_NOTABC") {
        return spacedBytes(7 - labelAbc(r.Text));
    } else if (u.startsWith("_GLOBAL_")) {
        if (std::optional<QByteArray> value = settingValue(u, s, expandState().heldSettings))
            return *value;
    } else if (u.size() == 7 && u.startsWith("_TOUR_") && u[6] >= '1' && u[6] <= '6') {
        return spacedBytes(r.Payload[u[6] - '1']);
    } else if (u.size() == 6 && u.startsWith("_XCST") && u[5] >= '1' && u[5] <= '6') {
        return spacedBytes(expandState().NoteBytes[u[5] - '1']);
    }
    QByteArray out;
    if (arithmetic(u, r, out))
        return out;
    return operand;
}

namespace {

void handleLine(QByteArray line, const program::GrafoRecord &record, int16_t sheet, QByteArray &result)
{
    const qsizetype semi = line.indexOf(';');
    if (semi >= 0)
        line.truncate(semi);
    line = TrimLineStart(TrimLineEnd(line));
    if (line.isEmpty())
        return;

    const QByteArray trimmed = common::trimBlanks(line);
    int pos = 1;
    const QByteArray word = NextToken(trimmed, pos, ' ');
    QByteArray out = word + ' ';
    const QByteArray directive = word.toUpper();
    if (directive == "NEW_AUTOLABEL") {
        const int slot = slotOf(NextToken(trimmed, pos, ' '));
        expandState().AutoLabels[slot] = ++expandState().AutoLabelCount;
        return;
    }
    if (directive == "_PLACELABEL:") {
        out = nameBytes(record) + ':';
    } else if (directive == "_PLACECLABEL:") {
        out = clabel(record, sheet) + ':';
        if (sheet == 0 && record.is(program::Saltos, program::InicioPrograma)) {
            // The end's jump to the start names the fixed start label. A start block of
            // another text (a file made elsewhere) places its own too, for the jumps
            // that name it.
            const QByteArray start = "C0_" + common::toAnsi(program::startLabelName()) + ':';
            if (out != start)
                result += start + "\r\n";
        }
    } else if (directive == "_PLACESLABEL:") {
        out = slabel(record) + ':';
    } else if (directive == "_AUTOLABEL:") {
        const int slot = slotOf(NextToken(trimmed, pos, ' '));
        out = "_AutoLabel" + plainBytes(expandState().AutoLabels[slot]) + ':';
    } else if (directive.startsWith("_?")) {
        // A character that names no variable leaves the variables alone.
        const int idx = word.size() > 2 ? templateVarIndex(word[2]) : -1;
        if (idx >= 0)
            expandState().TemplateVars[idx] = wrapTo32(readNumberBytes(word.mid(3)));
        out.clear();
    }

    if (line[0] == ' ') {
        qsizetype k = 0;
        while (k < line.size() && line[k] == ' ')
            ++k;
        out.prepend(QByteArray(k + 1, ' '));
    }

    const bool indented = out.startsWith("  ");
    for (int i = 0; i < 8; ++i) {
        QByteArray arg = ResolveArgument(NextToken(trimmed, pos, ','), record, sheet);
        if (arg.size() >= 10 && arg.left(10).toUpper() == "_AUTOLABEL")
            arg = "_AutoLabel" + plainBytes(expandState().AutoLabels[slotOf(arg.mid(10))]);
        if (indented && !arg.isEmpty())
            arg += ',';
        if (arg.isEmpty() && out.endsWith(','))
            out.chop(1);
        out += arg;
        if (arg.isEmpty())
            break;
    }
    result += out;
    result += "\r\n";
}

} // namespace

QByteArray ExpandTemplate(const TemplateSource &library, int32_t position, const program::GrafoRecord &record,
                          int16_t sheet)
{
    const QByteArray &bytes = library.bytes();
    QByteArray result;
    if (position < 1)
        return result;
    qsizetype lineStart = position - 1;
    for (qsizetype p = position - 1; p < bytes.size(); ++p) {
        const char c = bytes[p];
        if (c == '\r') {
            handleLine(bytes.mid(lineStart, p + 1 - lineStart), record, sheet, result);
            lineStart = p + 1;
        } else if (c == '}') {
            break;
        }
    }
    return result;
}

} // namespace toolchain
