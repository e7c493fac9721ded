/*
 * Turns one assembler operand into a 32-bit value. Hexadecimal, binary and character forms are
 * read inline, while decimalReading and decimalValue read decimals. Anything else is a name,
 * looked up only in pass 1. Names are searched in a fixed order: time names, action names,
 * constants, variables, eeps, then labels. The first match wins, and an unmatched name is reported
 * as an invalid argument.
 */
#include "toolchain/operand.h"

#include "toolchain/compierror.h"
#include "toolchain/state.h"
#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/numbers.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace toolchain {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The standard decimal reading of an operand: blanks inside the number are skipped,
// the exponent may be written with E or D, reading stops where the number cannot go on.
double decimalReading(const QString &text)
{
    std::string s;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // Each non-ASCII character becomes 0x01, which no branch below accepts, so reading stops
        // there.
        s += c.unicode() < 128 ? char(c.unicode()) : '\x01';
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    int digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        num += s[i++];
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            num += s[i++];
            ++digits;
        }
    }
    // With no mantissa digit ("+", ".", "-.") the operand reads as 0, and an exponent is never
    // looked at.
    if (digits == 0)
        return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            e += s[j++];
        int expDigits = 0;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            e += s[j++];
            ++expDigits;
        }
        // An exponent letter without digits is dropped: "12E" and "12E+" read as 12.
        if (expDigits > 0)
            num += e;
    }
    // num holds only characters checked above, so strtod reads all of it.
    return std::strtod(num.c_str(), nullptr);
}

// Five characters at most; a value beyond 32 bits (only through an exponent) is
// held at the largest one and reported as truncated.
int32_t decimalValue(QString &digits, const QString &quoted)
{
    // The cut keeps the first five characters: "123456" reads as 12345, with a warning.
    if (digits.size() > 5) {
        CompiError(WarnValorTruncado, quoted);
        digits.truncate(5);
    }
    const double v = common::roundHalfEven(decimalReading(digits));
    // Written negated, so any value not at most the largest int32 is held there: "9E9" gives
    // 2147483647 and a second warning.
    if (!(v <= double(std::numeric_limits<int32_t>::max()))) {
        CompiError(WarnValorTruncado, quoted);
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(v);
}

template <typename Table>
const SymbolEntry *find(const Table &table, int count, const QString &name)
{
    for (int i = 0; i < count; ++i)
        if (table[i].Name == name)
            return &table[i];
    return nullptr;
}

} // namespace

int32_t ParseArgValue(QString &operand)
{
    ToolchainState &s = tc();
    const QString upper = upperAnsi(operand);
    const QChar first = operand.isEmpty() ? QChar() : operand[0];

    if (first == u'$') {
        operand = upper;
        // "$" and four digits at most: "$12345" is cut to "$1234", which is 0x1234 = 4660.
        if (operand.size() > 5) {
            CompiError(WarnValorTruncado, operand);
            operand.truncate(5);
        }
        operand.remove(0, 1);
        int32_t v = 0;
        for (int i = 0; i < operand.size(); ++i)
            v = v * 16 + HexDigitValue(operand.mid(i, 1));
        return v;
    }
    if (first == u'%') {
        // "%" and sixteen digits at most; any character other than '1' counts as 0.
        if (operand.size() > 17) {
            CompiError(WarnValorTruncado, operand);
            operand.truncate(17);
        }
        operand.remove(0, 1);
        int32_t v = 0;
        for (QChar c : operand)
            v = v * 2 + (c == u'1' ? 1 : 0);
        return v;
    }
    if (first == u'\'') {
        // A lone quote has no character: 0.
        unsigned char b = 0;
        // A character with no code-page byte reads as '?'.
        if (operand.size() >= 2 && !common::charToAnsi(operand[1], b))
            b = '?';
        return b;
    }
    if (isDigit(first))
        return decimalValue(operand, QString(operand));
    if (first == u'-' && operand.size() >= 2 && isDigit(operand[1])) {
        // A negative number, as the template expander writes them.
        const QString quoted = operand;
        QString digits = operand.mid(1);
        const int32_t v = decimalValue(digits, quoted);
        // The operand keeps its "-" with the digits as cut, so messages quote the number as read.
        operand = QStringLiteral("-") + digits;
        return -v;
    }

    const QString quoted = operand;
    if (operand.size() > kMaxNameLength) {
        CompiError(WarnArgumentoLargo, operand);
        operand.truncate(kMaxNameLength);
    }
    // Outside pass 1 a name gives 0 with no lookup and no error.
    if (s.CompiPass != 1)
        return 0;
    // Time and action names are matched upper-cased and give their slot index. The symbol tables
    // below are matched on the operand as written, after the cut.
    for (int i = 0; i < kNameSlots; ++i)
        if (s.MTimeNames[i] == upper)
            return i;
    for (int i = 0; i < kNameSlots; ++i)
        if (s.MActionNames[i] == upper)
            return i;
    if (const SymbolEntry *e = find(s.AsmConsts, s.AsmConstCount, operand))
        return e->Value;
    if (const SymbolEntry *e = find(s.AsmVars, s.AsmVarCount, operand))
        return e->Value;
    if (const SymbolEntry *e = find(s.AsmEeps, s.AsmEepCount, operand))
        return e->Value;
    if (const SymbolEntry *e = find(s.AsmLabels, s.AsmLabelCount, operand))
        return e->Value;
    // Quotes the name as it stood before the cut to kMaxNameLength.
    CompiError(ErrArgumentoInvalido, quoted);
    return 0;
}

} // namespace toolchain
