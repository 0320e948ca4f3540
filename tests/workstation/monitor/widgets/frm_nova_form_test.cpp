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
    FrmNovaFormTest() : DeviceViewTest(kSets) {}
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
    EXPECT_EQ(Combo(dialog, "CmbTipoRegistro")->findText("RELESERROR"), -1);
    ASSERT_TRUE(WaitUntil([&] { return Combo(dialog, "CmbTipoRegistro")->findText("E8S8\\n0") != -1; }));
    // 01 + 17 + 00 + 84 + 01 = 0x9D
    EXPECT_TRUE(SimulatorReceived("/01170084019D;"));
    auto* slotList = dialog->findChild<QListWidget*>("LRegAmpliacions");
    ASSERT_EQ(slotList->count(), 1);
    EXPECT_EQ(slotList->item(0)->text(), "132-3");

    Choose(dialog, "CmbTipoRegistro", "E8S8\\n0");
    EXPECT_EQ(Box(dialog, "TRegDown")->text(), "1000");
    EXPECT_EQ(Box(dialog, "TRegUp")->text(), "1015");
    EXPECT_EQ(Box(dialog, "TCaption")->text(), "E8S8\\n0");
    QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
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
    EXPECT_EQ(Box(dialog, "TModel")->text(), "");
    EXPECT_EQ(Combo(dialog, "CmbTipoRegistro")->count(), 0);

    QTest::keyClicks(Box(dialog, "TPeriferic"), "2x");
    EXPECT_EQ(Box(dialog, "TPeriferic")->text(), "2");
    Choose(dialog, "CmbModelo", "TAVO72");
    Choose(dialog, "CmbTipoRegistro", "REG_INTEGERS");
    EXPECT_EQ(Box(dialog, "TRegDown")->text(), "100");
    EXPECT_EQ(Box(dialog, "TRegUp")->text(), "110");
    QTest::keyClicks(Box(dialog, "TCaption"), "Uno|Dos");
    EXPECT_EQ(Box(dialog, "TCaption")->text(), "UnoDos");
    Box(dialog, "TCaption")->clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>("BCrearNovaForm"), Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], core::MessageLabels::Shared().Text("LblFaTiVe"));
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"), kSets);
}

}  // namespace
}  // namespace tavo::monitor
