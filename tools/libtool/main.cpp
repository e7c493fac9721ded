// libtool control-code LIB      prints the library's 16-character control code
//
// Runs the application's own loader, so the printed code is the one the start-up
// check expects in the library's ZEMOBYTECODE line. After editing a library:
//   code=$(libtool control-code LIB) && sed -i "s/^ZEMOBYTECODE .*\r$/ZEMOBYTECODE $code\r/" LIB
// (the code is always 16 characters, so writing it moves no recorded position).
#include "toolchain/library.h"

#include "common/codepage.h"
#include "common/services.h"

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
    std::fprintf(stderr, "uso: libtool control-code LIB\n");
    return 2;
}

// Loads exactly the named library: the tool never falls back to the default one.
bool load(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "No se puede abrir la Libreria de Compilacion: %s\n", path.toLocal8Bit().constData());
        return false;
    }
    if (const auto error = toolchain::LoadCompLib(path)) {
        std::fprintf(stderr, "%s\n", error->message().toLocal8Bit().constData());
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
        std::fprintf(stderr, "Desbordamiento al calcular el codigo de control\n");
        return 1;
    }
    std::printf("%s\n", code->toLatin1().constData());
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
    return usage();
}
