/*
 * Pure string building with no shared state; the clock text passes each time field through the
 * two-digit padding.
 */
#include "workstation/shell/window_caption.h"

namespace tavo::shell {

std::string CaptionWithSetName(const std::string& caption, const std::string& setName) {
    const std::size_t bracket = caption.find('[');
    if (bracket == std::string::npos) return caption + " [" + setName + "]";
    // The kept part still ends with its own blank, so none is added: "Main [A]" with "B" gives
    // "Main [B]".
    return caption.substr(0, bracket) + "[" + setName + "]";
}

std::string TwoDigits(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return text;
    // Leading zeros go before padding, so "007" gives "07", "000" gives "00" and "123" stays
    // whole.
    const std::size_t nonZero = text.find_first_not_of('0');
    std::string digits = nonZero == std::string::npos ? "0" : text.substr(nonZero);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string ClockPanelText(const std::string& prefix, const std::string& hours, const std::string& minutes,
                           const std::string& seconds) {
    return prefix + "  " + TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

}  // namespace tavo::shell
