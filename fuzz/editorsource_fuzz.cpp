// A .src file from anywhere, built from the source editor's text as "Compilar" there
// builds it: the build ends, and its lines are the file's own, so it assembles to what
// the same file assembles to.
#include "support.h"

#include "../tests/toolchain/pipeline_fakes.h"

#include "common/codepage.h"
#include "toolchain/assembler.h"

namespace {

// Past this many lines the editor's build stops on its own bound.
constexpr qsizetype kFewLines = 30000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace toolchain;
    fuzzing::startInput();
    fuzzing::loadShippedLibrary();
    resetPipelineState();
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    // What the editor holds once the file is open.
    ps().EditSource = common::fromAnsi(bytes);

    FakeView view;
    FakeGenerator gen;
    FakeBrick brick;
    BuildPipeline pipeline(view, gen, brick);
    FUZZ_CHECK(pipeline.run(CompiAssemble | CompiFromEditor));
    FUZZ_CHECK(ps().CompiMode == CompiFinished && !ps().running);
    FUZZ_CHECK(gen.calls.empty() && brick.sent.isEmpty());
    if (bytes.count('\r') >= kFewLines)
        return 0;
    const fuzzing::Assembly built = fuzzing::assemblyResult();

    fuzzing::loadShippedLibrary();
    tc().ProgBytes.fill(0);
    assembleSource(bytes + "\r\n    END\r\n");
    FUZZ_CHECK(fuzzing::assemblyResult() == built);
    return 0;
}
