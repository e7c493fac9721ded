/*
 * Tests GenerateGrafoCode against small template libraries whose templates each name themselves.
 * The fixture loads a TextLibrary and starts a generation pass. Each test then feeds GrafoRecords
 * and compares the emitted text with the counters in genState() (GenCodeSize, GenBlockCount,
 * GenFlags, OpenSubCount) and the held settings in expandState(). A pass writes the header
 * template before its first block. use() and startGenerationPass() restart the pass, but settings
 * written through program::prog() carry over to later cases within a test.
 */
#include "textlibrary.h"

#include "program/panels.h"
#include "program/program.h"
#include "toolchain/generator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace toolchain;
using program::GrafoRecord;
using testing_support::TextLibrary;

namespace {

// Each template names itself, so a test sees which one was emitted.
const QByteArray kHeader = "FIXHEAD\n{\nFSIZE 12\nVRoja VAR 0\n   ORG 0\n}\n";
const QByteArray kDefault = "DEFAULT\n{\nFSIZE 1\n   NOP\n}\n";
const QByteArray kBlocks =
    "MOD 10 10 10\n{\nFSIZE 4\n   MOTOR _LABEL_ABC\n}\n"
    "MOD 10 16 10\n{\nFSIZE 1\n   PATH\n}\n"
    "MOD 18 12 10\n{\nFSIZE 3\n   STRAIGHT _CST2\n}\n"
    "MOD 18 18 11\n{\nFSIZE 1\n   LIGHTOFF\n}\n"
    "MOD 19 12 10\n{\nFSIZE 3\n   STEER _CST2\n}\n"
    "MOD 10 17 10\n{\nFSIZE 7\n   PATHEND\n}\n"
    "MOD 11 12 14\n{\nFSIZE 5\n   TONE _XCST1,_XCST2,_XCST3,_XCST4\n}\n"
    "MOD 13 12 13\n{\nFSIZE 2\n   UNTILCST\n}\n"
    "MOD 13 12 15\n{\nFSIZE 2\n   UNTILVAR\n}\n"
    "MOD 16 16 10\n{\nFSIZE 2\n   DECCST\n}\n"
    "MOD 16 16 11\n{\nFSIZE 2\n   DECVAR\n}\n"
    "MOD 15 16 10\n{\nFSIZE 2\n   DECCST\n}\n"
    "MOD 17 13 10\n{\nFSIZE 0\n_PLACELABEL:\n}\n"
    "MOD 17 15 10\n{\nFSIZE 1\n   RET\n}\n";

// Sets only the three template keys and the description; every other field keeps its GrafoRecord
// default.
GrafoRecord block(int t, int s, int v, const char *description = "")
{
    GrafoRecord r;
    r.Type = static_cast<uint8_t>(t);
    r.Subtype = static_cast<uint8_t>(s);
    r.Variant = static_cast<uint8_t>(v);
    r.Description = QString::fromLatin1(description);
    return r;
}

class Generate : public ::testing::Test {
protected:
    void SetUp() override
    {
        use(kHeader + kDefault + kBlocks);
    }
    void use(const QByteArray &text)
    {
        lib = TextLibrary(text);
        // Restarts the pass, so the next generated record writes the header again and the counters
        // start afresh.
        startGenerationPass();
    }
    // Generates past the header, so a test sees the block's text only.
    QByteArray after(GrafoRecord &r)
    {
        // A generated count of zero means the header is still due, so an out-of-range record
        // absorbs it before the record under test is generated.
        if (genState().GenBlockCount == 0) {
            GrafoRecord first = block(100, 0, 0);
            GenerateGrafoCode(lib, first, 0);
        }
        return GenerateGrafoCode(lib, r, 0);
    }
    TextLibrary lib;
};

TEST_F(Generate, HeaderOncePerPass)
{
    GrafoRecord r = block(10, 10, 10, "Avanzar");
    r.Text = QStringLiteral("AB");
    EXPECT_EQ(GenerateGrafoCode(lib, r, 2),
              QByteArray("VRoja VAR 0\r\n    ORG 0\r\n\r\n;Avanzar\r\n    MOTOR  6\r\n\r\n"));
    // The header's FSIZE of 12 plus MOTOR's 4.
    EXPECT_EQ(genState().GenCodeSize, 12 + 4);
    EXPECT_EQ(GenerateGrafoCode(lib, r, 0), QByteArray(";Avanzar\r\n    MOTOR  6\r\n\r\n"));
    EXPECT_EQ(genState().GenCodeSize, 20);
    // The test expects 3 after only two generated records.
    EXPECT_EQ(genState().GenBlockCount, 3);

    // A new pass writes the header again and starts its size afresh.
    startGenerationPass();
    EXPECT_TRUE(GenerateGrafoCode(lib, r, 0).startsWith("VRoja VAR 0\r\n"));
    // A fresh pass counts 12 + 4 = 16 again, not 20 + 16.
    EXPECT_EQ(genState().GenCodeSize, 16);

    // Without a header template the size starts at 0.
    use(kDefault + kBlocks);
    r.Description.clear();
    EXPECT_EQ(GenerateGrafoCode(lib, r, 0), QByteArray("    MOTOR  6\r\n\r\n"));
    // Only MOTOR's 4 is counted, because no header template exists.
    EXPECT_EQ(genState().GenCodeSize, 4);
}

TEST_F(Generate, BlocksWithoutCode)
{
    GrafoRecord r = block(12, 11, 10, " Leer ");
    // The description is shown trimmed inside the marker, and DEFAULT's NOP follows.
    EXPECT_EQ(after(r), QByteArray(";No Code for:  12,  11,  10  (Leer)\r\n    NOP \r\n\r\n"));
    // Bit 0 of GenFlags records that DEFAULT stood in for a missing template.
    EXPECT_EQ(genState().GenFlags & 1, 1);
    // DEFAULT's FSIZE 1 is counted on top of the header's 12.
    EXPECT_EQ(genState().GenCodeSize, 12 + 1);

    // Without DEFAULT only the marker line; nothing is counted.
    use(kHeader + kBlocks);
    GrafoRecord m = block(12, 11, 10);
    EXPECT_EQ(after(m), QByteArray(";No Code for:  12,  11,  10  ()\r\n\r\n"));
    EXPECT_EQ(genState().GenFlags, 0);
    EXPECT_EQ(genState().GenCodeSize, 12);

    // Records outside 10..26 produce only their line end.
    for (GrafoRecord o : {block(100, 0, 0), block(9, 10, 10), block(10, 10, 9), block(10, 27, 10)}) {
        SCOPED_TRACE(o.Type);
        EXPECT_EQ(after(o), QByteArray("\r\n"));
    }
}

// A line end inside a description does not end the comment line early.
TEST_F(Generate, DescriptionsStayOneCommentLine)
{
    GrafoRecord r = block(10, 10, 10, "Enviar Texto: Hola!\r [12]");
    r.Text = QStringLiteral("AB");
    // The carriage return becomes a blank, so the description stays on the one comment line.
    EXPECT_EQ(after(r), QByteArray(";Enviar Texto: Hola!  [12]\r\n    MOTOR  6\r\n\r\n"));
    GrafoRecord m = block(12, 11, 10, "dos\r\nlineas");
    EXPECT_EQ(after(m), QByteArray(";No Code for:  12,  11,  10  (dos  lineas)\r\n    NOP \r\n\r\n"));
    // Every other control character of a file's record becomes a blank too.
    GrafoRecord c = block(10, 10, 10);
    c.Text = QStringLiteral("AB");
    // The explicit length of 15 keeps the embedded NUL, which would otherwise end the literal
    // early.
    c.Description = QString::fromLatin1("a\tb\x01" "c\x0b" "d\x0c" "e\x1a" "f\x7f" "g\x00h", 15);
    EXPECT_EQ(after(c), QByteArray(";a b c d e f g h\r\n    MOTOR  6\r\n\r\n"));
}

TEST_F(Generate, LightReferenceSubstitutes)
{
    // Each case sets SetLuz before one block. The expected lines show which values switch to a
    // substitute key: 248 turns 13,12,13 into 13,12,15 (UNTILVAR), and 246 turns 16,16,10 into
    // 16,16,11 (DECVAR). 250 turns 15,16,10 into 15,16,11, which kBlocks lacks.
    struct Case {
        int t, s, v;
        uint8_t setLuz;
        const char *text;
    } cases[] = {
        {13, 12, 13, 150, "    UNTILCST \r\n\r\n"},
        {13, 12, 13, 248, "    UNTILVAR \r\n\r\n"},
        {16, 16, 10, 245, "    DECCST \r\n\r\n"},
        {16, 16, 10, 246, "    DECVAR \r\n\r\n"},
        // The decision's own key decides whether there is code at all.
        {16, 16, 12, 150, ";No Code for:  16,  16,  12  ()\r\n    NOP \r\n\r\n"},
        // A substitute the library lacks counts as a block without code.
        {15, 16, 10, 250, ";No Code for:  15,  16,  11  ()\r\n    NOP \r\n\r\n"},
        {15, 16, 10, 245, "    DECCST \r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.s << " " << c.v << " luz " << int(c.setLuz));
        program::prog().Settings.SetLuz = c.setLuz;
        GrafoRecord r = block(c.t, c.s, c.v);
        EXPECT_EQ(after(r), QByteArray(c.text));
    }
    // The wait without its own template is not rescued by the substitute.
    use(kHeader + kDefault + "MOD 13 12 15\n{\nFSIZE 2\n   UNTILVAR\n}\n");
    program::prog().Settings.SetLuz = 250;
    GrafoRecord w = block(13, 12, 13);
    EXPECT_EQ(after(w), QByteArray(";No Code for:  13,  12,  13  ()\r\n    NOP \r\n\r\n"));
}

TEST_F(Generate, SubroutineBalance)
{
    // Expected OpenSubCount after each subtype sequence, where 13 is a subroutine start and 15 its
    // return.
    const struct {
        std::vector<int> subtypes;
        int balance;
    } cases[] = {
        {{13, 15}, 0},
        {{15}, 1},
        {{13, 13}, 2},
        {{13, 13, 15, 15}, 0},
        {{15, 15}, 0},
    };
    for (const auto &c : cases) {
        // The counter is reset by hand, because the fixture's pass does not reset it between
        // cases.
        genState().OpenSubCount = 0;
        for (int s : c.subtypes) {
            GrafoRecord r = block(17, s, 10);
            after(r);
        }
        EXPECT_EQ(genState().OpenSubCount, c.balance);
    }
    // 256 starts do not wrap round to a balanced count.
    genState().OpenSubCount = 0;
    for (int i = 0; i < 256; ++i) {
        GrafoRecord r = block(17, 13, 10);
        after(r);
    }
    // 256 proves the counter is wider than a byte.
    EXPECT_EQ(genState().OpenSubCount, 256);
}

// Lays out a recorded path: Payload[0] holds the zoom and is followed by three bytes per step
// (tenths, turn code, light code), while Arg1 holds the step count.
GrafoRecord path(uint8_t zoom, std::initializer_list<std::array<uint8_t, 3>> steps)
{
    GrafoRecord r = block(10, 16, 10);
    r.Payload[0] = zoom;
    int i = 1;
    for (const auto &s : steps)
        for (uint8_t b : s)
            r.Payload[i++] = b;
    r.Arg1 = static_cast<int16_t>(steps.size());
    return r;
}

TEST_F(Generate, RecordedPath)
{
    GrafoRecord r = path(1, {{7, 12, 10}, {5, 12, 10}});
    // With zoom 1, 7 tenths become 10 and 5 become 8.
    EXPECT_EQ(after(r), QByteArray("    PATH \r\n    STRAIGHT  10\r\n    STRAIGHT  8\r\n    PATHEND \r\n\r\n"));
    // Arg2 is left holding the last generated step's value.
    EXPECT_EQ(r.Arg2, 8);
    // The path end's size is not counted.
    EXPECT_EQ(genState().GenCodeSize, 12 + 1 + 3 + 3);

    const struct {
        uint8_t zoom, tenths;
        int16_t arg2;
    } zooms[] = {{0, 7, 7}, {1, 7, 10}, {1, 5, 8}, {2, 7, 14}, {2, 255, 510}, {3, 7, 99}};
    for (const auto &z : zooms) {
        GrafoRecord p = path(z.zoom, {{z.tenths, 12, 10}});
        // The preset shows whether generation writes Arg2 at all.
        p.Arg2 = 99;
        after(p);
        EXPECT_EQ(p.Arg2, z.arg2) << int(z.zoom) << " " << int(z.tenths);
    }

    // Steering vehicles use the Type 19 steps; light codes keep their low four bits.
    program::prog().Settings.DirMode = 1;
    GrafoRecord s = path(0, {{4, 12, 10}});
    EXPECT_EQ(after(s), QByteArray("    PATH \r\n    STEER  4\r\n    PATHEND \r\n\r\n"));
    program::prog().Settings.DirMode = 0;
    // Light code 0x1B keeps its low four bits, 11, and matches MOD 18 18 11 (LIGHTOFF).
    GrafoRecord l = path(0, {{0, 18, 0x1B}});
    EXPECT_EQ(after(l), QByteArray("    PATH \r\n    LIGHTOFF \r\n    PATHEND \r\n\r\n"));
    EXPECT_FALSE(expandState().heldSettings.any());

    // A type that is neither is noted for the build to stop on; a path without steps
    // reads none.
    for (const uint8_t neither : {2, 255}) {
        program::prog().Settings.DirMode = neither;
        // A new pass clears the held settings from the previous iteration.
        startGenerationPass();
        GrafoRecord none = path(0, {});
        after(none);
        EXPECT_FALSE(expandState().heldSettings.any());
        GrafoRecord n = path(0, {{4, 12, 10}});
        after(n);
        // Only a path with at least one step records dirMode in the held settings.
        EXPECT_EQ(expandState().heldSettings, HeldSettings{.dirMode = 1}) << int(neither);
    }
}

TEST_F(Generate, PathStepsWithoutCode)
{
    const struct {
        std::array<uint8_t, 3> step;
        const char *line;
    } cases[] = {
        {{5, 13, 10}, ";No Code for: TrueTour, 13,  10, \r\n"},
        // Codes the key tables cannot hold have no template.
        {{5, 30, 10}, ";No Code for: TrueTour, 30,  10, \r\n"},
        {{5, 0, 12}, ";No Code for: TrueTour, 0,  12, \r\n"},
        {{5, 12, 3}, ";No Code for: TrueTour, 12,  3, \r\n"},
    };
    GrafoRecord separator = block(100, 0, 0);
    after(separator);
    for (const auto &c : cases) {
        GrafoRecord r = path(0, {c.step});
        const int32_t before = genState().GenCodeSize;
        EXPECT_EQ(after(r), "    PATH \r\n" + QByteArray(c.line) + "    NOP \r\n    PATHEND \r\n\r\n");
        // Each case adds PATH's 1 and DEFAULT's NOP of 1; PATHEND is not counted.
        EXPECT_EQ(genState().GenCodeSize - before, 1 + 1);
    }
}

TEST_F(Generate, PathLimits)
{
    GrafoRecord r = block(10, 16, 10);
    r.Payload[0] = 0;
    // Fills 21 steps with tenths 1 to 21.
    for (int k = 0; k < 21; ++k) {
        r.Payload[1 + 3 * k] = static_cast<uint8_t>(k + 1);
        r.Payload[2 + 3 * k] = 12;
        r.Payload[3 + 3 * k] = 10;
    }
    // Arg1 asks for 25 steps, more than the 21 filled.
    r.Arg1 = 25;
    const QByteArray text = after(r);
    // Generation writes the step count back clamped to 20, and Arg2 is the 20th step's tenths.
    EXPECT_EQ(r.Arg1, 20);
    EXPECT_EQ(r.Arg2, 20);
    EXPECT_EQ(text.count("STRAIGHT"), 20);

    // No steps: the block's own template only, no end code.
    GrafoRecord empty = block(10, 16, 10);
    // Arg1 of 0 emits the PATH template alone, with no steps and no PATHEND.
    EXPECT_EQ(after(empty), QByteArray("    PATH \r\n\r\n"));
    // A path without its own template still generates its steps.
    use(kHeader + "MOD 18 12 10\n{\nFSIZE 3\n   STRAIGHT _CST2\n}\n");
    GrafoRecord bare = path(0, {{3, 12, 10}});
    // This library has no DEFAULT, so the missing path template gets the marker line without NOP,
    // and the step still follows.
    EXPECT_EQ(after(bare), QByteArray(";No Code for:  10,  16,  10  ()\r\n    STRAIGHT  3\r\n\r\n"));
}

TEST_F(Generate, Melody)
{
    GrafoRecord r = block(11, 12, 14, "Melodia");
    // Three notes of four bytes each, one TONE line per note.
    const uint8_t notes[] = {0, 44, 88, 196, 1, 5, 74, 165, 3, 232, 1, 125};
    std::copy(std::begin(notes), std::end(notes), r.Payload.begin());
    r.Arg1 = 3;
    EXPECT_EQ(after(r), QByteArray(";Melodia\r\n    TONE  0, 44, 88, 196\r\n    TONE  1, 5, 74, 165\r\n"
                                   "    TONE  3, 232, 1, 125\r\n\r\n"));
    // The header's 12 plus three TONEs of FSIZE 5.
    EXPECT_EQ(genState().GenCodeSize, 12 + 3 * 5);

    // Only the notes the payload holds.
    r.Arg1 = 40;
    // Arg1 of 40 still yields 16 TONE lines, which is all the payload holds in four-byte notes.
    EXPECT_EQ(after(r).count("TONE"), 16);
    // The size adds 16 × 5 to the earlier 12 + 15, giving 12 + 19 × 5.
    EXPECT_EQ(genState().GenCodeSize, 12 + 19 * 5);

    GrafoRecord none = block(11, 12, 14, "Melodia");
    // A melody with Arg1 0 emits only the line end.
    EXPECT_EQ(after(none), QByteArray("\r\n"));

    use(kHeader + kDefault);
    r.Arg1 = 2;
    // Without a TONE template, each note gets its own marker and a DEFAULT NOP.
    EXPECT_EQ(after(r), QByteArray(";Melodia\r\n;No Code for:  11,  12,  14  (Melodia)\r\n    NOP \r\n"
                                   ";No Code for:  11,  12,  14  (Melodia)\r\n    NOP \r\n\r\n"));
}

TEST_F(Generate, SizeSumIs32Bit)
{
    GrafoRecord r = block(10, 10, 10);
    after(r);
    // 32766 plus MOTOR's 4 passes the 16-bit limit.
    genState().GenCodeSize = 32766;
    after(r);
    // The sum reaches 32770 without wrapping, so GenCodeSize holds more than 16 bits.
    EXPECT_EQ(genState().GenCodeSize, 32770);
}

} // namespace
