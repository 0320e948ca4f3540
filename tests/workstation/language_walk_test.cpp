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

#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolButton>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/settings_store.h"
#include "tests/support/picture.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/widgets/frm_av_comm.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/core/widgets/parametros_comm.h"
#include "workstation/monitor/widgets/frm_frontal.h"
#include "workstation/monitor/window_set_file.h"
#include "workstation/shell/widgets/frm_editor.h"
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

TEST(LanguageWalkTest, AMessageIsKeyedWhenEveryPartIsALanguageText) {
    const std::string path = (std::filesystem::temp_directory_path() / "tavo_walk_messages.LNG").string();
    ASSERT_TRUE(platform::WriteFileAtomic(path, "FrmEditor.LblA->Cannot open: \r\nFrmEditor.LblB->File not found: %s\r\n"
                                                "FrmEditor.LblC->Line %d of %s\r\n"));
    const LanguageWalk walk(path);
    struct Case {
        const char* message;
        bool keyed;
    };
    const Case cases[] = {
        {"Cannot open: File not found: /tmp/x.prg", true},  // two texts, one value
        {"Line 3 of a.prg\r\nLine 9 of a.prg", true},      // texts on lines of their own
        {"File not found: ", true},                         // an empty value
        {"Cannot open: /tmp/x.prg", false},                 // a value no text asks for
        {"Cannot read /tmp/x.prg: No such file or directory (2)", false},
        {"Cannot open: No se encuentra el fichero x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(walk.KeyedMessage(c.message), c.keyed) << c.message;
    std::filesystem::remove(path);
}

// Every message text, the link window's line errors included, has its line
// in each shipped language file.
TEST(LanguageWalkTest, EveryShippedLanguageWordsEveryMessage) {
    for (const char* file : {"TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"}) {
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(platform::ProgramFolder(), file), bytes,
                                            platform::kDefinitionFileLimit));
        std::set<std::string> worded;
        for (const core::LanguageAssignment& a : core::ReadLanguageLines(bytes, "FrmEditor").assignments) {
            if (a.target == core::LanguageTarget::Caption && a.index < 0) worded.insert(a.control);
        }
        for (const std::string& label : core::MessageLabels().Names()) {
            EXPECT_EQ(worded.count(label), 1u) << file << " has no line for " << label;
        }
    }
}

// The messages of the link, the files, the panel and the editor, and the
// link's own windows, as a technician meets them in each shipped language.
// Each box is also drawn, with Qt's buttons of that language, to
// lang_<language>_<n>.png for a look (SavePicture).
class WorkstationMessagesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            QMessageBox box(QMessageBox::NoIcon, "TAVOvisual", platform::ToQt(r.text));
            box.addButton(r.buttons == platform::MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
            if (r.buttons == platform::MsgButtons::YesNo) box.addButton(QMessageBox::No);
            box.show();  // laid out as the user sees it
            SavePicture(box, QString::fromStdString("lang_" + platform::LanguageOfFile(GetParam()) + "_" +
                                                    std::to_string(++drawn_) + ".png"));
            return platform::FirstButtonAnswer(r.buttons);
        });
    }
    void TearDown() override { platform::SetMessageHandler(previous_); }

    // The messages the step showed (`count` of them), each checked, taken
    // off the list; the last one is returned.
    std::string TakeMessage(const LanguageWalk& walk, const char* step, std::size_t count = 1) {
        EXPECT_EQ(messages_.size(), count) << step;
        for (const std::string& text : messages_) EXPECT_TRUE(walk.KeyedMessage(text)) << step << ": " << text;
        const std::string last = messages_.empty() ? std::string() : messages_.back();
        messages_.clear();
        return last;
    }

    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
    int drawn_ = 0;
};

TEST_P(WorkstationMessagesTest, EveryMessageAndLinkWindowSpeaksTheLanguage) {
    WorkstationEnvironment env(GetParam());
    ASSERT_TRUE(env.Started());
    {
        // One attempt of a second: a telegram nobody answers is given up soon.
        platform::SettingsStore store("Tvisual30");
        ASSERT_TRUE(store.SetString("CommTAVO", "NumReintents", "1"));
        ASSERT_TRUE(store.SetString("CommTAVO", "TimeReintents", "1"));
    }
    const std::string language = platform::JoinPath(platform::ProgramFolder(), GetParam());
    const LanguageWalk walk(language);
    ASSERT_TRUE(walk.Loaded());
    core::MessageLabels labels;
    ASSERT_TRUE(core::ApplyLanguageToMessages(language, labels));
    shell::WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    shell::MDITAVOvisual& main = *startup.MainWindow();
    EXPECT_EQ(messages_, std::vector<std::string>{});

    // The link window: a manual telegram nobody answers, and the cycle time
    // with the decimal mark of the language.
    auto* comm = main.findChild<core::FrmComm*>("FrmComm");
    ASSERT_NE(comm, nullptr);
    comm->TSurtComManual->setText("/0917000001");
    comm->ChkCheckSum->setChecked(true);
    comm->BEnvioManual->click();
    ASSERT_TRUE(WaitUntil([&] { return comm->LEntraCommManual->count() > 0; }, 10000));
    const QString given = comm->LEntraCommManual->item(0)->text();
    const QString notAnswered = platform::ToQt(labels.Text("LblTavoNoResponde"));
    EXPECT_TRUE(given.endsWith(notAnswered)) << given.toStdString();
    EXPECT_TRUE(walk.KeyedMessage(platform::FromQt(notAnswered)));
    const QString mark = platform::LanguageOfFile(GetParam()) == "en" ? "." : ",";
    ASSERT_TRUE(WaitUntil([&] { return comm->LblSpeed->text().endsWith("s."); }, 5000));
    EXPECT_EQ(comm->LblSpeed->text().mid(comm->LblSpeed->text().size() - 5, 1), mark) << comm->LblSpeed->text().toStdString();
    SavePicture(*comm, QString::fromStdString("lang_" + platform::LanguageOfFile(GetParam()) + "_comm.png"));

    // The link settings, their parity entries and the dialling window.
    core::ParametrosComm* settings = startup.LinkSettingsDialog();
    settings->show();
    EXPECT_EQ(walk.Unkeyed(*settings), std::vector<std::string>{}) << "link settings";
    for (int i = 0; i < settings->cboParity->count(); ++i) {
        EXPECT_TRUE(walk.KeyedMessage(platform::FromQt(settings->cboParity->itemText(i))))
            << settings->cboParity->itemText(i).toStdString();
    }
    settings->cboParity->setCurrentIndex(2);
    SavePicture(*settings, QString::fromStdString("lang_" + platform::LanguageOfFile(GetParam()) + "_settings.png"));
    auto* dialling = settings->findChild<QDialog*>("FrmLlamar");
    ASSERT_NE(dialling, nullptr);
    dialling->show();
    EXPECT_EQ(walk.Unkeyed(*dialling), std::vector<std::string>{}) << "dialling window";
    SavePicture(*dialling, QString::fromStdString("lang_" + platform::LanguageOfFile(GetParam()) + "_dialling.png"));
    dialling->hide();
    settings->cboSpeed->setEditText("abc");
    settings->cboParity->setCurrentIndex(0);
    settings->bAplicar->setEnabled(true);
    settings->bAplicar->click();
    EXPECT_NE(TakeMessage(walk, "refused settings").find("abc,E,"), std::string::npos);
    settings->close();

    // The advanced link settings saved as defaults into a settings file
    // that cannot be written.
    {
        platform::SettingsStore unwritable("AvCommDefaults");
        std::filesystem::create_directories(unwritable.Path());
        core::FrmAvComm advanced(*startup.Engine(), unwritable, &main);
        advanced.Form_Load([&](QObject& window) { main.ApplyLanguage(window); });
        advanced.show();
        advanced.bSaveDef->click();
        EXPECT_NE(TakeMessage(walk, "advanced settings defaults").find(unwritable.Path()), std::string::npos);
    }

    // The line dialogue recorded into a folder that is not there: the
    // recording stops and says why.
    const std::string recording = platform::JoinPath(env.SystemFile("gone"), "DIALOGO.LEC");
    startup.Engine()->SetRecording(true, recording);
    comm->BEnvioManual->click();
    ASSERT_TRUE(WaitUntil([&] { return !messages_.empty(); }, 10000));
    EXPECT_NE(TakeMessage(walk, "recording").find(recording), std::string::npos);
    EXPECT_FALSE(startup.Engine()->Recording());

    // The hidden language dump into a file that cannot be written; a main
    // window of the test's own folder, so the program's folder is left alone.
    {
        const std::string ownFolder = env.SystemFile("dump");
        std::filesystem::create_directories(platform::JoinPath(ownFolder, "TAVOvisualSpanish.LNG"));
        platform::SettingsStore dumpSettings("DumpWindow");
        core::ModemFlags dumpModem;
        core::WorkstationFlags dumpFlags;
        shell::MDITAVOvisual::Context context;
        context.languagePath = language;
        context.programIniPath = env.SystemFile("Tvisual30.INI");
        context.settings = &dumpSettings;
        context.modem = &dumpModem;
        context.flags = &dumpFlags;
        context.programFolder = ownFolder;
        shell::MDITAVOvisual dumping(context);
        dumping.MDIForm_Load();
        dumping.BIdioma_Click();
        EXPECT_NE(TakeMessage(walk, "language dump").find(platform::JoinPath(ownFolder, "TAVOvisualSpanish.LNG")),
                  std::string::npos);
    }

    // The window sets: a save the set file refuses, a delete of a set file
    // that is gone.
    const std::string sets = monitor::WindowSetFilePath();
    std::filesystem::remove(sets);
    std::filesystem::create_directory(sets);
    monitor::FrmGravaConfigForms setDialog(main, false, &main);
    setDialog.show();
    setDialog.findChild<QLineEdit*>("TNom")->setText("Nueva");
    setDialog.findChild<QPushButton*>("BGrava")->click();
    EXPECT_NE(TakeMessage(walk, "set save").find(sets), std::string::npos);
    std::filesystem::remove(sets);
    setDialog.findChild<QPushButton*>("BElimina")->click();
    // The question, then why the set could not go.
    EXPECT_NE(TakeMessage(walk, "set delete", 2).find(sets), std::string::npos);

    // The editor: an open and a save that fail, a declaration out of range,
    // a print that cannot start.
    shell::FrmEditor* editor = main.Editor();
    ASSERT_NE(editor, nullptr);
    const std::string folder = env.SystemFile("prg");
    std::filesystem::create_directory(folder);
    shell::EditorDialogs dialogs;
    dialogs.save = [&](const std::string&, const std::string&) -> std::optional<std::string> {
        return folder + "/gone/P.PRG";
    };
    dialogs.printer = [](QPrinter& printer, bool& selectionOnly) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName("/nonexistent-folder/out.pdf");
        selectionOnly = false;
        return true;
    };
    editor->SetDialogs(dialogs);
    editor->ObraUnPRGQuanJaSapElNom(folder + "/NOEXISTE.PRG");
    EXPECT_NE(TakeMessage(walk, "editor open").find("NOEXISTE.PRG"), std::string::npos);
    editor->findChild<QPlainTextEdit*>("RTPRG")->setPlainText(";[REG_INTEGERS\nGRANDE EQU 40000\n");
    EXPECT_FALSE(editor->GravaPRG(true));
    EXPECT_NE(TakeMessage(walk, "editor save").find("gone/P.PRG"), std::string::npos);
    dialogs.save = [&](const std::string&, const std::string&) -> std::optional<std::string> {
        return folder + "/P.PRG";
    };
    editor->SetDialogs(dialogs);
    EXPECT_TRUE(editor->GravaPRG(true));
    const std::string overflow = TakeMessage(walk, "declaration out of range");
    for (const char* named : {"P.PRG", "2", "40000"}) EXPECT_NE(overflow.find(named), std::string::npos) << named;
    editor->BImprimir_Click();
    EXPECT_NE(TakeMessage(walk, "print").find("P.PRG"), std::string::npos);

    // The front panel: a picture that is not there, then a value that is no number.
    const std::string panel = env.SystemFile("panel.ini");
    env.Write("panel.ini", "[MASCARA M]\r\nIMG-Paneles/NOEXISTE.png|T-0|L-0\r\n"
                           "K-TEXT|C-Hola|COL-rojo|T-1|L-2|H-3|W-4|A-I5|X-0-0|F-Arial|S-8|B-0\r\n");
    {
        monitor::FrmFrontal front(main, "01", "M", panel, folder);
        ASSERT_EQ(messages_.size(), 2u);
        EXPECT_TRUE(walk.KeyedMessage(messages_[0])) << messages_[0];
        EXPECT_NE(messages_[0].find("NOEXISTE.png"), std::string::npos);
        EXPECT_TRUE(walk.KeyedMessage(messages_[1])) << messages_[1];
        EXPECT_NE(messages_[1].find("rojo"), std::string::npos);
        messages_.clear();
    }
}

// The box that says the program INI is missing comes before any language
// is known: its button speaks the designed Spanish like its text.
TEST(WorkstationMissingIniTest, TheBoxButtonIsSpanishLikeItsText) {
    WorkstationEnvironment env;
    ASSERT_TRUE(env.Started());
    std::filesystem::remove(env.SystemFile("Tvisual30.INI"));
    platform::InstallQtTranslations("TAVOvisualEn.LNG");  // what an earlier run of the program may have left
    std::vector<QString> buttons;
    const auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        QMessageBox box(QMessageBox::NoIcon, "TAVOvisual", platform::ToQt(r.text));
        QAbstractButton* ok = box.addButton(QMessageBox::Ok);
        buttons.push_back(ok->text());
        box.show();
        SavePicture(box, "lang_missing_ini.png");
        return platform::MsgAnswer::Ok;
    });
    {
        shell::WorkstationStartup startup([](monitor::MonitorHost&) { return false; });
        (void)core::RunStartup(startup);
    }
    platform::SetMessageHandler(previous);
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.front(), "Aceptar");
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WorkstationMessagesTest,
                         ::testing::Values("TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return platform::LanguageOfFile(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WorkstationLanguageTest,
                         ::testing::Values("TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return platform::LanguageOfFile(info.param);
                         });

}  // namespace
}  // namespace tavo::testing_support
