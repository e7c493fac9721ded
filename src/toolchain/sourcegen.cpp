/*
 * Puts the generator's functions and shared state behind the SourceGenerator seam: startGeneration
 * loads the library's templates and starts a pass, each generate call uses those templates, and
 * the counters and held settings are read back from the generator's state.
 */
#include "toolchain/sourcegen.h"

#include "toolchain/generator.h"

namespace toolchain {

int32_t LoadedTemplates::codeIndex(TemplateKey key) const { return tc().CodeIndex(key); }
uint8_t LoadedTemplates::funcSize(TemplateKey key) const { return tc().FuncSizeTable(key); }

void GrafoSourceGenerator::resetOpenSubCount() { genState().OpenSubCount = 0; }

void GrafoSourceGenerator::startGeneration(const QByteArray &library)
{
    // Each build's library replaces the templates before its pass starts, so generate uses what
    // this call loaded.
    templates_ = LoadedTemplates(library);
    startGenerationPass();
}

QByteArray GrafoSourceGenerator::generate(program::GrafoRecord &record, int16_t sheet)
{
    return GenerateGrafoCode(templates_, record, sheet);
}

int GrafoSourceGenerator::openSubCount() const { return genState().OpenSubCount; }
int32_t GrafoSourceGenerator::genCodeSize() const { return genState().GenCodeSize; }
HeldSettings GrafoSourceGenerator::heldSettings() const { return expandState().heldSettings; }

SourceGenerator &grafoGenerator()
{
    // One instance, built on first call and shared by every build.
    static GrafoSourceGenerator g;
    return g;
}

} // namespace toolchain
