#pragma once
// A compile library built from text in a test: "\n" becomes CR LF, and MOD, FIXHEAD,
// DEFAULT and FSIZE lines record positions and sizes by the loader's rules.
#include "toolchain/expander.h"

#include <map>
#include <tuple>

namespace testing_support {

class TextLibrary final : public toolchain::TemplateSource {
public:
    explicit TextLibrary(const QByteArray &text = {});
    int32_t codeIndex(toolchain::TemplateKey key) const override;
    uint8_t funcSize(toolchain::TemplateKey key) const override;
    const QByteArray &bytes() const override { return bytes_; }

private:
    using Key = std::tuple<int, int, int>;
    std::map<Key, int32_t> index_;
    std::map<Key, uint8_t> size_;
    QByteArray bytes_;
};

} // namespace testing_support
