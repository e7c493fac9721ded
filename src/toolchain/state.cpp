/*
 * Gives the one process-wide ToolchainState, and puts a fresh one in its place on reset.
 */
#include "toolchain/state.h"

#include "common/processstate.h"

#include <memory>

namespace toolchain {

ToolchainState &tc() { return common::processState<ToolchainState>(); }

void resetToolchainState() { common::resetState<ToolchainState>(); }

} // namespace toolchain
