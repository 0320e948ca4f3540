/*
 * Answers loading commands from a load state and a 64 KB memory image. The usual path is stop,
 * poll until stopped, erase, take records, compare the CRC and write the flash, after which the
 * program runs again. Each handler checks the state it needs and answers a refusal otherwise. Time
 * moves only when a telegram arrives: stopping advances with each state poll, and a flash write
 * ends at the first command after its due time. Line drops and reply delays are left as one-shot
 * values for the caller to take.
 */
#include "testing/simulator/remote_loading.h"

#include <algorithm>

#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

const char kRefused[] = "FF";

// The controller's own CRC, bit by bit: reflected polynomial A001 from FFFF.
std::uint16_t MemoryCrc(const std::vector<std::uint8_t>& bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc = static_cast<std::uint16_t>(crc ^ byte);
        for (int bit = 0; bit < 8; ++bit) {
            const bool low = (crc & 1u) != 0;
            crc = static_cast<std::uint16_t>(crc >> 1);
            if (low) crc = static_cast<std::uint16_t>(crc ^ 0xA001u);
        }
    }
    return crc;
}

bool ParseByte(const std::string& data, unsigned long& value) {
    return data.size() == 2 && ParseHex(data, value);
}

}  // namespace

RemoteLoading::RemoteLoading() : memory_(kMemorySize) {
    // The program the controller runs before any load: not an erased memory.
    for (std::size_t i = 0; i < memory_.size(); ++i) memory_[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
    flash_ = memory_;
}

void RemoteLoading::SetState(int state, std::uint16_t lastAddress) {
    state_ = state;
    lastAddress_ = lastAddress;
    pollsLeft_ = stoppingPolls;
}

bool RemoteLoading::TakeLineDrop() {
    const bool drop = dropLine_;
    dropLine_ = false;
    return drop;
}

std::chrono::milliseconds RemoteLoading::TakeReplyDelay() {
    const std::chrono::milliseconds delay = replyDelay_;
    replyDelay_ = std::chrono::milliseconds(0);
    return delay;
}

std::optional<std::string> RemoteLoading::Answer(const std::string& command, const std::string& data, TimePoint now) {
    // A flash write in progress ends when its time is up, whoever asks.
    if (state_ == kLoadFlashing && now >= flashDone_) state_ = faults.flashFails ? kLoadFlashFailed : kLoadRunning;
    if (command == "1F") return data.empty() ? LoadState() : kRefused;
    if (command == "9F") return Stop(data);
    if (command == "A2") return TakeRecord(data);
    if (command == "25") return data.empty() ? Crc() : kRefused;
    if (command == "A5") return WriteFlash(data, now);
    // The commands above are answered in every state, if only with a refusal; the two below count
    // as loading only once the program has been told to stop.
    if (state_ == kLoadRunning) return std::nullopt;
    if (command == "91") return Erase(data);
    if (command == "22") return ReadBack(data);
    return std::nullopt;
}

// Polling itself moves the stop along. With stoppingPolls at 2, the first two polls report FF and
// the third reports A0.
std::string RemoteLoading::LoadState() {
    if (state_ == kLoadStopping && !faults.neverStops) {
        if (pollsLeft_ > 0) --pollsLeft_;
        else state_ = kLoadStopped;
    }
    const std::uint16_t address = state_ == kLoadReceiving ? lastAddress_ : 0;
    return "9F" + Hex(static_cast<unsigned long>(state_), 2) + Hex(address, 4) + "00";
}

// FF asks for a stop and 00 takes it back. In states where a valid code has nothing to do it is
// still acknowledged, so a repeated FF does not restart the poll count.
std::string RemoteLoading::Stop(const std::string& data) {
    unsigned long code = 0;
    if (!ParseByte(data, code) || (code != 0x00 && code != 0xFF)) return kRefused;
    if (code == 0xFF && state_ == kLoadRunning) {
        state_ = kLoadStopping;
        pollsLeft_ = stoppingPolls;
    } else if (code == 0x00 && (state_ == kLoadStopping || state_ == kLoadStopped)) {
        // The old program is still there to run; an erased memory has none.
        state_ = kLoadRunning;
    }
    return "9F00";
}

std::string RemoteLoading::Erase(const std::string& data) {
    // An erase is also taken in the middle of a load or after a failed flash write, which lets a
    // load start over without another stop.
    if (data != "01" || state_ == kLoadStopping || state_ == kLoadFlashing) return kRefused;
    std::fill(memory_.begin(), memory_.end(), std::uint8_t {0});
    state_ = kLoadErased;
    lastAddress_ = 0;
    ++erases_;
    return "9100";
}

// The data is a four-digit address followed by byte pairs: "0100AB12" puts AB at 0100 and 12 at
// 0101. Everything is parsed before the memory is touched, so a record with a bad digit changes
// nothing.
std::string RemoteLoading::TakeRecord(const std::string& data) {
    if (state_ != kLoadErased && state_ != kLoadReceiving) return kRefused;
    unsigned long address = 0;
    if (data.size() < 4 || data.size() % 2 != 0 || !ParseHex(data.substr(0, 4), address)) return kRefused;
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 4; at < data.size(); at += 2) {
        unsigned long value = 0;
        if (!ParseHex(data.substr(at, 2), value)) return kRefused;
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    // Bytes past the end of the memory have nowhere to go.
    for (std::size_t i = 0; i < bytes.size() && address + i < kMemorySize; ++i) memory_[address + i] = bytes[i];
    state_ = kLoadReceiving;
    lastAddress_ = static_cast<std::uint16_t>(address);
    ++recordsTaken_;
    if (faults.dropLineAfterRecords >= 0 && recordsTaken_ >= faults.dropLineAfterRecords) {
        // Switched off as it fires, so the line drops once. The record is already stored and still
        // gets its normal reply.
        faults.dropLineAfterRecords = -1;
        dropLine_ = true;
    }
    return "A200";
}

// After that record, "010002" reads back as "A2AB1200". A block that runs past the end of the
// memory comes back shorter than asked.
std::string RemoteLoading::ReadBack(const std::string& data) const {
    unsigned long address = 0, count = 0;
    if (data.size() != 6 || !ParseHex(data.substr(0, 4), address) || !ParseHex(data.substr(4, 2), count))
        return kRefused;
    std::string hex;
    for (unsigned long i = 0; i < count && address + i < kMemorySize; ++i) hex += Hex(memory_[address + i], 2);
    return "A2" + hex + "00";
}

// A CRC of 1234 goes out as "A5341200". The state does not change here; comparing the value is up
// to the other side.
std::string RemoteLoading::Crc() {
    std::uint16_t crc = MemoryCrc(memory_);
    if (faults.wrongCrcReplies > 0) {
        --faults.wrongCrcReplies;
        crc = static_cast<std::uint16_t>(crc ^ 1u);
    }
    // 64 KB take the controller a while.
    replyDelay_ = faults.crcTime;
    // Low byte first.
    return "A5" + Hex(crc & 0xFFu, 2) + Hex(crc >> 8u, 2) + "00";
}

std::string RemoteLoading::WriteFlash(const std::string& data, TimePoint now) {
    unsigned long kind = 0;
    if (!ParseByte(data, kind) || (kind != 1 && kind != 2)) return kRefused;
    if (state_ != kLoadReceiving && state_ != kLoadChecked) return kRefused;
    // The image is copied when the write starts, so later changes to the memory do not reach the
    // flash.
    flash_ = memory_;
    flashKind_ = static_cast<int>(kind);
    ++flashWrites_;
    state_ = kLoadFlashing;
    flashDone_ = now + flashTime;
    // Without a flash time the write ends at once, and the next poll already shows its outcome
    // instead of A5.
    if (flashTime.count() == 0) state_ = faults.flashFails ? kLoadFlashFailed : kLoadRunning;
    return "A500";
}

}  // namespace tavo::simulator
