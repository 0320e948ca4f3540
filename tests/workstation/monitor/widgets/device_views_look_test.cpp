// Every device view as a user sees it, in each shipped language: rendered
// offscreen into a picture (tavo_<window>_<language>.png) and checked for its
// translated title.
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include "tests/support/picture.h"
#include "tests/workstation/monitor/widgets/device_view_fixture.h"
#include "workstation/monitor/widgets/frm_canvi_hora.h"
#include "workstation/monitor/widgets/frm_errores.h"
#include "workstation/monitor/widgets/frm_frontal.h"
#include "workstation/monitor/widgets/frm_nova_dada.h"
#include "workstation/monitor/widgets/frm_nova_form.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

// A set of one window, on registers 0 to 7 of REG_INTEGERS at peripheral 01. The test finds it by
// its caption, Enteros, so a change here has to be made there too.
const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-7|S|Enteros|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

// One row per language: the language file to load, the tag that goes into picture and test names,
// then the title expected of each window.
struct Look {
    const char* file;
    const char* language;
    const char* errores;
    const char* novaDada;
    const char* canviHora;
    const char* novaForm;
    const char* frontal;
};

class DeviceViewsLook : public testing_support::DeviceViewTest, public ::testing::WithParamInterface<Look> {
protected:
    DeviceViewsLook() : DeviceViewTest(kSets, GetParam().file) {}
    // The view and the language make the file name, so "errores" in Spanish gives
    // tavo_errores_ES.png and no language overwrites another. A picture that fails is reported
    // without ending the test, so the later views are still checked.
    void Save(QWidget* window, const char* name) {
        const QString picture = QString("tavo_%1_%2.png").arg(name, GetParam().language);
        EXPECT_TRUE(testing_support::SavePicture(*window, picture)) << picture.toStdString();
    }
};

TEST_P(DeviceViewsLook, EveryViewInTheLanguage) {
    const Look& look = GetParam();
    Activate("Enteros");
    env_.Sim().WithController(1, [](simulator::Controller& c) {
        c.SetLed(2, true);
        c.SetDisplayLine(0, "TAVO36  v1.2");
        c.SetErrorRelay('L', true);
    });
    main_->Trigger("Errores");
    FrmErrores* errors = main_->ErrorRelayWindow();
    ASSERT_TRUE(WaitUntil([&] { return errors->PictureOf(3) == "Err"; }));
    EXPECT_EQ(errors->windowTitle().toStdString(), look.errores);
    // Every relay's name whole, inside the window.
    for (int i = 0; i < 6; ++i) {
        const auto* label = errors->findChild<QLabel*>(QString("LabelErr(%1)").arg(i));
        // A translated name wider than its label would be cut off, so the drawn width of the text
        // is measured against the label.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
        EXPECT_TRUE(errors->rect().contains(label->geometry())) << label->text().toStdString();
    }
    Save(errors, "errores");

    auto* list = Window("Enteros")->findChild<QListWidget*>("LRegistres");
    // Row 2 exists only once the reply has filled the list with at least three lines.
    ASSERT_TRUE(WaitUntil([&] { return list->count() > 2; }));
    list->setCurrentRow(2);
    CurrentValueEditRequest() = {"2", "0", "01", "17-97", "REG_INTEGERS"};
    main_->OpenNewValueDialog(*Window("Enteros"), QPoint(10, 60));
    ASSERT_NE(main_->NewValueDialog(), nullptr);
    EXPECT_EQ(main_->NewValueDialog()->windowTitle().toStdString(), look.novaDada);
    Save(main_->NewValueDialog()->parentWidget(), "novadada");

    // The strings run second, minute, hour, day, month, year and weekday: 09:05:07 on 24/12/26.
    FrmCanviHora clock(*main_, "01", {"7", "5", "9", "24", "12", "26", "3"});
    clock.show();
    EXPECT_EQ(clock.windowTitle().toStdString(), look.canviHora);
    Save(&clock, "canvihora");

    main_->NewValueDialog()->CloseForm();
    Activate("Enteros");
    main_->Trigger("Ventana");
    FrmNovaForm* form = main_->NewWindowDialog();
    ASSERT_NE(form, nullptr);
    auto* models = form->findChild<QComboBox*>("CmbModelo");
    models->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it by hand.
    models->activated(0);
    // findText gives -1 until the entry is in the box. The caption holds a backslash and an n, not
    // a line break.
    ASSERT_TRUE(WaitUntil([&] { return form->findChild<QComboBox*>("CmbTipoRegistro")->findText("E8S8\\n0") != -1; }));
    EXPECT_EQ(form->windowTitle().toStdString(), look.novaForm);
    Save(form, "novaform");

    main_->Trigger("Frontal");
    FrmFrontal* panel = main_->FrontPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return panel->findChild<QLabel*>("LblTEXT(2)")->text().startsWith("TAVO36"); }));
    ASSERT_TRUE(WaitUntil([&] { return panel->findChild<QFrame*>("LED(3)")->property("On").toBool(); }));
    ASSERT_TRUE(WaitUntil([&] { return panel->findChild<QLabel*>("LblTEXT(4)")->text() == "0"; }));
    EXPECT_EQ(panel->windowTitle().toStdString(), look.frontal);
    Save(panel->parentWidget(), "frontal");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages_.empty()) << messages_.front();
}

// The French title is split after \xA9 because a hex escape takes in every hex digit that follows,
// and the "e" of "er" is one. The last argument names each test by its language tag, such as ES.
INSTANTIATE_TEST_SUITE_P(
    Languages, DeviceViewsLook,
    ::testing::Values(Look{"TAVOvisualSp.LNG", "ES", "Errores", "Nuevo Valor", "Cambio de Fecha/Hora",
                           "Generar una nueva ventana", "Panel Frontal"},
                      Look{"TAVOvisualEn.LNG", "EN", "Errors", "New value", "Change date/time", "Create a new window",
                           "Front panel"},
                      Look{"TAVOvisualFr.LNG", "FR", "Erreurs", "Nouvelle valeur", "Changer date/heure",
                           "Cr\xC3\xA9" "er une nouvelle fen\xC3\xAAtre", "Panneau avant"}),
    [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.language); });

}  // namespace
}  // namespace tavo::monitor
