#pragma once
// A running controller's side of loading by "/" telegrams: its load state,
// stopping its program, erasing the program memory, taking one record per
// "A2" telegram, reading memory back, the CRC over its 64 KB program memory
// and writing the flash. Pure state with the time passed in; the controller
// hands it the telegrams that are its own.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavo::simulator {

// Load states the controller reports to "1F".
enum RemoteLoadState : int {
    kLoadRunning = 0x00,   // the program runs; no load
    kLoadStopping = 0xFF,  // the program was told to stop and has not yet
    kLoadStopped = 0xA0,   // stopped; the memory still holds the old program
    kLoadErased = 0xA1,    // memory erased, no record yet
    kLoadReceiving = 0xA2, // records coming; the address of the last one is reported
    kLoadChecked = 0xA3,   // waiting for the flash command (only when a test sets it)
    kLoadFlashFailed = 0xA4,
    kLoadFlashing = 0xA5,  // writing the flash
};

struct RemoteLoadFaults {
    int wrongCrcReplies = 0;       // the next n "25" answers carry a CRC that is one off
    int dropLineAfterRecords = -1; // with a modem: the line drops once this many records were taken
    bool neverStops = false;       // the program does not stop: "FF" for ever
    bool flashFails = false;       // writing the flash fails: state A4
    std::chrono::milliseconds crcTime {0};  // the "25" answer comes this much later
};

class RemoteLoading {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    static constexpr std::size_t kMemorySize = 65536;

    RemoteLoading();

    // The reply (code and data, without the frame) to one telegram, when the
    // command is one of loading; nothing for the controller's other
    // commands. "91" and "22" belong to loading only while a load is on.
    std::optional<std::string> Answer(const std::string& command, const std::string& data, TimePoint now);

    // "1F" answers from the state: the stop takes this many polls, the
    // flash this long.
    int stoppingPolls = 2;
    std::chrono::milliseconds flashTime {0};
    RemoteLoadFaults faults;

    // Tests put the controller in a state (a load left half done).
    void SetState(int state, std::uint16_t lastAddress = 0);
    int State() const { return state_; }
    // Whether a fault wants the line dropped now; asking clears it.
    bool TakeLineDrop();
    // How long the answer just given is held back; asking clears it.
    std::chrono::milliseconds TakeReplyDelay();

    const std::vector<std::uint8_t>& Memory() const { return memory_; }
    std::vector<std::uint8_t>& Memory() { return memory_; }
    // What the program runs from: the memory as the last flash write took it.
    const std::vector<std::uint8_t>& Flash() const { return flash_; }
    int RecordsTaken() const { return recordsTaken_; }
    int Erases() const { return erases_; }
    int FlashWrites() const { return flashWrites_; }
    int FlashKind() const { return flashKind_; }

private:
    std::string LoadState();
    std::string Stop(const std::string& data);
    std::string Erase(const std::string& data);
    std::string TakeRecord(const std::string& data);
    std::string ReadBack(const std::string& data) const;
    std::string Crc();
    std::string WriteFlash(const std::string& data, TimePoint now);

    int state_ = kLoadRunning;
    std::uint16_t lastAddress_ = 0;
    int pollsLeft_ = 0;
    TimePoint flashDone_ {};
    std::vector<std::uint8_t> memory_;
    std::vector<std::uint8_t> flash_;
    int recordsTaken_ = 0;
    int erases_ = 0;
    int flashWrites_ = 0;
    int flashKind_ = 0;
    bool dropLine_ = false;
    std::chrono::milliseconds replyDelay_ {0};
};

}  // namespace tavo::simulator
