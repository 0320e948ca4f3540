#pragma once
// A bridge for tests: records every message and answers from a script, on
// the calling thread. Safe to use from a worker thread while the test reads
// what was recorded.
#include <deque>
#include <mutex>
#include <vector>

#include "tools/common/gui_bridge.h"

namespace tavo::tools {

class ScriptedGuiBridge : public GuiBridge {
public:
    // Answers given in order; when the script runs out, Ok (or Yes for a
    // Yes/No box) is given.
    void ScriptAnswers(std::vector<platform::MsgAnswer> answers);
    // PINs handed out in order; nothing in the script means Cancel.
    void ScriptPins(std::vector<std::optional<std::string>> pins);

    platform::MsgAnswer Message(const platform::MessageRequest& request) override;
    std::optional<std::string> AskSimPin() override;
    // Runs the job at once.
    void Post(std::function<void()> job) override;
    // Runs the job at once.
    void Run(const std::function<void()>& job) override;

    std::vector<platform::MessageRequest> Messages() const;
    void ClearMessages();
    int PinRequests() const;

private:
    mutable std::mutex mutex_;
    std::deque<platform::MsgAnswer> answers_;
    std::deque<std::optional<std::string>> pins_;
    std::vector<platform::MessageRequest> messages_;
    int pinRequests_ = 0;
};

}  // namespace tavo::tools
