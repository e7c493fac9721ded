// Generation and assembly of the largest program a file holds: 600 main records and
// 8 subroutines of 128, mixed kinds, opened from its file as a build finds it (every
// record with its description, which the source carries as a comment). Prints
// microseconds per block, best and median.
#include "../tests/toolchain/blockkinds.h"

#include "toolchain/assembler.h"
#include "toolchain/generator.h"
#include "toolchain/library.h"
#include "toolchain/sourcegen.h"

#include "editor/descriptions.h"
#include "editor/model.h"
#include "editor/programfile.h"

#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace toolchain;

namespace {

// Kinds that may repeat anywhere: no program start, label or subroutine bounds.
std::vector<TemplateKey> fillerKinds()
{
    std::vector<TemplateKey> kinds;
    for (const TemplateKey k : testing_support::blockKinds())
        if (k.Type != 17 || k.Subtype == 12 || k.Subtype == 14 || k.Subtype == 16)
            kinds.push_back(k);
    return kinds;
}

program::GrafoRecord filler(const std::vector<TemplateKey> &kinds, int n)
{
    program::GrafoRecord r = testing_support::representative(kinds[size_t(n) % kinds.size()]);
    if (r.Type == 10 && r.Subtype == 16) {
        r.Arg1 = 10;
        for (int k = 0; k < 10; ++k) {
            r.Payload[1 + 3 * k] = uint8_t(5 + k);
            r.Payload[2 + 3 * k] = uint8_t(k < 8 ? 10 + k : 18);
            r.Payload[3 + 3 * k] = uint8_t(k < 8 ? 10 : 2 + k);
        }
    }
    return r;
}

program::GrafoRecord block(int t, int s, int v, const char *text)
{
    program::GrafoRecord r;
    r.Type = uint8_t(t);
    r.Subtype = uint8_t(s);
    r.Variant = uint8_t(v);
    r.Text = QString::fromLatin1(text);
    return r;
}

void fillProgram()
{
    program::resetProgramState();
    program::ProgramState &e = program::prog();
    const std::vector<TemplateKey> kinds = fillerKinds();
    int n = 0;
    e.ProgGrafos[0] = block(17, 10, 10, "Inicio");
    e.ProgGrafos[1] = block(17, 11, 10, "Fin");
    for (int i = 2; i < program::kMainCapacity; ++i)
        e.ProgGrafos[i] = filler(kinds, n++);
    static const char *const names[] = {"", "Fin", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
    for (int sheet = 1; sheet < program::kSheets; ++sheet) {
        auto &sub = e.SubGrafos[sheet];
        sub[0] = block(17, 13, 10, names[sheet]);
        sub[1] = block(17, 11, 10, "Fin");
        if (sheet == 1)
            sub[1].Text = QStringLiteral("Otra");
        for (int i = 2; i < program::kSubCapacity - 1; ++i)
            sub[i] = filler(kinds, n++);
        sub[program::kSubCapacity - 1] = block(17, 15, 10, "");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing_support::TempProgramFolder folder;
    testing_support::ScriptedMessages messages;
    if (!loadCompLib(QDir(QStringLiteral(TARVOK_RESOURCES)).filePath(QStringLiteral("Clib_K3Q5_USB0.LIB"))).ok()) {
        std::fprintf(stderr, "the library did not load\n");
        return 1;
    }
    // Descriptions quote the code size of the loaded library, as the application's do.
    editor::setCodeSizeLookup([](int type, int subtype, int variant) {
        return int(tc().FuncSizeTable(type, subtype, variant));
    });
    const QByteArray library = *readLoadedLibrary();
    fillProgram();
    const QByteArray file = editor::serializeProgram();
    QFile f(folder.file(QStringLiteral("largest.gtf")));
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return 1;
    f.close();

    const int blocks = program::kMainCapacity + 8 * program::kSubCapacity;
    constexpr int rounds = 40;
    std::vector<double> times;
    QByteArray source;
    for (int round = 0; round < rounds; ++round) {
        // A path writes back into its record: every round opens the same program.
        editor::ed().ProgramChanged = false;
        if (!editor::OpenProgram(QStringLiteral("largest.gtf"))) {
            std::fprintf(stderr, "the program did not open\n");
            return 1;
        }
        const auto t0 = std::chrono::steady_clock::now();
        SourceGenerator &gen = grafoGenerator();
        gen.resetOpenSubCount();
        source = generateProgramSource(gen, library);
        assembleSource(source);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(times.begin(), times.end());
    const double median = (times[rounds / 2 - 1] + times[rounds / 2]) / 2;
    std::printf("blocks: %d, source: %lld bytes, image counter: %d, messages: %d\n", int(program::prog().TotalLength),
                static_cast<long long>(source.size()), int(tc().ProgCounter), int(tc().CompiMessages.count(u'\n')));
    // The build stops assembling once the image passes 2040 bytes, as here.
    std::printf("generate and assemble: %.2f us per block (best of %d), %.2f us median\n", times.front() / blocks,
                rounds, median / blocks);
    if (!messages.shown.isEmpty())
        std::printf("messages shown: %lld\n", static_cast<long long>(messages.shown.size()));
    return 0;
}
