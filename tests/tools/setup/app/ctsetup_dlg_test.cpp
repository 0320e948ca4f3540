// The setup tool's main dialog driven offscreen: the shipped language
// files, the simulator on a pseudo-terminal behind the port, the real
// TavoDll on a block of the test's own.
#include "tools/setup/app/ctsetup_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "testing/simulator/simulator.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/event_loop_wait.h"
#include "tools/common/language_table.h"
#include "tools/setup/app/link_page.h"
#include "tools/setup/app/setup_pages.h"

namespace tavo::setup {
namespace {

namespace fs = std::filesystem;
using platform::SharedStateLibrary;
using testing_support::WaitUntil;

constexpr int kPeripheral = 5;

// The test program lies beside the programs and their data.
std::string BinFile(const char* name) { return platform::JoinPath(platform::ProgramFolder(), name); }

class CTSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), SharedStateLibrary::LoadStatus::Loaded);
        ASSERT_TRUE(sim_.AddController({.peripheral = kPeripheral, .bootVersion = "000C"}).ok);
        ASSERT_TRUE(sim_.Start().ok);
        ::setenv("TAVO_COM3", sim_.SlavePath().c_str(), 1);
        folder_ = fs::temp_directory_path() / ("tset_dlg_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            shown_.push_back(r.text);
            return answer_;
        });
        Language("Tset.lng");
    }
    void TearDown() override {
        dialog_.reset();
        platform::SetMessageHandler(previous_);
        tools::FreeLanguageFile();
        ::unsetenv("TAVO_COM3");
        fs::remove_all(folder_);
    }
    void Language(const char* file) { ASSERT_TRUE(tools::LoadLanguageFileFromPath(BinFile(file))); }

    // The dialog as TSET opens it; `monitor` is what the workstation stored.
    CTSetupDlg& Open(short monitor, const std::string& file = {}) {
        dialog_.reset();
        workstation_.SetTavoVisual(monitor);
        // Alone, the tool uses its stored settings: COM3 and the controller.
        platform::SettingsStore stored("TSET");
        if (!stored.HasValue("Settings", "Puerto")) stored.SetInt("Settings", "Puerto", 2);
        stored.SetInt("Settings", "NumPerif", kPeripheral);
        workstation_.SetCfgRS("COM3,05,9600,N,8,1,0");
        workstation_.SetAvzRS("2,1,60");
        store_ = std::make_unique<platform::SettingsStore>("TSET");
        library_ = std::make_unique<SharedStateLibrary>(TAVO_DLL_PATH);
        dialog_ = std::make_unique<CTSetupDlg>(*store_, *library_, file, "TSET");
        dialog_->show();
        return *dialog_;
    }
    template <typename T>
    T* Find(int page, const char* id) {
        return dialog_->Page(page)->findChild<T*>(id);
    }
    void Click(int page, const char* id) {
        dialog_->SelectPage(page);
        auto* button = Find<QPushButton>(page, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }

    shared_state::testing::IsolatedState state_;
    SharedStateLibrary workstation_{TAVO_DLL_PATH};
    simulator::Simulator sim_;
    fs::path folder_;
    platform::MessageHandler previous_;
    std::vector<std::string> shown_;
    platform::MsgAnswer answer_ = platform::MsgAnswer::Yes;
    std::unique_ptr<platform::SettingsStore> store_;
    std::unique_ptr<SharedStateLibrary> library_;
    std::unique_ptr<CTSetupDlg> dialog_;
};

TEST_F(CTSetupDlgTest, ReadsEditsNothingSavesLoadsAndWritesASetup) {
    CTSetupDlg& dialog = Open(1);
    EXPECT_TRUE(dialog.StartedByWorkstation());
    EXPECT_EQ(workstation_.GetTSetup(), 0);
    EXPECT_EQ(dialog.Settings.Puerto, 2);  // COM3, from the workstation
    EXPECT_EQ(dialog.Settings.TimeoutRS, 1000u);

    // Read the controller's setup.
    Click(2, "1066");
    auto* readProps = Find<QGroupBox>(2, "1042");
    ASSERT_TRUE(WaitUntil([&] { return readProps->isEnabled(); }));
    EXPECT_TRUE(readProps->title().endsWith("SETR3612.STR"));
    EXPECT_EQ(Find<QLabel>(2, "1048")->text(), "17 Bytes");
    EXPECT_EQ(Find<QLabel>(2, "1070")->text(), "5");
    EXPECT_EQ(Find<QLabel>(2, "1071")->text(), "COM-3");

    // Save it under a bare name: it goes into the cache folder with ".str".
    dialog.SelectPage(4);
    Find<QComboBox>(4, "1054")->setEditText("planta");
    Find<QPushButton>(4, "1056")->click();
    const std::string saved = (fs::path(dialog.CacheFolder) / "planta.str").string();
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(saved, bytes, platform::kSettingsFileLimit));
    EXPECT_EQ(bytes, simulator::DemoSetupFile("3612"));
    EXPECT_TRUE(Find<QGroupBox>(4, "1057")->isEnabled());

    // Change a byte on disk, load it back, write it into the controller.
    bytes[20] = 'X';
    ASSERT_TRUE(platform::WriteFileAtomic(Path("changed.str"), bytes));
    dialog.SelectPage(1);
    Find<QComboBox>(1, "1052")->setEditText(QString::fromStdString(Path("changed.str")));
    Find<QPushButton>(1, "1011")->click();
    EXPECT_TRUE(Find<QGroupBox>(1, "1042")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(1, "1052")->itemText(0).toStdString(), Path("changed.str"));
    Click(5, "1073");
    auto* result = Find<QLabel>(5, "1074");
    ASSERT_TRUE(WaitUntil([&] { return !result->text().isEmpty(); }, 10000));
    ASSERT_TRUE(sim_.WithController(kPeripheral, [&](simulator::Controller& c) {
        EXPECT_EQ(c.Files().File("SETR3612.STR"), bytes);
    }));

    // The version page.
    Click(7, "1076");
    ASSERT_TRUE(WaitUntil([&] { return Find<QLabel>(7, "1080")->isVisible(); }));
    EXPECT_EQ(Find<QLabel>(7, "1047")->text(), "1.2");
    EXPECT_EQ(Find<QLabel>(7, "1080")->text(), "1.2");
    EXPECT_TRUE(shown_.empty()) << shown_.front();

    // Closing reports success to the workstation and keeps the settings.
    dialog.reject();
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    dialog_.reset();
    EXPECT_EQ(workstation_.GetTSetup(), 1);
    EXPECT_EQ(platform::SettingsStore("TSET").GetInt("Settings", "Puerto", -1), 2);
    EXPECT_EQ(platform::SettingsStore("TSET").GetString("Settings", "FicheroRead0"), Path("changed.str"));
}

TEST_F(CTSetupDlgTest, AloneItReportsNothingAndTheCommandLineFileOpensAtOnce) {
    CTSetupDlg& dialog = Open(0, Path("missing.str"));
    EXPECT_FALSE(dialog.StartedByWorkstation());
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("missing.str"), std::string::npos);
    EXPECT_FALSE(dialog.Setup.Loaded());
    dialog_.reset();
    EXPECT_EQ(workstation_.GetTSetup(), 0);
}

TEST_F(CTSetupDlgTest, WritingWithoutASetupAndSavingWithoutANameAreRefused) {
    Open(0);
    Click(5, "1073");
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], tools::LookupText("Dlg4.Error.NoSetup."));
    shown_.clear();
    dialog_->Setup.Take(SetupHeader {"3612", 1, 1, 1, 1}, "x");
    dialog_->SelectPage(4);
    Find<QComboBox>(4, "1054")->setEditText("");
    Find<QPushButton>(4, "1056")->click();
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg4.Error.NoNombre.")});
}

TEST_F(CTSetupDlgTest, LinkPageChangesTheSettingsAndTheWorkerTakesThemAtThePageSwitch) {
    platform::SettingsStore("TSET").SetInt("Settings", "Baudios", 28800);
    platform::SettingsStore("TSET").SetInt("Settings", "Puerto", 0);
    Open(0);
    dialog_->SelectPage(10);
    auto* baud = Find<QComboBox>(10, "1008");
    EXPECT_EQ(baud->currentText(), "9600");
    EXPECT_EQ(dialog_->Settings.Baudios, 28800u);

    // A wrong peripheral is refused and the page keeps it; 007 is 7.
    auto* peripheral = Find<QLineEdit>(10, "1006");
    peripheral->setText("150");
    dialog_->SelectPage(2);
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg10.Error.NumPerif.")});
    ASSERT_TRUE(WaitUntil([&] { return dialog_->Page(10)->isVisible(); }));
    EXPECT_EQ(dialog_->Settings.NumPerif, kPeripheral);
    peripheral->setText("005");
    dialog_->SelectPage(2);
    EXPECT_EQ(dialog_->Settings.NumPerif, 5);
    EXPECT_EQ(peripheral->text(), "5");

    // COM 3 chosen: the next job reaches the simulator there.
    dialog_->SelectPage(10);
    auto* port = Find<QComboBox>(10, "1012");
    port->setCurrentIndex(2);
    emit port->activated(2);
    dialog_->SelectPage(7);
    Click(7, "1076");
    ASSERT_TRUE(WaitUntil([&] { return Find<QLabel>(7, "1047")->text() == "1.2"; }));
    EXPECT_EQ(dialog_->Settings.Puerto, 2);
}

TEST_F(CTSetupDlgTest, AdvancedSettingsTakeSecondsAndCancelKeepsThem) {
    Open(0);
    dialog_->SelectPage(10);
    auto* page = static_cast<LinkPage*>(dialog_->Page(10));
    const auto run = [&](const char* reply, bool ok) {
        QTimer::singleShot(50, [&, reply, ok] {
            auto* advanced = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(advanced, nullptr);
            advanced->findChild<QLineEdit*>("1042")->setText(reply);
            advanced->grab().save("/tmp/tset_avanzado.png");
            if (ok)
                advanced->findChild<QPushButton*>("IDOK")->click();
            else
                advanced->reject();
        });
        page->Advanced();
    };
    run("2.5", true);
    EXPECT_EQ(dialog_->Settings.TimeoutRS, 2500u);
    run("7", false);
    EXPECT_EQ(dialog_->Settings.TimeoutRS, 2500u);
}

TEST_F(CTSetupDlgTest, EraseAndRestartReachTheController) {
    Open(0);
    dialog_->SelectPage(11);
    Find<QRadioButton>(11, "1110")->setChecked(true);
    answer_ = platform::MsgAnswer::Ok;
    Click(11, "1106");
    ASSERT_TRUE(WaitUntil([&] { return !shown_.empty(); }, 10000));
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg11.Ok.")});
    int erased = -1;
    ASSERT_TRUE(WaitUntil([&] {
        sim_.WithController(kPeripheral, [&](simulator::Controller& c) { erased = c.LastErase(); });
        return erased == 3;
    }));
}

TEST_F(CTSetupDlgTest, EveryPageInEachLanguage) {
    for (const char* language : {"Tset.lng", "Tset_en.lng"}) {
        Language(language);
        CTSetupDlg& dialog = Open(0);
        for (int page = 0; page < kPageCount; ++page) {
            dialog.SelectPage(page);
            // Every visible label and button has a text from the language file.
            for (QLabel* label : dialog.Page(page)->findChildren<QLabel*>()) {
                if (label->isVisible() && label->objectName().toInt() < 1047) {
                    EXPECT_FALSE(label->text().isEmpty())
                        << language << " page " << page << " " << label->objectName().toStdString();
                }
            }
            dialog.grab().save(QString("/tmp/tset_%1_page%2.png").arg(language).arg(page));
        }
        for (QTreeWidgetItemIterator it(dialog.findChild<QTreeWidget*>("1004")); *it; ++it)
            EXPECT_FALSE((*it)->text(0).isEmpty());
    }
}

}  // namespace
}  // namespace tavo::setup
