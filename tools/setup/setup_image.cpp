/*
 * Converts between the byte layout of a setup file and a SetupHeader with a separate image string.
 * Parsing checks the size, the version digits, the four counts and the image size before it
 * assigns either output, so a refused file leaves the caller's header and image unchanged.
 * Building goes the other way and applies no limits of its own.
 */
#include "tools/setup/setup_image.h"

namespace tavo::setup {

std::string SetupHeader::Ident() const { return version.substr(0, 2); }

std::string SetupHeader::FirmwareText() const {
    if (version.size() < 4) return {};
    return std::string{version[2]} + "." + version[3];
}

std::uint16_t HighFirst16(std::string_view bytes, std::size_t at) {
    // The casts keep bytes of 0x80 and above from being sign-extended: 0x01 0x90 gives 400. The
    // caller makes sure that at + 1 lies inside the view.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

SetupParse ParseSetupFile(std::string_view file, SetupHeader& header, std::string& image) {
    if (file.size() < kSetupHeaderBytes) return SetupParse::TooShort;
    for (std::size_t i = 0; i < 4; ++i) {
        if (file[i] < '0' || file[i] > '9') return SetupParse::BadVersion;
    }
    SetupHeader h;
    h.version = std::string(file.substr(0, 4));
    h.entryCount = HighFirst16(file, 4);
    h.textLength = HighFirst16(file, 6);
    h.optionCount = HighFirst16(file, 8);
    h.optionLength = HighFirst16(file, 10);
    if (h.entryCount > kMaxEntryCount || h.textLength > kMaxTextLength || h.optionCount > kMaxOptionCount ||
        h.optionLength > kMaxOptionLength)
        return SetupParse::CountTooLarge;
    if (file.size() - kSetupHeaderBytes > kMaxImageBytes) return SetupParse::ImageTooLarge;
    header = h;
    image = std::string(file.substr(kSetupHeaderBytes));
    return SetupParse::Ok;
}

std::string BuildSetupFile(const SetupHeader& header, std::string_view image) {
    std::string file = header.version.substr(0, 4);
    // A short version is filled up with '0', "83" to "8300", so the counts start at byte 4.
    file.resize(4, '0');
    for (std::uint16_t n : {header.entryCount, header.textLength, header.optionCount, header.optionLength}) {
        file.push_back(static_cast<char>(n >> 8));
        file.push_back(static_cast<char>(n & 0xFF));
    }
    file.append(image);
    return file;
}

}  // namespace tavo::setup
