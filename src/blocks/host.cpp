/*
 * Holds the active BlocksHost, a process-wide pointer that starts at a do-nothing default and is
 * put back to it by the registered reset.
 */
#include "blocks/host.h"

#include "common/processstate.h"

namespace blocks {

namespace {
BlocksHost g_default;
BlocksHost *g_host = &g_default;
} // namespace

BlocksHost &host() { return *g_host; }

BlocksHost *setHost(BlocksHost *h)
{
    static const bool registered = common::registerReset([] { g_host = &g_default; });
    (void)registered;
    // The default is reported as nullptr, so passing the result back to setHost restores it.
    BlocksHost *previous = g_host == &g_default ? nullptr : g_host;
    g_host = h ? h : &g_default;
    return previous;
}

} // namespace blocks
