/*
 * Checks the about box: its texts, its animation, its button for the system information program
 * and how it closes. Most tests build the dialog directly on a temporary settings store, while one
 * opens it from the main window's menu. Message boxes are answered by the handler of
 * ShellDialogTest, which collects their texts in messages_. The last suite repeats the look of the
 * box for each of three language files.
 */
#include "workstation/shell/widgets/frm_a_rao_de.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/support/event_loop_wait.h"
#include "tests/workstation/shell/widgets/dialog_test_support.h"
#include "workstation/core/language_file.h"
#include "workstation/shell/system_information.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;

class AboutBoxTest : public testing_support::ShellDialogTest {
protected:
    AboutBoxTest() : ShellDialogTest("about") {}
    void SetUp() override {
        // The base goes first: it empties the folder and points XDG_CONFIG_HOME to it, which has
        // to be done before the store is made.
        ShellDialogTest::SetUp();
        settings_ = std::make_unique<platform::SettingsStore>("Tvisual30");
    }
    // A program that leaves a mark when it runs.
    std::string MarkingProgram(const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(platform::WriteFileAtomic(path, "#!/bin/sh\necho started > \"" + Marker() + "\"\n"));
        // Without execute permission the script could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::string Marker() const { return (dir_ / "started").string(); }

    std::unique_ptr<platform::SettingsStore> settings_;
};

TEST_F(AboutBoxTest, ShowsTheVersionAfterItsCaptionAndAnimatesThreeFrames) {
    FrmARaoDe about(*settings_, {});
    EXPECT_EQ(about.windowTitle(), "Acerca de TAVOVisual 3.0");
    EXPECT_EQ(about.lblVersion->text(), QString::fromUtf8("Versión 3.0 3.0.1"));
    EXPECT_EQ(about.TimAnim.interval(), 500);
    EXPECT_TRUE(about.TimAnim.isActive());
    // A child widget counts as visible only while its window is shown, so the frame checks below
    // need this.
    about.show();
    // Frame shown at each tick, and the frame the next tick shows.
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 1}};
    for (const auto& [shown, next] : expected) {
        // The tick is called directly, so the test does not wait 500 ms for each frame. No events
        // are processed inside the loop, so the running timer adds no tick of its own. After frame
        // 2 the count returns to 0.
        about.TimAnim_Timer();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(about.Anim[static_cast<std::size_t>(i)]->isVisible(), i == shown) << i;
        EXPECT_EQ(about.AnimFrame(), next);
    }
}

TEST_F(AboutBoxTest, StartsTheSystemInformationProgramFromTheFirstPlaceSet) {
    ASSERT_TRUE(settings_->SetString(kSysInfoPathSection, kSysInfoPathValue, MarkingProgram("viewer")));
    // The second place names a folder without the program; it is not asked.
    ASSERT_TRUE(settings_->SetString(kSysInfoFolderSection, kSysInfoFolderValue, "/nonexistent"));
    FrmARaoDe about(*settings_, {});
    about.show();
    about.cmdSysInfo->click();
    // The program runs as a process of its own, and its mark can appear after the click has
    // returned, so the test waits for the file.
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(Marker()); }));
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(AboutBoxTest, EveryFailureEndsInTheOneUnavailableMessage) {
    FrmARaoDe about(*settings_, {});
    about.show();
    about.cmdSysInfo->click();  // nothing set
    ASSERT_TRUE(settings_->SetString(kSysInfoFolderSection, kSysInfoFolderValue, dir_.string()));
    about.cmdSysInfo->click();  // a folder without the program
    // The first place takes precedence over the folder set before, so this click tries the missing
    // program and fails at the start itself, not at the lookup.
    ASSERT_TRUE(settings_->SetString(kSysInfoPathSection, kSysInfoPathValue, (dir_ / "missing").string()));
    about.cmdSysInfo->click();  // a program that cannot start
    // Three clicks, three equal texts: the message does not tell the reasons apart.
    EXPECT_EQ(messages_, std::vector<std::string>(3, kSysInfoUnavailable));
    EXPECT_TRUE(about.isVisible()) << "its own message does not close the box";
}

TEST_F(AboutBoxTest, GoesWhenAnotherWindowTakesTheActivation) {
    FrmARaoDe about(*settings_, {});
    about.show();
    about.activateWindow();
    // The box must hold the activation before it can lose it; otherwise the second window would
    // take nothing from it and the wait below would prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return about.isActiveWindow(); }));
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(WaitUntil([&] { return !about.isVisible(); }));
}

TEST_F(AboutBoxTest, TheHelpMenuShowsItModallyUntilOk) {
    // The context keeps pointers to these objects, so they are declared before the main window and
    // outlive it.
    core::ModemFlags modem;
    core::WorkstationFlags flags;
    MDITAVOvisual::Context context;
    context.settings = settings_.get();
    context.modem = &modem;
    context.flags = &flags;
    MDITAVOvisual main(context);
    main.MDIForm_Load();
    bool seen = false;
    // Queued before the menu item is triggered, because trigger does not return while the box is
    // modal. The call runs inside the box's own event loop, and the click on OK ends that loop.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<FrmARaoDe*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test; seen then stays false and is
        // reported after the trigger.
        ASSERT_NE(about, nullptr);
        seen = true;
        EXPECT_EQ(about->parentWidget(), nullptr) << "without owner";
        about->cmdOK->click();
    });
    main.Item("MAcercaDe")->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Adds a pair to the fixture: a language file and the version text expected with it.
class AboutBoxLook : public AboutBoxTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AboutBoxLook, TextsComeFromTheLanguageFile) {
    const auto [file, version] = GetParam();
    const std::string path = testing_support::ShippedLanguage(file);
    // The callback puts the language file's texts into the new window. The other tests pass none
    // and see the built-in Spanish ones. The version number must still follow the translated
    // caption, which the label check below verifies.
    FrmARaoDe about(*settings_, [&](QObject& window) { ASSERT_TRUE(core::ApplyLanguageFile(window, path)); });
    about.show();
    EXPECT_EQ(about.lblVersion->text().toStdString(), version);
    testing_support::CheckLook(about, file, "acercade");
}

// The bytes C3 B3 are the UTF-8 form of the accented o, matching what toStdString returns. The
// last argument names each case by its language instead of a number.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, AboutBoxLook,
                         ::testing::Values(std::make_pair("TAVOvisualSp.LNG", "Versi\xC3\xB3n 3.0 3.0.1"),
                                           std::make_pair("TAVOvisualEn.LNG", "Version 3.0 3.0.1"),
                                           std::make_pair("TAVOvisualFr.LNG", "Version 3.0 3.0.1")),
                         [](const auto& info) { return testing_support::LanguageCaseName(info.param.first); });

}  // namespace
}  // namespace tavo::shell
