#include "toolchain/state.h"

#include "common/processstate.h"

#include <memory>

namespace toolchain {

namespace {
std::unique_ptr<ToolchainState> g_state;
} // namespace

ToolchainState &tc()
{
    static const bool registered = common::registerReset(resetToolchainState);
    (void)registered;
    if (!g_state)
        g_state = std::make_unique<ToolchainState>();
    return *g_state;
}

void resetToolchainState() { g_state = std::make_unique<ToolchainState>(); }

} // namespace toolchain
