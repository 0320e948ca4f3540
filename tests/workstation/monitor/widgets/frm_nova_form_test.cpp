/*
 * Builds new monitoring windows through the dialog and checks the line written to the set file,
 * the window loaded from it and the messages for incomplete input. Open makes a device window
 * current first, since the dialog takes its starting values from it. A model is chosen before a
 * type, because the model fills the list of types and the controller's answer then adds its
 * expansion cards. The refusal tests repeat the checks in three languages by handing another
 * language file to the fixture.
 */
#include "workstation/monitor/widgets/frm_nova_form.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/qt_text.h"
#include "tests/workstation/monitor/widgets/device_view_fixture.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-3|S|Enteros|PRG-PLANTA|E2P-N|/|N\r\n"
    "\r\n";

class FrmNovaFormTest : public testing_support::DeviceViewTest {
protected:
    // The language has to reach the base constructor, so it is a parameter here; the default
    // serves the plain tests, and the parameterized fixture passes its own file.
    explicit FrmNovaFormTest(std::string language = "TAVOvisualSp.LNG") : DeviceViewTest(kSets, std::move(language)) {}
    FrmNovaForm* Open() {
        Activate("Enteros");
        main_->Trigger("Ventana");
        return main_->NewWindowDialog();
    }
    static QLineEdit* Box(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }
    static QComboBox* Combo(QWidget* dialog, const char* name) { return dialog->findChild<QComboBox*>(name); }
    static void Choose(FrmNovaForm* dialog, const char* combo, const QString& text) {
        QComboBox* box = Combo(dialog, combo);
        box->setCurrentIndex(box->findText(text));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // emitted by hand to make the dialog react. A text that is not in the list gives index -1
        // and leaves nothing selected.
        box->activated(box->currentIndex());
    }
};

TEST_F(FrmNovaFormTest, ACardTheControllerReportsBecomesANewWindowOfTheSet) {
    FrmNovaForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The active window's controller and program are the starting point.
    EXPECT_EQ(Box(dialog, "TPeriferic")->text(), "01");
    EXPECT_EQ(Box(dialog, "TNomPRG")->text(), "PLANTA");
    EXPECT_EQ(Combo(dialog, "CmbModelo")->count(), 2);

    Choose(dialog, "CmbModelo", "TAVO36");
    EXPECT_EQ(Box(dialog, "TModel")->text(), "36");
    // The model's own types at once, the card once the controller answered.
    EXPECT_NE(Combo(dialog, "CmbTipoRegistro")->findText("REG_RELAYS"), -1);
    // The type that describes error relays belongs to the model but is not offered for a window.
    EXPECT_EQ(Combo(dialog, "CmbTipoRegistro")->findText("RELESERROR"), -1);
    // The escaped backslash makes this the literal text E8S8\n0, with no line break in it; the
    // same text serves as type, title and caption.
    ASSERT_TRUE(WaitUntil([&] { return Combo(dialog, "CmbTipoRegistro")->findText("E8S8\\n0") != -1; }));
    // 01 + 17 + 00 + 84 + 01 = 0x9D
    EXPECT_TRUE(SimulatorReceived("/01170084019D;"));
    auto* slotList = dialog->findChild<QListWidget*>("LRegAmpliacions");
    ASSERT_EQ(slotList->count(), 1);
    // 132 is 0x84, the register asked for in the telegram above.
    EXPECT_EQ(slotList->item(0)->text(), "132-3");

    Choose(dialog, "CmbTipoRegistro", "E8S8\\n0");
    // The card covers 16 registers, 1000 to 1015, saved as 8-8 in the line below; the second list
    // of the window then shows 8 of them.
    EXPECT_EQ(Box(dialog, "TRegDown")->text(), "1000");
    EXPECT_EQ(Box(dialog, "TRegUp")->text(), "1015");
    // With no title typed, the chosen type supplies one.
    EXPECT_EQ(Box(dialog, "TCaption")->text(), "E8S8\\n0");
    QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    // The whole line is searched up to its line end, so controller, program and the default place
    // and size are checked together with the card's own fields.
    EXPECT_NE(env_.Bytes("TvisualDef.INI").find("36|P01|T0|L0|H2000|W2000|REG_Relays-1000-1015|S|E8S8\\n0|PRG-PLANTA|E2P-N|8-8|S\r\n"),
              std::string::npos)
        << env_.Bytes("TvisualDef.INI");
    // The set is loaded again with the new window, and the dialog stays.
    FrmDades* card = Window("E8S8\\n0");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return testing_support::ListLines(card, "LRegistresAux").size() == 8; }));

    // The same title again gets its first I.
    QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    EXPECT_EQ(Box(dialog, "TCaption")->text(), "E8S8\\n0 I");
    EXPECT_NE(Window("E8S8\\n0 I"), nullptr);
}

TEST_F(FrmNovaFormTest, RefusalsAndTheTypingRules) {
    FrmNovaForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Box(dialog, "TPeriferic")->clear();
    Choose(dialog, "CmbModelo", "TAVO72");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], core::MessageLabels::Shared().Text("LblDeAsNuPe"));
    // A refused model leaves no trace: neither the model box nor the list of types is filled.
    EXPECT_EQ(Box(dialog, "TModel")->text(), "");
    EXPECT_EQ(Combo(dialog, "CmbTipoRegistro")->count(), 0);

    QTest::keyClicks(Box(dialog, "TPeriferic"), "2x");
    EXPECT_EQ(Box(dialog, "TPeriferic")->text(), "2");
    Choose(dialog, "CmbModelo", "TAVO72");
    Choose(dialog, "CmbTipoRegistro", "REG_INTEGERS");
    EXPECT_EQ(Box(dialog, "TRegDown")->text(), "100");
    EXPECT_EQ(Box(dialog, "TRegUp")->text(), "110");
    QTest::keyClicks(Box(dialog, "TCaption"), "Uno|Dos");
    // The bar separates the fields of a line in the set file, so a title containing one would
    // shift all fields after it.
    EXPECT_EQ(Box(dialog, "TCaption")->text(), "UnoDos");
    Box(dialog, "TCaption")->clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], core::MessageLabels::Shared().Text("LblFaTiVe"));
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"), kSets);
}

TEST_F(FrmNovaFormTest, TheDiagnosticListsAnswerTheirKeysWhicheverControlHasTheFocus) {
    FrmNovaForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    auto* cards = dialog->findChild<QListWidget*>("LDadesAmpliacions");
    auto* slotView = dialog->findChild<QListWidget*>("LRegAmpliacions");
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // The controls include both buttons and both combo boxes, which handle keys of their own; the
    // shortcut has to work from each.
    for (const char* name : {"TCaption", "CmbModelo", "CmbTipoRegistro", "ChkMonitoritzar", "ChkRefrescoPorClick",
                             "BCrearNovaForm", "BCancelar"}) {
        auto* control = dialog->findChild<QWidget*>(name);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_J, keys);
        EXPECT_TRUE(cards->isVisible() && slotView->isVisible()) << name;
        // The same keys hide the lists again, so every control starts the round with them hidden.
        QTest::keyClick(control, Qt::Key_J, keys);
        EXPECT_TRUE(cards->isHidden() && slotView->isHidden()) << name;
    }
    EXPECT_TRUE(dialog->isVisible()) << "no key closed the dialog";
}

// One language file and the three texts expected from it. The pointers refer to string literals,
// which live as long as the program.
struct Refusal {
    const char* file;
    const char* peripheral;
    const char* model;
    const char* type;
};

// What Accept says of a window without peripheral, model or type, in each
// shipped language: each missing choice by name, and nothing written.
class FrmNovaFormRefusalTest : public FrmNovaFormTest, public ::testing::WithParamInterface<Refusal> {
protected:
    // The test framework sets the parameter before it constructs the fixture, so GetParam can
    // already be used here.
    FrmNovaFormRefusalTest() : FrmNovaFormTest(GetParam().file) {}
    void Accept(FrmNovaForm* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    }
};

TEST_P(FrmNovaFormRefusalTest, AcceptNamesWhatIsMissingAndWritesNothing) {
    const Refusal& r = GetParam();
    FrmNovaForm* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    Box(dialog, "TPeriferic")->clear();
    QTest::keyClicks(Box(dialog, "TCaption"), "Motores");
    Accept(dialog);
    ASSERT_EQ(messages_.size(), 1u);
    // The missing choices share one message, one to a line, always in the order peripheral, model,
    // type.
    EXPECT_EQ(messages_[0], std::string(r.peripheral) + "\r\n" + r.model + "\r\n" + r.type);

    QTest::keyClicks(Box(dialog, "TPeriferic"), "02");
    Choose(dialog, "CmbModelo", "TAVO36");
    Accept(dialog);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], r.type);

    // A type of the model chosen before does not carry over to another.
    Choose(dialog, "CmbTipoRegistro", "REG_INTEGERS");
    // Both models have a REG_INTEGERS, so keeping the old choice would look plausible; the type
    // must still be chosen again, because its register range depends on the model.
    Choose(dialog, "CmbModelo", "TAVO72");
    Accept(dialog);
    ASSERT_EQ(messages_.size(), 3u);
    EXPECT_EQ(messages_[2], r.type);
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"), kSets);
    EXPECT_EQ(Window("Motores"), nullptr);

    Choose(dialog, "CmbTipoRegistro", "REG_INTEGERS");
    Accept(dialog);
    // The count stays at 3: the complete window is accepted without another message.
    EXPECT_EQ(messages_.size(), 3u);
    // The typed title survives every change of model and type, and 100-110 is the range this model
    // proposes for the type.
    EXPECT_NE(env_.Bytes("TvisualDef.INI").find("72|P02|T0|L0|H2000|W2000|REG_INTEGERS-100-110|S|Motores|"),
              std::string::npos)
        << env_.Bytes("TvisualDef.INI");
    EXPECT_NE(Window("Motores"), nullptr);
}

// Accented letters are written as single bytes. Some literals are split after \xE9 because a hex
// escape takes every hex digit that follows, and the c and e of "cessaire" would be read as part
// of it.
INSTANTIATE_TEST_SUITE_P(
    Languages, FrmNovaFormRefusalTest,
    ::testing::Values(Refusal{"TAVOvisualSp.LNG", "Debe asignar un n\xFAmero de perif\xE9rico", "Debe elegir un modelo",
                              "Debe elegir un tipo de registro"},
                      Refusal{"TAVOvisualEn.LNG", "A peripheral number is required", "A model is required",
                              "A register type is required"},
                      Refusal{"TAVOvisualFr.LNG", "Un num\xE9ro de p\xE9riph\xE9rique est n\xE9" "cessaire",
                              "Un mod\xE8le est n\xE9" "cessaire", "Un type de registre est n\xE9" "cessaire"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        // "TAVOvisual" is 10 characters long, so the two after it name the language:
        // TAVOvisualSp.LNG gives Sp. Test name suffixes must be unique and may not contain the dot
        // of the file name.
        return std::string(info.param.file).substr(10, 2);
    });

}  // namespace
}  // namespace tavo::monitor
