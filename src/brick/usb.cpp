#include "brick/usb.h"

#include "brick/link.h"

#include <algorithm>
#include <vector>

namespace brick {

namespace {

// More stray reports than a brick queues before a command.
constexpr int kMaxDroppedReports = 64;

// A brick that stops answering, or whose device is gone, ends the link at once.
void loseLink()
{
    UsbState &u = usb();
    UsbCloseHandles();
    const size_t n = std::min<size_t>(u.UsbCaps.InputReportByteLength > 1 ? u.UsbCaps.InputReportByteLength - 1 : 0,
                                      kReportBuffer);
    std::fill_n(u.InReport.begin(), n, uint8_t(0));
    linkDisplay().setBrickPanel(QStringLiteral("Ladrillo: Ninguno"));
    bool off = false;
    ConnectTool(off);
}

} // namespace

UsbState &usb() { return ls().Usb; }

bool UsbFindBrick()
{
    UsbState &u = usb();
    UsbCloseHandles();
    HidLayer &layer = hidLayer();
    for (const HidDeviceInfo &info : layer.enumerate()) {
        if (info.vendorId != kBrickVendorId || info.productId != kBrickProductId)
            continue;
        std::unique_ptr<HidDevice> dev = layer.open(info.path);
        if (!dev)
            continue;
        u.device = std::move(dev);
        u.UsbDevicePath = info.path;
        u.UsbDeviceFound = true;
        break;
    }
    if (!u.UsbDeviceFound)
        return false;
    UsbGetCapabilities();
    return true;
}

void UsbGetCapabilities()
{
    UsbState &u = usb();
    if (!u.device)
        return;
    u.UsbCaps.InputReportByteLength = u.device->inputReportLength();
    u.UsbCaps.OutputReportByteLength = u.device->outputReportLength();
}

bool UsbWriteReport()
{
    UsbState &u = usb();
    const uint16_t outLen = u.UsbCaps.OutputReportByteLength;
    if (!u.UsbDeviceFound || !u.device || outLen <= 1)
        return false;
    // Report id 0, then as much of OutReport as the report holds; a longer report is
    // padded with zeros rather than read past the buffer.
    std::vector<uint8_t> report(outLen, 0);
    std::copy_n(u.OutReport.begin(), std::min<size_t>(outLen - 1, kReportBuffer), report.begin() + 1);
    if (u.device->writeReport(report.data(), report.size()) < 0) {
        loseLink();
        return false;
    }
    return true;
}

bool UsbReadReport(int32_t timeoutMs)
{
    UsbState &u = usb();
    const uint16_t inLen = u.UsbCaps.InputReportByteLength;
    if (!u.UsbDeviceFound || !u.device || inLen <= 1)
        return false;
    std::vector<uint8_t> report(inLen, 0);
    if (u.device->readReport(report.data(), report.size(), timeoutMs) <= 0) {
        loseLink();
        return false;
    }
    std::copy_n(report.begin() + 1, std::min<size_t>(inLen - 1, kReportBuffer), u.InReport.begin());
    return true;
}

void UsbDropPendingReports()
{
    UsbState &u = usb();
    const uint16_t inLen = u.UsbCaps.InputReportByteLength;
    if (!u.UsbDeviceFound || !u.device || inLen <= 1)
        return;
    std::vector<uint8_t> report(inLen, 0);
    // Bounded: a device that never stops sending must not hold the window forever. A
    // device that is gone shows itself in the exchange that follows.
    for (int n = 0; n < kMaxDroppedReports; ++n)
        if (u.device->readReport(report.data(), report.size(), 0) <= 0)
            return;
}

void UsbCloseHandles()
{
    UsbState &u = usb();
    u.device.reset();
    u.UsbDeviceFound = false;
    u.UsbDevicePath.clear();
    ls().UsbLinkOpen = false;
    ls().ClosedAfterAnswer = false;
}

} // namespace brick
