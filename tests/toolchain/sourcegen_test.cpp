// The generator the build uses: the loaded library's tables over the bytes read at
// the start of the build.
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"

#include "common/textfile.h"
#include "program/panels.h"
#include "program/program.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace toolchain;

namespace {

const QByteArray kLibrary = "FIXHEAD\r\n{\r\nFSIZE 1\r\n   ORG 0\r\n}\r\n"
                            "MOD 17 10 10\r\n{\r\nFSIZE 1\r\n_PLACECLABEL:\r\n   START\r\n}\r\n"
                            "MOD 17 16 10\r\n{\r\nFSIZE 1\r\n   HALT\r\n}\r\nEND\r\n";

program::GrafoRecord block(uint8_t type, uint8_t subtype, uint8_t variant, const char *text = "")
{
    program::GrafoRecord r;
    r.Type = type;
    r.Subtype = subtype;
    r.Variant = variant;
    r.Text = QString::fromLatin1(text);
    return r;
}

} // namespace

TEST(GrafoSourceGenerator, GeneratesTheProgramFromTheLibraryTheLastLoadRead)
{
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages msgs;
    const QString path = folder.file(QStringLiteral("a.lib"));
    ASSERT_TRUE(common::writeWholeFile(path, kLibrary).ok());
    ASSERT_TRUE(loadCompLib(path).ok());
    // A later change of the setting does not move where templates are read from.
    tc().CLibFile = folder.file(QStringLiteral("other.lib"));

    program::prog().ProgGrafos[0] = block(17, 10, 10, "Inicio");
    program::prog().ProgGrafos[1] = block(17, 16, 10);
    program::prog().SubGrafos[2][0] = block(17, 16, 10);
    SourceGenerator &gen = grafoGenerator();
    gen.resetOpenSubCount();
    const QByteArray source = generateProgramSource(gen, *readLoadedLibrary());
    EXPECT_EQ(source.toStdString(), "    ORG 0\r\n\r\n"
                                    "C0_Inicio:\r\n    START \r\n\r\n"
                                    "    HALT \r\n\r\n"
                                    "    HALT \r\n\r\n"
                                    "\r\n            END\r\n");
    EXPECT_EQ(gen.genCodeSize(), 4);
    EXPECT_EQ(gen.openSubCount(), 0);

    // A second build numbers its header and labels afresh.
    EXPECT_EQ(generateProgramSource(gen, *readLoadedLibrary()), source);

    // The file changed on disk (every template moved): builds keep the bytes that were
    // loaded and checked, until the library is loaded again.
    QByteArray changed = "; una linea mas mueve todas las plantillas\r\n" + kLibrary;
    changed.replace("HALT", "RET ");
    ASSERT_TRUE(common::writeWholeFile(path, changed).ok());
    EXPECT_EQ(generateProgramSource(gen, *readLoadedLibrary()).toStdString(), source.toStdString());
    ASSERT_TRUE(loadCompLib(path).ok());
    EXPECT_EQ(generateProgramSource(gen, *readLoadedLibrary()).count("    RET \r\n"), 2);
    EXPECT_TRUE(msgs.shown.isEmpty());
}
