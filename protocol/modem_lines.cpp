/*
 * Assembles lines from arbitrarily cut reads by carrying the unfinished one over in open_.
 */
#include "protocol/modem_lines.h"

namespace tavo::protocol {

std::vector<std::string> ModemLines::Take(std::string_view bytes) {
    std::vector<std::string> lines;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
        open_.append(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
        std::string_view line(open_);
        while (!line.empty() && line.front() == '\r') line.remove_prefix(1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The line is a view into open_, so it must be copied out before the clear below.
        if (!line.empty()) lines.emplace_back(line);
        open_.clear();
    }
    open_.append(bytes);
    // Trimming drops the oldest characters, and only of the unfinished line.
    if (open_.size() > kMaxKept) open_.erase(0, open_.size() - kMaxKept);
    return lines;
}

}  // namespace tavo::protocol
