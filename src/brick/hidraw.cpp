// The HID layer on hidapi's hidraw backend.
#include "brick/hid.h"

#include <hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace brick {

namespace {

// hidapi 0.13 does not tell the report lengths: read the descriptor from sysfs, or ask
// the hidraw node for it.
std::vector<uint8_t> reportDescriptor(const std::string &path)
{
    std::vector<uint8_t> bytes;
    const std::string node = std::filesystem::path(path).filename().string();
    const std::string sysfs = "/sys/class/hidraw/" + node + "/device/report_descriptor";
    if (FILE *f = std::fopen(sysfs.c_str(), "rbe")) {
        uint8_t buf[4096];
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        bytes.assign(buf, buf + n);
        if (!bytes.empty())
            return bytes;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    int size = 0;
    hidraw_report_descriptor desc{};
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        desc.size = uint32_t(size);
        if (ioctl(fd, HIDIOCGRDESC, &desc) == 0)
            bytes.assign(desc.value, desc.value + desc.size);
    }
    ::close(fd);
    return bytes;
}

class HidrawDevice final : public HidDevice {
public:
    HidrawDevice(hid_device *dev, ReportLengths lengths) : dev_(dev), lengths_(lengths) {}
    ~HidrawDevice() override { hid_close(dev_); }
    uint16_t inputReportLength() const override { return lengths_.inLen; }
    uint16_t outputReportLength() const override { return lengths_.outLen; }

    int writeReport(const uint8_t *report, size_t length) override
    {
        // hidraw takes the report-id byte first and drops a zero id itself.
        return hid_write(dev_, report, length);
    }

    int readReport(uint8_t *report, size_t length, int timeoutMs) override
    {
        if (length == 0)
            return 0;
        // hidraw leaves out the id of an unnumbered report: put the 0 back in front.
        const size_t skip = lengths_.numbered ? 0 : 1;
        if (skip)
            report[0] = 0;
        const int n = hid_read_timeout(dev_, report + skip, length - skip, timeoutMs);
        return n > 0 ? n + int(skip) : n;
    }

private:
    hid_device *dev_;
    ReportLengths lengths_;
};

class HidrawLayer final : public HidLayer {
public:
    std::vector<HidDeviceInfo> enumerate() override
    {
        std::vector<HidDeviceInfo> found;
        if (!ready())
            return found;
        hid_device_info *list = hid_enumerate(0, 0);
        for (hid_device_info *d = list; d; d = d->next)
            found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return found;
    }

    std::unique_ptr<HidDevice> open(const std::string &path) override
    {
        if (!ready())
            return nullptr;
        hid_device *dev = hid_open_path(path.c_str());
        if (!dev)
            return nullptr;
        markCloseOnExec(path);
        const std::vector<uint8_t> desc = reportDescriptor(path);
        return std::make_unique<HidrawDevice>(dev, parseReportDescriptor(desc.data(), desc.size()));
    }

private:
    bool ready()
    {
        if (!initialised_)
            initialised_ = hid_init() == 0;
        return initialised_;
    }
    bool initialised_ = false;
};

} // namespace

HidLayer &hidrawLayer()
{
    static HidrawLayer layer;
    return layer;
}

} // namespace brick
