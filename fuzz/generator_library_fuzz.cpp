// A compile library from anywhere, loaded and used to generate a program that holds
// every block kind, a recorded path, a melody and a subroutine: the same source every
// time, and a source whose assembly passes agree under the library's own instructions.
#include "support.h"

#include "../tests/toolchain/blockkinds.h"

#include "editor/descriptions.h"
#include "program/program.h"
#include "toolchain/library.h"

using namespace program;

namespace {

void putEveryKind()
{
    ProgramState &p = prog();
    std::vector<GrafoRecord> main;
    GrafoRecord start;
    start.Type = Saltos;
    start.Subtype = InicioPrograma;
    start.Text = QStringLiteral("Inicio");
    main.push_back(start);
    for (const toolchain::TemplateKey &k : testing_support::blockKinds()) {
        GrafoRecord r = testing_support::representative(k);
        if (!r.is(Saltos, InicioPrograma) && !r.is(Saltos, InicioSubrutina) && !r.is(Saltos, FinSubrutina))
            main.push_back(r);
    }
    GrafoRecord path = testing_support::representative({10, 16, 10});
    path.Arg1 = 7;
    for (int i = 0; i < 22; ++i)
        path.Payload[1 + i] = uint8_t(10 + i % 9);
    main.push_back(path);
    for (size_t i = 0; i < main.size(); ++i) {
        editor::BuildGrafoHelp(main[i]);
        p.ProgGrafos[i] = main[i];
    }
    p.ProgLength = int16_t(main.size());

    const toolchain::TemplateKey sub[] = {{17, 13, 10}, {11, 10, 12}, {17, 15, 10}};
    for (int i = 0; i < 3; ++i) {
        GrafoRecord r = testing_support::representative(sub[i]);
        r.Text = QStringLiteral("Sub1");
        editor::BuildGrafoHelp(r);
        p.SubGrafos[1][i] = r;
    }
    p.SubLength[1] = 3;
    p.SubroutineCount = 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    const QByteArray library = fuzzing::bytesOf(data, size);
    // A library that breaks off part way still leaves tables to generate from.
    (void)toolchain::loadCompLib(fuzzing::putFile(QStringLiteral("fuzz.LIB"), library));
    editor::setCodeSizeLookup([](int t, int s, int v) { return int(toolchain::tc().FuncSizeTable(t, s, v)); });
    putEveryKind();
    fuzzing::checkGeneration(library);
    return 0;
}
