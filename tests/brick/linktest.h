#pragma once
// The fixture of the link tests: a fresh link and editor state, the virtual clock, the
// simulated brick and a toolbar that records what it is shown.
#include "program/panels.h"
#include "support/fakes.h"
#include "support/simbrick.h"

#include "program/panels.h"
#include "program/program.h"
#include "brick/link.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

// Shows the panels as the frame does.
struct RecordingToolbar final : brick::LinkDisplay {
    void setButtonPicture(int button, int picture) override { pictures[button] = picture; }
    void setButtonCaption(int button, const QString &caption) override { captions[button] = caption; }
    void setPortPanel(const QString &text) override { program::setPortPanel(text); }
    void setBrickPanel(const QString &text) override { program::setBrickPanel(text); }
    std::map<int, int> pictures;
    std::map<int, QString> captions;
};

struct RecordingConnecting final : brick::ConnectingView {
    void setLabel(const QString &t) override { labels << t; }
    void setProgressMax(int m) override { max = m; }
    void setProgressValue(int v) override { values << v; }
    QStringList labels;
    int max = -1;
    QList<int> values;
};

class LinkTest : public ::testing::Test {
protected:
    LinkTest()
    {
        brick::setLinkDisplay(&toolbar);
        brick::setConnectingViewSource([this] { return &connecting; });
    }
    ~LinkTest() override
    {
        brick::resetLinkState(); // closes the simulated device before the brick goes
    }
    // A brick identified and open; the log starts after the connection.
    void connectBrick(uint8_t identity = 0x20)
    {
        sim->addBrick(identity);
        ASSERT_TRUE(brick::BrickConnect());
        sim->log.clear();
    }
    // A new simulated brick in place of the old one, connected.
    void reconnect(const testing_support::SimDevice &d = {})
    {
        brick::resetLinkState();
        sim.emplace(&clock);
        sim->addDevice(d);
        ASSERT_TRUE(brick::BrickConnect());
        sim->log.clear();
    }
    // The same, for a brick of that model.
    void reconnectModel(uint8_t identity)
    {
        testing_support::SimDevice d;
        d.identity = identity;
        reconnect(d);
    }
    // Connected as "Conectar" leaves it: the brick identified and the toolbar showing the link on.
    void connectAndShow()
    {
        connectBrick();
        bool on = true;
        brick::ConnectTool(on);
    }
    // The first `n` bytes of the program the brick holds.
    QByteArray brickImage(int n) { return QByteArray(reinterpret_cast<const char *>(sim->device().image.data()), n); }
    QString panel(int n) const { return program::panels().text[size_t(n)]; }

    testing_support::VirtualClock clock;
    std::optional<testing_support::SimBrick> sim{std::in_place, &clock};
    RecordingToolbar toolbar;
    RecordingConnecting connecting;
};
