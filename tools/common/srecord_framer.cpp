/*
 * Frames S-record lines: a request gains a line feed, and a reply runs from its first "S" to the
 * next line feed.
 */
#include "tools/common/srecord_framer.h"

namespace tavo::tools {

bool SRecordFramer::Encode(std::string& request) {
    request += '\n';
    return true;
}

bool SRecordFramer::IsComplete(std::string_view received) {
    const std::size_t start = received.find('S');
    return start != std::string_view::npos && received.find('\n', start) != std::string_view::npos;
}

std::string SRecordFramer::Extract(std::string_view received) {
    const std::size_t start = received.find('S');
    if (start == std::string_view::npos) return {};
    // Searching from the "S" skips any line feed among the stray bytes before it.
    const std::size_t end = received.find('\n', start);
    if (end == std::string_view::npos) return {};
    return std::string(received.substr(start, end - start));
}

}  // namespace tavo::tools
