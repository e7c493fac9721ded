#include "blocks/host.h"

namespace blocks {

namespace {
BlocksHost g_default;
BlocksHost *g_host = &g_default;
} // namespace

BlocksHost &host() { return *g_host; }

BlocksHost *setHost(BlocksHost *h)
{
    BlocksHost *previous = g_host == &g_default ? nullptr : g_host;
    g_host = h ? h : &g_default;
    return previous;
}

} // namespace blocks
