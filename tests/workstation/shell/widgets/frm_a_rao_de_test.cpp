#include "workstation/shell/widgets/frm_a_rao_de.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/support/event_loop_wait.h"
#include "tests/support/language_walk.h"
#include "workstation/core/language_file.h"
#include "workstation/shell/system_information.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_about_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        settings_ = std::make_unique<platform::SettingsStore>("Tvisual30");
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::SetMessageHandler(previous_);
        std::filesystem::remove_all(dir_);
    }
    // A program that leaves a mark when it runs.
    std::string MarkingProgram(const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(platform::WriteFileAtomic(path, "#!/bin/sh\necho started > \"" + Marker() + "\"\n"));
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::string Marker() const { return (dir_ / "started").string(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::SettingsStore> settings_;
    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
};

TEST_F(AboutBoxTest, ShowsTheVersionAfterItsCaptionAndAnimatesThreeFrames) {
    FrmARaoDe about(*settings_, {});
    EXPECT_EQ(about.windowTitle(), "Acerca de TAVOVisual 3.0");
    EXPECT_EQ(about.lblVersion->text(), QString::fromUtf8("Versión 3.0 3.0.1"));
    EXPECT_EQ(about.TimAnim.interval(), 500);
    EXPECT_TRUE(about.TimAnim.isActive());
    about.show();
    // Frame shown at each tick, and the frame the next tick shows.
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 1}};
    for (const auto& [shown, next] : expected) {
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
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(Marker()); }));
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(AboutBoxTest, EveryFailureEndsInTheOneUnavailableMessage) {
    FrmARaoDe about(*settings_, {});
    about.show();
    about.cmdSysInfo->click();  // nothing set
    ASSERT_TRUE(settings_->SetString(kSysInfoFolderSection, kSysInfoFolderValue, dir_.string()));
    about.cmdSysInfo->click();  // a folder without the program
    ASSERT_TRUE(settings_->SetString(kSysInfoPathSection, kSysInfoPathValue, (dir_ / "missing").string()));
    about.cmdSysInfo->click();  // a program that cannot start
    EXPECT_EQ(messages_, std::vector<std::string>(3, kSysInfoUnavailable));
    EXPECT_TRUE(about.isVisible()) << "its own message does not close the box";
}

TEST_F(AboutBoxTest, GoesWhenAnotherWindowTakesTheActivation) {
    FrmARaoDe about(*settings_, {});
    about.show();
    about.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return about.isActiveWindow(); }));
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(WaitUntil([&] { return !about.isVisible(); }));
}

class AboutBoxLook : public AboutBoxTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AboutBoxLook, TextsComeFromTheLanguageFile) {
    const auto [file, version] = GetParam();
    const std::string path = platform::JoinPath(platform::ProgramFolder(), file);
    FrmARaoDe about(*settings_, [&](QObject& window) { ASSERT_TRUE(core::ApplyLanguageFile(window, path)); });
    about.show();
    EXPECT_EQ(about.lblVersion->text().toStdString(), version);
    const testing_support::LanguageWalk walk(path);
    ASSERT_TRUE(walk.Loaded());
    EXPECT_EQ(walk.Unkeyed(about), std::vector<std::string>{});
    const QString png = QString("/tmp/tavo_acercade_%1.png").arg(QString(file).mid(8, 2));
    EXPECT_TRUE(about.grab().save(png));
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, AboutBoxLook,
                         ::testing::Values(std::make_pair("Tvisual_ES.LNG", "Versi\xC3\xB3n 3.0 3.0.1"),
                                           std::make_pair("Tvisual_EN.LNG", "Version 3.0 3.0.1"),
                                           std::make_pair("Tvisual_FR.LNG", "Version 3.0 3.0.1")),
                         [](const auto& info) { return std::string(info.param.first).substr(8, 2); });

}  // namespace
}  // namespace tavo::shell
