/*
 * Works the ConexReset dialog through its widgets, found by object name, with the texts of the
 * language file that the fixture loads. Cancelling reaches the dialog's user through a shared
 * atomic flag, which is cleared as the dialog hides.
 */
#include "tools/common/widgets/conex_reset.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/tools/common/widgets/tool_dialogs_fixture.h"

namespace tavo::tools {
namespace {

using ConexResetTest = ToolDialogsTest;

TEST_F(ConexResetTest, ShowsItsTextsAndTheCountOnlyWhenRefreshed) {
    ConexReset dialog;
    dialog.show();
    // The file holds this title in Windows-1252, so the match also shows that it was converted for
    // Qt.
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Conexión"));
    EXPECT_EQ(dialog.findChild<QLabel*>("1028")->text(), QString("Apague y encienda el controlador"));
    EXPECT_EQ(dialog.findChild<QLabel*>("1029")->text(), QString("Peticiones enviadas:"));
    auto* count = dialog.findChild<QLabel*>("1015");
    EXPECT_EQ(count->text(), QString());
    dialog.ResetCount = std::string("2");
    EXPECT_EQ(count->text(), QString()) << "the label follows the count only when refreshed";
    dialog.ShowResetCount();
    EXPECT_EQ(count->text(), QString("2"));
    Snapshot(dialog, "tavo_conex_reset");
}

TEST_F(ConexResetTest, CancelClearsResetModeAndHides) {
    // Declared before the dialog, so that it outlives the pointer the dialog keeps to it.
    std::atomic<bool> resetMode{true};
    ConexReset dialog;
    dialog.ResetModeFlag = &resetMode;
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
    EXPECT_FALSE(resetMode.load());
    EXPECT_FALSE(dialog.isVisible());
    // Hidden, not destroyed: the loader shows it again on its next reset.
    resetMode = true;
    // Escape must have the same effect as the button; the flag was set again first, or the check
    // below would pass without it.
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(resetMode.load());
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace tavo::tools
