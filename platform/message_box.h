#pragma once
// The one function through which every message box of the system is shown.
// The widget layer installs a handler that shows a real dialog; tests install
// a handler that records the request and answers it without a modal loop.
// Texts are Windows-1252 bytes.
#include <functional>
#include <string>

namespace tavo::platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    std::string text;
    std::string title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};

using MessageHandler = std::function<MsgAnswer(const MessageRequest&)>;

// Shows a message and returns the user's answer. Without a handler the
// message goes to stderr and the first button's answer is returned.
// May be called from any thread; the handler runs on the calling thread.
MsgAnswer ShowMessage(const std::string& text, const std::string& title = {},
                      MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// Installs a handler (an empty one restores the default) and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// What a box with these buttons answers when the user takes the first one.
MsgAnswer FirstButtonAnswer(MsgButtons buttons);

// The default handler: the message on stderr, the first button's answer.
MsgAnswer ShowMessageOnConsole(const MessageRequest& request);

// The system beep. Tests may count beeps through SetBeepHandler. Without a
// handler the terminal bell goes to stderr.
void Beep();
std::function<void()> SetBeepHandler(std::function<void()> handler);

}  // namespace tavo::platform
