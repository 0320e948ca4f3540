#pragma once
// The controller's file service over "$" telegrams: RSB (longest telegram),
// RNB (file size), RBL (read a block), WBL (write a block) and VSE (still
// storing?). Files move in blocks as large as the controller's telegram
// length allows.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/common/control_rs.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/telegram_framer.h"

namespace tavo::setup {

// Every character shifts the value four bits; "0"-"9" and "A"-"F" (either
// case) add their value, anything else adds nothing.
std::uint32_t HexTextValue(std::string_view text);

// The shortest telegram length a controller may report, and the data bytes
// a block then carries (each byte takes two characters; 36 characters are
// command, name, offset, count and framing).
inline constexpr std::uint32_t kMinTelegramLength = 38;
// Larger blocks gain nothing on the line and would let a controller's claim
// make requests and replies larger than the link reads in one piece.
inline constexpr std::size_t kMaxBlockBytes = 4096;
std::size_t BlockBytesFor(std::uint32_t telegramLength);

class FileService {
public:
    // `stop`, when set by another thread, ends the wait for the controller
    // to finish storing. Messages go through `bridge`.
    FileService(tools::ControlRS& link, tools::TelegramFramer& dollar, tools::GuiBridge* bridge,
                const std::atomic<bool>* stop);

    // Reads a whole controller file. A file larger than `capacity` is
    // refused before any block is read.
    bool ReadDeviceFile(const std::string& name, std::size_t capacity, std::string& bytes);
    // Writes a whole file and waits, paced and bounded, until the controller
    // reports it stored. A wait given up or stopped is a failure.
    bool WriteDeviceFile(const std::string& name, std::string_view bytes);

    // Pause between two VSE polls and the longest wait for storing to end.
    int StorePollMs = 10;
    int StoreTimeoutMs = 30000;

private:
    bool BlockSize(std::size_t& blockBytes);
    void ReadError();
    void WriteError();

    tools::ControlRS& link_;
    tools::TelegramFramer& dollar_;
    tools::GuiBridge* bridge_;
    const std::atomic<bool>* stop_;
};

// True when `text` starts with `count` hexadecimal digits.
bool StartsWithHex(std::string_view text, std::size_t count);

}  // namespace tavo::setup
