/*
 * Stands in for a user interface by recording requests and taking answers from queues filled
 * beforehand. One mutex guards the queues, the recorded messages and the PIN counter, so a worker
 * may ask while another thread scripts or reads. Scripting again replaces whatever answers were
 * left.
 */
#include "tools/common/scripted_gui_bridge.h"

namespace tavo::tools {

void ScriptedGuiBridge::ScriptAnswers(std::vector<platform::MsgAnswer> answers) {
    std::lock_guard lock(mutex_);
    answers_.assign(answers.begin(), answers.end());
}

void ScriptedGuiBridge::ScriptPins(std::vector<std::optional<std::string>> pins) {
    std::lock_guard lock(mutex_);
    pins_.assign(pins.begin(), pins.end());
}

platform::MsgAnswer ScriptedGuiBridge::Message(const platform::MessageRequest& request) {
    std::lock_guard lock(mutex_);
    // Recorded before the answer is chosen, so messages beyond the end of the script are kept too.
    messages_.push_back(request);
    if (answers_.empty()) {
        const bool yesNo = request.buttons == platform::MsgButtons::YesNo ||
                           request.buttons == platform::MsgButtons::YesNoCancel;
        return yesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    }
    const platform::MsgAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedGuiBridge::AskSimPin() {
    std::lock_guard lock(mutex_);
    // Counts every request, including those that get no PIN.
    ++pinRequests_;
    if (pins_.empty()) return std::nullopt;
    auto pin = pins_.front();
    pins_.pop_front();
    return pin;
}

// Runs without holding the mutex, so the job may itself call Message or AskSimPin; the mutex is
// not recursive.
void ScriptedGuiBridge::Run(const std::function<void()>& job) { job(); }

void ScriptedGuiBridge::Post(std::function<void()> job) {
    if (job) job();
}

std::vector<platform::MessageRequest> ScriptedGuiBridge::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

void ScriptedGuiBridge::ClearMessages() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

int ScriptedGuiBridge::PinRequests() const {
    std::lock_guard lock(mutex_);
    return pinRequests_;
}

}  // namespace tavo::tools
