/*
 * Holds the shared set-up for tests of the link engine. LinkTest maps a port number to the
 * simulator's pseudo-terminal through an environment variable, so telegrams take the engine's
 * normal route through the serial control and replies come back through the event loop to the
 * dispatcher double. The doubles keep what they are told in public fields, which the tests read
 * after waiting. The dispatcher double also changes the engine's cyclic list, so its pointer has
 * to follow whenever the engine is replaced.
 */
#pragma once
// A link engine on the real serial control, talking to the controller
// simulator over a pseudo-terminal; a test double stands in for the main
// window and for the reply dispatcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "protocol/telegram_checksum.h"
#include "testing/simulator/simulator.h"
#include "tests/support/event_loop_wait.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/reply_dispatcher.h"
#include "workstation/core/serial_control.h"

namespace tavo::core::testing {

using testing_support::RunEventsFor;
using testing_support::WaitUntil;

// Keeps calls as histories or counts instead of a last state, so a test can also detect an order
// or a repetition. withoutConnection works the other way: a test sets it and the engine reads it.
class FakeMainWindow : public MainWindowServices {
public:
    void VisualizaConexion(bool connected) override { connections.push_back(connected); }
    void VisualizaMenusConexion() override { ++menuRefreshes; }
    void BParametrosComm_Click() override { ++settingsOpened; }
    void ShowLinkSettingsToDial() override { ++dialRequests; }
    bool WorkingWithoutConnection() const override { return withoutConnection; }
    // Accepts whatever caption it is given and reports success, so a test has to compare the
    // caption itself.
    bool MarkWindowError(const std::string& caption, const std::string& text) override {
        marked.push_back({caption, text});
        return true;
    }
    bool RxTxShowsOn() const override { return rxTxOn; }
    void SetRxTxPicture(bool on) override { rxTxOn = on; }
    void HideHangUpButton() override { ++hangUpHidden; }
    void OpenProgramFromController(const std::string& programName) override { opened.push_back(programName); }

    std::vector<bool> connections;
    int menuRefreshes = 0;
    int settingsOpened = 0;
    int dialRequests = 0;
    bool withoutConnection = false;
    std::vector<std::pair<std::string, std::string>> marked;
    // Written and read back by the engine, so it can alternate the picture.
    bool rxTxOn = false;
    int hangUpHidden = 0;
    std::vector<std::string> opened;
};

// Records every reply it is given. For the identity query that follows
// repeated invalid replies it stops monitoring the window's entry, as the
// real dispatcher does when the controller reports the expected model.
class RecordingDispatcher : public ReplyDispatcher {
public:
    // The call is recorded before the hook runs, so the hook already finds it at the end of calls.
    // The entry is stored as a copy and keeps its reply when the engine moves on.
    void DesglosaTelegrame(char mode, const TelegramEntry& entry) override {
        calls.push_back({mode, entry});
        if (onReply) onReply(mode, entry);
        if (entry.Origin == kOriginIdentityAfterBadReplies && lists) {
            for (auto& cyclic : lists->CyclicList) {
                // Only the first entry with the caption is stopped; a second one with the same
                // caption would still be polled.
                if (cyclic.Caption == entry.Caption) {
                    cyclic.NotMonitored = true;
                    break;
                }
            }
        }
    }
    struct Call {
        char mode;
        TelegramEntry entry;
    };
    std::vector<Call> calls;
    // Not owned. It points into the current engine, and while it is null the identity answer is
    // only recorded.
    TelegramLists* lists = nullptr;
    // Runs inside the receive event, before the next telegram goes out.
    std::function<void(char mode, const TelegramEntry& entry)> onReply;
};

// Builds a read from a start address of four hex digits and a count of two: peripheral "05", first
// 0x10 and count 8 give "/0517001008", to which the checksum is added.
inline std::string ReadTelegram(const std::string& peripheral, int first, int count) {
    char data[16];
    std::snprintf(data, sizeof data, "%04X%02X", first, count);
    return protocol::AddChecksum("/" + peripheral + "17" + data);
}

inline TelegramEntry Entry(const std::string& telegram, const std::string& caption, const std::string& origin = {},
                           bool notMonitored = false) {
    TelegramEntry e;
    e.Telegram = telegram;
    e.Caption = caption;
    e.Origin = origin;
    e.NotMonitored = notMonitored;
    return e;
}

// Owns both ends of the line. A test fills the engine's lists itself and then calls Load; nothing
// is sent before that.
class LinkTest : public ::testing::Test {
protected:
    static constexpr int kComPort = 57;
    // Kept short because many tests wait out several time-outs: three of them take 750 ms.
    static constexpr int kTimeoutMs = 250;

    void SetUp() override {
        // The handler captures this fixture and is installed for the whole process, so TearDown
        // must put the previous one back. Message boxes are answered at once from the answer field
        // and never block a test.
        previousHandler_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            return answer;
        });
        simulator::ControllerConfig five;
        five.peripheral = 5;
        ASSERT_TRUE(sim.AddController(five).ok);
        simulator::ControllerConfig seven;
        seven.peripheral = 7;
        ASSERT_TRUE(sim.AddController(seven).ok);
        ASSERT_TRUE(sim.Start().ok);
        // Needs the simulator started, since the variable carries the path of its terminal, and
        // has to be set before the engine opens the port.
        setenv(("TAVO_COM" + std::to_string(kComPort)).c_str(), sim.SlavePath().c_str(), 1);
        ASSERT_TRUE(comm.SetCommPort(kComPort).ok);
        ResetModemFlags(modem);
        engine = std::make_unique<LinkEngine>(comm, window, dispatcher, modem);
        engine->SetReplyTimeoutMs(kTimeoutMs);
        dispatcher.lists = &engine->Lists();
    }

    // Starts polling one window's read of peripheral 05, whose next reply
    // carries the faults.
    void PollWithFaultyReply(const std::string& telegram, simulator::Faults faults) {
        // Overrides the caller's count, so exactly one reply is faulty and the one to a resend is
        // good. The fault is set for controller 5 before Load sends the telegram, which must
        // therefore address 05.
        faults.replies = 1;
        sim.SetFaults(5, faults);
        engine->Lists().AppendCyclic(Entry(telegram, "W1"));
        engine->Load(nullptr);
    }

    // A fresh engine that reads the given clock.
    void UseClock(LinkClock clock) {
        // The new engine starts with empty lists and default settings, so call this before filling
        // the lists or switching recording on. The time-out and the dispatcher's pointer are set
        // again for the same reason.
        engine = std::make_unique<LinkEngine>(comm, window, dispatcher, modem, MessageLabels::Shared(), std::move(clock));
        engine->SetReplyTimeoutMs(kTimeoutMs);
        dispatcher.lists = &engine->Lists();
    }

    void TearDown() override {
        // The engine goes first because it works on the port, the window and the dispatcher; then
        // the port is closed and the simulator stopped. The message handler is restored last, so a
        // message during the shutdown still ends up in this fixture.
        engine.reset();
        (void)comm.SetPortOpen(false);
        sim.Stop();
        platform::SetMessageHandler(previousHandler_);
    }

    // The telegrams the controllers received, in order.
    std::vector<std::string> Received() const {
        // A snapshot: telegrams that arrive later do not change the returned list.
        std::vector<std::string> telegrams;
        for (const auto& e : sim.Log()) telegrams.push_back(e.telegram);
        return telegrams;
    }

    // Counts telegrams that reached the simulator, not replies: the reply to the nth may still be
    // on its way when this returns true.
    bool WaitForTelegrams(std::size_t n, int timeoutMs = 5000) {
        return WaitUntil([&] { return sim.Log().size() >= n; }, timeoutMs);
    }

    bool EventLogHas(const std::string& text) const {
        return engine->EventLog().Text().find(text) != std::string::npos;
    }

    simulator::Simulator sim;
    SerialControl comm;
    FakeMainWindow window;
    RecordingDispatcher dispatcher;
    ModemFlags modem;
    // Declared after the objects it is built on, so it would be destroyed before them even without
    // the reset in TearDown.
    std::unique_ptr<LinkEngine> engine;
    std::vector<std::string> messages;
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;

private:
    platform::MessageHandler previousHandler_;
};

}  // namespace tavo::core::testing
