// The example programs that ship beside the application: the files under
// resources/examples/ are the ones built here (TARVOK_UPDATE_EXAMPLES=1 writes them
// anew), and every example the shipped list names opens, builds with the shipped
// library without a message and fits the brick's memory.
#include "exampleprograms.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/state.h"

#include "common/services.h"
#include "common/textfile.h"
#include "editor/examples.h"
#include "editor/programfile.h"
#include "program/program.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

QString shipped(const QString &name) { return QDir(QStringLiteral(TARVOK_RESOURCES "/examples")).filePath(name); }

void loadShippedLibrary()
{
    toolchain::resetToolchainState();
    ASSERT_TRUE(toolchain::loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok());
    describeWithLoadedLibrary();
}

void checkFile(const QString &name, const QByteArray &bytes)
{
    if (qEnvironmentVariableIntValue("TARVOK_UPDATE_EXAMPLES") == 1) {
        QDir().mkpath(shipped(QString()));
        EXPECT_TRUE(common::writeWholeFile(shipped(name), bytes).ok()) << name.toStdString();
        return;
    }
    EXPECT_EQ(common::readWholeFile(shipped(name)).value_or("(missing)"), bytes) << name.toStdString();
}

} // namespace

TEST(ExamplePrograms, ShippedFilesAreTheOnesBuiltFromTheBlocks)
{
    loadShippedLibrary();
    checkFile(QString::fromLatin1(editor::kExampleListFile), exampleListBytes());
    for (const ExampleProgram &e : examplePrograms()) {
        checkFile(QString::fromLatin1(e.file), exampleProgramBytes(e));
        checkFile(exampleHelpFile(e), exampleHelpBytes(e));
    }
}

TEST(ExamplePrograms, EveryListedExampleOpensAndBuildsWithinTheMemory)
{
    loadShippedLibrary();
    // The program folder the application runs from: the list, programs and help beside it.
    common::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin"));
    const editor::ExampleList list = editor::readExampleList();
    EXPECT_FALSE(list.stoppedAt.has_value());
    for (const editor::ExampleMenuDef &m : editor::exampleMenus())
        EXPECT_GE(list.counts[m.list], m.list == 9 ? 8 : 3) << m.menu;
    int seen = 0;
    for (int l = 0; l < editor::kExampleLists; ++l)
        for (int i = 0; i < list.counts[l]; ++i) {
            ++seen;
            const QString file = list.ExampleFiles[l][i];
            SCOPED_TRACE(file.toStdString());
            EXPECT_TRUE(editor::opensExample(file) && editor::isPlainExampleName(file));
            EXPECT_TRUE(editor::namesHelp(list.ExampleHelps[l][i]));
            EXPECT_TRUE(editor::readHelpText(list.ExampleHelps[l][i]));
            const auto image = editor::readProgramFile(common::programFile(file));
            ASSERT_TRUE(image) << image.error().text.toStdString();
            // The model as Abrir leaves it: the records with their sheets' lengths.
            ASSERT_TRUE(editor::OpenProgram(file));
            toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
            gen.resetOpenSubCount();
            const QByteArray source = toolchain::generateProgramSource(gen, *toolchain::readLoadedLibrary());
            EXPECT_EQ(gen.openSubCount(), 0);
            toolchain::assembleSource(source);
            EXPECT_EQ(toolchain::tc().CompiMessages.toStdString(), "");
            EXPECT_TRUE(toolchain::tc().CompiDone);
            EXPECT_GE(toolchain::tc().ProgCounter, 2);
            EXPECT_LE(toolchain::tc().ProgCounter, toolchain::tc().LibBrickMem);
        }
    EXPECT_EQ(seen, int(examplePrograms().size()));
}
