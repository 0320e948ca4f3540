#pragma once
// "$" telegrams: any text; the checksum is the 8-bit sum of the character
// codes from "$" to the end of the text, and a line feed ends the frame.
#include "tools/common/checksummed_framer.h"

namespace tavo::tools {

class DollarFramer : public ChecksummedFramer {
public:
    DollarFramer() : ChecksummedFramer('$', '\n') {}

protected:
    std::uint8_t ChecksumOf(std::string_view frame) const override;
};

}  // namespace tavo::tools
