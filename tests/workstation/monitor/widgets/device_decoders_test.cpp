#include "workstation/monitor/widgets/device_decoders.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>

#include "platform/qt_text.h"
#include "tests/workstation/monitor/widgets/device_view_fixture.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_errores.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

// A TAVO36 at 01 seen as itself and as a TAVO72, and the TAVO72 at 02.
const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-3|S|Enteros36|PRG-/|E2P-N|/|N\r\n"
    "72|P01|T0|L3700|H3000|W3600|REG_INTEGERS-0-3|S|Equivocado|PRG-/|E2P-N|/|N\r\n"
    "72|P02|T3100|L0|H3000|W3600|REG_INTEGERS-100-103|S|Enteros72|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class DeviceDecodersTest : public testing_support::DeviceViewTest {
protected:
    DeviceDecodersTest() : DeviceViewTest(kSets) {
        // The TAVO36's error relays with a mask of three letters only.
        std::string ini = env_.Bytes("Tvisual30.INI");
        const std::string line = "RELESERROR-16-/-200-BDOLAS";
        ini.replace(ini.find(line), line.size(), "RELESERROR-16-/-200-BDO");
        env_.Write("Tvisual30.INI", ini);
    }
    std::string Version(const std::string& caption) {
        return Window(caption)->findChild<QLineEdit*>("TVersio")->text().toStdString();
    }
};

TEST_F(DeviceDecodersTest, IdentityRepliesShowTheVersionAndFlagAnotherModel) {
    ASSERT_TRUE(WaitUntil([&] { return !Version("Enteros36").empty() && !Version("Equivocado").empty(); }));
    EXPECT_EQ(Version("Enteros36"), "T36-v1.2");
    // The window expects a TAVO72 at 01; it stays monitored all the same.
    EXPECT_EQ(Version("Equivocado"), "(Err)T36-v1.2");
    EXPECT_FALSE(CyclicEntry("Equivocado")->NotMonitored);
    EXPECT_TRUE(WaitUntil([&] { return Version("Enteros72") == "T72-v1.2"; }));
}

TEST_F(DeviceDecodersTest, AManualTelegramAndItsReplyGoToTheManualList) {
    QListWidget* list = startup_->LinkWindow()->LEntraCommManual;
    list->clear();
    Engine().QueueManualTelegram("/0110", true);
    ASSERT_TRUE(WaitUntil([&] { return list->count() > 0; }));
    // 01 + 10 = 11; the reply: 01 + 90 + 36 + 12 + 00 = D9.
    EXPECT_EQ(list->item(0)->text(), "/011011;->/0190361200D9;");
}

TEST_F(DeviceDecodersTest, AnIdentityQueryAfterBadRepliesStopsPollingOnlyWhenTheModelMatches) {
    // The queries the engine queues after repeated invalid replies (its own
    // tests show when it does).
    ASSERT_TRUE(WaitUntil([&] { return !Version("Enteros72").empty() && !Version("Equivocado").empty(); }));
    for (const char* caption : {"Enteros72", "Equivocado"}) {
        core::TelegramEntry query;
        query.Telegram = std::string(caption) == "Enteros72" ? "/021012;" : "/011011;";
        query.Origin = core::kOriginIdentityAfterBadReplies;
        query.Caption = caption;
        Lists().AppendOneShot(query);
    }
    FrmDades* window = Window("Enteros72");
    ASSERT_TRUE(WaitUntil([&] { return CyclicEntry("Enteros72")->NotMonitored; }));
    EXPECT_TRUE(window->ErrorShown());
    EXPECT_EQ(platform::FromQt(window->findChild<QLabel*>("LblError")->text()),
              core::MessageLabels::Shared().Text("LblMasDe3"));
    // Another model answered: only the mark, the window is still polled.
    testing_support::RunEventsFor(300);
    EXPECT_EQ(Version("Equivocado"), "(Err)T36-v1.2");
    EXPECT_FALSE(CyclicEntry("Equivocado")->NotMonitored);
    EXPECT_FALSE(Window("Equivocado")->ErrorShown());
}

TEST_F(DeviceDecodersTest, TheClockReadFillsTheClockFieldsAndTheStatusPanel) {
    env_.Sim().WithController(1, [](simulator::Controller& c) {
        c.SetClock({7, 5, 9, 24, 12, 7, 1}, std::chrono::steady_clock::now(), false);
    });
    Activate("Enteros36");
    QLineEdit* hours = main_->Field("TRellotge(2)");
    ASSERT_TRUE(WaitUntil([&] { return hours->text() == "9" && main_->Field("TRellotge(6)")->text() == "1"; }));
    EXPECT_EQ(main_->Field("TRellotge(0)")->text(), "7");
    EXPECT_EQ(main_->Field("TRellotge(3)")->text(), "24");
    EXPECT_EQ(main_->Field("TRellotge(5)")->text(), "7");
    // The panel follows the seconds: the next second brings it up to date.
    env_.Sim().WithController(1, [](simulator::Controller& c) {
        c.SetClock({8, 5, 9, 24, 12, 7, 1}, std::chrono::steady_clock::now(), false);
    });
    EXPECT_TRUE(WaitUntil([&] { return main_->Panel("FechaHora")->text().endsWith("09:05:08"); }));
}

TEST_F(DeviceDecodersTest, RelaysTheMaskLeavesOutStayUnknownAndCountAsActive) {
    Activate("Enteros36");
    FrmErrores* errors = main_->ErrorRelayWindow();
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->isHidden());
    ASSERT_TRUE(WaitUntil([&] { return errors->Texts()[0] == "255"; }));
    EXPECT_EQ(errors->Texts(), (RelayTexts{"255", "0", "0", "", "", ""}));
    // Hidden: no picture set but the question marks.
    EXPECT_EQ(errors->PictureOf(0), "Inicial");
    EXPECT_EQ(errors->PictureOf(3), "Interrogante");
    EXPECT_EQ(main_->Item("Errores")->property("Image").toInt(), 13);

    main_->Trigger("Errores");
    EXPECT_TRUE(errors->isVisible());
    EXPECT_TRUE(main_->Item("MRelesError")->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return errors->PictureOf(0) == "Ok"; }));
    EXPECT_EQ(errors->PictureOf(2), "Ok");
    EXPECT_EQ(errors->PictureOf(5), "Interrogante");
}

}  // namespace
}  // namespace tavo::monitor
