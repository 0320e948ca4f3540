#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

// The editor asks the controller on the line for its program's name and
// opens that program from the folder of the last save.
TEST(EditorProgramNameTest, TheControllersProgramOpensFromTheLastFolderOrTheDialogOffersIt) {
    struct Case {
        const char* controllerName;
        bool present;  // the program is in the folder
    } cases[] = {{"RIEGO", true}, {"BOMBA8", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controllerName);
        WorkstationEnvironment env;
        ASSERT_TRUE(env.Started());
        env.Sim().WithController(1, [&](simulator::Controller& controller) { controller.SetProgramName(c.controllerName); });
        std::vector<std::string> messages;
        const platform::MessageHandler previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
        WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
        const std::string folder = env.SystemFile("programas") + "/";
        std::filesystem::create_directories(folder);
        startup.Settings().SetString("General", "UltimaRuta", folder);
        const std::string program = folder + c.controllerName + ".prg";
        if (c.present) platform::WriteFileAtomic(program, ";[REG_RELAYS\r\nBOMBA EQU 3\r\n");
        ASSERT_TRUE(core::RunStartup(startup));
        MDITAVOvisual& main = *startup.MainWindow();

        FrmEditor* editor = main.Editor();
        std::vector<std::string> offered;
        EditorDialogs dialogs;
        dialogs.open = [&](const std::string&, const std::string& name) -> std::optional<std::string> {
            offered.push_back(name);
            return std::nullopt;
        };
        editor->SetDialogs(dialogs);
        main.Trigger("MEditor");
        main.Trigger("MEditor");
        main.Field("TPeriferic")->setText("1");
        editor->Form_Activate();
        const std::size_t queued = startup.Engine()->Lists().OneShotQueue.size();
        editor->BDemanaNomPRGAlTavo_Click();
        ASSERT_EQ(startup.Engine()->Lists().OneShotQueue.size(), queued + 1);
        // 24 + 30 + 31 + 4E + 41 + 4D = 161: "61"
        EXPECT_EQ(startup.Engine()->Lists().OneShotQueue.back().Telegram, "$01NAM61\n");
        EXPECT_EQ(startup.Engine()->Lists().OneShotQueue.back().Origin, "NAME");

        if (c.present) {
            ASSERT_TRUE(WaitUntil([&] { return editor->CurrentPrgPath() == program; }, 10000)) << "no program opened";
            EXPECT_EQ(platform::FromQt(editor->RTPRG()->toPlainText()), ";[REG_RELAYS\nBOMBA EQU 3\n");
            EXPECT_EQ(main.ProgramLabelTables().Find("RELES", 3), std::optional<std::string>("BOMBA"));
            EXPECT_TRUE(offered.empty());
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !offered.empty(); }, 10000)) << "no dialog offered";
            EXPECT_EQ(offered.front(), program);
        }
        EXPECT_TRUE(messages.empty()) << messages.front();
        platform::SetMessageHandler(previous);
    }
}

}  // namespace
}  // namespace tavo::shell
