// The compiler's report to the workstation, through the real libTavoDll.so
// on a block of the test's own.
#include "tools/compiler/app/compile_result_reporter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/message_box.h"
#include "tests/shared_state/isolated_state.h"

namespace tavo::compiler {
namespace {

using platform::SharedStateLibrary;

// Both sides of the report meet in one block here: workstation_ plays the workstation, while each
// test loads a library of its own for the reporter. The state is applied before the first load, so
// the library already finds the test's block.
class CompileResultReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), SharedStateLibrary::LoadStatus::Loaded);
        // The handler answers at once, so no box waits for a user, and it captures this, so
        // TearDown has to put the previous one back before the fixture goes.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& request) {
            messages_.push_back(request);
            return platform::MsgAnswer::Ok;
        });
    }
    void TearDown() override { platform::SetMessageHandler(previous_); }

    shared_state::testing::IsolatedState state_;
    // The workstation's side of the block.
    SharedStateLibrary workstation_{TAVO_DLL_PATH};
    std::vector<platform::MessageRequest> messages_;
    platform::MessageHandler previous_;
};

TEST_F(CompileResultReporterTest, StoresPendingAtBindAndTheResultTheWorkstationAskedFor) {
    struct Case {
        short monitor;
        bool ok;
        short stored;
        bool closes;
    };
    // The values combine bits: 3 is 1 + 2, started and asked to close, and 7 adds the loader's 4.
    // Only a good compile under both 1 and 2 makes Notify return true; without 1, as in 2 and 0,
    // the pending value from Bind stays.
    const Case cases[] = {
        {1, true, ResultOk, false},     {1, false, ResultFailed, false},
        {3, true, ResultOk, true},      {3, false, ResultFailed, false},
        {7, true, ResultOk, true},      // the loader's bit changes nothing here
        {2, true, ResultPending, false},  // unattended without started: nothing reported
        {0, false, ResultPending, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "monitor " << c.monitor << " ok " << c.ok);
        workstation_.SetTavoVisual(c.monitor);
        // Something else is stored first, so finding ResultPending afterwards proves that Bind
        // wrote it.
        workstation_.SetTComp(9);
        // Each round needs a new reporter, because one that has reported stays silent.
        SharedStateLibrary library(TAVO_DLL_PATH);
        CompileResultReporter reporter(library);
        reporter.Bind();
        EXPECT_EQ(workstation_.GetTComp(), ResultPending);
        EXPECT_EQ(reporter.Notify(c.ok), c.closes);
        EXPECT_EQ(workstation_.GetTComp(), c.stored);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CompileResultReporterTest, ReportsOnlyOncePerRun) {
    workstation_.SetTavoVisual(3);
    SharedStateLibrary library(TAVO_DLL_PATH);
    CompileResultReporter reporter(library);
    reporter.Bind();
    EXPECT_TRUE(reporter.Notify(true));
    // Closing the dialog after a good compile must not turn it into a failure.
    reporter.NotifyIfUnreported();
    EXPECT_FALSE(reporter.Notify(false));
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
}

TEST_F(CompileResultReporterTest, ADialogGoingAwayUnreportedCountsAsFailed) {
    workstation_.SetTavoVisual(1);
    SharedStateLibrary library(TAVO_DLL_PATH);
    CompileResultReporter reporter(library);
    reporter.Bind();
    // No Notify came before, so the result still owed is reported here as a failure.
    reporter.NotifyIfUnreported();
    EXPECT_EQ(workstation_.GetTComp(), ResultFailed);
}

TEST_F(CompileResultReporterTest, WithoutTheLibraryRunsAloneSilently) {
    workstation_.SetTavoVisual(3);
    workstation_.SetTComp(9);
    SharedStateLibrary library("/nonexistent/libTavoDll.so");
    CompileResultReporter reporter(library);
    // A failed load is no error for the user: no message, no report, and Notify(true) returns
    // false although 3 asks for the close.
    reporter.Bind();
    EXPECT_FALSE(reporter.Bound());
    EXPECT_FALSE(reporter.Notify(true));
    reporter.NotifyIfUnreported();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(workstation_.GetTComp(), 9);
}

TEST_F(CompileResultReporterTest, ALibraryWithoutSetTCompIsNamedAndLeftAlone) {
    workstation_.SetTavoVisual(3);
    workstation_.SetTComp(9);
    SharedStateLibrary library(PARTIAL_TAVO_DLL_PATH);
    CompileResultReporter reporter(library);
    reporter.Bind();
    // Asserted rather than expected, since the next lines index the first message.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Funciones en TavoDll no encontradas");
    EXPECT_EQ(messages_[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(messages_[0].icon, platform::MsgIcon::None);
    EXPECT_FALSE(reporter.Bound());
    EXPECT_FALSE(reporter.Notify(true));
    EXPECT_EQ(workstation_.GetTComp(), 9);
}

}  // namespace
}  // namespace tavo::compiler
