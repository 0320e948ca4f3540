/*
 * Gives the shared framer its "$" checksum, a sum over character codes.
 */
#include "tools/common/dollar_framer.h"

#include "protocol/checksum_arithmetic.h"

namespace tavo::tools {

std::uint8_t DollarFramer::ChecksumOf(std::string_view frame) const { return protocol::CharCodeSum(frame); }

}  // namespace tavo::tools
