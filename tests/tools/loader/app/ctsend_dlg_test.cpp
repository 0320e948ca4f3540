// TSEND's dialogs offscreen: a whole load through the main dialog, the
// link-settings dialog's entries, the command line, and each dialog drawn in
// every shipped language.
#include "tools/loader/app/ctsend_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tests/support/picture.h"
#include "tests/tools/common/retry_entry_cases.h"
#include "tests/tools/loader/loader_fixture.h"
#include "tools/common/language_table.h"
#include "tools/common/modem_steps.h"
#include "tools/common/widgets/conex_reset.h"
#include "tools/loader/app/cdconfig.h"
#include "tools/loader/app/modem_retry_dlg.h"
#include "tools/loader/app/seleccion_equipo.h"
#include "tools/loader/app/tsend_application.h"

namespace tavo::loader::testing {
namespace {

namespace fs = std::filesystem;
using tools::testing::ValueAfter;

// Catches every message box of a test in a list instead of showing it, so that nothing waits for a
// user. The tests check that list with the result handed to the workstation and the telegrams the
// simulated controller heard.
class CTSendDlgTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            // Guards shown_ in case a message is raised on another thread than the one that runs
            // the test.
            std::lock_guard<std::mutex> lock(mutex_);
            shown_.push_back(request.text);
            // Answers as if the user had pressed the first button, so the code that asked goes on
            // at once.
            return platform::FirstButtonAnswer(request.buttons);
        });
    }
    void TearDown() override {
        // The handler holds this fixture's address, so it has to be gone before the fixture is; a
        // later message would otherwise write to a destroyed object.
        platform::SetMessageHandler(previous_);
        LoaderFixture::TearDown();
    }
    // Hands out a copy taken under the lock, so a test can compare it while messages may still
    // arrive.
    std::vector<std::string> Shown() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

    std::mutex mutex_;
    std::vector<std::string> shown_;
    platform::MessageHandler previous_;
};

TEST_F(CTSendDlgTest, CompiledExampleLoadsThroughTheDialogAndTheWorkstationHearsOfIt) {
    SetMonitor(7);
    const fs::path object = CompileExample("tavo36_lamp");
    WriteLinkFile(object);
    platform::SettingsStore store("TSEND");
    CTSendDlg dialog(store, library_, FastOptions(object));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // The message is the lookup key itself, because no language text replaces it in this test.
    EXPECT_EQ(Shown(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
    EXPECT_EQ(workstation_.GetTSend(), ResultOk);
    // Delivers what is still queued for the window, so that the labels below have their final
    // text.
    QApplication::processEvents();
    EXPECT_EQ(dialog.findChild<QLabel*>("1005")->text(), "100 %");
    EXPECT_EQ(dialog.findChild<QLabel*>("1001")->text(), platform::FileNameToQt(object.string()));
    // The dialog's success alone does not prove what arrived, so the controller's own boot state
    // is checked too.
    sim_.WithController(kPeripheral, [](simulator::Controller& c) { EXPECT_TRUE(c.Boot().Finished()); });
}

// A load by telegrams through the modem, as the technician watches it: the
// dialog is drawn halfway through, in each shipped language.
TEST_F(CTSendDlgTest, RemoteLoadShowsItsProgressInEveryLanguage) {
    StartModemLine();
    // Paced like a real line, so that the load takes a moment to watch.
    sim_.SetPacing(19200);
    SetMonitor(7);
    for (const char* language : {"Tsend.lng", "Tsend_en.lng"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((SourceFolder() / "data/lang" / language).string()));
        const std::string tag = std::string(language) == "Tsend.lng" ? "es" : "en";
        const fs::path records = RemoteRecordFile("REMOTO.ppr", 60);
        DialModem();
        // Telegrams from before this load would count towards the 30 that the poll waits for.
        sim_.ClearLog();
        platform::SettingsStore store("TSEND");
        CTSendDlg dialog(store, library_, RemoteOptions(records));
        // Filled in by the poll while exec is running and checked afterwards, since the halfway
        // state is gone once the load is over.
        QString step, state;
        int bar = -1;
        bool drawn = false;
        QTimer poll;
        // Runs inside the dialog's event loop. It counts the telegrams that begin with /08A2 and,
        // once 30 are out with 60 records to send, takes the picture and the texts a single time.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            int sent = 0;
            for (const auto& entry : sim_.Log()) sent += entry.telegram.rfind("/08A2", 0) == 0;
            if (drawn || sent < 30) return;
            // Lets pending updates reach the widgets first, so the picture and the values read
            // below show the same moment.
            QApplication::processEvents();
            testing_support::SavePicture(dialog, QString::fromStdString("tsend_" + tag + "_remote.png"));
            step = dialog.findChild<QLabel*>("1002")->text();
            state = dialog.findChild<QLabel*>("1003")->text();
            bar = dialog.findChild<QProgressBar*>()->value();
            drawn = true;
        });
        poll.start(10);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        // A load that ended before the poll saw 30 telegrams would leave the values at their
        // starting state and make the checks below meaningless.
        ASSERT_TRUE(drawn);
        EXPECT_EQ(step, platform::ToQt(tools::LookupText("CTSendDlg.IDC_PROCESO.ENVIA_FICHERO.")));
        EXPECT_FALSE(state.isEmpty());
        // The bar counts in thousandths, as 300 for " 30 %" in the drawing test shows. Half the
        // records would be about 500; the wide limits allow for the time between two polls.
        EXPECT_GT(bar, 300);
        EXPECT_LT(bar, 1000);
        // The list keeps growing over both languages, so only the last message belongs to this
        // round.
        EXPECT_EQ(Shown().back(), tools::LookupText("CTSendDlg.MensError.FINAL_OK."));
        sim_.WithController(kRemote, [](simulator::Controller& c) { EXPECT_EQ(c.Remote().Flash(), RemoteMemory(60)); });
    }
}

TEST_F(CTSendDlgTest, CancelWhileTheWorkerWaitsEndsTheRunAsFailed) {
    SetMonitor(7);
    const fs::path records = scratch_ / "wait.ppr";
    std::ofstream(records, std::ios::binary) << "S1050000AABB95\r\nS9030000FC\r\n";
    WriteLinkFile(records);
    LoaderOptions options = FastOptions(records);
    // Long enough that the worker is certain to be waiting when Cancel comes. The test itself ends
    // as soon as the click takes effect.
    options.firstRecordDelay = std::chrono::seconds(60);
    platform::SettingsStore store("TSEND");
    CTSendDlg dialog(store, library_, options);
    // Cancel once the controller has heard "GRA".
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Anything in the log means the controller has been addressed, so the run is cancelled
        // midway and not before it began.
        if (!sim_.Log().empty()) dialog.findChild<QPushButton*>("IDCANCEL")->click();
    });
    poll.start(20);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
    // The user asked for the end, so no message reports it, although the workstation is told that
    // the load failed.
    EXPECT_TRUE(Shown().empty());
}

// Clicks `button` of the modem retry question once it is up.
void AnswerRetryQuestion(const char* button) {
    // Made on the heap because this function returns before the question appears. The timer
    // deletes itself once it has clicked.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* retry = qobject_cast<ModemRetryDlg*>(window);
            // Other windows may be open at the same time, and the question may exist before it is
            // visible; the poll then tries again 20 ms later.
            if (!retry || !retry->isVisible()) continue;
            poll->deleteLater();
            // Stopped before the click, since the click can set off further events and another
            // tick must not press the button twice.
            poll->stop();
            retry->findChild<QPushButton*>(button)->click();
            return;
        }
    });
    poll->start(20);
}

TEST_F(CTSendDlgTest, ModemRetryQuestionShowsWhyAndAnswersByItsButtons) {
    struct Case {
        const char* button;
        ModemRetryAnswer answer;
    };
    for (const Case& c : {Case{"IDOK", ModemRetryAnswer::TryAgain}, Case{"IDCANCEL", ModemRetryAnswer::GiveUp}}) {
        SCOPED_TRACE(c.button);
        // Has to be armed first: the next call blocks in the question until one of its buttons is
        // pressed.
        AnswerRetryQuestion(c.button);
        EXPECT_EQ(AskModemRetry("busy\ncall again?", nullptr), c.answer);
    }
    // This second dialog is never shown; it is built only so that its title, text and button
    // labels can be read.
    ModemRetryDlg dialog("busy\ncall again?");
    EXPECT_EQ(dialog.windowTitle(), "TSEND");
    EXPECT_EQ(dialog.findChild<QLabel*>("1039")->text(), "busy\ncall again?");
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDOK")->text(), "ControlRS.Modem.Reintento.");
    EXPECT_EQ(dialog.findChild<QPushButton*>("IDCANCEL")->text(), "ControlRS.Modem.Salir.");
}

TEST_F(CTSendDlgTest, GivingUpABusyCallThroughTheDialogEndsTheLoad) {
    SetMonitor(5);  // stored link settings, someone to ask
    // The simulated modem answers BUSY when 0123 is dialled, the number in the link file written
    // below. The short guard time keeps the test quick.
    sim_.SetModem({.guardTime = std::chrono::milliseconds(100), .dialResults = {{"0123", "BUSY"}}});
    const fs::path records = scratch_ / "remote.ppr";
    std::ofstream(records, std::ios::binary) << "S1050000AABB95\r\nS9030000FC\r\n";
    std::ofstream(scratch_ / "remote.cfg", std::ios::binary) << "05 03 00 00 00 2\r\nATDT0123\r\n%\r\n";
    LoaderOptions options = FastOptions(records);
    options.modem = {std::chrono::milliseconds(100), std::chrono::milliseconds(20)};
    platform::SettingsStore store("TSEND");
    CTSendDlg dialog(store, library_, options);
    // Presses Cancel in the retry question that the busy answer brings up while exec is running.
    AnswerRetryQuestion("IDCANCEL");
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
    EXPECT_TRUE(Shown().empty());
    // Giving up must also leave no connection open on the simulated line.
    EXPECT_FALSE(sim_.ModemLineUp());
}

TEST_F(CTSendDlgTest, NoModelTableIsAnInstallationError) {
    SetMonitor(1);
    platform::SettingsStore store("TSEND");
    // The store writes to settings that outlive this dialog, which is why the value is removed
    // again at the end.
    store.SetInt("Settings", "Modelos", 0);
    CTSendDlg dialog(store, library_, FastOptions(scratch_ / "x.ppr"));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(Shown(), std::vector<std::string>{"CTSendDlg.Inicicar.INSTALL_ERROR."});
    EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
    // The next test installs the shipped table again.
    store.DeleteValue("Settings", "Modelos");
}

// A table the user edited: a value no record or object line could hold is
// named with its model before anything is read or sent.
TEST_F(CTSendDlgTest, ModelValueOutOfRangeIsNamedWithItsModelAndNothingIsSent) {
    struct Case {
        const char* section;
        const char* setting;
        std::string value;
        const char* model;
    };
    // Each row spoils one setting of one section and leaves the rest of the table valid, so the
    // message can be held to exactly that setting and model.
    const Case cases[] = {
        {"Modelo00", "IncPrograma", "255", "TAVO36 V1"},
        {"Modelo00", "Inicio", std::string(253, '7'), "TAVO36 V1"},
        {"Modelo00", "LonPrograma", "1", "TAVO36 V1"},
        {"Modelo01", "LonFichero", "1", "TAVO72 V2"},
        {"Modelo01", "IniNombre", "16777216", "TAVO72 V2"},
    };
    SetMonitor(1);
    WriteLinkFile(scratch_ / "x.ppr");
    std::ofstream(scratch_ / "x.ppr", std::ios::binary) << "S9030000FC\r\n";
    for (const char* language : {"Tsend.lng", "Tsend_en.lng"}) {
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((SourceFolder() / "data/lang" / language).string()));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.setting);
            platform::SettingsStore store("TSEND");
            // Kept so that the table can be put back after the round. Empty text stands for a
            // setting that was not there.
            const std::string before = store.GetString(c.section, c.setting, "");
            store.SetString(c.section, c.setting, c.value);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                shown_.clear();
            }
            // Together with the check for an empty log below, this proves that nothing was sent in
            // this round.
            sim_.ClearLog();
            CTSendDlg dialog(store, library_, FastOptions(scratch_ / "x.ppr"));
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
            // Exactly one message, checked before the first is read: the fault is neither repeated
            // nor followed by a second one.
            ASSERT_EQ(Shown().size(), 1u);
            const std::string text = Shown()[0];
            EXPECT_NE(text.find(c.setting), std::string::npos) << text;
            EXPECT_NE(text.find(c.model), std::string::npos) << text;
            EXPECT_NE(text.find(c.section), std::string::npos) << text;
            EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
            EXPECT_TRUE(sim_.Log().empty());
            // A setting that was absent is deleted rather than stored as empty text, so the next
            // case starts from the same table.
            if (before.empty()) store.DeleteValue(c.section, c.setting);
            else store.SetString(c.section, c.setting, before);
        }
    }
}

TEST_F(CTSendDlgTest, LinkDialogChecksAndReturnsItsEntries) {
    LinkSettings link;
    DefaultLinkSettings(link, settings_);
    // Given in small letters to show the conversion: the dialog keeps ATDP as a radio button and
    // 1234 in the edit, and joins them again in capitals on return.
    link.DialString = "atdp1234";
    CDConfig dialog(link, settings_);
    dialog.show();
    auto* peripheral = dialog.findChild<QLineEdit*>("1006");
    EXPECT_EQ(peripheral->text(), "00");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1032")->text(), "1234");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("1034")->isChecked());
    // The modem is not in use in the default settings, so the number can be seen but not edited.
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("1032")->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1042")->text(), "1");

    struct Case {
        const char* typed;
        std::optional<QString> kept;
    };
    // Blanks and leading zeros go, so " 007 " becomes 7. Two dashes are kept as they are, 99 is
    // accepted, and 100, empty text and text with a letter are refused.
    const Case cases[] = {{" 007 ", QString("7")}, {"--", QString("--")}, {"99", QString("99")},
                          {"100", std::nullopt}, {"", std::nullopt}, {"5a", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(CDConfig::CheckPeripheral(c.typed), c.kept) << c.typed;

    // Two entries are wrong at once. The peripheral number is reported first, and the dialog stays
    // open.
    peripheral->setText("100");
    dialog.findChild<QLineEdit*>("1042")->setText("0.2");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Shown().back(), "CDConfig.Error.NumPerif.");
    // With the number accepted, the 0.2 typed earlier is the entry that stops the dialog, which
    // turns to the page that holds it.
    peripheral->setText("--");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QTabWidget*>("1040")->currentIndex(), 2);
    // The edit takes seconds and the settings hold milliseconds, so 0.3 comes back as 300. It is
    // accepted where 0.2 was not.
    dialog.findChild<QLineEdit*>("1042")->setText("0.3");
    dialog.findChild<QCheckBox*>("1030")->setChecked(true);
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    // Two dashes are how the user says that there is no peripheral number.
    EXPECT_EQ(dialog.Values().PeripheralNumber, kNoPeripheral);
    EXPECT_EQ(dialog.Values().LoadReplyTimeoutMs, 300);
    EXPECT_EQ(dialog.Values().DialString, "ATDP1234");
    EXPECT_TRUE(dialog.Values().UseModem);
}

// The retries page at OK: text that is no number gets the prompt for a
// number, a number out of range the range prompt, in the user's language,
// and the dialog stays on that page; Cancel says nothing and hands nothing
// back.
TEST_F(CTSendDlgTest, RetriesPagePromptsForTheFirstRefusedEntry) {
    for (const char* language : {"Tsend.lng", "Tsend_en.lng"}) {
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((SourceFolder() / "data/lang" / language).string()));
        const bool spanish = language == std::string("Tsend.lng");
        for (const auto& c : tools::testing::kRetryEntryCases) {
            // Each entry is tried with both buttons, because the same refused text must bring a
            // prompt at OK and none at Cancel.
            for (const bool ok : {true, false}) {
                SCOPED_TRACE(std::string(language) + " " + c.edit + " '" + c.typed + (ok ? "' OK" : "' Cancel"));
                LinkSettings link;
                DefaultLinkSettings(link, settings_);
                CDConfig dialog(link, settings_);
                dialog.show();
                dialog.findChild<QLineEdit*>(c.edit)->setText(c.typed);
                {
                    // Clears the messages of the round before, so the list can be compared as a
                    // whole.
                    std::lock_guard<std::mutex> lock(mutex_);
                    shown_.clear();
                }
                dialog.findChild<QPushButton*>(ok ? "IDOK" : "IDCANCEL")->click();
                // Null for an entry that is accepted; such a case closes the dialog with either
                // button.
                const char* prompt = spanish ? c.spanish : c.english;
                if (ok && prompt) {
                    EXPECT_EQ(Shown(), std::vector<std::string>{prompt});
                    EXPECT_TRUE(dialog.isVisible());
                    EXPECT_EQ(dialog.findChild<QTabWidget*>("1040")->currentIndex(), 2);
                    if (c.typed == std::string("abc"))
                        testing_support::SavePicture(
                            dialog, QString("tsend_config_refused_%1_%2.png").arg(language, c.edit));
                    // The dialog is still open with nothing taken over, so the value checks below
                    // do not apply. It is destroyed at the end of this round.
                    continue;
                }
                EXPECT_TRUE(Shown().empty());
                EXPECT_FALSE(dialog.isVisible());
                // Only OK with an acceptable entry changes a value. In the other cases ValueAfter
                // is given false and the original link value to expect.
                const bool taken = ok && !prompt;
                EXPECT_EQ(dialog.Values().LoadRetries, ValueAfter(c, "1051", taken, link.LoadRetries));
                EXPECT_EQ(dialog.Values().LoadReplyTimeoutMs, ValueAfter(c, "1042", taken, link.LoadReplyTimeoutMs));
                EXPECT_EQ(dialog.Values().LoadCallTimeoutMs, ValueAfter(c, "1043", taken, link.LoadCallTimeoutMs));
            }
        }
    }
}

TEST_F(CTSendDlgTest, DefaultsButtonFillsTheEditsOnly) {
    LinkSettings link;
    DefaultLinkSettings(link, settings_);
    link.LoadRetries = 7;
    CDConfig dialog(link, settings_);
    // Changes the text in the edits, here from 7 to 3, and nothing else. Values are taken over at
    // OK, so after the reject the 7 is still there.
    dialog.findChild<QPushButton*>("1041")->click();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1051")->text(), "3");
    dialog.reject();
    EXPECT_EQ(dialog.Values().LoadRetries, 7);
}

TEST_F(CTSendDlgTest, ModelChoiceListsTheTableInOrder) {
    SeleccionEquipo dialog(table_);
    auto* combo = dialog.findChild<QComboBox*>("1014");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "TAVO36 V1");
    EXPECT_EQ(dialog.SelectedIndex(), 0);
    // The box can be typed into, and the index follows the text and not the last list choice: an
    // unknown name gives -1, a known one its place in the table.
    combo->setEditText("NOT A MODEL");
    EXPECT_EQ(dialog.SelectedIndex(), -1);
    combo->setEditText("TAVO72 V2");
    EXPECT_EQ(dialog.SelectedIndex(), 1);
}

TEST(LoaderCommandLineTest, FlagsAndTheFile) {
    struct Case {
        std::vector<std::string> arguments;
        std::string path;
        bool stored;
    };
    // Only a small c after a slash or a dash asks for the stored link settings; /C is passed over
    // as a flag without effect. A path that begins with a slash is still taken as the file, a lone
    // c is a file name, and surrounding quotes are removed.
    const Case cases[] = {
        {{"/c", "prog.obj"}, "prog.obj", true},
        {{"-c", "prog.obj"}, "prog.obj", true},
        {{"/C", "prog.obj"}, "prog.obj", false},
        {{"c"}, "c", false},
        {{"/home/t/prog.obj"}, "/home/t/prog.obj", false},
        {{"\"/home/t/my prog.obj\"", "-x"}, "/home/t/my prog.obj", false},
        {{}, "", false},
    };
    for (const Case& c : cases) {
        const LoaderCommandLine line = ParseLoaderCommandLine(c.arguments);
        EXPECT_EQ(line.programPath, c.path);
        EXPECT_EQ(line.storedLinkOption, c.stored);
    }
}

// Each window as a user sees it, in each shipped language, for a look.
TEST_F(CTSendDlgTest, DialogsDrawnInEveryLanguage) {
    for (const char* language : {"Tsend.lng", "Tsend_en.lng"}) {
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((SourceFolder() / "data/lang" / language).string()));
        const std::string tag = std::string(language) == "Tsend.lng" ? "es" : "en";
        platform::SettingsStore store("TSEND");
        // This dialog is never run. Its fields are filled by hand below, so the picture needs no
        // controller and comes out the same each time.
        CTSendDlg main(store, library_, FastOptions(scratch_ / "MIXER2.ppr"));
        main.SetField("1001", "/home/tecnico/programas/MIXER2.ppr");
        main.SetField("1002", platform::ToQt(tools::LookupText("CTSendDlg.IDC_PROCESO.ENVIA_FICHERO.")));
        main.SetField("1003", "Linea 120 de 400");
        main.SetField("1004", "0 min 42 s");
        main.SetProgress(300, " 30 %");
        testing_support::SavePicture(main, QString::fromStdString("tsend_" + tag + "_main.png"));
        LinkSettings link;
        DefaultLinkSettings(link, settings_);
        link.UseModem = true;
        link.DialString = "ATDT935551234";
        CDConfig config(link, settings_);
        auto* tabs = config.findChild<QTabWidget*>("1040");
        // A tab widget draws just its current page, so each of the three pages is brought forward
        // for a picture of its own.
        for (int page = 0; page < 3; ++page) {
            tabs->setCurrentIndex(page);
            testing_support::SavePicture(
                config, QString::fromStdString("tsend_" + tag + "_config" + std::to_string(page) + ".png"));
        }
        SeleccionEquipo select(table_);
        testing_support::SavePicture(select, QString::fromStdString("tsend_" + tag + "_select.png"));
        // The counter is text that the window shows only after ShowResetCount, so it is set before
        // the picture is taken.
        main.ResetWindow()->ResetCount = "2";
        main.ResetWindow()->ShowResetCount();
        testing_support::SavePicture(*main.ResetWindow(), QString::fromStdString("tsend_" + tag + "_reset.png"));
        ModemRetryDlg retry(tools::ModemRetryQuestion(true, 7), &main);
        testing_support::SavePicture(retry, QString::fromStdString("tsend_" + tag + "_modem_retry.png"));
        // The pictures are for a person to look at. These checks are what fails by itself if a
        // language leaves a button or a title without text.
        EXPECT_FALSE(retry.findChild<QPushButton*>("IDOK")->text().isEmpty());
        EXPECT_FALSE(retry.findChild<QPushButton*>("IDCANCEL")->text().isEmpty());
        EXPECT_FALSE(main.windowTitle().isEmpty());
        EXPECT_FALSE(config.windowTitle().isEmpty());
    }
}

}  // namespace
}  // namespace tavo::loader::testing
