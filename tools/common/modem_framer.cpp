/*
 * Ends outgoing modem commands, decides when a reply is complete and tidies the received text.
 * IsComplete leaves the index of the matching result text in ModemResultIndex, which callers read
 * after an exchange; Extract works on the text alone and does not touch that index.
 */
#include "tools/common/modem_framer.h"

#include <vector>

namespace tavo::tools {

bool ModemFramer::Encode(std::string& request) {
    if (!request.starts_with("+++")) request += '\r';
    return true;
}

bool ModemFramer::IsComplete(std::string_view received) {
    std::size_t lineStart = 0;
    for (std::size_t pair = received.find("\r\n"); pair != std::string_view::npos;
         pair = received.find("\r\n", lineStart)) {
        const std::string_view line = received.substr(lineStart, pair - lineStart);
        for (std::size_t i = 0; i < kResultTexts.size(); ++i) {
            if (line.starts_with(kResultTexts[i])) {
                // Written only on a match, so a reply that never completes leaves the earlier
                // index standing.
                ModemResultIndex = static_cast<int>(i);
                return true;
            }
        }
        lineStart = pair + 2;
    }
    return false;
}

std::string ModemFramer::Extract(std::string_view received) {
    std::vector<std::size_t> pairs;
    for (std::size_t pair = received.find("\r\n"); pair != std::string_view::npos;
         pair = received.find("\r\n", pair + 2)) {
        pairs.push_back(pair);
    }
    std::string text(received);
    // From the back, so that erasing never moves a pair still to be handled.
    std::size_t following = std::string::npos;
    // "\r\nOK\r\n" has pairs at 0 and 4: the last is erased as the end, the first shrinks to "\r",
    // which the final step removes, leaving "OK".
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const std::size_t pair = *it;
        const bool atEnd = pair + 2 == text.size();
        const bool beforeEmptyLine = following == pair + 2;
        if (atEnd || beforeEmptyLine) {
            text.erase(pair, 2);
        } else {
            text.erase(pair + 1, 1);
        }
        following = pair;
    }
    if (!text.empty() && text.front() == '\r') text.erase(0, 1);
    return text;
}

}  // namespace tavo::tools
