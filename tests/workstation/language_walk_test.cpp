// Every text a user sees in the workstation's windows comes from the
// language file, in each shipped language; and the walk that checks it
// finds an unkeyed text where there is one.
#include "platform/widgets/qt_translations.h"
#include "tests/support/language_walk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/frm_grava_config_forms.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::testing_support {
namespace {

// Captions that are values: the main window names the loaded set, a
// monitoring window is named after its block, the link window shows the
// cycle time, the recent programs are paths.
const std::set<QString> kDataControls = {"MDITAVOvisual", "FrmDades", "LblSpeed", "MPRG1", "MPRG2", "MPRG3", "MPRG4"};

TEST(LanguageWalkTest, FindsEveryVisibleTextNoLanguageLineSet) {
    const std::string path = (std::filesystem::temp_directory_path() / "tavo_walk_test.LNG").string();
    ASSERT_TRUE(platform::WriteFileAtomic(path, "FrmX.->Window\r\nFrmX.Keyed->Keyed text\r\nFrmX.Box->Box tip$TP\r\n"
                                                "FrmX.LblUnit->Units :\r\n"));
    const LanguageWalk walk(path, {"LblData"});
    ASSERT_TRUE(walk.Loaded());
    QWidget form;
    form.setObjectName("FrmX");
    form.setWindowTitle("Window");
    auto* layout = new QVBoxLayout(&form);
    auto add = [&](QWidget* w, const char* name) {
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    };
    add(new QLabel("Keyed text"), "Keyed");
    add(new QLabel("Texto sin clave"), "Unkeyed");
    add(new QLabel("Hidden, never shown"), "Hidden")->hide();
    add(new QLabel("Units :42 kg"), "LblUnit");                  // a language text and a value
    add(new QLabel("12,5 / 7"), "Numbers");                      // no word to translate
    add(new QLabel("0,04s."), "LblData");                        // named as data
    add(new QLineEdit("whatever the user typed"), "Box")->setToolTip("Box tip");
    auto* echo = static_cast<QLineEdit*>(add(new QLineEdit("TAVO36"), "Echo"));
    echo->setToolTip("TAVO36");                                  // a tip repeating its value
    add(new QCheckBox("Casilla"), "Chk")->setToolTip("Consejo");
    add(new QGroupBox("Marco"), "Frame");
    form.show();

    const std::vector<std::string> expected = {"FrmX.Unkeyed: Texto sin clave", "FrmX.Chk: Casilla",
                                               "FrmX.Chk (tip): Consejo", "FrmX.Frame: Marco"};
    EXPECT_EQ(walk.Unkeyed(form), expected);
    form.setWindowTitle("Ventana");
    EXPECT_EQ(walk.Unkeyed(form).front(), "FrmX (caption): Ventana");
    std::filesystem::remove(path);
}

class WorkstationLanguageTest : public ::testing::TestWithParam<const char*> {};

// The main window as the set "Planta1" leaves it (three monitoring windows,
// the link window and whatever else it opens), and the window-set dialog
// both as start-up and as the menu open it.
TEST_P(WorkstationLanguageTest, EveryWindowShowsOnlyTextsOfTheLanguageFile) {
    WorkstationEnvironment env(GetParam());
    ASSERT_TRUE(env.Started());
    std::vector<std::string> messages;
    const auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        return platform::MsgAnswer::Ok;
    });
    const LanguageWalk walk(platform::JoinPath(platform::ProgramFolder(), GetParam()), kDataControls);
    ASSERT_TRUE(walk.Loaded());
    shell::WorkstationStartup startup([&](monitor::MonitorHost& host) {
        monitor::FrmGravaConfigForms dialog(host, true);
        dialog.show();
        EXPECT_EQ(walk.Unkeyed(dialog), std::vector<std::string>{}) << "start-up's window-set dialog";
        return monitor::LoadWindowSet(host, "Planta1", "");
    });
    ASSERT_TRUE(core::RunStartup(startup));
    shell::MDITAVOvisual& main = *startup.MainWindow();
    // Values on the line, so that every window shows what it shows in use.
    ASSERT_TRUE(WaitUntil([&] {
        for (monitor::FrmDades* w : main.MonitoringWindows()) {
            if (ListLines(w).empty()) return false;
        }
        return true;
    }, 10000));
    main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main.MonitoringWindows().front()->parentWidget()));
    EXPECT_EQ(walk.Unkeyed(main), std::vector<std::string>{});

    monitor::FrmGravaConfigForms sets(main, false, &main);
    sets.show();
    EXPECT_EQ(walk.Unkeyed(sets), std::vector<std::string>{}) << "the window-set dialog of the menu";
    EXPECT_EQ(messages, std::vector<std::string>{});
    platform::SetMessageHandler(previous);
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WorkstationLanguageTest,
                         ::testing::Values("TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return platform::LanguageOfFile(info.param);
                         });

}  // namespace
}  // namespace tavo::testing_support
