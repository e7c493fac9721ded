/*
 * Collects the paths in the program folder that the application reads or writes, taken from the
 * editor state, the toolchain state and both the menus' example list and the one now on disk, for
 * brick::setApplicationFiles.
 */
#include "app/applicationfiles.h"

#include "common/services.h"
#include "editor/config.h"
#include "editor/examples.h"
#include "editor/model.h"
#include "toolchain/pipeline.h"
#include "toolchain/state.h"

namespace app {

namespace {

void addExampleFiles(QStringList &files, const editor::ExampleList &list)
{
    // Each non-blank program or help name in every list is trimmed and turned into a
    // program-folder path.
    for (int l = 0; l < editor::kExampleLists; ++l)
        for (int i = 0; i < list.counts[size_t(l)]; ++i)
            for (const QString &name : {list.ExampleFiles[size_t(l)][size_t(i)], list.ExampleHelps[size_t(l)][size_t(i)]})
                if (!name.trimmed().isEmpty())
                    files << common::programFile(name.trimmed());
}

} // namespace

QStringList applicationFiles()
{
    const editor::EditorState &e = editor::ed();
    QStringList files{editor::configFilePath(),
                      e.ConfigFile,
                      common::programFile(QString::fromLatin1(editor::kExampleListFile)),
                      common::programFile(toolchain::generatedSourceName(false, e.ProgramTitle)),
                      common::programFile(toolchain::generatedSourceName(true, e.ProgramTitle)),
                      editor::defaultLibraryPath(),
                      e.Config.CLibFile,
                      toolchain::tc().CLibFile};
    // The list the menus were filled from, and the one the folder holds now.
    addExampleFiles(files, e.Examples);
    addExampleFiles(files, editor::readExampleList());
    // Removes empty paths, such as a library that was never loaded. Duplicates stay in the list.
    files.removeAll(QString());
    return files;
}

} // namespace app
