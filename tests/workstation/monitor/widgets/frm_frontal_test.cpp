/*
 * Drives the front-panel window against simulated controllers and checks what it shows, what its
 * keys send and which reads it leaves behind. The fixture loads kSets, and a test makes a device
 * window current before it triggers "Frontal", because the panel serves the controller that is
 * current at that moment. The panel's share of the polling is followed through the cyclic list,
 * where its telegrams are told apart by their origin.
 */
#include "workstation/monitor/widgets/frm_frontal.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

#include "tests/workstation/monitor/widgets/device_view_fixture.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-3|S|Enteros36|PRG-/|E2P-N|/|N\r\n"
    "72|P02|T0|L3700|H3000|W3600|REG_INTEGERS-100-103|S|Enteros72|PRG-/|E2P-N|/|N\r\n"
    // Peripheral 02 taken for a TAVO36: the current model stays the same.
    "36|P02|T3100|L0|H3000|W3600|REG_INTEGERS-100-103|S|Otro36|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class FrmFrontalTest : public testing_support::DeviceViewTest {
protected:
    FrmFrontalTest() : DeviceViewTest(kSets) {}
    FrmFrontal* OpenFor(const std::string& caption) {
        Activate(caption);
        main_->Trigger("Frontal");
        return main_->FrontPanel();
    }
    int FrontalEntries() {
        int n = 0;
        // rfind with position 0 can only match at the very start, so this is a prefix test; the
        // resulting bool adds 0 or 1.
        for (const core::TelegramEntry& e : Lists().CyclicList) n += e.Origin.rfind("FRONTAL", 0) == 0;
        return n;
    }
};

TEST_F(FrmFrontalTest, ThePanelShowsLedsTextsAndTheDisplayLive) {
    env_.Sim().WithController(1, [](simulator::Controller& c) {
        c.SetLed(1, true);  // register 501
        // 0xFFFE is 65534 unsigned, and read as a signed 16-bit value 65534 - 65536 = -2, the text
        // expected below.
        c.Set("REG_INTEGERS", 100, 0xFFFE);
        c.SetDisplayLine(1, "MARCHA");
    });
    FrmFrontal* panel = OpenFor("Enteros36");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_EQ(panel->findChild<QLabel*>("LblPeriferico")->text(), "01");
    EXPECT_FALSE(panel->findChild<QLabel*>("ImgTAVO")->pixmap().isNull());
    // Two display lines, one register, one run of eight LEDs.
    EXPECT_EQ(FrontalEntries(), 4);
    // The widget names count from 1 while the LEDs count from 0, so LED(2) is register 501 and
    // LED(1) is register 500.
    auto* on = panel->findChild<QFrame*>("LED(2)");
    auto* off = panel->findChild<QFrame*>("LED(1)");
    ASSERT_TRUE(on && off);
    // Waiting for the lit LED first gives the next check its meaning: before a read arrives, an
    // unlit LED proves nothing.
    ASSERT_TRUE(WaitUntil([&] { return on->property("On").toBool(); }));
    EXPECT_FALSE(off->property("On").toBool());
    EXPECT_TRUE(WaitUntil([&] { return panel->findChild<QLabel*>("LblTEXT(4)")->text() == "-2"; }));
    EXPECT_TRUE(WaitUntil([&] { return panel->findChild<QLabel*>("LblTEXT(3)")->text().startsWith("MARCHA"); }));
}

TEST_F(FrmFrontalTest, KeysGoToThePanelsControllerWhicheverWindowIsActive) {
    FrmFrontal* panel = OpenFor("Enteros36");
    ASSERT_NE(panel, nullptr);
    // Another controller of the same model becomes the current one: the
    // panel stays, and so does the controller it serves.
    Activate("Otro36");
    ASSERT_EQ(main_->Field("TPeriferic")->text(), "02");
    ASSERT_EQ(main_->FrontPanel(), panel);
    QLabel* key = panel->findChild<QLabel*>("LblTECLA(2)");
    ASSERT_NE(key, nullptr);
    QTest::mouseClick(key, Qt::LeftButton);
    std::vector<int> pressed;
    ASSERT_TRUE(WaitUntil([&] {
        env_.Sim().WithController(1, [&](simulator::Controller& c) { pressed = c.PressedKeys(); });
        return !pressed.empty();
    }));
    // The whole vector is compared, so a second press or another key's register would fail as
    // well.
    EXPECT_EQ(pressed, std::vector<int>{601});
}

TEST_F(FrmFrontalTest, AnotherModelRebuildsThePanelAndClosingRemovesItsReads) {
    ASSERT_NE(OpenFor("Enteros36"), nullptr);
    Activate("Enteros72");
    ASSERT_TRUE(WaitUntil([&] { return main_->FrontPanel() && main_->FrontPanel()->Peripheral() == "02"; }));
    // Fetched again after the change of model, since the pointer from OpenFor belongs to the
    // earlier panel.
    FrmFrontal* panel = main_->FrontPanel();
    // The TAVO72's LEDs 500-503 and 510: two runs, and one register.
    EXPECT_EQ(FrontalEntries(), 3);
    EXPECT_NE(panel->findChild<QFrame*>("LED(5)"), nullptr);
    EXPECT_EQ(panel->findChild<QFrame*>("LED(6)"), nullptr);
    qobject_cast<QMdiSubWindow*>(panel->parentWidget())->close();
    // The reads must be gone as soon as close() returns, whereas the panel pointer may take a few
    // turns of the event loop to become null.
    EXPECT_EQ(FrontalEntries(), 0);
    EXPECT_NE(CyclicEntry("Enteros36"), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return main_->FrontPanel() == nullptr; }));
}

}  // namespace
}  // namespace tavo::monitor
