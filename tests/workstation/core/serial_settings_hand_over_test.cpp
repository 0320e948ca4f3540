// The hand-over to the tools, read back by another process through TavoDll.
#include "workstation/core/serial_settings_hand_over.h"

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/shared_state/probe_process.h"
#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

using shared_state::testing::IsolatedState;
using shared_state::testing::ProbeProcess;

// Gives each test isolated shared state, a settings store, a control and modem flags to build a
// hand-over from. The control is not opened: its port number, settings and handshaking are enough.
class SerialHandOverTest : public ::testing::Test {
protected:
    void SetUp() override { state.Apply(); }
    IsolatedState state;
    platform::SettingsStore store{"Tvisual30"};
    SerialControl control;
    ModemFlags modem;
};

TEST_F(SerialHandOverTest, ToolStartedAfterwardsReadsWhatWasInForce) {
    ASSERT_TRUE(control.SetCommPort(2));
    ASSERT_TRUE(control.SetSettings("9600,E,8,1"));
    ASSERT_TRUE(control.SetHandshaking(2));
    ASSERT_TRUE(store.SetString(kLinkSection, "ModemSelect", "1"));
    ASSERT_TRUE(store.SetString(kLinkSection, "IniModem", "AT&F E0 S0=0 X4 V1 &D2 &C1 +CBST=7,0,1 +IFC=2,2 S7=90 +CMEE=1"));
    ASSERT_TRUE(store.SetString(kLinkSection, "NumeroAMarcar", "ATDT0123"));
    // Together with the stored ModemSelect of 1 this makes the modem word 3; without the line up
    // it would be 1.
    modem.ModemLineUp = true;
    LinkRetrySettings retry;
    retry.NumReintents = 5;
    retry.TimeReintents = 2;
    retry.TimeoutLlamada = 90;
    platform::SharedStateLibrary library(platform::JoinPath(TAVO_DLL_DIR, "libTavoDll.so"));
    // Shared before the probe process starts, as with a tool opened later; the texts must outlast
    // the call that wrote them.
    ASSERT_TRUE(ShareSerialSettings(library, BuildSerialHandOver(control, "05", retry, store, modem)));

    // The probe gets the same isolated environment, or it would look at other shared state than
    // this process wrote.
    ProbeProcess tool(state.Environment());
    // Texts come back as length, bar, text. The 20 characters join port, the number 05, the
    // settings and the handshaking value.
    EXPECT_EQ(tool.Ask("get CfgRS"), "20|COM2,05,9600,E,8,1,2");
    EXPECT_EQ(tool.Ask("get AvzRS"), "6|5,2,90");
    EXPECT_EQ(tool.Ask("get Modem"), "3");
    EXPECT_EQ(tool.Ask("get IniModem"), "61|AT&F E0 S0=0 X4 V1 &D2 &C1 +CBST=7,0,1 +IFC=2,2 S7=90 +CMEE=1");
    EXPECT_EQ(tool.Ask("get NumModem"), "8|ATDT0123");

    // A second hand-over with shorter texts leaves nothing of the first.
    ASSERT_TRUE(store.SetString(kLinkSection, "ModemSelect", "0"));
    ASSERT_TRUE(store.SetString(kLinkSection, "IniModem", "ATZ"));
    ASSERT_TRUE(store.SetString(kLinkSection, "NumeroAMarcar", ""));
    ASSERT_TRUE(ShareSerialSettings(library, BuildSerialHandOver(control, "", retry, store, modem)));
    EXPECT_EQ(tool.Ask("get CfgRS"), "18|COM2,,9600,E,8,1,2");
    // The line flag is still set, but without a chosen modem it counts for nothing.
    EXPECT_EQ(tool.Ask("get Modem"), "0");
    EXPECT_EQ(tool.Ask("get IniModem"), "3|ATZ");
    EXPECT_EQ(tool.Ask("get NumModem"), "0|");
    EXPECT_EQ(tool.Close(), 0);
}

TEST_F(SerialHandOverTest, ModemWordFollowsTheStoredChoiceAndTheLine) {
    struct Case {
        const char* modemSelect;  // nullptr: not stored
        bool lineUp;
        bool dialling;
        short want;
    };
    // The word is 0 unless a modem is chosen, 1 when it is, and 3 when its line is up as well;
    // dialling adds nothing. The choice is compared as text: " 0" is not "0" and so counts as
    // chosen, as does "2". The row with nothing stored comes first, before another row writes to
    // the store.
    const Case cases[] = {{nullptr, false, false, 0}, {"0", true, false, 0}, {"1", false, false, 1},
                          {"1", false, true, 1},      {"1", true, false, 3}, {" 0", false, false, 1},
                          {"2", true, false, 3}};
    for (const Case& c : cases) {
        platform::SettingsStore own("HandOver");
        if (c.modemSelect) {
            ASSERT_TRUE(own.SetString(kLinkSection, "ModemSelect", c.modemSelect));
        }
        modem.ModemLineUp = c.lineUp;
        modem.ModemDialling = c.dialling;
        EXPECT_EQ(BuildSerialHandOver(control, "05", {}, own, modem).Modem, c.want) << (c.modemSelect ? c.modemSelect : "-");
    }
    // Defaults: port 1, the link window's settings text, no handshaking.
    platform::SettingsStore none("HandOverNone");
    const SerialHandOver h = BuildSerialHandOver(control, "05", {}, none, modem);
    EXPECT_EQ(h.CfgRS, "COM1,05,9600,n,7,1,0");
    // An empty LinkRetrySettings brings its own defaults, so the tools receive usable numbers and
    // not blanks.
    EXPECT_EQ(h.AvzRS, "3,3,60");
    EXPECT_EQ(h.IniModem, "");
    EXPECT_EQ(h.NumModem, "");
}

TEST_F(SerialHandOverTest, MissingLibraryStopsWithFileNotFound) {
    // This folder holds no library. Building the object raises no error; the failure comes back as
    // the result of the sharing call.
    platform::SharedStateLibrary library(platform::JoinPath(state.RuntimeFolder(), "libTavoDll.so"));
    const platform::Result r = ShareSerialSettings(library, BuildSerialHandOver(control, "05", {}, store, modem));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, 53);
}

}  // namespace
}  // namespace tavo::core
