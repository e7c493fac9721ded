// zk_list1.txt and the example help texts, as another program folder may hold them.
// The list keeps every entry read before a stop and no more than a menu holds; the
// entries written out again read back the same; a name that passes as plain stays in
// the program folder; a help text keeps its bytes.
#include "support.h"

#include "common/codepage.h"
#include "common/services.h"
#include "editor/examples.h"

#include <QDir>

using editor::ExampleList;
using editor::kExampleItems;
using editor::kExampleLists;

namespace {

bool sameEntries(const ExampleList &a, const ExampleList &b)
{
    return a.counts == b.counts && a.ExampleFiles == b.ExampleFiles && a.ExampleHelps == b.ExampleHelps &&
           a.captions == b.captions;
}

// The entries list by list, in the list's own form.
QByteArray written(const ExampleList &l)
{
    QByteArray out;
    for (int list = 0; list < kExampleLists; ++list)
        for (int n = 0; n < l.counts[list]; ++n)
            out += char('0' + list) + QByteArray(" ") + common::toAnsi(l.ExampleFiles[list][n]) + '%' +
                   common::toAnsi(l.ExampleHelps[list][n]) + '%' + common::toAnsi(l.captions[list][n]) + "\r\n";
    return out;
}

void checkName(const QString &name)
{
    if (!editor::isPlainExampleName(name)) {
        FUZZ_CHECK(!editor::readHelpText(name).ok());
        return;
    }
    const QString folder = QDir::cleanPath(common::programFolder());
    const QString path = QDir::cleanPath(common::programFile(name.trimmed()));
    FUZZ_CHECK(path == folder || (path.startsWith(folder + u'/') && !path.mid(folder.size() + 1).contains(u'/')));
    (void)editor::readHelpText(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    const QByteArray bytes = fuzzing::bytesOf(data, size);

    const ExampleList l = editor::parseExampleList(bytes);
    int entries = 0;
    for (int list = 0; list < kExampleLists; ++list) {
        const int count = l.counts[list];
        const editor::ExampleMenuDef *menu = editor::exampleMenuOfList(list);
        FUZZ_CHECK(count >= 0 && count <= kExampleItems && (!menu || count <= menu->itemCount));
        for (int n = 0; n < kExampleItems; ++n) {
            const bool listed = n < count;
            FUZZ_CHECK(listed || (l.ExampleFiles[list][n].isEmpty() && l.ExampleHelps[list][n].isEmpty() &&
                                  l.captions[list][n].isEmpty()));
            FUZZ_CHECK(!l.ExampleFiles[list][n].contains(u'%') && !l.ExampleHelps[list][n].contains(u'%'));
            FUZZ_CHECK(!l.captions[list][n].contains(u'\r'));
        }
        entries += count;
    }
    // A stop names the entry after the last one kept.
    FUZZ_CHECK(l.stoppedAt.has_value() != l.stopReason.isEmpty());
    FUZZ_CHECK(!l.stoppedAt || *l.stoppedAt == entries + 1);
    if (bytes.size() < 3)
        FUZZ_CHECK(entries == 0 && !l.stoppedAt);

    const ExampleList again = editor::parseExampleList(written(l));
    FUZZ_CHECK(sameEntries(again, l) && !again.stoppedAt);

    // The file in the program folder reads as its bytes do.
    fuzzing::putFile(QString::fromLatin1(editor::kExampleListFile), bytes);
    const ExampleList read = editor::readExampleList();
    FUZZ_CHECK(sameEntries(read, l) && read.stoppedAt == l.stoppedAt && read.stopReason == l.stopReason);

    // The same bytes as a help text: one character per byte, line ends and all.
    fuzzing::putFile(QStringLiteral("ayuda.txt"), bytes);
    const common::FileResult<QString> help = editor::readHelpText(QStringLiteral(" ayuda.txt "));
    FUZZ_CHECK(help.ok() && help->size() == bytes.size() && common::toAnsi(*help) == bytes);

    for (int list = 0; list < kExampleLists; ++list)
        for (int n = 0; n < l.counts[list]; ++n) {
            checkName(l.ExampleFiles[list][n]);
            checkName(l.ExampleHelps[list][n]);
        }
    return 0;
}
