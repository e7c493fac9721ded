// The brick's side of the link from anywhere: a HID layer whose devices, report
// lengths (from a descriptor or given), write results and replies the input decides,
// under a run of connections and commands the input chooses. The link is never left
// open without its device, reports go out and come in at the declared lengths, and
// the readings are the reply's bytes.
#include "support.h"

#include "scriptedhid.h"

#include "brick/hid.h"
#include "brick/link.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using fuzzing::lastReply;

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
    fuzzing::Script script(data, size);
    fuzzing::ScriptedLayer layer(script);
    fuzzing::startScriptedInput(script, layer);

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
            checkReading(open, light, 2, lastReply()[2]);
            break;
        }
        case 10: {
            const uint8_t ir = brick::BrickReadIr();
            checkReading(open, ir, 0, lastReply()[0] & 0x20 ? 1 : 0);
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
        fuzzing::checkLink();
    }
    brick::UsbCloseHandles();
    fuzzing::checkLink();
    brick::setHidLayer(nullptr);
    return 0;
}
