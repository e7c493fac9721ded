// libtool control-code LIB      prints the library's 16-character control code
// libtool generate LIB PROGRAM.gtf
//                                prints the source a build of the program writes to
//                                SysTemp.src; a file that Abrir refuses gives Abrir's
//                                message and exit status 1
// libtool assemble LIB SOURCE    assembles a source file as the build does: the message
//                                list as the build window shows it, then "Bytes: N" and
//                                the image; exit status 1, and no image, on errors
//
// Runs the application's own code, so the printed control code is the one the start-up
// check expects in the library's ZEMOBYTECODE line. After editing a library:
//   code=$(libtool control-code LIB) && sed -i "s/^ZEMOBYTECODE .*\r$/ZEMOBYTECODE $code\r/" LIB
// (the code is always 16 characters, so writing it moves no recorded position).
#include "toolchain/assembler.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"
#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/services.h"
#include "common/textfile.h"
#include "editor/descriptions.h"
#include "editor/programfile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Message boxes of the loader go to the error stream.
class StderrMessages final : public common::MessageService {
public:
    common::MsgAnswer show(const QString &title, const QString &text, common::MsgIcon,
                           common::MsgButtons) override
    {
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        return common::MsgAnswer::Ok;
    }
};

int usage()
{
    std::fprintf(stderr, "uso: libtool control-code LIB\n"
                         "     libtool generate LIB PROGRAM.gtf\n"
                         "     libtool assemble LIB SOURCE.src\n");
    return 2;
}

// Loads exactly the named library: the tool never falls back to the default one.
bool load(const QString &path)
{
    const common::FileResult<void> loaded =
        QFileInfo(path).isFile() ? toolchain::loadCompLib(path) : toolchain::cannotOpenLibrary(path);
    if (!loaded.ok())
        std::fprintf(stderr, "%s\n", loaded.error().text.toLocal8Bit().constData());
    return loaded.ok();
}

int controlCode(const QString &lib)
{
    if (!load(lib))
        return 1;
    const auto code = toolchain::computeLibControlCode(toolchain::tc().CodeIndex, toolchain::tc().FuncSizeTable);
    if (!code) {
        std::fprintf(stderr, "Desbordamiento al calcular el codigo de control\n");
        return 1;
    }
    std::printf("%s\n", code->toLatin1().constData());
    return 0;
}

// Opens the program as Abrir does (from its own folder), then generates as the build does.
int generate(const QString &lib, const QString &programPath)
{
    // Descriptions quote the loaded library's code sizes, as in the application.
    editor::setCodeSizeLookup([](int t, int s, int v) { return int(toolchain::tc().FuncSizeTable(t, s, v)); });
    if (!load(lib))
        return 1;
    const QFileInfo program(programPath);
    common::setProgramFolder(program.absolutePath());
    if (!editor::OpenProgram(program.fileName()))
        return 1;
    toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
    gen.resetOpenSubCount();
    const auto library = toolchain::readLoadedLibrary();
    if (!library) {
        std::fprintf(stderr, "%s\n", toolchain::kLibraryOpenFailed);
        return 1;
    }
    const QByteArray source = toolchain::generateProgramSource(gen, *library);
    std::fwrite(source.constData(), 1, size_t(source.size()), stdout);
    return 0;
}

int assemble(const QString &lib, const QString &sourcePath)
{
    if (!load(lib))
        return 1;
    const auto source = common::readWholeFile(sourcePath);
    if (!source) {
        std::fprintf(stderr, "No se puede abrir el archivo fuente: %s\n", sourcePath.toLocal8Bit().constData());
        return 1;
    }
    toolchain::assembleSource(*source);
    const toolchain::ToolchainState &s = toolchain::tc();
    const QByteArray messages = common::toAnsi(s.CompiMessages);
    std::fwrite(messages.constData(), 1, size_t(messages.size()), stdout);
    if (s.ErrorCount > 0)
        return 1;
    if (s.CompiPass != 2) {
        std::fprintf(stderr, "El fuente no termina con una linea END\n");
        return 1;
    }
    QStringList bytes;
    for (int i = 0; i < s.ProgCounter && i < toolchain::kImageBytes; ++i)
        bytes << toolchain::ByteToHex(s.ProgBytes[i]);
    std::printf("Bytes: %d\n%s\n", int(s.ProgCounter), bytes.join(u' ').toLatin1().constData());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    StderrMessages messages;
    common::setMessageService(&messages);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"control-code")
        return controlCode(args[1]);
    if (args.size() == 3 && args[0] == u"generate")
        return generate(args[1], args[2]);
    if (args.size() == 3 && args[0] == u"assemble")
        return assemble(args[1], args[2]);
    return usage();
}
