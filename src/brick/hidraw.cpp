// The HID layer on hidapi's hidraw backend.
#include "brick/hidraw.h"

#include <hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace brick {

namespace {

// hidapi and the udev library beneath it are loaded at the first use: nothing may touch
// the link before the first window is painted, and the two libraries cost start-up time
// and memory for every run, brick or no brick.
class RealCalls final : public HidrawCalls {
public:
    // Fails when the library or a symbol cannot be loaded or hid_init does not return 0.
    bool init() override { return load() && api_.init() == 0; }
    std::vector<HidDeviceInfo> enumerate() override
    {
        std::vector<HidDeviceInfo> found;
        if (!load())
            return found;
        // Vendor and product 0 list every HID device; a device without a path is kept with an
        // empty one.
        hid_device_info *list = api_.enumerate(0, 0);
        for (hid_device_info *d = list; d; d = d->next)
            found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
        api_.freeEnumeration(list);
        return found;
    }
    // With no library, open gives nullptr, and write and read give -1, the "device gone" answer.
    void *openPath(const std::string &path) override { return load() ? api_.openPath(path.c_str()) : nullptr; }
    void close(void *device) override
    {
        if (device && load())
            api_.close(static_cast<hid_device *>(device));
    }
    int write(void *device, const uint8_t *data, size_t length) override
    {
        return load() ? api_.write(static_cast<hid_device *>(device), data, length) : -1;
    }
    int readTimeout(void *device, uint8_t *data, size_t length, int timeoutMs) override
    {
        return load() ? api_.readTimeout(static_cast<hid_device *>(device), data, length, timeoutMs) : -1;
    }
    // Opened only for the descriptor ioctls; O_NONBLOCK keeps the open from waiting on the device.
    int openNode(const std::string &path) override { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); }
    int ioctl(int fd, unsigned long request, void *arg) override { return ::ioctl(fd, request, arg); }
    void closeNode(int fd) override { ::close(fd); }
    std::string sysfsRoot() const override { return "/sys/class/hidraw"; }

private:
    struct Api {
        decltype(&hid_init) init = nullptr;
        decltype(&hid_enumerate) enumerate = nullptr;
        decltype(&hid_free_enumeration) freeEnumeration = nullptr;
        decltype(&hid_open_path) openPath = nullptr;
        decltype(&hid_close) close = nullptr;
        decltype(&hid_write) write = nullptr;
        decltype(&hid_read_timeout) readTimeout = nullptr;
    };

    // The library by its fixed soname, never by a path from outside; a missing library
    // or symbol is a link that cannot start, as with no brick.
    bool load()
    {
        // The load is tried once: a failure is remembered, and later calls return false without
        // calling dlopen again.
        if (tried_)
            return loaded_;
        tried_ = true;
        void *lib = ::dlopen(kHidapiLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            std::fprintf(stderr, "%s\n", ::dlerror());
            return false;
        }
        Api a;
        // The && chain stops at the first missing symbol, so dlerror then reports that one.
        const bool all = resolve(lib, "hid_init", a.init) && resolve(lib, "hid_enumerate", a.enumerate) &&
                         resolve(lib, "hid_free_enumeration", a.freeEnumeration) &&
                         resolve(lib, "hid_open_path", a.openPath) && resolve(lib, "hid_close", a.close) &&
                         resolve(lib, "hid_write", a.write) && resolve(lib, "hid_read_timeout", a.readTimeout);
        if (!all) {
            std::fprintf(stderr, "%s\n", ::dlerror());
            ::dlclose(lib);
            return false;
        }
        api_ = a;
        // The handle is never closed after success, so the resolved pointers stay valid.
        loaded_ = true; // kept loaded for the rest of the process
        return true;
    }

    template <typename Fn>
    static bool resolve(void *lib, const char *name, Fn &fn)
    {
        // dlsym returns an untyped pointer; Fn, taken from the hidapi declarations, gives each one
        // the exact function type.
        fn = reinterpret_cast<Fn>(::dlsym(lib, name));
        return fn != nullptr;
    }

    static constexpr const char *kHidapiLibrary = "libhidapi-hidraw.so.0";
    Api api_;
    bool tried_ = false;
    bool loaded_ = false;
};

std::vector<uint8_t> sysfsDescriptor(const HidrawCalls &calls, const std::string &path)
{
    std::vector<uint8_t> bytes;
    // Only the node name is kept: "/dev/hidraw3" becomes
    // "<root>/hidraw3/device/report_descriptor".
    const std::string node = std::filesystem::path(path).filename().string();
    const std::string file = calls.sysfsRoot() + "/" + node + "/device/report_descriptor";
    // The "e" mode opens the file close-on-exec. At most HID_MAX_DESCRIPTOR_SIZE bytes are read,
    // and a file that cannot be opened gives an empty result.
    if (FILE *f = std::fopen(file.c_str(), "rbe")) {
        uint8_t buf[HID_MAX_DESCRIPTOR_SIZE];
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        bytes.assign(buf, buf + n);
    }
    return bytes;
}

std::vector<uint8_t> nodeDescriptor(HidrawCalls &calls, const std::string &path)
{
    std::vector<uint8_t> bytes;
    const int fd = calls.openNode(path);
    if (fd < 0)
        return bytes;
    int size = 0;
    hidraw_report_descriptor desc{};
    // The declared size is checked against the kernel's descriptor buffer before the second ioctl,
    // which fills desc.size bytes of it.
    if (calls.ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        desc.size = uint32_t(size);
        if (calls.ioctl(fd, HIDIOCGRDESC, &desc) == 0)
            bytes.assign(desc.value, desc.value + desc.size);
    }
    // Closed on every path once the open has succeeded.
    calls.closeNode(fd);
    return bytes;
}

class HidrawDevice final : public HidDevice {
public:
    HidrawDevice(HidrawCalls &calls, void *dev, ReportLengths lengths) : calls_(calls), dev_(dev), lengths_(lengths) {}
    // The handle is closed through the same calls, so `calls_` must outlive the device.
    ~HidrawDevice() override { calls_.close(dev_); }
    uint16_t inputReportLength() const override { return lengths_.inLen; }
    uint16_t outputReportLength() const override { return lengths_.outLen; }

    int writeReport(const uint8_t *report, size_t length) override
    {
        // hidraw takes the report-id byte first and drops a zero id itself.
        return calls_.write(dev_, report, length);
    }

    int readReport(uint8_t *report, size_t length, int timeoutMs) override
    {
        if (length == 0)
            return 0;
        // hidraw leaves out the id of an unnumbered report: put the 0 back in front.
        const size_t skip = lengths_.numbered ? 0 : 1;
        if (skip)
            report[0] = 0;
        const int n = calls_.readTimeout(dev_, report + skip, length - skip, timeoutMs);
        return n > 0 ? n + int(skip) : n;
    }

private:
    HidrawCalls &calls_;
    void *dev_;
    ReportLengths lengths_;
};

class HidrawLayer final : public HidLayer {
public:
    explicit HidrawLayer(HidrawCalls &calls) : calls_(calls) {}

    std::vector<HidDeviceInfo> enumerate() override
    {
        if (!ready())
            return {};
        return calls_.enumerate();
    }

    std::unique_ptr<HidDevice> open(const std::string &path) override
    {
        if (!ready())
            return nullptr;
        void *dev = calls_.openPath(path);
        if (!dev)
            return nullptr;
        // Done right after the open, so programs started later do not inherit the node that hidapi
        // now holds.
        markCloseOnExec(path);
        const std::vector<uint8_t> desc = readReportDescriptor(calls_, path);
        // An empty descriptor parses to zero lengths and unnumbered reports.
        return std::make_unique<HidrawDevice>(calls_, dev, parseReportDescriptor(desc.data(), desc.size()));
    }

private:
    // A failed init is tried again at the next call; only success is kept.
    bool ready()
    {
        if (!initialised_)
            initialised_ = calls_.init();
        return initialised_;
    }
    HidrawCalls &calls_;
    bool initialised_ = false;
};

} // namespace

HidrawCalls &realHidrawCalls()
{
    // One RealCalls for the process; the library is still loaded only at its first use.
    static RealCalls calls;
    return calls;
}

std::unique_ptr<HidLayer> makeHidrawLayer(HidrawCalls &calls) { return std::make_unique<HidrawLayer>(calls); }

// hidapi 0.13 does not tell the report lengths: read the descriptor from sysfs, or ask
// the hidraw node for it.
std::vector<uint8_t> readReportDescriptor(HidrawCalls &calls, const std::string &path)
{
    std::vector<uint8_t> bytes = sysfsDescriptor(calls, path);
    // The node is asked only when the sysfs copy gives nothing.
    return bytes.empty() ? nodeDescriptor(calls, path) : bytes;
}

HidLayer &hidrawLayer()
{
    // Built at the first call over the real calls and kept for the rest of the process.
    static const std::unique_ptr<HidLayer> layer = makeHidrawLayer(realHidrawCalls());
    return *layer;
}

} // namespace brick
