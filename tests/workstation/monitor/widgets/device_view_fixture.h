/*
 * SetUp brings the workstation up in a fixed order and TearDown takes it down before it gives the
 * message handler back. In between, the helpers find windows and polled entries by caption, and
 * read the simulator's log to show what went over the link.
 */
#pragma once
// A running workstation for the device views' tests: the installation of
// WorkstationEnvironment, a window set written by the test, start-up as the
// user sees it, every message box answered and remembered.
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::testing_support {

// One window set, "Prueba", with one polled window: integers 0-3 of the
// TAVO36 at peripheral 01.
inline const char* const kOneWindowSet =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-3|S|Enteros|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class DeviceViewTest : public ::testing::Test {
protected:
    // The sets are only stored here and written in SetUp, so a derived constructor can still
    // change the environment's files before start-up.
    explicit DeviceViewTest(std::string sets, std::string language = "TAVOvisualSp.LNG")
        : env_(language), sets_(std::move(sets)) {}

    void SetUp() override {
        ASSERT_TRUE(env_.Started());
        // The handler captures this fixture, so it must not stay installed beyond the test.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
        env_.Write("TvisualDef.INI", sets_);
        // Start-up loads the set named "Prueba", so the text a test passes in needs a section of
        // that name.
        startup_ = std::make_unique<shell::WorkstationStartup>(
            [](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Prueba", ""); });
        ASSERT_TRUE(core::RunStartup(*startup_));
        main_ = startup_->MainWindow();
    }
    void TearDown() override {
        // The workstation goes first, while the handler can still answer a message raised during
        // shutdown.
        startup_.reset();
        platform::SetMessageHandler(previous_);
    }

    monitor::FrmDades* Window(const std::string& caption) { return monitor::FindMonitoringWindow(*main_, caption); }
    void Activate(const std::string& caption) {
        // The window must exist: its parent is used at once, without a check for null.
        main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Window(caption)->parentWidget()));
    }
    core::LinkEngine& Engine() { return *startup_->Engine(); }
    core::TelegramLists& Lists() { return Engine().Lists(); }
    // Returns a pointer into the engine's own list, or null when no entry has the caption. Fetch
    // it anew after the list may have changed.
    const core::TelegramEntry* CyclicEntry(const std::string& caption) {
        for (const core::TelegramEntry& e : Lists().CyclicList) {
            if (e.Caption == caption) return &e;
        }
        return nullptr;
    }
    // The telegrams the simulator received and answered since `from`.
    std::vector<std::string> Received(std::size_t from = 0) {
        std::vector<std::string> telegrams;
        const auto log = env_.Sim().Log();
        for (std::size_t i = from; i < log.size(); ++i) telegrams.push_back(log[i].telegram);
        return telegrams;
    }
    // Searches the whole log on each try, so a telegram received before the call counts as well.
    bool SimulatorReceived(const std::string& telegram, int timeoutMs = 5000) {
        return WaitUntil([&] {
            for (const std::string& t : Received()) {
                if (t == telegram) return true;
            }
            return false;
        }, timeoutMs);
    }

    // Declared first and so destroyed last, after the workstation that runs on it.
    WorkstationEnvironment env_;
    std::string sets_;
    std::unique_ptr<shell::WorkstationStartup> startup_;
    shell::MDITAVOvisual* main_ = nullptr;
    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
};

}  // namespace tavo::testing_support
