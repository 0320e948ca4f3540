/*
 * Calls QtGuiBridge from a worker thread and checks that the work is done on the user-interface
 * thread. Message and AskSimPin hand an answer back to the worker, while Post leaves a job to run
 * later. The test's own thread is the user-interface thread, so it has to keep processing events
 * while the worker waits for an answer.
 */
#include "tools/common/widgets/qt_gui_bridge.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "tools/common/widgets/cpin.h"
#include "tests/tools/common/widgets/tool_dialogs_fixture.h"

namespace tavo::tools {
namespace {

using QtGuiBridgeTest = ToolDialogsTest;

// Runs `work` on a worker thread and keeps the user-interface thread's
// event loop going until it has finished.
void RunOnWorker(const std::function<void()>& work) {
    // Atomic because the worker writes it while the loop below reads it.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A std::thread destroyed while still joinable ends the program. After the join, callers can
    // read what the work wrote without a lock.
    worker.join();
}

TEST_F(QtGuiBridgeTest, MessageFromWorkerIsShownOnGuiThread) {
    QtGuiBridge bridge;
    QThread* shownOn = nullptr;
    // Replaces the fixture's handler for this test; TearDown puts the earlier one back.
    platform::SetMessageHandler([&](const platform::MessageRequest&) {
        shownOn = QThread::currentThread();
        return platform::MsgAnswer::No;
    });
    // Starts as Ok so that the No checked below can only have come from the handler.
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;
    RunOnWorker([&] {
        platform::MessageRequest request;
        request.text = "Sin respuesta";
        request.buttons = platform::MsgButtons::YesNo;
        answer = bridge.Message(request);
    });
    EXPECT_EQ(shownOn, qApp->thread());
    EXPECT_EQ(answer, platform::MsgAnswer::No);
}

TEST_F(QtGuiBridgeTest, SimPinAskedFromWorkerReturnsTypedDigitsOrNothing) {
    QtGuiBridge bridge;
    for (const bool confirm : {true, false}) {
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            // The dialog opens inside AskSimPin, so the timer keeps looking every 10 ms; ticks
            // that come before it is up find no CPIN and do nothing.
            auto* dialog = qobject_cast<CPIN*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            QTest::keyClicks(dialog->findChild<QLineEdit*>("1002"), "4321");
            QTest::mouseClick(dialog->findChild<QPushButton*>(confirm ? "IDOK" : "IDCANCEL"), Qt::LeftButton);
        });
        answerer.start(10);
        std::optional<std::string> pin;
        RunOnWorker([&] { pin = bridge.AskSimPin(); });
        if (confirm) {
            EXPECT_EQ(pin, std::optional<std::string>("4321"));
        } else {
            // The digits were typed here too, but Cancel discards them and no PIN is returned.
            EXPECT_EQ(pin, std::nullopt);
        }
    }
}

TEST_F(QtGuiBridgeTest, PostedJobRunsLaterOnGuiThread) {
    QtGuiBridge bridge;
    std::atomic<QThread*> ranOn{nullptr};
    RunOnWorker([&] { bridge.Post([&] { ranOn = QThread::currentThread(); }); });
    // The job may still be queued when the worker ends, so one more round of events lets it run
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(ranOn.load(), qApp->thread());
}

}  // namespace
}  // namespace tavo::tools
