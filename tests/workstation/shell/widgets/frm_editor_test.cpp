/*
 * Drives the PRG editor window through its click handlers, the main window's menu items and
 * simulated key strokes, then checks pane text, files on disk, settings and messages. The fixture
 * builds a main window over a temporary folder and replaces dialogs, message boxes and beeps with
 * answer queues and counters kept in its own fields. A test queues its answers first, acts on the
 * editor next and reads the recorded calls last. Editor() has to run before the editor is used,
 * because it installs the dialogs and brings the window up. The language test stands apart from
 * the fixture and builds a main window of its own for each shipped file.
 */
#include "workstation/shell/widgets/frm_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <unistd.h>

#include "platform/widgets/qt_translations.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tests/support/language_walk.h"
#include "tests/support/pdf_text.h"
#include "tests/support/picture.h"
#include "tests/support/print_to_file.h"
#include "workstation/shell/widgets/editor_dialogs.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

namespace fs = std::filesystem;
using platform::MsgAnswer;

// The result of the read is dropped, so a test that must tell a missing file from an empty one
// checks fs::exists instead.
std::string Slurp(const fs::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path.string(), bytes, platform::kSourceFileLimit);
    return bytes;
}

// The editor inside a main window of its own, every dialog and message box
// answered by the test.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id separates test programs running side by side, and the static counter
        // separates the tests within one process, so no two of them share a folder.
        dir_ = fs::temp_directory_path() / ("tavo_editor_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
        // Set before the settings store is built, so that a config folder looked up through this
        // variable lies inside the temporary folder and not in the user's own.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        settings_ = std::make_unique<platform::SettingsStore>("Tvisual30");
        // The last used folder, with its final separator. It is stored before the main window
        // loads; the save dialog is later expected to start from this same form of path.
        settings_->SetString("General", "UltimaRuta", (dir_ / "work").string() + "/");
        MDITAVOvisual::Context context;
        context.programIniPath = (dir_ / "Tvisual30.INI").string();
        context.settings = settings_.get();
        context.modem = &modem_;
        context.flags = &flags_;
        context.programFolder = (dir_ / "install").string();
        main_ = std::make_unique<MDITAVOvisual>(context);
        main_->MDIForm_Load();
        main_->show();
        main_->activateWindow();
        // setFocus() takes effect only in an active window, and the tests that switch panes rely
        // on focus, so the set-up waits for activation here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(main_.get()));
        // Installed after the main window has loaded, so messages_ starts with what the test
        // itself causes. With no answer queued the box is answered by its first button, which lets
        // a test ignore the answer when it only counts messages.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            if (answers_.empty()) return platform::FirstButtonAnswer(r.buttons);
            const MsgAnswer answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        previousBeep_ = platform::SetBeepHandler([this] { ++beeps_; });
        // The clipboard belongs to the whole process, so text cut in one test would otherwise
        // still be there in the next.
        QGuiApplication::clipboard()->clear();
    }
    // The handlers capture this fixture, so they are put back first. The main window goes next,
    // while the settings, modem and flags it was given by pointer are still alive, and the folder
    // is removed last.
    void TearDown() override {
        platform::SetMessageHandler(previous_);
        platform::SetBeepHandler(previousBeep_);
        main_.reset();
        fs::remove_all(dir_);
    }

    // The editor as the File items bring it up, with the test's dialogs.
    FrmEditor& Editor() {
        FrmEditor* editor = main_->Editor();
        EditorDialogs dialogs;
        // Records what the editor proposed before answering, so a cancelled dialog is counted too.
        // Opening and saving share this function, and their calls land in the same two lists in
        // the order they happen.
        dialogs.open = [this](const std::string& folder, const std::string& name) {
            dialogFolders_.push_back(folder);
            dialogNames_.push_back(name);
            return Next();
        };
        dialogs.save = dialogs.open;
        dialogs.font = [this](const EditorFont& current) -> std::optional<EditorFont> {
            // No size set stands for a cancelled font dialog; otherwise just the size changes and
            // the rest of the current font is handed back.
            if (!fontAnswer_) return std::nullopt;
            EditorFont font = current;
            font.size = *fontAnswer_;
            return font;
        };
        dialogs.printer = [this](QPrinter& printer, bool& selectionOnly) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString((dir_ / "out.pdf").string()));
            // The flag comes in with the editor's wish and goes out with the user's choice. The
            // test can turn a selection print into a whole print, but not the other way round.
            selectionOnly = selectionOnly && printSelection_;
            return true;
        };
        // Takes just the printer dialog from the real set; the file and font dialogs stay with the
        // test.
        if (realPrintDialog_) dialogs.printer = QtEditorDialogs(editor).printer;
        editor->SetDialogs(dialogs);
        main_->Trigger("MEditor");  // up from hidden: shown minimised ...
        main_->Trigger("MEditor");  // ... and maximised
        return *editor;
    }
    // An empty queue counts as a cancelled dialog, the same as a queued nullopt. A test that
    // expects a cancel therefore queues nothing.
    std::optional<std::string> Next() {
        if (fileAnswers_.empty()) return std::nullopt;
        std::optional<std::string> answer = fileAnswers_.front();
        fileAnswers_.pop_front();
        return answer;
    }
    std::string Work(const std::string& name) const { return (dir_ / "work" / name).string(); }
    void Write(const std::string& name, const std::string& bytes) { platform::WriteFileAtomic(Work(name), bytes); }
    // The pane separates lines with a bare \n whatever the file holds, so expected pane texts use
    // \n where the expected file bytes use \r\n.
    std::string Pane(const FrmEditor& e) const { return platform::FromQt(e.RTPRG()->toPlainText()); }
    // The pending name serves for one click: the next BRecuperar_Click without a new name goes to
    // the open dialog again.
    void Open(FrmEditor& e, const std::string& path) {
        e.SetPendingName(path);
        e.BRecuperar_Click();
    }
    // Sends key strokes instead of setting the text, so the editor sees the change as the user's
    // typing. Moving to the end first drops a selection, which the first key would otherwise
    // replace.
    void Type(FrmEditor& e, const char* text) {
        e.RTPRG()->setFocus();
        e.RTPRG()->moveCursor(QTextCursor::End);
        QTest::keyClicks(e.RTPRG(), text);
    }

    fs::path dir_;
    // Declared before main_, which holds a plain pointer to it, as are modem_ and flags_. Members
    // are destroyed in reverse order, so the window goes first even when TearDown has not reset
    // it.
    std::unique_ptr<platform::SettingsStore> settings_;
    core::ModemFlags modem_;
    core::WorkstationFlags flags_;
    std::unique_ptr<MDITAVOvisual> main_;
    std::vector<std::string> messages_;
    // Answers for message boxes, taken from the front. Assigning a new list also discards answers
    // left over from an earlier step.
    std::deque<MsgAnswer> answers_;
    std::deque<std::optional<std::string>> fileAnswers_;
    std::vector<std::string> dialogFolders_, dialogNames_;
    std::optional<double> fontAnswer_;
    bool printSelection_ = true;
    // Read while Editor() runs, so it has to be set before that call.
    bool realPrintDialog_ = false;
    int beeps_ = 0;
    platform::MessageHandler previous_;
    std::function<void()> previousBeep_;
};

// The old riego.BAK is there to show that opening overwrites a backup instead of keeping it. The
// two labels differ in the case of EQU and in a trailing comment, and both must still be read.
TEST_F(EditorTest, OpeningKeepsABackupLoadsTheProgramAndReadsItsLabels) {
    const std::string bytes = ";[REG_INTEGERS\r\nMOTOR1 EQU 17\r\nNIVEL equ 3 ; tanque\r\n";
    Write("riego.prg", bytes);
    Write("riego.BAK", "an older copy");
    FrmEditor& e = Editor();
    Open(e, Work("riego.prg"));

    EXPECT_EQ(Pane(e), ";[REG_INTEGERS\nMOTOR1 EQU 17\nNIVEL equ 3 ; tanque\n");
    EXPECT_EQ(Slurp(Work("riego.BAK")), bytes) << "the backup is the file as it was opened";
    EXPECT_EQ(e.CurrentPrgPath(), Work("riego.prg"));
    EXPECT_EQ(e.windowTitle().toStdString(), Work("riego.prg"));
    EXPECT_EQ(main_->Field("TNomPRG")->text(), "riego.prg");
    EXPECT_FALSE(e.Modified());
    EXPECT_TRUE(dialogNames_.empty()) << "a pending name opens without a dialog";
    // Labels are looked up by table and number and give back the name: MOTOR1 EQU 17 under the
    // REG_INTEGERS heading is found as 17 in ENTEROS.
    EXPECT_EQ(main_->ProgramLabelTables().Find("ENTEROS", 17), std::optional<std::string>("MOTOR1"));
    EXPECT_EQ(main_->ProgramLabelTables().Find("ENTEROS", 3), std::optional<std::string>("NIVEL"));
    EXPECT_EQ(settings_->GetString("General", "PRG1"), Work("riego.prg"));
    EXPECT_TRUE(main_->Item("MPRG1")->isVisible());
    EXPECT_TRUE(messages_.empty());
}

// Three ways for an open to come to nothing: a missing file, a file of another kind and a
// cancelled dialog. After each the pane must still show uno.prg, and neither refused name may
// leave a backup behind.
TEST_F(EditorTest, AProgramThatCannotBeOpenedIsReportedAndTheOneInThePaneStays) {
    Write("uno.prg", "UNO\r\n");
    FrmEditor& e = Editor();
    Open(e, Work("uno.prg"));
    Open(e, Work("borrado.prg"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("borrado.prg"), std::string::npos) << messages_[0];
    EXPECT_EQ(Pane(e), "UNO\n");
    EXPECT_EQ(e.CurrentPrgPath(), Work("uno.prg"));
    EXPECT_FALSE(fs::exists(Work("borrado.BAK")));
    EXPECT_EQ(settings_->GetString("General", "PRG1"), Work("borrado.prg")) << "the name tried heads the list";

    // A name chosen through "all files" that is no program is not loaded.
    Write("notas.txt", "texto");
    fileAnswers_.push_back(Work("notas.txt"));
    e.BRecuperar_Click();
    EXPECT_EQ(Pane(e), "UNO\n");
    EXPECT_FALSE(fs::exists(Work("notas.BAK")));

    // A cancelled dialog beeps and changes nothing.
    e.BRecuperar_Click();
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(Pane(e), "UNO\n");
}

// Each case changes a program, then opens another one and answers the question that follows. A
// save that fails must count as a cancel: the other program stays out and the change stays in the
// pane, still marked as modified.
TEST_F(EditorTest, ChangesAreSavedDroppedOrKeptAsTheUserAnswers) {
    struct Case {
        const char* name;
        MsgAnswer answer;
        bool saveFails;  // the program's folder went away
        bool opened;     // the other program replaced the changed one
        const char* onDisk;
    } cases[] = {
        {"cancel", MsgAnswer::Cancel, false, false, "ORIGINAL\r\n"},
        {"don't save", MsgAnswer::No, false, true, "ORIGINAL\r\n"},
        {"save", MsgAnswer::Yes, false, true, "ORIGINAL\r\nNUEVO"},
        {"save fails", MsgAnswer::Yes, true, false, "ORIGINAL\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so that one can be moved away without touching
        // otro.prg or the other cases.
        fs::create_directories(dir_ / "work" / c.name);
        const std::string program = Work(std::string(c.name) + "/prog.prg");
        platform::WriteFileAtomic(program, "ORIGINAL\r\n");
        Write("otro.prg", "OTRO\r\n");
        FrmEditor& e = Editor();
        Open(e, program);
        Type(e, "NUEVO");
        ASSERT_TRUE(e.Modified());
        // Moved after the program was opened and changed, so that the opening succeeds and the
        // later write finds no folder.
        if (c.saveFails) fs::rename(dir_ / "work" / c.name, dir_ / "work" / "apartado");
        messages_.clear();
        // One answer is queued. When the save fails, the second message finds the queue empty and
        // gets its first button.
        answers_ = {c.answer};
        Open(e, Work("otro.prg"));
        // Moved back before the checks, because Slurp reads the program under its original path.
        if (c.saveFails) fs::rename(dir_ / "work" / "apartado", dir_ / "work" / c.name);
        EXPECT_EQ(messages_.front(), main_->MessageText("LblEPHC"));
        EXPECT_EQ(Pane(e), c.opened ? "OTRO\n" : "ORIGINAL\nNUEVO");
        // The pane's "ORIGINAL\nNUEVO" reaches the disk as "ORIGINAL\r\nNUEVO": line ends are
        // turned back to \r\n and no line end is added after the last line.
        EXPECT_EQ(Slurp(program), c.onDisk);
        EXPECT_EQ(e.Modified(), !c.opened);
        if (c.saveFails) {
            EXPECT_EQ(messages_.size(), 2u) << "the failed write is reported";
        }
        // Leave the editor unchanged for the next case.
        answers_ = {MsgAnswer::No};
        e.BNouPRG_Click();
    }
}

// Three attempts to close, one from the main window and two from the editor, each ask once, which
// makes the three messages at the end. The last answer drops the change, so the file keeps its
// first contents.
TEST_F(EditorTest, ClosingWithChangesCanBeCancelledAlsoFromTheMainWindow) {
    Write("prog.prg", "A\r\n");
    FrmEditor& e = Editor();
    Open(e, Work("prog.prg"));
    Type(e, "B");
    answers_ = {MsgAnswer::Cancel};
    EXPECT_FALSE(main_->close());
    EXPECT_TRUE(main_->ExistingEditor());
    answers_ = {MsgAnswer::Cancel};
    e.CierraEditor();
    // Gives a close that was merely posted the chance to run, so that an editor on its way out is
    // not taken for one that stayed.
    QCoreApplication::processEvents();
    ASSERT_TRUE(main_->ExistingEditor()) << "cancel keeps the editor";
    answers_ = {MsgAnswer::No};
    e.CierraEditor();
    QTest::qWait(1);
    // Deferred deletions are not carried out by every pass over the event queue, so they are sent
    // explicitly. From here on the reference e must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main_->ExistingEditor());
    EXPECT_EQ(Slurp(Work("prog.prg")), "A\r\n");
    EXPECT_EQ(messages_.size(), 3u);
}

// The made-up name may be written without asking as long as no such file exists. Once another file
// has taken the name, saving falls back to the dialog, and cancelling that leaves both the file
// and the unsaved text as they were.
TEST_F(EditorTest, AFreshProgramIsSavedUnderItsMadeUpNameButNeverOverAnotherProgram) {
    FrmEditor& e = Editor();
    const std::string generated = e.CurrentPrgPath();
    EXPECT_EQ(fs::path(generated).parent_path(), dir_ / "install" / "Prg");
    EXPECT_EQ(fs::path(generated).filename().string().size(), 12u) << generated;
    Type(e, "PRIMERO");
    e.BGuardar_Click();
    EXPECT_TRUE(dialogNames_.empty());
    // The set-up creates just the work folder, so install/Prg has to be made by the program for
    // this file to exist.
    EXPECT_EQ(Slurp(generated), "PRIMERO");
    EXPECT_EQ(settings_->GetString("General", "UltimaRuta"), (dir_ / "install" / "Prg").string() + "/");

    // A new program that happens to get the same name asks where to go.
    answers_ = {MsgAnswer::No};
    e.BNouPRG_Click();
    const std::string second = e.CurrentPrgPath();
    // Written after the editor has chosen the name, so the clash can be noticed only at the time
    // of saving.
    platform::WriteFileAtomic(second, "EXISTENTE");  // as if made in the same minute and second
    Type(e, "SEGUNDO");
    e.BGuardar_Click();  // the dialog is cancelled
    EXPECT_EQ(dialogNames_.size(), 1u);
    EXPECT_EQ(Slurp(second), "EXISTENTE");
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(beeps_, 1);
}

// The extension is compared without regard to case and is appended, not exchanged: Mixto.Prg stays
// as it is, while listado.lst becomes listado.lst.PRG.
TEST_F(EditorTest, SaveAsAddsTheProgramExtensionUnlessTheNameHasIt) {
    const std::array<std::pair<const char*, const char*>, 3> cases{{
        {"listado.lst", "listado.lst.PRG"}, {"Mixto.Prg", "Mixto.Prg"}, {"sin", "sin.PRG"}}};
    FrmEditor& e = Editor();
    Type(e, "X");
    for (const auto& [chosen, written] : cases) {
        fileAnswers_.push_back(Work(chosen));
        e.BGuardarComo_Click();
        EXPECT_EQ(e.CurrentPrgPath(), Work(written));
        EXPECT_EQ(Slurp(Work(written)), "X") << written;
        EXPECT_EQ(main_->Field("TNomPRG")->text().toStdString(), written);
    }
    // The folder proposed to the third dialog, after two saves into the work folder.
    EXPECT_EQ(dialogFolders_.back(), (dir_ / "work").string() + "/");
}

// An empty pane must not overwrite a program with nothing. GravaPRG answers false and leaves file
// and path alone, while the menu item goes off with the last character and comes back with the
// next one typed.
TEST_F(EditorTest, AnEmptyPaneWritesNothingAndClaimsNothing) {
    Write("lleno.prg", "LLENO\r\n");
    FrmEditor& e = Editor();
    Open(e, Work("lleno.prg"));
    Type(e, "MAS");
    e.RTPRG()->clear();
    EXPECT_TRUE(e.Modified()) << "emptying the pane leaves the flag as it was";
    EXPECT_FALSE(main_->Item("MGuardarPRG")->isEnabled());
    EXPECT_FALSE(e.GravaPRG(false));
    EXPECT_EQ(Slurp(Work("lleno.prg")), "LLENO\r\n");
    EXPECT_EQ(e.CurrentPrgPath(), Work("lleno.prg"));
    Type(e, "Z");
    EXPECT_TRUE(main_->Item("MGuardarPRG")->isEnabled());
}

TEST_F(EditorTest, CutCopyAndPasteWorkOnTheMainPane) {
    FrmEditor& e = Editor();
    Type(e, "UNO DOS");
    e.RTPRG()->selectAll();
    // textCursor() returns a copy, so the new selection counts only after setTextCursor. Position
    // 0 with no anchor drops the full selection, and moving to 3 with the anchor kept selects
    // "UNO".
    QTextCursor c = e.RTPRG()->textCursor();
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    e.RTPRG()->setTextCursor(c);
    e.BCortar_Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "UNO");
    EXPECT_EQ(Pane(e), " DOS");
    EXPECT_TRUE(main_->Item("MPegar")->isEnabled());
    EXPECT_TRUE(e.Button("Pegar")->isEnabled());

    // Paste with nothing on the clipboard keeps the selection.
    QGuiApplication::clipboard()->clear();
    e.RTPRG()->selectAll();
    e.BPegar_Click();
    EXPECT_EQ(Pane(e), " DOS");
    QGuiApplication::clipboard()->setText("TRES");
    // Nothing is selected anew before this paste. "TRES" replaces the whole text only because the
    // empty paste before it left the selection standing.
    e.BPegar_Click();
    EXPECT_EQ(Pane(e), "TRES");

    // Copy from the secondary pane leaves paste off.
    e.BSubPRG_Click();
    e.BCopiaRTPRGaSubPRG_Click();
    // Focus decides which pane the commands work on, so it is moved before copying; ActivePane()
    // then answers SUBPRG, and cut and paste are off.
    e.RTSubPRG()->setFocus();
    e.RTSubPRG()->selectAll();
    e.BCopiar_Click();
    EXPECT_EQ(e.ActivePane(), "SUBPRG");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TRES");
    EXPECT_FALSE(main_->Item("MPegar")->isEnabled());
    EXPECT_FALSE(main_->Item("MCortar")->isEnabled());
}

// The secondary pane is for reading and copying: typed characters are undone, and the text it
// returns to is whatever was last loaded or copied into it, first REFERENCIA, then PRINCIPAL.
TEST_F(EditorTest, TheSecondaryPaneGivesBackWhateverIsTypedIntoIt) {
    Write("ref.prg", "REFERENCIA\r\n");
    FrmEditor& e = Editor();
    Type(e, "PRINCIPAL");
    EXPECT_FALSE(e.Button("AbrirSub")->isEnabled());
    e.BSubPRG_Click();
    EXPECT_TRUE(e.RTSubPRG()->isVisible());
    EXPECT_TRUE(main_->Item("MVentanaSubPrg")->isChecked());
    EXPECT_TRUE(e.Button("AbrirSub")->isEnabled());
    // The main pane keeps 65 hundredths of the width, so a window 1000 pixels wide gives it 650,
    // give or take one pixel.
    EXPECT_NEAR(e.RTPRG()->width(), e.width() * 65 / 100, 1) << "twips round to whole pixels";
    EXPECT_NEAR(e.RTSubPRG()->x(), e.RTPRG()->width() + 1, 1);

    fileAnswers_.push_back(Work("ref.prg"));
    e.BObrirSubPRG_Click();
    // The secondary pane's dialog starts in the program folder's Prg, although the last used
    // folder was set to work.
    EXPECT_EQ(dialogFolders_.back(), (dir_ / "install" / "Prg").string() + "/");
    QTest::keyClicks(e.RTSubPRG(), "xx");
    EXPECT_EQ(e.RTSubPRG()->toPlainText(), "REFERENCIA\n");
    e.BCopiaRTPRGaSubPRG_Click();
    QTest::keyClicks(e.RTSubPRG(), "yy");
    EXPECT_EQ(e.RTSubPRG()->toPlainText(), "PRINCIPAL");
    EXPECT_FALSE(fs::exists(Work("ref.BAK"))) << "the secondary pane makes no backup";

    e.BSubPRG_Click();
    EXPECT_FALSE(main_->Item("MVentanaSubPrg")->isChecked());
    EXPECT_FALSE(e.Button("CopySub")->isEnabled());
    EXPECT_EQ(e.RTPRG()->width(), e.width());
}

// The steps build on each other, since each search goes on from where the previous one stopped.
// Their order in the table is therefore part of the test.
TEST_F(EditorTest, FindNextStepsThroughAdjacentOccurrencesAndReplaceMovesOn) {
    struct Step {
        const char* action;  // "find" or "replace"
        int selectionStart;  // -1: the end-of-search message
        const char* pane;
    };
    FrmEditor& e = Editor();
    Type(e, "ABAB x AB");
    e.BBuscar_Click();
    e.FramBuscarReemplazar()->findChild<QLineEdit*>("TBuscar")->setText("ab");
    e.FramBuscarReemplazar()->findChild<QLineEdit*>("TReemplazar")->setText("abab");
    e.RTPRG()->setFocus();
    // In "ABAB x AB" the finds select 0 and then 2. Replacing at 2 gives "ABabab x AB" and selects
    // 9, past the inserted text, which itself contains "ab". The second replace finds nothing
    // further, gives the message and sets the search back to 0, so the last find selects 0 again.
    const Step steps[] = {
        {"find", 0, "ABAB x AB"},      {"find", 2, "ABAB x AB"},          {"replace", 9, "ABabab x AB"},
        {"replace", -1, "ABabab x abab"}, {"find", 0, "ABabab x abab"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action + std::string(" ") + s.pane);
        messages_.clear();
        if (std::string(s.action) == "find") {
            QTest::mouseClick(e.FramBuscarReemplazar()->findChild<QPushButton*>("BBuscarReemplazarAhora"), Qt::LeftButton);
        } else {
            QTest::mouseClick(e.FramBuscarReemplazar()->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        }
        EXPECT_EQ(Pane(e), s.pane);
        if (s.selectionStart < 0) {
            EXPECT_EQ(messages_, std::vector<std::string>{main_->MessageText("LblPNE")});
            EXPECT_EQ(e.SearchStart(), 0u);
        } else {
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(e.RTPRG()->textCursor().selectionStart(), s.selectionStart);
        }
    }

    // Match case and whole word together; F3 finds on while the frame shows.
    e.FramBuscarReemplazar()->findChild<QCheckBox*>("ChkMayusculasMinusculas")->setChecked(true);
    // The "abab" at 2 is part of the word ABabab, so with whole words asked for the match is the
    // one at 9.
    e.FramBuscarReemplazar()->findChild<QCheckBox*>("ChkPalabraCompleta")->setChecked(true);
    e.FramBuscarReemplazar()->findChild<QLineEdit*>("TBuscar")->setText("abab");
    QTest::keyClick(e.RTPRG(), Qt::Key_F3);
    EXPECT_EQ(e.RTPRG()->textCursor().selectionStart(), 9);
    e.BBuscarReemplazarCancelar_Click();
    const std::size_t start = e.SearchStart();
    QTest::keyClick(e.RTPRG(), Qt::Key_F3);
    EXPECT_EQ(e.SearchStart(), start) << "F3 does nothing with the frame hidden";
}

// Sizes run from 6 to 18 whichever way they arrive, by button or from the dialog. At either end
// the matching command is switched off.
TEST_F(EditorTest, FontSizesStayWithinTheirLimitsAndAreStoredWithAPoint) {
    // Stored before Editor() is called, because the size is taken from the settings as the editor
    // comes up.
    settings_->SetString("Editor", "TamanyFont", "17,5");
    FrmEditor& e = Editor();
    EXPECT_EQ(e.Font().size, 17) << "a comma is no decimal separator";
    e.BLletraUp_Click();
    EXPECT_EQ(settings_->GetString("Editor", "TamanyFont"), "18");
    EXPECT_FALSE(main_->Item("MAumentarFuente")->isEnabled());
    EXPECT_FALSE(e.Button("FAumentar")->isEnabled());
    // Calls the handler directly, past the disabled button, to show that the limit is also kept
    // there: it beeps and the size stays 18.
    e.BLletraUp_Click();
    EXPECT_EQ(beeps_, 1);
    EXPECT_EQ(e.RTSubPRG()->font().pointSizeF(), 18);

    // Below the lower limit, so 6 is both used and stored.
    fontAnswer_ = 5.25;
    e.BFont_Click();
    EXPECT_EQ(e.Font().size, 6);
    EXPECT_EQ(settings_->GetString("Editor", "TamanyFont"), "6");
    EXPECT_FALSE(main_->Item("MDisminuirFuente")->isEnabled());
    fontAnswer_.reset();
    // A text that no font size could produce, so that even storing the same size again would be
    // noticed.
    settings_->SetString("Editor", "TamanyFont", "untouched");
    e.BFont_Click();
    EXPECT_EQ(settings_->GetString("Editor", "TamanyFont"), "untouched") << "a cancelled dialog stores nothing";
}

// 120 lines are enough to need a second page. Both prints go to the same out.pdf, so the text has
// to be read again after the second one.
TEST_F(EditorTest, PrintsTheWholeProgramOrTheSelectionIntoAPdf) {
    auto pdfText = [this] { return testing_support::PdfText((dir_ / "out.pdf").string()); };
    FrmEditor& e = Editor();
    std::string program;
    for (int i = 1; i <= 120; ++i) program += "LINEA" + std::to_string(i) + "\tEQU " + std::to_string(i) + "\n";
    e.RTPRG()->setPlainText(QString::fromStdString(program));
    e.BImprimir_Click();
    std::string text = pdfText();
    // The blank after the 1 stands where the program has a tab, and it keeps LINEA10 or LINEA120
    // from passing for LINEA1.
    EXPECT_NE(text.find("LINEA1 "), std::string::npos);
    EXPECT_NE(text.find("LINEA120"), std::string::npos) << "every page is printed";
    EXPECT_NE(text.find("\f"), std::string::npos) << "more than one page";

    QTextCursor c = e.RTPRG()->textCursor();
    c.setPosition(0);
    // Six characters, exactly "LINEA1", so the printed selection may not contain the next line's
    // label.
    c.setPosition(6, QTextCursor::KeepAnchor);
    e.RTPRG()->setTextCursor(c);
    e.BImprimir_Click();
    text = pdfText();
    EXPECT_NE(text.find("LINEA1"), std::string::npos);
    EXPECT_EQ(text.find("LINEA2"), std::string::npos) << text.substr(0, 200);
    EXPECT_TRUE(messages_.empty());
}

// "Imprimir" asks for a printer; printing to a file, the dialog proposes
// the program's name in the home folder.
TEST_F(EditorTest, PrintingToAFileProposesTheProgramsNameInTheHomeFolder) {
    Write("riego.prg", "MOTOR1 EQU 17\r\n");
    realPrintDialog_ = true;
    FrmEditor& e = Editor();
    Open(e, Work("riego.prg"));
    // Set up before the click, because the click does not return until the print dialog has been
    // answered.
    const auto answer = testing_support::PrintToProposedFileWhenAsked("Imprimir");
    e.BImprimir_Click();
    ASSERT_TRUE(answer->asked);
    // The program's own extension stays and .pdf is added behind it.
    const QString expected = QDir::homePath() + "/riego.prg.pdf";
    EXPECT_EQ(answer->proposed.toStdString(), expected.toStdString());
    EXPECT_NE(testing_support::PdfText(expected.toStdString()).find("MOTOR1 EQU 17"), std::string::npos);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(EditorTest, TheLinePanelFollowsTheCaretWithTheTranslatablePrefix) {
    FrmEditor& e = Editor();
    Type(e, "A");
    QTest::keyClick(e.RTPRG(), Qt::Key_Return);
    QTest::keyClicks(e.RTPRG(), "B");
    EXPECT_EQ(main_->Panel("Linea")->text(), "Lin.: 2");
    e.findChild<QLabel*>("Lbl(11)")->setText("Line:");
    e.RTPRG()->moveCursor(QTextCursor::Start);
    QTest::mouseClick(e.RTPRG()->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(main_->Panel("Linea")->text(), "Line: 1");
}

}  // namespace
}  // namespace tavo::shell

namespace tavo::shell {
namespace {

// Each shipped language reaches the editor's help panel, search frame and
// toolbar without a complaint; a picture is kept for a look.
TEST(EditorLanguageTest, EveryShippedLanguageDressesTheWholeWindow) {
    struct Case {
        const char* file;
        const char* heading;
        const char* exitTip;
        const char* linePrefix;
    } cases[] = {
        {"TAVOvisualSp.LNG", "Declaraci\xF3n de etiquetas del PRG", "Cierra el editor", "Lin.:"},
        {"TAVOvisualEn.LNG", "Declaring labels in the PRG", "Close the editor", "Ln.:"},
        {"TAVOvisualFr.LNG", "D\xE9\x63laration des \xE9tiquettes du PRG", "Fermer l'\xE9\x64iteur", "Lig.:"},
    };
    std::vector<std::string> messages;
    const platform::MessageHandler previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        return MsgAnswer::Ok;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MDITAVOvisual::Context context;
        context.languagePath = platform::JoinPath(platform::ProgramFolder(), c.file);
        context.programFolder = fs::temp_directory_path().string();
        MDITAVOvisual main(context);
        main.MDIForm_Load();
        main.resize(1100, 760);
        main.show();
        main.Trigger("MEditor");
        main.Trigger("MEditor");
        FrmEditor& e = *main.ExistingEditor();
        e.RTPRG()->setPlainText(";[REG_INTEGERS\nMOTOR1 EQU 17\nNIVEL  EQU 3 ; tanque\n");
        e.BInformacion_Click();
        e.BSubPRG_Click();
        e.BCopiaRTPRGaSubPRG_Click();
        e.BBuscar_Click();
        // Lets pending layout and paint events run before geometry and texts are examined.
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
        EXPECT_EQ(platform::FromQt(e.findChild<QLabel*>("Lbl(0)")->text()), c.heading);
        EXPECT_EQ(platform::FromQt(e.Button("Salir")->toolTip()), c.exitTip);
        EXPECT_EQ(e.LineText(), std::string(c.linePrefix) + " 1");
        EXPECT_GT(e.FramInforma()->height(), 0);
        // The help panel must push the pane down, not cover it. QRect::bottom() is the last row
        // inside the rectangle, so a pane starting just below it lies one higher.
        EXPECT_GE(e.RTPRG()->y(), e.FramInforma()->geometry().bottom());
        // The caption is the program's path, a value.
        const testing_support::LanguageWalk walk(context.languagePath, {"FrmEditor"});
        // An empty list means that the walk found no text on the editor left unaccounted for by
        // the language file.
        EXPECT_EQ(walk.Unkeyed(e), std::vector<std::string>{});
        testing_support::SavePicture(main,
                                     QString::fromStdString("h16_editor_" + platform::LanguageOfFile(c.file) + ".png"));
    }
    platform::SetMessageHandler(previous);
}

}  // namespace
}  // namespace tavo::shell

namespace tavo::shell {
namespace {

// Works through the main window's items in one sequence, where the state left by one step is the
// start of the next: maximised, toolbar hidden, minimised, then maximised again.
TEST_F(EditorTest, MainWindowItemsBringTheEditorUpAndReachItsCommands) {
    Write("reciente.prg", "RECIENTE\r\n");
    settings_->SetString("General", "PRG1", Work("reciente.prg"));
    // The main window had already loaded when the setting was written, so the list of recent
    // programs has to be shown anew before MPRG1 can be triggered.
    main_->ShowRecentPrograms({});
    FrmEditor& e = Editor();
    // The MDI area wraps the editor in a subwindow, and it is this frame that is minimised and
    // maximised, not the editor itself.
    auto* frame = qobject_cast<QMdiSubWindow*>(e.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());

    main_->Trigger("MPRG1");
    EXPECT_EQ(Pane(e), "RECIENTE\n");
    EXPECT_TRUE(dialogNames_.empty());

    Type(e, "X");
    EXPECT_TRUE(main_->Item("MDeshacer")->isEnabled());
    // One undo takes back the typed character but not the loading of the program.
    main_->Trigger("MDeshacer");
    EXPECT_EQ(Pane(e), "RECIENTE\n");

    // The editor's own toolbar goes and its panes take the room.
    const int top = e.RTPRG()->y();
    main_->Item("MBarraHerramientasEditor")->trigger();
    EXPECT_TRUE(e.Toolbar()->isHidden());
    EXPECT_EQ(e.RTPRG()->y(), 0);
    EXPECT_GT(top, 0);

    // With the editor visible the status bar toggle keeps the line display.
    main_->Item("MBarraEstado")->trigger();
    EXPECT_FALSE(main_->Panel("Linea")->text().isEmpty());

    // "Editor PRG" puts a shown editor down and brings a minimised one up.
    main_->Trigger("MEditor");
    EXPECT_TRUE(frame->isMinimized());
    // Starts as true so that the false below must have been written by the call.
    bool active = true;
    main_->VisualizarMenuEditor(active);
    EXPECT_FALSE(active) << "a minimised editor is not in use";
    EXPECT_FALSE(main_->Item("MSelect")->isEnabled());
    main_->Trigger("MNuevoPRG");
    EXPECT_TRUE(frame->isMaximized()) << "the File items bring it up before acting";
    EXPECT_TRUE(Pane(e).empty());
}

}  // namespace
}  // namespace tavo::shell

namespace tavo::shell {
namespace {

TEST_F(EditorTest, AValueNoRegisterHoldsIsReportedByLineAndTheOtherLabelsStand) {
    Write("grande.prg", ";[REG_INTEGERS\r\nANTES EQU 1\r\nGRANDE EQU 40000\r\nDESPUES EQU 2\r\n");
    FrmEditor& e = Editor();
    Open(e, Work("grande.prg"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("(6)"), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("3"), std::string::npos) << "the line is named: " << messages_[0];
    EXPECT_EQ(main_->ProgramLabelTables().Find("ENTEROS", 1), std::optional<std::string>("ANTES"));
    EXPECT_EQ(main_->ProgramLabelTables().Find("ENTEROS", 2), std::optional<std::string>("DESPUES"));
    EXPECT_EQ(Pane(e), ";[REG_INTEGERS\nANTES EQU 1\nGRANDE EQU 40000\nDESPUES EQU 2\n") << "the program opens all the same";
}

}  // namespace
}  // namespace tavo::shell
