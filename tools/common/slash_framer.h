#pragma once
// "/" telegrams: command and data as hexadecimal pairs; the checksum is the
// 8-bit sum of the pairs after "/", the peripheral's two decimal digits
// counting as the first pair.
#include "tools/common/checksummed_framer.h"

namespace tavo::tools {

class SlashFramer : public ChecksummedFramer {
public:
    SlashFramer() : ChecksummedFramer('/', ';') {}
    // Refuses a request of odd length: it cannot be a run of pairs.
    bool Encode(std::string& request) override;

protected:
    // An odd character left over before the checksum is not summed.
    std::uint8_t ChecksumOf(std::string_view frame) const override;
};

}  // namespace tavo::tools
