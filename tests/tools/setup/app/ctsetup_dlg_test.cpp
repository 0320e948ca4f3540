// The setup tool's main dialog driven offscreen: the shipped language
// files, the simulator on a pseudo-terminal behind the port, the real
// TavoDll on a block of the test's own.
#include "tools/setup/app/ctsetup_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QTabBar>
#include <QtTest/QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/checked_format.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "testing/simulator/simulator.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/event_loop_wait.h"
#include "tests/support/pdf_text.h"
#include "tests/support/picture.h"
#include "tests/support/print_to_file.h"
#include "tests/tools/common/retry_entry_cases.h"
#include "tools/common/language_table.h"
#include "tools/setup/app/edit_page.h"
#include "tools/setup/app/link_page.h"
#include "tools/setup/app/setup_pages.h"
#include "tools/setup/setup_cache.h"
#include "tools/setup/setup_values.h"

namespace tavo::setup {
namespace {

namespace fs = std::filesystem;
using platform::SharedStateLibrary;
using testing_support::RunEventsFor;
using tools::testing::ValueAfter;
using testing_support::WaitUntil;

// The number the simulated controller is added under. Open stores it in TSET's settings too, but
// its link string spells it out as 05 and the first test expects the label text 5, so a new value
// has to be carried there as well.
constexpr int kPeripheral = 5;

// The test program lies beside the programs and their data.
std::string BinFile(const char* name) { return platform::JoinPath(platform::ProgramFolder(), name); }

// Each test gets its own shared state, a running simulator and a folder for its files; Open then
// builds the dialog on top of them. The test plays the workstation through workstation_, while the
// dialog works through library_, a second handle on the same library, so what one stores reaches
// the other through the shared block.
class CTSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The isolation has to be in place before Load, because loading the library attaches it to
        // whatever block is current.
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), SharedStateLibrary::LoadStatus::Loaded);
        ASSERT_TRUE(sim_.AddController({.peripheral = kPeripheral, .bootVersion = "000C"}).ok);
        // The simulator must be running before its path is asked for: the path goes into
        // TAVO_COM3, which is how port 2, COM3, leads to the simulated controller.
        ASSERT_TRUE(sim_.Start().ok);
        ::setenv("TAVO_COM3", sim_.SlavePath().c_str(), 1);
        folder_ = fs::temp_directory_path() / ("tset_dlg_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // Messages land in shown_ in place of a box on the screen, so no test waits for a user,
        // and the caller gets answer_ back. The handler holds this fixture's address, hence the
        // previous one is kept and put back in TearDown.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            shown_.push_back(r.text);
            return answer_;
        });
        Language("Tset.lng");
    }
    void TearDown() override {
        // The dialog goes first, while the message handler, the language texts and the folder it
        // may still use on its way out are there.
        dialog_.reset();
        platform::SetMessageHandler(previous_);
        tools::FreeLanguageFile();
        ::unsetenv("TAVO_COM3");
        fs::remove_all(folder_);
    }
    void Language(const char* file) { ASSERT_TRUE(tools::LoadLanguageFileFromPath(BinFile(file))); }

    // The dialog as TSET opens it; `monitor` is what the workstation stored.
    CTSetupDlg& Open(short monitor, const std::string& file = {}) {
        // The old dialog was built on *store_ and *library_, and both are replaced below, so it
        // has to be gone before them when a test opens the dialog a second time.
        dialog_.reset();
        workstation_.SetTavoVisual(monitor);
        // Alone, the tool uses its stored settings: COM3 and the controller.
        platform::SettingsStore stored("TSET");
        // The port is stored just when the test has not chosen one itself, as the link page test
        // does with port 0. The peripheral is written at each opening, so a number typed in one
        // language's round does not carry over into the next.
        if (!stored.HasValue("Settings", "Puerto")) stored.SetInt("Settings", "Puerto", 2);
        stored.SetInt("Settings", "NumPerif", kPeripheral);
        // The workstation's link strings are written whatever `monitor` is. With 0 the dialog
        // finds them there too and still has to go by its own stored settings.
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
        // The search is kept to one page because ids repeat between pages: 1042 is a group on
        // pages 1 and 2, 1047 to 1080 are result labels. It gives null when the page has no child
        // of that name and type.
        return dialog_->Page(page)->findChild<T*>(id);
    }
    void Click(int page, const char* id) {
        // The page is selected first, as a user would, which also runs the checks of the page
        // being left. A click on a disabled button does nothing in Qt, so a test waits for an
        // earlier job to enable what it needs before it goes on.
        dialog_->SelectPage(page);
        auto* button = Find<QPushButton>(page, id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    std::string Path(const char* name) const { return (folder_ / name).string(); }
    // Keys reach only the active window, as they do for a user.
    void Activate() {
        dialog_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    }
    QTreeWidgetItem* TreeItem(int page) {
        // A tree item carries the number of its page in its user data, so the item is found by
        // page and not by its text, which changes with the language.
        for (QTreeWidgetItemIterator it(dialog_->findChild<QTreeWidget*>("1004")); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == page) return *it;
        return nullptr;
    }

    // Members are destroyed from the last to the first. The dialog must stay below the library and
    // the store it was built on, and the isolated state above the libraries that use it.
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
    // The click only starts the read, which runs on while the event loop turns. The group of
    // properties is enabled when the setup has arrived, so the labels are not looked at before
    // that.
    ASSERT_TRUE(WaitUntil([&] { return readProps->isEnabled(); }));
    EXPECT_TRUE(readProps->title().endsWith("SETR3612.STR"));
    // The size leaves out the 12 bytes of header. The edit test below replaces 12 bytes from
    // offset 12 and 5 from offset 24, which makes the same 17.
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
    // Offset 20 lies behind the header and inside the eight characters of text at 16 to 23. The
    // header is unchanged, so the file still loads, and the controller's copy can later be told
    // from the one it had at the start.
    ASSERT_TRUE(platform::WriteFileAtomic(Path("changed.str"), bytes));
    dialog.SelectPage(1);
    Find<QComboBox>(1, "1052")->setEditText(QString::fromStdString(Path("changed.str")));
    Find<QPushButton>(1, "1011")->click();
    EXPECT_TRUE(Find<QGroupBox>(1, "1042")->isEnabled());
    // A loaded file goes to the top of the recent list. The same name is looked for as
    // FicheroRead0 in the stored settings once the dialog has closed.
    EXPECT_EQ(Find<QComboBox>(1, "1052")->itemText(0).toStdString(), Path("changed.str"));
    Click(5, "1073");
    auto* result = Find<QLabel>(5, "1074");
    // The result label stays empty until the write has ended, so any text in it is the signal to
    // look into the controller. The bytes found there, not the wording of the label, decide
    // whether the write worked.
    ASSERT_TRUE(WaitUntil([&] { return !result->text().isEmpty(); }, 10000));
    ASSERT_TRUE(sim_.WithController(kPeripheral, [&](simulator::Controller& c) {
        EXPECT_EQ(c.Files().File("SETR3612.STR"), bytes);
    }));

    // The version page.
    Click(7, "1076");
    ASSERT_TRUE(WaitUntil([&] { return Find<QLabel>(7, "1080")->isVisible(); }));
    EXPECT_EQ(Find<QLabel>(7, "1047")->text(), "1.2");
    EXPECT_EQ(Find<QLabel>(7, "1080")->text(), "1.2");
    // The streamed part runs only when the expectation fails, so front() is not reached while the
    // list is empty.
    EXPECT_TRUE(shown_.empty()) << shown_.front();

    // Closing reports success to the workstation and keeps the settings.
    dialog.reject();
    // Closing waits for the worker, so the dialog can stay visible for a while after reject.
    // GetTSetup was 0 when it opened, and the 1 read below is what the closing reported.
    ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    dialog_.reset();
    EXPECT_EQ(workstation_.GetTSetup(), 1);
    EXPECT_EQ(platform::SettingsStore("TSET").GetInt("Settings", "Puerto", -1), 2);
    EXPECT_EQ(platform::SettingsStore("TSET").GetString("Settings", "FicheroRead0"), Path("changed.str"));
}

TEST_F(CTSetupDlgTest, AloneItReportsNothingAndTheCommandLineFileOpensAtOnce) {
    CTSetupDlg& dialog = Open(0, Path("missing.str"));
    EXPECT_FALSE(dialog.StartedByWorkstation());
    // The command line's file is opened while the dialog is being built, so its message is already
    // there when Open returns.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("missing.str"), std::string::npos);
    EXPECT_FALSE(dialog.Setup.Loaded());
    dialog_.reset();
    EXPECT_EQ(workstation_.GetTSetup(), 0);
}

TEST_F(CTSetupDlgTest, WritingWithoutASetupAndSavingWithoutANameAreRefused) {
    Open(0);
    Click(5, "1073");
    // The refusal comes within the click itself: no job is started, so there is nothing to wait
    // for.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], tools::LookupText("Dlg4.Error.NoSetup."));
    shown_.clear();
    // With a setup in hand the save gets past the check for one, and the message that follows can
    // only be about the empty name.
    dialog_->Setup.Take(SetupHeader {"3612", 1, 1, 1, 1}, "x");
    dialog_->SelectPage(4);
    Find<QComboBox>(4, "1054")->setEditText("");
    Find<QPushButton>(4, "1056")->click();
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg4.Error.NoNombre.")});
}

TEST_F(CTSetupDlgTest, LinkPageChangesTheSettingsAndTheWorkerTakesThemAtThePageSwitch) {
    // The stored speed is one the list shows as 9600. Opening the page must leave 28800 in the
    // settings, which change when the user picks something and not because the list could not show
    // the value.
    platform::SettingsStore("TSET").SetInt("Settings", "Baudios", 28800);
    // Port 0 is stored before Open, which then keeps it. The simulator is on COM3, so the version
    // read at the end succeeds only if the port chosen on the page has reached the worker.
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
    // The refused page switch is undone a little later through the event loop, which is why the
    // link page is waited for and not expected at once.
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
    // Setting the index in code does not send activated, which Qt keeps for a choice made by the
    // user, so the test sends it itself.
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
    // Plans the user's part before the dialog exists: Advanced() does not return until its modal
    // dialog has ended, so the timer has to fire inside that dialog's own event loop. The reply
    // and the ending are copied into the timer's function, the rest is reached by reference.
    const auto run = [&](const char* reply, bool ok) {
        QTimer::singleShot(50, [&, reply, ok] {
            auto* advanced = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(advanced, nullptr);
            advanced->findChild<QLineEdit*>("1042")->setText(reply);
            testing_support::SavePicture(*advanced, "tset_avanzado.png");
            if (ok)
                advanced->findChild<QPushButton*>("IDOK")->click();
            else
                advanced->reject();
        });
        page->Advanced();
    };
    run("2.5", true);
    // The entry is in seconds and the setting in milliseconds: 2.5 becomes 2500. The 7 typed next
    // is cancelled and leaves that value.
    EXPECT_EQ(dialog_->Settings.TimeoutRS, 2500u);
    run("7", false);
    EXPECT_EQ(dialog_->Settings.TimeoutRS, 2500u);
}

// Enter and Escape inside a page are the dialog's OK and cancel, which the
// pages ignore: the tool stays open and what was typed stays typed.
TEST_F(CTSetupDlgTest, EnterAndEscapeInsideAPageKeepTheToolOpenAndWhatWasTyped) {
    CTSetupDlg& dialog = Open(0);
    Activate();
    // Two jobs have to end before any key is sent: the read of the setup, then the fetching of the
    // texts that the edit page starts when it is first shown. A job still running could change the
    // pages under the test.
    Click(2, "1066");
    ASSERT_TRUE(WaitUntil([&] { return Find<QGroupBox>(2, "1042")->isEnabled(); }));
    dialog.SelectPage(3);
    ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(3, "1009")->isEnabled(); }, 10000));

    // Keys go where the user's would: to the widget holding the focus (an
    // editable list's own box), or to the box when the tool has gone.
    const auto focused = [](QWidget* box) {
        box->setFocus();
        return QApplication::focusWidget() ? QApplication::focusWidget() : box;
    };
    const auto type = [&](int page, QWidget* box, const QString& text) {
        dialog.SelectPage(page);
        // Selecting the old content first makes the typed text replace it rather than add to it.
        QTest::keySequence(focused(box), QKeySequence::SelectAll);
        QTest::keyClicks(focused(box), text);
    };
    const auto press = [&](QWidget* widget, std::initializer_list<Qt::Key> keys, const char* where) {
        for (Qt::Key key : keys) {
            QTest::keyClick(focused(widget), key);
            // A close asked for waits for the worker: the stop request shows it at once.
            ASSERT_FALSE(dialog.Worker().StopFlag()) << where << " key " << std::hex << key;
            // A short turn of the event loop lets a close that the key had queued take effect
            // before the dialog's visibility is checked.
            RunEventsFor(20);
            ASSERT_TRUE(dialog.isVisible()) << where << " key " << std::hex << key;
        }
    };
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tried.
    const auto enterAndEscape = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};

    // File pages: the typed name stays and is not added to the recent files.
    auto* saveBox = Find<QComboBox>(4, "1054");
    type(4, saveBox, "entersave");
    press(saveBox, enterAndEscape, "save page");
    EXPECT_EQ(saveBox->currentText(), "entersave");
    EXPECT_EQ(saveBox->count(), 5);
    const fs::path saved = fs::path(dialog.CacheFolder) / "entersave.str";
    EXPECT_FALSE(fs::exists(saved));
    auto* loadBox = Find<QComboBox>(1, "1052");
    type(1, loadBox, QString::fromStdString(Path("typed.str")));
    press(loadBox, enterAndEscape, "load page");
    EXPECT_EQ(loadBox->currentText().toStdString(), Path("typed.str"));
    EXPECT_EQ(loadBox->count(), 5);

    // The edit page: 27 stays in its box and is taken when the box is left.
    QLineEdit* field = Find<QLineEdit>(3, "1017");
    type(3, field, "27");
    press(field, enterAndEscape, "edit page");
    EXPECT_EQ(field->text(), "27");
    // While the cursor is still in the box the setup is untouched, Enter or not. Moving the focus
    // to 1019 is what takes the value, and the image then differs from the original because the
    // field held 25.0 before.
    EXPECT_EQ(dialog.Setup.image, dialog.Setup.original);
    Find<QLineEdit>(3, "1019")->setFocus();
    EXPECT_NE(dialog.Setup.image, dialog.Setup.original);

    // Device pages. A focused button takes its own Enter (it is pressed), so
    // their buttons get Escape only.
    struct DeviceControl {
        int page;
        const char* id;
        bool button;
    };
    const DeviceControl controls[] = {{2, "1066", true}, {5, "1073", true},  {7, "1076", true},
                                      {8, "1120", false}, {9, "1101", false}, {11, "1109", false}};
    for (const DeviceControl& c : controls) {
        dialog.SelectPage(c.page);
        auto* control = Find<QAbstractButton>(c.page, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        // Choices and check boxes are clicked first, so that there is a state the keys could
        // wrongly undo. Buttons are left alone, since a click on them would start their job.
        if (!c.button) control->click();
        const bool checked = control->isChecked();
        press(control, c.button ? std::initializer_list<Qt::Key>{Qt::Key_Escape} : enterAndEscape, c.id);
        EXPECT_EQ(control->isChecked(), checked) << c.id;
    }
    // ResetKind still has the value that goes with 1109, the last control in the table, after
    // Enter and Escape were pressed on it.
    EXPECT_EQ(dialog.ResetKind.load(), 1);

    // The link page: the peripheral typed is taken when the page is left.
    auto* peripheral = Find<QLineEdit>(10, "1006");
    // This comes after the device pages on purpose. Once the page is left, the settings name
    // peripheral 27, where the simulator has no controller, so a later job would get no reply.
    type(10, peripheral, "27");
    press(peripheral, enterAndEscape, "link page");
    EXPECT_EQ(peripheral->text(), "27");
    EXPECT_TRUE(shown_.empty()) << shown_.front();

    // The typed name is saved when asked; closing is the exit button's.
    dialog.SelectPage(4);
    // The name typed near the start is still in the box, so this click saves entersave.str, the
    // file that the Enter key was shown not to write.
    Find<QPushButton>(4, "1056")->click();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(dialog.Settings.NumPerif, 27);
    dialog.findChild<QPushButton*>("IDOK")->click();
    EXPECT_TRUE(WaitUntil([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The advanced settings check their entries at OK, and again however the
// dialog is left without OK (Cancel, Escape, its close box): the first
// refused entry's prompt, once, in the user's language (the message layer's
// Windows-1252). Only OK hands the values over.
TEST_F(CTSetupDlgTest, AdvancedSettingsPromptOnceHoweverTheDialogEnds) {
    enum class Ending { Ok, Cancel, Escape, CloseBox };
    const Ending endings[] = {Ending::Ok, Ending::Cancel, Ending::Escape, Ending::CloseBox};
    for (const char* language : {"Tset.lng", "Tset_en.lng"}) {
        const bool spanish = language == std::string("Tset.lng");
        Language(language);
        Open(0);
        dialog_->SelectPage(10);
        auto* page = static_cast<LinkPage*>(dialog_->Page(10));
        // Each row names an entry, what is typed into it and the prompt expected in each language.
        // A null prompt marks an entry that is accepted.
        for (const auto& c : tools::testing::kRetryEntryCases) {
            for (const Ending ending : endings) {
                SCOPED_TRACE(std::string(language) + " " + c.edit + " '" + c.typed + "' ending " +
                             std::to_string(static_cast<int>(ending)));
                // An accepted OK changes these settings, so they are put back before each round.
                // ValueAfter below is handed the same 3, 1000 and 60000 as the values to expect
                // when nothing was taken; the two places must agree.
                dialog_->Settings.Repeticiones = 3;
                dialog_->Settings.TimeoutRS = 1000;
                dialog_->Settings.TimeoutLlamada = 60000;
                dialog_->LinkSettingsChanged = false;
                shown_.clear();
                std::vector<std::string> atOk;
                bool stayedAtOk = false;
                // Fires as soon as the modal dialog runs its event loop. Holding the locals by
                // reference works because Advanced() does not return before the dialog has ended,
                // and so before they go out of scope.
                QTimer::singleShot(0, [&] {
                    auto* advanced = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(advanced, nullptr);
                    auto* box = advanced->findChild<QLineEdit*>(c.edit);
                    const QString shown = box->text();
                    box->setText(c.typed);
                    switch (ending) {
                        case Ending::Ok:
                            advanced->findChild<QPushButton*>("IDOK")->click();
                            // An accepted OK has closed the dialog and this round is over.
                            // Otherwise the dialog is still open and has to be ended here, or
                            // Advanced() would not return.
                            if (!advanced->isVisible()) return;
                            // Refused: the user puts the entry back and cancels.
                            stayedAtOk = true;
                            // The messages are copied before the dialog is cancelled, since
                            // leaving it checks the entries again. With the old text put back that
                            // second check passes, so atOk and the final shown_ must both hold the
                            // one prompt.
                            atOk = shown_;
                            if (c.typed == std::string("abc"))
                                testing_support::SavePicture(
                                    *advanced, QString("tset_avanzado_refused_%1_%2.png").arg(language, c.edit));
                            box->setText(shown);
                            advanced->findChild<QPushButton*>("IDCANCEL")->click();
                            break;
                        case Ending::Cancel: advanced->findChild<QPushButton*>("IDCANCEL")->click(); break;
                        case Ending::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
                        case Ending::CloseBox: advanced->close(); break;
                    }
                });
                page->Advanced();
                const char* prompt = spanish ? c.spanish : c.english;
                const std::vector<std::string> once = prompt ? std::vector<std::string>{prompt}
                                                             : std::vector<std::string>{};
                EXPECT_EQ(shown_, once);
                EXPECT_EQ(stayedAtOk, ending == Ending::Ok && prompt != nullptr);
                if (stayedAtOk) {
                    EXPECT_EQ(atOk, once);
                }
                // Values are handed over in one case out of the four endings: OK with an entry
                // that raised no prompt. An acceptable entry followed by Cancel, Escape or the
                // close box is dropped.
                const bool taken = ending == Ending::Ok && !prompt;
                EXPECT_EQ(dialog_->LinkSettingsChanged, taken);
                EXPECT_EQ(dialog_->Settings.Repeticiones, ValueAfter(c, "1051", taken, 3));
                EXPECT_EQ(dialog_->Settings.TimeoutRS, ValueAfter(c, "1042", taken, 1000));
                EXPECT_EQ(dialog_->Settings.TimeoutLlamada, ValueAfter(c, "1043", taken, 60000));
            }
        }
        // The prompt as the message layer's box shows it.
        const auto& shown = tools::testing::kRetryEntryCases[8];
        // The fixture's handler keeps real message boxes off the screen, so the test builds one
        // itself just for the picture.
        QMessageBox box(QMessageBox::Warning, "TSET", platform::ToQt(spanish ? shown.spanish : shown.english));
        testing_support::SavePicture(box, QString("tset_avanzado_prompt_%1.png").arg(language));
    }
}

// A wrong peripheral number is refused once, however the box is left, and
// the link page comes back with the number selected for retyping.
TEST_F(CTSetupDlgTest, AWrongPeripheralIsRefusedOnceAndComesBackSelected) {
    for (const char* language : {"Tset.lng", "Tset_en.lng"}) {
        Language(language);
        CTSetupDlg& dialog = Open(0);
        Activate();
        dialog.SelectPage(10);
        auto* tree = dialog.findChild<QTreeWidget*>("1004");
        auto* peripheral = Find<QLineEdit>(10, "1006");
        // The refusal brings the page back in steps after the click or key, so the test waits
        // until all three hold: the page is shown, the box has the focus and the wrong number is
        // selected.
        const auto cameBack = [&] {
            return WaitUntil([&] {
                return dialog.Page(10)->isVisible() && peripheral->hasFocus() && peripheral->selectedText() == "150";
            });
        };
        const std::vector<std::string> once {tools::LookupText("Dlg10.Error.NumPerif.")};
        peripheral->setFocus();
        QTest::keySequence(peripheral, QKeySequence::SelectAll);
        QTest::keyClicks(peripheral, "150");

        // A click on another operation of the tree.
        QTreeWidgetItem* read = TreeItem(2);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(read).center());
        ASSERT_TRUE(cameBack()) << language;
        // Leaves time for a second prompt to turn up. Without it a message repeated by the
        // returning focus could arrive after the comparison and go unseen.
        RunEventsFor(50);
        EXPECT_EQ(shown_, once) << language;
        // The tree has to return as well: the click had made item 2 current, and left so it would
        // point at a page that is not shown.
        EXPECT_EQ(tree->currentItem(), TreeItem(10));
        EXPECT_EQ(dialog.Settings.NumPerif, kPeripheral);
        testing_support::SavePicture(dialog, QString("tset_link_refused_%1.png").arg(language));

        // Tab out of the box.
        shown_.clear();
        QTest::keyClick(peripheral, Qt::Key_Tab);
        ASSERT_TRUE(cameBack()) << language;
        RunEventsFor(50);
        EXPECT_EQ(shown_, once) << language;

        // Put right, the number is taken at the next departure.
        shown_.clear();
        // Nothing is selected or cleared here on purpose. The refused 150 was left selected, so
        // typing replaces it and gives 15; without the selection the digits would be added to it.
        QTest::keyClicks(peripheral, "15");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(read).center());
        ASSERT_TRUE(WaitUntil([&] { return dialog.Page(2)->isVisible(); }));
        EXPECT_TRUE(shown_.empty()) << shown_.front();
        EXPECT_EQ(dialog.Settings.NumPerif, 15);
    }
}

TEST_F(CTSetupDlgTest, EraseAndRestartReachTheController) {
    Open(0);
    dialog_->SelectPage(11);
    Find<QRadioButton>(11, "1110")->setChecked(true);
    // The result is an ordinary message box, answered with OK instead of the fixture's usual Yes.
    answer_ = platform::MsgAnswer::Ok;
    Click(11, "1106");
    ASSERT_TRUE(WaitUntil([&] { return !shown_.empty(); }, 10000));
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg11.Ok.")});
    int erased = -1;
    // The controller is asked again and again because its erase may be recorded after the dialog's
    // message has come up. Starting from -1 keeps an early look from passing for the expected 3.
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
                // Ids from 1047 up include labels that a job fills in, such as 1047 and 1074, and
                // these may be empty here. A label whose name is not a number converts to 0 and is
                // therefore checked.
                if (label->isVisible() && label->objectName().toInt() < 1047) {
                    EXPECT_FALSE(label->text().isEmpty())
                        << language << " page " << page << " " << label->objectName().toStdString();
                }
            }
            testing_support::SavePicture(dialog, QString("tset_%1_page%2.png").arg(language).arg(page));
        }
        for (QTreeWidgetItemIterator it(dialog.findChild<QTreeWidget*>("1004")); *it; ++it)
            EXPECT_FALSE((*it)->text(0).isEmpty());
    }
}

// Entries 0..n-1, each a one-byte number without decimals holding its own
// index, named "Entrada <i>:" (with a longer name when the texts are long).
struct NumberedSetup {
    std::string file, literals, descriptions;
};
// Builds the three parts so that they agree with each other. The file is "3612", four numbers of
// two bytes, high byte first, and two bytes per entry. For 25 entries the numbers are 00 19, 00
// 10, 00 02 and 00 0A: entries, name length, then the count and length of the two choice texts
// that close the literals.
NumberedSetup Numbered(int n, int textLength = 16) {
    NumberedSetup s;
    s.file = "3612";
    for (int v : {n, textLength, 2, 10}) {
        s.file.push_back(static_cast<char>(v >> 8));
        s.file.push_back(static_cast<char>(v & 0xFF));
    }
    for (int i = 0; i < n; ++i) {
        s.file += std::string(1, '\0') + static_cast<char>(i);
        // The longer name has at least 26 characters, so it is used only when the field is wide
        // enough. The resize below then fills each name with zero bytes to the same length, as the
        // fixed-width table needs.
        std::string name = "Entrada " + std::to_string(i) + (textLength > 30 ? " de nombre largo:" : ":");
        name.resize(static_cast<std::size_t>(textLength), '\0');
        s.literals += name;
        // The entry's place in the file: 12 bytes of header, then two for each entry before it, so
        // entry 3 lies at 18. It goes into the last two bytes of the record, high byte first.
        const int position = 12 + 2 * i;
        const char record[10] = {static_cast<char>(i), 0, 0, 0, 1, 0, 0, 0, static_cast<char>(position >> 8),
                                 static_cast<char>(position & 0xFF)};
        // The length is given because the record holds zero bytes, at which a plain C string would
        // end. The choice texts below need their 20 for the same reason.
        s.descriptions.append(record, 10);
    }
    s.literals += std::string("No\0\0\0\0\0\0\0\0Si\0\0\0\0\0\0\0\0", 20);
    return s;
}

// Adds to the dialog fixture what the tests of page 3 share: access to its boxes and labels,
// typing as a user does, and a setup of any size that needs no controller.
class EditPageTest : public CTSetupDlgTest {
protected:
    EditPage& Edit() { return *static_cast<EditPage*>(dialog_->Page(3)); }
    QLineEdit* EditBox(const char* id) { return Find<QLineEdit>(3, id); }
    QLabel* Label(const char* id) { return Find<QLabel>(3, id); }
    // Types into the edit box, then leaves it for the next one.
    void TypeAndLeave(const char* id, const QString& text) {
        // The text goes in as key presses, and the move of the focus to another box is what makes
        // the page check it. Box 1017 is left for 1018, any other for 1017. The id is compared as
        // a std::string, since comparing two char pointers would compare addresses.
        QLineEdit* box = EditBox(id);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        EditBox(id == std::string("1017") ? "1018" : "1017")->setFocus();
    }
    // A setup file of `n` entries whose texts and descriptions lie in the cache.
    void LoadNumbered(int n, int textLength = 16) {
        const NumberedSetup s = Numbered(n, textLength);
        // Texts and descriptions go into the cache before the file is loaded, under names with the
        // 3612 the file starts with. The edit page then finds them at once, so the tests go on
        // without waiting for a controller.
        fs::create_directories(dialog_->CacheFolder);
        StoreCacheFile(dialog_->CacheFolder, "LITE3612.STR", s.literals);
        StoreCacheFile(dialog_->CacheFolder, "DESC3612.STR", s.descriptions);
        ASSERT_TRUE(platform::WriteFileAtomic(Path("numbered.str"), s.file));
        dialog_->SelectPage(1);
        Find<QComboBox>(1, "1052")->setEditText(QString::fromStdString(Path("numbered.str")));
        Find<QPushButton>(1, "1011")->click();
        dialog_->SelectPage(3);
    }
    std::string PrintedText(QPrinter& printer) {
        // Prints into a PDF instead of on paper and reads its text back. The page size and margins
        // are the caller's to set beforehand; a second call writes over the first one's file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Path("setup.pdf")));
        Edit().PrintTo(printer);
        return testing_support::PdfText(Path("setup.pdf"));
    }
};

TEST_F(EditPageTest, EditsEveryKindOfFieldRefusesBadValuesAndWritesTheSetupBack) {
    CTSetupDlg& dialog = Open(1);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Click(2, "1066");
    ASSERT_TRUE(WaitUntil([&] { return Find<QGroupBox>(2, "1042")->isEnabled(); }));
    // The read fetched the setup alone.
    EXPECT_FALSE(fs::exists(fs::path(dialog.CacheFolder) / "LITE3612.STR"));
    dialog.SelectPage(3);
    // Texts and descriptions come from the controller the first time, and
    // are kept for the next edit of this version.
    ASSERT_TRUE(WaitUntil([&] { return Find<QPushButton>(3, "1009")->isEnabled(); }, 10000));
    EXPECT_EQ(Label("1014")->text(), "Idioma");
    EXPECT_EQ(Label("1015")->text(), "Consigna");
    auto* language = Find<QComboBox>(3, "1032");
    EXPECT_TRUE(language->isVisible());
    EXPECT_FALSE(EditBox("1036")->isVisible());
    EXPECT_EQ(language->currentText(), "Espanol");
    EXPECT_EQ(EditBox("1017")->text(), "25.0");
    EXPECT_EQ(EditBox("1018")->text(), "PLANTA 1");
    EXPECT_EQ(EditBox("1019")->text(), "3000");
    EXPECT_FALSE(Label("1025")->isHidden() || Label("1016")->isVisible());
    EXPECT_TRUE(fs::exists(fs::path(dialog.CacheFolder) / "LITE3612.STR"));
    EXPECT_TRUE(fs::exists(fs::path(dialog.CacheFolder) / "DESC3612.STR"));
    testing_support::SavePicture(dialog, "tset_edit_device.png");

    struct Refusal {
        const char* box;
        const char* typed;
        std::string message;
    };
    // Most rows miss by the smallest step. Field 1017 has one decimal: 25.05 has two, and 3276.8
    // is 32768 without its point, one past 32767. 2147483648 is one past the largest signed 32-bit
    // number, and the text has nine characters for a field of eight.
    const Refusal refusals[] = {
        {"1017", "1.2.3", tools::LookupText("Dlg3.Error.NoNumero.")},
        {"1017", "25.05", tools::LookupText("Dlg3.Error.Decimales.")},
        {"1017", "3276.8", tools::LookupText("Dlg3.Error.Limites.")},
        {"1019", "1.5", tools::LookupText("Dlg3.Error.NoDecimales.")},
        {"1019", "2147483648", tools::LookupText("Dlg3.Error.Limites.")},
        {"1018", "123456789", platform::FormatChecked(tools::LookupText("Dlg3.Error.Texto."), {std::int64_t{8}})},
    };
    const std::string before = dialog.Setup.image;
    for (const Refusal& r : refusals) {
        shown_.clear();
        const QString shown = EditBox(r.box)->text();
        TypeAndLeave(r.box, r.typed);
        EXPECT_EQ(shown_, std::vector<std::string>{r.message}) << r.typed;
        EXPECT_TRUE(Edit().EntryInvalid()) << r.typed;
        EXPECT_EQ(dialog.Setup.image, before) << r.typed;
        EXPECT_TRUE(WaitUntil([&] { return EditBox(r.box)->hasFocus(); })) << r.typed;
        EXPECT_EQ(EditBox(r.box)->selectedText(), QString(r.typed));
        // Putting the shown text back and checking it clears the invalid state. Otherwise the page
        // would still be holding on to this entry when the next row types into another box.
        EditBox(r.box)->setText(shown);
        EXPECT_TRUE(Edit().CheckPendingField());
    }
    shown_.clear();
    TypeAndLeave("1017", "-2.5");
    TypeAndLeave("1018", "ABC");
    TypeAndLeave("1019", "123456");
    EXPECT_FALSE(Edit().EntryInvalid());
    language->setCurrentIndex(1);
    emit language->activated(1);
    EXPECT_TRUE(shown_.empty()) << shown_.front();

    // Typing into the list snaps back to the choice the setup holds.
    QTest::keyClicks(language->lineEdit(), "x");
    EXPECT_EQ(language->currentText(), "English");

    Click(5, "1073");
    auto* result = Find<QLabel>(5, "1074");
    ASSERT_TRUE(WaitUntil([&] { return !result->text().isEmpty(); }, 10000));
    std::string expected = simulator::DemoSetupFile("3612");
    // The expected bytes follow from the entries above. The first 1 is the index of English in the
    // list, 00 19 is 25, the digits of -2.5, and ABC is filled up with blanks to eight characters.
    // The lengths are given because the strings contain zero bytes.
    expected.replace(12, 12, std::string("\x01\x11\x00\x19", 4) + "ABC     ");
    // The last four bytes are 123456 in hexadecimal, 0001E240, high byte first.
    expected.replace(24, 5, std::string("\x00\x00\x01\xE2\x40", 5));
    ASSERT_TRUE(sim_.WithController(kPeripheral, [&](simulator::Controller& c) {
        EXPECT_EQ(c.Files().File("SETR3612.STR"), expected);
    }));
}

TEST_F(EditPageTest, TabsOfTenFromTheCacheRefusalsHoldTheTabAndRestoreUndoesAll) {
    Open(0);
    LoadNumbered(25);
    ASSERT_TRUE(Find<QPushButton>(3, "1009")->isEnabled());
    auto* tabs = Find<QTabBar>(3, "1008");
    // Ten entries fit on a tab, so 25 take three. The last shows entries 20 to 24, which is why
    // its first box reads 20, its fifth 24, and the labels after that are hidden.
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), platform::ToQt(platform::FormatChecked(tools::LookupText("Dlg3.PAGINA."), {std::int64_t{3}})));
    EXPECT_EQ(Label("1014")->text(), "Entrada 0");
    TypeAndLeave("1036", "100");
    tabs->setCurrentIndex(2);
    EXPECT_EQ(Edit().CurrentTab(), 2);
    EXPECT_EQ(Label("1014")->text(), "Entrada 20");
    EXPECT_EQ(EditBox("1020")->text(), "24");
    for (const char* hidden : {"1016", "1028", "1029", "1030", "1031"}) EXPECT_FALSE(Label(hidden)->isVisible());
    EXPECT_FALSE(EditBox("1011")->isVisible());

    // A refused value keeps the user on its tab.
    EditBox("1036")->setFocus();
    // The 9 is added to the 20 already in the box. The resulting 209 is too large for a one-byte
    // entry, while 100 was accepted on the first tab.
    QTest::keyClicks(EditBox("1036"), "9");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(shown_, std::vector<std::string>{tools::LookupText("Dlg3.Error.Limites.")});
    EditBox("1036")->setText("-20");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(Edit().CurrentTab(), 1);
    tabs->setCurrentIndex(2);
    EXPECT_EQ(EditBox("1036")->text(), "-20");

    // Restore has to reach beyond the tab on show: -20 was typed here and 100 on the first tab,
    // and both must be back at their original values.
    Find<QPushButton>(3, "1009")->click();
    EXPECT_EQ(EditBox("1036")->text(), "20");
    tabs->setCurrentIndex(0);
    EXPECT_EQ(EditBox("1036")->text(), "0");
    EXPECT_EQ(dialog_->Setup.image, dialog_->Setup.original);
}

TEST_F(EditPageTest, PrintsEveryEntryOverPagesWithTheHeaderOnEach) {
    Open(0);
    LoadNumbered(120);
    // The setup came from a file and not from a device, so the test fills in the identity and
    // version that the printed header is expected to show.
    dialog_->Setup.deviceIdent = "36";
    dialog_->Setup.deviceVersion = "1.2";
    QPrinter printer(QPrinter::HighResolution);
    std::string text = PrintedText(printer);
    // The layout's gaps are no part of what is checked.
    for (auto at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) text.erase(at, 1);
    EXPECT_NE(text.find("numbered.str"), std::string::npos) << text;
    EXPECT_NE(text.find(tools::LookupText("Impresion.IDENT.") + " 36"), std::string::npos) << text;
    EXPECT_NE(text.find("QUENZA, "), std::string::npos);
    const std::string page = platform::ToQt(tools::LookupText("Impresion.Pagina.")).toStdString();
    EXPECT_NE(text.find(page + " 2"), std::string::npos) << text;
    // The 120 entries must spread over more than one page but not reach a fourth.
    EXPECT_EQ(text.find(page + " 4"), std::string::npos) << text;
    std::size_t at = 0;
    for (int i = 0; i < 120; ++i) {
        const std::string line = "Entrada " + std::to_string(i) + ": " + std::to_string(i) + "\n";
        const auto found = text.find(line, at);
        // Each search starts where the last line was found, so the entries must also come in
        // order. The line end in the pattern keeps a value from matching as the beginning of a
        // longer one.
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_NE(text.find("\f"), std::string::npos);
}

// The print button asks for a printer; printing to a file, the dialog
// proposes the setup's document name in the home folder.
TEST_F(EditPageTest, PrintingToAFileProposesTheDocumentNameInTheHomeFolder) {
    Open(0);
    LoadNumbered(3);
    // The answer is arranged before the click, because the click opens the print dialog and comes
    // back only when that has been dealt with.
    const auto answer = testing_support::PrintToProposedFileWhenAsked("PrintSetup");
    Click(3, "1135");
    ASSERT_TRUE(answer->asked);
    const QString expected = QDir::homePath() + "/Setup numbered.str.pdf";
    EXPECT_EQ(answer->proposed.toStdString(), expected.toStdString());
    EXPECT_NE(testing_support::PdfText(expected.toStdString()).find("Entrada 2: 2"), std::string::npos);
}

TEST_F(EditPageTest, ALineWiderThanThePageGoesOnWithTheCharactersNotYetPrinted) {
    Open(0);
    LoadNumbered(3, 39);
    QPrinter printer(QPrinter::HighResolution);
    // A page 30 mm wide without margins is narrower than the long names, so each line has to
    // break. The check below first makes sure that it did, since an unbroken line would prove
    // nothing.
    printer.setPageSize(QPageSize(QSizeF(30, 120), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    std::string text = PrintedText(printer);
    EXPECT_EQ(text.find("Entrada 0 de nombre largo:"), std::string::npos) << "not wrapped: " << text;
    // Takes out blanks and line ends, so that the pieces of a broken line join up again wherever
    // the break fell. A character lost or printed twice at a break would then show in the joined
    // text.
    const auto squeeze = [](std::string& text) {
        for (const char* blank : {" ", "\n"}) {
            for (auto at = text.find(blank); at != std::string::npos; at = text.find(blank, at)) text.erase(at, 1);
        }
    };
    squeeze(text);
    EXPECT_NE(text.find("Entrada0denombrelargo:0Entrada1denombrelargo:1Entrada2denombrelargo:2"), std::string::npos) << text;
    // A page too short for its header and an entry line still prints every
    // entry, one a page, and ends.
    QPrinter tiny(QPrinter::HighResolution);
    tiny.setPageSize(QPageSize(QSizeF(30, 35), QPageSize::Millimeter));
    tiny.setPageMargins(QMarginsF(0, 0, 0, 0));
    text = PrintedText(tiny);
    squeeze(text);
    // Only the start of each name is looked for, because on these pages the header comes between
    // one entry and the next and the whole text no longer joins up.
    for (const char* piece : {"Entrada0den", "Entrada1den", "Entrada2den"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << text;
    ASSERT_FALSE(text.empty());
    // Leaving out the page ends, the last character must be the value of entry 2. Anything printed
    // after the last entry would show up here.
    EXPECT_EQ(text[text.find_last_not_of("\f")], '2') << text;
}

TEST_F(EditPageTest, TheEditPageInEachLanguage) {
    for (const char* language : {"Tset.lng", "Tset_en.lng"}) {
        Language(language);
        Open(0);
        LoadNumbered(12);
        testing_support::SavePicture(*dialog_, QString("tset_edit_%1.png").arg(language));
        EXPECT_EQ(platform::FromQt(Find<QPushButton>(3, "1135")->text()), tools::LookupText("Dlg3.IMPRIMIR."));
        EXPECT_FALSE(Find<QPushButton>(3, "1135")->text().isEmpty());
    }
}

}  // namespace
}  // namespace tavo::setup
