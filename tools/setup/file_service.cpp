/*
 * Moves whole files between memory and the controller as hexadecimal text, one block per telegram.
 * Both directions first ask for the block size, then walk the file by offset and stop at the first
 * exchange that fails. A read gathers its blocks in a local string and hands them over only when
 * complete; a write ends by polling until the controller stops answering BUSY. A failed link
 * exchange just returns false here, while a refused or malformed reply also shows the read or
 * write error.
 */
#include "tools/setup/file_service.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "protocol/hex_digits.h"
#include "tools/common/language_table.h"

namespace tavo::setup {
namespace {

// A reply shorter than five characters simply compares unequal.
bool IsError(std::string_view reply) { return reply.substr(0, 5) == "ERROR"; }

// "%08lX%04X": offset then count, as every block request carries them.
std::string OffsetAndCount(std::size_t offset, std::size_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "%08lX%04X", static_cast<unsigned long>(offset), static_cast<unsigned>(count));
    return text;
}

}  // namespace

// Lenient by design: a bad digit counts as zero, so the callers here run StartsWithHex first to
// tell a real zero from garbage.
std::uint32_t HexTextValue(std::string_view text) {
    return protocol::ReadHex(text, protocol::HexRule::NonHexCountsZero);
}

// Looks only at the first `count` characters; whatever follows them is ignored.
bool StartsWithHex(std::string_view text, std::size_t count) {
    if (text.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (protocol::HexDigitValue(text[i]) < 0) return false;
    }
    return true;
}

// `telegramLength` must be at least 36, or the unsigned subtraction wraps round; BlockSize ensures
// this. A length of 100 gives (100 - 36) / 2 = 32 bytes, and 38 gives a single byte.
std::size_t BlockBytesFor(std::uint32_t telegramLength) {
    const std::size_t bytes = (telegramLength - 36) / 2;
    return bytes < kMaxBlockBytes ? bytes : kMaxBlockBytes;
}

FileService::FileService(tools::ControlRS& link, tools::TelegramFramer& dollar, tools::GuiBridge* bridge,
                         const std::atomic<bool>* stop)
    : link_(link), dollar_(dollar), bridge_(bridge), stop_(stop) {}

void FileService::ReadError() {
    tools::ShowPlain(bridge_, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
}

void FileService::WriteError() {
    tools::ShowPlain(bridge_, tools::LookupText("CTSetupDlg.GrabarSetup.Error."));
}

bool FileService::BlockSize(std::size_t& blockBytes) {
    std::string reply;
    if (!link_.LinkTransact(dollar_, "RSB", reply)) return false;
    // The minimum also guarantees a block of at least one byte, without which the offset loops of
    // reading and writing would never advance.
    if (!StartsWithHex(reply, 4) || HexTextValue(reply.substr(0, 4)) < kMinTelegramLength) {
        ReadError();
        return false;
    }
    blockBytes = BlockBytesFor(HexTextValue(reply.substr(0, 4)));
    return true;
}

bool FileService::ReadDeviceFile(const std::string& name, std::size_t capacity, std::string& bytes) {
    bytes.clear();
    std::size_t blockBytes = 0;
    if (!BlockSize(blockBytes)) return false;
    std::string reply;
    if (!link_.LinkTransact(dollar_, "RNB" + name, reply)) return false;
    // The size is checked before it is used for reserving memory or asking for blocks. A file of
    // exactly `capacity` bytes is still accepted.
    if (IsError(reply) || !StartsWithHex(reply, 8) || HexTextValue(reply.substr(0, 8)) > capacity) {
        ReadError();
        return false;
    }
    const std::size_t size = HexTextValue(reply.substr(0, 8));
    std::string file;
    file.reserve(size);
    for (std::size_t offset = 0; offset < size; offset += blockBytes) {
        // The last block carries only what is left. With 100 bytes and blocks of 32, the offsets
        // are 0, 32, 64 and 96, and the last count is 4, sent as "000000600004".
        const std::size_t count = offset + blockBytes >= size ? size - offset : blockBytes;
        if (!link_.LinkTransact(dollar_, "RBL" + name + OffsetAndCount(offset, count), reply)) return false;
        // Each byte needs two digits, so a reply cut short is refused here before the loop below
        // takes it apart.
        if (IsError(reply) || !StartsWithHex(reply, count * 2)) {
            ReadError();
            return false;
        }
        for (std::size_t i = 0; i < count; ++i)
            file.push_back(static_cast<char>(HexTextValue(reply.substr(i * 2, 2))));
    }
    // Reached only with every block in place; after a failure the caller's string stays empty, as
    // cleared at the start.
    bytes = std::move(file);
    return true;
}

bool FileService::WriteDeviceFile(const std::string& name, std::string_view bytes) {
    std::size_t blockBytes = 0;
    if (!BlockSize(blockBytes)) return false;
    std::string reply;
    // Empty `bytes` send no block at all and go straight to the wait below.
    for (std::size_t offset = 0; offset < bytes.size(); offset += blockBytes) {
        const std::size_t count = offset + blockBytes >= bytes.size() ? bytes.size() - offset : blockBytes;
        std::string request = "WBL" + name + OffsetAndCount(offset, count);
        for (std::size_t i = 0; i < count; ++i) request += protocol::HexByte(static_cast<std::uint8_t>(bytes[offset + i]));
        if (!link_.LinkTransact(dollar_, request, reply)) return false;
        if (IsError(reply)) {
            WriteError();
            return false;
        }
    }
    // The controller stores the file after the last block; only its word
    // that it has finished makes the write done.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(StoreTimeoutMs);
    // Polls at least once. Stop flag and deadline are looked at only after a BUSY, so a store that
    // has already ended is not reported as given up.
    for (;;) {
        if (!link_.LinkTransact(dollar_, "VSE", reply)) return false;
        if (reply != "BUSY") return true;
        // A requested stop fails without a message, unlike the timeout below.
        if (stop_ && stop_->load()) return false;
        if (std::chrono::steady_clock::now() >= giveUp) {
            WriteError();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(StorePollMs));
    }
}

}  // namespace tavo::setup
