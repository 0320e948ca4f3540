// The compiler dialog driven offscreen: a compile from end to end, its
// report to the workstation, cancelling, the model choice, the about entry
// and printing into a PDF file read back as text.
#include "tools/compiler/app/ctcomp_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_translations.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/pdf_text.h"
#include "tests/support/picture.h"
#include "tests/support/print_to_file.h"
#include "tests/tools/compiler/app/tcomp_scratch.h"
#include "tools/common/language_table.h"

namespace tavo::compiler {
namespace {

namespace fs = std::filesystem;
using platform::SharedStateLibrary;
using testing::ReadBytes;

// Expected texts are written with CP1252 escapes, whereas Qt's strings and the text read back from
// a PDF are compared in UTF-8.
std::string Utf8(const std::string& cp1252) { return platform::Cp1252ToUtf8(cp1252); }

// Runs `action` on the next modal window of that name, once it is up.
void WhenModalAppears(const QString& name, std::function<void(QWidget*)> action) {
    // A modal window runs its own event loop and holds up the code that opened it, so the test can
    // only act on it from a timer. Call this before the step that opens the window.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        // Another modal window, or none yet, leaves the timer running for the next try 10 ms
        // later.
        if (modal == nullptr || modal->objectName() != name) return;
        // Stopped before the action, which may process events itself and would otherwise be
        // entered again. The deletion is deferred because this lambda, with the action it holds,
        // belongs to the timer's connection and must outlive the call.
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

// Lines of the text that are exactly `line`, blanks around it aside.
std::size_t CountLines(const std::string& text, const std::string& line) {
    std::size_t count = 0;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last row is visited too. For "a\n", of size 2, the
    // rows start at 0 and 2; the second sets start to 3 and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        // A form feed stands in front of a page's first row, so it is skipped at the front only. A
        // row of nothing but blanks gives npos and is not counted.
        const std::size_t first = row.find_first_not_of(" \f");
        const std::size_t last = row.find_last_not_of(' ');
        if (first != std::string::npos && row.substr(first, last - first + 1) == line) ++count;
        start = end + 1;
    }
    return count;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    // The search resumes one character on, so overlapping matches count too: "aa" is found twice
    // in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Runs the whole dialog against a scratch folder, a block of its own and the Spanish language
// file. Open stores the workstation's request and shows the dialog; the compile then advances only
// while the test lets events run, which WaitForEnd does. Message boxes are collected in messages_
// instead of being shown.
class CTCompDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open creates the settings store, so that settings kept under
        // XDG_CONFIG_HOME land in the scratch folder and not among the user's own.
        setenv("XDG_CONFIG_HOME", scratch_.ConfigHome().c_str(), 1);
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), SharedStateLibrary::LoadStatus::Loaded);
        // A marker in place of a result: a test that still finds 9 at its end knows that the
        // dialog reported nothing.
        workstation_.SetTComp(9);
        // The expected texts in these tests are Spanish, and WaitForEnd itself depends on the
        // caption "Salir" from this file.
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((scratch_.ProgramFolder() / "Tcomp.lng").string()));
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages_.push_back(request);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        // The dialog goes first, while the message handler, the language texts and the library and
        // settings it was given by reference are all still there.
        dialog_.reset();
        platform::SetMessageHandler(previous_);
        tools::FreeLanguageFile();
    }

    // The dialog as TCOMP opens it, started by a workstation that stored `monitor`.
    CTCompDlg& Open(short monitor, const fs::path& source, const std::string& library = TAVO_DLL_PATH) {
        // Stored before the dialog exists, so the request is already in the block whenever the
        // dialog looks for it.
        workstation_.SetTavoVisual(monitor);
        // Replacing the settings and the library destroys the old ones, which an earlier dialog
        // may still refer to. A test that opens a second dialog therefore resets dialog_ first.
        settings_ = std::make_unique<platform::SettingsStore>("TCOMP");
        library_ = std::make_unique<SharedStateLibrary>(library);
        dialog_ = std::make_unique<CTCompDlg>(*settings_, *library_,
                                              CTCompDlgOptions{source.string(), scratch_.ProgramFolder().string()});
        dialog_->show();
        return *dialog_;
    }

    QPushButton* CancelButton() const { return dialog_->findChild<QPushButton*>("IDCANCEL"); }
    QString Field(const char* id) const { return dialog_->findChild<QLabel*>(id)->text(); }
    // Gives the log in CP1252, so accents are expected as single bytes such as \xF3. The text box
    // hands out its lines with \n alone, although the compiler's lines are appended with \r\n.
    std::string Log() const {
        return platform::Utf8ToCp1252(dialog_->findChild<QPlainTextEdit*>("1000")->toPlainText().toStdString());
    }
    // The end of a compile, good or bad, shows in the cancel button turning into "Salir". The wait
    // runs the event loop and gives up with false after five seconds, so callers assert it.
    bool WaitForEnd() {
        return QTest::qWaitFor([this] { return CancelButton()->text() == "Salir"; }, 5000);
    }

    testing::TcompScratch scratch_;
    shared_state::testing::IsolatedState state_;
    SharedStateLibrary workstation_{TAVO_DLL_PATH};
    std::unique_ptr<platform::SettingsStore> settings_;
    std::unique_ptr<SharedStateLibrary> library_;
    // Declared after the settings and the library, so that it is also destroyed before them when a
    // test ends early.
    std::unique_ptr<CTCompDlg> dialog_;
    std::vector<platform::MessageRequest> messages_;
    platform::MessageHandler previous_;
};

TEST_F(CTCompDlgTest, CompilesTheSourceItWasGivenAndReportsSuccess) {
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    CTCompDlg& dialog = Open(1, source);
    // Nothing has been compiled when Open returns; the phases run from the event loop during this
    // wait.
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "LAMP.obj"), testing::GoodProgramObject());
    EXPECT_TRUE(fs::exists(scratch_.SourceFolder() / "LAMP.lst"));
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    // Started without the close request: the technician reads the log.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Field("1004").toStdString(), source.string());
    EXPECT_EQ(Field("1005"), "TAVO36");
    EXPECT_EQ(Field("1011"), " 1.10 - 2025");
    EXPECT_EQ(dialog.windowTitle(), "TCOMP - Compilador de programas TAVO");
    const std::string log = Log();
    // With a start position of 0, rfind looks only at the beginning, so this asks whether the log
    // starts with these two lines.
    EXPECT_EQ(log.rfind("Compilador de programas TAVO\nAbriendo fichero " + source.string() + "\n", 0), 0u) << log;
    EXPECT_NE(log.find("Guardando fichero LAMP.obj\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Fichero compilado -\t  0 errores\n"), std::string::npos) << log;
    EXPECT_TRUE(messages_.empty());
    testing_support::SavePicture(dialog, "tcomp_dialog.png");

    // Closing afterwards keeps the outputs and the result already reported.
    dialog.reject();
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    EXPECT_TRUE(fs::exists(scratch_.SourceFolder() / "LAMP.obj"));
    EXPECT_TRUE(fs::exists(scratch_.SourceFolder() / "LAMP.lst"));
}

TEST_F(CTCompDlgTest, ClosesByItselfAfterAGoodCompileWhenTheWorkstationAskedForIt) {
    CTCompDlg& dialog = Open(3, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    // The dialog hides itself here, so the test waits for that and not for the exit caption.
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 5000));
    // Closing by itself counts as accepted, unlike the reject of a user who closes the window.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "LAMP.obj"), testing::GoodProgramObject());
}

TEST_F(CTCompDlgTest, AfterCompileErrorsReportsFailureStaysOpenAndDropsTheObjectFileOnClose) {
    CTCompDlg& dialog = Open(3, scratch_.WriteSource("BAD.PRG", testing::ProgramWithError()));
    ASSERT_TRUE(WaitForEnd());
    // The monitor value 3 asks for a close, so events run a little longer to give a wrongly queued
    // one the time to show.
    QTest::qWait(50);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
    EXPECT_NE(ReadBytes(scratch_.SourceFolder() / "BAD.lst").find("**********Error 04"), std::string::npos);
    EXPECT_NE(Log().find("BAD.PRG(3) : Error 04"), std::string::npos) << Log();

    // After errors the object file is dropped on close, but the listing stays because it carries
    // the error lines. The failure was reported when the compile ended and stands unchanged.
    dialog.reject();
    EXPECT_FALSE(fs::exists(scratch_.SourceFolder() / "BAD.obj"));
    EXPECT_TRUE(fs::exists(scratch_.SourceFolder() / "BAD.lst"));
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
}

TEST_F(CTCompDlgTest, ClosingBetweenPhasesStopsTheCompileReportsFailureOnceAndRemovesTheOutputs) {
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    CTCompDlg& dialog = Open(1, source);
    // Exactly the first phase: it creates both outputs and asks for the next.
    QCoreApplication::sendPostedEvents(&dialog, QEvent::MetaCall);
    ASSERT_TRUE(fs::exists(scratch_.SourceFolder() / "LAMP.obj"));
    ASSERT_TRUE(dialog.CompileRunning());

    // Closing while a compile runs is what reports the failure here, at once and before any
    // further event is handled.
    dialog.reject();
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
    workstation_.SetTComp(9);  // a second report would show here
    // The first phase has already asked for the next one, so that call may still be queued.
    // Running events gives it the chance to arrive, and the checks below show that it neither did
    // any work nor reported again.
    QTest::qWait(100);
    EXPECT_EQ(workstation_.GetTComp(), 9);
    EXPECT_EQ(Log().find("Determinando"), std::string::npos) << "a phase ran after the close";
    // Stopped halfway, neither output is complete, so the listing goes too, unlike after a compile
    // that ended with errors.
    EXPECT_FALSE(fs::exists(scratch_.SourceFolder() / "LAMP.obj"));
    EXPECT_FALSE(fs::exists(scratch_.SourceFolder() / "LAMP.lst"));
}

TEST_F(CTCompDlgTest, WithoutASourceAndTheFileDialogCancelledEndsCancelled) {
    // Armed before Open, since a dialog without a source asks for one as soon as its events run.
    WhenModalAppears("OpenSource", [](QWidget* fileDialog) { static_cast<QDialog*>(fileDialog)->reject(); });
    CTCompDlg& dialog = Open(1, {});
    ASSERT_TRUE(WaitForEnd());
    // The whole log is compared, not searched, which shows that no phase wrote a line after the
    // cancel.
    EXPECT_EQ(Log(), "Compilador de programas TAVO\nCompilaci\xF3n cancelada\n");
    EXPECT_EQ(Field("1004"), "");
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CTCompDlgTest, ASourceTooLargeToBeAProgramIsSaidToBeSo) {
    // Sparse: 68 MB on paper, nothing on the disk, and never read.
    const fs::path source = scratch_.WriteSource("huge.prg", {"        LD      1"});
    // The file begins with a real program line and is then stretched to 68 * 1,048,576 =
    // 71,303,168 bytes, so its size alone is the reason for refusing it.
    fs::resize_file(source, std::uintmax_t{68} << 20);
    CTCompDlg& dialog = Open(1, source);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "El fichero huge.prg es demasiado grande");
    EXPECT_EQ(messages_[0].icon, platform::MsgIcon::Exclamation);
    // The refusal is told twice, in a message box and in the log, where the line about the
    // cancelled compile follows it directly.
    const std::string log = Log();
    EXPECT_NE(log.find("El fichero huge.prg es demasiado grande\nCompilaci\xF3n cancelada\n"), std::string::npos)
        << log;
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
    EXPECT_TRUE(dialog.isVisible());
    // The size is checked before the outputs are created, so there is nothing to clean up.
    EXPECT_FALSE(fs::exists(scratch_.SourceFolder() / "huge.obj"));
    EXPECT_FALSE(fs::exists(scratch_.SourceFolder() / "huge.lst"));
    testing_support::SavePicture(dialog, "tcomp_too_large.png");
}

TEST_F(CTCompDlgTest, AskedForTheModelTakesATypedNameInAnyCaseAndRefusesAnUnknownOne) {
    // Filled in while the choice is up and checked after the compile, which also proves that the
    // window appeared at all.
    bool offered = false;
    WhenModalAppears("SelEquipo", [this, &offered](QWidget* modal) {
        auto* combo = modal->findChild<QComboBox*>("1007");
        offered = modal->windowTitle() == "Modelo de equipo" && combo->count() == 2 &&
                  combo->currentText() == "TAVO36";
        testing_support::SavePicture(*modal, "tcomp_sel_equipo.png");
        // The combo box takes typed text besides its two entries, so a name that is not in the
        // list can reach the OK button.
        combo->lineEdit()->setText("TAVO-999");
        QTest::mouseClick(modal->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        EXPECT_TRUE(modal->isVisible()) << "an unknown name must leave the choice open";
        // The click is handled before mouseClick returns, so the message about the unknown name is
        // already collected here.
        EXPECT_EQ(messages_.size(), 1u);
        // Blanks around the name and its case do not matter: this is taken as TAVO72, which the
        // field and the object file then show in capitals.
        combo->lineEdit()->setText("  tavo72 ");
        QTest::mouseClick(modal->findChild<QPushButton*>("IDOK"), Qt::LeftButton);
    });
    // The program names the model T999, which the compiler does not know, so it has to ask.
    CTCompDlg& dialog = Open(1, scratch_.WriteSource("ANY.PRG", {"        TAVO    T999", "        LD      1",
                                                                  "        END"}));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(offered);
    // Still one message, the one for TAVO-999; the second name was accepted without any.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Modelo de equipo desconocido");
    EXPECT_EQ(messages_[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(Field("1005"), "TAVO72");
    // Eleven characters are the whole first line: six for the model, a blank, two for V2 and the
    // line end of two.
    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "ANY.obj").substr(0, 11), "TAVO72 V2\r\n");
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    (void)dialog;
}

TEST_F(CTCompDlgTest, ModelChoiceCancelledCancelsTheCompile) {
    WhenModalAppears("SelEquipo", [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // This program has no model line at all, which leads to the same question as an unknown model.
    Open(1, scratch_.WriteSource("ANY.PRG", {"        LD      1", "        END"}));
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(messages_.size(), 1u);
    // Leaving the choice without a model is reported like an unknown name, and the log gives both
    // that reason and the cancelled compile.
    EXPECT_EQ(messages_[0].text, "Modelo de equipo desconocido");
    const std::string log = Log();
    EXPECT_NE(log.find("Modelo de equipo desconocido\nCompilaci\xF3n cancelada\n"), std::string::npos) << log;
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
}

TEST_F(CTCompDlgTest, ALibraryMissingAnOperationIsNamedAndTheCompilerRunsAlone) {
    // The build may define the path as empty when there is no such library; the test is then
    // skipped and not failed.
    if (std::string(PARTIAL_TAVO_DLL_PATH).empty()) GTEST_SKIP() << "no partial library built";
    // The request is 3, started and asked to close, so the unchanged 9 and the open dialog below
    // come from the missing operation and not from the request.
    Open(3, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()), PARTIAL_TAVO_DLL_PATH);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Funciones en TavoDll no encontradas");
    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "LAMP.obj"), testing::GoodProgramObject());
    // Alone: nothing reported, and no close by itself.
    EXPECT_EQ(workstation_.GetTComp(), 9);
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(CTCompDlgTest, TheAboutEntryShowsTheVersionAndIsLeftOutWithoutItsText) {
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    auto* about = dialog.findChild<QAction*>("AboutMenu");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text(), "Acerca de TCOMP...");
    QString version;
    // Armed before the trigger, because the about box holds up the trigger call until it is
    // accepted. The version is therefore known on the line after it.
    WhenModalAppears("CAboutDlg", [&version](QWidget* modal) {
        version = modal->findChild<QLabel*>("1009")->text();
        testing_support::SavePicture(*modal, "tcomp_about.png");
        static_cast<QDialog*>(modal)->accept();
    });
    about->trigger();
    EXPECT_EQ(version.toStdString(), Utf8("TCOMP versi\xF3n 1.00"));

    // The first dialog must be gone before Open replaces the settings and library it refers to.
    dialog_.reset();
    const fs::path bare = scratch_.Root() / "bare.lng";
    // The entry's key is present but nothing follows the arrow. An empty text means that the entry
    // is left out, and no blank action takes its place.
    testing::WriteBytes(bare, "CTCompDlg.Title.->TCOMP\r\nCTCompDlg.SysMenu.AboutMenu.->\r\n");
    ASSERT_TRUE(tools::LoadLanguageFileFromPath(bare.string()));
    Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    EXPECT_EQ(dialog_->findChild<QAction*>("AboutMenu"), nullptr);
    EXPECT_TRUE(dialog_->actions().isEmpty());
}

TEST_F(CTCompDlgTest, TheCompilersLinesCannotBeUndoneWhatTheUserTypedCan) {
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    auto* box = dialog.findChild<QPlainTextEdit*>("1000");
    const std::string log = Log();
    ASSERT_NE(log.find("0 avisos"), std::string::npos) << log;
    box->setFocus();
    // More than one undo, so that a single harmless step at the top of the undo stack cannot hide
    // a line of the log that could be taken back.
    for (int i = 0; i < 3; ++i) QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Log(), log);

    // The cursor stands at the end of the log, so the typed text follows the last line directly.
    QTest::keyClicks(box, "nota");
    EXPECT_EQ(Log(), log + "nota");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Log(), log);
    // A line the compiler writes later ends what could be undone before it.
    QTest::keyClicks(box, "nota");
    // The leading line break ends the row the user typed in. The box then holds "nota" and "more"
    // on rows of their own, and the undo after it changes nothing.
    dialog.AppendLog("\r\nmore\r\n");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Log(), log + "nota\nmore\n");
}

// Opens the log box's context menu as a right click would, runs `inMenu`
// on it while it is up, and closes it.
void WithLogMenu(QPlainTextEdit* box, const std::function<void(QMenu*)>& inMenu) {
    // A menu is a popup and not a modal window, so WhenModalAppears would not find it; this timer
    // asks for the active popup instead.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, inMenu] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        timer->stop();
        timer->deleteLater();
        inMenu(menu);
        // Clicking an entry inside inMenu already closes the menu, so it is closed here only if it
        // is still up.
        if (menu->isVisible()) menu->close();
    });
    // Started before the event is sent, since the menu may hold up sendEvent until it closes.
    // Callers read what inMenu collected as soon as this function returns.
    timer->start();
    const QPoint inside(20, 20);
    // The event goes to the viewport, which is what receives the mouse in a text box, with the
    // same point in its own and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(box->viewport(), &event);
}

QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Drops the mnemonic mark and the shortcut after the tab, so "&Undo\tCtrl+Z" becomes
        // "Undo".
        if (!action->isSeparator()) texts << action->text().remove('&').section('\t', 0, 0);
    }
    return texts;
}

// TCOMP's own texts come from the language file, Qt's own (the file
// dialog, the log box's edit menu) from Qt's translations for the same
// language; the about entry is in the log box's menu too.
class CTCompDlgLanguageTest : public CTCompDlgTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CTCompDlgTest::SetUp();
        // The base class has loaded the Spanish file; it is freed before the parameter's file
        // takes its place, also when that is the Spanish one again.
        tools::FreeLanguageFile();
        ASSERT_TRUE(tools::LoadLanguageFileFromPath((scratch_.ProgramFolder() / GetParam()).string()));
        ASSERT_TRUE(platform::InstallQtTranslations(GetParam()));
    }
    void TearDown() override {
        // Qt's translations belong to the whole application, so English is put back and the tests
        // that follow do not inherit Spanish.
        platform::InstallQtTranslations("Tcomp_en.lng");
        CTCompDlgTest::TearDown();
    }
    // Compared as a string, because two const char pointers would be compared by address.
    bool Spanish() const { return std::string(GetParam()) == "Tcomp.lng"; }
    // Adds the language to the picture's name, as in tcomp_about_es.png, so that the two runs do
    // not overwrite each other's pictures.
    QString Grab(const char* what) const {
        return QString("tcomp_%1_%2.png").arg(what, Spanish() ? "es" : "en");
    }
};

TEST_P(CTCompDlgLanguageTest, EveryWindowSpeaksTheLanguageOfTheLanguageFile) {
    QStringList fileButtons;
    WhenModalAppears("OpenSource", [this, &fileButtons](QWidget* modal) {
        for (QAbstractButton* button : modal->findChild<QDialogButtonBox*>()->buttons()) {
            fileButtons << button->text().remove('&');
        }
        testing_support::SavePicture(*modal, Grab("open_source"));
        static_cast<QDialog*>(modal)->reject();
    });
    CTCompDlg& dialog = Open(0, {});
    // WaitForEnd knows only the Spanish caption, so the wait is spelled out for both languages.
    ASSERT_TRUE(QTest::qWaitFor([this] { return CancelButton()->text() == (Spanish() ? "Salir" : "Exit"); }, 5000));
    // The order of the buttons depends on the platform's style; sorted, only their texts count.
    fileButtons.sort();
    EXPECT_EQ(fileButtons, Spanish() ? QStringList({"Abrir", "Cancelar"}) : QStringList({"Cancel", "Open"}));
    testing_support::SavePicture(dialog, Grab("cancelled"));

    QStringList entries;
    QString version;
    // Set up before the menu is opened, since the click inside the menu brings up the about box.
    WhenModalAppears("CAboutDlg", [this, &version](QWidget* modal) {
        version = modal->findChild<QLabel*>("1009")->text();
        testing_support::SavePicture(*modal, Grab("about"));
        static_cast<QDialog*>(modal)->accept();
    });
    WithLogMenu(dialog.findChild<QPlainTextEdit*>("1000"), [this, &entries](QMenu* menu) {
        entries = ActionTexts(menu);
        testing_support::SavePicture(*menu, Grab("log_menu"));
        QAction* about = dialog_->findChild<QAction*>("AboutMenu");
        // A failed assertion leaves only this lambda. The test itself goes on and then fails at
        // the empty version below.
        ASSERT_TRUE(menu->actions().contains(about));
        // A real click in the middle of the entry, so the way from the menu to the about box is
        // tested and not just the action.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
    });
    // Also guards the next line, as back() must not be called on an empty list.
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.back(), Spanish() ? "Acerca de TCOMP..." : "About TCOMP...");
    EXPECT_TRUE(entries.contains(Spanish() ? "Deshacer" : "Undo")) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(Spanish() ? "Copiar" : "Copy")) << entries.join('|').toStdString();
    EXPECT_FALSE(version.isEmpty()) << "the about entry did not open the about box";
}

TEST_P(CTCompDlgLanguageTest, TheModelChoiceAndThePrintDialogSpeakTheLanguageToo) {
    QString title, okButton;
    WhenModalAppears("SelEquipo", [this, &title, &okButton](QWidget* modal) {
        title = modal->windowTitle();
        okButton = modal->findChild<QPushButton*>("IDOK")->text().remove('&');
        testing_support::SavePicture(*modal, Grab("sel_equipo"));
        static_cast<QDialog*>(modal)->reject();
    });
    // Without a model line the compiler asks for the model, which brings up the first of the two
    // windows.
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("ANY.PRG", {"        LD      1", "        END"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return CancelButton()->text() == (Spanish() ? "Salir" : "Exit"); }, 5000));
    EXPECT_EQ(title, Spanish() ? "Modelo de equipo" : "Controller model");
    EXPECT_EQ(okButton, Spanish() ? "Aceptar" : "OK");
    testing_support::SavePicture(dialog, Grab("unknown_model"));

    QStringList printButtons;
    WhenModalAppears("PrintLog", [this, &printButtons](QWidget* modal) {
        for (const QPushButton* button : modal->findChildren<QPushButton*>()) {
            printButtons << button->text().remove('&');
        }
        testing_support::SavePicture(*modal, Grab("print_dialog"));
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(dialog.findChild<QWidget*>("1014"), Qt::LeftButton);
    // The buttons are gathered while the print dialog is up, so a filled list means that it has
    // appeared.
    ASSERT_TRUE(QTest::qWaitFor([&printButtons] { return !printButtons.isEmpty(); }, 5000));
    // Only these two texts are required, as the print dialog may hold other buttons besides them.
    EXPECT_TRUE(printButtons.contains(Spanish() ? "Imprimir" : "Print")) << printButtons.join('|').toStdString();
    EXPECT_TRUE(printButtons.contains(Spanish() ? "Cancelar" : "Cancel")) << printButtons.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LanguageFiles, CTCompDlgLanguageTest, ::testing::Values("Tcomp.lng", "Tcomp_en.lng"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain a dot, so the file name itself cannot
                             // serve as the suffix.
                             return std::string(info.param) == "Tcomp.lng" ? "Spanish" : "English";
                         });

// Prints the log of a finished compile without the print dialog: the printer is pointed at a PDF
// file in the scratch folder, and the file is read back as text.
class CTCompDlgPrintTest : public CTCompDlgTest {
protected:
    fs::path Pdf() const { return scratch_.Root() / "log.pdf"; }
    void PrintToPdf(QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(Pdf().string()));
        // Output format and file name have to be set before this call, which starts the printing.
        dialog_->PrintLogTo(printer);
    }
    // The log printed on the default paper, read back as laid-out text.
    std::string PrintedText() {
        QPrinter printer(QPrinter::HighResolution);
        PrintToPdf(printer);
        // The file is read while the printer object still exists, so PrintLogTo must have finished
        // the document before it returns.
        return testing_support::PdfText(Pdf().string());
    }
};

TEST_F(CTCompDlgPrintTest, PrintsTheHeaderAndTheLogWithTabsExpanded) {
    Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    const std::string text = PrintedText();
    EXPECT_NE(text.find("LAMP.PRG"), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8("Compilador TAVO Versi\xF3n 1.00")), std::string::npos) << text;
    EXPECT_NE(text.find("QUENZA, 2025"), std::string::npos) << text;
    EXPECT_NE(text.find(Utf8("P\xE1gina 1")), std::string::npos) << text;
    // This short log fits on one page, so no second page may be started.
    EXPECT_EQ(text.find(Utf8("P\xE1gina 2")), std::string::npos) << text;
    EXPECT_NE(text.find("Guardando fichero LAMP.obj"), std::string::npos) << text;
    // Tabs are printed as blanks (their columns are checked with the layout).
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    const std::size_t summary = text.find("Fichero compilado -");
    ASSERT_NE(summary, std::string::npos) << text;
    // Searching from the summary on, the count must come before the next line break, so both stand
    // in the same row. A missing count gives npos and fails as well.
    EXPECT_LT(text.find("0 errores", summary), text.find('\n', summary)) << text;
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CTCompDlgPrintTest, ASourceNamedWithAccentsReadsRightInTheFieldTheLogAndThePrint) {
    // The file system spells the name in UTF-8.
    const fs::path source = scratch_.WriteSource("Dep\xC3\xB3sito.prg", testing::GoodProgram());
    Open(0, source);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Field("1004"), QString::fromUtf8(source.string()));
    // Joining an empty name leaves a separator at the end of the folder, as it stands before the
    // file name in the log.
    const std::string folder = (scratch_.SourceFolder() / "").string();
    const std::string log = Log();
    // The same letter is two bytes, C3 B3, in the file system's name but the single byte F3 in the
    // log.
    EXPECT_NE(log.find("Abriendo fichero " + folder + "Dep\xF3sito.prg\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Guardando fichero Dep\xF3sito.obj\n"), std::string::npos) << log;
    // The listing is named in UTF-8, yet its contents are CP1252 like the log.
    EXPECT_NE(ReadBytes(scratch_.SourceFolder() / "Dep\xC3\xB3sito.lst").find("Dep\xF3sito.prg"), std::string::npos);

    const std::string text = PrintedText();
    // The header holds the name alone on its row. The log's line with the full path has more on it
    // and is not counted, so one page gives exactly 1.
    EXPECT_EQ(CountLines(text, "Dep\xC3\xB3sito.prg"), 1u) << text;
}

// The column at which `what` stands in the first line of `text` holding it.
std::size_t ColumnOf(const std::string& text, const std::string& what) {
    // Columns count from 0 and in bytes: in "ab\ncd" the "d" is at 4, its line break at 3, so the
    // column is 1. An accent earlier in the row would count as two.
    const std::size_t at = text.find(what);
    if (at == std::string::npos) return std::string::npos;
    const std::size_t lineStart = text.rfind('\n', at);
    return at - (lineStart == std::string::npos ? 0 : lineStart + 1);
}

TEST_F(CTCompDlgPrintTest, TheSummarysColumnsLineUpOnPaper) {
    Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    const std::string text = PrintedText();
    // "Fichero compilado -<tab>  0 errores" over "<tab><tab><tab>  0 avisos".
    const std::size_t errors = ColumnOf(text, "0 errores");
    // Needed before the comparison, since two missing texts would both give npos and pass as
    // equal.
    ASSERT_NE(errors, std::string::npos) << text;
    EXPECT_EQ(ColumnOf(text, "0 avisos"), errors) << text;
}

TEST_F(CTCompDlgPrintTest, ALongLogGoesOnOverPagesAndAWideLineLosesNoCharacter) {
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    std::string wide;
    // Builds W00_W01_ and so on up to W59_, 240 characters in one word. Each group differs, so a
    // lost or misplaced piece would show when the rows are joined again.
    for (int i = 0; i < 60; ++i) wide.append("W").append(i < 10 ? "0" : "").append(std::to_string(i)).append("_");
    dialog.AppendLog(wide + "\r\n");
    for (int i = 0; i < 150; ++i) dialog.AppendLog("row " + std::to_string(i) + "\r\n");
    const std::string text = PrintedText();
    // The PDF's text has one form feed for each page, which makes their count the number of pages.
    const std::size_t pages = Count(text, "\f");
    ASSERT_GE(pages, 3u) << text;
    // Every page carries the whole header with its own number.
    EXPECT_EQ(CountLines(text, "LAMP.PRG"), pages);
    EXPECT_EQ(Count(text, "QUENZA, 2025"), pages);
    for (std::size_t page = 1; page <= pages; ++page) {
        // The blank after the number keeps page 1 from being found in page 10.
        EXPECT_NE(text.find(Utf8("P\xE1gina ") + std::to_string(page) + " "), std::string::npos) << page;
    }
    EXPECT_NE(text.find("row 149"), std::string::npos);
    // Kept outside the tree for a look by eye.
    std::error_code ignored;
    // Failing to make this copy is no reason for the test to fail, so the error is taken and
    // dropped.
    fs::copy_file(Pdf(), testing_support::PicturePath("tcomp_log.pdf"), fs::copy_options::overwrite_existing, ignored);
    std::string joined;
    // Takes out line breaks, blanks and form feeds, which undoes the wrapping. The wide line must
    // then be found whole, while the untouched text must not contain it in one piece.
    for (const char c : text) {
        if (c != '\n' && c != ' ' && c != '\f') joined += c;
    }
    EXPECT_NE(joined.find(wide), std::string::npos) << text;
    EXPECT_EQ(text.find(wide), std::string::npos) << "the wide line should have wrapped";
}

TEST_F(CTCompDlgPrintTest, ThePrintButtonAsksForAPrinterAndACancelPrintsNothing) {
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    bool asked = false;
    QString offeredName;
    WhenModalAppears("PrintLog", [&asked, &offeredName](QWidget* modal) {
        asked = true;
        // Named before the dialog shows, so a PDF is offered under this name.
        offeredName = static_cast<QPrintDialog*>(modal)->printer()->docName();
        testing_support::SavePicture(*modal, "tcomp_print_dialog.png");
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(dialog.findChild<QWidget*>("1014"), Qt::LeftButton);
    // The print dialog may come up after the click has returned, so the test waits for the flag
    // before it checks the name.
    EXPECT_TRUE(QTest::qWaitFor([&asked] { return asked; }, 5000));
    EXPECT_EQ(offeredName, "TCOMP LAMP.PRG");
    EXPECT_TRUE(messages_.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// Printing to a file, the dialog proposes the log's document name in the
// home folder, and the log is printed there.
TEST_F(CTCompDlgPrintTest, PrintingToAFileProposesTheDocumentNameInTheHomeFolder) {
    CTCompDlg& dialog = Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    // Set up before the click that opens the print dialog. The answer is filled in later and read
    // through the pointer once asked is true.
    const auto answer = testing_support::PrintToProposedFileWhenAsked("PrintLog");
    QTest::mouseClick(dialog.findChild<QWidget*>("1014"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer->asked; }, 5000));
    // The file name is the document name with .pdf added, so the source's own extension stays in
    // the middle.
    const QString expected = QDir::homePath() + "/TCOMP LAMP.PRG.pdf";
    EXPECT_EQ(answer->proposed.toStdString(), expected.toStdString());
    // Finding a line of the log in the proposed file shows that it was printed there and not just
    // offered.
    EXPECT_NE(testing_support::PdfText(expected.toStdString()).find("Guardando fichero LAMP.obj"), std::string::npos);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CTCompDlgPrintTest, APageTooSmallForOneRowEndsThePrintWithAMessage) {
    Open(0, scratch_.WriteSource("LAMP.PRG", testing::GoodProgram()));
    ASSERT_TRUE(WaitForEnd());
    QPrinter printer(QPrinter::HighResolution);
    // A sheet of 20 by 20 mm has no room for the header and one row of the log, even with the
    // margins at zero. Without a check, paging could never get past such a row.
    printer.setPageSize(QPageSize(QSizeF(20, 20), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrintToPdf(printer);
    ASSERT_EQ(messages_.size(), 1u);
    // The literal is split after \xF1 because the following a is a hexadecimal digit and would be
    // read as part of the escape.
    EXPECT_EQ(messages_[0].text,
              "La p\xE1gina de la impresora es demasiado peque\xF1" "a para imprimir el registro");
    // The size is found too small before anything is written, so no empty PDF is left behind.
    EXPECT_FALSE(fs::exists(Pdf()));
}

}  // namespace
}  // namespace tavo::compiler
