#pragma once
// A trace list that keeps its newest lines only, so that a link left
// running for days never grows without end. Adding a line is constant time.
#include <cstddef>
#include <deque>
#include <string>

namespace tavo::core {

class BoundedTrace {
public:
    explicit BoundedTrace(std::size_t capacity) : capacity_(capacity) {}
    void Add(std::string line);
    void Clear() { lines_.clear(); }
    const std::deque<std::string>& Lines() const { return lines_; }

private:
    std::size_t capacity_;
    std::deque<std::string> lines_;
};

// The event log: one text to which lines are appended. Past its capacity the
// oldest whole lines are dropped, in one go of a quarter of the capacity, so
// that appending stays linear in what is appended.
class BoundedLog {
public:
    explicit BoundedLog(std::size_t capacity) : capacity_(capacity) {}
    void Append(const std::string& text);
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::size_t capacity_;
    std::string text_;
};

}  // namespace tavo::core
