// The loader's own modem call against the simulator's modem in front of its
// controller, through the real link on a pseudo-terminal: dialling, the SIM
// PIN, failed calls and the user's retry question, Cancel while dialling,
// and the hang-up after the load.
#include "tools/loader/loader_modem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/tools/loader/loader_fixture.h"
#include "tools/common/language_table.h"
#include "tools/common/modem_framer.h"
#include "tools/common/slash_framer.h"

namespace tavo::loader::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::MsgIcon;

constexpr auto kGuardTime = 100ms;
constexpr LoaderModemTiming kTiming{kGuardTime, 20ms};

void Sleep(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }

class LoaderModemTest : public LoaderFixture {
protected:
    void WithModem(simulator::ModemConfig config) {
        config.guardTime = kGuardTime;
        sim_.SetModem(config);
    }
    // The settings file of a modem load: dial string, '@' when the PIN is to
    // be sent, the call time-out in seconds.
    fs::path ModemProgram(const std::string& dial, bool pin = false, int callSeconds = 60) {
        const fs::path program = scratch_ / "remote.ppr";
        std::ofstream(program, std::ios::binary) << "S00600004844521B\r\nS1050000AABB95\r\nS9030000FC\r\n";
        char first[64];
        std::snprintf(first, sizeof first, "05 03 00 00 00 2 03 001000 %06d\r\n", callSeconds * 1000);
        std::ofstream(scratch_ / "remote.cfg", std::ios::binary)
            << first << dial << "\r\n" << (pin ? "@" : "%") << "\r\n";
        return program;
    }
    LoaderOptions ModemOptions(const fs::path& program) const {
        LoaderOptions options = FastOptions(program);
        options.modem = kTiming;
        return options;
    }
    // What the modem acted on: command lines, escapes, abandoned dials.
    std::vector<std::string> ModemLog() const {
        std::vector<std::string> commands;
        for (const auto& entry : sim_.Log()) {
            if (entry.verdict == "modem") commands.push_back(entry.telegram);
        }
        return commands;
    }
    int Count(const std::vector<std::string>& lines, const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The messages of the modem steps (the load after the call has its own).
    std::vector<std::string> ModemMessages() const {
        std::vector<std::string> texts;
        for (const std::string& text : MessageTexts()) {
            if (text.rfind("CPIN.", 0) == 0 || text.rfind("ControlRS.", 0) == 0) texts.push_back(text);
        }
        return texts;
    }
    std::string SimState() const {
        std::string state;
        sim_.WithModem([&](const simulator::Modem& m) { state = m.SimState(); });
        return state;
    }
};

// The steps on a link of their own, for what the worker's load around them
// would hide.
class LoaderModemStepsTest : public LoaderModemTest {
protected:
    void SetUp() override {
        LoaderModemTest::SetUp();
        link_.LinkTimerInit();
        link_.Retries = 3;
        ASSERT_TRUE(link_.LinkOpen(2, 9600, 0, 7, 0, 1000, -1));
        slash_.Peripheral = kPeripheral;
        DefaultLinkSettings(settings_link_, settings_);
        settings_link_.PeripheralNumber = kPeripheral;
        settings_link_.UseModem = settings_link_.OwnModemCall = true;
        settings_link_.DialString = "ATDT0123";
    }
    void TearDown() override {
        link_.LinkClose();
        LoaderModemTest::TearDown();
    }
    void ExpectLinkAsFound() {
        EXPECT_EQ(link_.Retries, 3);
        EXPECT_EQ(link_.ShowErrors, 1);
    }

    tools::ControlRS link_{&bridge_};
    tools::ModemFramer framer_;
    tools::SlashFramer slash_;
    std::atomic<bool> cancel_{false};
    LinkSettings settings_link_;
    LoaderModem modem_{link_, framer_, slash_, bridge_, view_, cancel_, kTiming, Sleep};
};

TEST_F(LoaderModemStepsTest, DialsPollsTheControllerAndHangsUpWithTheLineDownAfterwards) {
    WithModem({});
    ASSERT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Connected);
    EXPECT_TRUE(modem_.ModemLineOpen);
    EXPECT_TRUE(sim_.ModemLineUp());
    ExpectLinkAsFound();
    // The modem was in command mode: "+++" went unanswered and "AT" got it.
    EXPECT_EQ(ModemLog(), (std::vector<std::string>{"AT", "ATDT0123"}));
    std::vector<std::string> polls;
    for (const auto& entry : sim_.Log()) {
        if (entry.verdict == "answered") polls.push_back(entry.telegram.substr(3, 2));
    }
    EXPECT_EQ(polls, std::vector<std::string>{"10"});
    EXPECT_EQ(view_.Notes("process"), std::vector<std::string>{"CTSendDlg.IDC_PROCESO.MARCADO."});

    sim_.ClearLog();
    modem_.LoaderHangUpModem();
    EXPECT_FALSE(sim_.ModemLineUp());
    EXPECT_FALSE(modem_.ModemLineOpen);
    EXPECT_EQ(ModemLog(), (std::vector<std::string>{"+++", "ATH"}));
    ExpectLinkAsFound();
    // Hung up once: a second hang-up has no call to end and sends nothing.
    sim_.ClearLog();
    modem_.LoaderHangUpModem();
    EXPECT_TRUE(sim_.Log().empty());
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(LoaderModemStepsTest, ALineLeftUpIsEscapedAfterTheModemsGuardTimeBeforeTheNextCall) {
    WithModem({});
    ASSERT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Connected);
    sim_.ClearLog();
    // Dialled again without a hang-up: the escape must meet the guard time
    // on both sides, or the modem passes "+++" on as data.
    ASSERT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Connected);
    EXPECT_EQ(ModemLog(), (std::vector<std::string>{"+++", "ATH", "ATDT0123"}));
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(LoaderModemStepsTest, NumbersThatNeedNoCallAndLinesWithoutAModem) {
    // "%%": nothing is sent, the line needs no call, and there is nothing to hang up.
    settings_link_.DialString = "ATDT%%05";
    EXPECT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Connected);
    EXPECT_FALSE(modem_.ModemLineOpen);
    modem_.LoaderHangUpModem();
    EXPECT_TRUE(sim_.Log().empty());

    // No modem in front of the controller: neither "+++" nor "AT" is answered.
    settings_link_.DialString = "ATDT0123";
    EXPECT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Failed);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ControlRS.MensError.NO_MODEM."});
    EXPECT_EQ(bridge_.Messages()[0].icon, MsgIcon::None);
    EXPECT_FALSE(modem_.ModemLineOpen);
    ExpectLinkAsFound();
}

// The user presses the main dialog's Cancel while the PIN is asked for.
class CancelDuringPin : public tools::ScriptedGuiBridge {
public:
    explicit CancelDuringPin(std::atomic<bool>& cancel) : cancel_(cancel) {}
    std::optional<std::string> AskSimPin() override {
        cancel_ = true;
        return std::nullopt;
    }

private:
    std::atomic<bool>& cancel_;
};

TEST_F(LoaderModemStepsTest, CancelBeforeTheNumberGoesOutDialsNothing) {
    WithModem({});
    cancel_ = true;
    EXPECT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Cancelled);
    EXPECT_TRUE(ModemLog().empty());

    cancel_ = false;
    WithModem({.pin = "4711"});
    CancelDuringPin bridge(cancel_);
    LoaderModem modem(link_, framer_, slash_, bridge, view_, cancel_, kTiming, Sleep);
    settings_link_.PinRequired = true;
    EXPECT_EQ(modem.LoaderDialModem(settings_link_), DialOutcome::Cancelled);
    EXPECT_EQ(ModemLog(), (std::vector<std::string>{"AT", "AT+CPIN?"}));
    EXPECT_FALSE(sim_.ModemLineUp());
    EXPECT_TRUE(bridge_.Messages().empty());
    ExpectLinkAsFound();
}

TEST_F(LoaderModemStepsTest, TheSimPinIsAskedSentAndAnsweredButNeverShown) {
    struct Case {
        const char* name;
        simulator::ModemConfig modem;
        std::optional<std::string> typed;
        std::vector<std::string> messages;
        const char* simAfter;
        bool pinSent;
    };
    const Case cases[] = {
        {"right PIN", {.pin = "4711", .pinAttempts = 10}, "4711", {"CPIN.Ok."}, "READY", true},
        {"wrong PIN", {.pin = "4711", .pinAttempts = 10}, "4712", {"CPIN.Edit.Error."}, "SIM PIN", true},
        // Not digits: never reaches the modem's line.
        {"PIN with a command", {.pin = "4711", .pinAttempts = 10}, "47;H", {"CPIN.Edit.Error."}, "SIM PIN", false},
        {"PIN dialog cancelled", {.pin = "4711", .pinAttempts = 10}, std::nullopt, {}, "SIM PIN", false},
        {"no PIN needed", {}, std::nullopt, {"CPIN.NoPin."}, "READY", false},
        {"SIM blocked", {.pin = "4711", .simBlocked = true}, std::nullopt, {"CPIN.SimPuk."}, "SIM PUK", false},
    };
    settings_link_.PinRequired = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithModem(c.modem);
        sim_.ClearLog();
        bridge_.ClearMessages();
        view_.Reset();
        bridge_.ScriptPins({c.typed});
        const DialOutcome outcome = modem_.LoaderDialModem(settings_link_);
        std::vector<std::string> messages = MessageTexts();
        // A SIM that still wants its PIN refuses the call; the user gives up.
        const bool callRefused = std::string(c.simAfter) != "READY";
        EXPECT_EQ(outcome, callRefused ? DialOutcome::GivenUp : DialOutcome::Connected);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(SimState(), c.simAfter);
        if (!messages.empty()) {
            const MsgIcon icon = messages[0] == "CPIN.Ok." || messages[0] == "CPIN.NoPin." ? MsgIcon::Information
                                                                                             : MsgIcon::None;
            EXPECT_EQ(bridge_.Messages()[0].icon, icon);
        }
        const std::vector<std::string> log = ModemLog();
        const bool sent = std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("AT+CPIN=", 0) == 0; });
        EXPECT_EQ(sent, c.pinSent);
        // Dialling is tried whatever the PIN step said.
        EXPECT_EQ(Count(log, "ATDT0123"), 1);
        EXPECT_EQ(view_.Notes("retry"),
                  callRefused ? std::vector<std::string>{"ControlRS.MensError.NO_LLAMA.\nControlRS.MensError.REINTENTO."}
                              : std::vector<std::string>{});
        // The PIN appears in nothing the user is shown.
        if (c.typed) {
            for (const auto& m : bridge_.Messages()) EXPECT_EQ(m.text.find(*c.typed), std::string::npos);
            for (const char* kind : {"process", "retry"}) {
                for (const std::string& note : view_.Notes(kind)) EXPECT_EQ(note.find(*c.typed), std::string::npos);
            }
        }
        ExpectLinkAsFound();
        if (modem_.ModemLineOpen) modem_.LoaderHangUpModem();
    }
}

TEST_F(LoaderModemStepsTest, TheInitStringGoesFirstAndThePinStateIsReadWithoutEcho) {
    WithModem({});
    settings_link_.PinRequired = true;
    settings_link_.ModemInit = "ATE0";
    EXPECT_EQ(modem_.LoaderDialModem(settings_link_), DialOutcome::Connected);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"CPIN.NoPin."});
    EXPECT_EQ(ModemLog(), (std::vector<std::string>{"ATE0", "AT", "AT+CPIN?", "ATDT0123"}));
}

// Through the worker: the dial right after the link is opened, the retry
// question, and the way Cancel and "give up" end the attempt.
TEST_F(LoaderModemTest, FailedCallsAskWhetherToCallAgainWithTheReason) {
    struct Case {
        const char* result;
        const char* reason;
    };
    const Case cases[] = {
        {"BUSY", "ControlRS.MensError.BUSY."},
        {"NO CARRIER", "ControlRS.MensError.NO_CARRIER."},
        {"NO DIALTONE", "ControlRS.MensError.NO_DIALTONE."},
        {"NO ANSWER", "ControlRS.MensError.NO_ANSWER."},
        {"ERROR", "ControlRS.MensError.NO_LLAMA."},
        {"", "ControlRS.MensError.NO_LLAMA."},  // never answers within the call time-out
    };
    SetMonitor(5);  // started, stored link settings, someone to ask
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        WithModem({.dialResults = {{"0123", c.result}}});
        sim_.ClearLog();
        bridge_.ClearMessages();
        view_.Reset();
        view_.retryAnswers = {ModemRetryAnswer::GiveUp};
        RunLoad(ModemOptions(ModemProgram("ATDT0123", false, 1)));
        EXPECT_EQ(view_.Notes("retry"), std::vector<std::string>{std::string(c.reason) + "\nControlRS.MensError.REINTENTO."});
        // Giving up ends the load: no repeat question, nothing else shown.
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
        EXPECT_FALSE(sim_.ModemLineUp());
    }
}

TEST_F(LoaderModemTest, CallingAgainGoesBackThroughTheLinkSettings) {
    WithModem({.dialResults = {{"0123", "BUSY"}}});
    const fs::path program = ModemProgram("ATDT0123");
    struct Case {
        short monitor;
        int linkDialogs;
    };
    // With the settings dialog it comes back before each call; with the
    // stored settings the number is dialled again at once.
    for (const Case& c : {Case{1, 2}, Case{5, 0}}) {
        SCOPED_TRACE(c.monitor);
        SetMonitor(c.monitor);
        sim_.ClearLog();
        view_.Reset();
        view_.retryAnswers = {ModemRetryAnswer::TryAgain, ModemRetryAnswer::GiveUp};
        RunLoad(ModemOptions(program));
        EXPECT_EQ(Count(ModemLog(), "ATDT0123"), 2);
        EXPECT_EQ(view_.Notes("retry").size(), 2u);
        EXPECT_EQ(view_.linkDialogs, c.linkDialogs);
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
    }
}

TEST_F(LoaderModemTest, CancelWhileDiallingStopsTheCall) {
    WithModem({.dialResults = {{"0123", ""}}});  // rings for ever
    const fs::path program = ModemProgram("ATDT0123");
    struct Case {
        const char* name;
        short monitor;
        int linkDialogs;
    };
    // With the settings dialog, it comes back (and is cancelled here); with
    // the stored settings nothing would change before another call, so the
    // load ends.
    for (const Case& c : {Case{"dialog", 3, 2}, Case{"stored", 7, 0}}) {
        SCOPED_TRACE(c.name);
        SetMonitor(c.monitor);
        sim_.ClearLog();
        view_.Reset();
        view_.linkDialogScript = {LinkDialogEnd::Ok, LinkDialogEnd::Cancel};
        reporter_ = std::make_unique<LoaderResultReporter>(library_);
        reporter_->Bind();
        worker_ = std::make_unique<LoaderWorker>(view_, bridge_, *reporter_, settings_, table_, ModemOptions(program));
        ASSERT_TRUE(worker_->Start());
        for (int i = 0; i < 500 && Count(ModemLog(), "ATDT0123") == 0; ++i) std::this_thread::sleep_for(10ms);
        ASSERT_EQ(Count(ModemLog(), "ATDT0123"), 1);
        const auto cancelled = std::chrono::steady_clock::now();
        worker_->Cancel();
        worker_->Join();
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 5s);
        // The modem heard a character and stopped calling; no second call.
        const std::vector<std::string> log = ModemLog();
        EXPECT_EQ(Count(log, "dial abandoned"), 1);
        EXPECT_EQ(Count(log, "ATDT0123"), 1);
        EXPECT_EQ(view_.linkDialogs, c.linkDialogs);
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        EXPECT_TRUE(view_.Notes("retry").empty());
        EXPECT_TRUE(MessageTexts().empty());
        EXPECT_FALSE(sim_.ModemLineUp());
    }
}

TEST_F(LoaderModemTest, TheLoadersOwnCallIsHungUpWhenTheAttemptEnds) {
    SetMonitor(7);
    WithModem({});
    RunLoad(ModemOptions(ModemProgram("ATDT0123")));
    const std::vector<std::string> log = ModemLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], "ATDT0123");
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"+++", "ATH"}));
    EXPECT_FALSE(sim_.ModemLineUp());
    const std::vector<std::string> process = view_.Notes("process");
    EXPECT_EQ(Count(process, "CTSendDlg.IDC_PROCESO.MARCADO."), 1);
    EXPECT_EQ(process.back(), "CTSendDlg.IDC_PROCESO.CUELGA.");
    EXPECT_TRUE(ModemMessages().empty());
}

TEST_F(LoaderModemTest, ALineTakenOverFromTheWorkstationIsNeitherDialledNorHungUp) {
    SetMonitor(7);
    WithModem({});
    workstation_.SetModem(kModemLineUp);
    workstation_.SetCfgRS("COM3,05,9600,N,7,1,0");
    workstation_.SetAvzRS("3,1,60");
    workstation_.SetNumModem("ATDT0123");
    RunLoad(ModemOptions(ModemProgram("ATDT0123")));
    EXPECT_TRUE(ModemLog().empty());
    const std::vector<std::string> process = view_.Notes("process");
    EXPECT_EQ(Count(process, "CTSendDlg.IDC_PROCESO.MARCADO."), 0);
    EXPECT_EQ(Count(process, "CTSendDlg.IDC_PROCESO.CUELGA."), 0);
}

TEST_F(LoaderModemTest, AProgramIsLoadedThroughACallTheLoaderDialsToAPinProtectedModem) {
    SetMonitor(7);
    StartModemLine();
    WithModem({.pin = "2468"});
    const fs::path records = RemoteRecordFile("pin.ppr", 6);
    std::ofstream(scratch_ / "pin.cfg", std::ios::binary)
        << "08 03 00 00 00 2 02 000300 060000\r\nATDT5551234\r\n@\r\n";
    sim_.WithController(kRemote, [](simulator::Controller& c) { c.Remote().SetState(simulator::kLoadRunning); });
    bridge_.ScriptPins({"2468"});
    LoaderOptions options = RemoteOptions(records);
    options.modem = kTiming;
    RunLoad(options);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"CPIN.Ok.", "CTSendDlg.MensError.FINAL_OK."}));
    EXPECT_EQ(view_.finished, std::optional<bool>(true));
    EXPECT_EQ(SimState(), "READY");
    sim_.WithController(kRemote, [](simulator::Controller& c) { EXPECT_EQ(c.Remote().Flash(), RemoteMemory(6)); });
    // The call was the loader's own: it ends with the load.
    const std::vector<std::string> log = ModemLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"+++", "ATH"}));
    EXPECT_FALSE(sim_.ModemLineUp());
}

}  // namespace
}  // namespace tavo::loader::testing
