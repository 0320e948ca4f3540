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
    EXPECT_EQ(main_->Panel("FechaHora")->text(), "Reloj Equipo  09:05:07");
}

// Both controllers' clocks stand at the same reading, so whichever the
// window activated at start-up made current is the one read.
class StatusClockTest : public testing_support::DeviceViewTest {
protected:
    StatusClockTest() : DeviceViewTest(kSets) { SetClocks({9, 0, 12}); }
    void SetClocks(const simulator::ClockFields& fields) {
        for (int peripheral : {1, 2}) {
            env_.Sim().WithController(peripheral, [&](simulator::Controller& c) {
                c.SetClock(fields, std::chrono::steady_clock::now(), false);
            });
        }
    }
    // The panel once the reading with these seconds has been decoded. The
    // clocks stand still, so a panel built from a mixed reading would stay so.
    std::string PanelOnceRead(int seconds) {
        const QString wanted = QString::number(seconds);
        if (!WaitUntil([&] { return main_->Field("TRellotge(0)")->text() == wanted; })) return "no reading";
        return Panel();
    }
    std::string Panel() { return main_->Panel("FechaHora")->text().toStdString(); }
};

TEST_F(StatusClockTest, ThePanelShowsOnlyWholeReadings) {
    EXPECT_EQ(PanelOnceRead(9), "Reloj Equipo  12:00:09") << "the first reading";
    const struct {
        simulator::ClockFields before, after;
        const char* shown;
    } cases[] = {
        {{59, 1, 12}, {3, 2, 12}, "Reloj Equipo  12:02:03"},  // minute roll-over
        {{58, 59, 12}, {2, 0, 13}, "Reloj Equipo  13:00:02"},  // hour roll-over
        {{10, 1, 12}, {30, 45, 10}, "Reloj Equipo  10:45:30"},  // a clock set
    };
    for (const auto& c : cases) {
        SetClocks(c.before);
        ASSERT_NE(PanelOnceRead(c.before.second), "no reading");
        SetClocks(c.after);
        EXPECT_EQ(PanelOnceRead(c.after.second), c.shown);
        testing_support::RunEventsFor(300);
        EXPECT_EQ(Panel(), c.shown) << "later replies of the same reading";
    }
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
