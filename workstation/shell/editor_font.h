#pragma once
// The one font both editor panes share, kept in the workstation's settings
// (section "Editor"), and the rules for its size: from 6 to 18 points in
// steps of one point, as a fixed-point number of four decimals.
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::shell {

inline constexpr double kMinFontSize = 6;
inline constexpr double kMaxFontSize = 18;

struct EditorFont {
    std::string name = "Fixedsys";
    double size = 8;
    bool bold = false;
    bool italic = false;
};

// A size within the limits, to four decimals.
double ClampFontSize(double size);

// The stored form of a size: a point as separator whatever the user's
// locale, at most four decimals, no trailing zeros ("9.5", "10").
std::string FontSizeText(double size);

// The size a stored text gives: its leading number, within the limits; a
// text without a number gives the default 8.
double ReadFontSize(const std::string& stored);

// One point up (+1) or down (-1), kept within the limits; none when the size
// already stands at the limit in that direction.
std::optional<double> StepFontSize(double size, int direction);

// The stored font; defaults where a value is missing.
EditorFont ReadEditorFont(const platform::SettingsStore& settings);

// All four values, as the font dialog stores them.
platform::Result SaveEditorFont(platform::SettingsStore& settings, const EditorFont& font);
// The size alone, as the size steps store it.
platform::Result SaveFontSize(platform::SettingsStore& settings, double size);

}  // namespace tavo::shell
