#pragma once
// Texts the main window derives from its signal fields.
#include <string>

namespace tavo::shell {

// The caption with the loaded window set's name in square brackets: it
// replaces whatever followed the caption's first "[", or is appended.
std::string CaptionWithSetName(const std::string& caption, const std::string& setName);

// A numeric text with at least two digits; any other text unchanged.
std::string TwoDigits(const std::string& text);

// The clock panel: prefix, two blanks, hh:mm:ss.
std::string ClockPanelText(const std::string& prefix, const std::string& hours, const std::string& minutes,
                           const std::string& seconds);

}  // namespace tavo::shell
