/*
 * Completes telegrams by appending their checksum and terminator to an unchanged copy of the text;
 * "/0110" becomes "/011011;".
 */
#include "protocol/telegram_checksum.h"

#include "protocol/checksum_arithmetic.h"

namespace tavo::protocol {

std::string AddChecksum(std::string_view text) {
    // The "/" at the front is never summed.
    const std::string_view pairs = text.empty() ? text : text.substr(1);
    std::string framed(text);
    framed += HexByte(HexPairSum(pairs, HexRule::StopAtNonHex));
    framed += ';';
    return framed;
}

std::string AddChecksum16(std::string_view text) {
    // Reducing a sum modulo 65536 leaves its low byte unchanged, so one implementation serves
    // both.
    return AddChecksum(text);
}

std::string AddAsciiChecksum(std::string_view text) {
    std::string framed(text);
    framed += HexByte(CharCodeSum(text));
    framed += '\n';
    return framed;
}

}  // namespace tavo::protocol
