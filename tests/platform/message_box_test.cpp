/*
 * Checks how messages and beeps reach handlers that can be replaced at run time, and what answers
 * when none is installed. The handlers are shared by the whole process, and some here hold
 * references to a test's local variables, so the fixture removes them after each test. A handler
 * gets the text byte for byte, while the console gets it converted to UTF-8.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavo::platform {
namespace {

// Puts the default handlers back whatever a test installed.
class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetMessageHandler(nullptr);
        SetBeepHandler(nullptr);
    }
};

TEST_F(MessageBoxTest, HandlerSeesTheRequestAndItsAnswerIsReturned) {
    std::vector<MessageRequest> seen;
    SetMessageHandler([&seen](const MessageRequest& r) {
        seen.push_back(r);
        // No is not the answer given without a handler, which for YesNo is Yes, so getting it back
        // shows that the handler decided.
        return MsgAnswer::No;
    });
    EXPECT_EQ(ShowMessage("\xBF" "Llamar ahora?", "TAVOvisual", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "\xBF" "Llamar ahora?");
    EXPECT_EQ(seen[0].title, "TAVOvisual");
    EXPECT_EQ(seen[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(seen[0].icon, MsgIcon::Question);
}

TEST_F(MessageBoxTest, WithoutHandlerTheMessageGoesToTheConsoleAndTheFirstButtonAnswers) {
    const std::pair<MsgButtons, MsgAnswer> cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},           {MsgButtons::OkCancel, MsgAnswer::Ok},
        {MsgButtons::YesNo, MsgAnswer::Yes},       {MsgButtons::YesNoCancel, MsgAnswer::Yes},
        {MsgButtons::RetryCancel, MsgAnswer::Retry}, {MsgButtons::AbortRetryIgnore, MsgAnswer::Abort},
    };
    for (const auto& [buttons, answer] : cases) {
        // Fetching the captured text also ends the capture, so each case has to start its own.
        testing::internal::CaptureStderr();
        EXPECT_EQ(ShowMessage("Par\xE1metros", "TSEND", buttons), answer);
        // The single Windows-1252 byte E1 goes out as the two UTF-8 bytes C3 A1.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "TSEND: Par\xC3\xA1metros\n");
    }
}

TEST_F(MessageBoxTest, SwappingReturnsThePreviousHandlerAndEmptyRestoresTheDefault) {
    SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Cancel; });
    // Each answer names its handler: the replaced one gives Cancel, the installed one Ignore.
    // Neither could come from the default, which would say Abort for these buttons.
    const MessageHandler previous = SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Ignore; });
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(MessageRequest{}), MsgAnswer::Cancel);
    EXPECT_EQ(ShowMessage("x", {}, MsgButtons::AbortRetryIgnore), MsgAnswer::Ignore);

    SetMessageHandler(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowMessage("x", {}, MsgButtons::RetryCancel), MsgAnswer::Retry);
    // With an empty title the colon and blank are left out too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "x\n");
}

TEST_F(MessageBoxTest, AHandlerMayShowAnotherMessageAndSwapHandlers) {
    // The handler runs outside the lock that guards it.
    SetMessageHandler([](const MessageRequest& r) {
        if (r.text == "outer") {
            // The handler replaces itself while it is still running, so the caller has to work on
            // a copy that outlives the swap. The inner message then reaches the new handler, whose
            // Retry travels back through both calls. Abort would mean that the old handler had
            // been asked again.
            SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Retry; });
            return ShowMessage("inner");
        }
        return MsgAnswer::Abort;
    });
    EXPECT_EQ(ShowMessage("outer"), MsgAnswer::Retry);
}

TEST_F(MessageBoxTest, BeepGoesToTheInstalledHandler) {
    int beeps = 0;
    SetBeepHandler([&beeps] { ++beeps; });
    Beep();
    Beep();
    EXPECT_EQ(beeps, 2);
    // The handler that was replaced is returned, and it tests true because it was not empty.
    EXPECT_TRUE(SetBeepHandler(nullptr));
}

}  // namespace
}  // namespace tavo::platform
