/*
 * Tests the two-pass assembler through the shared toolchain state tc(). The fixture installs a
 * small instruction set, one mnemonic per argument type plus the motor time and action names. Each
 * table case assembles its lines with an END added, then compares the hex image pass 1 wrote and
 * the message text, where each message line carries the number of the source line. Other tests
 * call CompileLine, ParseArgValue, CompiError, ArgTypeSize and SourceLines directly, after setting
 * CompiPass, LineNumber and the symbol tables by hand.
 */
#include "toolchain/assembler.h"
#include "toolchain/compierror.h"
#include "toolchain/operand.h"
#include "toolchain/state.h"
#include "toolchain/tokenizer.h"

#include "common/codepage.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

using namespace toolchain;


namespace {

// One instruction of every argument type, and the brick's motor names.
void installInstructionSet()
{
    // Opcodes repeat (0x02, 0x03, 0x09) because only the byte layout is checked. WEIRD has the
    // unknown argument type 99. "Low" is mixed case, so the upper-cased mnemonic read from the
    // source never matches it.
    const std::vector<InstrDef> set = {
        {"NOP", 0x01, ARGVOID},          {"TB", 0x02, ARGTWOBYTESVOID},   {"JMP", 0x02, ARGADDR},
        {"LDE", 0x03, ARGINVARADDREEP},  {"LDR", 0x06, ARGINVARADDRRAM},  {"INC", 0x09, ARGINVAR},
        {"SEND", 0x03, ARGOUTVAR},       {"ADD", 0x04, ARGTWOVARS},       {"BTST", 0x07, ARGBIT},
        {"MOTON", 0x0E, ARGINCST},       {"WAIT", 0x11, ARGOUTCST},       {"LDC", 0x12, ARGINVAROUTCST},
        {"TONE", 0x13, ARGQUADCST},      {"LOOP", 0x15, ARGINVARADDR},    {"TMO", 0x08, ARG6BITCST},
        {"LJMP", 0x09, ARGTWOBYTESADDR}, {"CMPC", 0x0A, ARGTWOVARCST},    {"JZ", 0x0B, ARGTWOINVARADDR},
        {"SYNC", 0x1380, ARGDBLCODEVOID}, {"LCALL", 0x040D, ARGDBLCODEADDR}, {"SETP", 0x040E, ARGDBLCODECST},
        {"CLRV", 0x040F, ARGDBLCODEVAR}, {"MOTOR", 0, ARGMTIME},          {"WEIRD", 5, 99},
        {"Low", 6, ARGVOID},
    };
    // Entries are copied in order, and InstrCount bounds the lookup, so any earlier entry past it
    // is ignored.
    for (size_t i = 0; i < set.size(); ++i)
        tc().InstrSet[i] = set[i];
    tc().InstrCount = int(set.size());
    // Time names take indices 0 to 3 and the actions indices 0 to 1. The cases show that names
    // match regardless of case: "segundos" finds SEGUNDOS and reads as 1.
    const char *times[] = {"DECIMAS", "SEGUNDOS", "MINUTOS", "SIEMPRE"};
    for (int i = 0; i < 4; ++i)
        tc().MTimeNames[i] = QString::fromLatin1(times[i]);
    tc().MActionNames[0] = QStringLiteral("PARAR");
    tc().MActionNames[1] = QStringLiteral("AVANZAR");
}

// The bytes pass 1 wrote as hexadecimal, or "none" when there was no pass 1.
QString image()
{
    // CompiPass stays 0 when pass 0 ended with errors, so "none" means pass 1 never ran. An empty
    // string means pass 1 ran and wrote nothing.
    if (tc().CompiPass == 0)
        return QStringLiteral("none");
    QStringList bytes;
    for (int i = 0; i < tc().ProgCounter; ++i)
        bytes << ByteToHex(tc().ProgBytes[i]);
    return bytes.join(u' ');
}

void assemble(const QStringList &lines)
{
    // END is added so every case runs both passes, and the text is joined with CR LF and turned
    // into ANSI bytes, as a source file holds it.
    QStringList all = lines;
    all << QStringLiteral("    END");
    assembleSource(common::toAnsi(all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

class Assembler : public ::testing::Test {
protected:
    void SetUp() override
    {
        installInstructionSet();
    }
};

struct Case {
    const char *name;
    QStringList lines;
    QString bytes;
    QString messages;
};

void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // Clearing the image first makes bytes this case never wrote read as 0, as the ORG case
        // "00 00 00 01" expects.
        tc().ProgBytes.fill(0);
        assemble(c.lines);
        EXPECT_EQ(image().toStdString(), c.bytes.toStdString()) << c.name;
        EXPECT_EQ(tc().CompiMessages.toStdString(), c.messages.toStdString()) << c.name;
    }
}

// Builds one message line, with the blank, the number and the dash, as CompiMessages holds it:
// line(1, "X") gives " 1 - X\r\n".
QString line(int number, const QString &text) { return QStringLiteral(" %1 - ").arg(number) + text + QStringLiteral("\r\n"); }

} // namespace

TEST_F(Assembler, ArgumentLayouts)
{
    // The expected bytes show the variable in the top bits of the opcode byte: INC 3 with opcode
    // 0x09 gives 0x69 = 3 × 32 + 9. Out-of-range values are kept modulo the field, so JMP 300
    // writes 300 − 256 = 44 = 0x2C after its message. In the message, a hexadecimal operand shows
    // without its "$". A missing operand (1010) ends the assembly; the empty operand then reads as
    // 4, as ParseArgValue's "" case also expects, and JMP writes 04.
    const std::vector<Case> cases = {
        {"ARGVOID", {" NOP"}, "01", ""},
        {"ARGTWOBYTESVOID", {" TB"}, "00 02", ""},
        {"ARGADDR", {" JMP 5"}, "02 05", ""},
        {"ARGADDR above 127", {" JMP 300"}, "02 2C", line(1, "Error: Salto fuera de memoria [1011] : 300")},
        {"ARGADDR checked before the mask", {" JMP $FFFF"}, "02 FF", line(1, "Error: Salto fuera de memoria [1011] : FFFF")},
        {"ARGINVARADDREEP", {" LDE 2,100"}, "43 64", ""},
        {"ARGINVARADDREEP out of range", {" LDE 9,200"}, "23 C8",
         line(1, "Aviso: Variable RAM fuera del memoria (Truncado) [2002] : 9") +
             line(1, "Aviso: Variable EEPROM fuera de memoria (Truncado) [2003] : 200")},
        {"ARGINVARADDRRAM", {" LDR 1,70"}, "26 46",
         line(1, "Aviso: Acceso a RAM del CPU fuera de memoria (Truncado) [2004] : 70")},
        {"ARGINVAR", {" INC 3"}, "69", ""},
        {"ARGOUTVAR", {" SEND 4"}, "80 03", ""},
        {"ARGTWOVARS", {" ADD 1,2"}, "28 04", ""},
        {"ARGTWOVARS both too large: one message, for w", {" ADD 9,10"}, "28 04",
         line(1, "Aviso: Variable RAM fuera del memoria (Truncado) [2002] :  10")},
        {"ARGTWOVARS v too large", {" ADD 9,1"}, "24 04",
         line(1, "Aviso: Variable RAM fuera del memoria (Truncado) [2002] :  9")},
        {"ARGBIT", {" BTST 9,9"}, "24 07",
         line(1, "Aviso: Variable RAM fuera del memoria (Truncado) [2002] : 9") +
             line(1, "Aviso: Numero de bit fuera de rango (0 a 7) (Truncado) [2008] : 9")},
        {"ARGINCST", {" MOTON 6"}, "CE", ""},
        {"ARGINCST warning of pass 1 is not listed", {" MOTON 9"}, "2E", ""},
        {"ARGOUTCST", {" WAIT 200"}, "11 C8", ""},
        {"ARGOUTCST out of range", {" WAIT 256"}, "11 00", line(1, "Aviso: Argumento fuera de rango (truncado) [2009] : 256")},
        {"ARGINVAROUTCST, constant after a blank", {" LDC 1, 7"}, "32 07", ""},
        {"ARGQUADCST", {" TONE 1,2,3,4"}, "13 01 02 03 04", ""},
        {"ARGINVARADDR", {" LOOP 2,10"}, "55 0A", ""},
        {"ARG6BITCST", {" TMO 10"}, "28 08", ""},
        {"ARG6BITCST out of range", {" TMO 64"}, "00 08", line(1, "Aviso: Argumento fuera de rango (truncado) [2009] : 64")},
        {"ARGTWOBYTESADDR", {" LJMP 200"}, "F0 09 48", line(1, "Error: Salto fuera de memoria [1011] : 200")},
        {"ARGTWOVARCST", {" CMPC 2,5"}, "40 0A 05", ""},
        {"ARGTWOINVARADDR", {" JZ 1,20"}, "20 0B 14", ""},
        {"ARGDBLCODEVOID", {" SYNC"}, "13 80", ""},
        {"ARGDBLCODEADDR", {" LCALL 9"}, "04 0D 09", ""},
        {"ARGDBLCODECST masks without a message", {" SETP 300"}, "04 0E 2C", ""},
        {"ARGDBLCODEVAR", {" CLRV 5"}, "A4 0F", ""},
        {"ARGMTIME with names", {" MOTOR AVANZAR,segundos,10"}, "24 8A", ""},
        {"ARGMTIME out of range", {" MOTOR 9,0,200"}, "20 C8",
         line(1, "Aviso: Argumento fuera de rango (truncado) [2009] : 9") +
             line(1, "Aviso: Argumento fuera de rango (truncado) [2009] : 200")},
        {"unknown argument type", {" WEIRD", " NOP"}, "01", ""},
        {"mnemonic upper-cased", {" nop"}, "01", ""},
        {"a library name in lower case never matches", {" Low"}, "none", line(1, "Error: Instruccion Inexistente [1008] : LOW")},
        {"missing operand ends the assembly; the empty text takes a free MTIME slot", {" JMP", " NOP"}, "02 04",
         line(1, "Error: Falta un Argumento para la instruccion invocada [1010] : ")},
        {"undefined name", {" WAIT UNDEF"}, "11 00", line(1, "Error: Argumento Invalido [1001] : UNDEF")},
        {"a blank before the comma belongs to the name", {"K CONST 2", " LDE K ,3"}, "03 03",
         line(2, "Error: Argumento Invalido [1001] : K ")},
        {"a number followed by a blank reads as usual", {" LDE 2 ,3"}, "43 03", ""},
    };
    // Each case runs on the same installed set; only the image and the messages are reset between
    // cases.
    runCases(cases);
}

// A negative value is out of range as much as one above the limit: the message, then
// the masked bytes.
TEST_F(Assembler, NegativeValuesGiveTheRangeMessage)
{
    // The messages end in the operand text as written, so each expected line adds "-1" or the name
    // after these prefixes.
    const QString ram = "Aviso: Variable RAM fuera del memoria (Truncado) [2002] : ";
    const QString range = "Aviso: Argumento fuera de rango (truncado) [2009] : ";
    const QString jump = "Error: Salto fuera de memoria [1011] : ";
    // Negative values are masked like large ones: -1 gives FF in a byte field and 7 in a three-bit
    // variable field, so INC -1 gives 7 × 32 + 9 = 0xE9. The two-byte addresses of LJMP and JZ
    // keep seven bits, so -1 gives 7F. MOTOR warns once for each of its three operands.
    const std::vector<Case> cases = {
        {"ARGADDR", {" JMP -1"}, "02 FF", line(1, jump + "-1")},
        {"ARGINVARADDREEP", {" LDE -1,-1"}, "E3 FF",
         line(1, ram + "-1") + line(1, "Aviso: Variable EEPROM fuera de memoria (Truncado) [2003] : -1")},
        {"ARGINVARADDRRAM", {" LDR 1,-1"}, "26 FF",
         line(1, "Aviso: Acceso a RAM del CPU fuera de memoria (Truncado) [2004] : -1")},
        {"ARGINVAR", {" INC -1"}, "E9", line(1, ram + "-1")},
        {"ARGOUTVAR", {" SEND -2"}, "C0 03", line(1, ram + "-2")},
        {"ARGTWOVARS", {" ADD -1,1"}, "E4 04", line(1, ram + "-1")},
        {"ARGBIT", {" BTST 1,-1"}, "3C 07", line(1, "Aviso: Numero de bit fuera de rango (0 a 7) (Truncado) [2008] : -1")},
        {"ARGINCST: a warning of pass 1, never listed", {" MOTON -1"}, "EE", ""},
        {"ARGOUTCST", {" WAIT -1"}, "11 FF", line(1, range + "-1")},
        {"ARGINVAROUTCST", {" LDC 1, -6"}, "32 FA", line(1, range + "-6")},
        {"ARGQUADCST", {" TONE 1,-2,3,4"}, "13 01 FE 03 04", line(1, range + "-2")},
        {"ARGINVARADDR", {" LOOP 1,-1"}, "35 FF", line(1, jump + "-1")},
        {"ARG6BITCST", {" TMO -1"}, "FC 08", line(1, range + "-1")},
        {"ARGTWOBYTESADDR", {" LJMP -1"}, "F0 09 7F", line(1, jump + "-1")},
        {"ARGTWOVARCST", {" CMPC 1,-1"}, "20 0A FF", line(1, range + "-1")},
        {"ARGTWOINVARADDR", {" JZ 1,-1"}, "20 0B 7F", line(1, jump + "-1")},
        {"ARGDBLCODEADDR", {" LCALL -1"}, "04 0D FF", line(1, jump + "-1")},
        {"ARGDBLCODEVAR", {" CLRV -1"}, "E4 0F", line(1, ram + "-1")},
        {"ARGMTIME", {" MOTOR -1,-1,-1"}, "FC FF", line(1, range + "-1") + line(1, range + "-1") + line(1, range + "-1")},
        {"DB", {" DB -1"}, "FF", line(1, "Aviso: Valor Truncado [2001] : -1")},
        {"DW", {" DW -1"}, "FF FF", line(1, "Aviso: Valor Truncado [2001] : -1")},
        {"VAR", {"X VAR -1", " INC X"}, "none", line(1, ram + "X")},
        {"EEP", {"E EEP -1"}, "none", line(1, "Aviso: Variable EEPROM fuera de memoria (Truncado) [2003] : E")},
    };
    runCases(cases);
    // The definitions alone show the masked values kept in the tables: -1 becomes 7 for a RAM
    // variable and 255 for an EEPROM one.
    assemble({"X VAR -1", "E EEP -1"});
    EXPECT_EQ(tc().AsmVars[0].Value, 7);
    EXPECT_EQ(tc().AsmEeps[0].Value, 255);
}

TEST_F(Assembler, LinesDirectivesAndDefinitions)
{
    // A label takes the address of the bytes before it: SYNC and CLRV take two bytes each, so HERE
    // is 4 and JMP HERE gives 02 04. An image of "none" after a 2002 or 2003 message shows these
    // count as errors, and pass 1 never runs. 2001 is a warning listed only in pass 0, so DB 300
    // reports once though both passes read it. DW 99999 keeps 99999 − 65536 = 34463 = 0x869F. ORG
    // P fails when P is defined below it, because pass 0 has not seen P yet.
    const std::vector<Case> cases = {
        {"comments", {"; all", " NOP ; remark", "   ;"}, "01", ""},
        {"labels", {"LOOP:", " NOP", " JMP LOOP"}, "01 02 00", ""},
        {"label followed by an instruction", {"LOOP: NOP"}, "none", line(1, "Error: Operador Inexistente [1009] : NOP")},
        {"a tab makes a column-1 line", {"\tNOP"}, "", ""},
        {"labels after double-code instructions", {" SYNC", " CLRV 1", "HERE", " JMP HERE"}, "13 80 24 0F 02 04", ""},
        {"a constant named as a value gives 0", {"A CONST 5", "B EQU A", " WAIT B", " WAIT A"}, "11 00 11 05", ""},
        {"constant before label of the same name", {"N CONST 5", "N:", " WAIT N"}, "11 05", ""},
        {"VAR above 7 stops at END", {"X VAR 9", " INC X"}, "none",
         line(1, "Aviso: Variable RAM fuera del memoria (Truncado) [2002] : X")},
        {"EEP above 127", {"E1 EEP 200", "E2 EEP 300"}, "none",
         line(1, "Aviso: Variable EEPROM fuera de memoria (Truncado) [2003] : E1") +
             line(2, "Aviso: Variable EEPROM fuera de memoria (Truncado) [2003] : E2")},
        {"duplicates", {"A:", "A:", "C CONST 1", "C EQU 2", "V VAR 1", "V VAR 2", "E EEP 1", "E EEP 2"}, "none",
         line(2, "Error: Etiqueta ya utilizada [1003] : A") + line(4, "Error: Constante ya utilizada [1004] : C") +
             line(6, "Error: Variable ya utilizada [1005] : V") + line(8, "Error: Variable EEPROM ya utilizada [1006] : E")},
        {"one name in every table", {"A:", "A CONST 1", "A VAR 2", "A EEP 3"}, "", ""},
        {"unknown mnemonic moves nothing", {" FOO", "L:", " JMP L"}, "none", line(1, "Error: Instruccion Inexistente [1008] : FOO")},
        {"DB", {" DB 1,2,255"}, "01 02 FF", ""},
        {"DB with an empty item ends the list", {" DB 1,,2"}, "01", ""},
        {"DB value above 255 listed once", {" DB 300"}, "2C", line(1, "Aviso: Valor Truncado [2001] : 300")},
        {"DW high byte first", {" DW $1234"}, "12 34", ""},
        {"DW above 65535", {" DW 99999"}, "86 9F", line(1, "Aviso: Valor Truncado [2001] : 99999")},
        {"DDW ignored", {" DDW 5", " NOP"}, "01", ""},
        {"DS", {" DS 'AB'"}, "41 42", ""},
        {"DS either quote at either end", {" DS \"A'"}, "41", ""},
        {"DS cut at a comma", {" DS 'A,B'"}, "", ""},
        {"DS lone quote", {" DS '", " NOP"}, "01", ""},
        {"ORG", {" ORG 3", " NOP"}, "00 00 00 01", ""},
        {"ORG beyond 127", {" ORG 200", " NOP"}, "none", line(1, "Error: ORG definido fuera de la memoria existente [1012] : 200")},
        {"ORG negative", {" ORG -1"}, "none", line(1, "Error: ORG definido fuera de la memoria existente [1012] : -1")},
        {"ORG with a constant above it", {"P CONST 2", " ORG P", "L1:", " JMP L1"}, "00 00 02 02", ""},
        {"ORG with a constant below it", {" ORG P", "P CONST 2"}, "none",
         line(1, "Error: ORG definido fuera de la memoria existente [1012] : P")},
        {"ORG with a label", {"L:", " ORG L"}, "none", line(2, "Error: ORG definido fuera de la memoria existente [1012] : L")},
        {"line numbers restart in pass 1", {" NOP", " JMP 200"}, "01 02 C8", line(2, "Error: Salto fuera de memoria [1011] : 200")},
    };
    // The same table also checks that the line numbers of pass 1 messages start again from 1, as
    // the last case expects.
    runCases(cases);
    // RAM variables keep three bits, so 9 becomes 1. EEPROM ones keep eight bits, so 300 becomes
    // 44, while 200 stays 200 though it was warned about.
    assemble({"X VAR 9", "E1 EEP 200", "E2 EEP 300"});
    EXPECT_EQ(tc().AsmVars[0].Value, 1);
    EXPECT_EQ(tc().AsmEeps[0].Value, 200);
    EXPECT_EQ(tc().AsmEeps[1].Value, 44);
}

TEST_F(Assembler, WarningsAloneStillGiveTheImage)
{
    // A 2001 warning leaves ErrorCount at 0, so pass 1 still runs and writes the image.
    assemble({" DB 300", " NOP"});
    EXPECT_EQ(tc().ErrorCount, 0);
    EXPECT_EQ(image(), QStringLiteral("2C 01"));
}

TEST_F(Assembler, SymbolTableLimits)
{
    struct Limit {
        const char *definition; // %1 is the entry number
        int limit;
        QString message;
    };
    const std::vector<Limit> limits = {
        {"L%1:", kMaxLabels, "Error: Demasiadas Etiquetas en uso! [3001] : L%1"},
        {"C%1 CONST 1", kMaxConsts, "Error: Demasiadas Constantes o EQUs en uso! [3003] : C%1"},
        {"V%1 VAR 1", kMaxVars, "Error: Demasiadas Variables en uso! [3002] : V%1"},
        {"E%1 EEP 1", kMaxEeps, "Error: Demasiadas Variables EEPROM (EEP) en uso! [3004] : E%1"},
    };
    for (const Limit &l : limits) {
        QStringList lines;
        for (int i = 0; i <= l.limit + 1; ++i)
            lines << QString::fromLatin1(l.definition).arg(i);
        assemble(lines);
        // The assembly stops after the first line that does not fit.
        EXPECT_EQ(tc().CompiMessages, QStringLiteral(" %1 - ").arg(l.limit + 1) + l.message.arg(l.limit) + "\r\n")
            << l.definition;
        EXPECT_EQ(tc().LineNumber, l.limit + 2) << l.definition;
    }
}

TEST_F(Assembler, DataPastTheImageIsCountedNotWritten)
{
    QStringList items;
    for (int i = 0; i < kImageBytes + 20; ++i)
        items << QStringLiteral("7");
    // Calling CompileLine at pass 1 without a pass 0 skips END handling. ProgCounter keeps
    // counting past the image while only the first kImageBytes bytes are stored. The 40-byte DS
    // and the ten two-byte DW items add 60, for kImageBytes + 80.
    resetAssembly();
    tc().CompiPass = 1;
    CompileLine(QStringLiteral(" DB ") + items.join(u','));
    EXPECT_EQ(tc().ProgCounter, kImageBytes + 20);
    EXPECT_EQ(tc().ProgBytes[kImageBytes - 1], 7);
    CompileLine(QStringLiteral(" DS '") + QString(40, u'x') + u'\'');
    CompileLine(QStringLiteral(" DW ") + items.mid(0, 10).join(u','));
    EXPECT_EQ(tc().ProgCounter, kImageBytes + 80);
}

TEST_F(Assembler, ALineOfMoreBytesThanSixteenBitsCountIsCountedWhole)
{
    // 33001 is above 32767, so ProgCounter must count past what a signed 16-bit value holds
    // without wrapping. CompiPass 0 and LineNumber 2 show that the NOP line was never assembled,
    // and no message was written.
    assemble({QStringLiteral(" DS '") + QString(33001, u'x') + u'\'', " NOP"});
    // The build feeds no line once the image passes its bound.
    EXPECT_EQ(tc().ProgCounter, 33001);
    EXPECT_EQ(tc().CompiPass, 0);
    EXPECT_EQ(tc().LineNumber, 2);
    EXPECT_EQ(tc().CompiMessages, QString());
}

TEST_F(Assembler, EndRewindsOnceAndStopsOnErrors)
{
    // CompileLine returns true only for the END that rewinds to pass 1, which resets LineNumber to
    // 1 and ProgCounter to 0; text after END is ignored. The second END, in lower case, ends pass
    // 2 and returns false. After an error in pass 0, END returns false, CompiPass stays 0 and
    // CompiDone is set.
    resetAssembly();
    EXPECT_FALSE(CompileLine(QStringLiteral(" NOP")));
    EXPECT_TRUE(CompileLine(QStringLiteral(" END ignored")));
    EXPECT_EQ(tc().CompiPass, 1);
    EXPECT_EQ(tc().LineNumber, 1);
    EXPECT_EQ(tc().ProgCounter, 0);
    EXPECT_FALSE(CompileLine(QStringLiteral(" NOP")));
    EXPECT_FALSE(CompileLine(QStringLiteral(" end")));
    EXPECT_EQ(tc().CompiPass, 2);
    EXPECT_TRUE(tc().CompiDone);

    resetAssembly();
    CompileLine(QStringLiteral(" FOO"));
    EXPECT_FALSE(CompileLine(QStringLiteral(" END")));
    EXPECT_EQ(tc().CompiPass, 0);
    EXPECT_TRUE(tc().CompiDone);
}

TEST(ArgTypeSize, MatchesWhatPassOneWrites)
{
    installInstructionSet();
    // One operand per entry, in instruction-set order. LDC gets "1, 1" to cover a blank after the
    // comma, and WEIRD gets "" because type 99 takes no bytes.
    const QStringList operands = {"", "", "1", "1,1", "1,1", "1", "1", "1,1", "1,1", "1", "1", "1, 1",
                                  "1,1,1,1", "1,1", "1", "1", "1,1", "1,1", "", "1", "1", "1", "1,1,1", "", ""};
    // Stops before the last entry, "Low", which no source line can reach.
    for (int i = 0; i < tc().InstrCount - 1; ++i) {
        const InstrDef &def = tc().InstrSet[i];
        resetAssembly();
        tc().CompiPass = 1;
        CompileLine(QStringLiteral(" ") + def.Name + u' ' + operands[i]);
        EXPECT_EQ(tc().ProgCounter, ArgTypeSize(def.ArgType)) << def.Name.toStdString();
        EXPECT_EQ(tc().ErrorCount, 0) << def.Name.toStdString();
    }
    EXPECT_EQ(ArgTypeSize(99), 0);
}

TEST(ParseArgValue, Notations)
{
    struct Case {
        QString operand;
        int pass;
        int32_t value;
        QString rewritten;
        QString messages;
    };
    // Seventeen binary ones are one digit too many: they read as sixteen, 65535, with a warning.
    const QString ones17(17, u'1');
    const QString longName = QString(101, u'N');
    // Decimal reads at most five digits (123456 gives 12345), skips blanks between digits, and
    // takes E or D as an exponent. A halfway value goes to the even neighbour: 2.5 gives 2 and 3.5
    // gives 4. An overflowing exponent gives INT32_MAX. An unknown name is 0 silently in pass 0
    // and error 1001 in pass 1. Names are matched case by case, so "k" misses "K", and a name over
    // 100 characters is cut to 100.
    const std::vector<Case> cases = {
        {"$ff", 0, 255, "FF", ""},
        {"$12345", 0, 4660, "1234", line(1, "Aviso: Valor Truncado [2001] : $12345")},
        {"$", 0, 0, "", ""},
        {"$1G", 0, 16, "1G", ""},
        {"%101", 0, 5, "101", ""},
        {"%" + ones17, 0, 65535, QString(16, u'1'), line(1, "Aviso: Valor Truncado [2001] : %" + ones17)},
        {"'A", 0, 65, "'A", ""},
        {"'AB", 0, 65, "'AB", ""},
        {"'", 0, 0, "'", ""},
        {"123456", 0, 12345, "12345", line(1, "Aviso: Valor Truncado [2001] : 123456")},
        {"2.5", 0, 2, "2.5", ""},
        {"3.5", 0, 4, "3.5", ""},
        {"12AB", 0, 12, "12AB", ""},
        {"1 2", 0, 12, "1 2", ""},
        {"1E2", 0, 100, "1E2", ""},
        {"1D2", 0, 100, "1D2", ""},
        {"9E99", 0, 2147483647, "9E99", line(1, "Aviso: Valor Truncado [2001] : 9E99")},
        {"-5", 1, -5, "-5", ""},
        {"-123456", 0, -12345, "-12345", line(1, "Aviso: Valor Truncado [2001] : -123456")},
        {"-A", 1, 0, "-A", line(1, "Error: Argumento Invalido [1001] : -A")},
        {"UNDEF", 0, 0, "UNDEF", ""},
        {"UNDEF", 1, 0, "UNDEF", line(1, "Error: Argumento Invalido [1001] : UNDEF")},
        {longName, 0, 0, QString(100, u'N'), line(1, "Aviso: Argumento demasiado largo (Truncado) [2007] : " + longName)},
        {"segundos", 1, 1, "segundos", ""},
        {"AVANZAR", 1, 1, "AVANZAR", ""},
        {"", 1, 4, "", ""},
        {"K", 1, 5, "K", ""},     // the constant wins over the label
        {"k", 1, 0, "k", line(1, "Error: Argumento Invalido [1001] : k")},
        {"Vv", 1, 3, "Vv", ""},
        {"Ee", 1, 100, "Ee", ""},
        {"OLD", 1, 0, "OLD", line(1, "Error: Argumento Invalido [1001] : OLD")},
    };
    for (const Case &c : cases) {
        // Every case starts from a fresh state so that messages and tables from the previous case
        // do not carry over.
        resetToolchainState();
        installInstructionSet();
        resetAssembly();
        // LineNumber is one ahead of the line being assembled, so messages read " 1 - ".
        tc().LineNumber = 2;
        tc().CompiPass = int16_t(c.pass);
        // OLD sits past AsmConstCount, so only the counted entries are searched and OLD is
        // reported as invalid.
        tc().AsmConsts[0] = {"K", 5};
        tc().AsmConsts[1] = {"OLD", 3}; // from an earlier assembly
        tc().AsmConstCount = 1;
        tc().AsmVars[0] = {"Vv", 3};
        tc().AsmVarCount = 1;
        tc().AsmEeps[0] = {"Ee", 100};
        tc().AsmEepCount = 1;
        tc().AsmLabels[0] = {"K", 9};
        tc().AsmLabelCount = 1;
        QString operand = c.operand;
        EXPECT_EQ(ParseArgValue(operand), c.value) << c.operand.toStdString();
        EXPECT_EQ(operand, c.rewritten) << c.operand.toStdString();
        EXPECT_EQ(tc().CompiMessages.toStdString(), c.messages.toStdString()) << c.operand.toStdString();
    }
}

TEST(CompiError, ClassesAndLines)
{
    struct Case {
        int code;
        const char *prefix;
        bool warning;
        bool fatal;
    };
    // Only 2001 and 2005 to 2007 are warnings, kept out of ErrorCount and listed only in pass 0.
    // 2002 to 2004, 2008 and 2009 count as errors despite their "Aviso" prefix. Only 1010 and 3001
    // to 3004 set CompiDone, and the unknown code 1234 gets the generic text.
    const std::vector<Case> cases = {
        {1001, "Error: Argumento Invalido [", false, false},
        {1003, "Error: Etiqueta ya utilizada [", false, false},
        {1004, "Error: Constante ya utilizada [", false, false},
        {1005, "Error: Variable ya utilizada [", false, false},
        {1006, "Error: Variable EEPROM ya utilizada [", false, false},
        {1008, "Error: Instruccion Inexistente [", false, false},
        {1009, "Error: Operador Inexistente [", false, false},
        {1010, "Error: Falta un Argumento para la instruccion invocada [", false, true},
        {1011, "Error: Salto fuera de memoria [", false, false},
        {1012, "Error: ORG definido fuera de la memoria existente [", false, false},
        {2001, "Aviso: Valor Truncado [", true, false},
        {2002, "Aviso: Variable RAM fuera del memoria (Truncado) [", false, false},
        {2003, "Aviso: Variable EEPROM fuera de memoria (Truncado) [", false, false},
        {2004, "Aviso: Acceso a RAM del CPU fuera de memoria (Truncado) [", false, false},
        {2005, "Aviso: Etiqueta demasiado larga (Truncado) [", true, false},
        {2006, "Aviso: Nombre demasiado largo (Truncado) [", true, false},
        {2007, "Aviso: Argumento demasiado largo (Truncado) [", true, false},
        {2008, "Aviso: Numero de bit fuera de rango (0 a 7) (Truncado) [", false, false},
        {2009, "Aviso: Argumento fuera de rango (truncado) [", false, false},
        {3001, "Error: Demasiadas Etiquetas en uso! [", false, true},
        {3002, "Error: Demasiadas Variables en uso! [", false, true},
        {3003, "Error: Demasiadas Constantes o EQUs en uso! [", false, true},
        {3004, "Error: Demasiadas Variables EEPROM (EEP) en uso! [", false, true},
        {1234, "Error Desconocido [", false, false},
    };
    for (const Case &c : cases) {
        for (int pass : {0, 1}) {
            resetToolchainState();
            tc().CompiPass = int16_t(pass);
            tc().LineNumber = 8;
            CompiError(c.code, QStringLiteral("FF"));
            // In pass 1 a warning adds nothing to the messages, while errors are listed in both
            // passes.
            const bool listed = !c.warning || pass == 0;
            const QString expected = QStringLiteral(" 7 - ") + c.prefix + QString::number(c.code) + "] : FF\r\n";
            EXPECT_EQ(tc().CompiMessages, listed ? expected : QString()) << c.code << " pass " << pass;
            EXPECT_EQ(tc().ErrorCount, c.warning ? 0 : 1) << c.code;
            EXPECT_EQ(tc().CompiDone, c.fatal) << c.code;
        }
    }
}

TEST(CompiError, TooManyErrors)
{
    tc().LineNumber = 2;
    const QString one = line(1, "Error: Argumento Invalido [1001] : X");
    const QString cancel = QStringLiteral("Compilacion cancelada por exceso de errores!\r\n");
    // 150 errors are tolerated. The 151st sets CompiDone and adds the cancel line after its
    // message.
    for (int i = 0; i < 150; ++i)
        CompiError(1001, QStringLiteral("X"));
    EXPECT_FALSE(tc().CompiDone);
    CompiError(1001, QStringLiteral("X"));
    EXPECT_TRUE(tc().CompiDone);
    EXPECT_TRUE(tc().CompiMessages.endsWith(one + cancel));
    CompiError(2001, QStringLiteral("X")); // a warning after the limit appends the line again
    EXPECT_TRUE(tc().CompiMessages.endsWith(one + cancel + line(1, "Aviso: Valor Truncado [2001] : X") + cancel));
}

// The assembler's input, from a file and from the source editor alike: a line ends at a
// CR, line feeds go, and the line after a CR standing alone keeps the number of the line
// it stands in, as an editor shows it; read again after pass 0, from its first line.
TEST(SourceLinesRead, LinesAndTheirNumbersAsAnEditorShowsThem)
{
    // The loop imitates CompileLine's use of SourceLines without assembling: it counts each line,
    // then reports through compiled() whether a rewind happened.
    struct Case {
        const char *name;
        const char *text;
        int rewindAfter; // the line after which CompileLine rewinds, from 1; 0 never
        QStringList lines; // each as "number:text"
    };
    // The line feed that ends a text is one more line, an empty one.
    const Case cases[] = {
        {"CR LF", "A\r\nB\r\n", 0, {"1:A", "2:B", "3:"}},
        {"a lone CR within a line", "A\rB\r\nC\r\n", 0, {"1:A", "1:B", "2:C", "3:"}},
        {"a lone CR before the line end", "A\r\r\nB\r\n", 0, {"1:A", "1:", "2:B", "3:"}},
        {"a lone LF", "A\nB\r\nC", 0, {"1:AB", "2:C"}},
        {"a CR that ends the text", "A\rB\r", 0, {"1:A", "1:B"}},
        {"an empty line first", "\r\nA\r\n", 0, {"1:", "2:A", "3:"}},
        {"rewound at a lone CR", "A\rB\r\n", 1, {"1:A", "2:A", "2:B", "3:"}},
        {"rewound at the last line", "A\r\nB\r", 2, {"1:A", "2:B", "3:A", "4:B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetAssembly();
        const QString text = QString::fromLatin1(c.text);
        SourceLines input(text);
        QStringList read;
        bool rewound = false;
        // The cap of ten lines keeps a reader that never reaches its end from looping forever.
        while (!input.atEnd() && read.size() < 10) {
            const QString line = input.next();
            // As CompileLine counts it: the number of the line it assembles, from 1.
            ++tc().LineNumber;
            read << QStringLiteral("%1:%2").arg(tc().LineNumber - 1).arg(line);
            const bool rewind = !rewound && read.size() == c.rewindAfter;
            rewound = rewound || rewind;
            // After a rewind, SourceLines starts again from the first line, but only CompileLine
            // resets LineNumber. That is why the lines read again here carry numbers that go on
            // counting, as "3:A" in the last case.
            input.compiled(rewind);
        }
        EXPECT_EQ(read, c.lines) << read.join(u'|').toStdString();
    }
    resetAssembly();
    // An empty text gives no line at all, while a text ending in a line feed gives one more empty
    // line.
    EXPECT_TRUE(SourceLines(QString()).atEnd());
}
