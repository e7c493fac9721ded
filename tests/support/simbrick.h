#pragma once
// A simulated brick at the HID layer, on the virtual clock (or the real one when no
// VirtualClock is given). It answers as a brick does, keeps the brick's state for the
// tests and switches faults on at any report.
#include "brick/hid.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class VirtualClock;

// One entry of the device list, and for a brick its state.
struct SimDevice {
    std::string path;
    uint16_t vendorId = 0x04D8;
    uint16_t productId = 0x0002;
    bool openable = true;
    uint16_t inLen = 65;
    uint16_t outLen = 65;
    uint8_t identity = 0x20; // identify reply byte 0
    bool present = true;     // listed by enumeration
    bool unplugged = false;  // open handles fail at once

    // Inputs.
    uint8_t ambientLight = 0;
    uint8_t lightBoost = 0; // added while the front light is on
    bool irKey = false;     // a remote-control key is being received

    // What the brick was told.
    uint8_t motors = 0;
    uint8_t leds = 0;
    uint8_t frontLight = 0;
    std::vector<std::array<uint8_t, 4>> beeps; // bytes 2..5 of each beep
    std::array<uint8_t, 256> image{};
    int nextAddr = 0;        // address the next data packet must carry
    int imageLength = -1;    // bytes received when the end packet came; -1 before
    std::vector<std::string> downloadErrors;
    bool ran = false;
    bool turnedOff = false;
    bool disconnected = false;
};

struct SimReport {
    uint32_t tick;
    bool out; // true: to the brick
    int device;
    std::vector<uint8_t> bytes; // the whole report, report id first
};

class SimBrick final : public brick::HidLayer {
public:
    // Installs itself as the HID layer for its lifetime.
    explicit SimBrick(VirtualClock *clock);
    ~SimBrick() override;

    // Adds a brick, or any device; returns its index.
    int addBrick(uint8_t identity = 0x20);
    int addDevice(const SimDevice &d);
    SimDevice &device(int i = 0) { return devices_.at(size_t(i)); }

    // Reply latency in ms; 500 and more is a time-out, the late report is then taken
    // by the next read on the same handle.
    uint32_t latencyMs = 1;
    // Writes are counted from 0 across all handles. From this write on no reply comes.
    int silentFromWrite = -1;
    // Before this write (or right after it, before its read) the brick is unplugged.
    int unplugBeforeWrite = -1;
    int unplugAfterWrite = -1;
    // The brick answers a beep too.
    bool answersBeep = false;

    void unplug(int i = 0);
    void replug(int i, uint8_t identity);

    // Every report in and out, in order.
    std::vector<SimReport> log;
    std::vector<SimReport> written() const;
    // Payload bytes 0..n-1 of each report written.
    std::vector<std::vector<uint8_t>> commands(size_t n = 8) const;
    int writes = 0;
    int opens = 0;
    int openHandles = 0;

    std::vector<brick::HidDeviceInfo> enumerate() override;
    std::unique_ptr<brick::HidDevice> open(const std::string &path) override;

private:
    class Handle;
    friend class Handle;
    uint32_t now() const;
    void command(int dev, const std::vector<uint8_t> &report, std::deque<std::pair<uint32_t, std::vector<uint8_t>>> &queue);

    VirtualClock *clock_;
    brick::HidLayer *previous_;
    std::vector<SimDevice> devices_;
};

} // namespace testing_support
