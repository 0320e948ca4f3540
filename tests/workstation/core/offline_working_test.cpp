// Offline working switched over from the main window, on the real port.
#include <gtest/gtest.h>

#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/message_labels.h"

namespace tavo::core::testing {
namespace {

// Adds nothing to the link fixture; it gives these tests a suite name of their own.
class OfflineWorkingTest : public LinkTest {};

TEST_F(OfflineWorkingTest, GoingOfflineClosesThePortAndGoingOnlinePollsAgain) {
    engine->Lists().AppendCyclic(Entry(ReadTelegram("05", 0x10, 8), "W1"));
    // Loading opens the port and starts polling, the state from which the first click goes
    // offline.
    engine->Load(nullptr);
    ASSERT_TRUE(comm.PortOpen());
    engine->MtrabajarSinConexion_Click();
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(engine->ReplyTimerEnabled());
    EXPECT_FALSE(window.connections.back());

    window.withoutConnection = true;  // the check mark VisualizaConexion(false) set
    sim.ClearLog();
    // The same handler works in both directions; the mark set above makes this click go online.
    engine->MtrabajarSinConexion_Click();
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_TRUE(window.connections.back());
    EXPECT_TRUE(WaitForTelegrams(2));
    EXPECT_TRUE(messages.empty());
}

TEST_F(OfflineWorkingTest, PortHeldByAnotherProgramOpensTheLinkSettingsToPickAnother) {
    platform::SerialPort other;
    // Opened first and kept until the test ends, so that the engine's own attempt on the same path
    // fails.
    ASSERT_TRUE(other.Open(sim.SlavePath(), {}));
    window.withoutConnection = true;
    engine->MtrabajarSinConexion_Click();
    // One message about the failure, then the link settings, where another port can be chosen.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(window.settingsOpened, 1);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_TRUE(window.connections.back());  // online, with the port still closed
    // The other holder still has the port here, yet the call succeeds and the menus are refreshed.
    EXPECT_TRUE(engine->StartPollingAfterSettings());
    EXPECT_GE(window.menuRefreshes, 1);
}

TEST_F(OfflineWorkingTest, GoingOnlineWithThePortStillOpenSaysSoAndPollsOn) {
    // A tool run can leave the display offline with the port open.
    engine->Lists().AppendCyclic(Entry(ReadTelegram("05", 0x10, 8), "W1"));
    engine->Load(nullptr);
    ASSERT_TRUE(comm.PortOpen());
    // Sets the display against the port: marked offline while the port is open.
    window.withoutConnection = true;
    // Forgets the telegrams polled so far, so that the two awaited below are new.
    sim.ClearLog();
    engine->MtrabajarSinConexion_Click();
    EXPECT_EQ(messages, std::vector<std::string>{MessageLabels::Shared().Text("LblEPYEA")});
    EXPECT_EQ(window.settingsOpened, 1);
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_TRUE(window.connections.back());
    EXPECT_TRUE(WaitForTelegrams(2)) << "polling goes on";
}

}  // namespace
}  // namespace tavo::core::testing
