/*
 * Runs the database capture dialog against a simulated controller and checks its texts, its
 * buttons, the telegram it queues and the files it leaves on disk. A test opens the dialog from
 * the main window's menu, fills in file number and destination, clicks the start button and waits
 * for that button to be enabled again. The capture itself belongs to the workstation's download
 * object, not to the dialog, so it goes on after the dialog is closed and a new dialog picks up
 * its state. Further tests replace the file chooser, switch windows during a long download and
 * show the dialog in three languages.
 */
#include "workstation/monitor/widgets/frm_bd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/qt_text.h"
#include "tests/support/picture.h"
#include "tests/workstation/monitor/widgets/device_view_fixture.h"
#include "workstation/core/data_file_download.h"
#include "workstation/core/message_labels.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

// The one polled window is on the TAVO36 at peripheral 01, whose data files
// take 4-digit addresses; the simulator's demo file 0 holds 3 records of 2I,
// 4F and 10S.
class FrmBDTest : public testing_support::DeviceViewTest {
protected:
    // The language file is a parameter so that the language tests below can build on this fixture;
    // the other tests run in Spanish.
    explicit FrmBDTest(std::string language = "TAVOvisualSp.LNG")
        : DeviceViewTest(testing_support::kOneWindowSet, std::move(language)) {}

    // Triggers the menu item, then looks the dialog up by object name below the main window. The
    // result is null when no dialog was made, so callers assert on it first. The dialog is modal
    // but Trigger returns while it is open, which lets the test go on working with it.
    FrmBD* Open() {
        main_->Trigger("MGuardarBD");
        return main_->findChild<FrmBD*>("FrmBD");
    }
    // Finds a child by type and object name, where the brackets in a name such as "Lbl(3)" are
    // part of the name. A wrong name or type gives null, and callers use the result unchecked.
    template <typename T>
    T* Child(FrmBD* dialog, const char* name) {
        return dialog->findChild<T*>(name);
    }
    // Only starts a capture: it returns right after the click, while the telegrams are still to go
    // out. Call Ended to wait for the outcome.
    void Capture(FrmBD* dialog, const QString& number, const QString& path) {
        Child<QComboBox>(dialog, "CmbNumFit")->setEditText(number);
        Child<QLineEdit>(dialog, "TCamiBD")->setText(path);
        QTest::mouseClick(Child<QPushButton>(dialog, "BRecuperaBD"), Qt::LeftButton);
    }
    // The start button is disabled while a capture runs and enabled again when it ends, whether it
    // succeeded or failed. The wait gives up after 10 seconds and returns false. After a refused
    // capture the button was never disabled, so this returns true at once.
    bool Ended(FrmBD* dialog) {
        return WaitUntil([&] { return Child<QPushButton>(dialog, "BRecuperaBD")->isEnabled(); }, 10000);
    }
    // The result of saving is not checked, so a picture that cannot be written does not fail the
    // test.
    void Render(FrmBD* dialog, const std::string& name) {
        testing_support::SavePicture(*dialog, QString::fromStdString(name + ".png"));
    }
    // The folder and the captured files in it are deleted when the fixture is destroyed.
    QTemporaryDir dir_;
};

// Follows one dialog through its states: idle, running, finished, and then a second capture that
// fails. The order matters, because the last part also shows that the count left by the first
// capture is cleared.
TEST_F(FrmBDTest, CapturesAFileOfTheCurrentControllerAndShowsItsEnd) {
    ASSERT_TRUE(main_->Item("MGuardarBD")->isEnabled()) << "a model with a database mode, online";
    FrmBD* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BProu")->isEnabled());
    // Nothing captured yet: no progress shown, not even a finished one.
    EXPECT_EQ(dialog->ProgressEndTwips(), 100);
    EXPECT_FALSE(Child<QWidget>(dialog, "LinProgress")->isVisible());
    EXPECT_TRUE(Child<QWidget>(dialog, "Line1")->isVisible());
    EXPECT_TRUE(Child<QLabel>(dialog, "Lbl(3)")->text().isEmpty());
    Render(dialog, "frm_bd_idle_ES");

    const QString folder = dir_.filePath("datos.old");
    QDir().mkpath(folder);
    // The text has leading blanks and an extension, and both must go: "  .../datos.old/prueba.mdb"
    // becomes ".../datos.old/prueba". Cutting at the first dot of the path would leave
    // ".../datos".
    Capture(dialog, "0", "  " + folder + "/prueba.mdb");
    const std::string destination = (folder + "/prueba").toStdString();
    EXPECT_EQ(Child<QLineEdit>(dialog, "TCamiBD")->text().toStdString(), destination) << "a dot in a folder stays";
    EXPECT_TRUE(Child<QPushButton>(dialog, "BProu")->isEnabled());
    EXPECT_EQ(dialog->ProgressColour(), 255);
    // Queued at once, to go out after the next reply; the peripheral follows
    // the path in its origin.
    ASSERT_TRUE(Lists().QueuePending());
    EXPECT_EQ(Lists().OneShotQueue.back().Origin, "LoadDataBase Number-0 Save as " + destination + "01");
    // 01 + 20 + 00 = 0x21
    EXPECT_TRUE(SimulatorReceived("/01200021;"));
    ASSERT_TRUE(Ended(dialog));
    // FromQt gives one byte per accented letter here, so \xED stands for the whole letter. The
    // literal is split after it because the "d" that follows would be read as another hex digit.
    EXPECT_EQ(platform::FromQt(Child<QLabel>(dialog, "Lbl(3)")->text()), "3 Registros le\xED" "dos de 3");
    EXPECT_EQ(dialog->ProgressColour(), 65280);
    EXPECT_EQ(dialog->ProgressEndTwips(), 4600);
    EXPECT_FALSE(Child<QPushButton>(dialog, "BProu")->isEnabled());
    EXPECT_TRUE(messages_.empty());
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(destination + ".TXT", text, platform::kDatabaseFileLimit).ok);
    // The first line of the text file gives the record structure, size and type of each field,
    // separated by tabs. If no line end were found, substr would return the whole text and the
    // comparison would fail.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "2I\t4F\t10S");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(destination + ".db")));
    Render(dialog, "frm_bd_done_ES");

    // The controller defines no file 9: the error text shows.
    Capture(dialog, "9", QString::fromStdString(destination));
    ASSERT_TRUE(Ended(dialog));
    EXPECT_TRUE(Child<QLabel>(dialog, "LblErrorBD")->isVisible());
    EXPECT_TRUE(Child<QLabel>(dialog, "Lbl(3)")->text().isEmpty());
    Render(dialog, "frm_bd_error_ES");
}

// The first call has a destination but no number, the second a number but only blanks as
// destination. Each must give its own message, in that order, and queue nothing.
TEST_F(FrmBDTest, RefusesAMissingNumberOrDestinationAndKeepsAChosenPathWithoutItsExtension) {
    FrmBD* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // The queue may already hold other telegrams, so its size is compared with this value and not
    // with zero.
    const std::size_t queued = Lists().OneShotQueue.size();
    Capture(dialog, "", "/tmp/x");
    Capture(dialog, "3", "   ");
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0], core::MessageLabels::Shared().Text("LblNumFitNoVal"));
    EXPECT_EQ(messages_[1], core::MessageLabels::Shared().Text("LblNomFitNoVal"));
    EXPECT_EQ(Lists().OneShotQueue.size(), queued);
    EXPECT_TRUE(Child<QPushButton>(dialog, "BRecuperaBD")->isEnabled());

    // Only a digit can be typed as the file number.
    QComboBox* number = Child<QComboBox>(dialog, "CmbNumFit");
    number->setEditText("");
    // Real key presses are needed here, since text set from code, as Capture does it, does not
    // pass through the handling of typed input.
    QTest::keyClicks(number->lineEdit(), "a7b");
    EXPECT_EQ(number->currentText(), "7");
}

// The capture must outlive the dialog that started it. The second dialog has to show the running
// state from its first moment, with stop enabled and start disabled.
TEST_F(FrmBDTest, ADialogOpenedAgainShowsTheCaptureStillRunningAndCanStopIt) {
    FrmBD* first = Open();
    ASSERT_NE(first, nullptr);
    // Keep the controller silent so the capture stays open.
    simulator::Faults silent;
    silent.silent = true;
    env_.Sim().SetFaults(1, silent);
    Capture(first, "0", dir_.filePath("cierre"));
    QTest::mouseClick(Child<QPushButton>(first, "BSalir"), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    // The closed dialog is deleted by a posted event, which is delivered here at once. Were it
    // still there, the next Open could find the old dialog by name instead of the new one. The
    // pointer first is not valid from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main_->findChild<FrmBD*>("FrmBD"), nullptr) << "the dialog is gone";
    EXPECT_TRUE(startup_->Download()->Capture().Running) << "leaving does not stop the capture";

    FrmBD* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Child<QPushButton>(second, "BProu")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(second, "BRecuperaBD")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(second, "BProu"), Qt::LeftButton);
    // Stop is a request flag; the check is that the button sets it, not that the capture has
    // already ended.
    EXPECT_TRUE(startup_->Download()->Capture().Stop);
}

TEST_F(FrmBDTest, TheChosenFileNamesTheDestinationAndACancelChangesNothing) {
    std::optional<std::string> choice = std::string("/home/t/datos.old/prueba.mdb");
    // The dialog is built directly so that its file chooser can be replaced. The chooser captures
    // choice by reference, so changing the variable later changes what the next click on BBuscar
    // gets; an empty optional stands for a cancel.
    FrmBD dialog(*main_, *startup_->Download(), [] { return std::string("01"); }, main_,
                 [&](QWidget*) { return choice; });
    QLineEdit* path = Child<QLineEdit>(&dialog, "TCamiBD");
    QTest::mouseClick(Child<QPushButton>(&dialog, "BBuscar"), Qt::LeftButton);
    EXPECT_EQ(path->text().toStdString(), "/home/t/datos.old/prueba");

    int beeps = 0;
    // The beep handler is shared by the whole process. The previous one is put back before the
    // test ends, because this lambda refers to the local counter.
    const auto previous = platform::SetBeepHandler([&] { ++beeps; });
    choice.reset();
    QTest::mouseClick(Child<QPushButton>(&dialog, "BBuscar"), Qt::LeftButton);
    platform::SetBeepHandler(previous);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(path->text().toStdString(), "/home/t/datos.old/prueba");
}

// Two controllers, three windows; the TAVO36 at 01 holds a file of 120
// records of 16 bytes (2I, 4F, 10S): 39 blocks of at most 50 bytes, several
// seconds at 9600 baud.
class FrmBDWindowSwitchTest : public testing_support::DeviceViewTest {
protected:
    // Two windows are on the TAVO36 and one is on the other model, so going round the three
    // captions changes the model on two steps out of three.
    FrmBDWindowSwitchTest()
        : DeviceViewTest("[Prueba]\r\n"
                         "36|P01|T0|L0|H3000|W3600|REG_RELAYS-0-15|S|Reles P01|PRG-/|E2P-N|/|N\r\n"
                         "36|P01|T0|L3700|H3000|W3600|REG_INTEGERS-0-7|S|Enteros P01|PRG-/|E2P-N|/|N\r\n"
                         "72|P02|T0|L7400|H3000|W3600|REG_FLOATS-0-3|S|Floats P02|PRG-/|E2P-N|/|N\r\n"
                         "\r\n") {}
    // The line speed and the data file are set before the base SetUp runs, so the workstation
    // finds them in place from the start.
    void SetUp() override {
        env_.Sim().SetPacing(9600);
        simulator::DataFile file;
        file.start = 0x2000;
        file.firstField = 10;
        file.fields = {{2, 1}, {4, 2}, {10, 3}};
        file.recordCount = 120;
        // The field sizes 2, 4 and 10 add up to the 16 bytes of a record, so 120 records take 1920
        // bytes. The filler is letters only, so a text field cannot add a line break to the lines
        // counted at the end of the test.
        for (int i = 0; i < file.recordCount * 16; ++i) file.bytes.push_back(static_cast<std::uint8_t>('A' + i % 26));
        env_.Sim().WithController(1, [&](simulator::Controller& c) { ASSERT_TRUE(c.SetDataFile(2, file)); });
        DeviceViewTest::SetUp();
    }
    QTemporaryDir dir_;
};

// The user leaves the capture dialog and clicks from window to window while
// the file comes in. A window of the other model changes the database mode;
// the capture keeps the address width of the controller it reads, so every
// block is answered and the next telegram follows at once.
TEST_F(FrmBDWindowSwitchTest, SwitchingWindowsDuringADownloadLeavesNoSilenceOnTheLine) {
    Activate("Reles P01");
    main_->Trigger("MGuardarBD");
    FrmBD* dialog = main_->findChild<FrmBD*>("FrmBD");
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QComboBox*>("CmbNumFit")->setEditText("2");
    dialog->findChild<QLineEdit*>("TCamiBD")->setText(dir_.filePath("cambios"));
    // Where the log stands before the click; only pauses between later telegrams are measured.
    const std::size_t from = env_.Sim().Log().size();
    QTest::mouseClick(dialog->findChild<QPushButton*>("BRecuperaBD"), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("BSalir"), Qt::LeftButton);
    const char* captions[] = {"Floats P02", "Reles P01", "Enteros P01"};
    int step = 0;
    // The limit keeps a capture that never ends from hanging the test: 2000 steps of 15 ms are
    // about 30 seconds, after which the assertion below fails.
    while (startup_->Download()->Capture().Running && step < 2000) {
        Activate(captions[step++ % 3]);
        testing_support::RunEventsFor(15);
    }
    ASSERT_FALSE(startup_->Download()->Capture().Running) << "the download never ended";
    // A copy, so the entries stay fixed while the polling goes on adding to the log.
    const auto log = env_.Sim().Log();
    std::chrono::milliseconds longest{0};
    std::string after;
    for (std::size_t i = from + 1; i < log.size(); ++i) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(log[i].at - log[i - 1].at);
        if (gap > longest) {
            longest = gap;
            // Keeps the two telegrams around the longest pause, so that a failure shows where the
            // line fell silent.
            after = log[i - 1].telegram + " -> " + log[i].telegram;
        }
    }
    // A block left unanswered shows as a telegram waiting out a whole reply
    // time-out; a busy machine's pauses are far shorter.
    EXPECT_LT(longest.count(), Engine().ReplyTimeoutMs()) << after;
    EXPECT_TRUE(Engine().EventLog().Text().empty()) << Engine().EventLog().Text();
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(dir_.filePath("cambios").toStdString() + ".TXT", text, platform::kDatabaseFileLimit).ok);
    // The structure line, one line per record and an empty line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 122);
}

class FrmBDLanguageTest : public FrmBDTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter is already set when the fixture is constructed, so "Fr" gives TAVOvisualFr.LNG
    // in time for the startup.
    FrmBDLanguageTest() : FrmBDTest(std::string("TAVOvisual") + GetParam() + ".LNG") {}
};

TEST_P(FrmBDLanguageTest, ShowsItsTextsInTheChosenLanguage) {
    FrmBD* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    const std::string caption = platform::FromQt(dialog->windowTitle());
    const std::string lang = GetParam();
    const std::map<std::string, std::string> titles{
        {"Sp", "Base de datos del TAVO"}, {"En", "Controller database"}, {"Fr", "Base de donn\xE9" "es du TAVO"}};
    // at() throws for a language without a title, so a suffix added to the list below needs an
    // entry in the map.
    EXPECT_EQ(caption, titles.at(lang));
    EXPECT_FALSE(Child<QPushButton>(dialog, "BRecuperaBD")->toolTip().isEmpty());
    EXPECT_FALSE(Child<QLabel>(dialog, "Lbl(0)")->text().isEmpty());
    // The error text is normally hidden until a capture fails; it is shown here so that the
    // picture includes its translation.
    Child<QLabel>(dialog, "LblErrorBD")->show();
    Render(dialog, "frm_bd_" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, FrmBDLanguageTest, ::testing::Values("Sp", "En", "Fr"));

}  // namespace
}  // namespace tavo::monitor
