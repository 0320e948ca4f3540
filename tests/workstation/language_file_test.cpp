/*
 * Checks the path of a language text from file bytes to what the user sees. ReadLanguageLines
 * picks one window's lines out of the text and turns each into an assignment, in file order;
 * ApplyLanguageLines then looks up the named child objects of a form and sets their texts. Errors
 * come back as results that test true on success, and assignments read or applied before an error
 * stay in force. The last test sends a file to the message labels instead of a form.
 */
#include "workstation/core/language_file.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

// Lines of several windows; only FrmComm's concern these tests.
const char* const kFile =
    "MDITAVOvisual.MSalir->&Exit\r\n"
    "FrmComm.->Link window\r\n"
    "FrmComm.LblSpeed->Speed\\nbaud\r\n"
    "FrmComm.BEnvioManual->Send typed telegram$TP\r\n"
    "FrmComm.LblTEXT(3)->Third\r\n"
    "FrmComm.LblTEXT(->Zeroth\r\n"
    "frmcomm.LblSpeed->ignored, other case\r\n"
    "FrmComm.Toolbar1.Grabar->Record\r\n"
    "FrmComm.Toolbar1.Grabar->Record the line$TP\r\n"
    "FrmComm.Toolbar1.Grabar->Records every telegram$DP\r\n"
    "FrmComm.Toolbar1.Grabar.Dia->Day file\r\n";

// Of the eleven lines in kFile nine remain: the main window's line and the lower-case "frmcomm"
// line drop out, since window names match by case.
TEST(LanguageFileTest, ReadsTheLinesOfOneWindow) {
    const LanguageLines lines = ReadLanguageLines(kFile, "FrmComm");
    ASSERT_TRUE(lines.error);
    // Has to be an ASSERT: the checks below index up to a[8].
    ASSERT_EQ(lines.assignments.size(), 9u);
    const auto& a = lines.assignments;
    // An empty control name stands for the window itself.
    EXPECT_EQ(a[0].control, "");
    EXPECT_EQ(a[0].text, "Link window");
    // The file holds a backslash and an "n", which the reader turns into a real CR LF.
    EXPECT_EQ(a[1].text, "Speed\r\nbaud");
    EXPECT_EQ(a[2].target, LanguageTarget::ToolTip);
    EXPECT_EQ(a[2].text, "Send typed telegram");
    EXPECT_EQ(a[3].control, "LblTEXT");
    EXPECT_EQ(a[3].index, 3);
    EXPECT_EQ(a[4].index, 0) << "a control name with \"(\" and no number reads index 0";
    // Three lines share the key Grabar, and the ending alone picks the target: none for the
    // caption, $TP for the tool tip, $DP for the description. A further name after the key, as in
    // Grabar.Dia, addresses a menu item.
    EXPECT_EQ(a[5].target, LanguageTarget::ToolbarCaption);
    EXPECT_EQ(a[5].buttonKey, "Grabar");
    EXPECT_EQ(a[6].target, LanguageTarget::ToolbarToolTip);
    EXPECT_EQ(a[6].text, "Record the line");
    EXPECT_EQ(a[7].target, LanguageTarget::ToolbarDescription);
    EXPECT_EQ(a[8].target, LanguageTarget::ToolbarMenuItem);
    EXPECT_EQ(a[8].menuKey, "Dia");
}

TEST(LanguageFileTest, ALineWithoutADotNoLongerEndsTheFile) {
    // The blank line and the remark are both passed over, so the one assignment comes from the
    // third line.
    const LanguageLines lines = ReadLanguageLines("\r\nremark without a dot\r\nFrmComm.->Link\r\n", "FrmComm");
    EXPECT_TRUE(lines.error);
    ASSERT_EQ(lines.assignments.size(), 1u);
}

TEST(LanguageFileTest, ALineOfTheWindowWithoutArrowStopsIt) {
    const LanguageLines lines = ReadLanguageLines("FrmComm.->Link\r\nFrmComm.LblSpeed Speed\r\nFrmComm.->Late\r\n", "FrmComm");
    EXPECT_FALSE(lines.error);
    // Only "Link" is kept; "Late" is well formed but comes after the stop.
    ASSERT_EQ(lines.assignments.size(), 1u);
}

TEST(LanguageFileTest, AppliesCaptionsToolTipsAndToolbarTextsByName) {
    QWidget form;
    form.setObjectName("FrmComm");
    auto* speed = new QLabel("Velocidad", &form);
    speed->setObjectName("LblSpeed");
    auto* send = new QPushButton("Enviar", &form);
    send->setObjectName("BEnvioManual");
    for (int i : {0, 3}) {
        auto* element = new QLabel(&form);
        // The lookup goes by object name, so elements need the form "LblTEXT(3)".
        element->setObjectName(QString::fromStdString(ControlArrayName("LblTEXT", i)));
    }
    auto* toolbar = new QToolBar(&form);
    toolbar->setObjectName("Toolbar1");
    auto* record = new QAction(toolbar);
    record->setObjectName("Grabar");
    auto* day = new QAction(record);
    day->setObjectName("Dia");

    ASSERT_TRUE(ApplyLanguageLines(form, ReadLanguageLines(kFile, "FrmComm").assignments));
    EXPECT_EQ(form.windowTitle(), "Link window");
    EXPECT_EQ(speed->text(), "Speed\r\nbaud");
    EXPECT_EQ(send->toolTip(), "Send typed telegram");
    // A $TP line leaves the button's caption alone.
    EXPECT_EQ(send->text(), "Enviar");
    EXPECT_EQ(form.findChild<QLabel*>("LblTEXT(3)")->text(), "Third");
    EXPECT_EQ(form.findChild<QLabel*>("LblTEXT(0)")->text(), "Zeroth");
    EXPECT_EQ(record->text(), "Record");
    EXPECT_EQ(record->toolTip(), "Record the line");
    EXPECT_EQ(record->statusTip(), "Records every telegram");
    EXPECT_EQ(day->text(), "Day file");
}

TEST(LanguageFileTest, AnUnknownControlStopsTheWindowWhereItStands) {
    QWidget form;
    form.setObjectName("FrmComm");
    auto* speed = new QLabel("Velocidad", &form);
    speed->setObjectName("LblSpeed");
    const auto lines = ReadLanguageLines("FrmComm.->Link\r\nFrmComm.LblNada->x\r\nFrmComm.LblSpeed->Speed\r\n", "FrmComm");
    const platform::Result applied = ApplyLanguageLines(form, lines.assignments);
    EXPECT_FALSE(applied);
    EXPECT_EQ(applied.errorNumber, 730);
    // Nothing is rolled back: the title set before the unknown name stays, and the valid LblSpeed
    // line after it is not reached.
    EXPECT_EQ(form.windowTitle(), "Link");
    EXPECT_EQ(speed->text(), "Velocidad");
}

TEST(LanguageFileTest, AMissingFileIsReportedAsFileNotFound) {
    QWidget form;
    form.setObjectName("FrmComm");
    EXPECT_EQ(ApplyLanguageFile(form, "/nonexistent/Tvisual_XX.LNG").errorNumber, 53);
}

TEST(LanguageFileTest, TranslatesMessageTextsThroughTheEditorsLabels) {
    MessageLabels labels;
    const std::string path = std::string(TAVO_WORKSTATION_FIXTURES) + "/messages.LNG";
    ASSERT_TRUE(ApplyLanguageToMessages(path, labels));
    EXPECT_EQ(labels.Text("LblModemListo"), "Modem ready");
    EXPECT_EQ(labels.Text("LblCancelarCierre"), "Cannot close\r\nwhile a tool runs.");
    // A fresh MessageLabels supplies the built-in text to compare with.
    EXPECT_EQ(labels.Text("LblModemColgado"), MessageLabels().Text("LblModemColgado")) << "untranslated texts stay";
}

}  // namespace
}  // namespace tavo::core
