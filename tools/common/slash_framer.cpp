/*
 * Adds the rules of hexadecimal pairs to the checksummed framer: even-length requests and a sum
 * over pairs.
 */
#include "tools/common/slash_framer.h"

#include "protocol/checksum_arithmetic.h"

namespace tavo::tools {

bool SlashFramer::Encode(std::string& request) {
    if (request.size() % 2 != 0) return false;
    return ChecksummedFramer::Encode(request);
}

std::uint8_t SlashFramer::ChecksumOf(std::string_view frame) const {
    std::string_view pairs = frame.substr(1);
    // Clearing the lowest bit rounds the length down to even: 7 characters become 6.
    pairs = pairs.substr(0, pairs.size() & ~std::size_t{1});
    return protocol::HexPairSum(pairs, protocol::HexRule::NonHexCountsZero);
}

}  // namespace tavo::tools
