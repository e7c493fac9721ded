// libtool control-code LIB      prints the library's 16-character control code
// libtool generate LIB PROGRAM.gtf
//                                prints the source a build of the program writes to
//                                SysTemp.src
// libtool assemble LIB SOURCE    assembles a source file as the build does: the message
//                                list as the build window shows it, then "Bytes: N" and
//                                the image
//
// generate and assemble load the library and check its control code as the start-up
// does, and exit with status 1, after the build window's own words on the error stream,
// wherever the build window would stop: a library that fails its check, a program that
// Abrir refuses, whose settings the templates cannot build as the settings dialog shows
// them (a time longer than its placeholder holds, a light reference or a steering type
// that is none) or whose subroutine has no end, any assembler message (warnings
// included), an image larger than the library's memory. Usage errors give status 2.
//
// Runs the application's own code, so the printed control code is the one the start-up
// check expects in the library's ZEMOBYTECODE line. After editing a library:
//   code=$(libtool control-code LIB) && sed -i "s/^ZEMOBYTECODE .*\r$/ZEMOBYTECODE $code\r/" LIB
// (the code is always 16 characters, so writing it moves no recorded position).
#include "toolchain/assembler.h"
#include "toolchain/library.h"
#include "toolchain/sourcefile.h"
#include "toolchain/sourcegen.h"
#include "toolchain/tokenizer.h"

#include "common/codepage.h"
#include "common/services.h"
#include "common/textfile.h"
#include "editor/descriptions.h"
#include "editor/library.h"
#include "editor/programfile.h"
#include "program/messages.h"
#include "program/program.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// One line, or several, on the error stream; every line ends with a line feed alone,
// whatever line ends the text carries.
void error(const QString &text)
{
    std::fflush(stdout); // what was printed before stays before
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", lines.toLocal8Bit().constData());
}

// Message boxes of the loader and of Abrir go to the error stream.
class StderrMessages final : public common::MessageService {
public:
    common::MsgAnswer show(const QString &title, const QString &text, common::MsgIcon,
                           common::MsgButtons) override
    {
        error(title + QStringLiteral(": ") + text);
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
        QFileInfo(path).isFile() ? toolchain::loadNamedCompLib(path) : toolchain::cannotOpenLibrary(path);
    if (!loaded.ok())
        error(loaded.error().text);
    return loaded.ok();
}

// The load, then the start-up's check of the tables against the control code.
bool loadChecked(const QString &path)
{
    if (!load(path))
        return false;
    if (!toolchain::CheckLibControlCode()) {
        error(QString::fromLatin1(editor::kLibraryCheckFailed));
        return false;
    }
    return true;
}

int controlCode(const QString &lib)
{
    if (!load(lib))
        return 1;
    const auto code = toolchain::computeLibControlCode(toolchain::tc().CodeIndex, toolchain::tc().FuncSizeTable);
    if (!code) {
        error(QStringLiteral("Desbordamiento al calcular el codigo de control"));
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
    if (!loadChecked(lib))
        return 1;
    const QFileInfo program(programPath);
    common::setProgramFolder(program.absolutePath());
    if (!editor::OpenProgram(program.fileName()))
        return 1;
    toolchain::SourceGenerator &gen = toolchain::grafoGenerator();
    gen.resetOpenSubCount();
    const auto library = toolchain::readLoadedLibrary();
    if (!library) {
        error(QString::fromLatin1(program::kLibraryOpenFailedText));
        return 1;
    }
    const QByteArray source = toolchain::generateProgramSource(gen, *library);
    std::fwrite(source.constData(), 1, size_t(source.size()), stdout);
    // The build writes the source, then stops here.
    if (const toolchain::HeldSettings held = gen.heldSettings(); held.any()) {
        error(toolchain::heldSettingsStatus(held) + QStringLiteral("\n") +
              toolchain::heldSettingsText(held, program::prog().Settings));
        return 1;
    }
    if (gen.openSubCount() != 0) {
        error(QString::fromLatin1(toolchain::kOpenSubroutinesText));
        return 1;
    }
    return 0;
}

int assemble(const QString &lib, const QString &sourcePath)
{
    if (!loadChecked(lib))
        return 1;
    const auto source = common::readWholeFile(sourcePath, toolchain::kMaxSourceBytes);
    if (!source) {
        error(QStringLiteral("No se puede abrir el archivo fuente: ") + sourcePath);
        return 1;
    }
    toolchain::assembleSource(*source);
    const toolchain::ToolchainState &s = toolchain::tc();
    const QByteArray messages = common::toAnsi(s.CompiMessages);
    std::fwrite(messages.constData(), 1, size_t(messages.size()), stdout);
    // In the order the build window stops: any message, then the memory check, which
    // also reports an assembly stopped at the image bound.
    if (!s.CompiMessages.isEmpty()) {
        error(QString::fromLatin1(toolchain::kCompileErrorTitle));
        return 1;
    }
    if (s.ProgCounter > s.LibBrickMem) {
        error(toolchain::memoryExceededText(s.ProgCounter));
        return 1;
    }
    if (s.CompiPass != 2) {
        error(QStringLiteral("El fuente no termina con una linea END"));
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
