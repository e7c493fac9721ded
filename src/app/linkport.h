#pragma once
// The link as the build pipeline reaches it.
#include "toolchain/pipeline.h"

namespace app {

toolchain::BrickPort &linkPort();

} // namespace app
