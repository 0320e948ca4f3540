#pragma once
// How a tool's worker thread reaches the user: every message box and dialog
// it raises runs on the user-interface thread through this one interface,
// and the worker waits for the answer. The tools' widget layer provides the
// real bridge; tests use ScriptedGuiBridge.
#include <functional>
#include <optional>
#include <string>

#include "platform/message_box.h"

namespace tavo::tools {

class GuiBridge {
public:
    virtual ~GuiBridge();

    // Shows a message box on the user-interface thread; returns the answer.
    virtual platform::MsgAnswer Message(const platform::MessageRequest& request) = 0;
    // Asks for the SIM card's PIN; nothing when the user cancelled.
    virtual std::optional<std::string> AskSimPin() = 0;
    // Queues `job` for the user-interface thread and returns at once.
    virtual void Post(std::function<void()> job) = 0;
    // Runs `job` on the user-interface thread and returns when it has ended
    // (a dialog the worker waits for).
    virtual void Run(const std::function<void()>& job) = 0;
};

// A message with the exclamation icon and an OK button, through `bridge`
// when there is one, else straight through the message layer.
void ShowExclamation(GuiBridge* bridge, const std::string& text);
// The same without an icon.
void ShowPlain(GuiBridge* bridge, const std::string& text);
// The same with the information icon.
void ShowInformation(GuiBridge* bridge, const std::string& text);

}  // namespace tavo::tools
