#pragma once
// The hidraw layer and the few calls it makes beneath it: hidapi's, the hidraw ioctls and
// the sysfs tree. Its report framing and its reading of descriptors sit right above these
// calls, so a test can put fakes under it.
#include "brick/hid.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brick {

class HidrawCalls {
public:
    virtual ~HidrawCalls() = default;

    // hidapi: a device is an opaque handle, nullptr when it cannot be opened. The read
    // gives what hidraw gives: an unnumbered report without its id byte.
    virtual bool init() = 0;
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    virtual void *openPath(const std::string &path) = 0;
    virtual void close(void *device) = 0;
    virtual int write(void *device, const uint8_t *data, size_t length) = 0;
    virtual int readTimeout(void *device, uint8_t *data, size_t length, int timeoutMs) = 0;

    // The node itself, for HIDIOCGRDESCSIZE and HIDIOCGRDESC: a descriptor, -1 on failure.
    virtual int openNode(const std::string &path) = 0;
    virtual int ioctl(int fd, unsigned long request, void *arg) = 0;
    virtual void closeNode(int fd) = 0;

    // Where the kernel lists the nodes: <root>/hidraw3/device/report_descriptor.
    virtual std::string sysfsRoot() const = 0;
};

// hidapi, the real node and /sys/class/hidraw.
HidrawCalls &realHidrawCalls();

// A HID layer over `calls`, which must outlive it.
std::unique_ptr<HidLayer> makeHidrawLayer(HidrawCalls &calls);

// The descriptor of `path`: the sysfs copy, or else the node's own; empty when neither
// can be read.
std::vector<uint8_t> readReportDescriptor(HidrawCalls &calls, const std::string &path);

} // namespace brick
