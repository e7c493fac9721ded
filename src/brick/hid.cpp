/*
 * Picks the HID layer the brick transport uses, reads report lengths out of a HID report
 * descriptor, and marks a device's open descriptors close-on-exec. hidLayer gives the layer
 * installed through setHidLayer, or the hidraw layer while none is installed. A registered reset
 * sets the installed layer back to none. parseReportDescriptor walks the descriptor's short items,
 * keeping the global report size, count and id (with push and pop), and adds the bits of each
 * Input and Output item to its report id. The longest report of each kind, in bytes plus the id
 * byte, is the result. markCloseOnExec looks through /proc/self/fd for links to the path.
 */
#include "brick/hid.h"

#include "common/processstate.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>

namespace brick {

HidLayer &hidrawLayer(); // hidraw.cpp

namespace {
HidLayer *g_layer = nullptr;
} // namespace

HidLayer &hidLayer() { return g_layer ? *g_layer : hidrawLayer(); }

HidLayer *setHidLayer(HidLayer *layer)
{
    // Registered at the first install only; after a process-state reset, hidLayer falls back to
    // hidraw until a layer is installed again.
    static const bool registered = common::registerReset([] { g_layer = nullptr; });
    (void)registered;
    HidLayer *old = g_layer;
    g_layer = layer;
    return old;
}

ReportLengths parseReportDescriptor(const uint8_t *d, size_t size)
{
    struct Globals {
        uint32_t reportSize = 0;
        uint32_t reportCount = 0;
        uint32_t reportId = 0;
    };
    Globals g;
    std::vector<Globals> stack;
    // Bits per report id, for input and for output reports.
    std::map<uint32_t, uint64_t> inBits, outBits;
    bool numbered = false;

    // A hostile descriptor can declare more bits than 64 bits count: the sum stops at the top.
    const auto add = [](uint64_t &sum, uint64_t bits) { sum = bits > UINT64_MAX - sum ? UINT64_MAX : sum + bits; };

    size_t i = 0;
    while (i < size) {
        const uint8_t prefix = d[i];
        // A long item is the prefix, a data-size byte, a tag byte and that many data bytes, so it
        // skips 3 plus the size; its data is never read.
        if (prefix == 0xFE) { // long item: size, tag, data
            if (i + 1 >= size)
                break;
            i += 3 + size_t(d[i + 1]);
            continue;
        }
        // Size code 3 means four data bytes, and codes 0 to 2 mean that many; prefix 0x75 (size 1,
        // global, tag 7) reads one byte as the report size.
        const size_t n = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + n > size)
            break;
        uint32_t value = 0;
        for (size_t k = 0; k < n; ++k)
            value |= uint32_t(d[i + 1 + k]) << (8 * k);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        if (type == 0) { // main
            // Bits are size times count (8 × 64 = 512). Only tags 8 (Input) and 9 (Output) add
            // them; collections and feature items add nothing.
            const uint64_t bits = uint64_t(g.reportSize) * g.reportCount;
            if (tag == 0x8)
                add(inBits[g.reportId], bits);
            else if (tag == 0x9)
                add(outBits[g.reportId], bits);
        } else if (type == 1) { // global
            switch (tag) {
            case 0x7: g.reportSize = value; break;
            case 0x8:
                g.reportId = value;
                numbered = true;
                break;
            case 0x9: g.reportCount = value; break;
            // Push and pop save and restore size, count and id together; a pop with nothing pushed
            // leaves them as they are.
            case 0xA: stack.push_back(g); break;
            case 0xB:
                if (!stack.empty()) {
                    g = stack.back();
                    stack.pop_back();
                }
                break;
            default: break;
            }
        }
        i += 1 + n;
    }

    auto length = [](const std::map<uint32_t, uint64_t> &bits) -> uint16_t {
        if (bits.empty())
            return 0;
        uint64_t most = 0;
        for (const auto &[id, b] : bits)
            most = std::max(most, b);
        // Bits round up to bytes, plus one for the id byte even when reports are unnumbered: 512
        // bits gives 64 + 0 + 1 = 65, and 12 bits gives 1 + 1 + 1 = 3.
        const uint64_t bytes = most / 8 + (most % 8 != 0) + 1;
        return bytes > 0xFFFF ? 0xFFFF : uint16_t(bytes);
    };
    return {length(inBits), length(outBits), numbered};
}

int markCloseOnExec(const std::string &path)
{
    int marked = 0;
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return 0;
    const int own = dirfd(dir);
    while (dirent *e = readdir(dir)) {
        char *end = nullptr;
        const long fd = strtol(e->d_name, &end, 10);
        // Skips ".", "..", any other name that is not wholly a number, and the descriptor that
        // reads the directory itself.
        if (end == e->d_name || *end != '\0' || fd == own)
            continue;
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink writes no terminating zero, so one byte is kept free for it.
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (path != target)
            continue;
        const int flags = fcntl(int(fd), F_GETFD);
        if (flags >= 0 && fcntl(int(fd), F_SETFD, flags | FD_CLOEXEC) == 0)
            ++marked;
    }
    closedir(dir);
    return marked;
}

} // namespace brick
