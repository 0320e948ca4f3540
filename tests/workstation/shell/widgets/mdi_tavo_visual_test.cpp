/*
 * Drives a real main window through its menu items, toolbar and setters and checks the captions,
 * panels, check marks and enabled states that result. The fixture gives the window a settings
 * folder of its own, modem and workstation flags that the tests write directly, and a message
 * handler that records each text and answers Ok. Most checks read the window without showing it;
 * the closing, drop-down and keyboard tests show it first, and the last two of these wait until it
 * is exposed before sending input. The lock-key logic is also tested alone, without a window.
 */
#include "workstation/shell/widgets/mdi_tavo_visual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/message_box.h"
#include "tests/support/picture.h"
#include "workstation/core/message_labels.h"

namespace tavo::shell {
namespace {

// A main window without link engine: what it does by itself.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("tavo_main_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Set before the settings store is created, so that the store finds the test's folder and
        // not the user's own configuration.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        settings_ = std::make_unique<platform::SettingsStore>("Tvisual30");
        MDITAVOvisual::Context context;
        context.programIniPath = (dir_ / "Tvisual30.INI").string();
        context.settings = settings_.get();
        context.modem = &modem_;
        context.flags = &flags_;
        context.waitLoopActive = [this] { return waitLoop_; };
        main_ = std::make_unique<MDITAVOvisual>(context);
        main_->MDIForm_Load();
        // Installed after MDIForm_Load, so messages_ holds only what the test itself causes.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override {
        // The installed handler captures the fixture, so the earlier one is put back before the
        // fixture goes away.
        platform::SetMessageHandler(previous_);
        main_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Reads the state the action really has. LogicalEnabled, used in other tests, reads the state
    // the item is meant to have, which can be on while the action is still off for want of a
    // command handler.
    bool Enabled(const char* name) { return main_->Item(name)->isEnabled(); }

    std::filesystem::path dir_;
    std::unique_ptr<platform::SettingsStore> settings_;
    core::ModemFlags modem_;
    core::WorkstationFlags flags_;
    bool waitLoop_ = false;
    std::unique_ptr<MDITAVOvisual> main_;
    std::vector<std::string> messages_;
    platform::MessageHandler previous_;
};

TEST_F(MainWindowTest, StartsWithTheDesignedStates) {
    EXPECT_EQ(main_->windowTitle(), "TAVOvisual [ver 2.0.1]");
    EXPECT_FALSE(Enabled("MGuardarPRG"));
    EXPECT_TRUE(main_->Item("MBarraEstado")->isChecked());
    // For an action, isVisible reads its own flag, so this holds although the window has not been
    // shown.
    EXPECT_FALSE(main_->Item("Colgar")->isVisible());
    EXPECT_FALSE(main_->ChkSoloEtiquetas()->isChecked());
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  --:--:--");
    // actions() counts separators along with the buttons, so adding either one changes this
    // number.
    EXPECT_EQ(main_->findChild<QToolBar*>("Toolbar1")->actions().size(), 25);
    // Windows that come later keep their commands off; the window-set dialog is here.
    EXPECT_TRUE(Enabled("MGuardarMonitorizacion"));
    EXPECT_TRUE(Enabled("Plantilla"));
    EXPECT_FALSE(Enabled("M_TCOMP"));
    EXPECT_TRUE(Enabled("MAcercaDe"));
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(main_->Item("MPRG" + std::to_string(k))->isVisible());
}

TEST_F(MainWindowTest, ConnectionStateShowsOnPanelButtonAndMenu) {
    main_->VisualizaConexion(false);
    // The button is down while there is no connection: false gives checked with image 14, true
    // gives unchecked with image 15.
    EXPECT_TRUE(main_->Item("Conex")->isChecked());
    EXPECT_EQ(main_->Item("Conex")->property("Image").toInt(), 14);
    EXPECT_FALSE(main_->Panel("RxTx")->isEnabled());
    EXPECT_TRUE(main_->WorkingWithoutConnection());
    // The menus are updated by this separate call, which takes the state left by
    // VisualizaConexion; that is why it is repeated after each change.
    main_->VisualizaMenusConexion();
    for (const char* name : {"MReiniciar", "MFechaHora", "MRelesError", "MLeeNombre", "Reset", "Errores"}) {
        EXPECT_FALSE(main_->LogicalEnabled(name)) << name;
    }

    main_->VisualizaConexion(true);
    EXPECT_FALSE(main_->Item("Conex")->isChecked());
    EXPECT_EQ(main_->Item("Conex")->property("Image").toInt(), 15);
    EXPECT_TRUE(main_->Panel("RxTx")->isEnabled());
    EXPECT_FALSE(main_->WorkingWithoutConnection());
    main_->VisualizaMenusConexion();
    for (const char* name : {"MReiniciar", "MFechaHora", "MRelesError", "MLeeNombre", "Reset", "Errores"}) {
        EXPECT_TRUE(main_->LogicalEnabled(name)) << name;
    }
    EXPECT_FALSE(main_->LogicalEnabled("MGuardarBD")) << "no database mode read yet";
    EXPECT_FALSE(main_->LogicalEnabled("MCompilarEnviar")) << "no editor active";

    bool editorActive = true;
    // The argument is passed by reference and corrected: it goes in as true and comes back false.
    // The call also turns MLeeNombre off although the link is up.
    main_->VisualizarMenuEditor(editorActive);
    EXPECT_FALSE(editorActive) << "the editor is not visible";
    EXPECT_FALSE(main_->LogicalEnabled("MLeeNombre"));
}

TEST_F(MainWindowTest, SignalFieldsShowInCaptionAndStatusBar) {
    main_->SetWindowSetName("Linea1");
    EXPECT_EQ(main_->windowTitle(), "TAVOvisual [Linea1]");
    // A reading runs from seconds to minutes to hours. Each part goes into the field with its
    // index, but the panel changes only when the first three are all there, so two parts fill
    // TRellotge(1) and leave the dashes.
    main_->SetClockReading({"7", "5"});
    EXPECT_EQ(main_->Field("TRellotge(1)")->text(), "5");
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  --:--:--") << "a reading without its hour";
    // Single digits are padded: 7, 5 and 9 become 09:05:07. The later parts only reach their
    // fields.
    main_->SetClockReading({"7", "5", "9", "24", "12", "7", "1"});
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  09:05:07");
    EXPECT_EQ(main_->Field("TRellotge(6)")->text(), "1");
    main_->SetClockReading({"", "6", "10"});
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  09:05:07") << "no seconds";
    // Text that is not a number is shown as it came: "6" is padded to 06, while "x" stays a single
    // character.
    main_->SetClockReading({"x", "6", "10"});
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  10:06:x");
}

TEST_F(MainWindowTest, LabelsOnlyToggleMovesCheckButtonAndMenuTogether) {
    // Switched on from the toolbar and off from the menu, to prove that both entries and the check
    // box share one state. Image 10 goes with on, 9 with off.
    main_->Trigger("Etiquetas");
    EXPECT_TRUE(main_->ChkSoloEtiquetas()->isChecked());
    EXPECT_TRUE(main_->Item("Etiquetas")->isChecked());
    EXPECT_EQ(main_->Item("Etiquetas")->property("Image").toInt(), 10);
    EXPECT_TRUE(main_->Item("MEtiquetas")->isChecked());
    main_->Item("MEtiquetas")->trigger();
    EXPECT_FALSE(main_->ChkSoloEtiquetas()->isChecked());
    EXPECT_EQ(main_->Item("Etiquetas")->property("Image").toInt(), 9);
}

TEST_F(MainWindowTest, StatusBarToggleEmptiesTheLinePanelWithoutEditor) {
    main_->Panel("Linea")->setText("Lin.: 4");
    main_->Item("MBarraEstado")->trigger();
    EXPECT_FALSE(main_->Item("MBarraEstado")->isChecked());
    // isHidden tells that the bar itself was hidden. isVisible would be false here in any case,
    // because the main window is not shown.
    EXPECT_TRUE(main_->statusBar()->isHidden());
    EXPECT_TRUE(main_->Panel("Linea")->text().isEmpty());
}

TEST_F(MainWindowTest, RefusesToCloseWhileAModemLineADialogueWithTheModemOrAToolIsActive) {
    struct Case {
        // A pointer to member lets each row name its flag, which the loop sets on a freshly
        // cleared modem_. The row that sets both the line flag and the tool expects the modem
        // message alone: the modem is looked at first, and a refusal gives one message.
        bool core::ModemFlags::*modem;  // the one modem flag set, or none
        bool tool;
        const char* label;  // the one message expected, or none
    } cases[] = {
        {&core::ModemFlags::ModemDialling, false, "LblCancelarCierreModem"},
        {&core::ModemFlags::ModemLineUp, true, "LblCancelarCierreModem"},
        {&core::ModemFlags::ModemHangUpRunning, false, "LblCancelarCierreModem"},
        // A question to the SIM.
        {&core::ModemFlags::ModemCommandMode, false, "LblCancelarCierreModem"},
        {nullptr, true, "LblCancelarCierre"},
        {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        modem_ = {};
        if (c.modem) modem_.*c.modem = true;
        flags_.ToolRunning = c.tool;
        // Cleared for each case, because a close that goes through sets it and would hide what the
        // next one does.
        flags_.Closing = false;
        messages_.clear();
        // Shown each time, so that being visible after close() proves the refusal and being hidden
        // proves the close.
        main_->show();
        main_->close();
        if (c.label) {
            EXPECT_EQ(messages_, (std::vector<std::string>{core::MessageLabels::Shared().Text(c.label)})) << c.label;
            EXPECT_TRUE(main_->isVisible());
            EXPECT_FALSE(flags_.Closing);
        } else {
            EXPECT_TRUE(messages_.empty());
            EXPECT_FALSE(main_->isVisible());
            EXPECT_TRUE(flags_.Closing);
        }
    }
}

TEST_F(MainWindowTest, ExitWhileAToolRunsSaysSoOnce) {
    flags_.ToolRunning = true;
    main_->show();
    main_->Trigger("MSalir");
    // The count is the point here: a check in the exit command and another in the close it leads
    // to would give two messages.
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(main_->isVisible());
    flags_.ToolRunning = false;
    main_->Trigger("MSalir");
    EXPECT_FALSE(main_->isVisible());
}

TEST_F(MainWindowTest, RecentProgramItemsShowTheStoredPaths) {
    // The newest path takes the first place and pushes the others down: after A and then B, item 1
    // shows B, item 2 shows A, and item 3 stays hidden.
    main_->ShowRecentPrograms("/prg/A.PRG");
    main_->ShowRecentPrograms("/prg/B.PRG");
    EXPECT_TRUE(main_->Item("MPRG1")->isVisible());
    EXPECT_EQ(main_->Item("MPRG1")->text(), "/prg/B.PRG");
    EXPECT_EQ(main_->Item("MPRG2")->text(), "/prg/A.PRG");
    EXPECT_FALSE(main_->Item("MPRG3")->isVisible());
}

TEST_F(MainWindowTest, ToolbarButtonsStartEnabledAndTakeTheirCommandStates) {
    for (const char* key : {"Editor", "Frontal", "Plantilla", "Ventana", "Etiquetas", "Especiales", "Herramientas",
                            "FechaHora", "Reset", "Puerto", "Conex", "Errores"}) {
        EXPECT_TRUE(main_->LogicalEnabled(key)) << key;
    }
    EXPECT_TRUE(Enabled("Especiales"));
    EXPECT_TRUE(Enabled("Herramientas"));
    // A command that arrives later takes its item's state: on for a button,
    // off while the link keeps the item off.
    bool clicked = false;
    main_->SetCommandHandler("Ventana", [&clicked] { clicked = true; });
    EXPECT_TRUE(Enabled("Ventana"));
    main_->Item("Ventana")->trigger();
    EXPECT_TRUE(clicked);
    main_->VisualizaConexion(false);
    main_->VisualizaMenusConexion();
    // Giving Reset a command must not enable it while the link keeps it off. Once the connection
    // is back, it comes on without the command being set again.
    main_->SetCommandHandler("Reset", [] {});
    EXPECT_FALSE(Enabled("Reset"));
    main_->VisualizaConexion(true);
    main_->VisualizaMenusConexion();
    EXPECT_TRUE(Enabled("Reset"));
}

// The erase commands and the tools are one plain click away: the click
// opens the button's menu, and a click on an entry runs its command.
TEST_F(MainWindowTest, DropDownButtonsOpenTheirMenuOnAPlainClick) {
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    auto* toolbar = main_->findChild<QToolBar*>("Toolbar1");
    ASSERT_NE(toolbar, nullptr);
    struct Case {
        const char* button;
        std::vector<std::string> entries;
        const char* chosen;
    } cases[] = {
        {"Especiales", {"RAM", "Datos", "RAMyBD", "Setup"}, "Datos"},
        {"Herramientas", {"TAVOset", "TAVOcom", "TAVOsend"}, "TAVOcom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::string ran;
        for (const std::string& entry : c.entries) {
            // The entry's name is copied into the handler, since the loop variable is gone by the
            // time the menu runs the command.
            main_->SetCommandHandler(entry, [&ran, entry] { ran = entry; });
        }
        // The toolbar makes its own button for an action, and the click has to land on that
        // widget.
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(main_->Item(c.button)));
        ASSERT_NE(button, nullptr);
        std::vector<std::string> shown;
        // Tells that the timer has run, even if it found no menu; in that case the empty list
        // fails the comparison below.
        bool looked = false;
        // The menu runs its own loop while it is open; it is read and
        // answered from inside that loop.
        QTimer::singleShot(300, [&] {
            looked = true;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction* entry : menu->actions()) shown.push_back(entry->objectName().toStdString());
            testing_support::SavePicture(*menu, QString("tavo_main_menu_%1.png").arg(c.button));
            QAction* chosen = menu->findChild<QAction*>(c.chosen);
            // An entry need not be a child of the menu that lists it, so the main window is asked
            // when the menu does not know it.
            if (chosen == nullptr) chosen = main_->Item(c.chosen);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        });
        // A click, not a press held for a second.
        QTest::mouseClick(button, Qt::LeftButton);
        // If the click returned early, this keeps events running until the timer has fired. The
        // timer's function refers to locals of this pass, so the test must not move on before it.
        ASSERT_TRUE(QTest::qWaitFor([&looked] { return looked; }, 3000));
        EXPECT_EQ(shown, c.entries);
        EXPECT_EQ(ran, c.chosen);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

TEST(KeyboardLocksTest, KeysToggleAndPlainLettersTellTheCapsLock) {
    KeyboardLocks locks;
    using Key = KeyboardLocks::Key;
    // Press returns whether a lock state changed. Insert turns on and gives true; "5" has no upper
    // or lower case and gives false; "A" without Shift turns caps lock on and gives true.
    EXPECT_TRUE(locks.Press(Key::Insert, "", false));
    EXPECT_TRUE(locks.insert);
    EXPECT_FALSE(locks.Press(Key::Other, "5", false));
    EXPECT_TRUE(locks.Press(Key::Other, "A", false)) << "a capital without Shift: caps lock is on";
    EXPECT_FALSE(locks.Press(Key::Other, "a", true)) << "Shift inverts: no conclusion drawn";
    EXPECT_TRUE(locks.Press(Key::CapsLock, "", false));
    // The key toggles what the letter "A" had led to, so caps lock goes from on to off. Insert is
    // left alone.
    EXPECT_FALSE(locks.capsLock);
    EXPECT_TRUE(locks.insert);
}

TEST_F(MainWindowTest, InsertAndCapsLockPanelsFollowTheKeyboard) {
    main_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    // Keys are sent to the window and not to a chosen widget, so they take the usual route to
    // whatever has the focus.
    QWindow* window = main_->windowHandle();
    EXPECT_EQ(main_->Panel("Ins")->text(), "INS");
    // The panel's text stays "INS"; being enabled or greyed is what shows the lock.
    EXPECT_FALSE(main_->Panel("Ins")->isEnabled());
    EXPECT_FALSE(main_->Panel("Mayus")->isEnabled());
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_TRUE(main_->Panel("Ins")->isEnabled());
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_TRUE(main_->Panel("Mayus")->isEnabled());
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_FALSE(main_->Panel("Ins")->isEnabled());
    EXPECT_TRUE(main_->Panel("Mayus")->isEnabled());
}

}  // namespace
}  // namespace tavo::shell
