#pragma once
// The code generator on the loaded compile library, as the build drives it.
#include "toolchain/pipeline.h"
#include "toolchain/expander.h"

namespace toolchain {

// The templates of the library the last load read: the loader's tables over the
// file's bytes, read once per build.
class LoadedTemplates final : public TemplateSource {
public:
    explicit LoadedTemplates(QByteArray bytes = {}) : bytes_(std::move(bytes)) {}
    int32_t codeIndex(TemplateKey key) const override;
    uint8_t funcSize(TemplateKey key) const override;
    const QByteArray &bytes() const override { return bytes_; }

private:
    QByteArray bytes_;
};

class GrafoSourceGenerator final : public SourceGenerator {
public:
    void resetOpenSubCount() override;
    void startGeneration(const QByteArray &library) override;
    QByteArray generate(program::GrafoRecord &record, int16_t sheet) override;
    int openSubCount() const override;
    int32_t genCodeSize() const override;
    HeldSettings heldSettings() const override;

private:
    LoadedTemplates templates_;
};

// The generator the build uses unless told otherwise.
SourceGenerator &grafoGenerator();

} // namespace toolchain
