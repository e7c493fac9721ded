// Finding the brick, connecting and disconnecting, and the toolbar's link state.
#include "linktest.h"

using brick::ls;
using Bytes = std::vector<uint8_t>;
using testing_support::SimDevice;

namespace {

// A device with other vendor and product ids; the search must pass over it and open nothing.
SimDevice foreign()
{
    SimDevice d;
    d.vendorId = 0x046D;
    d.productId = 0xC077;
    return d;
}

// Otherwise a default SimDevice, which the cases treat as a brick, with its report lengths and
// openability set.
SimDevice brickWith(uint16_t inLen, uint16_t outLen, bool openable = true)
{
    SimDevice d;
    d.inLen = inLen;
    d.outLen = outLen;
    d.openable = openable;
    return d;
}

TEST_F(LinkTest, WhichDeviceIsTheBrick)
{
    struct E {
        const char *name;
        std::vector<SimDevice> devices;
        // Index of the device the connection should use.
        int used; // -1: none
    };
    SimDevice unopenable = brickWith(65, 65, false);
    SimDevice gone;
    gone.present = false;
    const E cases[] = {
        {"no device", {}, -1},
        {"foreign devices only", {foreign(), foreign()}, -1},
        {"after a foreign device", {foreign(), SimDevice{}}, 1},
        {"an unopenable brick is skipped", {unopenable, SimDevice{}}, 1},
        {"the first of two bricks", {SimDevice{}, SimDevice{}}, 0},
        {"a brick no longer listed", {gone, SimDevice{}}, 1},
        {"no output report: not found", {brickWith(65, 0)}, -1},
        {"output report of 1 byte: nothing can be sent", {brickWith(65, 1)}, -1},
        {"input report of 1 byte: no answer can come", {brickWith(1, 65)}, -1},
    };
    for (const E &c : cases) {
        brick::resetLinkState();
        // Each case gets a new simulator on the shared clock, so open handles and the log start
        // empty.
        sim.emplace(&clock);
        for (const SimDevice &d : c.devices)
            sim->addDevice(d);
        EXPECT_EQ(brick::BrickConnect(), c.used >= 0) << c.name;
        EXPECT_EQ(ls().UsbLinkOpen, c.used >= 0) << c.name;
        if (c.used >= 0) {
            // A successful connect leaves exactly two log entries, and the first comes from the
            // chosen device.
            ASSERT_EQ(sim->log.size(), 2u) << c.name;
            EXPECT_EQ(sim->log[0].device, c.used) << c.name;
        } else {
            // A failed search closes every handle it opened, including those of devices it
            // rejected.
            EXPECT_EQ(sim->openHandles, 0) << c.name << ": nothing stays open";
            EXPECT_TRUE(ls().BrickModelText.isEmpty()) << c.name;
        }
    }
}

TEST_F(LinkTest, ToggleConnects)
{
    sim->addBrick(0x20);
    const uint32_t start = clock.now;
    EXPECT_TRUE(brick::ToggleBrickConnection(4));
    // A connect through the toggle spends these three waits on the clock, in total 1107.
    EXPECT_EQ(clock.now - start, 300u + 7u + 800u);
    EXPECT_EQ(sim->commands(), (std::vector<Bytes>{{8, 1, 0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(connecting.labels,
              QStringList({QStringLiteral("Conectando........"), QStringLiteral("Conexion Exitosa!  : K3-Q5 (Rojo Cristal)")}));
    EXPECT_EQ(connecting.max, 4);
    // The progress bar gets the passed maximum 4 and jumps straight to it.
    EXPECT_EQ(connecting.values, QList<int>({4}));
    EXPECT_EQ(panel(1), QStringLiteral("USB"));
    EXPECT_TRUE(ls().UsbLinkOpen);
    EXPECT_EQ(ls().BrickMemSize, 255);
}

TEST_F(LinkTest, ToggleDisconnects)
{
    connectBrick();
    const uint32_t start = clock.now;
    EXPECT_FALSE(brick::ToggleBrickConnection(4));
    // A disconnect takes 1007 on the clock. Its progress bar has maximum 10 and is set to 5 and
    // then 10.
    EXPECT_EQ(clock.now - start, 7u + 200u + 800u);
    EXPECT_EQ(sim->commands(), (std::vector<Bytes>{{8, 4, 0, 0, 0, 0, 0, 0}}));
    EXPECT_TRUE(sim->device().disconnected);
    EXPECT_EQ(connecting.labels, QStringList({QStringLiteral("Desconectando........")}));
    EXPECT_EQ(connecting.max, 10);
    EXPECT_EQ(connecting.values, QList<int>({5, 10}));
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_EQ(sim->openHandles, 0);
    EXPECT_EQ(ls().Usb.UsbCaps.OutputReportByteLength, 65) << "the lengths outlive the close";
    // Once the link is closed, writes and reads fail at once, and the device sees only the one
    // command sent before the close.
    EXPECT_FALSE(brick::UsbWriteReport());
    EXPECT_FALSE(brick::UsbReadReport(500));
    EXPECT_EQ(sim->written().size(), 1u);
}

// No brick, and a brick that does not answer its identification, fail alike; the
// identity stays as it was.
TEST_F(LinkTest, ToggleFails)
{
    struct F {
        const char *name;
        bool brickThere;
        uint32_t took;
    };
    // A silent brick costs the connect waits plus the unanswered read's 500, then the same 1600 as
    // when no brick is found.
    for (const F f : {F{"no brick", false, 1600}, F{"silent brick", true, 300 + 7 + 500 + 1600}}) {
        brick::resetLinkState();
        sim.emplace(&clock);
        connecting = {};
        if (f.brickThere) {
            sim->addBrick(0x20);
            sim->silentFromWrite = 0;
        }
        const uint32_t start = clock.now;
        EXPECT_FALSE(brick::ToggleBrickConnection(4)) << f.name;
        EXPECT_EQ(clock.now - start, f.took) << f.name;
        EXPECT_EQ(connecting.labels, QStringList({QStringLiteral("Conectando........"),
                                                  QStringLiteral("Conexion Fallida: Verifique la conexion!")}))
            << f.name;
        EXPECT_TRUE(connecting.values.isEmpty()) << f.name;
        EXPECT_FALSE(ls().UsbLinkOpen) << f.name;
        EXPECT_TRUE(ls().BrickModelText.isEmpty()) << f.name;
        EXPECT_EQ(ls().BrickMemSize, 0) << f.name;
        EXPECT_EQ(sim->openHandles, 0) << f.name;
    }
}

TEST_F(LinkTest, BrickConnectWaitsAndWritesOnlyPanelOne)
{
    sim->addBrick(0x21);
    // Panel 2 is filled beforehand to prove that BrickConnect writes panel 1 only.
    program::setBrickPanel(QStringLiteral("Ladrillo: Conectando..."));
    const uint32_t start = clock.now;
    EXPECT_TRUE(brick::BrickConnect());
    EXPECT_EQ(clock.now - start, 300u + 7u + 400u);
    EXPECT_EQ(panel(1), QStringLiteral("USB"));
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Conectando..."));
    EXPECT_EQ(ls().BrickModelText, QStringLiteral("K3-Q6 (Azul Cristal)"));
    EXPECT_TRUE(toolbar.captions.empty());

    // Panel 1 is emptied so that a second write to it would show; over an open link none happens
    // and the clock does not move.
    program::setPortPanel(QString());
    sim->log.clear();
    const uint32_t again = clock.now;
    EXPECT_TRUE(brick::BrickConnect()) << "already open";
    EXPECT_EQ(clock.now, again);
    EXPECT_TRUE(sim->log.empty());
    EXPECT_TRUE(panel(1).isEmpty());
}

TEST_F(LinkTest, BrickConnectSilentBrickFails)
{
    sim->addBrick(0x20);
    // The brick answers no write from the first one on, so identification fails and panel 2 names
    // no brick.
    sim->silentFromWrite = 0;
    EXPECT_FALSE(brick::BrickConnect());
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_TRUE(ls().BrickModelText.isEmpty());
    EXPECT_EQ(panel(2), QStringLiteral("Ladrillo: Ninguno"));
}

TEST_F(LinkTest, LateReplyGoesWithTheClosedDevice)
{
    sim->addBrick(0x43);
    // With the reply later than the wait, the first connect fails. The second connect must show
    // the new identity, so the late reply went away with the closed handle.
    sim->latencyMs = 600;
    EXPECT_FALSE(brick::BrickConnect());
    sim->latencyMs = 1;
    sim->device().identity = 0x21;
    EXPECT_TRUE(brick::BrickConnect());
    EXPECT_EQ(ls().BrickModelText, QStringLiteral("K3-Q6 (Azul Cristal)"));
}

TEST_F(LinkTest, ReplugWithAnotherIdentity)
{
    connectBrick(0x20);
    sim->unplug();
    // A command to an unplugged brick fails and closes the link.
    EXPECT_FALSE(brick::BrickSetLeds(0));
    EXPECT_FALSE(ls().UsbLinkOpen);
    EXPECT_FALSE(brick::BrickConnect()) << "unplugged";
    // Device 0 comes back with another identity, and the next connect reads that one.
    sim->replug(0, 0x43);
    EXPECT_TRUE(brick::BrickConnect());
    EXPECT_EQ(ls().BrickModelText, QStringLiteral("K7-Q8 (Rojo Opaco)"));
}

TEST_F(LinkTest, ConnectToolStates)
{
    struct C {
        bool autoConnect;
        bool requested;
        bool linkOpen;
        bool shownOn;
        const char *caption;
    };
    const C cases[] = {
        {false, true, true, true, "Conectado!"},
        {false, false, true, false, "Conectar"},
        {true, false, false, true, "Automatico"},
        {true, true, true, true, "Automatico"},
    };
    for (const C &c : cases) {
        brick::resetLinkState();
        sim.emplace(&clock);
        toolbar = {};
        if (c.linkOpen) {
            sim->addBrick();
            ASSERT_TRUE(brick::BrickConnect());
            sim->log.clear();
        }
        program::prog().AutoConnect = c.autoConnect;
        bool requested = c.requested;
        // The flag passed in is written back with the state shown on the toolbar, so the caller
        // keeps it in step.
        brick::ConnectTool(requested);
        EXPECT_EQ(requested, c.shownOn) << c.caption << ": written back";
        EXPECT_EQ(ls().BrickLinkOn, c.shownOn);
        EXPECT_EQ(ls().LinkReady, c.shownOn);
        EXPECT_EQ(toolbar.captions[10], QString::fromUtf8(c.caption));
        const std::map<int, int> on{{10, 9}, {5, 11}, {6, 4}, {7, 5}, {8, 6}};
        const std::map<int, int> off{{10, 13}, {5, 14}, {6, 15}, {7, 16}, {8, 17}};
        EXPECT_EQ(toolbar.pictures, c.shownOn ? on : off) << c.caption;
        // Shown as connected, the LEDs go off when the device is open.
        const std::vector<Bytes> leds{{4, 1, 0, 0, 0, 0, 0, 0}};
        // The LED command is sent only when the tool shows connected and the link is open.
        EXPECT_EQ(sim->commands(), c.shownOn && c.linkOpen ? leds : std::vector<Bytes>{}) << c.caption;
    }
}

// After a command that may have closed the link, one rule: the toolbar as the link is
// ("Automatico" while automatic connection is on) and, over a closed link, a panel 2
// that names no brick: "Conectado?" only when the brick answered the command that
// closed it, "Ninguno" after a switch-off and whenever no brick answered.
TEST_F(LinkTest, ShowLinkAsItIs)
{
    struct C {
        const char *name;
        std::function<void()> leave;
        const char *panel; // nullptr: still open, panel 2 untouched
    };
    const C cases[] = {
        {"run answered", [] { ASSERT_TRUE(brick::BrickRunProgram()); }, "Ladrillo: Conectado?"},
        {"run unanswered",
         [this] {
             // The brick stops answering from the next write on, so the run's command goes
             // unanswered.
             sim->silentFromWrite = sim->writes;
             // An ASSERT inside a lambda returns only from that lambda, and the check goes on with
             // the state the lambda left.
             ASSERT_FALSE(brick::BrickRunProgram());
         },
         "Ladrillo: Ninguno"},
        {"run unplugged", [this] { sim->unplug(); ASSERT_FALSE(brick::BrickRunProgram()); },
         "Ladrillo: Ninguno"},
        {"a second run over the closed link",
         [] {
             ASSERT_TRUE(brick::BrickRunProgram());
             ASSERT_FALSE(brick::BrickRunProgram());
         },
         "Ladrillo: Ninguno"},
        {"connecting again after a run finds no brick",
         [this] {
             ASSERT_TRUE(brick::BrickRunProgram());
             sim->unplug();
             ASSERT_FALSE(brick::BrickConnect());
         },
         "Ladrillo: Ninguno"},
        {"switched off", [] { ASSERT_TRUE(brick::BrickTurnOff()); }, "Ladrillo: Ninguno"},
        {"disconnected", [] { ASSERT_FALSE(brick::ToggleBrickConnection(4)); }, "Ladrillo: Ninguno"},
        {"closed with no command", [] { brick::UsbCloseHandles(); }, "Ladrillo: Ninguno"},
        {"lost during a command",
         [this] {
             sim->silentFromWrite = sim->writes;
             ASSERT_FALSE(brick::BrickSetMotors(0));
         },
         "Ladrillo: Ninguno"},
        {"left open", [] {}, nullptr}, // a build that stopped before its run
    };
    const QString named = QStringLiteral("Ladrillo: K3-Q5 (Rojo Cristal)");
    for (const bool autoConnect : {false, true}) {
        for (const C &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (autoConnect ? " automatic" : ""));
            brick::resetLinkState();
            sim.emplace(&clock);
            sim->addBrick();
            ASSERT_TRUE(brick::BrickConnect());
            program::prog().AutoConnect = autoConnect;
            c.leave();
            const bool open = ls().UsbLinkOpen;
            ASSERT_EQ(open, c.panel == nullptr);
            // Whatever the command itself showed, the rule writes panel 2 over it.
            program::setBrickPanel(named);
            brick::showLinkAsItIs();
            EXPECT_EQ(toolbar.captions[10], autoConnect ? QStringLiteral("Automatico")
                                            : open      ? QStringLiteral("Conectado!")
                                                        : QStringLiteral("Conectar"));
            EXPECT_EQ(panel(2), c.panel ? QString::fromUtf8(c.panel) : named);
            EXPECT_EQ(ls().UsbLinkOpen, open) << "the rule never opens or closes anything";
        }
    }
}

} // namespace
