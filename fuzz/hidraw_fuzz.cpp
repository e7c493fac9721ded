// The hidraw layer over calls that answer as the input says: hidapi's init, open, read
// and write, the node's descriptor ioctls (as the kernel answers them) and the sysfs
// copy of the descriptor. A device reports the lengths its descriptor declares, no call
// is handed more of a buffer than the caller gave, a read comes back id first, and no
// node or device handle stays open.
#include "support.h"

#include "brick/hidraw.h"
#include "scriptedhid.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

// The one node the fake answers to; openPath and openNode both check the path against it, and its
// last part matches the hidraw3 folder laid out under the sysfs root.
const std::string kNode = "/dev/fuzz-hidraw/hidraw3";
// A non-null handle that the fake calls only compare, never read through; close, write and
// readTimeout check that the layer hands this same value back.
void *const kDevice = reinterpret_cast<void *>(0x5A5A0);
// The descriptor openNode returns; ioctl and closeNode check that they get it back.
constexpr int kFd = 77;

const std::string &sysfsRoot()
{
    // Kept for the process, so the clean-up at exit still finds it.
    static const std::string &root = *new std::string([] {
        // In memory where the system has a memory file system: every input writes the copy.
        std::string name = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        name += "/tarvok-hidraw-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX of the writable buffer in place and creates the
        // folder, so the returned name is unique to this process.
        if (!mkdtemp(name.data()))
            fuzzing::fail(__FILE__, __LINE__, "no temporary folder");
        // The device folder must exist before any round writes report_descriptor into it through
        // sysfsFile.
        std::filesystem::create_directories(name + "/hidraw3/device");
        // Registered inside the one-time initialiser, so the removal is queued once however many
        // inputs run.
        std::atexit([] { std::filesystem::remove_all(sysfsRoot()); });
        return name;
    }());
    return root;
}

std::string sysfsFile() { return sysfsRoot() + "/hidraw3/device/report_descriptor"; }

// A fake of the system calls: each method checks with FUZZ_CHECK that the layer calls it in a
// valid state, then takes its answer from the script; the public fields are per-round settings and
// records that the checks read back afterwards.
class ScriptedCalls final : public brick::HidrawCalls {
public:
    explicit ScriptedCalls(fuzzing::Script &script) : script_(script) {}

    bool init() override
    {
        // init is only called again while it has not yet succeeded; a failed init can be retried
        // in a later round, but a successful one must stick.
        FUZZ_CHECK(!initialised);
        initialised = script_.byte() & 1;
        return initialised;
    }
    std::vector<brick::HidDeviceInfo> enumerate() override
    {
        FUZZ_CHECK(initialised);
        return devices();
    }
    void *openPath(const std::string &path) override
    {
        // A second open without a close in between fails here, as does an open before init
        // succeeded.
        FUZZ_CHECK(initialised && path == kNode && !deviceOpen);
        deviceOpen = openSucceeds;
        return deviceOpen ? kDevice : nullptr;
    }
    void close(void *device) override
    {
        FUZZ_CHECK(device == kDevice && deviceOpen);
        deviceOpen = false;
    }
    int write(void *device, const uint8_t *data, size_t length) override
    {
        FUZZ_CHECK(device == kDevice && deviceOpen);
        written.assign(data, data + length); // every byte it was given, under ASan's eye
        writtenAt = data;
        const uint8_t how = script_.byte() % 3;
        // Success returns the full length, failure returns -1, and otherwise a scripted word is
        // cut to a signed 16-bit count, e.g. 65534 gives -2.
        writeResult = how == 0 ? int(length) : how == 1 ? -1 : int(int16_t(script_.word()));
        return writeResult;
    }
    int readTimeout(void *device, uint8_t *data, size_t length, int timeoutMs) override
    {
        FUZZ_CHECK(device == kDevice && deviceOpen);
        readInto = data;
        readLength = length;
        readTimeoutMs = timeoutMs;
        std::memset(data, 0xEE, length); // the whole buffer it was given must be there
        const uint8_t kind = script_.byte();
        if (kind == 0xFF)
            return -1;
        if (kind == 0xFE)
            return 0;
        // Any other kind byte answers with at most that many bytes and never more than the buffer:
        // kind 10 with length 4 gives 4 bytes.
        answer = script_.bytes(std::min<size_t>(kind, length));
        std::copy(answer.begin(), answer.end(), data);
        return int(answer.size());
    }
    int openNode(const std::string &path) override
    {
        FUZZ_CHECK(path == kNode);
        if (!nodeOpens) {
            // A node that will not open fails the way open would, with ENOENT.
            errno = ENOENT;
            return -1;
        }
        FUZZ_CHECK(!nodeOpen);
        nodeOpen = true;
        return kFd;
    }
    // What hidraw answers: the size it holds, and at most that many bytes of a buffer
    // that can take HID_MAX_DESCRIPTOR_SIZE - 1.
    int ioctl(int fd, unsigned long request, void *arg) override
    {
        FUZZ_CHECK(fd == kFd && nodeOpen);
        // The size answer is toldSize as scripted, so it can be zero, negative or larger than any
        // descriptor.
        if (request == HIDIOCGRDESCSIZE) {
            if (sizeFails)
                return errno = EIO, -1;
            *static_cast<int *>(arg) = toldSize;
            return 0;
        }
        FUZZ_CHECK(request == HIDIOCGRDESC);
        auto *d = static_cast<hidraw_report_descriptor *>(arg);
        // The fetch is refused when scripted to fail or when the caller asks for more than the
        // kernel buffer holds; otherwise at most the scripted bytes are copied, and the rest of
        // value stays as the caller left it.
        if (descriptorFails || d->size > HID_MAX_DESCRIPTOR_SIZE - 1)
            return errno = EINVAL, -1;
        std::copy_n(descriptor.begin(), std::min<size_t>(d->size, descriptor.size()), d->value);
        return 0;
    }
    void closeNode(int fd) override
    {
        FUZZ_CHECK(fd == kFd && nodeOpen);
        nodeOpen = false;
    }
    std::string sysfsRoot() const override { return ::sysfsRoot(); }

    std::vector<brick::HidDeviceInfo> devices() const { return {{kNode, 0x04D8, 0x0002}}; }

    bool initialised = false;
    bool openSucceeds = false;
    bool deviceOpen = false;
    bool nodeOpens = false;
    bool nodeOpen = false;
    bool sizeFails = false;
    bool descriptorFails = false;
    int toldSize = 0;
    Bytes descriptor;
    Bytes written;
    const uint8_t *writtenAt = nullptr;
    int writeResult = 0;
    const uint8_t *readInto = nullptr;
    size_t readLength = 0;
    int readTimeoutMs = 0;
    Bytes answer;

private:
    fuzzing::Script &script_;
};

// The bytes the layer should have parsed: the sysfs copy when there is one, else what
// the node gave for the size it told.
Bytes expectedDescriptor(const ScriptedCalls &c, bool inSysfs)
{
    // An empty sysfs copy counts as no copy, so the node is read instead.
    if (inSysfs && !c.descriptor.empty())
        return c.descriptor;
    // The node gives nothing when any step fails or the told size is outside 1 to
    // HID_MAX_DESCRIPTOR_SIZE - 1.
    if (!c.nodeOpens || c.sizeFails || c.descriptorFails || c.toldSize <= 0 ||
        c.toldSize > HID_MAX_DESCRIPTOR_SIZE - 1)
        return {};
    // The told size wins over the bytes held: told 6 with 4 held gives those 4 and two zeros; told
    // 3 with 5 held keeps the first 3.
    Bytes d(size_t(c.toldSize), 0);
    std::copy_n(c.descriptor.begin(), std::min(d.size(), c.descriptor.size()), d.begin());
    return d;
}

void exercise(fuzzing::Script &script, ScriptedCalls &calls, brick::HidDevice &dev, const brick::ReportLengths &want)
{
    // Up to 15 operations, each on a heap buffer of exactly the scripted length (0 to 255), so
    // ASan sees any reach past it; the choice of 2 does nothing.
    for (int ops = script.byte() % 16; ops > 0; --ops) {
        const size_t length = script.byte();
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[length]);
        switch (script.byte() % 3) {
        case 0: {
            Bytes report = script.bytes(length);
            // Pads with zeros when the script runs short, so the buffer is always fully set.
            report.resize(length);
            std::copy(report.begin(), report.end(), buffer.get());
            calls.written.clear();
            calls.writtenAt = nullptr;
            const int sent = dev.writeReport(buffer.get(), length);
            // hidraw gets the report as it is, id byte first.
            FUZZ_CHECK(calls.writtenAt == buffer.get() && calls.written == report);
            FUZZ_CHECK(sent == calls.writeResult);
            break;
        }
        case 1: {
            const int timeout = script.word();
            calls.readInto = nullptr;
            const int got = dev.readReport(buffer.get(), length, timeout);
            // A zero-length read must return 0 without reaching hidraw.
            if (length == 0) {
                FUZZ_CHECK(got == 0 && !calls.readInto);
                break;
            }
            // Without report ids the layer reads into the buffer after the first byte, asks for
            // one byte less, and sets byte 0 to a zero id: length 8 gives hidraw 7 bytes at offset
            // 1, and an answer of 5 becomes 6.
            const size_t skip = want.numbered ? 0 : 1;
            FUZZ_CHECK(calls.readInto == buffer.get() + skip && calls.readLength == length - skip);
            FUZZ_CHECK(calls.readTimeoutMs == timeout);
            if (got <= 0)
                break;
            FUZZ_CHECK(size_t(got) == calls.answer.size() + skip && size_t(got) <= length);
            FUZZ_CHECK(skip == 0 || buffer[0] == 0);
            FUZZ_CHECK(std::equal(calls.answer.begin(), calls.answer.end(), buffer.get() + skip));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::Script script(data, size);
    ScriptedCalls calls(script);
    const std::unique_ptr<brick::HidLayer> layer = brick::makeHidrawLayer(calls);
    for (int round = 0; !script.done() && round < 8; ++round) {
        // Bits 1, 4, 8 and 16 set whether open, the node, the size ioctl and the fetch ioctl
        // succeed; bit 2 puts a sysfs copy in place; bit 32 tells a scripted size in place of the
        // true one.
        const uint8_t flags = script.byte();
        calls.openSucceeds = flags & 1;
        const bool inSysfs = flags & 2;
        calls.nodeOpens = flags & 4;
        calls.sizeFails = flags & 8;
        calls.descriptorFails = flags & 16;
        // The modulus lets the length reach HID_MAX_DESCRIPTOR_SIZE, one more than the fetch ioctl
        // accepts.
        calls.descriptor = script.bytes(script.word() % (HID_MAX_DESCRIPTOR_SIZE + 1));
        calls.toldSize = flags & 32 ? int(uint32_t(script.word()) | uint32_t(script.word()) << 16)
                                    : int(calls.descriptor.size());
        // The file is written or removed in every round, so no round sees the copy left by an
        // earlier one.
        if (inSysfs)
            std::ofstream(sysfsFile(), std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char *>(calls.descriptor.data()), std::streamsize(calls.descriptor.size()));
        else
            std::filesystem::remove(sysfsFile());

        const bool wasReady = calls.initialised;
        const std::vector<brick::HidDeviceInfo> found = layer->enumerate();
        // enumerate may run init, and lists the single device only once init has succeeded.
        FUZZ_CHECK(found.size() == (calls.initialised ? 1u : 0u));
        FUZZ_CHECK(!wasReady || calls.initialised);
        std::unique_ptr<brick::HidDevice> dev = layer->open(kNode);
        // Whether or not the device opened, any node opened to read the descriptor is closed by
        // now.
        FUZZ_CHECK(!calls.nodeOpen);
        FUZZ_CHECK(bool(dev) == (calls.initialised && calls.openSucceeds) && calls.deviceOpen == bool(dev));
        if (!dev)
            continue;
        const Bytes d = expectedDescriptor(calls, inSysfs);
        const brick::ReportLengths want = brick::parseReportDescriptor(d.data(), d.size());
        FUZZ_CHECK(dev->inputReportLength() == want.inLen && dev->outputReportLength() == want.outLen);
        exercise(script, calls, *dev, want);
        // Dropping the device must close the hidapi handle, and no node may be left open.
        dev.reset();
        FUZZ_CHECK(!calls.deviceOpen && !calls.nodeOpen);
    }
    return 0;
}
