#pragma once
// The HID layer under the brick transport: enumerate devices, open one, learn its report
// lengths, write one report and read one with a time-out. The real layer runs on hidraw;
// the tests put a simulated brick in its place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brick {

struct HidDeviceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Report lengths as the device declares them, counting the report-id byte; 0 when
    // the device has no report of that kind.
    virtual uint16_t inputReportLength() const = 0;
    virtual uint16_t outputReportLength() const = 0;
    // `report` starts with the report id. Returns the bytes sent, or -1 (device gone).
    virtual int writeReport(const uint8_t *report, size_t length) = 0;
    // Fills `report` with one input report, report id first. Returns the bytes read,
    // 0 when nothing came within `timeoutMs`, -1 when the device is gone.
    virtual int readReport(uint8_t *report, size_t length, int timeoutMs) = 0;
};

class HidLayer {
public:
    virtual ~HidLayer() = default;
    // The HID devices present now, in enumeration order.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens a device for reading and writing; nullptr when it cannot be opened.
    virtual std::unique_ptr<HidDevice> open(const std::string &path) = 0;
};

// The layer in use: hidraw unless a test installed another. Returns the previous one.
HidLayer &hidLayer();
HidLayer *setHidLayer(HidLayer *layer);

// What a report descriptor declares: the longest input and output report in bytes,
// counting the report-id byte (0 when there is none), and whether reports carry ids.
struct ReportLengths {
    uint16_t inLen = 0;
    uint16_t outLen = 0;
    bool numbered = false;
    bool operator==(const ReportLengths &) const = default;
};
ReportLengths parseReportDescriptor(const uint8_t *descriptor, size_t size);

// Marks every descriptor this process holds on `path` close-on-exec, so the programs
// the application starts do not inherit the device. Returns how many it marked.
int markCloseOnExec(const std::string &path);

} // namespace brick
