#pragma once
// A HID layer whose devices, report lengths (from a descriptor or given), write
// results and replies a fuzz input decides, for the targets that drive the link.
#include "brick/hid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fuzzing {

// The input read front to back; once it is used up every value is 0.
class Script {
public:
    Script(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    uint16_t word() { return uint16_t(byte() | byte() << 8); }
    std::vector<uint8_t> bytes(size_t n);

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

class ScriptedLayer final : public brick::HidLayer {
public:
    explicit ScriptedLayer(Script &script) : script_(script) {}
    std::vector<brick::HidDeviceInfo> enumerate() override;
    std::unique_ptr<brick::HidDevice> open(const std::string &) override;

    // Called by every look for devices once the input is used up: a caller that would
    // look for ever stops there.
    std::function<void()> onUsedUp;

private:
    Script &script_;
};

// Starts an input on `layer`: the process as it starts, the layer in place, then from
// the script the clock's start and whether the link connects by itself.
void startScriptedInput(Script &script, ScriptedLayer &layer);

// The scripted devices open now.
int openScriptedDevices();
// The link is never open without its device, and the one device open is the link's.
void checkLink();
// The first three bytes after the id of the last reply read, 0 where it had none.
const uint8_t *lastReply();

} // namespace fuzzing
