#include "workstation/shell/widgets/workstation_startup.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/frm_grava_config_forms.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

using testing_support::ListLines;
using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

// Answers every message box and remembers the texts.
struct MessageRecorder {
    MessageRecorder() {
        previous = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            texts.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    ~MessageRecorder() { platform::SetMessageHandler(previous); }
    std::vector<std::string> texts;
    platform::MessageHandler previous;
};

TEST(WorkstationStartupTest, LoadingASetShowsLiveValuesOfEveryController) {
    WorkstationEnvironment env;
    ASSERT_TRUE(env.Started());
    env.Sim().WithController(1, [](simulator::Controller& c) {
        c.Set("REG_RELAYS", 1, 0xFF);
        c.Set("REG_INTEGERS", 3, 0xFFFE);
    });
    env.Sim().WithController(2, [](simulator::Controller& c) { c.Set("REG_FLOATS", 2, 0x40200000); });
    MessageRecorder messages;

    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    MDITAVOvisual& main = *startup.MainWindow();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), "TAVOvisual [Planta1]");
    ASSERT_EQ(main.MonitoringWindows().size(), 3u);
    ASSERT_NE(startup.LinkWindow(), nullptr);
    EXPECT_TRUE(startup.LinkWindow()->isVisible());

    // One read per window in the cyclic list, one identity query each in the queue.
    const core::TelegramLists& lists = startup.Engine()->Lists();
    ASSERT_GE(lists.CyclicList.size(), 3u);
    EXPECT_EQ(lists.CyclicList[0].Caption, "Reles P01");
    // 01 + 16 + 00 + 00 + 10 = 0x27
    EXPECT_EQ(lists.CyclicList[0].Telegram, "/0116000010" "27;");

    monitor::FrmDades* relays = monitor::FindMonitoringWindow(main, "Reles P01");
    monitor::FrmDades* integers = monitor::FindMonitoringWindow(main, "Enteros P01");
    monitor::FrmDades* floats = monitor::FindMonitoringWindow(main, "Floats P02");
    ASSERT_TRUE(relays && integers && floats);
    ASSERT_TRUE(WaitUntil([&] { return ListLines(relays).size() == 16 && ListLines(floats).size() == 4; }, 10000))
        << "no values from the simulator";
    EXPECT_EQ(ListLines(relays)[0], "0>Off");
    EXPECT_EQ(ListLines(relays)[1], "1>On");
    ASSERT_TRUE(WaitUntil([&] { return ListLines(integers).size() == 8; }));
    EXPECT_EQ(ListLines(integers)[3], "3>-2");
    EXPECT_EQ(ListLines(floats)[2], "2>2.5000");

    // A value changed in the controller shows at one of the next cycles.
    env.Sim().WithController(1, [](simulator::Controller& c) { c.Set("REG_RELAYS", 0, 0xFF); });
    EXPECT_TRUE(WaitUntil([&] { return ListLines(relays)[0] == "0>On"; }));
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// The controller of two windows of the shipped set "Planta1" answers with a
// wrong checksum until the workstation, its retries spent, asks it who it
// is: it is the model the windows expect, so the window whose reads failed
// last says why in its error frame and is polled no more, while the other
// one goes on.
TEST(WorkstationStartupTest, AWindowWhoseControllerKeepsAnsweringBadlyStopsAndSaysWhy) {
    WorkstationEnvironment env;
    ASSERT_TRUE(env.Started());
    MessageRecorder messages;
    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    MDITAVOvisual& main = *startup.MainWindow();
    startup.Engine()->SetReplyTimeoutMs(250);  // the pause after each bad reply
    monitor::FrmDades* relays = monitor::FindMonitoringWindow(main, "Reles P01");
    monitor::FrmDades* integers = monitor::FindMonitoringWindow(main, "Enteros P01");
    ASSERT_TRUE(relays && integers);
    const auto version = [](monitor::FrmDades* w) { return w->findChild<QLineEdit*>("TVersio")->text().toStdString(); };
    const auto error = [](monitor::FrmDades* w) { return platform::FromQt(w->findChild<QLabel*>("LblError")->text()); };
    ASSERT_TRUE(WaitUntil([&] { return version(relays) == "T36-v1.2" && version(integers) == "T36-v1.2"; }, 10000));
    const core::TelegramLists& lists = startup.Engine()->Lists();
    const auto index = [&](const std::string& caption) {
        for (std::size_t i = 0; i < lists.CyclicList.size(); ++i)
            if (lists.CyclicList[i].Caption == caption) return static_cast<int>(i);
        return -1;
    };
    const auto entry = [&](const std::string& caption) { return lists.CyclicList.at(static_cast<std::size_t>(index(caption))); };

    // Armed while the engine, which runs on this thread, is busy with the
    // other controller: the next reads of peripheral 01 are the relays', sent
    // twice, then the integers', sent twice, and all four go wrong.
    ASSERT_TRUE(WaitUntil([&] { return lists.CyclicIndex == index("Floats P02"); }));
    simulator::Faults faults;
    faults.badChecksum = true;
    faults.replies = 4;
    ASSERT_TRUE(env.Sim().SetFaults(1, faults));
    ASSERT_TRUE(WaitUntil([&] { return entry("Enteros P01").NotMonitored; }, 10000)) << startup.Engine()->EventLog().Text();
    EXPECT_TRUE(integers->ErrorShown());
    EXPECT_EQ(error(integers), core::MessageLabels::Shared().Text("LblMasDe3"));
    EXPECT_EQ(version(integers), "T36-v1.2");
    EXPECT_FALSE(entry("Reles P01").NotMonitored);
    EXPECT_NE(error(relays), core::MessageLabels::Shared().Text("LblMasDe3"));

    // From then on the controller hears the relays' reads only.
    env.Sim().ClearLog();
    const auto reads = [&](const std::string& telegram) {
        const std::vector<simulator::LogEntry> log = env.Sim().Log();
        return std::count_if(log.begin(), log.end(), [&](const simulator::LogEntry& e) { return e.telegram == telegram; });
    };
    ASSERT_TRUE(WaitUntil([&] { return reads(entry("Reles P01").Telegram) >= 3; }, 10000));
    EXPECT_EQ(reads(entry("Enteros P01").Telegram), 0);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

TEST(WorkstationStartupTest, LeavingTheSetDialogEndsWithoutAnyWindow) {
    WorkstationEnvironment env;
    WorkstationStartup startup([](monitor::MonitorHost&) { return false; });
    EXPECT_FALSE(core::RunStartup(startup));
    EXPECT_TRUE(startup.Flags().StartCancelled);
    EXPECT_FALSE(startup.MainWindow()->isVisible());
    EXPECT_EQ(startup.LinkWindow(), nullptr);
    // The version is recorded also by a start that goes no further.
    EXPECT_EQ(startup.Settings().GetString("General", "Version"), "3.0.1");
    EXPECT_FALSE(startup.Settings().GetString("General", "Cami").empty());
}

TEST(WorkstationStartupTest, TheChosenLanguageReachesEveryWindow) {
    WorkstationEnvironment env("TAVOvisualEn.LNG");
    MessageRecorder messages;
    WorkstationStartup startup([](monitor::MonitorHost& host) {
        // The window-set dialog as it opens at start-up.
        monitor::FrmGravaConfigForms dialog(host, true);
        EXPECT_EQ(dialog.windowTitle(), "Window sets");
        EXPECT_EQ(dialog.findChild<QPushButton*>("BCarrega")->text(), "&Load");
        EXPECT_TRUE(dialog.findChild<QPushButton*>("BGrava")->isHidden());
        return monitor::LoadWindowSet(host, "Planta1", "");
    });
    ASSERT_TRUE(core::RunStartup(startup));
    MDITAVOvisual& main = *startup.MainWindow();
    EXPECT_EQ(main.findChild<QMenu*>("MArchivo")->title(), "&File");
    EXPECT_EQ(main.Item("MSalir")->text(), "E&xit");
    EXPECT_EQ(main.Item("Plantilla")->toolTip(), "Window sets");
    EXPECT_EQ(main.Item("RAM")->text(), "Erase RAM and EEPROM");
    EXPECT_EQ(startup.LinkWindow()->windowTitle(), "Event monitor");
    monitor::FrmDades* window = main.MonitoringWindows().front();
    EXPECT_EQ(window->findChild<QWidget*>("TRegDown")->toolTip(), "First register of the list");
    // Message texts come from the same file.
    EXPECT_EQ(core::MessageLabels::Shared().Text("LblSeUnNoEsUnNu"), "Select a name or type a new one");
    EXPECT_TRUE(messages.texts.empty());
}

TEST(WorkstationStartupTest, QtsOwnTextsFollowTheLanguageFile) {
    WorkstationEnvironment env("TAVOvisualFr.LNG");
    MessageRecorder messages;
    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    // Standard buttons of Qt's own dialogs (file, print, message boxes).
    QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Annuler");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text().remove('&'), "Ouvrir");
    EXPECT_TRUE(messages.texts.empty());
}

TEST(WorkstationStartupTest, AMissingLanguageFileIsReportedForEachWindow) {
    WorkstationEnvironment env("Tvisual_XX.LNG");
    MessageRecorder messages;
    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    // The main window, three monitoring windows, the link window and the
    // error-relay window.
    EXPECT_EQ(messages.texts.size(), 6u);
    EXPECT_EQ(startup.MainWindow()->Item("MSalir")->text(), "&Salir");
}

}  // namespace
}  // namespace tavo::shell
