/*
 * Simulates the HID layer. The constructor installs the object as the HID layer and the destructor
 * puts back the one it replaced. enumerate lists the present devices, and open gives a Handle
 * bound to a device index. A Handle's writeReport counts and logs the report, applies the unplug
 * and silence faults, then passes it to command, which updates the SimDevice and queues a reply
 * due at now() + latencyMs on that handle. readReport lets time pass, on the VirtualClock or by
 * sleeping, until the front reply is due or the time-out runs out, then copies and logs it.
 */
#include "simbrick.h"

#include "fakes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace testing_support {

// Each handle holds its own reply queue, so a reply not read in time is the one the next read on
// this handle gets, never a read on another handle.
class SimBrick::Handle final : public brick::HidDevice {
public:
    Handle(SimBrick &sim, int dev) : sim_(sim), dev_(dev) { ++sim_.openHandles; }
    ~Handle() override { --sim_.openHandles; } // unread reports go with the handle
    uint16_t inputReportLength() const override { return sim_.device(dev_).inLen; }
    uint16_t outputReportLength() const override { return sim_.device(dev_).outLen; }

    int writeReport(const uint8_t *report, size_t length) override
    {
        // The index comes from the counter shared by all handles and is taken before any fault, so
        // a write that fails still uses up its number. Unplugging here, before the unplugged test,
        // makes this very write return -1.
        const int index = sim_.writes++;
        if (index == sim_.unplugBeforeWrite)
            sim_.unplug(dev_);
        if (sim_.device(dev_).unplugged)
            return -1;
        std::vector<uint8_t> bytes(report, report + length);
        sim_.log.push_back({sim_.now(), true, dev_, bytes});
        // A negative silentFromWrite turns silence off. When silent, the write still succeeds and
        // is logged, but command is not called, so the device state does not change and no reply
        // is queued.
        if (sim_.silentFromWrite < 0 || index < sim_.silentFromWrite)
            sim_.command(dev_, bytes, queue_);
        // Unplugging after the reply is queued makes the following read fail with -1 instead of
        // returning that reply.
        if (index == sim_.unplugAfterWrite)
            sim_.unplug(dev_);
        return int(length);
    }

    int readReport(uint8_t *report, size_t length, int timeoutMs) override
    {
        if (sim_.device(dev_).unplugged)
            return -1;
        // The wait is the tick difference taken as int32, and an empty queue counts as an endless
        // wait. Example: a reply due at tick 1600, now 1000 and a 500 ms time-out gives a wait of
        // 600, so 500 ms pass and 0 is returned. The reply stays queued, and the next read waits
        // the other 100 ms.
        const int32_t wait = queue_.empty() ? INT32_MAX : int32_t(queue_.front().first - sim_.now());
        if (wait > timeoutMs) {
            pass(uint32_t(timeoutMs));
            return 0;
        }
        if (wait > 0)
            pass(uint32_t(wait));
        std::vector<uint8_t> r = std::move(queue_.front().second);
        queue_.pop_front();
        // The reply is cut to the caller's buffer, and the log records only the bytes that were
        // copied.
        const size_t n = std::min(length, r.size());
        std::copy_n(r.begin(), n, report);
        sim_.log.push_back({sim_.now(), false, dev_, std::vector<uint8_t>(report, report + n)});
        return int(n);
    }

private:
    void pass(uint32_t ms)
    {
        if (sim_.clock_)
            sim_.clock_->advance(ms);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    SimBrick &sim_;
    int dev_;
    std::deque<std::pair<uint32_t, std::vector<uint8_t>>> queue_;
};

// previous_ holds the layer in place before this one; the destructor reinstalls it, whatever was
// installed in between.
SimBrick::SimBrick(VirtualClock *clock) : clock_(clock), previous_(brick::setHidLayer(this)) {}
SimBrick::~SimBrick() { brick::setHidLayer(previous_); }

uint32_t SimBrick::now() const { return common::tickClock().tickCount(); }

int SimBrick::addBrick(uint8_t identity)
{
    SimDevice d;
    d.identity = identity;
    return addDevice(d);
}

int SimBrick::addDevice(const SimDevice &d)
{
    devices_.push_back(d);
    // A device added without a path is named after its index, so the third one becomes
    // "/dev/hidraw2".
    if (devices_.back().path.empty())
        devices_.back().path = "/dev/hidraw" + std::to_string(devices_.size() - 1);
    return int(devices_.size() - 1);
}

void SimBrick::unplug(int i)
{
    // Handles look their device up by index on every call, so a handle opened before an unplug
    // works again after replug.
    device(i).present = false;
    device(i).unplugged = true;
}

void SimBrick::replug(int i, uint8_t identity)
{
    SimDevice &d = device(i);
    d.present = true;
    d.unplugged = false;
    d.identity = identity;
}

std::vector<brick::HidDeviceInfo> SimBrick::enumerate()
{
    std::vector<brick::HidDeviceInfo> list;
    for (const SimDevice &d : devices_)
        if (d.present)
            list.push_back({d.path, d.vendorId, d.productId});
    return list;
}

std::unique_ptr<brick::HidDevice> SimBrick::open(const std::string &path)
{
    for (size_t i = 0; i < devices_.size(); ++i) {
        SimDevice &d = devices_[i];
        // The first device with that path that is present and not unplugged decides. If it is not
        // openable, open returns null and opens is not counted.
        if (d.path == path && d.present && !d.unplugged) {
            if (!d.openable)
                return nullptr;
            ++opens;
            return std::make_unique<Handle>(*this, int(i));
        }
    }
    return nullptr;
}

std::vector<SimReport> SimBrick::written() const
{
    std::vector<SimReport> w;
    for (const SimReport &r : log)
        if (r.out)
            w.push_back(r);
    return w;
}

// Drops the report id in byte 0 and pads with zeros to n: the report {0, 8, 1} with n = 8 gives
// {8, 1, 0, 0, 0, 0, 0, 0}.
std::vector<std::vector<uint8_t>> SimBrick::commands(size_t n) const
{
    std::vector<std::vector<uint8_t>> c;
    for (const SimReport &r : log)
        if (r.out) {
            std::vector<uint8_t> p(n, 0);
            for (size_t k = 0; k < n && k + 1 < r.bytes.size(); ++k)
                p[k] = r.bytes[k + 1];
            c.push_back(p);
        }
    return c;
}

void SimBrick::command(int dev, const std::vector<uint8_t> &report,
                       std::deque<std::pair<uint32_t, std::vector<uint8_t>>> &queue)
{
    SimDevice &d = device(dev);
    // Payload byte k is report byte k + 1. Reads past the end give 0, and replyByte drops writes
    // past inLen, so short reports never index out of range.
    auto at = [&](size_t k) -> uint8_t { return k + 1 < report.size() ? report[k + 1] : 0; };
    std::vector<uint8_t> reply(d.inLen, 0);
    auto replyByte = [&](size_t k, uint8_t v) {
        if (k + 1 < reply.size())
            reply[k + 1] = v;
    };
    bool answer = true;
    const uint8_t group = at(0), code = at(1);
    // Group 8 replies to every code, but only code 1 puts anything in the reply.
    if (group == 8) {
        switch (code) {
        case 1: replyByte(0, d.identity); break;
        case 2: d.ran = true; break;
        case 3: d.turnedOff = true; break;
        case 4: d.disconnected = true; break;
        default: break;
        }
    } else if (group == 1 && at(1) == 0) {
        if (at(3) == 0) {
            const int addr = at(2);
            if (addr != d.nextAddr)
                d.downloadErrors.push_back("data packet at " + std::to_string(addr) + ", expected " +
                                           std::to_string(d.nextAddr));
            for (int k = 0; k < 4 && addr + k < 256; ++k)
                d.image[size_t(addr + k)] = at(size_t(4 + k));
            d.nextAddr = addr + 4;
        } else if (at(2) == 0 && at(3) == 1) {
            d.imageLength = d.nextAddr;
            d.nextAddr = 0;
        } else {
            d.downloadErrors.push_back("bad end packet");
        }
    } else if (group == 4) {
        switch (code) {
        case 0: {
            replyByte(0, d.irKey ? 0x00 : 0x20);
            // Ambient 200 plus a boost of 100, with bit 0 of the front light set, gives 300, which
            // is sent clamped to 255.
            const int light = d.ambientLight + ((d.frontLight & 1) ? d.lightBoost : 0);
            replyByte(2, uint8_t(std::min(light, 255)));
            break;
        }
        case 1: d.leds = at(2); break;
        case 2: d.motors = at(2); break;
        case 4:
            d.beeps.push_back({at(2), at(3), at(4), at(5)});
            answer = answersBeep;
            break;
        case 8: d.frontLight = at(2); break;
        default: break;
        }
    }
    // Unknown groups and codes still get a zero reply; only a beep can go unanswered, when
    // answersBeep is false.
    if (answer)
        queue.emplace_back(now() + latencyMs, std::move(reply));
    // Turned off, the brick still answers, then leaves the bus.
    if (group == 8 && code == 3)
        d.present = false;
}

} // namespace testing_support
