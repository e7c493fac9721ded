// The draft templates of our compile library: every key the generator can look up
// has a template, each template's FSIZE is the bytes its instructions take, and no
// line would act as a library key when the loader reads it.
#include "textlibrary.h"

#include "common/textfile.h"
#include "editor/model.h"
#include "toolchain/expander.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace toolchain;

namespace {

// A failed open is recorded as a test failure, and the empty result then stops FileShape at its
// emptiness check.
QByteArray draftBytes()
{
    QFile f(QStringLiteral(TARVOK_RESOURCES "/templates-draft.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The size charged to an instruction whose declared argument type is the key; instructionSizes
// looks each mnemonic's type up here.
const std::map<QByteArray, int> kArgTypeSize = {
    {"ARGVOID", 1}, {"ARGTWOBYTESVOID", 2}, {"ARGADDR", 2}, {"ARGINVARADDREEP", 2}, {"ARGINVARADDRRAM", 2},
    {"ARGINVAR", 1}, {"ARGOUTVAR", 2}, {"ARGTWOVARS", 2}, {"ARGBIT", 2}, {"ARGINCST", 1},
    {"ARGOUTCST", 2}, {"ARGINVAROUTCST", 2}, {"ARGQUADCST", 5}, {"ARGINVARADDR", 2}, {"ARG6BITCST", 2},
    {"ARGTWOBYTESADDR", 3}, {"ARGTWOVARCST", 3}, {"ARGTWOINVARADDR", 3}, {"ARGDBLCODEVOID", 2},
    {"ARGDBLCODEADDR", 3}, {"ARGDBLCODECST", 3}, {"ARGDBLCODEVAR", 2}, {"ARGMTIME", 2},
};

// Words the loader reads as library keys at the start of a line. Inside a template body only FSIZE
// may begin a line, and no mnemonic may share one of these names.
const QByteArrayList kLibraryKeys = {"MOD", "HLP", "FSIZE", "FIXHEAD", "DEFAULT", "BRICKMODEL", "BRICKMEM",
                                     "ZEMOBYTECODE", "SETVERSION", "LIBVERSION", "BEGINSET", "SET",
                                     "MACTION", "MTIME", "END"};

// Mnemonic -> bytes, from the list at the top of the file.
std::map<QByteArray, int> instructionSizes(const QByteArray &bytes)
{
    std::map<QByteArray, int> sizes;
    for (const QByteArray &line : bytes.split('\n')) {
        // Only ";@ " lines declare an instruction: the first word is the mnemonic and the second
        // its argument type, so ";@ HALT ARGVOID" maps HALT to 1. An unknown type fails here and
        // stores 0, so the size sums below also fail for it.
        if (!line.startsWith(";@ "))
            continue;
        const QByteArrayList w = line.mid(3).simplified().split(' ');
        EXPECT_TRUE(kArgTypeSize.count(w.value(1))) << line.constData();
        sizes[w.value(0)] = kArgTypeSize.count(w.value(1)) ? kArgTypeSize.at(w.value(1)) : 0;
    }
    return sizes;
}

// Covers each Type/Subtype/Variant the generator can ask for, plus the header and DEFAULT keys.
// The loops add up to 142 block keys, 144 in all, and EveryKeyExpandsToItsSize checks that total.
std::vector<TemplateKey> lookedUpKeys()
{
    std::vector<TemplateKey> k;
    auto add = [&](int t, int s, std::initializer_list<int> vs) {
        for (int v : vs)
            k.push_back({t, s, v});
    };
    for (int s : {10, 11, 17})
        add(10, s, {10, 11, 12});
    for (int s = 12; s <= 15; ++s)
        add(10, s, {13, 14});
    add(10, 16, {10});
    add(11, 10, {10, 12, 13});
    add(11, 11, {10, 11, 12, 13});
    add(11, 12, {10, 11, 14, 16, 17});
    add(11, 13, {10, 15});
    add(12, 10, {10, 11});
    add(12, 11, {10});
    add(12, 12, {10, 12});
    add(12, 13, {10, 13});
    add(12, 14, {12});
    for (int s : {10, 11, 17, 18})
        add(13, s, {10, 11});
    for (int s = 12; s <= 16; ++s)
        add(13, s, {12, 13});
    // Subtype 12 of type 13 also has variants 14 and 15, besides the 12 and 13 the loop gave it.
    add(13, 12, {14, 15});
    for (int s = 10; s <= 14; ++s)
        add(14, s, {11, 12});
    add(14, 15, {11, 12, 13});
    for (int t : {15, 16}) {
        for (int s = 10; s <= 15; ++s)
            add(t, s, {10, 11});
        for (int s = 16; s <= 20; ++s)
            add(t, s, {10});
        // For both types, subtype 16 gets variant 11 on top of the variant 10 added by the loop
        // above.
        add(t, 16, {11});
    }
    add(15, 21, {11});
    add(17, 10, {10, 11});
    for (int s = 11; s <= 15; ++s)
        add(17, s, {10});
    add(17, 16, {10, 11, 12, 13, 14});
    for (int t : {18, 19}) {
        for (int s = 10; s <= 17; ++s)
            add(t, s, {10});
        add(t, 18, {11, 12});
    }
    k.push_back(HeaderKey);
    k.push_back(DefaultKey);
    return k;
}

// Arg2 is 300 for types 18 and up, 129 for 11/13 and 2 otherwise. Type 10 gets the text "AB", type
// 11 "A-C" and every other type "Fin". Payload bytes are 0, 40, 80, 120, 160, 200.
editor::GrafoRecord representative(TemplateKey key)
{
    editor::GrafoRecord r;
    r.Type = static_cast<uint8_t>(key.Type);
    r.Subtype = static_cast<uint8_t>(key.Subtype);
    r.Variant = static_cast<uint8_t>(key.Variant);
    r.Arg1 = 1;
    r.Arg2 = key.Type >= 18 ? 300 : key.Type == 11 && key.Subtype == 13 ? 129 : 2;
    r.Result = 1;
    r.Text = key.Type == 10 ? QStringLiteral("AB") : key.Type == 11 ? QStringLiteral("A-C") : QStringLiteral("Fin");
    for (int i = 0; i < 6; ++i)
        r.Payload[i] = static_cast<uint8_t>(i * 40);
    return r;
}

TEST(TemplatesDraft, FileShape)
{
    const QByteArray bytes = draftBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Equal counts of CR LF, LF and CR mean every line ends in CR LF, with no stray CR or LF.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    // True between a "{" line and the next "}" line; only those lines are template bodies, and
    // lines starting with ';' among them are skipped.
    bool inTemplate = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QByteArray first = line.split(' ').value(0).toUpper();
        if (line == "{") {
            inTemplate = true;
            continue;
        }
        if (line == "}") {
            inTemplate = false;
            continue;
        }
        if (!inTemplate || line.startsWith(';'))
            continue;
        // A body line whose uppercased first word is a library key other than FSIZE would be read
        // by the loader as the start of a new entry.
        EXPECT_FALSE(kLibraryKeys.contains(first) && first != "FSIZE") << raw.constData();
        EXPECT_FALSE(line.contains('{') || line.contains('}') || line.contains('\t')) << raw.constData();
    }
    // Declared mnemonics must be uppercase and must not share a name with a library key or with
    // the directives ORG, END, DB, DW, DDW or DS.
    for (const auto &[name, size] : instructionSizes(bytes)) {
        EXPECT_EQ(name, name.toUpper());
        EXPECT_FALSE(kLibraryKeys.contains(name)) << name.constData();
        for (const char *directive : {"ORG", "END", "DB", "DW", "DDW", "DS"})
            EXPECT_NE(name, QByteArray(directive));
    }
}

TEST(TemplatesDraft, EveryKeyExpandsToItsSize)
{
    editor::resetEditorState();
    resetExpandState();
    // TextLibrary turns each "\n" into CR LF, so the file's CR LF must first become LF; otherwise
    // every line would end in CR CR LF.
    const testing_support::TextLibrary lib(draftBytes().replace("\r\n", "\n"));
    const std::map<QByteArray, int> sizes = instructionSizes(lib.bytes());
    // An operand must be a number with an optional fraction, one of the colour names, a C<digit>_
    // label, Fin or an _AutoLabel; anything else fails the expansion check.
    static const QRegularExpression operandShape(
        QStringLiteral("^(\\d+(\\.\\d+)?|VRoja|VAzul|VVerde|VRosa|VNaranja|C\\d_\\w+|Fin|_AutoLabel\\d+)$"));
    const std::vector<TemplateKey> keys = lookedUpKeys();
    // 118 block kinds, 4 light substitutes, 20 path steps, the header and DEFAULT.
    EXPECT_EQ(keys.size(), 144u);
    for (const TemplateKey key : keys) {
        SCOPED_TRACE(testing::Message() << key.Type << " " << key.Subtype << " " << key.Variant);
        // Zero means the draft has no template for this key.
        ASSERT_NE(lib.codeIndex(key), 0);
        const editor::GrafoRecord r = representative(key);
        const QByteArray text = ExpandTemplate(lib, lib.codeIndex(key), r, 0);
        int bytes = 0;
        // Only lines starting with a blank count as instructions, so labels in column one add
        // nothing. "    DB 1,2,3" adds 3, "    ORG 0" adds 0, and any other mnemonic adds its
        // declared size.
        for (const QByteArray &line : text.split('\n')) {
            if (!line.startsWith(' ') || line.trimmed().isEmpty())
                continue;
            const QByteArray body = line.trimmed();
            const qsizetype blank = body.indexOf(' ');
            const QByteArray mnemonic = blank < 0 ? body : body.left(blank);
            const QByteArrayList operands =
                blank < 0 ? QByteArrayList() : body.mid(blank + 1).split(',');
            for (const QByteArray &op : operands)
                EXPECT_TRUE(operandShape.match(QString::fromLatin1(op.trimmed())).hasMatch()) << line.constData();
            if (mnemonic == "ORG")
                continue;
            if (mnemonic == "DB") {
                bytes += static_cast<int>(operands.size());
                continue;
            }
            ASSERT_TRUE(sizes.count(mnemonic)) << mnemonic.constData();
            bytes += sizes.at(mnemonic);
        }
        // The summed bytes must equal the template's FSIZE.
        EXPECT_EQ(bytes, lib.funcSize(key)) << text.constData();
        // Types 10..16 must emit code; other types may have an FSIZE of 0.
        if (key.Type >= 10 && key.Type <= 16) {
            EXPECT_GT(lib.funcSize(key), 0);
        }
    }
}

} // namespace
