// The commands on the wire: bytes, leftovers, waits, replies; the download; the identity
// tables; the faults of a lost link.
#include "program/panels.h"
#include "linktest.h"

#include <functional>
#include <utility>

using brick::ls;
using Bytes = std::vector<uint8_t>;

namespace {

// Each step's bytes hold what the step before left in OutReport.
TEST_F(LinkTest, CommandBytesWaitsAndReplies)
{
    // Identity 0x20, with the log emptied after the connection, so the log holds only each step's
    // own exchange.
    connectBrick();
    sim->device().ambientLight = 90;
    // With the front light on, the light reading below is 90 + 40 = 130.
    sim->device().lightBoost = 40;
    // Each step holds a command, the first 8 logged command bytes, whether a reply read follows
    // the write, and the return value.
    struct Step {
        const char *name;
        std::function<int()> run;
        Bytes bytes;
        bool reads;
        int result;
    };
    int16_t f = 1000, v = 100, d = 300;
    // A command rewrites only its own bytes. The 1 that front light 3 put in byte 2 shows in the
    // light and infrared steps, and the beep's bytes 3 to 5 stay through the steps that follow it.
    const Step steps[] = {
        {"leds", [] { return int(brick::BrickSetLeds(0x05)); }, {4, 1, 5, 0, 0, 0, 0, 0}, true, 1},
        {"motors", [] { return int(brick::BrickSetMotors(0x48)); }, {4, 2, 0x48, 0, 0, 0, 0, 0}, true, 1},
        {"front light 3 sends 1", [] { return int(brick::BrickFrontLight(3)); }, {4, 8, 1, 0, 0, 0, 0, 0}, true, 1},
        {"light, byte 2 left over", [] { return int(brick::BrickReadLight()); }, {4, 0, 1, 0, 0, 0, 0, 0}, true, 130},
        {"infrared idle", [] { return int(brick::BrickReadIr()); }, {4, 0, 1, 0, 0, 0, 0, 0}, true, 1},
        {"beep: low ticks before high ticks, no read",
         [&] { return int(brick::BrickBeep(f, v, d)); }, {4, 4, 0x01, 0x2C, 0x3F, 0x3E, 0, 0}, false, 1},
        {"front light 2 sends 0, beep bytes left over",
         [] { return int(brick::BrickFrontLight(2)); }, {4, 8, 0, 0x2C, 0x3F, 0x3E, 0, 0}, true, 1},
        {"run", [] { return int(brick::BrickRunProgram()); }, {8, 2, 0, 0x2C, 0x3F, 0x3E, 0, 0}, true, 1},
    };
    for (const Step &s : steps) {
        sim->log.clear();
        const uint32_t start = clock.now;
        EXPECT_EQ(s.run(), s.result) << s.name;
        ASSERT_FALSE(sim->log.empty()) << s.name;
        EXPECT_EQ(sim->commands().at(0), s.bytes) << s.name;
        // However few bytes a command uses, the whole report goes out, 65 bytes here.
        EXPECT_EQ(sim->log[0].bytes.size(), 65u) << s.name;
        if (s.reads) {
            ASSERT_EQ(sim->log.size(), 2u) << s.name;
            EXPECT_FALSE(sim->log[1].out);
            // The reply is read 7 ticks after the write, inside the fixed wait, with no time-out.
            EXPECT_EQ(sim->log[1].tick - sim->log[0].tick, 7u) << s.name; // the reply came during the wait
        } else {
            EXPECT_EQ(sim->log.size(), 1u) << s.name;
            // The beep reads nothing but still spends the same 7-tick wait.
            EXPECT_EQ(clock.now - start, 7u) << s.name;
        }
    }
    EXPECT_EQ(v, 32) << "the encoder clamps the caller's volume";
    EXPECT_EQ(sim->device().beeps.size(), 1u);
    EXPECT_TRUE(sim->device().ran);
    EXPECT_FALSE(ls().UsbLinkOpen) << "a run ends the connection";
}

TEST_F(LinkTest, TurnOffClosesTheLinkAndTheBrickLeaves)
{
    connectBrick();
    EXPECT_TRUE(brick::BrickTurnOff());
    // Turn off is sent as 8, 3, and the brick leaves the bus, so enumerating finds nothing.
    EXPECT_EQ(sim->commands().at(0), (Bytes{8, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(sim->device().turnedOff);
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_EQ(sim->openHandles, 0);
    EXPECT_TRUE(sim->enumerate().empty());
}

TEST_F(LinkTest, InfraredKeyAndLightBoost)
{
    connectBrick();
    sim->device().irKey = true;
    sim->device().ambientLight = 200;
    sim->device().lightBoost = 100;
    // A pressed key reads 0 and an idle one reads 1.
    EXPECT_EQ(brick::BrickReadIr(), 0);
    brick::BrickFrontLight(1);
    // 200 + 100 is over one byte, so the reading is held at 255.
    EXPECT_EQ(brick::BrickReadLight(), 255);
}

// A brick that answers the beep leaves a report nobody waits for: every later reading
// must still be the answer to its own command, however many follow.
TEST_F(LinkTest, AStrayReportNeverShiftsALaterAnswer)
{
    connectBrick();
    // From here on, each beep gets a reply that no read is waiting for.
    sim->answersBeep = true;
    int16_t f = 1000, v = 32, d = 100;
    ASSERT_TRUE(brick::BrickBeep(f, v, d));
    struct Reading {
        const char *name;
        uint8_t light;
        bool key;
        std::function<int()> read;
        int expected;
    };
    const Reading readings[] = {
        {"light", 77, false, [] { return int(brick::BrickReadLight()); }, 77},
        {"infrared idle", 0, false, [] { return int(brick::BrickReadIr()); }, 1},
        {"infrared key", 0, true, [] { return int(brick::BrickReadIr()); }, 0},
        {"infrared idle again", 0, false, [] { return int(brick::BrickReadIr()); }, 1},
        {"light again", 12, false, [] { return int(brick::BrickReadLight()); }, 12},
    };
    for (const Reading &r : readings) {
        sim->device().ambientLight = r.light;
        sim->device().irKey = r.key;
        EXPECT_EQ(r.read(), r.expected) << r.name;
    }
    EXPECT_TRUE(ls().UsbLinkOpen);
    // One beep and five readings make six writes. Stray reports are only read and dropped.
    EXPECT_EQ(sim->written().size(), 6u) << "dropping what waits sends nothing";
}

TEST_F(LinkTest, ClosedLinkSendsNothing)
{
    // The brick is present but never connected, so the link stays closed.
    sim->addBrick();
    int16_t f = 50, v = 40, d = 100;
    EXPECT_FALSE(brick::BrickBeep(f, v, d));
    // The arguments are rewritten even though the command is refused: 50 becomes 100 and 40
    // becomes 32.
    EXPECT_EQ(f, 100) << "the encoder runs before the guard";
    EXPECT_EQ(v, 32);
    EXPECT_EQ(brick::BrickReadLight(), 0);
    EXPECT_EQ(brick::BrickReadIr(), 0);
    EXPECT_FALSE(brick::BrickSetLeds(1));
    EXPECT_FALSE(brick::BrickSetMotors(0x40));
    EXPECT_FALSE(brick::BrickFrontLight(1));
    EXPECT_FALSE(brick::BrickRunProgram());
    EXPECT_FALSE(brick::BrickTurnOff());
    int16_t n = 5;
    const uint8_t image[8] = {};
    EXPECT_FALSE(brick::BrickSendProgram(n, image));
    EXPECT_FALSE(brick::BrickEndProgram());
    EXPECT_EQ(sim->writes, 0);
}

// A tone the encoder flags still goes out as it left the bytes, and only this beep's
// own encoding reaches the brick: a step it never got to sends 0, not the last tone nor
// another tool's.
TEST_F(LinkTest, BeepSendsTheEncodingItFlagged)
{
    // Only the first 6 command bytes are compared. A flagged tone still makes the beep return
    // true.
    connectBrick();
    struct B {
        const char *name;
        int16_t f, v, d;
        Bytes bytes;
    };
    const B beeps[] = {
        {"playable", 1000, 32, 300, {4, 4, 0x01, 0x2C, 0x3F, 0x3E}},
        {"1250 ticks a period: no byte holds half of it", 100, 32, 100, {4, 4, 0, 10, 1, 1}},
        {"150000 periods: the period bytes are never reached", 5000, 32, 30000, {4, 4, 0, 0, 13, 12}},
        {"262 Hz at volume 20: 328 low ticks", 262, 20, 100, {4, 4, 0, 0x1A, 0x01, 0x95}},
        {"the console's 100 Hz at volume 32", 100, 32, 100, {4, 4, 0, 0x0A, 0x01, 0x01}},
    };
    for (const B &b : beeps) {
        sim->log.clear();
        // Another tool's tone, left in the shared bytes just before.
        int16_t of = 2000, ov = 20, od = 1000;
        // This writes another tone into the shared prog().Tone just before each beep, so a beep
        // that reused those bytes would fail the comparison.
        program::EncodeToneTicks(program::prog().Tone, of, ov, od);
        int16_t f = b.f, v = b.v, d = b.d;
        EXPECT_TRUE(brick::BrickBeep(f, v, d)) << b.name;
        ASSERT_EQ(sim->log.size(), 1u) << b.name;
        EXPECT_EQ(sim->commands(6).at(0), b.bytes) << b.name;
    }
    EXPECT_TRUE(ls().UsbLinkOpen);
}

// The download length asked for, the length the send leaves in the variable, and the packet
// addresses expected, where an empty list means every fourth address from 0 to 252.
struct DownloadCase {
    int16_t length;
    int16_t cutTo;
    std::vector<int> addresses;
};

TEST_F(LinkTest, DownloadPackets)
{
    // Length 0 still sends one packet at address 0. Length 5 needs two packets. Length 260 comes
    // back as 4, which is 260 mod 256, and only one packet goes.
    const DownloadCase cases[] = {
        {0, 0, {0}},
        {1, 1, {0}},
        {4, 4, {0}},
        {5, 5, {0, 4}},
        {255, 255, {}}, // 0, 4, ..., 252
        {260, 4, {0}},
    };
    // Each byte depends on its position (i * 7 + 3), so a packet carrying the wrong bytes shows in
    // the comparison.
    std::array<uint8_t, 2049> image{};
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7 + 3);
    for (const DownloadCase &c : cases) {
        // A fresh brick for each case, so earlier images and logs don't carry over.
        reconnect();
        std::vector<int> addresses = c.addresses;
        if (addresses.empty())
            for (int a = 0; a <= 252; a += 4)
                addresses.push_back(a);
        int16_t length = c.length;
        EXPECT_TRUE(brick::BrickSendProgram(length, image.data())) << c.length;
        EXPECT_EQ(length, c.cutTo);
        EXPECT_TRUE(brick::BrickEndProgram()) << c.length;

        const auto cmds = sim->commands();
        // One packet for each address, then the end packet.
        ASSERT_EQ(cmds.size(), addresses.size() + 1) << c.length;
        for (size_t p = 0; p < addresses.size(); ++p) {
            const int a = addresses[p];
            // Each data packet is 1, 0, the address, 0, then four image bytes from that address.
            // For length 5 the packet at 4 carries image[4] to image[7], past the length.
            EXPECT_EQ(cmds[p], (Bytes{1, 0, uint8_t(a), 0, image[a], image[a + 1], image[a + 2], image[a + 3]}))
                << c.length << " packet " << p;
        }
        const int last = addresses.back();
        // The end packet has address byte 0 and a 1 in byte 3, and it repeats the last data
        // packet's four bytes.
        EXPECT_EQ(cmds.back(), (Bytes{1, 0, 0, 1, image[last], image[last + 1], image[last + 2], image[last + 3]}))
            << "the end packet carries the last data bytes";
        const auto &log = sim->log;
        // The end packet waits 200 ticks for its reply, more than the 7 of other commands.
        EXPECT_EQ(log[log.size() - 1].tick - log[log.size() - 2].tick, 200u) << "end packet wait";

        const testing_support::SimDevice &b = sim->device();
        EXPECT_TRUE(b.downloadErrors.empty()) << c.length;
        // The brick stores 4 bytes per packet, so length 5 gives an image of 8 bytes.
        EXPECT_EQ(b.imageLength, int(addresses.size()) * 4);
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + b.imageLength, b.image.begin())) << c.length;
    }
}

// A command started inside the wait of another (from a window's handler while the end
// packet waits for its reply) is refused before it touches the report or the link:
// the end packet keeps its reply, the link stays open and the brick gets nothing else.
TEST_F(LinkTest, ACommandInsideAnotherOnesWaitIsRefused)
{
    int16_t f = 1000, v = 32, d = 300;
    const std::pair<const char *, std::function<bool()>> commands[] = {
        {"leds", [] { return brick::BrickSetLeds(0); }},
        {"motors", [] { return brick::BrickSetMotors(0x48); }},
        {"front light", [] { return brick::BrickFrontLight(1); }},
        {"light reading", [] { return brick::answeredLightReading().has_value(); }},
        {"infrared reading", [] { return brick::answeredIrReading().has_value(); }},
        {"beep", [&] { return brick::BrickBeep(f, v, d); }},
        {"run", [] { return brick::BrickRunProgram(); }},
        {"turn off", [] { return brick::BrickTurnOff(); }},
        {"a data packet", [] {
             int16_t length = 4;
             const uint8_t other[4] = {9, 9, 9, 9};
             return brick::BrickSendProgram(length, other);
         }},
        {"disconnect", [] { return brick::ToggleBrickConnection(4); }},
        {"connect", [] { return brick::BrickConnect(); }},
        {"search", [] { return brick::BrickOpen(); }},
        {"transaction", [] { return brick::BrickTransact(7); }},
    };
    const uint8_t image[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // For every command: a fresh link and a 5-byte download of two packets. The command then runs
    // from the clock's idle hook while the end packet waits.
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        reconnect();
        int16_t length = 5;
        ASSERT_TRUE(brick::BrickSendProgram(length, image));
        const int writes = sim->writes;
        std::optional<bool> nested;
        bool started = false;
        bool reportKept = false;
        clock.onIdle = [&] {
            // The flag makes the command run only on the first idle call of the wait.
            if (std::exchange(started, true))
                return;
            // A copy of the report as the end packet left it, to show that the refused command
            // didn't touch it.
            const auto report = ls().Usb.OutReport;
            nested = command();
            reportKept = ls().Usb.OutReport == report;
        };
        EXPECT_TRUE(brick::BrickEndProgram());
        clock.onIdle = nullptr;
        // The nested command ran, and it returned false.
        EXPECT_EQ(nested, std::optional<bool>(false));
        EXPECT_EQ(sim->writes, writes + 1) << "the end packet only";
        EXPECT_TRUE(reportKept);
        EXPECT_TRUE(ls().UsbLinkOpen);
        // Both data packets and the end packet reached the brick: 2 × 4 = 8 bytes.
        EXPECT_EQ(sim->device().imageLength, 8);
        EXPECT_FALSE(sim->device().ran || sim->device().turnedOff || sim->device().disconnected);
    }
}

struct IdentityCase {
    uint8_t reply;
    uint8_t model;
    uint8_t edition;
    const char *text;
    // BrickMemSize is compared after a reset; 255 is written only for editions 0 to 2.
    int16_t memSize; // from 0 at start
};

TEST(Identity, DecodingTable)
{
    const IdentityCase cases[] = {
        {0x20, 0x20, 0, "K3-Q5 (Rojo Cristal)", 255},   {0x21, 0x20, 1, "K3-Q6 (Azul Cristal)", 255},
        {0x42, 0x40, 2, "K7-Q7 (Amarillo Cristal)", 255}, {0x43, 0x40, 3, "K7-Q8 (Rojo Opaco)", 0},
        {0x44, 0x40, 4, "K7-Q8 (Azul Opaco)", 0},        {0x45, 0x40, 5, "K7-Q8 (Amarillo Opaco)", 0},
        {0x10, 0x10, 0, "KX-Q5 (Rojo Cristal)", 255},    {0x16, 0x10, 6, "KX-Q? (Desconocido)", 0},
        {0x00, 0x00, 0, "K?\?-Q5 (Rojo Cristal)", 255}, {0xFF, 0xF0, 15, "K?\?-Q? (Desconocido)", 0},
    };
    for (const IdentityCase &c : cases) {
        // The reset sets BrickMemSize back to 0 before each decode.
        brick::resetLinkState();
        brick::decodeIdentity(c.reply);
        EXPECT_EQ(ls().BrickModel, c.model) << int(c.reply);
        EXPECT_EQ(ls().BrickEdition, c.edition) << int(c.reply);
        EXPECT_EQ(ls().BrickModelText, QString::fromUtf8(c.text)) << int(c.reply);
        EXPECT_EQ(ls().BrickMemSize, c.memSize) << int(c.reply);
    }
    brick::resetLinkState();
    ls().BrickMemSize = 128;
    brick::decodeIdentity(0x43);
    EXPECT_EQ(ls().BrickMemSize, 128) << "editions 3 and up keep the memory size";
}

TEST(ModelBytes, MotorsAndLeds)
{
    using brick::MotorDir;
    struct M {
        uint8_t model;
        MotorDir l, r;
        uint8_t byte;
    };
    // The same directions give a different byte for each model, and model 0x10 gives its own bytes
    // too.
    const M motors[] = {
        {0x20, MotorDir::Forward, MotorDir::Forward, 0x48}, {0x20, MotorDir::Reverse, MotorDir::Reverse, 0xA0},
        {0x40, MotorDir::Forward, MotorDir::Forward, 0x60}, {0x40, MotorDir::Reverse, MotorDir::Reverse, 0x88},
        {0x20, MotorDir::Stop, MotorDir::Reverse, 0x20},    {0x40, MotorDir::Stop, MotorDir::Reverse, 0x08},
        {0x10, MotorDir::Forward, MotorDir::Forward, 0x40}, {0x10, MotorDir::Stop, MotorDir::Reverse, 0x00},
    };
    for (const M &m : motors)
        EXPECT_EQ(brick::MotorByte(m.model, m.l, m.r), m.byte) << int(m.model) << " " << int(m.byte);
    EXPECT_EQ(brick::LedByte(0x20, true, false, false), 0x01);
    EXPECT_EQ(brick::LedByte(0x40, true, false, false), 0x04);
    EXPECT_EQ(brick::LedByte(0x40, false, true, true), 0x03);
    EXPECT_EQ(brick::LedByte(0x10, true, true, true), 0x00);
}

TEST(WaitMs, TicksModuloTwoToThe32)
{
    struct W {
        uint32_t start;
        int32_t ms;
        uint32_t end;
    };
    // The clock counts modulo 2^32: 0xFFFFFFFF - 49 + 100 wraps to 50. A wait of zero or less
    // still moves one tick.
    const W cases[] = {
        {1000, 0, 1001}, // events go through once
        {1000, -5, 1001},
        {0x80000000u - 50, 100, 0x80000000u + 50},
        {0xFFFFFFFFu - 49, 100, 50},
        {7, 300, 307},
    };
    for (const W &c : cases) {
        testing_support::VirtualClock clock;
        clock.now = c.start;
        brick::WaitMs(c.ms);
        EXPECT_EQ(clock.now, c.end) << c.start << " + " << c.ms;
    }
}

// A lost link: the device is closed at once, the panel and the toolbar say so, and no
// later command pretends to work.
void expectLost(const testing_support::SimBrick &sim, int writesBefore)
{
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_EQ(sim.openHandles, 0);
    EXPECT_EQ(program::panels().text[2], QStringLiteral("Ladrillo: Ninguno"));
    EXPECT_FALSE(ls().BrickLinkOn);
    EXPECT_EQ(brick::BrickReadLight(), 0);
    EXPECT_FALSE(brick::BrickSetMotors(0x48));
    // The caller passes the write count from before these checks, so any write by the two commands
    // above makes this fail.
    EXPECT_EQ(sim.writes, writesBefore) << "nothing goes out after the loss";
}

TEST_F(LinkTest, UnplugFailsAtOnce)
{
    struct U {
        const char *name;
        int before, after;
    };
    // before and after are offsets from the current write count, counting from 0, and -1 turns
    // that unplug off.
    for (const U u : {U{"before the write", 0, -1}, U{"between the write and the read", -1, 0}}) {
        reconnect();
        sim->device().ambientLight = 77;
        sim->unplugBeforeWrite = u.before < 0 ? -1 : sim->writes + u.before;
        sim->unplugAfterWrite = u.after < 0 ? -1 : sim->writes + u.after;
        const uint32_t start = clock.now;
        EXPECT_EQ(brick::BrickReadLight(), 0) << u.name;
        // The loss shows at the write or the read itself, so only the 7-tick wait passes.
        EXPECT_EQ(clock.now - start, 7u) << u.name << ": no time-out to wait for";
        expectLost(*sim, sim->writes);
    }
}

TEST_F(LinkTest, SilentBrickTimesOutAndLastReadingIsNotRepeated)
{
    connectBrick();
    // Set so the loss also has to turn the toolbar's connect button back.
    ls().BrickLinkOn = true;
    sim->device().ambientLight = 77;
    EXPECT_EQ(brick::BrickReadLight(), 77);
    // The brick gives no reply from the next write on.
    sim->silentFromWrite = sim->writes;
    const uint32_t start = clock.now;
    EXPECT_EQ(brick::BrickReadLight(), 0);
    // The 7-tick wait plus the 500-tick read time-out.
    EXPECT_EQ(clock.now - start, 507u);
    // The reading byte from before is cleared, so the 77 isn't reported again.
    EXPECT_EQ(ls().Usb.InReport[2], 0);
    EXPECT_EQ(toolbar.captions[10], QStringLiteral("Conectar"));
    expectLost(*sim, sim->writes);
}

TEST_F(LinkTest, DownloadThatLosesTheLinkFails)
{
    connectBrick();
    std::array<uint8_t, 2049> image{};
    // Three data packets are answered and the fourth is written but never answered.
    sim->silentFromWrite = sim->writes + 3; // the fourth data packet gets no answer
    int16_t length = 255;
    EXPECT_FALSE(brick::BrickSendProgram(length, image.data()));
    EXPECT_EQ(sim->written().size(), 4u);
    EXPECT_FALSE(brick::BrickEndProgram());
    // -1 means the brick never got an end packet; BrickEndProgram refuses because the link is
    // lost.
    EXPECT_EQ(sim->device().imageLength, -1) << "no end packet went out";
    expectLost(*sim, sim->writes);
}

TEST_F(LinkTest, ReportsFollowTheDeclaredLengths)
{
    struct L {
        uint16_t inLen, outLen;
        size_t inCopied, outCopied;
    };
    // The declared lengths are 9 and 9, copying 8 bytes each way, or 200 and 300, copying only 65.
    for (const L l : {L{9, 9, 8, 8}, L{200, 300, 65, 65}}) {
        testing_support::SimDevice d;
        d.inLen = l.inLen;
        d.outLen = l.outLen;
        reconnect(d);
        ls().Usb.OutReport.fill(0xAA);
        ls().Usb.InReport.fill(0x55);
        EXPECT_EQ(brick::BrickReadIr(), 1);
        const Bytes &report = sim->log.at(0).bytes;
        ASSERT_EQ(report.size(), l.outLen);
        for (size_t k = 0; k < report.size(); ++k) {
            // Byte 0 is the report id, and bytes 1 and 2 are the infrared command. Bytes 3 up to
            // the copied count are 0xAA left in OutReport, and the rest of a longer report is 0.
            const uint8_t want = k == 0 ? 0 : k == 1 ? 4 : k == 2 ? 0 : k <= l.outCopied ? 0xAA : 0;
            EXPECT_EQ(report[k], want) << l.outLen << " byte " << k;
        }
        // InReport bytes past the copied count keep the 0x55 fill.
        for (size_t k = 0; k < brick::kReportBuffer; ++k)
            EXPECT_EQ(ls().Usb.InReport[k], k == 0 ? 0x20 : k < l.inCopied ? 0 : 0x55) << l.inLen << " byte " << k;
    }
}

} // namespace
