/*
 * Trimming happens as text is added: the trace drops whole entries, the log cuts its front.
 */
#include "workstation/core/bounded_trace.h"

namespace tavo::core {

void BoundedTrace::Add(std::string line) {
    lines_.push_back(std::move(line));
    while (lines_.size() > capacity_) lines_.pop_front();
}

void BoundedLog::Append(const std::string& text) {
    text_ += text;
    if (text_.size() <= capacity_) return;
    // With capacity 1000 and 1100 characters held, the cut starts looking at 350.
    std::size_t keepFrom = text_.size() - capacity_ * 3 / 4;
    std::size_t lineEnd = text_.find('\n', keepFrom);
    text_.erase(0, lineEnd == std::string::npos ? keepFrom : lineEnd + 1);
}

}  // namespace tavo::core
