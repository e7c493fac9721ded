// The brick's side of the link from anywhere: a HID layer whose devices, report
// lengths (from a descriptor or given), write results and replies the input decides,
// under a run of connections and commands the input chooses. The link is never left
// open without its device, reports go out and come in at the declared lengths, and
// the readings are the reply's bytes.
#include "support.h"

#include "brick/hid.h"
#include "brick/link.h"
#include "program/program.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The input read front to back; once it is used up every value is 0.
class Script {
public:
    Script(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
    std::vector<uint8_t> bytes(size_t n)
    {
        n = std::min(n, size_ - std::min(pos_, size_));
        std::vector<uint8_t> b(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return b;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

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
        FUZZ_CHECK(length == lengths_.outLen && length > 1);
        FUZZ_CHECK(report[0] == 0);
        return script_.byte() == 0xFF ? -1 : int(length);
    }

    int readReport(uint8_t *report, size_t length, int timeoutMs) override
    {
        FUZZ_CHECK(length == lengths_.inLen && length > 1);
        FUZZ_CHECK(timeoutMs >= 0);
        const uint8_t kind = script_.byte();
        if (kind == 0xFF)
            return -1;
        if (kind == 0xFE)
            return 0;
        // A reply of `kind` bytes after the id, never more than the report holds.
        const std::vector<uint8_t> reply = script_.bytes(std::min<size_t>(kind, length - 1));
        std::copy(reply.begin(), reply.end(), report + 1);
        for (int i = 0; i < 3; ++i)
            g_lastReply[i] = size_t(i) < reply.size() ? reply[i] : 0;
        return int(1 + reply.size());
    }

private:
    Script &script_;
    brick::ReportLengths lengths_;
};

class ScriptedLayer final : public brick::HidLayer {
public:
    explicit ScriptedLayer(Script &script) : script_(script) {}

    std::vector<brick::HidDeviceInfo> enumerate() override
    {
        std::vector<brick::HidDeviceInfo> found;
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

    std::unique_ptr<brick::HidDevice> open(const std::string &) override
    {
        const uint8_t how = script_.byte();
        if (how == 0xFF)
            return nullptr;
        brick::ReportLengths lengths{65, 65, false};
        if (how & 1) {
            const std::vector<uint8_t> descriptor = script_.bytes(script_.byte());
            lengths = brick::parseReportDescriptor(descriptor.data(), descriptor.size());
        } else if (how & 2) {
            lengths = {script_.word(), script_.word(), false};
        }
        return std::make_unique<ScriptedDevice>(script_, lengths);
    }

private:
    Script &script_;
};

void checkLink()
{
    const brick::LinkState &s = brick::ls();
    if (s.UsbLinkOpen)
        FUZZ_CHECK(s.Usb.UsbDeviceFound && s.Usb.device);
    FUZZ_CHECK(s.Usb.UsbDeviceFound == bool(s.Usb.device));
    FUZZ_CHECK(g_openDevices == (s.Usb.device ? 1 : 0));
}

// A reading is 0 on a closed link and the reply's own byte after an exchange that
// went through, when the report holds that byte.
void checkReading(bool open, uint8_t reading, size_t at, uint8_t expected)
{
    const brick::LinkState &s = brick::ls();
    if (!open)
        FUZZ_CHECK(reading == 0);
    else if (s.UsbLinkOpen && s.Usb.UsbCaps.InputReportByteLength > at + 1)
        FUZZ_CHECK(reading == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::startInput();
    Script script(data, size);
    ScriptedLayer layer(script);
    brick::setHidLayer(&layer);
    fuzzing::setClock(uint32_t(script.word()) << 16 | script.word());
    program::prog().AutoConnect = script.byte() & 1;

    for (int step = 0; step < 200 && !script.done(); ++step) {
        const bool open = brick::ls().UsbLinkOpen;
        switch (script.byte() % 14) {
        case 0: FUZZ_CHECK(brick::BrickConnect() == brick::ls().UsbLinkOpen); break;
        case 1: FUZZ_CHECK(brick::ToggleBrickConnection(10) == (!open && brick::ls().UsbLinkOpen)); break;
        case 2: {
            int16_t length = int16_t(script.word());
            const int16_t cut = int16_t(length & 0xFF);
            // Exactly as far as the packets read.
            std::vector<uint8_t> image(std::max<size_t>(4, size_t(cut + 3) / 4 * 4), 0x5A);
            brick::BrickSendProgram(length, image.data());
            FUZZ_CHECK(length == cut);
            break;
        }
        case 3: brick::BrickEndProgram(); break;
        case 4:
            brick::BrickRunProgram();
            FUZZ_CHECK(!brick::ls().UsbLinkOpen);
            break;
        case 5:
            brick::BrickTurnOff();
            FUZZ_CHECK(!brick::ls().UsbLinkOpen);
            break;
        case 6: FUZZ_CHECK(!brick::BrickSetLeds(script.byte()) || open); break;
        case 7: FUZZ_CHECK(!brick::BrickSetMotors(script.byte()) || open); break;
        case 8: FUZZ_CHECK(!brick::BrickFrontLight(script.byte()) || open); break;
        case 9: {
            const uint8_t light = brick::BrickReadLight();
            checkReading(open, light, 2, g_lastReply[2]);
            break;
        }
        case 10: {
            const uint8_t ir = brick::BrickReadIr();
            checkReading(open, ir, 0, g_lastReply[0] & 0x20 ? 1 : 0);
            break;
        }
        case 11: {
            int16_t frequency = int16_t(script.word()), volume = int16_t(script.byte()),
                    duration = int16_t(script.word());
            FUZZ_CHECK(!brick::BrickBeep(frequency, volume, duration) || open);
            break;
        }
        case 12: brick::UsbCloseHandles(); break;
        case 13: brick::BrickTransact(int32_t(script.byte())); break;
        }
        checkLink();
    }
    brick::UsbCloseHandles();
    checkLink();
    brick::setHidLayer(nullptr);
    return 0;
}
