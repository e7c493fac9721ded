// The hidraw layer on fake hidapi calls and a fake sysfs tree: the report-id byte that
// hidraw leaves off unnumbered reports, the two ways to the descriptor, and the faults
// that end the link.
#include "linktest.h"

#include "brick/hidraw.h"
#include "brick/usb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <deque>

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kNode = "/dev/hidraw3";

// 64 data bytes each way, no report ids.
const Bytes kVendor64 = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x01, 0x29, 0x40, 0x15, 0x00, 0x26,
                         0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x81, 0x00, 0x19, 0x01, 0x29, 0x40, 0x91, 0x00, 0xC0};
// Report 2 in, 8 bytes; report 3 out, 4 bytes.
const Bytes kNumbered = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x75, 0x08, 0x95,
                         0x08, 0x81, 0x02, 0x85, 0x03, 0x95, 0x04, 0x91, 0x02, 0xC0};

// hidapi and the hidraw node of one brick, as hidraw gives them.
class FakeCalls final : public brick::HidrawCalls {
public:
    FakeCalls() { EXPECT_TRUE(root.isValid()); }

    // The sysfs copy of the descriptor; nothing when not called.
    void sysfs(const Bytes &d)
    {
        const QString dir = root.path() + QStringLiteral("/hidraw3/device");
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(dir + QStringLiteral("/report_descriptor"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(d.data()), qint64(d.size()));
    }

    bool init() override { return true; }
    std::vector<brick::HidDeviceInfo> enumerate() override { return {{kNode, 0x04D8, 0x0002}}; }
    void *openPath(const std::string &path) override
    {
        if (path != kNode)
            return nullptr;
        ++openDevices;
        return this;
    }
    void close(void *) override { --openDevices; }
    int write(void *, const uint8_t *data, size_t length) override
    {
        written.emplace_back(data, data + length);
        return writeFails ? -1 : int(length);
    }
    int readTimeout(void *, uint8_t *data, size_t length, int timeoutMs) override
    {
        lastTimeout = timeoutMs;
        if (readFails)
            return -1;
        timeouts.push_back(timeoutMs);
        std::deque<Bytes> &from = !waiting.empty() ? waiting : reads;
        if (from.empty() || (&from == &reads && timeoutMs == 0))
            return 0; // nothing came in time
        Bytes r = from.front();
        from.pop_front();
        r.resize(std::min(r.size(), length));
        std::memcpy(data, r.data(), r.size());
        return int(r.size());
    }
    int openNode(const std::string &path) override
    {
        if (path != kNode || !nodeOpens) {
            errno = ENOENT;
            return -1;
        }
        ++openNodes;
        return 42;
    }
    int ioctl(int fd, unsigned long request, void *arg) override
    {
        if (fd != 42 || nodeClosed) {
            errno = EBADF;
            return -1;
        }
        if (request == HIDIOCGRDESCSIZE) {
            *static_cast<int *>(arg) = nodeSize >= 0 ? nodeSize : int(nodeDescriptor.size());
            return 0;
        }
        if (request == HIDIOCGRDESC) {
            auto *d = static_cast<hidraw_report_descriptor *>(arg);
            if (d->size != nodeDescriptor.size())
                return -1;
            std::memcpy(d->value, nodeDescriptor.data(), nodeDescriptor.size());
            return 0;
        }
        errno = EINVAL;
        return -1;
    }
    void closeNode(int) override { --openNodes; }
    std::string sysfsRoot() const override { return root.path().toStdString(); }

    QTemporaryDir root;
    Bytes nodeDescriptor;
    int nodeSize = -1; // the size the node tells, when not the descriptor's own
    bool nodeOpens = true;
    bool nodeClosed = false; // the node's handle went away before the ioctls
    std::deque<Bytes> reads;   // reports that come while a read waits
    std::deque<Bytes> waiting; // reports already there, for any read
    std::vector<int> timeouts;
    bool readFails = false;
    bool writeFails = false;
    std::vector<Bytes> written;
    int lastTimeout = -1;
    int openDevices = 0;
    int openNodes = 0;
};

Bytes counting(size_t n, uint8_t from)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(from + i);
    return b;
}

TEST(HidrawFraming, ReportIdByteOfUnnumberedAndNumberedReports)
{
    const struct {
        const char *name;
        Bytes descriptor;
        brick::ReportLengths lengths;
        Bytes fromHidraw;
        Bytes report; // as the layer hands it up, id first
    } cases[] = {
        {"64-byte vendor reports: the id 0 goes back in front", kVendor64, {65, 65, false}, counting(64, 1),
         [] {
             Bytes r = counting(64, 1);
             r.insert(r.begin(), 0);
             return r;
         }()},
        {"numbered: hidraw keeps the id", kNumbered, {9, 5, true}, {2, 10, 11, 12, 13, 14, 15, 16, 17},
         {2, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const auto &c : cases) {
        FakeCalls calls;
        calls.sysfs(c.descriptor);
        calls.reads = {c.fromHidraw};
        const std::unique_ptr<brick::HidLayer> layer = brick::makeHidrawLayer(calls);
        std::unique_ptr<brick::HidDevice> dev = layer->open(kNode);
        ASSERT_TRUE(dev) << c.name;
        EXPECT_EQ(dev->inputReportLength(), c.lengths.inLen) << c.name;
        EXPECT_EQ(dev->outputReportLength(), c.lengths.outLen) << c.name;

        Bytes in(dev->inputReportLength(), 0xEE);
        EXPECT_EQ(dev->readReport(in.data(), in.size(), 500), int(c.report.size())) << c.name;
        EXPECT_EQ(in, c.report) << c.name;
        EXPECT_EQ(calls.lastTimeout, 500);

        // The id byte goes down as it is; hidraw drops a zero id itself.
        const Bytes out = counting(dev->outputReportLength(), c.lengths.numbered ? 3 : 0);
        EXPECT_EQ(dev->writeReport(out.data(), out.size()), int(out.size())) << c.name;
        EXPECT_EQ(calls.written, std::vector<Bytes>{out}) << c.name;

        dev.reset();
        EXPECT_EQ(calls.openDevices, 0) << c.name;
    }
}

TEST(HidrawFraming, TimeOutAndErrorAreNoReport)
{
    FakeCalls calls;
    calls.sysfs(kVendor64);
    const std::unique_ptr<brick::HidLayer> layer = brick::makeHidrawLayer(calls);
    const std::unique_ptr<brick::HidDevice> dev = layer->open(kNode);
    ASSERT_TRUE(dev);
    Bytes in(65, 0);
    EXPECT_EQ(dev->readReport(in.data(), in.size(), 500), 0); // not the id byte alone
    calls.readFails = true;
    EXPECT_EQ(dev->readReport(in.data(), in.size(), 500), -1);
    calls.writeFails = true;
    EXPECT_EQ(dev->writeReport(in.data(), in.size()), -1);
}

TEST(HidrawDescriptor, FromSysfsElseFromTheNode)
{
    enum Sysfs { Missing, Empty, Vendor };
    const struct {
        const char *name;
        Sysfs sysfs;
        bool nodeOpens;
        bool nodeClosed;
        int nodeSize;
        brick::ReportLengths lengths;
    } cases[] = {
        {"sysfs", Vendor, true, false, -1, {65, 65, false}},
        {"no sysfs copy: the node's", Missing, true, false, -1, {9, 5, true}},
        {"an empty sysfs copy: the node's", Empty, true, false, -1, {9, 5, true}},
        {"neither found", Missing, false, false, -1, {0, 0, false}},
        {"the node's handle closed", Missing, true, true, -1, {0, 0, false}},
        {"the node tells a size beyond any descriptor", Missing, true, false, HID_MAX_DESCRIPTOR_SIZE + 1, {0, 0, false}},
        {"the node tells no size", Missing, true, false, 0, {0, 0, false}},
    };
    for (const auto &c : cases) {
        FakeCalls calls;
        if (c.sysfs == Empty)
            calls.sysfs({});
        else if (c.sysfs == Vendor)
            calls.sysfs(kVendor64);
        calls.nodeDescriptor = kNumbered;
        calls.nodeOpens = c.nodeOpens;
        calls.nodeClosed = c.nodeClosed;
        calls.nodeSize = c.nodeSize;
        const std::unique_ptr<brick::HidLayer> layer = brick::makeHidrawLayer(calls);
        const std::unique_ptr<brick::HidDevice> dev = layer->open(kNode);
        ASSERT_TRUE(dev) << c.name;
        EXPECT_EQ((brick::ReportLengths{dev->inputReportLength(), dev->outputReportLength(), false}),
                  (brick::ReportLengths{c.lengths.inLen, c.lengths.outLen, false}))
            << c.name;
        EXPECT_EQ(calls.openNodes, 0) << c.name; // the node is never left open
    }
}

TEST(HidrawDescriptor, UnknownPathOpensNothing)
{
    FakeCalls calls;
    const std::unique_ptr<brick::HidLayer> layer = brick::makeHidrawLayer(calls);
    EXPECT_FALSE(layer->open("/dev/hidraw9"));
    EXPECT_EQ(calls.openDevices, 0);
}

// The real calls load the USB library at their first use; every call they make must be
// found in it, and a path that is no device opens nothing.
TEST(HidrawRealCalls, LoadTheLibraryAtFirstUse)
{
    brick::HidrawCalls &calls = brick::realHidrawCalls();
    ASSERT_TRUE(calls.init());
    EXPECT_EQ(calls.openPath("/nonexistent/hidraw"), nullptr);
    calls.close(nullptr);
    (void)calls.enumerate();
}

// The transport on the hidraw layer: a brick that cannot be read ends as no brick, and
// a time-out or a write error ends the link.
class HidrawLink : public LinkTest {
protected:
    HidrawLink() : layer(brick::makeHidrawLayer(calls)) { previous = brick::setHidLayer(layer.get()); }
    ~HidrawLink() override
    {
        brick::resetLinkState(); // the device goes back to the fake before the fake goes
        brick::setHidLayer(previous);
    }
    FakeCalls calls;
    std::unique_ptr<brick::HidLayer> layer;
    brick::HidLayer *previous = nullptr;
};

TEST_F(HidrawLink, UnreadableDescriptorIsNoBrick)
{
    calls.nodeOpens = false;
    EXPECT_FALSE(brick::BrickConnect());
    EXPECT_FALSE(brick::ls().UsbLinkOpen);
    EXPECT_EQ(calls.openDevices, 0);
    EXPECT_TRUE(calls.written.empty());
}

TEST_F(HidrawLink, TimeOutWriteErrorAndReadErrorLoseTheLink)
{
    enum Fault { TimeOut, WriteError, ReadError };
    for (Fault f : {TimeOut, WriteError, ReadError}) {
        calls.sysfs(kVendor64);
        calls.reads = {Bytes(64, 0x21)};
        ASSERT_TRUE(brick::BrickConnect()) << f; // identified from the one reply
        EXPECT_EQ(brick::ls().BrickModel, 0x20) << f;
        EXPECT_EQ(calls.openDevices, 1);
        program::setBrickPanel(QString());
        calls.writeFails = f == WriteError;
        calls.readFails = f == ReadError;
        brick::usb().InReport.fill(0x55);
        EXPECT_EQ(brick::BrickReadLight(), 0) << f;
        EXPECT_FALSE(brick::ls().UsbLinkOpen) << f;
        EXPECT_FALSE(brick::usb().UsbDeviceFound) << f;
        EXPECT_EQ(calls.openDevices, 0) << f;
        EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno")) << f;
        EXPECT_EQ(brick::usb().InReport[0], 0) << f;
        calls.writeFails = calls.readFails = false;
        calls.written.clear();
    }
}

// Reports already waiting when a command goes out (an answer to a beep, a late
// answer) are read without a wait and dropped, so the command gets its own reply.
TEST_F(HidrawLink, ReportsWaitingBeforeACommandAreDropped)
{
    calls.sysfs(kVendor64);
    calls.reads = {Bytes(64, 0x21)};
    ASSERT_TRUE(brick::BrickConnect());
    Bytes stray(64, 0), reply(64, 0);
    stray[2] = 11;
    reply[2] = 99;
    calls.waiting = {stray, stray};
    calls.reads = {reply};
    calls.timeouts.clear();
    EXPECT_EQ(brick::BrickReadLight(), 99);
    EXPECT_EQ(calls.timeouts, (std::vector<int>{0, 0, 0, 500})) << "dropped without a wait, until none is left";
    EXPECT_TRUE(brick::ls().UsbLinkOpen);
}

} // namespace
