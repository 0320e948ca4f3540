/*
 * Builds a telegram around a payload and takes one apart again, leaving the checksum rule to
 * ChecksumOf in the derived class. FindFrame gives IsComplete and Extract the same frame
 * boundaries. Extract does not compare the checksum, so a frame needs to pass IsComplete first.
 */
#include "tools/common/checksummed_framer.h"

#include <optional>

#include "protocol/hex_digits.h"

namespace tavo::tools {

namespace {

struct FrameSpan {
    std::size_t start = 0;  // the opening character
    std::size_t end = 0;    // the closing character
};

std::optional<FrameSpan> FindFrame(std::string_view received, char open, char close) {
    const std::size_t start = received.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = received.find(close, start + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return FrameSpan{start, end};
}

}  // namespace

bool ChecksummedFramer::Encode(std::string& request) {
    const std::string framed = open_ + PeripheralDigits(Peripheral) + request;
    request = framed + protocol::HexByte(ChecksumOf(framed)) + close_;
    return true;
}

bool ChecksummedFramer::IsComplete(std::string_view received) {
    const auto span = FindFrame(received, open_, close_);
    // With two characters or more between the delimiters, the subtraction of 2 below cannot run
    // past the opening character.
    if (!span || span->end - span->start - 1 < 2) return false;
    const std::string_view frame = received.substr(span->start, span->end - 2 - span->start);
    return ChecksumOf(frame) == protocol::HexPairValue(received.substr(span->end - 2, 2), 2);
}

std::string ChecksummedFramer::Extract(std::string_view received) {
    const auto span = FindFrame(received, open_, close_);
    if (!span) return {};
    const std::size_t from = span->start + 3;
    // For "$05AB7F\n", start is 0, end 7 and from 3, so two characters, "AB", are returned.
    if (span->end < from + 2) return {};
    return std::string(received.substr(from, span->end - 2 - from));
}

}  // namespace tavo::tools
