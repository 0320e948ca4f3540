// The hang-up through the real windows: the workstation dials the
// simulator's modem at start, the user clicks the toolbar's "Colgar" and,
// while the hang-up runs, clicks again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/widgets/parametros_comm.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

std::string Text(const char* label) { return core::MessageLabels::Shared().Text(label); }

QToolButton* ToolbarButton(MDITAVOvisual& main, const char* key) {
    QAction* action = main.Item(key);
    for (QToolBar* bar : main.findChildren<QToolBar*>()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return button;
    }
    return nullptr;
}

TEST(ModemHangUpTest, HangUpButtonsStayDisabledWhileTheHangUpRunsAndASecondClickStartsNothing) {
    WorkstationEnvironment env;
    ASSERT_TRUE(env.Started());
    env.Sim().Stop();
    simulator::ModemConfig modem;
    modem.guardTime = std::chrono::milliseconds(20);
    env.Sim().SetModem(modem);
    ASSERT_TRUE(env.Sim().Start().ok);
    setenv("TAVO_COM1", env.Sim().SlavePath().c_str(), 1);

    std::vector<std::string> messages;
    const platform::MessageHandler previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        // "Call now?" at start: yes.
        return r.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    });
    {
        WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
        ASSERT_TRUE(startup.Settings().SetString(core::kLinkSection, "ModemSelect", "1"));
        ASSERT_TRUE(startup.Settings().SetString(core::kLinkSection, "NumeroAMarcar", "ATDT0123"));
        ASSERT_TRUE(core::RunStartup(startup));
        MDITAVOvisual& main = *startup.MainWindow();
        ASSERT_TRUE(WaitUntil([&] { return main.Item("Colgar")->isVisible(); }, 15000)) << "no call connected";
        ASSERT_TRUE(env.Sim().ModemLineUp());
        EXPECT_EQ(messages, std::vector<std::string>({Text("LblLlamaAhora")}));
        QToolButton* colgar = ToolbarButton(main, "Colgar");
        ASSERT_NE(colgar, nullptr);
        ASSERT_TRUE(colgar->isEnabled());
        QPushButton* dialogColgar = startup.LinkSettingsDialog()->bColgar;
        ASSERT_TRUE(dialogColgar->isEnabled());

        // Halfway through the guard time before the escape, the user clicks again.
        bool toolbarEnabledDuring = true;
        bool dialogEnabledDuring = true;
        bool secondClickTried = false;
        QTimer::singleShot(700, [&] {
            secondClickTried = true;
            toolbarEnabledDuring = colgar->isEnabled();
            dialogEnabledDuring = dialogColgar->isEnabled();
            QTest::mouseClick(colgar, Qt::LeftButton);
            QTest::mouseClick(dialogColgar, Qt::LeftButton);
        });
        QTest::mouseClick(colgar, Qt::LeftButton);
        ASSERT_TRUE(secondClickTried);
        EXPECT_FALSE(toolbarEnabledDuring);
        EXPECT_FALSE(dialogEnabledDuring);

        EXPECT_EQ(messages, std::vector<std::string>({Text("LblLlamaAhora"), Text("LblModemFinalizado")}));
        EXPECT_FALSE(env.Sim().ModemLineUp());
        EXPECT_FALSE(main.Item("Colgar")->isVisible());
        EXPECT_TRUE(dialogColgar->isEnabled()) << "the hang-up is over";
        std::vector<std::string> modemLines;
        for (const auto& e : env.Sim().Log()) {
            if (e.verdict == "modem") modemLines.push_back(e.telegram);
        }
        // The dial (ATH before ATD), then one hang-up: one escape, one ATH.
        ASSERT_GE(modemLines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(modemLines.end() - 2, modemLines.end()),
                  (std::vector<std::string>{"+++", "ATH"}));
        EXPECT_EQ(std::count(modemLines.begin(), modemLines.end(), "+++"), 1);
    }
    platform::SetMessageHandler(previous);
}

}  // namespace
}  // namespace tavo::shell
