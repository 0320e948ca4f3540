// What a user sees of the first start at the main window's default size:
// every window start-up opens in view, none over another, and the client
// area scrolls to a window a set puts beyond it.
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/widgets/qt_translations.h"
#include "tests/support/picture.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;

// Runs once per language file, because captions of other lengths need other widths and could push
// a control out of view.
class StartupLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StartupLayoutTest, EveryWindowOfTheFirstStartIsInViewAndFree) {
    testing_support::WorkstationEnvironment env(GetParam(), true);
    ASSERT_TRUE(env.Started());
    std::vector<std::string> messages;
    const auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        return platform::MsgAnswer::Ok;
    });
    // Loads a named set directly in place of a choice by the user, so start-up runs through
    // without waiting for anyone.
    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    MDITAVOvisual& main = *startup.MainWindow();
    EXPECT_EQ(main.size(), QSize(1024, 700));
    // Frame positions are relative to the viewport, so its rect and the frames' geometries can be
    // compared directly.
    QWidget* area = main.MdiArea()->viewport();

    std::vector<QMdiSubWindow*> frames;
    for (QMdiSubWindow* frame : main.MdiArea()->subWindowList()) {
        // Windows that are loaded but hidden take up no room and are left out of the count.
        if (frame->isVisible()) frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 4u) << "the three windows of the set and the link window";
    for (QMdiSubWindow* frame : frames) {
        const std::string name = frame->widget()->windowTitle().toStdString();
        EXPECT_TRUE(area->rect().contains(frame->geometry())) << name;
        for (QMdiSubWindow* other : frames) {
            if (other == frame) continue;
            // Frames may touch: intersects needs at least one shared pixel, so one that ends at x
            // = 99 and one that starts at x = 100 pass.
            EXPECT_FALSE(frame->geometry().intersects(other->geometry())) << name;
        }
    }
    // What the link window is used by, whole and in view.
    core::FrmComm* link = startup.LinkWindow();
    for (QWidget* control : std::initializer_list<QWidget*>{link->TSurtComManual, link->ChkCheckSum, link->BEnvioManual,
                                                          link->BEsborraEntraCommManual, link->LEntraCommManual,
                                                          link->LXivato, link->RTEventsPort, link->LblSpeed}) {
        // Control positions are relative to their parent, so each is first translated to the
        // viewport. A control that is cut off at one edge fails as well as one wholly outside.
        const QRect shown(control->mapTo(area, QPoint(0, 0)), control->size());
        EXPECT_TRUE(area->rect().contains(shown)) << control->objectName().toStdString();
        // The minimum hint grows with the text, so this catches a caption too long for its control
        // in one of the languages.
        EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
    }
    EXPECT_FALSE(main.MdiArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(main.MdiArea()->verticalScrollBar()->isVisible());
    // The condition is never true, so this spends the full 1.5 seconds handling events.
    WaitUntil([] { return false; }, 1500);  // the demo's values in the windows
    testing_support::SavePicture(
        main, QString::fromStdString("tavo_first_start_" + platform::LanguageOfFile(GetParam()) + ".png"));

    // A window beyond the area: the area scrolls to it.
    auto* floats = qobject_cast<QMdiSubWindow*>(monitor::FindMonitoringWindow(main, "Floats P02")->parentWidget());
    const QPoint home = floats->pos();
    // Beyond the right and the bottom edge at once, so that both scroll bars are needed.
    floats->move(area->width() + 100, area->height() + 100);
    // The area updates its scroll bars while events are handled, so the test waits for them
    // instead of checking at once.
    EXPECT_TRUE(WaitUntil([&] {
        return main.MdiArea()->horizontalScrollBar()->isVisible() && main.MdiArea()->verticalScrollBar()->isVisible();
    }));
    floats->move(home);
    EXPECT_TRUE(WaitUntil([&] {
        return !main.MdiArea()->horizontalScrollBar()->isVisible() && !main.MdiArea()->verticalScrollBar()->isVisible();
    }));
    // Start-up and the moves must not have raised a message. The handler answered Ok to each, so
    // one would otherwise pass unseen.
    EXPECT_EQ(messages, std::vector<std::string>{});
    platform::SetMessageHandler(previous);
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, StartupLayoutTest,
                         ::testing::Values("TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Names each run after its language, so a failure tells which file
                             // caused it.
                             return platform::LanguageOfFile(info.param);
                         });

}  // namespace
}  // namespace tavo::shell
