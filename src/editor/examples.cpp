/*
 * Holds the five example menus and reads the example list that fills them, plus the help texts the
 * examples name. parseExampleList walks the bytes as entries of the form digit, one byte,
 * file%help%caption CR LF, up to a leading '%'. Each entry goes into the next free slot of its
 * list, and the parse stops with the entry number and a reason on an unknown list or a full one.
 * readExampleList reads the file from the program folder, and isPlainExampleName guards help names
 * before readHelpText reads them.
 */
#include "editor/examples.h"

#include "common/codepage.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QDir>
#include <QFile>

namespace editor {

const std::array<ExampleMenuDef, 5> &exampleMenus()
{
    // A static table built once; exampleMenuOfList and exampleMenuOfButton find entries by
    // scanning it.
    static const std::array<ExampleMenuDef, 5> menus = {{
        {0, "mnuProgLumpo", "mnuProgLumpoList", 8, "PLumpo_0", 0},
        {1, "mnuProgDravik", "mnuProgDravikList", 8, "PDravik_0", 1},
        {2, "mnuProgFenwal", "mnuProgFenwalList", 8, "PFenwal_0", 2},
        {3, "mnuProgTrasko", "mnuProgTraskoList", 8, "PTrasko_0", 4},
        {9, "mnuProgEjemplos", "mnuProgEjemplosList", 13, "PEjemplo_0", 3},
    }};
    return menus;
}

const ExampleMenuDef *exampleMenuOfList(int list)
{
    for (const ExampleMenuDef &m : exampleMenus())
        if (m.list == list)
            return &m;
    return nullptr;
}

const ExampleMenuDef &exampleMenuOfButton(int button)
{
    for (const ExampleMenuDef &m : exampleMenus())
        if (m.button == button)
            return m;
    // An unknown button asserts in debug builds and falls back to the first menu otherwise.
    Q_ASSERT(false);
    return exampleMenus()[0];
}

ExampleList parseExampleList(const QByteArray &bytes)
{
    ExampleList out;
    // Under 3 bytes, every list stays empty and no stop is reported.
    if (bytes.size() < 3)
        return out;
    qsizetype pos = 0;
    // Copies bytes up to the end mark and steps past it; at the end of the data, pos moves past
    // size, so the outer loop ends.
    const auto collect = [&](char end) {
        QByteArray part;
        while (pos < bytes.size() && bytes[pos] != end)
            part += bytes[pos++];
        ++pos; // the end mark
        return common::fromAnsi(part);
    };
    // The list ends at a '%' where an entry would begin, or at the end of the data; entries are
    // numbered from 1 for the stop report.
    for (int entry = 1; pos < bytes.size() && bytes[pos] != '%'; ++entry) {
        // Reading the byte as unsigned keeps high bytes large, so they fail the range check like
        // letters do: '3' gives 3, 'A' gives 17.
        const int list = static_cast<unsigned char>(bytes[pos]) - '0';
        const auto stop = [&](const char *reason) {
            out.stoppedAt = entry;
            out.stopReason = QString::fromLatin1(reason);
            return out;
        };
        if (list < 0 || list >= kExampleLists)
            return stop("lista desconocida");
        const int n = out.counts[list];
        const ExampleMenuDef *menu = exampleMenuOfList(list);
        // A list with no menu is still limited by kExampleItems.
        if (n >= kExampleItems || (menu && n >= menu->itemCount))
            return stop("demasiados programas en la lista");
        pos += 2; // the digit and the byte after it
        out.ExampleFiles[list][n] = collect('%');
        out.ExampleHelps[list][n] = collect('%');
        out.captions[list][n] = collect('\r');
        // Each line is expected to end in CR LF; the caption stops at the CR.
        ++pos; // the line feed
        out.counts[list] = n + 1;
    }
    return out;
}

ExampleList readExampleList()
{
    const QString path = common::programFile(QString::fromLatin1(kExampleListFile));
    const common::FileResult<QByteArray> bytes = common::readWholeFile(path, kMaxExampleListBytes);
    if (bytes)
        return parseExampleList(*bytes);
    ExampleList none;
    // A missing file gives empty lists with no failure text; only a file that exists but cannot be
    // read reports one.
    if (QFile::exists(path))
        none.readFailure = bytes.error().text;
    return none;
}

// A name shorter than 6 characters opens no example.
bool opensExample(const QString &fileName) { return fileName.size() >= 6; }

bool isPlainExampleName(const QString &name)
{
    // Rejects any name that carries a path: an absolute path, a slash or backslash, ".." or a
    // drive colon.
    const QString n = name.trimmed();
    return !n.isEmpty() && !QDir::isAbsolutePath(n) && !n.contains(u'/') && !n.contains(u'\\') &&
           !n.contains(QStringLiteral("..")) && !n.contains(u':');
}

bool namesHelp(const QString &helpName)
{
    // A help name needs more than 4 characters after trimming and must not be "VOID" in any letter
    // case.
    return helpName.trimmed().size() > 4 && helpName.toUpper() != QLatin1String("VOID");
}

common::FileResult<QString> readHelpText(const QString &helpName)
{
    // An invalid name returns a Spanish error before any file is touched; a readable file is
    // decoded from the ANSI code page.
    if (!isPlainExampleName(helpName))
        return common::FileError{.text = QStringLiteral("Nombre de archivo no valido: ") + helpName};
    const common::FileResult<QByteArray> bytes =
        common::readWholeFile(common::programFile(helpName.trimmed()), kMaxHelpTextBytes);
    if (!bytes)
        return bytes.error();
    return common::fromAnsi(*bytes);
}

} // namespace editor
