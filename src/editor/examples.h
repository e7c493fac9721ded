#pragma once
// The example programs of the program folder: the list zk_list1.txt that sorts them
// into the example menus, the rules of a menu click and the program help they bring.
#include "common/fileresult.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace editor {

constexpr int kExampleLists = 11; // list digits "0".."9" and ":"
constexpr int kExampleItems = 15;
inline constexpr const char *kExampleListFile = "zk_list1.txt";
inline constexpr const char *kNoExampleCaption = "No Hay Programas Disponibles";

// The example menus: the list each shows, its object name, its items and the
// caption item 0 has before the list names one.
struct ExampleMenuDef {
    int list;
    const char *menu;
    const char *items;
    int itemCount;
    const char *designCaption;
    int button; // the workspace's imgRobotCenter that pops it up
};
const std::array<ExampleMenuDef, 5> &exampleMenus();
// The menu of a list; nullptr for the lists no menu shows (4..8, 10).
const ExampleMenuDef *exampleMenuOfList(int list);
// The menu an example button pops up.
const ExampleMenuDef &exampleMenuOfButton(int button);

struct ExampleList {
    std::array<std::array<QString, kExampleItems>, kExampleLists> ExampleFiles;
    std::array<std::array<QString, kExampleItems>, kExampleLists> ExampleHelps;
    std::array<std::array<QString, kExampleItems>, kExampleLists> captions;
    std::array<int, kExampleLists> counts{};
    // The entry that stopped the reading, counted from 1, with the reason; none when the
    // list ended with "%" or at the end of the file.
    std::optional<int> stoppedAt;
    QString stopReason;
    // Why a list that is there could not be read (one too large to be a list).
    QString readFailure;
};

// Reads the list's bytes entry by entry: a list digit, one byte skipped, the file and
// help names each up to "%", the caption up to CR, one byte skipped. An entry of a list
// outside 0..10, a sixteenth entry of a list, or one more than its menu holds stops the
// reading there; the entries before it stay. Fewer than 3 bytes hold no entry.
ExampleList parseExampleList(const QByteArray &bytes);
// The list and a help text are short texts; far more is neither.
constexpr qint64 kMaxExampleListBytes = 1024 * 1024;
constexpr qint64 kMaxHelpTextBytes = 1024 * 1024;

// zk_list1.txt of the program folder; a missing file holds no entry, and one that
// cannot be read none either, with the reason.
ExampleList readExampleList();

// A menu item opens its example only when its file name has six characters or more.
bool opensExample(const QString &fileName);
// A name from the list must name a plain file of the program folder: not absolute, no
// folder separator, no "..".
bool isPlainExampleName(const QString &name);
// Whether OpenHelp offers a help for the name: more than four characters once trimmed,
// and not "VOID" in any case.
bool namesHelp(const QString &helpName);
// The help text: the file's bytes, line ends included. A missing or unreadable file,
// or an unsafe name, fails.
common::FileResult<QString> readHelpText(const QString &helpName);

} // namespace editor
