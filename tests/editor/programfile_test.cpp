/*
 * Tests the editor's program files with gtest: 92-byte records packed and unpacked, the settings
 * text kept in the start block's payload, file-name rules, and whole programs opened and saved
 * through faked file dialogs and scripted message boxes. The ProgramFiles fixture attaches a
 * scroll view, makes the code-size lookup answer 4, resets the model and draws the start block
 * before each test. Its helpers append blocks through the editor's buffer, open through the dialog
 * and save as. Tests compare saved bytes with fixture files and reopen what they wrote. They check
 * that a refused open or a failed save leaves the program, title, pictures and changed flag as
 * they were.
 */
#include "editor/descriptions.h"
#include "editor/grid.h"
#include "editor/renderer.h"
#include "editor/model.h"
#include "program/panels.h"
#include "editor/programfile.h"

#include "common/syscallspy.h"
#include "common/textfile.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qtprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

using namespace editor;
using namespace program;
using common::MsgAnswer;
using testing_support::FakeFileChooser;
using testing_support::fixture;
using testing_support::ScriptedMessages;
using testing_support::TempProgramFolder;

namespace {

// Returns the whole contents of a file under the fixtures' programs folder; tests use it as the
// expected bytes of a save or as the raw material for cut and damaged files.
QByteArray fixtureBytes(const char *name)
{
    return *common::readWholeFile(fixture(QStringLiteral("programs/") + QLatin1String(name)));
}

class ProgramFiles : public ::testing::Test {
protected:
    // Each test starts from a program holding only its start block, so a length of 1 in a test
    // means nothing else was added or opened.
    void SetUp() override
    {
        ed().View = &view;
        // A nonzero size for any type, subtype and variant; the no-code tests install lookups that
        // return 0 to make blocks without code.
        setCodeSizeLookup([](int, int, int) { return 4; });
        resetProgramModel();
        DrawAppendedGrafo();
    }

    // Appends one block through the editor's own path. The default arguments give variant 10 and
    // arguments 1 and 1. Codes are narrowed to uint8_t and the arguments to int16_t, so a call
    // such as append(100, 0) still fits.
    void append(int t, int st, int v = 10, int a1 = 1, int a2 = 1, const char *text = "")
    {
        EditorState &s = ed();
        // Starting from a reset buffer keeps the payload, image index and other fields of the
        // previous block from riding along into this one.
        ResetGrafoBuffer();
        s.GrafoBuffer.Type = uint8_t(t);
        s.GrafoBuffer.Subtype = uint8_t(st);
        s.GrafoBuffer.Variant = uint8_t(v);
        s.GrafoBuffer.Arg1 = int16_t(a1);
        s.GrafoBuffer.Arg2 = int16_t(a2);
        s.GrafoBuffer.Text = QString::fromUtf8(text);
        // Help is built before AppendGrafo so that the appended record carries it, and
        // DrawAppendedGrafo then puts the block on the grid.
        BuildGrafoHelp(s.GrafoBuffer);
        AppendGrafo();
        DrawAppendedGrafo();
    }
    // Opens a file through the dialog.
    bool open(const QString &path)
    {
        // The path is queued as the dialog's next answer, and OpenProgram gets no name, so it must
        // go through that dialog.
        files.result(path);
        return OpenProgram(QString());
    }
    // Guardar Como, answering Yes when asked to replace a file that is there.
    QByteArray saveAs(const QString &path)
    {
        files.result(path);
        // A Yes is queued only when the .gtf name is already there, because only then is the
        // replace question shown; a Yes queued without that question would be left over for a
        // later one.
        if (QFileInfo::exists(withGtfExtension(path)))
            msgs.answer(MsgAnswer::Yes);
        EXPECT_TRUE(SaveProgram(true));
        // Reads the file back under its .gtf name, since the save adds the extension; an
        // unreadable file gives empty bytes, which fails any size check made on it.
        return common::readWholeFile(withGtfExtension(path)).value_or(QByteArray());
    }

    // The grid view that SetUp hands to the editor; its scroll range and value are checked after
    // an open.
    GridScrollView view;
    // Scripted answers to message boxes, and a log of every box shown with its title, text,
    // buttons and icon.
    ScriptedMessages msgs;
    // Queued file-dialog results, plus the titles and starting names of the dialogs that were
    // shown.
    FakeFileChooser files;
    // Temporary folder that saves and opens use; folder.file names a path inside it.
    TempProgramFolder folder;
};

// A record packs into 92 bytes: eight bytes of codes and arguments, ten bytes of text, ten zero
// bytes, and the payload from offset 28. 28 plus the payload size is 92, so the payload is 64
// bytes. ImageIndex, LblTwoTop and Description are not written.
TEST(FileRecord, PackAndUnpack)
{
    GrafoRecord r;
    r.Type = 14; r.Subtype = 15; r.Variant = 12; r.Arg1 = -2; r.Arg2 = 0x1234; r.Result = 200;
    r.Text = QString::fromUtf8("Señal de luz"); // 12 characters
    for (int i = 0; i < kPayloadSize; ++i)
        r.Payload[i] = uint8_t(255 - i);
    r.ImageIndex = 7; r.LblTwoTop = 5; r.Description = "x";
    const QByteArray b = PackGrafoRecord(r);
    ASSERT_EQ(b.size(), 92);
    // Type 14, Subtype 15 and Variant 12 give 0e 0f 0c. Arg1 -2 as a little-endian int16 gives fe
    // ff, and Arg2 0x1234 gives 34 12. Result 200 gives c8, so Result takes a single byte.
    EXPECT_EQ(b.left(8), QByteArray::fromHex("0e0f0cfeff3412c8"));
    EXPECT_EQ(b.mid(8, 10), QByteArray("Se\xf1" "al de l")); // Windows-1252, cut after 10
    EXPECT_EQ(b.mid(18, 10), QByteArray(10, '\0'));
    for (int i = 0; i < kPayloadSize; ++i)
        EXPECT_EQ(uint8_t(b[28 + i]), 255 - i);

    // The cut made on packing is permanent, so the text comes back as its first ten characters.
    // Fields that the file doesn't hold come back at their defaults: zero image index, zero
    // LblTwoTop and an empty description.
    const GrafoRecord back = UnpackGrafoRecord(b.constData());
    EXPECT_EQ(back.Type, 14); EXPECT_EQ(back.Subtype, 15); EXPECT_EQ(back.Variant, 12);
    EXPECT_EQ(back.Arg1, -2); EXPECT_EQ(back.Arg2, 0x1234); EXPECT_EQ(back.Result, 200);
    EXPECT_EQ(back.Text, QString::fromUtf8("Señal de l"));
    EXPECT_EQ(back.Payload, r.Payload);
    EXPECT_EQ(back.ImageIndex, 0); EXPECT_EQ(back.LblTwoTop, 0); EXPECT_TRUE(back.Description.isEmpty());

    // Text shorter than ten characters is padded with spaces, not zeros, and the reader drops that
    // padding, so "ab" makes the round trip unchanged.
    GrafoRecord shortText;
    shortText.Text = "ab";
    const QByteArray s = PackGrafoRecord(shortText);
    EXPECT_EQ(s.mid(8, 10), QByteArray("ab        "));
    EXPECT_EQ(UnpackGrafoRecord(s.constData()).Text, QStringLiteral("ab"));
}

TEST(SettingsText, DefaultsAndReading)
{
    // The settings are %-terminated fields in this order: right motor name, left motor name,
    // SetLuz, SenseTO, CountTO, DirMode, MotorTime, MotorSpin and AppID.
    const PayloadBytes p = formatSettings(ProgramSettings{});
    const QByteArray text(reinterpret_cast<const char *>(p.data()), kPayloadSize);
    // The 43 characters of default text plus 21 blanks fill the 64 payload bytes. SetLuz is
    // written as " 150" with a leading blank.
    EXPECT_EQ(text, QByteArray("Derecho%Izquierdo% 150%0%1000%0%400%800%31%") + QByteArray(21, ' '));

    struct Case { const char *text; ProgramSettings want; };
    // Builds the expected settings with its arguments in the same order as the fields of the text.
    auto settings = [](const char *rg, const char *lf, int luz, int sense, int count, int dir, int time,
                       int spin, int app) {
        ProgramSettings s;
        s.MotNameRG = QString::fromUtf8(rg); s.MotNameLF = QString::fromUtf8(lf);
        s.SetLuz = uint8_t(luz); s.SenseTO = int16_t(sense); s.CountTO = int16_t(count);
        s.DirMode = uint8_t(dir); s.MotorTime = int16_t(time); s.MotorSpin = int16_t(spin); s.AppID = uint8_t(app);
        return s;
    };
    // Worked values of the second case. SenseTO -1 masks to 32767, and CountTO 40000 becomes 40000
    // - 32768 = 7232. DirMode 300 becomes 300 - 256 = 44, and AppID 40 masked to five bits gives
    // 8. MotorTime 12.5 rounds to 12, while 13.5 in the fifth case rounds to 14. "abc" reads as 0
    // and 5e2 as 500. The too-large AppID 99999999999 gives 0, not its low five bits, which would
    // be 31. Missing fields, and an empty text, give zero and empty names.
    const Case cases[] = {
        {"Derecho%Izquierdo% 150%0%1000%0%400%800%31%", ProgramSettings{}},
        // masks and half-even rounding; names keep what follows their leading blanks
        {" Rueda B % Rueda A %250%-1%40000%300%12.5%abc%40%", settings("Rueda B ", "Rueda A ", 250, 32767, 7232, 44, 12, 0, 8)},
        {"Uno%Dos% 99%", settings("Uno", "Dos", 99, 0, 0, 0, 0, 0, 0)},
        {"", settings("", "", 0, 0, 0, 0, 0, 0, 0)},
        {"a%b%1%2%3%1%13.5%5e2%99999999999%", settings("a", "b", 1, 2, 3, 1, 14, 500, 0)},
        // names keep their first 10 characters
        {"MotorDerechoTrasero%MotorIzquierdoDelante%9%0%1e4%0%1e3%1e4%31%",
         settings("MotorDerec", "MotorIzqui", 9, 0, 10000, 0, 1000, 10000, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The text is copied without its terminator, so the rest of the payload keeps
        // blankPayload's bytes, as it would in a written file.
        PayloadBytes in = blankPayload();
        for (int i = 0; c.text[i]; ++i)
            in[i] = uint8_t(c.text[i]);
        const ProgramSettings got = parseSettings(in);
        EXPECT_EQ(got.MotNameRG, c.want.MotNameRG); EXPECT_EQ(got.MotNameLF, c.want.MotNameLF);
        EXPECT_EQ(got.SetLuz, c.want.SetLuz); EXPECT_EQ(got.SenseTO, c.want.SenseTO);
        EXPECT_EQ(got.CountTO, c.want.CountTO); EXPECT_EQ(got.DirMode, c.want.DirMode);
        EXPECT_EQ(got.MotorTime, c.want.MotorTime); EXPECT_EQ(got.MotorSpin, c.want.MotorSpin);
        EXPECT_EQ(got.AppID, c.want.AppID);
    }
}

// Names are cut to ten characters before they are written, so the widest numbers still fit. The
// expected text is 11 + 11 for the names, then " 255%" at 5, four "-32768%" at 7 each and two
// "255%" at 4 each: 63 bytes and one blank. DirMode and AppID get no leading blank, unlike SetLuz.
TEST(SettingsText, LongNamesNeverCostANumber)
{
    ProgramSettings p;
    p.MotNameRG = QStringLiteral("Rueda derecha del robot");
    p.MotNameLF = QStringLiteral("Rueda izquierda del robot");
    p.SetLuz = 255; p.SenseTO = -32768; p.CountTO = -32768; p.DirMode = 255;
    p.MotorTime = -32768; p.MotorSpin = -32768; p.AppID = 255;
    const PayloadBytes b = formatSettings(p);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(b.data()), kPayloadSize),
              QByteArray("Rueda dere%Rueda izqu% 255%-32768%-32768%255%-32768%-32768%255% "));
}

TEST(FileNames, ExtensionAndPlainNames)
{
    // The extension is added unless the name already ends in .gtf, in any letter case. So "x.txt"
    // gets ".gtf" appended, and its own extension stays.
    EXPECT_EQ(withGtfExtension("prog"), QStringLiteral("prog.gtf"));
    EXPECT_EQ(withGtfExtension("PROG.GTF"), QStringLiteral("PROG.GTF"));
    EXPECT_EQ(withGtfExtension("a.Gtf"), QStringLiteral("a.Gtf"));
    EXPECT_EQ(withGtfExtension("x.txt"), QStringLiteral("x.txt.gtf"));
    for (const char *ok : {"Lumpo1.gtf", "mi programa.gtf"})
        EXPECT_TRUE(isPlainFileName(QString::fromUtf8(ok))) << ok;
    // A plain name is refused when it is empty, is "..", climbs with ".." through either slash,
    // has a slash of either kind, or is absolute. A name with a space passes.
    for (const char *bad : {"", "../x.gtf", "sub/x.gtf", "..\\x.gtf", "/etc/passwd", ".."})
        EXPECT_FALSE(isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST_F(ProgramFiles, TheStartBlockAloneIsOneRecord)
{
    EXPECT_EQ(serializeProgram(), fixtureBytes("start_only.gtf"));
    prog().Settings.AppID = 5;
    prog().Settings.SetLuz = 250;
    // The name is given without an extension; the save writes uno.gtf, and the settings travel in
    // the start block's payload.
    const QByteArray saved = saveAs(folder.file("uno"));
    EXPECT_EQ(saved.size(), 92);
    EXPECT_TRUE(QFile::exists(folder.file("uno.gtf")));
    // Clearing both editor and model means the values checked afterwards can only come from the
    // file. The view is attached again because SetUp's attachment is part of the state that was
    // reset.
    resetEditorState();
    ed().View = &view;
    resetProgramModel();
    ASSERT_TRUE(open(folder.file("uno.gtf")));
    EXPECT_EQ(prog().Settings.AppID, 5);
    EXPECT_EQ(prog().Settings.SetLuz, 250);
    EXPECT_EQ(prog().ProgLength, 1);
}

TEST_F(ProgramFiles, MainAndTwoSubroutines)
{
    // The fixture has a main sheet of 130 blocks and two subroutines of 5. The second has one
    // label, whose name shows as its tab caption; tab 3 stays hidden because there is no third
    // subroutine.
    ASSERT_TRUE(open(fixture("programs/main_and_two_subs.gtf")));
    EditorState &s = ed();
    EXPECT_EQ(prog().ProgLength, 130);
    EXPECT_EQ(prog().SubLength[1], 5);
    EXPECT_EQ(prog().SubLength[2], 5);
    EXPECT_EQ(prog().SubroutineCount, 2);
    EXPECT_EQ(prog().ActiveSheet, 0);
    EXPECT_EQ(prog().SubroutineNames[1].Name, QStringLiteral("Giro"));
    EXPECT_EQ(prog().LabelNames[2][0].Name, QStringLiteral("Luces"));
    EXPECT_EQ(prog().LabelCount[2], 1);
    EXPECT_TRUE(s.Grid.tabs[1].visible);
    EXPECT_EQ(s.Grid.tabs[2].caption, QStringLiteral("Luces"));
    EXPECT_FALSE(s.Grid.tabs[3].visible);
    EXPECT_TRUE(s.Grid.tabs[0].selected);
    EXPECT_EQ(s.ProgramTitle, QStringLiteral("main_and_two_subs.gtf"));
    EXPECT_EQ(s.Grid.caption, QStringLiteral("Tarvok Lab 2.0 : main_and_two_subs.gtf"));
    EXPECT_FALSE(s.ProgramChanged);
    // Every sheet's view follows its own length, and the main sheet has its scroll bar.
    EXPECT_EQ(s.SheetScrollMax[0], 15);
    // The main sheet opens scrolled to its end: offset 105 plus cursor 25 is its length of 130.
    // The view's scroll range and value both take the sheet's maximum of 15. A subroutine of 5
    // gets no scroll range and a cursor at 5.
    EXPECT_EQ(s.SheetCursor[0], 25);
    EXPECT_EQ(s.ScrollOffset[0], 105);
    EXPECT_EQ(s.SheetScrollMax[1], 0);
    EXPECT_EQ(s.SheetCursor[2], 5);
    EXPECT_EQ(view.scrollMax(), 15);
    EXPECT_EQ(view.scrollValue(), 15);
    EXPECT_EQ(s.Grid.rows[0], 16);
    // The status panel's object count is refreshed by the open, with the loaded length of 130.
    EXPECT_EQ(program::panels().text[4], QStringLiteral("Objetos:  130/ 140"));
    // Written again, byte for byte the same.
    EXPECT_EQ(saveAs(folder.file("again.gtf")), fixtureBytes("main_and_two_subs.gtf"));
}

TEST_F(ProgramFiles, EveryProgramWrittenReadsBackIdentical)
{
    // The main sheet gets six blocks after the start block, including texts and the 100/0 block;
    // record 3 then gets one zero and one 0xFF byte in its payload, so raw payload bytes must
    // survive too.
    append(10, 10, 11, 1, 1, "AB");
    append(11, 12, 11, 100, 440);
    append(14, 10, 12, 1, 2);
    append(17, 12, 10, 0, 0, "fin");
    append(17, 11, 10, 0, 0, "fin");
    append(100, 0);
    prog().ProgGrafos[3].Payload[5] = 0x00;
    prog().ProgGrafos[3].Payload[6] = 0xFF;
    // With ActiveSheet and SubroutineCount set directly, the next 32 appends fill the first
    // subroutine: its start block, 30 waits and one closing block. ActiveSheet is then set back to
    // the main sheet.
    prog().ActiveSheet = 1;
    prog().SubroutineCount = 1;
    append(17, 13, 10, 0, 0, "Sub_1");
    for (int i = 0; i < 30; ++i)
        append(13, 11, 10, i);
    append(17, 15);
    prog().ActiveSheet = 0;
    prog().Settings.MotNameRG = QString::fromUtf8("Señor");
    prog().Settings.SenseTO = 2500;
    const QByteArray first = saveAs(folder.file("a.gtf"));
    // 6 + 1 main records plus 32 subroutine records, 39 in all, at 92 bytes each.
    EXPECT_EQ(first.size(), 92 * (6 + 1 + 32));
    // Both this program's own output and the texts fixture must go through open and save
    // unchanged. The first differing byte is reported by record and offset: byte 200, for example,
    // is record 200 / 92 + 1 = 3, byte 200 % 92 = 16.
    for (const QByteArray &b : {first, fixtureBytes("texts.gtf")}) {
        QFile f(folder.file("in.gtf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        f.close();
        ASSERT_TRUE(open(folder.file("in.gtf")));
        const QByteArray again = saveAs(folder.file("out.gtf"));
        EXPECT_EQ(again.size(), b.size());
        for (int i = 0; i < std::min(again.size(), b.size()); ++i)
            if (again[i] != b[i]) {
                ADD_FAILURE() << "record " << i / 92 + 1 << " byte " << i % 92;
                break;
            }
    }
}

TEST_F(ProgramFiles, SettingsWithLongNamesSurviveASave)
{
    // The fixture holds motor names longer than ten characters, which the reader cuts. Round 0
    // checks the file as opened, and round 1 checks what the following save wrote and reopened.
    ASSERT_TRUE(open(fixture("programs/settings_long_names.gtf")));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const ProgramSettings &p = prog().Settings;
        EXPECT_EQ(p.MotNameRG, QStringLiteral("MotorDerec"));
        EXPECT_EQ(p.MotNameLF, QStringLiteral("MotorIzqui"));
        EXPECT_EQ(p.SetLuz, 9);
        EXPECT_EQ(p.CountTO, 10000);
        EXPECT_EQ(p.MotorTime, 1000);
        EXPECT_EQ(p.MotorSpin, 10000);
        EXPECT_EQ(p.AppID, 31);
        saveAs(folder.file("again.gtf"));
        ASSERT_TRUE(open(folder.file("again.gtf")));
    }
}

TEST_F(ProgramFiles, WhatAFullSheetWrites)
{
    // The sheets are filled in the model directly, bypassing the editor. Main index 0 keeps the
    // start block that SetUp drew, and subroutine 1 gets its own start block followed by waits.
    ProgramState &p = prog();
    GrafoRecord wait;
    wait.Type = 13; wait.Subtype = 10;
    for (int i = 1; i < kMainRecords; ++i)
        p.ProgGrafos[i] = wait;
    GrafoRecord subStart;
    subStart.Type = 17; subStart.Subtype = 13; subStart.Text = "S";
    p.SubGrafos[1][0] = subStart;
    for (int i = 1; i < kSubRecords; ++i)
        p.SubGrafos[1][i] = wait;
    const QByteArray b = serializeProgram();
    // A full main sheet and one full subroutine write 600 + 128 records, with no gap and no
    // padding between them.
    EXPECT_EQ(b.size(), 92 * (600 + 128));
    // A file of full sheets reads back whole, subroutine included.
    const auto image = parseProgramFile(b);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->records.size(), size_t(728));
}

// The largest program a file holds, 600 main blocks and eight subroutines of 128, of
// more looks than the store held before pictures were shared: it opens with every
// block drawn and no message.
TEST_F(ProgramFiles, AFullSizeProgramOpensWithEveryBlockDrawn)
{
    // Each picture of a list a dot of its own, so that blocks of other stacks differ.
    setPictureSource([](BlockList list, int index) {
        // Each picture is white with one black dot at (index, list), so pictures of different
        // lists or indexes never match and can't be shared by mistake.
        QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        img.setPixel(index, int(list), qRgb(0, 0, 0));
        return img;
    });
    // Decisions of every comparison between two operands, and calculations.
    std::vector<GrafoRecord> looks;
    // Every comparison subtype of both decision types, with 20 by 5 operand pairs, and every
    // calculation subtype with 5 by 5 operands, each a distinct look.
    for (int t : {Decision, DecisionInvertida})
        for (int st = CompIgual; st <= CompMenorIgual; ++st)
            for (int a1 = 1; a1 <= 20; ++a1)
                for (int a2 = 1; a2 <= 5; ++a2) {
                    GrafoRecord r;
                    r.Type = uint8_t(t); r.Subtype = uint8_t(st); r.Variant = CompVariable;
                    r.Arg1 = int16_t(a1); r.Arg2 = int16_t(a2); r.Text = "L";
                    looks.push_back(r);
                }
    for (int st = CalcMas; st <= CalcOExclusiva; ++st)
        for (int a1 = 1; a1 <= 5; ++a1)
            for (int a2 = 1; a2 <= 5; ++a2) {
                GrafoRecord r;
                r.Type = Calculo; r.Subtype = uint8_t(st); r.Variant = ArgVariable;
                r.Arg1 = int16_t(a1); r.Arg2 = int16_t(a2);
                looks.push_back(r);
            }
    // n runs through the looks in a cycle across all sheets, so once the blocks outnumber the
    // looks the looks repeat, and repeats should reuse a stored picture.
    size_t n = 0;
    GrafoRecord start;
    start.Type = Saltos; start.Subtype = InicioPrograma; start.Text = "Inicio";
    // The start block carries the default settings text, as a file written by the editor would.
    start.Payload = formatSettings(ProgramSettings{});
    QByteArray file = PackGrafoRecord(start);
    for (int i = 1; i < kMainCapacity; ++i)
        file += PackGrafoRecord(looks[n++ % looks.size()]);
    // Eight subroutines, the most a file holds; each starts with its own start block named S1 to
    // S8.
    for (int sub = 1; sub <= 8; ++sub) {
        GrafoRecord first;
        first.Type = Saltos; first.Subtype = InicioSubrutina; first.Text = QStringLiteral("S%1").arg(sub);
        file += PackGrafoRecord(first);
        for (int i = 1; i < kSubCapacity; ++i)
            file += PackGrafoRecord(looks[n++ % looks.size()]);
    }
    // 600 + 8 × 128 = 1624 records, or 149408 bytes, the maximum that the too-long message names.
    ASSERT_EQ(file.size(), 92 * (600 + 8 * 128));
    const QString path = folder.file("full.gtf");
    ASSERT_TRUE(common::writeWholeFile(path, file).ok());
    // With the program unchanged, the open asks no save question, so any message at all would be a
    // warning from the load.
    ed().ProgramChanged = false;
    ASSERT_TRUE(open(path));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(prog().ProgLength, 600);
    EXPECT_EQ(prog().SubroutineCount, 8);
    const EditorState &s = ed();
    // More looks than the 599 pictures of old, each stored once.
    EXPECT_GT(s.NextBufferImage - 1, 599);
    // No more than one picture per look, plus nine, which is as many as the sheets' start blocks.
    EXPECT_LE(s.NextBufferImage - 1, int(looks.size()) + 9);
    // Every block of all nine sheets must point at a stored picture; none is left blank for lack
    // of room.
    for (int sheet = 0; sheet <= 8; ++sheet)
        for (int i = 0; i < sheetLength(sheet); ++i) {
            const GrafoRecord &r = sheetRecord(sheet, i);
            ASSERT_TRUE(s.imlstBuffer.has(r.ImageIndex)) << sheet << " " << i;
        }
    // The last subroutine's last block, drawn as it looks.
    ed().GrafoBuffer = sheetRecord(8, 127);
    const int r = RenderGrafo(false);
    ASSERT_NE(r, 0);
    EXPECT_EQ(s.imlstBuffer.at(sheetRecord(8, 127).ImageIndex), s.imlstTemp.at(r));
}

TEST_F(ProgramFiles, RefusedFilesLeaveTheProgramAsItWas)
{
    // The program holds three blocks: the start block, a wait and a 17/12 block.
    append(13, 10, 10, 5);
    append(17, 12, 10, 0, 0, "x");
    // An unchanged program asks no save question, so each refused open must show exactly one box,
    // its error.
    ed().ProgramChanged = false;
    ed().ProgramTitle = "Actual.gtf";
    QFile empty(folder.file("empty.gtf"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A file cut to three records and 40 bytes.
    ASSERT_TRUE(common::writeWholeFile(folder.file("cut.gtf"), fixtureBytes("main_and_two_subs.gtf").left(316)).ok());
    // Content that isn't a program, nine subroutines, too many labels, an empty file, a missing
    // file, a trailing partial record and a cut file.
    const QString cases[] = {fixture("programs/not_a_program.gtf"), fixture("programs/nine_subroutines.gtf"),
                             fixture("programs/too_many_labels.gtf"), folder.file("empty.gtf"),
                             folder.file("missing.gtf"), fixture("programs/trailing_partial.gtf"),
                             folder.file("cut.gtf")};
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        msgs.shown.clear();
        const QByteArray before = serializeProgram();
        // The picture counter must not move, so a refused file stores no pictures.
        const int pictures = ed().NextBufferImage;
        EXPECT_FALSE(open(path));
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(serializeProgram(), before);
        EXPECT_EQ(prog().ProgLength, 3);
        EXPECT_EQ(ed().NextBufferImage, pictures);
        EXPECT_EQ(ed().ProgramTitle, QStringLiteral("Actual.gtf"));
        // Opening a missing file must not create it.
        EXPECT_FALSE(QFile::exists(folder.file("missing.gtf")));
    }
}

// A file without a header shows a cut only in its length: refused, the reason given.
TEST_F(ProgramFiles, ACutFileIsRefusedAsDamaged)
{
    const QByteArray whole = fixtureBytes("main_and_two_subs.gtf");
    // Three whole records plus 40 bytes, the whole fixture minus one byte, and one record plus one
    // byte; none of these is a multiple of 92.
    for (const qsizetype size : {qsizetype(316), qsizetype(whole.size() - 1), qsizetype(93)}) {
        SCOPED_TRACE(size);
        msgs.shown.clear();
        const QString path = folder.file("cut.gtf");
        ASSERT_TRUE(common::writeWholeFile(path, whole.left(size)).ok());
        EXPECT_FALSE(open(path));
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].text, QStringLiteral("No se pudo abrir el programa ") + path +
                                          QString::fromUtf8("\r\nEl archivo esta dañado o incompleto: su largo (") +
                                          QString::number(size) +
                                          QStringLiteral(" bytes) no es un numero entero de registros de 92 bytes."));
        // The program is still SetUp's start block alone.
        EXPECT_EQ(prog().ProgLength, 1);
    }
}

// A file longer than the largest program is refused by its length, before a record is
// read: one record more (the rest empty records, which reading skips), or a huge
// sparse file behind a sound start block.
TEST_F(ProgramFiles, AFileLongerThanAnyProgramIsRefused)
{
    append(13, 10, 10, 5);
    ed().ProgramChanged = true;
    const QByteArray start = fixtureBytes("start_only.gtf");
    // The first size is one record past the largest file. The second is 64 GiB, shifted in qint64
    // so the value 68719476736 doesn't overflow an int; the sparse file takes no real disk space.
    for (const qint64 size : {qint64(kMaxFileRecords + 1) * 92, qint64(64) << 30}) {
        SCOPED_TRACE(size);
        msgs.shown.clear();
        // The program is marked changed, so the save question comes first and No skips the save;
        // the error is the second box.
        msgs.answer(MsgAnswer::No);
        const QString path = folder.file("huge.gtf");
        ASSERT_TRUE(testing_support::sparseFile(path, start, size));
        const QByteArray before = serializeProgram();
        EXPECT_FALSE(open(path));
        ASSERT_EQ(msgs.shown.size(), 2);
        EXPECT_EQ(msgs.shown[1].text, QStringLiteral("No se pudo abrir el programa ") + path +
                                          QString::fromUtf8("\r\nEl archivo es demasiado largo: tiene %1 bytes, mas de los "
                                                            "149408 que puede tener.")
                                              .arg(size));
        EXPECT_EQ(serializeProgram(), before);
        // The refused open leaves the program marked changed, since its edits were neither saved
        // nor replaced.
        EXPECT_TRUE(ed().ProgramChanged);
    }
}

// A sheet longer than it can hold is refused by name, never cut: cutting it dropped
// every later sheet while the calls into them stayed.
TEST_F(ProgramFiles, OverfullSheetsAreRefusedByName)
{
    GrafoRecord start, wait, subStart;
    start.Type = 17; start.Subtype = 10; start.Text = "Inicio";
    wait.Type = 13; wait.Subtype = 10;
    subStart.Type = 17; subStart.Subtype = 13;
    // Builds one sheet: its first record, with the given name, followed by length - 1 waits.
    const auto sheet = [&](GrafoRecord first, const char *name, int length) {
        first.Text = QString::fromLatin1(name);
        QByteArray b = PackGrafoRecord(first);
        for (int i = 1; i < length; ++i)
            b += PackGrafoRecord(wait);
        return b;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    // A main sheet of 601, the second of three subroutines at 129 with sheets after it, and a
    // single subroutine of 201. The message numbers the subroutine and gives its name.
    const Case cases[] = {
        {"main sheet of 601", sheet(start, "Inicio", 601), "El Programa Principal tiene mas de 600 objetos."},
        {"second subroutine of 129", sheet(start, "Inicio", 3) + sheet(subStart, "Uno", 5) + sheet(subStart, "Dos", 129) +
                                         sheet(subStart, "Tres", 2),
         "La subrutina 2 (Dos) tiene mas de 128 objetos."},
        {"subroutine of 201", sheet(start, "Inicio", 2) + sheet(subStart, "Larga", 201), "La subrutina 1 (Larga) tiene mas de 128 objetos."},
    };
    // The program holds two blocks, the length that every refused open must leave.
    append(13, 10, 10, 5);
    ed().ProgramChanged = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = parseProgramFile(c.bytes);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error().text, QString::fromLatin1(c.message));
        const QString path = folder.file("overfull.gtf");
        ASSERT_TRUE(common::writeWholeFile(path, c.bytes).ok());
        msgs.shown.clear();
        const QByteArray before = serializeProgram();
        EXPECT_FALSE(open(path));
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(msgs.shown[0].text.endsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(serializeProgram(), before);
        EXPECT_EQ(prog().ProgLength, 2);
    }
}

// An open passes every record through the buffer: the records it empties, and the
// block committed after it, hold no payload of the program read before.
TEST_F(ProgramFiles, AfterAnOpenNoRecordInheritsAPayload)
{
    // The 0x5A byte marks payloads so that any copy left behind shows; one is in the buffer and
    // one in a record of subroutine 2.
    ed().GrafoBuffer.Payload.fill(0x5A);
    prog().SubGrafos[2][3].Payload.fill(0x5A);
    ClearWorkSpace();
    EXPECT_EQ(ed().GrafoBuffer.Payload[0], 0x5A); // the buffer itself keeps it
    // ClearWorkSpace must blank the payload of every record on every sheet, subroutine sheets
    // counted from 1.
    for (int i = 0; i < kMainRecords; ++i)
        ASSERT_EQ(prog().ProgGrafos[i].Payload, blankPayload()) << i;
    for (int n = 1; n < kSheets; ++n)
        for (int i = 0; i < kSubRecords; ++i)
            ASSERT_EQ(prog().SubGrafos[n][i].Payload, blankPayload()) << n << " " << i;

    ASSERT_TRUE(open(fixture("programs/start_only.gtf")));
    // A block committed from a reset buffer after the open is the one that could inherit a
    // payload.
    ResetGrafoBuffer();
    ed().GrafoBuffer.Type = Motores;
    ed().GrafoBuffer.Subtype = 10;
    CommitGrafo();
    const QByteArray saved = saveAs(folder.file("turn.gtf"));
    ASSERT_EQ(saved.size(), 2 * 92);
    // The second record's payload, from 92 + 28, is 64 blanks: no settings or marker bytes from
    // before.
    EXPECT_EQ(saved.mid(92 + 28, 64), QByteArray(64, ' '));
}

TEST_F(ProgramFiles, AcceptedEdgesOfTheChecks)
{
    // 201 labels on the main sheet is the most that is accepted; the too_many_labels fixture is
    // refused.
    ASSERT_TRUE(open(fixture("programs/labels_at_limit.gtf")));
    EXPECT_EQ(prog().LabelCount[0], 201);
    ASSERT_TRUE(open(fixture("programs/texts.gtf")));
    EXPECT_EQ(prog().ProgGrafos[1].Text, QStringLiteral("ab"));
    // A text of exactly ten characters is kept whole, with no cut and no trimming.
    EXPECT_EQ(prog().ProgGrafos[2].Text, QStringLiteral("abcdefghij"));
    EXPECT_EQ(prog().LabelNames[0][1].Name, QStringLiteral("ab"));
    // The description keeps a NUL, a 0xFF character and a U+20AC character from the text as they
    // were read, rather than stopping at the NUL.
    const QString sent = QString::fromUtf8("Enviar Texto: Señal") + QChar(0) + QChar(0xFF) + QChar(0x20AC) +
                         QStringLiteral(" [4]");
    EXPECT_EQ(prog().ProgGrafos[3].Description, sent);
}

TEST_F(ProgramFiles, DamagedCodesShowBlankCellsWithoutWarnings)
{
    // With empty icons shown, a block with no known picture would show a blank cell, the case this
    // test checks.
    ed().Config.ShowEmptyIcons = true;
    ASSERT_TRUE(open(fixture("programs/damaged_codes.gtf")));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(prog().ProgLength, 5);
    // Records 1 to 4 carry codes the editor doesn't know: each gets image index 0, a null picture
    // and no visible labels.
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(prog().ProgGrafos[c].ImageIndex, 0) << c;
        EXPECT_TRUE(ed().Grid.cells[c].picture.isNull()) << c;
        EXPECT_FALSE(ed().Grid.cells[c].one.visible || ed().Grid.cells[c].two.visible) << c;
    }
    EXPECT_EQ(prog().ProgGrafos[2].Description, QStringLiteral("")); // 13/40/10: no text, no suffix
}

TEST_F(ProgramFiles, AnOpenWarnsOnceOfBlocksWithoutCode)
{
    // A full main sheet: it scrolls 82 rows while it is read.
    for (int i = 1; i < kMainRecords; ++i)
        append(13, 10, 10, i % 9 + 1);
    const QString full = folder.file("lleno.gtf");
    saveAs(full);
    struct Case {
        const char *what;
        QString file;
        CodeSizeLookup sizes;
    };
    // A lookup where every size is 0, one with no code for type 13 (the waits), and one with no
    // code for type 10 in a file with subroutines.
    const Case cases[] = {
        {"a full sheet, a library that failed its check", full, [](int, int, int) { return 0; }},
        {"a full sheet, a library without code for waits", full,
         [](int t, int, int) { return t == 13 ? 0 : 4; }},
        {"two subroutines, a library without code for motors", fixture("programs/main_and_two_subs.gtf"),
         [](int t, int, int) { return t == 10 ? 0 : 4; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, since the open could change the setting.
        ed().Config.ShowEmptyIcons = true;
        setCodeSizeLookup(c.sizes);
        // A fresh log for each case, so the count covers only this open.
        ScriptedMessages boxes;
        ASSERT_TRUE(open(c.file));
        const auto noCode = std::count_if(boxes.shown.begin(), boxes.shown.end(), [](const auto &m) {
            return m.text == QStringLiteral("Esta funcion no Genera Codigo para este Ladrillo!");
        });
        // One warning per open, however many blocks lack code, and the flag that held it is
        // cleared afterwards.
        EXPECT_EQ(noCode, 1);
        EXPECT_FALSE(ed().Grid.emptyOnce);
    }
}

TEST_F(ProgramFiles, TheSaveQuestion)
{
    struct Case {
        const char *what;
        std::vector<MsgAnswer> answers;
        bool saveAsked;
        std::optional<QString> saveTo; // the save dialog's answer
        bool opens;
    };
    // No opens without saving. Yes followed by a cancelled save dialog, or by a save that fails
    // with its error box answered Ok, doesn't open. Yes followed by a saved file opens.
    const Case cases[] = {
        {"no", {MsgAnswer::No}, false, std::nullopt, true},
        {"yes, then the save is cancelled", {MsgAnswer::Yes}, true, std::nullopt, false},
        {"yes, then the save fails", {MsgAnswer::Yes, MsgAnswer::Ok}, true, QString("/nonexistent/dir/x.gtf"), false},
        {"yes, saved", {MsgAnswer::Yes}, true, folder.file("saved.gtf"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a two-block program marked changed, so the question is the first
        // box shown.
        resetProgramModel();
        append(13, 10, 10, 5);
        ed().ProgramChanged = true;
        ScriptedMessages answers;
        for (MsgAnswer a : c.answers)
            answers.answer(a);
        FakeFileChooser dialogs;
        // The save dialog's answer is queued first, and the open dialog's answer after it, in the
        // order the dialogs are shown.
        if (c.saveAsked)
            dialogs.result(c.saveTo);
        dialogs.result(fixture("programs/start_only.gtf"));
        EXPECT_EQ(OpenProgram(QString()), c.opens);
        // A completed open loads start_only, a single block; otherwise the two-block program
        // stays, still marked changed.
        EXPECT_EQ(prog().ProgLength, c.opens ? 1 : 2);
        EXPECT_EQ(ed().ProgramChanged, !c.opens);
        ASSERT_FALSE(answers.shown.isEmpty());
        EXPECT_EQ(answers.shown[0].text, QStringLiteral("Desea Guardar los Cambios Realizados en el Programa?"));
        EXPECT_EQ(answers.shown[0].title, QStringLiteral("Aviso"));
    }
}

TEST_F(ProgramFiles, SaveAsksForAFileUntilTheProgramHasOne)
{
    ed().ProgramChanged = true;
    files.result(folder.file("Primero"));
    // Nothing is written under the default name; the typed name, given the .gtf extension, becomes
    // the title and the caption.
    ASSERT_TRUE(SaveProgram(false)); // Guardar on a new program asks as Guardar Como does
    EXPECT_EQ(files.titles, QStringList{QStringLiteral("Guardar Programa Grafico")});
    EXPECT_FALSE(QFile::exists(common::programFile("Mi Programa.gtf")));
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("Primero.gtf"));
    EXPECT_EQ(ed().Grid.caption, QStringLiteral("Tarvok Lab 2.0 : Primero.gtf"));
    EXPECT_FALSE(ed().ProgramChanged);

    append(13, 10, 10, 5);
    // Once the program has a file, Guardar writes straight to it, and the dialog's title list
    // keeps one entry.
    ASSERT_TRUE(SaveProgram(false)); // now it writes without asking
    EXPECT_EQ(files.titles.size(), 1);
    // 184 bytes are two records: the start block and the wait just appended.
    EXPECT_EQ(common::readWholeFile(folder.file("Primero.gtf"))->size(), 184);

    // A longer earlier version leaves nothing behind.
    resetProgramModel();
    files.result(folder.file("Primero.gtf"));
    msgs.answer(MsgAnswer::Yes);
    ASSERT_TRUE(SaveProgram(true));
    EXPECT_EQ(common::readWholeFile(folder.file("Primero.gtf"))->size(), 92);
}

// One question before a file is replaced, in the application's words, for the name that
// will really be written: typed with ".gtf" or without it, on every path through the dialog.
TEST_F(ProgramFiles, ASaveDialogAsksForTheNameReallyWritten)
{
    struct Case {
        const char *what;
        const char *typed;
        std::vector<MsgAnswer> answers; // to the replace question, if it comes
        bool asked;
        bool replaced;
    };
    // The question is checked with and without ".gtf" typed: No, the default (no scripted answer,
    // so No), and Yes. A name with no file behind it asks nothing.
    const Case cases[] = {
        {"No, then the dialog is cancelled", "victim", {MsgAnswer::No}, true, false},
        {"the default answer is No", "victim", {}, true, false},
        {"Yes", "victim", {MsgAnswer::Yes}, true, true},
        {"typed whole, the default answer", "victim.gtf", {}, true, false},
        {"typed whole, No", "victim.gtf", {MsgAnswer::No}, true, false},
        {"typed whole, Yes", "victim.gtf", {MsgAnswer::Yes}, true, true},
        {"no such file", "other", {}, false, true},
    };
    // Bytes that no program write would produce, so an untouched victim file is easy to tell
    // apart.
    const QByteArray older("older bytes of someone else's program");
    // Guardar Como and the toolbar's Guardar; the first Guardar of a new program.
    for (const bool saveAs : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (saveAs ? " (Guardar Como)" : " (Guardar)"));
            resetProgramModel();
            ed().ProgramChanged = true;
            ASSERT_TRUE(common::writeWholeFile(folder.file("victim.gtf"), older).ok());
            // other.gtf is removed first, so the "no such file" case never meets a file left by an
            // earlier round.
            QFile::remove(folder.file("other.gtf"));
            ScriptedMessages answers;
            for (MsgAnswer a : c.answers)
                answers.answer(a);
            FakeFileChooser dialogs;
            dialogs.result(folder.file(QString::fromLatin1(c.typed)));
            // After No, the dialog comes back, and this cancel ends the save.
            dialogs.result(std::nullopt); // the dialog shown again after No
            EXPECT_EQ(SaveProgram(saveAs), c.replaced);
            const QString written = withGtfExtension(folder.file(QString::fromLatin1(c.typed)));
            if (c.asked) {
                ASSERT_EQ(answers.shown.size(), 1);
                EXPECT_EQ(answers.shown[0].title, QStringLiteral("Aviso"));
                EXPECT_EQ(answers.shown[0].text, QStringLiteral("El archivo ") + QFileInfo(written).fileName() +
                                                     QString::fromUtf8(" ya existe.\r\n¿Desea reemplazarlo?"));
                // Both the title and the default-No buttons are checked, so a box that only looks
                // the same doesn't pass.
                EXPECT_EQ(answers.shown[0].buttons, common::MsgButtons::YesNoDefaultNo);
            } else {
                EXPECT_TRUE(answers.shown.isEmpty());
            }
            if (!c.replaced) {
                // The dialog comes back with the name as typed, and its cancel saves nothing.
                ASSERT_EQ(dialogs.starts.size(), 2);
                EXPECT_EQ(dialogs.starts[1], folder.file(QString::fromLatin1(c.typed)));
                EXPECT_TRUE(ed().ProgramChanged);
            }
            // The "other" case writes a file, but not the victim, which must then still hold its
            // older bytes.
            const bool victimReplaced = c.replaced && written == folder.file("victim.gtf");
            EXPECT_EQ(common::readWholeFile(folder.file("victim.gtf")) == older, !victimReplaced);
            if (c.replaced) {
                EXPECT_EQ(common::readWholeFile(written)->size(), 92);
            }
        }
    }
}

// Two windows on one file: before Guardar replaces it, the file must still hold what
// this window last read or wrote; else the user is asked, and No (the default) keeps
// the other window's work.
TEST_F(ProgramFiles, AFileSavedElsewhereIsNotReplacedUnasked)
{
    // What another window does to the file between this window's last open or save and this save.
    enum Elsewhere { Untouched, SavedOver, Removed };
    struct Case {
        const char *what;
        Elsewhere elsewhere;
        bool saveAs; // the toolbar's Guardar, to the same file
        std::optional<MsgAnswer> answer;
        bool asked;
        bool written;
    };
    const Case cases[] = {
        {"untouched", Untouched, false, std::nullopt, false, true},
        {"saved over, default answer", SavedOver, false, std::nullopt, true, false},
        {"saved over, No", SavedOver, false, MsgAnswer::No, true, false},
        {"saved over, Yes", SavedOver, false, MsgAnswer::Yes, true, true},
        {"saved over, toolbar's Guardar", SavedOver, true, std::nullopt, true, false},
        {"removed", Removed, false, std::nullopt, false, true},
    };
    const QString path = folder.file("Compartido.gtf");
    const QByteArray theirs = fixtureBytes("main_and_two_subs.gtf");
    // The file's record of what this window holds must be kept both by an open and by a save of
    // its own.
    for (const bool afterOwnSave : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (afterOwnSave ? ", after a save of its own" : ", after Abrir"));
            // Each round starts again from start_only on disk, opened unchanged, so the file
            // matches what this window read.
            ASSERT_TRUE(common::writeWholeFile(path, fixtureBytes("start_only.gtf")).ok());
            ed().ProgramChanged = false;
            ASSERT_TRUE(open(path));
            append(13, 10, 10, 5);
            if (afterOwnSave) {
                ASSERT_TRUE(SaveProgram(false));
                append(13, 10, 10, 6);
            }
            ed().ProgramChanged = true;
            if (c.elsewhere == SavedOver) {
                ASSERT_TRUE(common::writeWholeFile(path, theirs).ok());
            } else if (c.elsewhere == Removed) {
                ASSERT_TRUE(QFile::remove(path));
            }
            msgs.shown.clear();
            // Guardar Como asks first, as for every file that is there.
            if (c.saveAs) {
                files.result(path);
                msgs.answer(MsgAnswer::Yes);
            }
            if (c.answer)
                msgs.answer(*c.answer);
            EXPECT_EQ(SaveProgram(c.saveAs), c.written);
            if (c.asked) {
                // Guardar Como shows the replace question and then the changed-elsewhere one;
                // Guardar shows only the latter.
                ASSERT_EQ(msgs.shown.size(), c.saveAs ? 2 : 1);
                if (c.saveAs) {
                    EXPECT_EQ(msgs.shown[0].text,
                              QString::fromUtf8("El archivo Compartido.gtf ya existe.\r\n¿Desea reemplazarlo?"));
                }
                EXPECT_EQ(msgs.shown.back().title, QStringLiteral("Aviso"));
                EXPECT_EQ(msgs.shown.back().text,
                          QStringLiteral("El archivo ") + path +
                              QString::fromUtf8(" cambió desde que se abrió o guardó en esta ventana (quizás otra "
                                                "ventana lo guardó).\r\n¿Desea reemplazarlo?"));
                EXPECT_EQ(msgs.shown.back().buttons, common::MsgButtons::YesNoDefaultNo);
            } else {
                EXPECT_TRUE(msgs.shown.isEmpty());
            }
            // Only the saved-over cases can go unwritten, so the file then still holds the other
            // window's bytes.
            EXPECT_EQ(common::readWholeFile(path), c.written ? serializeProgram() : theirs);
            EXPECT_EQ(ed().ProgramChanged, !c.written);
            // Once written, the file is this window's again.
            if (c.written) {
                // After the write, the file matches this window again, so a further Guardar asks
                // nothing.
                append(13, 10, 10, 7);
                msgs.shown.clear();
                EXPECT_TRUE(SaveProgram(false));
                EXPECT_TRUE(msgs.shown.isEmpty());
            }
        }
    }
    // Guardar Como onto another program asks only whether to replace a file that is there.
    ASSERT_TRUE(common::writeWholeFile(folder.file("Otro.gtf"), theirs).ok());
    msgs.shown.clear();
    files.result(folder.file("Otro.gtf"));
    msgs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(SaveProgram(true));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8("El archivo Otro.gtf ya existe.\r\n¿Desea reemplazarlo?"));
}

TEST_F(ProgramFiles, AFailedSaveIsShownAndKeepsTheChange)
{
    ed().ProgramChanged = true;
    const QString path = ed().ProgramPath;
    files.result(QStringLiteral("/nonexistent/dir/x.gtf"));
    EXPECT_FALSE(SaveProgram(true));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(ed().ProgramChanged);
    // A failed save keeps the old path instead of taking the one that couldn't be written.
    EXPECT_EQ(ed().ProgramPath, path);
}

// A full disk: Guardar and Guardar Como keep the older file byte for byte, say so, and
// leave the program marked changed, so that a following Nuevo still asks.
TEST_F(ProgramFiles, ASaveOnAFullDiskKeepsTheOlderFile)
{
    const QString path = folder.file("Mio.gtf");
    // A one-record file saved first, which the failed saves must leave byte for byte.
    const QByteArray older = saveAs(path);
    ASSERT_EQ(older.size(), 92);
    append(13, 10, 10, 5);
    ed().ProgramChanged = true;
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs);
        msgs.shown.clear();
        if (saveAs) {
            files.result(path);
            msgs.answer(MsgAnswer::Yes); // to "ya existe"
        }
        bool saved = true;
        {
            // The limit of 40 bytes, less than one record, lasts only for this save, so the file
            // can still be read back after it.
            testing_support::FileSizeLimit full(40);
            saved = SaveProgram(saveAs);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(common::readWholeFile(path), older);
        // Guardar Como shows its replace question before the error; Guardar shows only the error.
        ASSERT_EQ(msgs.shown.size(), saveAs ? 2 : 1);
        EXPECT_EQ(msgs.shown.back().title, QStringLiteral("Error"));
        EXPECT_TRUE(msgs.shown.back().text.startsWith(QStringLiteral("No se pudo guardar el programa en ") + path));
        EXPECT_TRUE(ed().ProgramChanged);
    }
}

// A folder whose sync fails after the rename: the file holds the program, so the save
// says so instead of "not saved", the program is saved, and the next Guardar asks
// nothing about another window.
TEST_F(ProgramFiles, AFolderThatCannotBeSyncedStillSavesTheProgram)
{
    const QString path = folder.file("Mio.gtf");
    saveAs(path);
    append(13, 10, 10, 5);
    ed().ProgramChanged = true;
    msgs.shown.clear();
    bool saved = false;
    {
        // Syncing the folder fails with EIO only within this scope; the message carries the
        // system's text for that error.
        const testing_support::FolderSyncFailure failing(EIO);
        saved = SaveProgram(false);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(common::readWholeFile(path), serializeProgram());
    // The file holds the program, so the save counts as done and the program is no longer marked
    // changed.
    EXPECT_FALSE(ed().ProgramChanged);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(msgs.shown[0].icon, common::MsgIcon::Exclamation);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("El archivo %1 se guardo, pero no se pudo confirmar que quedara "
                                                  "grabado en el disco: Error de lectura o escritura en el disco")
                                      .arg(path));
    // The next Guardar finds the file as this window left it, so it asks nothing about another
    // window.
    append(13, 10, 10, 6);
    ed().ProgramChanged = true;
    msgs.shown.clear();
    EXPECT_TRUE(SaveProgram(false));
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(common::readWholeFile(path), serializeProgram());
}

TEST_F(ProgramFiles, NamesFromTheExampleList)
{
    // The example list names files in the programs folder, which here is the temporary folder.
    QFile::copy(fixture("programs/start_only.gtf"), folder.file("Ejemplo1.gtf"));
    ASSERT_TRUE(OpenProgram(QStringLiteral("Ejemplo1.gtf")));
    // A name given to OpenProgram opens that file directly, with no dialog shown.
    EXPECT_TRUE(files.titles.isEmpty());
    EXPECT_EQ(ed().ProgramTitle, QStringLiteral("Ejemplo1.gtf"));
    EXPECT_EQ(ed().ProgramPath, folder.file("Ejemplo1.gtf"));

    QDir(folder.path()).mkdir("sub");
    QFile::copy(fixture("programs/start_only.gtf"), folder.file("sub/x.gtf"));
    append(13, 10);
    // Names that leave the folder are refused with one box, and the two-block program stays.
    for (const char *name : {"sub/x.gtf", "../x.gtf"}) {
        msgs.shown.clear();
        EXPECT_FALSE(OpenProgram(QString::fromUtf8(name)));
        EXPECT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(prog().ProgLength, 2);
    }
}

TEST_F(ProgramFiles, ACancelledOpenDialogChangesNothing)
{
    append(13, 10);
    ed().ProgramChanged = true;
    // No to the save question, and then the open dialog is cancelled.
    msgs.answer(MsgAnswer::No);
    files.result(std::nullopt);
    EXPECT_FALSE(OpenProgram(QString()));
    EXPECT_EQ(prog().ProgLength, 2);
    // The cancelled open keeps the unsaved edits marked as changed.
    EXPECT_TRUE(ed().ProgramChanged);
}

} // namespace
