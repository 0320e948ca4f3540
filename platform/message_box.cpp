/*
 * Routes messages and beeps through replaceable handlers kept in process-wide slots, with stderr
 * as the fallback while a slot is empty. ShowMessage and Beep copy the handler and call the copy;
 * the two setters exchange the slot's content, so a caller can keep the returned handler and put
 * it back later. One mutex guards both slots.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/cp1252.h"

namespace tavo::platform {
namespace {

// Built on first use, so code that runs before main() can already show a message or install a
// handler.
std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

MessageHandler& CurrentMessageHandler() {
    static MessageHandler handler;
    return handler;
}

std::function<void()>& CurrentBeepHandler() {
    static std::function<void()> handler;
    return handler;
}

// The handler is copied out under the lock and called outside it, so a
// handler may itself show a message or swap handlers without a deadlock.
template <typename Handler>
Handler Current(Handler& slot) {
    std::lock_guard lock(HandlerMutex());
    return slot;
}

template <typename Handler>
Handler Swap(Handler& slot, Handler replacement) {
    // After the swap the by-value parameter holds the previous handler, which goes back to the
    // caller.
    std::lock_guard lock(HandlerMutex());
    std::swap(slot, replacement);
    return replacement;
}

}  // namespace

MsgAnswer FirstButtonAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}

MsgAnswer ShowMessageOnConsole(const MessageRequest& request) {
    // The terminal reads UTF-8; the texts are code-page bytes.
    const std::string text = Cp1252ToUtf8(request.text);
    if (request.title.empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(request.title).c_str(), text.c_str());
    }
    return FirstButtonAnswer(request.buttons);
}

MsgAnswer ShowMessage(const std::string& text, const std::string& title, MsgButtons buttons, MsgIcon icon) {
    const MessageRequest request{text, title, buttons, icon};
    const MessageHandler handler = Current(CurrentMessageHandler());
    return handler ? handler(request) : ShowMessageOnConsole(request);
}

// A call already under way on another thread works on its own copy, so the previous handler may
// still be running after this returns; what it captured must outlive that call.
MessageHandler SetMessageHandler(MessageHandler handler) {
    return Swap(CurrentMessageHandler(), std::move(handler));
}

void Beep() {
    const auto handler = Current(CurrentBeepHandler());
    if (handler) {
        handler();
    } else {
        std::fputc('\a', stderr);
    }
}

std::function<void()> SetBeepHandler(std::function<void()> handler) {
    return Swap(CurrentBeepHandler(), std::move(handler));
}

}  // namespace tavo::platform
