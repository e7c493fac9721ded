/*
 * Assembles source text into the byte-code image in two passes over the shared toolchain state
 * tc(). CompileLine strips the comment and trailing blanks, hands an unindented line to definition
 * in pass 0 only, and hands an indented one to statement. In pass 0 statement only advances
 * ProgCounter by ArgTypeSize, so that labels take their addresses; the END line raises the pass,
 * and assembleSource rereads the text through SourceLines. In pass 1 encode reads the operands and
 * writes each byte through put. Symbols exist only from pass 0, so both passes must count the same
 * bytes.
 */
#include "toolchain/assembler.h"

#include "toolchain/compierror.h"
#include "toolchain/operand.h"
#include "toolchain/state.h"
#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/numbers.h"

#include <functional>

namespace toolchain {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kComma = QStringLiteral(",");

// Writes one byte in pass 1 and moves on in both passes; bytes past the image's last
// index are counted but not written.
void put(int value)
{
    ToolchainState &s = tc();
    if (s.CompiPass == 1 && s.ProgCounter >= 0 && s.ProgCounter < kImageBytes)
        s.ProgBytes[s.ProgCounter] = uint8_t(value & 255);
    ++s.ProgCounter;
}

template <typename Table>
void insertSymbol(Table &table, int &count, int limit, int duplicateCode, int fullCode, const QString &name,
                  const std::function<int32_t()> &value)
{
    // A name already in the table keeps its first value and reports duplicateCode; value() runs
    // only for a name that is added, so its range errors come once, for the first definition.
    for (int i = 0; i < count; ++i) {
        if (table[i].Name == name) {
            CompiError(duplicateCode, name);
            return;
        }
    }
    // A full table reports fullCode, and every fullCode passed here is a code that ends the
    // assembly.
    if (count >= limit) {
        CompiError(fullCode, name);
        return;
    }
    table[count].Name = name;
    table[count].Value = value();
    ++count;
}

// A value outside 0..max, negative ones included: every range check looks at the
// whole signed value before any mask.
bool outside(int32_t value, int32_t max) { return value < 0 || value > max; }

void definition(const QString &line)
{
    ToolchainState &s = tc();
    QString name = NextToken(line, s.TokenPos, kBlank);
    // A label may be written with or without its colon: "LOOP" and "LOOP:" define the same name.
    if (name.endsWith(u':'))
        name.chop(1);
    const QString word = upperAnsi(NextToken(line, s.TokenPos, kBlank));
    // A name alone on its line is a label, worth the ProgCounter of pass 0 at that line.
    if (word.isEmpty()) {
        if (name.size() > kMaxNameLength) {
            CompiError(WarnEtiquetaLarga, name);
            name.truncate(kMaxNameLength);
        }
        const int32_t address = s.ProgCounter;
        insertSymbol(s.AsmLabels, s.AsmLabelCount, kMaxLabels, ErrEtiquetaUsada, ErrDemasiadasEtiquetas, name,
                     [&] { return address; });
        return;
    }
    const bool isConst = word == u"CONST" || word == u"EQU";
    const bool isVar = word == u"VAR";
    const bool isEep = word == u"EEP";
    if (!isConst && !isVar && !isEep) {
        CompiError(ErrOperadorInexistente, word);
        return;
    }
    QString valueText = NextToken(line, s.TokenPos, kBlank);
    // As with labels, a long name is cut before it is looked up, so two names sharing their first
    // kMaxNameLength characters count as one name defined twice.
    if (name.size() > kMaxNameLength) {
        CompiError(WarnNombreLargo, name);
        name.truncate(kMaxNameLength);
    }
    if (isConst) {
        insertSymbol(s.AsmConsts, s.AsmConstCount, kMaxConsts, ErrConstanteUsada, ErrDemasiadasConstantes, name,
                     [&] { return ParseArgValue(valueText); });
    } else if (isVar) {
        insertSymbol(s.AsmVars, s.AsmVarCount, kMaxVars, ErrVariableUsada, ErrDemasiadasVariables, name, [&] {
            int32_t v = ParseArgValue(valueText);
            // A variable number is 0..7: 9 reports the error and keeps 1.
            if (outside(v, 7)) {
                CompiError(ErrVariableRam, name);
                v &= 7;
            }
            return v;
        });
    } else {
        insertSymbol(s.AsmEeps, s.AsmEepCount, kMaxEeps, ErrEepUsada, ErrDemasiadasEeps, name, [&] {
            int32_t v = ParseArgValue(valueText);
            if (outside(v, 127)) {
                CompiError(ErrVariableEeprom, name);
                v &= 255;
            }
            return v;
        });
    }
}

// True for text starting with $, %, a quote or a digit, or a minus followed by a digit; anything
// else is taken as a constant name.
bool isNumberForm(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text[0];
    if (c == u'$' || c == u'%' || c == u'\'' || (c >= u'0' && c <= u'9'))
        return true;
    return c == u'-' && text.size() >= 2 && text[1] >= u'0' && text[1] <= u'9';
}

// ORG takes a number or a constant already defined, the same in both passes, so
// that the addresses of pass 0 hold in pass 1; a position outside 0..127 is refused.
void org(QString operand)
{
    ToolchainState &s = tc();
    // An unknown constant leaves -1, which the range check refuses.
    int32_t value = -1;
    if (isNumberForm(operand)) {
        value = ParseArgValue(operand);
    } else {
        // Cut as definition cuts names, so a long name finds its truncated entry.
        const QString name = operand.left(kMaxNameLength);
        for (int i = 0; i < s.AsmConstCount; ++i) {
            if (s.AsmConsts[i].Name == name) {
                value = s.AsmConsts[i].Value;
                break;
            }
        }
    }
    if (outside(value, 127)) {
        CompiError(ErrOrgFueraDeMemoria, operand);
        return;
    }
    s.ProgCounter = value;
}

bool end()
{
    ToolchainState &s = tc();
    // Rereading starts the numbering again: CompileLine raises it to 2 for the first line, and
    // messages show it less one.
    s.LineNumber = 1;
    // Any error counted so far ends the assembly here, without another pass.
    if (s.ErrorCount != 0) {
        s.CompiDone = true;
        return false;
    }
    ++s.CompiPass;
    // Returning true makes assembleSource read the source again from its first line; ProgCounter
    // starts over so that pass 1 writes from address 0.
    if (s.CompiPass == 1) {
        s.ProgCounter = 0;
        return true;
    }
    if (s.CompiPass >= 2)
        s.CompiDone = true;
    return false;
}

void dataBytes(const QString &line, bool words)
{
    ToolchainState &s = tc();
    for (;;) {
        QString item = NextToken(line, s.TokenPos, kComma);
        // The list ends at the first empty item.
        if (item.isEmpty())
            return;
        const int32_t v = ParseArgValue(item);
        // An item out of range is warned about but still written masked: DB 300 gives the byte 44.
        // The warning is listed in pass 0 only, though both passes read the list.
        if (outside(v, words ? 65535 : 255))
            CompiError(WarnValorTruncado, item);
        // A word goes high byte first: DW 4660 puts 18, then 52.
        if (words)
            put(v >> 8);
        put(v);
    }
}

void dataString(const QString &line)
{
    ToolchainState &s = tc();
    const QString text = NextToken(line, s.TokenPos, kComma);
    auto isQuote = [](QChar c) { return c == u'\'' || c == u'"'; };
    // Both ends must be a quote, of either kind; otherwise nothing is written.
    if (text.isEmpty() || !isQuote(text.front()) || !isQuote(text.back()))
        return;
    // A lone quote is both ends of an empty text.
    for (int i = 1; i < text.size() - 1; ++i) {
        unsigned char b = '?';
        common::charToAnsi(text[i], b);
        put(b);
    }
}

struct Operand {
    int32_t value;
    QString text; // as ParseArgValue left it
};

Operand readOperand(const QString &line, const QString &separator)
{
    // A missing operand reports ErrFaltaArgumento, which ends the assembly once this line is done,
    // but the operand is still parsed and the line still encoded.
    Operand op{0, NextToken(line, tc().TokenPos, separator)};
    if (op.text.isEmpty())
        CompiError(ErrFaltaArgumento, op.text);
    op.value = ParseArgValue(op.text);
    return op;
}

void check(bool outOfRange, int code, const QString &text)
{
    if (outOfRange)
        CompiError(code, text);
}

// Places a variable number in bits 5 to 7: variable 3 gives 96.
uint8_t varBits(int32_t v) { return uint8_t(32 * (v & 7)); }

void encode(const QString &line, const InstrDef &def)
{
    // op is the low byte of Opcode; the double-code types write hi and lo as two bytes instead.
    const int op = def.Opcode & 255;
    const int hi = (def.Opcode >> 8) & 255;
    const int lo = def.Opcode & 255;
    // Operands are read left to right from TokenPos, so the order of these calls is the order of
    // the operands in the line; a range error is reported, but the value is still masked into its
    // field.
    auto var = [&] {
        Operand v = readOperand(line, kComma);
        check(outside(v.value, 7), ErrVariableRam, v.text);
        return v;
    };
    auto addr = [&] {
        Operand a = readOperand(line, kComma);
        check(outside(a.value, 127), ErrSaltoFueraDeMemoria, a.text);
        return a;
    };
    auto cst = [&](const QString &separator = kComma) {
        Operand c = readOperand(line, separator);
        check(outside(c.value, 255), ErrArgumentoFueraDeRango, c.text);
        return c;
    };

    // Each case must put exactly ArgTypeSize(def.ArgType) bytes, or the labels counted in pass 0
    // miss their targets in pass 1.
    switch (def.ArgType) {
    case ARGVOID: put(op); break;
    case ARGTWOBYTESVOID: put(0); put(op); break;
    case ARGADDR: {
        const Operand a = addr();
        put(op);
        put(a.value);
        break;
    }
    case ARGINVARADDREEP: {
        const Operand v = var();
        const Operand e = readOperand(line, kComma);
        check(outside(e.value, 127), ErrVariableEeprom, e.text);
        put(varBits(v.value) | op);
        put(e.value);
        break;
    }
    case ARGINVARADDRRAM: {
        const Operand v = var();
        const Operand r = readOperand(line, kComma);
        check(outside(r.value, 63), ErrRamCpu, r.text);
        put(varBits(v.value) | op);
        put(r.value);
        break;
    }
    case ARGINVAR: put(varBits(var().value) | op); break;
    case ARGOUTVAR: put(varBits(var().value)); put(op); break;
    case ARGTWOVARS: {
        const Operand v = readOperand(line, kComma);
        const Operand w = readOperand(line, kComma);
        // Only one error is reported, the second operand's first, and it quotes the number, not
        // the operand text.
        if (outside(w.value, 7))
            CompiError(ErrVariableRam, common::spaced(w.value));
        else if (outside(v.value, 7))
            CompiError(ErrVariableRam, common::spaced(v.value));
        // The first variable goes in bits 5 to 7 and the second in bits 2 to 4: 2 and 5 give 64 |
        // 20 = 84.
        put(varBits(v.value) | 4 * (w.value & 7));
        put(op);
        break;
    }
    case ARGBIT: {
        const Operand v = readOperand(line, kComma);
        const Operand b = readOperand(line, kComma);
        check(outside(v.value, 7), ErrVariableRam, v.text);
        check(outside(b.value, 7), ErrNumeroDeBit, b.text);
        put(varBits(v.value) | 4 * (b.value & 7));
        put(op);
        break;
    }
    case ARGINCST: {
        const Operand c = readOperand(line, kComma);
        check(outside(c.value, 7), WarnValorTruncado, c.text);
        put(32 * (c.value & 7) | op);
        break;
    }
    case ARGOUTCST: {
        const Operand c = cst();
        put(op);
        put(c.value);
        break;
    }
    case ARGINVAROUTCST: {
        const Operand v = var();
        // Here the constant is read up to a blank, not a comma.
        const Operand c = cst(kBlank);
        put(varBits(v.value) | op);
        put(c.value);
        break;
    }
    case ARGQUADCST: {
        Operand c[4];
        for (Operand &one : c)
            one = cst();
        put(op);
        for (const Operand &one : c)
            put(one.value);
        break;
    }
    case ARGINVARADDR: {
        const Operand v = var();
        const Operand a = addr();
        put(varBits(v.value) | op);
        put(a.value);
        break;
    }
    case ARG6BITCST: {
        const Operand c = readOperand(line, kComma);
        check(outside(c.value, 63), ErrArgumentoFueraDeRango, c.text);
        // The constant fills bits 2 to 7: 10 gives 40.
        put(4 * (c.value & 63));
        put(op);
        break;
    }
    case ARGTWOBYTESADDR: {
        const Operand a = addr();
        put(0xF0);
        put(op);
        put(a.value & 127);
        break;
    }
    case ARGTWOVARCST: {
        const Operand v = var();
        const Operand c = cst();
        put(varBits(v.value));
        put(op);
        put(c.value);
        break;
    }
    case ARGTWOINVARADDR: {
        const Operand v = var();
        const Operand a = addr();
        put(varBits(v.value));
        put(op);
        put(a.value & 127);
        break;
    }
    case ARGDBLCODEVOID: put(hi); put(lo); break;
    case ARGDBLCODEADDR: {
        const Operand a = addr();
        put(hi);
        put(lo);
        put(a.value);
        break;
    }
    case ARGDBLCODECST: {
        // No range check here: put keeps the low byte.
        const Operand c = readOperand(line, kComma);
        put(hi);
        put(lo);
        put(c.value);
        break;
    }
    case ARGDBLCODEVAR: {
        const Operand v = var();
        put(hi | varBits(v.value));
        put(lo);
        break;
    }
    case ARGMTIME: {
        const Operand m = readOperand(line, kComma);
        check(outside(m.value, 7), ErrArgumentoFueraDeRango, m.text);
        const Operand n = readOperand(line, kComma);
        check(outside(n.value, 7), ErrArgumentoFueraDeRango, n.text);
        const Operand t = readOperand(line, kComma);
        check(outside(t.value, 127), ErrArgumentoFueraDeRango, t.text);
        // m goes in bits 5 to 7, n in bits 2 to 4, and the time behind a set high bit: 1, 2 and 50
        // give 40 and 178.
        put(32 * (m.value & 7) | 4 * (n.value & 7));
        put(128 | (t.value & 127));
        break;
    }
    default: break;
    }
}

bool statement(const QString &line)
{
    ToolchainState &s = tc();
    // The directives are matched before the instruction set, so an instruction with one of their
    // names is never reached.
    const QString mnemonic = upperAnsi(NextToken(line, s.TokenPos, kBlank));
    if (mnemonic == u"ORG") {
        org(NextToken(line, s.TokenPos, kBlank));
        return false;
    }
    if (mnemonic == u"END")
        return end();
    if (mnemonic == u"DB" || mnemonic == u"DW") {
        dataBytes(line, mnemonic == u"DW");
        return false;
    }
    if (mnemonic == u"DDW")
        return false;
    if (mnemonic == u"DS") {
        dataString(line);
        return false;
    }
    for (int i = 0; i < s.InstrCount; ++i) {
        const InstrDef &def = s.InstrSet[i];
        if (def.Name != mnemonic)
            continue;
        // Pass 0 does not read the operands, so their errors appear only in pass 1.
        if (s.CompiPass == 0)
            s.ProgCounter += ArgTypeSize(def.ArgType);
        else
            encode(line, def);
        return false;
    }
    // Reported in the pass the line is read in; in pass 0 it also stops the assembly at END.
    CompiError(ErrInstruccionInexistente, mnemonic);
    return false;
}

} // namespace

// Must count the bytes encode writes for the same type: ARGQUADCST is the opcode and four
// constants.
int ArgTypeSize(int argType)
{
    switch (argType) {
    case ARGVOID:
    case ARGINVAR:
    case ARGINCST: return 1;
    case ARGTWOBYTESVOID:
    case ARGADDR:
    case ARGINVARADDREEP:
    case ARGINVARADDRRAM:
    case ARGOUTVAR:
    case ARGTWOVARS:
    case ARGBIT:
    case ARGOUTCST:
    case ARGINVAROUTCST:
    case ARGINVARADDR:
    case ARG6BITCST:
    case ARGDBLCODEVOID:
    case ARGDBLCODEVAR:
    case ARGMTIME: return 2;
    case ARGTWOBYTESADDR:
    case ARGTWOVARCST:
    case ARGTWOINVARADDR:
    case ARGDBLCODEADDR:
    case ARGDBLCODECST: return 3;
    case ARGQUADCST: return 5;
    default: return 0;
    }
}

bool CompileLine(QString line)
{
    ToolchainState &s = tc();
    // Counted before anything else, empty and comment lines included, so LineNumber keeps pace
    // with the source lines.
    ++s.LineNumber;
    s.TokenPos = 1;
    if (line.isEmpty())
        return false;
    const qsizetype semi = line.indexOf(u';');
    if (semi == 0)
        return false;
    // Everything from the first semicolon on is a comment.
    if (semi > 0)
        line.truncate(semi);
    while (!line.isEmpty() && line.back() == u' ')
        line.chop(1);
    if (line.isEmpty())
        return false;
    // Only a blank marks a statement: a line starting with any other character, a tab included, is
    // a definition, and definitions are read in pass 0 only.
    if (line[0] == u' ')
        return statement(line);
    if (s.CompiPass == 0)
        definition(line);
    return false;
}

void resetAssembly()
{
    ToolchainState &s = tc();
    s.ProgCounter = 0;
    s.AsmLabelCount = 0;
    s.AsmConstCount = 0;
    s.AsmVarCount = 0;
    s.AsmEepCount = 0;
    s.LineNumber = 1;
    s.ErrorCount = 0;
    s.CompiMessages.clear();
    s.CompiPass = 0;
    s.CompiDone = false;
}

QString SourceLines::next()
{
    // Undoes the increment CompileLine is about to make, so the text after a lone CR keeps the
    // number of the line before it.
    if (sameLine_)
        --tc().LineNumber;
    QString line;
    loneCr_ = false;
    while (pos_ < text_.size()) {
        const QChar c = text_[pos_++];
        if (c == u'\r') {
            // Only a CR with more text after it and no LF right behind it stands alone; the LF of
            // a CR LF is dropped at the start of the next read. For A CR B CR LF C, B keeps A's
            // number and C gets the next one.
            loneCr_ = pos_ < text_.size() && text_[pos_] != u'\n';
            break;
        }
        if (c != u'\n')
            line += c;
    }
    return line;
}

void SourceLines::compiled(bool rewound)
{
    // After a rewind, end() has already set LineNumber back, so no line is joined to the one
    // before.
    sameLine_ = loneCr_ && !rewound;
    if (rewound)
        pos_ = 0;
}

void assembleSource(const QByteArray &source)
{
    resetAssembly();
    ToolchainState &s = tc();
    const QString text = common::fromAnsi(source);
    SourceLines lines(text);
    // An empty text compiles no line.
    bool ended = text.isEmpty();
    while (!ended) {
        // A source with no END stays in pass 0 and writes no byte to the image.
        lines.compiled(CompileLine(lines.next()));
        ended = lines.atEnd();
        // ProgCounter is checked after each line, in both passes.
        if (s.CompiDone || s.ProgCounter > kImageLimit)
            break;
    }
}

} // namespace toolchain
