// Report lengths from descriptors, close-on-exec, and the real HID layer on a machine
// without a brick.
#include "linktest.h"

#include "brick/hid.h"

#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One descriptor and the report lengths expected from it: the input length, the output length, and
// whether numbered reports are used.
struct DescriptorCase {
    const char *name;
    std::vector<uint8_t> bytes;
    brick::ReportLengths expected;
};

TEST(ReportDescriptor, DeclaredLengths)
{
    // The first case shows that a length runs one byte past the report's data, since its 64-byte
    // reports give 65. A kind with no item gives 0. The parse stops quietly at a truncated item,
    // and lengths are capped at 0xFFFF.
    const DescriptorCase cases[] = {
        {"64-byte vendor reports without ids",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x01, 0x29, 0x40, 0x15, 0x00, 0x26, 0xFF, 0x00,
          0x75, 0x08, 0x95, 0x40, 0x81, 0x00, 0x19, 0x01, 0x29, 0x40, 0x91, 0x00, 0xC0},
         {65, 65, false}},
        {"numbered reports: the longest of each kind",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x85, 0x02, 0x95, 0x20, 0x81, 0x02, 0x85, 0x03,
          0x95, 0x10, 0x91, 0x02},
         {33, 17, true}},
        {"no output item", {0x75, 0x08, 0x95, 0x08, 0x81, 0x02}, {9, 0, false}},
        {"bit fields round up to bytes", {0x75, 0x01, 0x95, 0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x01,
                                          0x75, 0x01, 0x95, 0x01, 0x91, 0x02},
         {2, 2, false}},
        {"push and pop", {0x75, 0x08, 0x95, 0x04, 0xA4, 0x95, 0x10, 0x81, 0x02, 0xB4, 0x91, 0x02}, {17, 5, false}},
        {"four-byte item data", {0x97, 0x40, 0x00, 0x00, 0x00, 0x75, 0x08, 0x81, 0x02}, {65, 0, false}},
        {"long item skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x02, 0x91, 0x02}, {0, 3, false}},
        {"reports longer than the buffers", {0x75, 0x08, 0x96, 0x00, 0x01, 0x81, 0x02, 0x91, 0x02}, {257, 257, false}},
        {"sums past 64 bits stay at the longest length",
         {0x77, 0x00, 0x00, 0x00, 0x80, 0x97, 0x00, 0x00, 0x00, 0x80, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02,
          0x75, 0x08, 0x95, 0x08, 0x81, 0x02},
         {0xFFFF, 0, false}},
        {"truncated item ends the parse", {0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x95}, {9, 0, false}},
        {"empty", {}, {0, 0, false}},
    };
    for (const DescriptorCase &c : cases)
        EXPECT_EQ(brick::parseReportDescriptor(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
}

TEST(CloseOnExec, MarksEveryDescriptorOnThePath)
{
    // The temporary file only supplies a path. The descriptor under test is the separate one
    // opened below.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    const std::string path = file.fileName().toStdString();
    // This is opened without O_CLOEXEC, so a child process would inherit it until the descriptor
    // is marked.
    const int fd = ::open(path.c_str(), O_RDONLY); // inheritable, as a library might leave it
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    // The result counts the descriptors that were marked, so at least the one opened above must be
    // among them.
    EXPECT_GE(brick::markCloseOnExec(path), 1);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

TEST(HidrawLayer, EnumeratesAndFindsNoBrickHere)
{
    // This uses the real device layer. When a brick is actually attached the rest of the test
    // cannot hold, so it is skipped.
    const std::vector<brick::HidDeviceInfo> devices = brick::hidLayer().enumerate();
    for (const brick::HidDeviceInfo &d : devices)
        if (d.vendorId == brick::kBrickVendorId && d.productId == brick::kBrickProductId)
            GTEST_SKIP() << "a brick is plugged in";

    // Program, panel and link state are reset so that no earlier test leaves a link open.
    program::resetProgramState();
        program::resetPanels();
    brick::resetLinkState();
    // Waits inside the connect attempt advance this virtual clock instead of real time. A failed
    // attempt uses up 400 of its units.
    testing_support::VirtualClock clock;
    EXPECT_FALSE(brick::BrickConnect());
    EXPECT_FALSE(brick::ls().UsbLinkOpen);
    EXPECT_EQ(clock.now, 400u);
}

} // namespace
