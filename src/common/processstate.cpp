#include "common/processstate.h"

#include <algorithm>
#include <vector>

namespace common {

namespace {
std::vector<void (*)()> &resets()
{
    static std::vector<void (*)()> list;
    return list;
}
} // namespace

bool registerReset(void (*reset)())
{
    std::vector<void (*)()> &list = resets();
    if (std::find(list.begin(), list.end(), reset) == list.end())
        list.push_back(reset);
    return true;
}

void resetProcessState()
{
    // A reset may register another; those wait for the next call.
    const std::vector<void (*)()> list = resets();
    for (void (*reset)() : list)
        reset();
}

} // namespace common
