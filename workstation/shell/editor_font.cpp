/*
 * Loads, steps and stores the editor font. Sizes that are read or stepped go through
 * ClampFontSize, and sizes that are written go through FontSizeText, so the stored text and the
 * value in use agree to four decimals. Reading replaces missing or unusable values by defaults and
 * reports no failure; saving returns the store's result.
 */
#include "workstation/shell/editor_font.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "platform/blanks.h"
#include "workstation/shell/leading_value.h"

namespace tavo::shell {
namespace {

constexpr const char* kSection = "Editor";

double FourDecimals(double size) { return std::round(size * 10000.0) / 10000.0; }

bool ReadFlag(const platform::SettingsStore& settings, const char* name) {
    // Stored as "-1" for true, "0" for false; any other number counts as true.
    return LeadingValue(platform::TrimBlanks(settings.GetString(kSection, name, "0"))) != 0;
}

}  // namespace

double ClampFontSize(double size) {
    // clamp would pass NaN through; infinities take the minimum too, not the nearer limit.
    if (!std::isfinite(size)) return kMinFontSize;
    return FourDecimals(std::clamp(size, kMinFontSize, kMaxFontSize));
}

std::string FontSizeText(double size) {
    // to_chars ignores the user's locale: the point is the separator.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, FourDecimals(size), std::chars_format::fixed, 4);
    // to_chars writes no terminating zero, so the end comes from written.ptr.
    std::string out(text, written.ptr);
    while (!out.empty() && out.back() == '0') out.pop_back();
    // 10 is written as "10.0000" and stripped to "10."; the point has kept the zero of 10 from
    // being stripped too.
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

double ReadFontSize(const std::string& stored) {
    const std::string_view text = platform::TrimBlanks(stored);
    if (!StartsWithNumber(text)) return 8;
    return ClampFontSize(LeadingValue(text));
}

std::optional<double> StepFontSize(double size, int direction) {
    // The clamp shortens the last step: 17.5 goes up to 18, and from there no step is given.
    if (direction > 0 && size < kMaxFontSize) return ClampFontSize(size + 1);
    if (direction < 0 && size > kMinFontSize) return ClampFontSize(size - 1);
    return std::nullopt;
}

EditorFont ReadEditorFont(const platform::SettingsStore& settings) {
    EditorFont font;
    font.name = settings.GetString(kSection, "NomFont", font.name);
    if (font.name.empty()) font.name = "Fixedsys";
    font.size = ReadFontSize(settings.GetString(kSection, "TamanyFont", "8"));
    font.bold = ReadFlag(settings, "NegretaFont");
    font.italic = ReadFlag(settings, "ItalicaFont");
    return font;
}

platform::Result SaveEditorFont(platform::SettingsStore& settings, const EditorFont& font) {
    for (const auto& [name, value] :
         {std::pair<const char*, std::string>{"NomFont", font.name}, {"TamanyFont", FontSizeText(font.size)},
          {"NegretaFont", font.bold ? "-1" : "0"}, {"ItalicaFont", font.italic ? "-1" : "0"}}) {
        // The first failure ends the loop; the values before it have already been passed to the
        // store.
        if (platform::Result saved = settings.SetString(kSection, name, value); !saved) return saved;
    }
    return platform::Result::Ok();
}

platform::Result SaveFontSize(platform::SettingsStore& settings, double size) {
    return settings.SetString(kSection, "TamanyFont", FontSizeText(size));
}

}  // namespace tavo::shell
