#pragma once
// "/" and "$" telegrams share one shape: an opening character, the
// peripheral as two decimal digits, the payload, two hexadecimal checksum
// digits and a closing character. Only the checksum rule differs.
#include <cstdint>

#include "tools/common/telegram_framer.h"

namespace tavo::tools {

class ChecksummedFramer : public TelegramFramer {
public:
    // The peripheral number 0-99 of the controller addressed.
    std::uint8_t Peripheral = 0;

    bool Encode(std::string& request) override;
    // From the first opening character to the first closing character after
    // it; bytes before the opening character are line noise and ignored. A
    // frame too short to hold a checksum is never complete.
    bool IsComplete(std::string_view received) override;
    // The payload: after the peripheral digits, before the checksum.
    std::string Extract(std::string_view received) override;

protected:
    ChecksummedFramer(char open, char close) : open_(open), close_(close) {}
    // The checksum of a frame from its opening character up to, not
    // including, its checksum digits.
    virtual std::uint8_t ChecksumOf(std::string_view frame) const = 0;

private:
    char open_;
    char close_;
};

}  // namespace tavo::tools
