/*
 * Checks S-record lines one at a time and turns each into a short reply. A line has to pass the
 * digit, count, checksum and type checks in that order, and the first failure picks the error
 * code. Header and end records are then taken at once, while data records first meet the busy and
 * error faults and only then reach memory_. Replies leave through Finish, which can still spoil
 * them; silentReplies drops a line before it is even parsed.
 */
#include "testing/simulator/boot_loader.h"

#include <vector>

namespace tavo::simulator {

namespace {

int Nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The line's bytes after "S" and the type digit; false on any stray character.
bool Bytes(std::string_view digits, std::vector<unsigned>& bytes) {
    if (digits.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int hi = Nibble(digits[i]), lo = Nibble(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes.push_back(static_cast<unsigned>(hi * 16 + lo));
    }
    return true;
}

// An S0 answer: count 04, two address letters, one data byte, checksum.
std::string ShortRecord(char a, char b, unsigned data) {
    // The checksum is the inverted low byte of the sum of count, letters and data. For "OK" with
    // data 0 the sum is 4 + 79 + 75 = 158 (hex 9E), inverted 61, so the reply reads S0044F4B0061.
    const unsigned sum = 4u + static_cast<unsigned char>(a) + static_cast<unsigned char>(b) + data;
    static const char* digits = "0123456789ABCDEF";
    std::string reply = "S004";
    for (unsigned v : {static_cast<unsigned>(static_cast<unsigned char>(a)), static_cast<unsigned>(static_cast<unsigned char>(b)),
                       data, (~sum) & 0xFFu}) {
        reply += digits[(v >> 4) & 0xF];
        reply += digits[v & 0xF];
    }
    return reply;
}

}  // namespace

std::string BootLoader::AcceptedReply() { return ShortRecord('O', 'K', 0); }
std::string BootLoader::BusyReply() { return ShortRecord('W', 'A', 0); }
std::string BootLoader::ErrorReply(int code) {
    // The code travels as two decimal digits in the data byte's place.
    const unsigned data = static_cast<unsigned>((code / 10 % 10) * 16 + code % 10);
    return ShortRecord('E', 'R', data);
}

std::string BootLoader::Finish(std::string reply) {
    // An accepted record is already stored when its reply is spoiled here, so a repeated line just
    // writes the same bytes again. With both counters set, the wrong checksums go out first.
    if (faults.badChecksumReplies > 0) {
        --faults.badChecksumReplies;
        reply.back() = reply.back() == '0' ? '1' : '0';
    } else if (faults.unexpectedReplies > 0) {
        --faults.unexpectedReplies;
        reply = ShortRecord('?', '?', 0);
    }
    return reply + "\r\n";
}

std::optional<std::string> BootLoader::Answer(std::string_view line) {
    ++lines_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (faults.silentReplies > 0) {
        --faults.silentReplies;
        return std::nullopt;
    }
    std::vector<unsigned> bytes;
    if (line.size() < 4 || line[0] != 'S' || !Bytes(line.substr(2), bytes) || bytes.empty()) {
        return Finish(ErrorReply(kBootBadDigits));
    }
    // The count byte covers everything after itself: address, data and checksum.
    if (bytes[0] != bytes.size() - 1) return Finish(ErrorReply(kBootBadCount));
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) sum += bytes[i];
    if (((~sum) & 0xFFu) != bytes.back()) return Finish(ErrorReply(kBootBadChecksum));

    std::size_t addressBytes = 0;
    switch (line[1]) {
        case '0': case '1': case '9': addressBytes = 2; break;
        case '2': addressBytes = 3; break;
        default: return Finish(ErrorReply(kBootBadType));
    }
    // A matching count can still be too small to hold an address. S1 needs at least four bytes
    // (count, two of address, checksum); with fewer, the loop below would take the checksum for
    // part of the address.
    if (bytes.size() < addressBytes + 2) return Finish(ErrorReply(kBootBadCount));
    std::uint32_t address = 0;
    for (std::size_t i = 1; i <= addressBytes; ++i) address = address * 256 + bytes[i];
    const std::size_t dataFrom = 1 + addressBytes, dataTo = bytes.size() - 1;

    if (line[1] == '0') {
        header_.clear();
        for (std::size_t i = dataFrom; i < dataTo; ++i) header_ += static_cast<char>(bytes[i]);
        return Finish(AcceptedReply());
    }
    if (line[1] == '9') {
        start_ = address;
        finished_ = true;
        return Finish(AcceptedReply());
    }
    // A busy answer comes before the record is numbered, so the repeated line keeps its number for
    // errorAtRecord. An "ER" answer does use up the number.
    if (faults.busyReplies > 0) {
        --faults.busyReplies;
        return Finish(BusyReply());
    }
    if (dataRecords_++ == faults.errorAtRecord) {
        faults.errorAtRecord = -1;
        return Finish(ErrorReply(faults.errorCode));
    }
    for (std::size_t i = dataFrom; i < dataTo; ++i) memory_[address + static_cast<std::uint32_t>(i - dataFrom)] = static_cast<std::uint8_t>(bytes[i]);
    return Finish(AcceptedReply());
}

}  // namespace tavo::simulator
