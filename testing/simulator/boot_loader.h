#pragma once
// A controller's boot loader: takes one S-record line at a time, checks it
// with its own arithmetic (written apart from the loader's, so a shared
// mistake cannot pass unseen), stores the data records in its memory and
// answers each line with a short S0 record: "OK", "WA" (busy erasing its
// flash: send the same line again later) or "ER" with an error code. An
// accepted S9 ends the load; the controller then runs the new program.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::simulator {

// Error codes of the "ER" answer.
enum BootError : int {
    kBootBadDigits = 1,   // not an S-record line, or a character that is not a hex digit
    kBootBadCount = 2,    // the count does not match the line
    kBootBadChecksum = 3,
    kBootBadType = 4,     // a record type the boot loader does not take
};

struct BootFaults {
    int busyReplies = 0;       // the first n data records are answered "busy" before they are taken
    int errorAtRecord = -1;    // the data record with this 0-based number since the start gets one "ER" answer
    int errorCode = 5;         // ... with this code
    int silentReplies = 0;     // the next n lines get no answer at all
    int badChecksumReplies = 0;// the next n answers carry a wrong checksum
    int unexpectedReplies = 0; // the next n answers are an S0 record the loader does not know
};

class BootLoader {
public:
    // The answer to one line (its line end removed), with "\r\n"; nothing
    // when a fault keeps it silent.
    std::optional<std::string> Answer(std::string_view line);

    BootFaults faults;

    // The boot loader starts again: a new load begins; what the flash holds
    // and the faults set stay.
    void Restart() {
        finished_ = false;
        dataRecords_ = 0;
    }

    // Data bytes received, by address.
    const std::map<std::uint32_t, std::uint8_t>& Memory() const { return memory_; }
    // The text of the S0 header record received last.
    const std::string& Header() const { return header_; }
    bool Finished() const { return finished_; }
    std::uint32_t StartAddress() const { return start_; }
    int LinesReceived() const { return lines_; }

    // The three answers, checksum included, without their line end.
    static std::string AcceptedReply();
    static std::string BusyReply();
    static std::string ErrorReply(int code);

private:
    std::string Finish(std::string reply);

    std::map<std::uint32_t, std::uint8_t> memory_;
    std::string header_;
    bool finished_ = false;
    std::uint32_t start_ = 0;
    int lines_ = 0;
    int dataRecords_ = 0;
};

}  // namespace tavo::simulator
