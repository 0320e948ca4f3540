#pragma once
// What the shell's dialog tests share: a temporary folder that is also the
// settings folder, every message box answered and remembered, and the look
// of a dialog in a shipped language (no text outside the language file, a
// picture to look at).
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_translations.h"
#include "tests/support/language_walk.h"
#include "tests/support/picture.h"

namespace tavo::testing_support {

class ShellDialogTest : public ::testing::Test {
protected:
    explicit ShellDialogTest(const std::string& tag) {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_" + tag + "_" + std::to_string(::getpid()));
    }
    void SetUp() override {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        platform::SetMessageHandler(previous_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
};

// A shipped language file beside the test program.
inline std::string ShippedLanguage(const char* file) { return platform::JoinPath(platform::ProgramFolder(), file); }

// Every visible text of the shown dialog comes from the language file; the
// dialog is drawn as tavo_<name>_<ES|EN|FR>.png (SavePicture).
inline void CheckLook(QWidget& dialog, const char* languageFile, const char* name) {
    const LanguageWalk walk(ShippedLanguage(languageFile));
    ASSERT_TRUE(walk.Loaded());
    EXPECT_EQ(walk.Unkeyed(dialog), std::vector<std::string>{});
    const QString png = QString("tavo_%1_%2.png").arg(name, QString(languageFile).mid(8, 2));
    EXPECT_TRUE(SavePicture(dialog, png)) << png.toStdString();
}

// Names the language cases of a test by their language: ES, EN, FR.
inline std::string LanguageCaseName(const char* languageFile) { return platform::LanguageOfFile(languageFile); }

}  // namespace tavo::testing_support
