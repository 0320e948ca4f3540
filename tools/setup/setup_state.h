#pragma once
// The setup the tool works on: the image as read and as edited, the texts
// and descriptions of its version, and what is known of the controller.
// The worker fills it while a job runs; the pages read it once the job's
// result has reached them.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "tools/setup/setup_image.h"

namespace tavo::setup {

struct SetupState {
    SetupHeader header;
    std::string image;     // as edited: what saving and writing use
    std::string original;  // as last read: the restore point
    std::string literalTexts;
    std::string optionTexts;
    std::string descriptions;  // records as received, the 16-bit field high byte first
    std::string sourceName;
    std::string sourceDate;
    std::string savedName;
    std::string deviceIdent;
    std::string deviceVersion;
    std::string bootVersion;
    std::optional<std::time_t> deviceClock;
    bool editPageStale = false;

    // No image means no setup loaded: nothing to edit, save or write.
    bool Loaded() const { return !image.empty(); }
    std::size_t ImageSize() const { return image.size(); }
    // Replaces the setup as a whole; both images start equal.
    void Take(const SetupHeader& h, std::string img);
    // Forgets the image (a rejected file or a failed read leaves no setup).
    void DropImage();
};

// `format` holds strftime codes (a language text); an empty or unusable
// format gives an empty text.
std::string FormatLocalTime(const std::string& format, std::time_t when);

}  // namespace tavo::setup
