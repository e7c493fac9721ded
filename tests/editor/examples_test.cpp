// The example list zk_list1.txt as the start-up reads it, the click's name rule and the
// program help's state.
#include "editor/examples.h"

#include "common/services.h"
#include "support/fakes.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace editor;

namespace {

// One entry the parser is expected to store: its list number (0 to 10 in these tables), its file,
// help and caption fields, each compared as a Latin-1 string.
struct Entry {
    int list;
    const char *file;
    const char *help;
    const char *caption;
};

// Builds count well-formed lines for one list, each "<list byte> progN.gtf%void%PN\r\n"; for
// example entries(3, 2) gives "3 prog0.gtf%void%P0\r\n3 prog1.gtf%void%P1\r\n". The list byte is
// '0' + list, so list 10 is written as ':'.
QByteArray entries(int list, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += char('0' + list) + QByteArray(" prog") + QByteArray::number(i) + ".gtf%void%P" +
             QByteArray::number(i) + "\r\n";
    return b;
}

} // namespace

// The cases show the format: the first byte is the list, the second is skipped whatever it is, and
// '%' splits file, help and caption. Only CRLF ends a caption, and a '%' where a line would start
// ends the list. A list byte below '0' or above ':' stops reading at that entry. A line cut short
// keeps the fields read so far. Bytes such as \xf1 are kept as Latin-1.
TEST(ExampleList, ReadsEntriesUntilItsEndOrAStop)
{
    const struct {
        const char *what;
        QByteArray bytes;
        std::vector<Entry> stored;
        // The 1-based number of the entry that stopped reading; empty when the bytes ran out or
        // the end mark was reached.
        std::optional<int> stoppedAt;
    } cases[] = {
        {"empty", "", {}, {}},
        {"two bytes", "0 ", {}, {}},
        {"percent first", "%0 a.gtf%b.txt%C\r\n%", {}, {}},
        {"two lists and the end mark",
         "0 uno.gtf%uno.txt%Uno\r\n9-dos.gtf%VOID%Dos \xf1\r\n%",
         {{0, "uno.gtf", "uno.txt", "Uno"}, {9, "dos.gtf", "VOID", "Dos \xf1"}},
         {}},
        {"no end mark", "3 t.gtf%h.txt%Tres\r\n", {{3, "t.gtf", "h.txt", "Tres"}}, {}},
        {"colon is list 10, lists 4..8 too", ":xa.gtf%b%Diez\r\n5xc.gtf%d%Cinco\r\n%",
         {{10, "a.gtf", "b", "Diez"}, {5, "c.gtf", "d", "Cinco"}},
         {}},
        {"a list beyond 10 stops there", "1 a.gtf%b%Uno\r\nA c.gtf%d%Mal\r\n2 e.gtf%f%Dos\r\n",
         {{1, "a.gtf", "b", "Uno"}},
         2},
        {"a byte below 0 stops", "/ a.gtf%b%X\r\n", {}, 1},
        {"truncated in its help name", "0 uno.gtf%uno.txt%Uno\r\n1 dos.gtf%ay", {{0, "uno.gtf", "uno.txt", "Uno"}, {1, "dos.gtf", "ay", ""}}, {}},
        {"truncated in its caption", "2 a.gtf%b.txt%Cap", {{2, "a.gtf", "b.txt", "Cap"}}, {}},
        {"LF-only lines run the caption on", "0 a.gtf%b%Uno\n0 c.gtf%d%Dos\r\n%",
         {{0, "a.gtf", "b", "Uno\n0 c.gtf%d%Dos"}},
         {}},
    };
    // The counts of all lists must add up to the expected entries, so no extra entry can hide in a
    // list the case does not name.
    for (const auto &c : cases) {
        const ExampleList l = parseExampleList(c.bytes);
        int total = 0;
        for (int n : l.counts)
            total += n;
        EXPECT_EQ(total, int(c.stored.size())) << c.what;
        // The next index to check in each list, so entries of one list are matched in file order
        // even when other lists' entries come between them.
        std::array<int, kExampleLists> seen{};
        for (const Entry &e : c.stored) {
            const int n = seen[e.list]++;
            EXPECT_EQ(l.ExampleFiles[e.list][n], QString::fromLatin1(e.file)) << c.what;
            EXPECT_EQ(l.ExampleHelps[e.list][n], QString::fromLatin1(e.help)) << c.what;
            EXPECT_EQ(l.captions[e.list][n], QString::fromLatin1(e.caption)) << c.what;
        }
        EXPECT_EQ(l.stoppedAt, c.stoppedAt) << c.what;
    }
}

// The cases give each list's capacity: lists 0 and 3 hold 8, list 9 holds 13, lists 4 and 10 hold
// 15. An entry beyond the capacity is a stop, just like a malformed one.
TEST(ExampleList, ListsStopAtWhatTheirMenuHolds)
{
    const struct {
        int list;
        int entries;
        int kept;
    } cases[] = {{0, 8, 8}, {0, 9, 8}, {3, 9, 8}, {9, 13, 13}, {9, 14, 13}, {4, 15, 15}, {4, 16, 15}, {10, 16, 15}};
    for (const auto &c : cases) {
        // For {0, 9, 8}: nine list-0 lines, one list-1 line, then '%'. The ninth line stops
        // reading with stoppedAt 9, so counts[1] stays 0.
        const ExampleList l = parseExampleList(entries(c.list, c.entries) + entries(1, 1) + "%");
        EXPECT_EQ(l.counts[c.list], c.kept) << c.list << " " << c.entries;
        const bool stops = c.entries > c.kept;
        EXPECT_EQ(l.stoppedAt.has_value(), stops) << c.list << " " << c.entries;
        if (stops) {
            EXPECT_EQ(*l.stoppedAt, c.entries);
        }
        // Nothing after the stop is read.
        EXPECT_EQ(l.counts[1], stops ? 0 : 1);
    }
}

// Button 3 shows list 9 and button 4 list 3. Lists 4 to 8 and 10 have no menu, so their entries
// are parsed but never offered.
TEST(ExampleList, MenusAndButtonsArePaired)
{
    const struct {
        int button;
        const char *menu;
        int list;
    } cases[] = {{0, "mnuProgLumpo", 0}, {1, "mnuProgDravik", 1}, {2, "mnuProgFenwal", 2},
                 {3, "mnuProgEjemplos", 9}, {4, "mnuProgTrasko", 3}};
    for (const auto &c : cases) {
        EXPECT_STREQ(exampleMenuOfButton(c.button).menu, c.menu);
        EXPECT_EQ(exampleMenuOfButton(c.button).list, c.list);
        // The two lookups must return the very same object, not merely equal fields.
        EXPECT_EQ(exampleMenuOfList(c.list), &exampleMenuOfButton(c.button));
    }
    for (int list : {4, 5, 6, 7, 8, 10})
        EXPECT_EQ(exampleMenuOfList(list), nullptr) << list;
}

// The cases show the rules. Opening counts the untrimmed length, so " abcd " (six) opens and
// "a.gtf" (five) does not. Help needs more than four characters once trimmed and not VOID in any
// case, so " VOID2" names a help. A name is plain only if it is non-empty and has no '/', '\\' or
// ':'.
TEST(ExampleNames, ClickHelpAndSafetyRules)
{
    const struct {
        const char *name;
        bool opens;   // six characters or more
        bool help;    // more than four once trimmed, not VOID
        bool plain;   // a file of the program folder
    } cases[] = {
        {"a.gtf", false, true, true},
        {"ab.gtf", true, true, true},
        {"void", false, false, true},
        {"VoId", false, false, true},
        {" abcd ", true, false, true},
        {"a.txt", false, true, true},
        {" VOID2", true, true, true},
        {"", false, false, false},
        {"/etc/passwd", true, true, false},
        {"../fuera.gtf", true, true, false},
        {"sub/dir.gtf", true, true, false},
        {"sub\\dir.gtf", true, true, false},
        {"C:prog.gtf", true, true, false},
    };
    for (const auto &c : cases) {
        const QString n = QString::fromLatin1(c.name);
        EXPECT_EQ(opensExample(n), c.opens) << c.name;
        EXPECT_EQ(namesHelp(n), c.help) << c.name;
        EXPECT_EQ(isPlainExampleName(n), c.plain) << c.name;
    }
}

// The name is trimmed and bytes are decoded as Latin-1 (\xed becomes í) with CRLF kept. An empty
// file gives an empty string, not a failure, while a missing or non-plain name fails.
TEST(ExampleNames, HelpTextIsTheFileWithItsLineEnds)
{
    testing_support::TempProgramFolder folder;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(folder.file(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("ayuda.txt", "L\xednea 1\r\nL\xednea 2\r\n");
    write("vacia.txt", "");
    EXPECT_EQ(readHelpText(QStringLiteral(" ayuda.txt ")), QStringLiteral("Línea 1\r\nLínea 2\r\n"));
    EXPECT_EQ(readHelpText(QStringLiteral("vacia.txt")), QString());
    EXPECT_FALSE(readHelpText(QStringLiteral("falta.txt")));
    EXPECT_FALSE(readHelpText(QStringLiteral("../ayuda.txt")));

    // Far longer than a help text can be: refused unread.
    ASSERT_TRUE(testing_support::sparseFile(folder.file("enorme.txt"), "Ayuda\r\n", kMaxHelpTextBytes + 1));
    // The sparse file claims kMaxHelpTextBytes + 1 bytes without writing them. The message states
    // both sizes, 1048577 against a limit of 1048576.
    const common::FileResult<QString> huge = readHelpText(QStringLiteral("enorme.txt"));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().text,
              QString::fromUtf8("El archivo es demasiado largo: tiene 1048577 bytes, mas de los 1048576 que puede tener."));
}
