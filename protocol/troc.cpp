/*
 * Picks one field by walking the separators from left to right: "a-b-c" gives "b" for n = 2.
 */
#include "protocol/troc.h"

namespace tavo::protocol {

std::string Troc(std::string_view text, std::string_view separator, int n) {
    if (separator.empty() || text.find(separator) == std::string_view::npos) {
        return std::string(kTrocNo);
    }
    std::size_t fieldStart = 0;
    for (int field = 1;; ++field) {
        const std::size_t next = text.find(separator, fieldStart);
        // Also the end for an n that never matches: 0 or 5 gives "c" for "a-b-c".
        if (next == std::string_view::npos) {
            return std::string(text.substr(fieldStart));
        }
        if (field == n) {
            return std::string(text.substr(fieldStart, next - fieldStart));
        }
        fieldStart = next + separator.size();
    }
}

}  // namespace tavo::protocol
