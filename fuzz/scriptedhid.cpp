/*
 * Plays a fuzz input as a HID layer. enumerate and open read from the shared Script how many
 * devices there are, which of them carry the brick's ids, whether opening fails and what report
 * lengths each device has. Every write and read on a device then takes its outcome from the same
 * Script, in the order of the calls. A global count of live devices and the first three bytes of
 * the last reply are kept for checkLink and lastReply.
 */
#include "scriptedhid.h"

#include "support.h"

#include "brick/link.h"
#include "program/program.h"

#include <algorithm>

namespace fuzzing {

namespace {

// Raised in each ScriptedDevice constructor and lowered in its destructor, so it counts the
// devices still alive.
int g_openDevices = 0;
uint8_t g_lastReply[3] = {};

class ScriptedDevice final : public brick::HidDevice {
public:
    ScriptedDevice(Script &script, brick::ReportLengths lengths) : script_(script), lengths_(lengths)
    {
        ++g_openDevices;
    }
    ~ScriptedDevice() override { --g_openDevices; }
    uint16_t inputReportLength() const override { return lengths_.inLen; }
    uint16_t outputReportLength() const override { return lengths_.outLen; }

    int writeReport(const uint8_t *report, size_t length) override
    {
        // Writes must use the declared output length, with report id 0 in byte 0. A script byte of
        // 0xFF fails the write with -1; any other byte reports the whole length as written.
        FUZZ_CHECK(length == lengths_.outLen && length > 1);
        FUZZ_CHECK(report[0] == 0);
        return script_.byte() == 0xFF ? -1 : int(length);
    }

    int readReport(uint8_t *report, size_t length, int timeoutMs) override
    {
        FUZZ_CHECK(length == lengths_.inLen && length > 1);
        FUZZ_CHECK(timeoutMs >= 0);
        // 0xFF is a read error and 0xFE a timeout with nothing read. Any other value is a reply
        // length. For example, kind 10 with length 65 copies 10 bytes and returns 11, while kind
        // 200 copies at most 64.
        const uint8_t kind = script_.byte();
        if (kind == 0xFF)
            return -1;
        if (kind == 0xFE)
            return 0;
        // A reply of `kind` bytes after the id, never more than the report holds.
        const std::vector<uint8_t> reply = script_.bytes(std::min<size_t>(kind, length - 1));
        std::copy(reply.begin(), reply.end(), report + 1);
        // Only a read that returns a reply updates this, so an error or timeout leaves the
        // previous reply in place.
        for (int i = 0; i < 3; ++i)
            g_lastReply[i] = size_t(i) < reply.size() ? reply[i] : 0;
        return int(1 + reply.size());
    }

private:
    Script &script_;
    brick::ReportLengths lengths_;
};

} // namespace

std::vector<uint8_t> Script::bytes(size_t n)
{
    // min(pos_, size_) keeps the subtraction from wrapping. For example, asking for 8 bytes with 5
    // left gives 5, and a used-up script gives an empty vector.
    n = std::min(n, size_ - std::min(pos_, size_));
    std::vector<uint8_t> b(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return b;
}

std::vector<brick::HidDeviceInfo> ScriptedLayer::enumerate()
{
    // The hook runs before any byte is read, so a caller that keeps looking on an exhausted input
    // can be stopped.
    if (script_.done() && onUsedUp)
        onUsedUp();
    std::vector<brick::HidDeviceInfo> found;
    // From 0 to 3 devices, with paths numbered by their index.
    const int count = script_.byte() % 4;
    for (int i = 0; i < count; ++i) {
        brick::HidDeviceInfo d;
        d.path = "/dev/hidraw" + std::to_string(i);
        if (script_.byte() & 1) {
            d.vendorId = brick::kBrickVendorId;
            d.productId = brick::kBrickProductId;
        } else {
            d.vendorId = script_.word();
            d.productId = script_.word();
        }
        found.push_back(d);
    }
    return found;
}

std::unique_ptr<brick::HidDevice> ScriptedLayer::open(const std::string &)
{
    const uint8_t how = script_.byte();
    if (how == 0xFF)
        return nullptr;
    // If bits 0 and 1 are both clear, both lengths are 65. Bit 0 parses a descriptor of up to 255
    // script bytes. Otherwise bit 1 takes the two lengths straight from two script words.
    brick::ReportLengths lengths{65, 65, false};
    if (how & 1) {
        const std::vector<uint8_t> descriptor = script_.bytes(script_.byte());
        lengths = brick::parseReportDescriptor(descriptor.data(), descriptor.size());
    } else if (how & 2) {
        lengths = {script_.word(), script_.word(), false};
    }
    return std::make_unique<ScriptedDevice>(script_, lengths);
}

void startScriptedInput(Script &script, ScriptedLayer &layer)
{
    startInput();
    brick::setHidLayer(&layer);
    // The clock's 32-bit start is built from two script words, and the auto-connect setting from
    // bit 0 of the next byte.
    setClock(uint32_t(script.word()) << 16 | script.word());
    program::prog().AutoConnect = script.byte() & 1;
}

int openScriptedDevices() { return g_openDevices; }

void checkLink()
{
    const brick::LinkState &s = brick::ls();
    // An open link needs a found device. The found flag must mirror the device pointer, and
    // exactly one scripted device may be alive while the link holds one, so closing the link must
    // destroy it.
    if (s.UsbLinkOpen)
        FUZZ_CHECK(s.Usb.UsbDeviceFound && s.Usb.device);
    FUZZ_CHECK(s.Usb.UsbDeviceFound == bool(s.Usb.device));
    FUZZ_CHECK(g_openDevices == (s.Usb.device ? 1 : 0));
}

const uint8_t *lastReply() { return g_lastReply; }

} // namespace fuzzing
