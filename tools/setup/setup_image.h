#pragma once
// A controller's setup as files and the controller's file service carry it:
// four ASCII version digits, four 16-bit counts high byte first, then the
// image. The same layout is read from and written to setup files (.str) and
// the controller's SETR/SETW files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo::setup {

inline constexpr std::size_t kSetupHeaderBytes = 12;
inline constexpr std::size_t kMaxImageBytes = 65535;
inline constexpr std::uint16_t kMaxEntryCount = 1024;
inline constexpr std::uint16_t kMaxTextLength = 39;
inline constexpr std::uint16_t kMaxOptionCount = 256;
inline constexpr std::uint16_t kMaxOptionLength = 37;
inline constexpr std::size_t kDescriptionRecordBytes = 10;

struct SetupHeader {
    std::string version;  // four digits: model identifier, then firmware
    std::uint16_t entryCount = 0;
    std::uint16_t textLength = 0;
    std::uint16_t optionCount = 0;
    std::uint16_t optionLength = 0;

    // "83" of version 8323.
    std::string Ident() const;
    // "2.3" of version 8323.
    std::string FirmwareText() const;
    std::size_t LiteralBytes() const { return std::size_t{entryCount} * textLength; }
    std::size_t OptionBytes() const { return std::size_t{optionCount} * optionLength; }
    std::size_t DescriptionBytes() const { return std::size_t{entryCount} * kDescriptionRecordBytes; }
    bool operator==(const SetupHeader&) const = default;
};

enum class SetupParse { Ok, TooShort, BadVersion, CountTooLarge, ImageTooLarge };

// Reads the header of `file` (header and image); the image is the rest.
SetupParse ParseSetupFile(std::string_view file, SetupHeader& header, std::string& image);

// Header then image, as a setup file holds them.
std::string BuildSetupFile(const SetupHeader& header, std::string_view image);

// Reads a 16-bit number stored high byte first.
std::uint16_t HighFirst16(std::string_view bytes, std::size_t at);

}  // namespace tavo::setup
