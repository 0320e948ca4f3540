/*
 * Shows a FrmComm window over a running link engine and a simulated controller, and checks both
 * directions: what the engine records must reach the window's lists, and the window's controls
 * must act on the engine. Lines come in through polling or straight from AddManualReply, and the
 * window takes them over later, on its own refresh, so list contents are awaited with WaitUntil.
 * Effects on the engine, such as a queued telegram or a started recording, are checked right after
 * the click. The fixture queues one cyclic read but does not start polling; a test that needs it
 * calls Load first.
 */
#include "workstation/core/widgets/frm_comm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolButton>

#include <filesystem>

#include "tests/support/picture.h"
#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/screen_refresh.h"

namespace tavo::core::testing {
namespace {

const std::string kA = ReadTelegram("05", 0x10, 8);

class FrmCommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Gives the engine a telegram to poll once a test calls Load.
        engine->Lists().AppendCyclic(Entry(kA, "W1"));
        form = std::make_unique<FrmComm>(*engine);
        form->show();
    }
    void TearDown() override {
        // The window was built on *engine, which belongs to the base fixture, so it has to go
        // before that fixture is taken down.
        form.reset();
        LinkTest::TearDown();
    }
    void Press(QWidget* target, Qt::KeyboardModifiers modifiers) {
        // sendEvent delivers the key at once, without the event loop, so a caller can check the
        // effect on its next line. The key stays J and just the modifiers vary.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_J, modifiers, "J");
        QApplication::sendEvent(target, &press);
    }
    std::unique_ptr<FrmComm> form;
};

TEST_F(FrmCommTest, ShowsTheDialogueAndTheCycleTimeAsPollingGoesOn) {
    // Kept from cycle to cycle, each cycle opening with a dated separator.
    form->ChkAcumula->setChecked(true);
    engine->Load(nullptr);
    ASSERT_TRUE(WaitForTelegrams(3));
    // Telegrams counted at the simulator may not have been drawn yet, so the rows are awaited
    // separately. Four of them cover the separator and the exchange read below.
    ASSERT_TRUE(WaitUntil([&] { return form->LXivato->count() >= 4; }));
    EXPECT_TRUE(form->LXivato->item(0)->text().startsWith(QString(25, '-')));
    EXPECT_TRUE(form->LXivato->item(1)->text().startsWith(QString::fromStdString("F > " + kA + "/0597")));
    EXPECT_TRUE(form->LCommOut->item(0)->text().startsWith("----"));
    EXPECT_EQ(form->LCommOut->item(1)->text().toStdString(), "(fixes)" + kA);
    EXPECT_TRUE(form->LblSpeed->text().endsWith("s."));
}

TEST_F(FrmCommTest, AFastLineIsDrawnInTheTraceAtAPaceTheEyeFollowsAndEndsWithEveryTelegram) {
    form->ChkAcumula->setChecked(true);
    int batches = 0;
    // rowsInserted fires once per inserted block, however many rows it holds, so this counts
    // redraws and not lines.
    QObject::connect(form->LXivato->model(), &QAbstractItemModel::rowsInserted, form.get(), [&] { ++batches; });
    QElapsedTimer polled;
    polled.start();
    engine->Load(nullptr);
    RunEventsFor(1500);
    (void)comm.SetPortOpen(false);
    // Taken after the port is closed and before events run again, so it spans the whole time in
    // which the counted batches could arrive.
    const qint64 ms = polled.elapsed();
    const std::size_t telegrams = sim.Log().size();
    // Many telegrams, few redraws: the trace caught up on its own ticks.
    ASSERT_GE(telegrams, 15u);
    // At one redraw per refresh period, ms / period of them fit, with two more as slack for the
    // ends of the interval. Were the period 100 ms, a run of 1500 ms would allow 17.
    EXPECT_LE(batches, ms / kLinkWindowRefreshMs + 2) << telegrams << " telegrams";
    // Once the line is quiet the trace shows every line the engine kept.
    const auto& lines = engine->TraceLines(Trace::LXivato).Lines();
    ASSERT_TRUE(WaitUntil([&] { return form->LXivato->count() == static_cast<int>(lines.size()); }));
    int row = 0;
    for (const auto& line : lines) EXPECT_EQ(form->LXivato->item(row++)->text().toStdString(), line);
}

TEST_F(FrmCommTest, QueuesTheManualTelegramWithItsChecksumWhenAsked) {
    engine->Load(nullptr);
    form->TSurtComManual->setText("/0517000002");
    form->ChkCheckSum->setChecked(true);
    form->BEnvioManual->click();
    form->ChkCheckSum->setChecked(false);
    form->TSurtComManual->setText("/051700000330;");
    form->BEnvioManual->click();
    ASSERT_TRUE(WaitForTelegrams(3));
    auto got = Received();
    // The manual telegrams must stand at positions 1 and 2, in click order: one telegram goes out
    // before them, and no cyclic read may come between the two.
    EXPECT_EQ(got[1], protocol::AddChecksum("/0517000002"));
    EXPECT_EQ(got[2], "/051700000330;");
}

TEST_F(FrmCommTest, ADoubleClickedTraceLineCanBeSentAgain) {
    engine->Load(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return form->LCommOut->count() >= 1; }));
    // The trace of sent telegrams carries its mode; copy a sent line itself.
    form->LXivato->addItem(QString::fromStdString(kA));
    form->LXivato->setCurrentRow(form->LXivato->count() - 1);
    // Emitting the signal stands in for the mouse; the handler gets the item just as from a real
    // double click.
    emit form->LXivato->itemDoubleClicked(form->LXivato->currentItem());
    EXPECT_EQ(form->TSurtComManual->text().toStdString(), kA);
    form->BEnvioManual->click();
    // This test runs no events between the click and this check, so the new entry is still queued,
    // at index 1 behind the one already there.
    ASSERT_EQ(engine->Lists().OneShotQueue.size(), 2u);
    EXPECT_EQ(engine->Lists().OneShotQueue[1].Telegram, kA);
}

TEST_F(FrmCommTest, CtrlShiftAltJTogglesTheSentTelegramTraceAndNothingLessDoes) {
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The cases run in order on one window. The three incomplete pairs must leave the trace
    // hidden, as it starts; the full chord then shows it, and pressed again hides it.
    const std::pair<Qt::KeyboardModifiers, bool> cases[] = {
        {Qt::ShiftModifier | Qt::ControlModifier, false},
        {Qt::ControlModifier | Qt::AltModifier, false},
        {Qt::ShiftModifier | Qt::AltModifier, false},
        {all, true},
        {all, false},
    };
    for (const auto& [modifiers, visible] : cases) {
        Press(form->TSurtComManual, modifiers);  // seen by the window before the control
        EXPECT_EQ(form->LCommOut->isVisible(), visible);
    }
}

TEST_F(FrmCommTest, CancellingTheRecordingDialogLeavesTheBoxClear) {
    // An empty path is how the chooser reports a cancelled dialog. click() ticks the box before
    // its handler acts, so the cancel has to untick it again.
    form->SetFileChooser([] { return std::string(); });
    form->ChkGravaElDialeg->click();
    EXPECT_FALSE(form->ChkGravaElDialeg->isChecked());
    EXPECT_FALSE(engine->Recording());

    const std::string chosen = (std::filesystem::temp_directory_path() / "linea.LEC").string();
    form->SetFileChooser([&] { return chosen; });
    form->ChkGravaElDialeg->click();
    EXPECT_TRUE(form->ChkGravaElDialeg->isChecked());
    // The chosen path is kept on the box itself, in its Tag property.
    EXPECT_EQ(form->ChkGravaElDialeg->property("Tag").toString().toStdString(), chosen);
    EXPECT_TRUE(engine->Recording());

    form->ChkGravaElDialeg->click();
    EXPECT_FALSE(engine->Recording());
}

TEST_F(FrmCommTest, ClosingOnlyMinimisesUntilTheProgramCloses) {
    QCloseEvent refused;
    // Sending the event, instead of calling close(), leaves its accepted flag readable here and
    // does not hide the window by itself.
    QApplication::sendEvent(form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(form->isMinimized());
    form->SetClosing(true);
    QCloseEvent accepted;
    QApplication::sendEvent(form.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

TEST_F(FrmCommTest, ItsCloseBoxInTheMainWindowMinimisesItsFrame) {
    QMdiArea area;
    area.resize(800, 600);
    // The frame takes ownership of the widget, so the fixture must let go of it or it would be
    // deleted twice. TearDown then resets an empty pointer.
    FrmComm* child = form.release();
    QMdiSubWindow* frame = area.addSubWindow(child);
    area.show();
    frame->show();
    // A frame asks its inner widget to close first, so the child's refusal makes close() return
    // false and keeps the frame.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    child->SetClosing(true);
    EXPECT_TRUE(frame->close());
}

TEST_F(FrmCommTest, ShowsAManualReplyLineWholeOnDoubleClickAndClearsTheList) {
    engine->AddManualReply("/0517000001XX; (El TAVO no responde !!)");
    ASSERT_TRUE(WaitUntil([&] { return form->LEntraCommManual->count() == 1; }));
    form->LEntraCommManual->setCurrentRow(0);
    emit form->LEntraCommManual->itemDoubleClicked(form->LEntraCommManual->item(0));
    EXPECT_EQ(messages, std::vector<std::string>{"/0517000001XX; (El TAVO no responde !!)"});
    form->BEsborraEntraCommManual->click();
    EXPECT_TRUE(WaitUntil([&] { return form->LEntraCommManual->count() == 0; }));
}

// A fast line brings lines far quicker than a screen shows them: the
// window takes them in one go per refresh, in order, kept to the capacity,
// and a clear among them leaves only what came after it.
TEST_F(FrmCommTest, CatchesUpWithABurstOfLinesInOneGo) {
    const int capacity = static_cast<int>(LinkEngine::kTraceCapacity);
    for (int i = 0; i < capacity + 500; ++i) engine->AddManualReply("line " + std::to_string(i));
    // No events have run since the loop began, so the window has had no refresh and the list must
    // still be empty.
    EXPECT_EQ(form->LEntraCommManual->count(), 0) << "the list was laid out line by line";
    ASSERT_TRUE(WaitUntil([&] { return form->LEntraCommManual->count() > 0; }));
    ASSERT_EQ(form->LEntraCommManual->count(), capacity);
    // With capacity + 500 lines the 500 oldest, 0 to 499, fall out; the last one is numbered
    // capacity + 499.
    EXPECT_EQ(form->LEntraCommManual->item(0)->text().toStdString(), "line 500");
    EXPECT_EQ(form->LEntraCommManual->item(capacity - 1)->text().toStdString(), "line " + std::to_string(capacity + 499));

    for (int i = 0; i < 3; ++i) engine->AddManualReply("more " + std::to_string(i));
    // The count stays at capacity, so it cannot tell that the new lines arrived; the last row's
    // text can. Three more lines push out three, moving the first from 500 to 503.
    ASSERT_TRUE(WaitUntil([&] { return form->LEntraCommManual->item(capacity - 1)->text() == "more 2"; }));
    EXPECT_EQ(form->LEntraCommManual->count(), capacity);
    EXPECT_EQ(form->LEntraCommManual->item(0)->text().toStdString(), "line 503");

    engine->AddManualReply("before the clear");
    engine->ClearManualReplies();
    engine->AddManualReply("after 1");
    engine->AddManualReply("after 2");
    ASSERT_TRUE(WaitUntil([&] { return form->LEntraCommManual->count() == 2; }));
    EXPECT_EQ(form->LEntraCommManual->item(0)->text().toStdString(), "after 1");
    EXPECT_EQ(form->LEntraCommManual->item(1)->text().toStdString(), "after 2");

    // Starting again with the same first line and another second: the first
    // row is left as it stands, the second reads anew.
    QListWidgetItem* first = form->LEntraCommManual->item(0);
    engine->ClearManualReplies();
    engine->AddManualReply("after 1");
    engine->AddManualReply("changed");
    // The list goes from two rows to two rows, so the wait is on the text.
    ASSERT_TRUE(WaitUntil([&] { return form->LEntraCommManual->item(1)->text() == "changed"; }));
    EXPECT_EQ(form->LEntraCommManual->count(), 2);
    // Comparing pointers shows that the row's item was kept; equal text alone would also fit a
    // rebuilt one.
    EXPECT_EQ(form->LEntraCommManual->item(0), first);
    EXPECT_EQ(first->text().toStdString(), "after 1");
}

TEST_F(FrmCommTest, RendersForALook) {
    simulator::Faults faults;
    // The spoiled checksum is what puts text into the event box that is awaited below.
    faults.badChecksum = true;
    faults.replies = 1;
    sim.SetFaults(5, faults);
    form->ChkAcumula->setChecked(true);
    engine->Load(nullptr);
    form->TSurtComManual->setText("/0517000001");
    form->ChkCheckSum->setChecked(true);
    form->LCommOut->setVisible(true);
    engine->AddManualReply("/051700000119;->/05970000000000B3;");
    ASSERT_TRUE(WaitUntil([&] { return !form->RTEventsPort->toPlainText().isEmpty() && form->LXivato->count() > 1; }));
    EXPECT_TRUE(form->RTEventsPort->toPlainText().contains(QString::fromUtf8("Error de CheckSUM")));
    // Saved for a person to look at; this test compares it with nothing.
    testing_support::SavePicture(*form, "frm_comm.png");
}

}  // namespace
}  // namespace tavo::core::testing
