/*
 * Cuts the program-name reply out of the receive buffer, checks it and takes the name from it.
 * Extraction does not test the checksum, nor whether the name is plain, so a caller has to ask for
 * both itself.
 */
#include "workstation/core/program_name_reply.h"

#include <algorithm>

#include "protocol/telegram_checksum.h"

namespace tavo::core {

std::optional<std::string> FindDollarLine(const std::string& buffer) {
    std::size_t start = buffer.find('$');
    if (start == std::string::npos) return std::nullopt;
    std::size_t end = buffer.find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    return buffer.substr(start, end - start + 1);
}

bool HasValidAsciiChecksum(const std::string& line) {
    if (line.size() < 4 || line.back() != '\n') return false;
    // The last three characters are taken off and AddAsciiChecksum builds the ending again; the
    // line is good only if both texts are identical.
    return protocol::AddAsciiChecksum(std::string_view(line).substr(0, line.size() - 3)) == line;
}

std::string ProgramNameOf(const std::string& line) {
    // "$", two peripheral digits, the name, two checksum digits, line feed.
    if (line.size() < 6) return {};
    // "$01MAIN" with its checksum and line feed is 10 characters, which leaves 4 for the name.
    std::size_t textLength = line.size() - 6;
    std::string name = line.substr(3, std::min<std::size_t>(8, textLength));
    // Controllers pad short names with blanks to eight characters.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    // Unsigned, so that bytes from 0x80 up do not turn negative and count as control characters.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace tavo::core
