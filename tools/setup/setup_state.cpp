/*
 * Installs or clears the image together with its restore copy, and formats a time in the local
 * zone.
 */
#include "tools/setup/setup_state.h"

#include <array>

namespace tavo::setup {

void SetupState::Take(const SetupHeader& h, std::string img) {
    header = h;
    original = img;
    image = std::move(img);
    editPageStale = true;
}

void SetupState::DropImage() {
    image.clear();
    original.clear();
}

std::string FormatLocalTime(const std::string& format, std::time_t when) {
    std::tm local {};
    if (format.empty() || !::localtime_r(&when, &local)) return {};
    std::array<char, 256> text {};
    // A result that does not fit the buffer counts as zero characters, which gives an empty text.
    const std::size_t n = std::strftime(text.data(), text.size(), format.c_str(), &local);
    return std::string(text.data(), n);
}

}  // namespace tavo::setup
