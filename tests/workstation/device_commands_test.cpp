// The reset and erase commands of the main window, and offline working, as
// the user reaches them, against the simulator on the workstation's port.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <set>

#include "tests/workstation/monitor/widgets/device_view_fixture.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/serial_control.h"

namespace tavo::testing_support {
namespace {

// A window set with one window on each of the controllers 1 and 2, so a test can tell whether a
// command went to the active window's controller or to the other.
const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-7|S|Enteros P01|PRG-/|E2P-N|/|N\r\n"
    "72|P02|T0|L4000|H3000|W3600|REG_INTEGERS-100-107|S|Enteros P02|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class DeviceCommandsTest : public DeviceViewTest {
protected:
    DeviceCommandsTest() : DeviceViewTest(kSets) {}

    int Resets(int peripheral) {
        int resets = 0;
        // The count is copied out inside the callback, so the controller is touched only while
        // WithController has it.
        env_.Sim().WithController(peripheral, [&](simulator::Controller& c) { resets = c.Resets(); });
        return resets;
    }
    int LastErase(int peripheral) {
        int erase = 0;
        env_.Sim().WithController(peripheral, [&](simulator::Controller& c) { erase = c.LastErase(); });
        return erase;
    }
    // Where the telegram stands in what the simulator received; -1 when absent.
    int Position(const std::string& telegram) {
        const std::vector<std::string> received = Received();
        for (std::size_t i = 0; i < received.size(); ++i) {
            if (received[i].find(telegram) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(DeviceCommandsTest, EraseAndResetReachTheControllerOfTheActiveWindow) {
    Activate("Enteros P01");
    main_->Trigger("MBorraRamE2P");
    // The erase goes out before the reset, so once the reset is counted the erase code can be
    // read.
    ASSERT_TRUE(WaitUntil([&] { return Resets(1) == 1; }));
    EXPECT_EQ(LastErase(1), 0);
    // 01+91+00 = 92, then the reset 01+11+FF = 111
    ASSERT_GE(Position("/01910092;"), 0);
    // Position gives -1 for an absent telegram, which would pass this comparison; the check above
    // rules that out.
    EXPECT_LT(Position("/01910092;"), Position("/0111FF11;")) << "the erase goes before the reset";

    // The toolbar's button menu and the toolbar button act on the other one.
    Activate("Enteros P02");
    QAction* setupEntry = main_->Item("Especiales")->menu()->actions().at(3);
    // The entry was picked by its place in the menu, so its name is checked before it is
    // triggered.
    ASSERT_EQ(setupEntry->objectName(), "Setup");
    setupEntry->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Resets(2) == 1; }));
    EXPECT_EQ(LastErase(2), 3);
    main_->Item("Reset")->trigger();
    main_->Item("MReiniciar")->trigger();
    // One reset came with the erase and one each from the toolbar button and the menu item, which
    // makes three.
    EXPECT_TRUE(WaitUntil([&] { return Resets(2) == 3; }));
    EXPECT_EQ(Resets(1), 1);
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(DeviceCommandsTest, EveryEraseCommandSendsItsOwnCode) {
    Activate("Enteros P01");
    // Menu and toolbar commands that do the same erase share a code, as BorrarBD and Datos share
    // 1.
    const std::pair<const char*, int> erases[] = {{"BorrarBD", 1}, {"Datos", 1}, {"BorrarRamE2PBD", 2},
                                                  {"RAMyBD", 2},   {"RAM", 0},     {"MBorrarRamE2pBDSetUP", 3}};
    int resets = 0;
    for (const auto& [command, code] : erases) {
        main_->Item(command)->trigger();
        ++resets;
        // Each erase brings one reset, so the running count tells this command's effect from the
        // previous one's, even when two in a row have the same code.
        ASSERT_TRUE(WaitUntil([&] { return Resets(1) == resets; })) << command;
        EXPECT_EQ(LastErase(1), code) << command;
    }
}

TEST_F(DeviceCommandsTest, WithoutAChosenControllerNothingIsSentAndTheUserIsTold) {
    // An empty peripheral box means that no controller is chosen.
    main_->Field("TPeriferic")->setText("");
    const std::size_t queued = Lists().OneShotQueue.size();
    main_->Trigger("MReiniciar");
    main_->Trigger("BorrarBD");
    EXPECT_EQ(messages_, std::vector<std::string>(2, core::MessageLabels::Shared().Text("LblPerifNoValido")));
    // Checked before events run, as a wrongly queued telegram could otherwise have been sent and
    // left the queue again.
    EXPECT_EQ(Lists().OneShotQueue.size(), queued);
    RunEventsFor(300);
    EXPECT_EQ(Resets(1) + Resets(2), 0);
}

TEST_F(DeviceCommandsTest, OfflineClosesThePortAndOnlineResumesPollingAndTheCommands) {
    Activate("Enteros P01");
    ASSERT_TRUE(startup_->LinkWindow() != nullptr);
    main_->Item("MtrabajarSinConexion")->trigger();
    // The menu item and the toolbar button show the same state, so both must change whichever one
    // was used.
    EXPECT_TRUE(main_->Item("MtrabajarSinConexion")->isChecked());
    EXPECT_TRUE(main_->Item("Conex")->isChecked());
    EXPECT_FALSE(main_->Item("MReiniciar")->isEnabled());
    EXPECT_FALSE(main_->Item("Reset")->isEnabled());
    EXPECT_FALSE(main_->Item("MComandosEspeciales")->isEnabled());
    EXPECT_FALSE(main_->Item("Especiales")->isEnabled());
    // Lets an exchange already under way finish, so that the log cleared next holds nothing from
    // before the switch.
    RunEventsFor(200);
    env_.Sim().ClearLog();
    RunEventsFor(300);
    EXPECT_EQ(Received(), std::vector<std::string>{}) << "nothing crosses the line offline";

    // The status panel's double click switches back.
    main_->PanelDoubleClicked("RxTx");
    EXPECT_FALSE(main_->Item("MtrabajarSinConexion")->isChecked());
    EXPECT_FALSE(main_->Item("Conex")->isChecked());
    EXPECT_TRUE(main_->Item("Reset")->isEnabled());
    // The log was cleared while offline, so these telegrams were sent after the return.
    EXPECT_TRUE(WaitUntil([&] { return Received().size() >= 2; })) << "polling resumed";
    main_->Item("Reset")->trigger();
    EXPECT_TRUE(WaitUntil([&] { return Resets(1) == 1; }));
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

// Every menu item, toolbar button and button-menu entry of the main window
// has its command once the workstation has started.
TEST_F(DeviceCommandsTest, EveryCommandOfTheMainWindowHasItsCode) {
    // Names are gathered and compared at the end, so that one failure lists every command without
    // code.
    std::vector<std::string> without;
    for (const QAction* action : main_->findChildren<QAction*>()) {
        const std::string name = action->objectName().toStdString();
        // Separators, and the items that only carry a menu (their entries act).
        if (name.empty() || action->isSeparator() || action->menu()) continue;
        // Available is asked by object name, the same key by which the tests trigger a command.
        if (!main_->Available(name)) without.push_back(name);
    }
    EXPECT_EQ(without, std::vector<std::string>{});
}

}  // namespace
}  // namespace tavo::testing_support
