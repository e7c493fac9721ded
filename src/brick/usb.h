#pragma once
// The USB transport: the brick is the first 04D8:0002 device in enumeration order; one
// output report goes out, one input report comes back within a time-out.
#include "brick/hid.h"

#include <array>
#include <cstdint>
#include <memory>

namespace brick {

constexpr uint16_t kBrickVendorId = 0x04D8;
constexpr uint16_t kBrickProductId = 0x0002;
constexpr size_t kReportBuffer = 65;

struct UsbCapabilities {
    uint16_t InputReportByteLength = 0;  // InLen, with the report-id byte
    uint16_t OutputReportByteLength = 0; // OutLen, with the report-id byte
};

struct UsbState {
    // Never cleared: bytes a command does not set go out again as an earlier one left them.
    std::array<uint8_t, kReportBuffer> OutReport{};
    std::array<uint8_t, kReportBuffer> InReport{};
    UsbCapabilities UsbCaps; // kept across a close
    bool UsbDeviceFound = false;
    std::string UsbDevicePath;
    std::unique_ptr<HidDevice> device;
};

UsbState &usb();

// Finds and opens the brick; true when it is open.
bool UsbFindBrick();
void UsbGetCapabilities();
// Sends OutReport as one report, zero-padded to OutLen. False when nothing was sent;
// a device that refuses the write is taken as lost at once.
bool UsbWriteReport();
// Reads one report into InReport. False when no read was possible or no report came:
// then the link is lost (closed, panel 2 "Ladrillo: Ninguno", toolbar off) and
// InReport holds zeros.
bool UsbReadReport(int32_t timeoutMs);
// Drops every input report already waiting, without waiting for more: a report the
// protocol does not wait for (an answer to a beep, a late answer) would otherwise be
// taken as the next command's reply. InReport is left as it is.
void UsbDropPendingReports();
// Closes the device and clears UsbLinkOpen and ClosedAfterAnswer; UsbCaps stay.
void UsbCloseHandles();

} // namespace brick
