#pragma once
// The front panel of a controller model as the program INI describes it in
// its section "[MASCARA " + model name + "]": the picture, then one line per
// LED, text or key, fields separated by "|", each a name, "-" and a value.
// Also the telegrams that keep the panel live and that force a key.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::monitor {

enum class PanelElementKind { Led, Text, Key };

struct PanelElement {
    PanelElementKind kind = PanelElementKind::Text;
    int index = 0;                     // 1, 2, ... within its kind
    std::string caption;               // texts and keys
    long colour = 0;                   // fore colour; an LED's colour when on
    long offColour = 0;                // an LED's colour when off
    long top = 0, left = 0, height = 0, width = 0;  // twips
    std::string tag;                   // address "-" field 9's two values [ "-" on "-" off ]
    std::string font;
    long fontSize = 0;
    bool bold = false;
};

struct PanelTelegram {
    std::string telegram;
    std::string origin;
};

struct FrontPanelLayout {
    bool found = false;                // the model has a section
    std::string picture;               // as written, below the program folder
    long pictureTop = 0, pictureLeft = 0;
    std::vector<PanelElement> elements;
    std::vector<PanelTelegram> reads;  // the texts' reads in line order, then the LED runs
    // What ended the reading early, if anything: a message label and the
    // value it names, worded by the window that shows it.
    platform::Result error;
};

// Reads the model's layout from the INI file's bytes. The reads address
// `peripheral`; a peripheral that is not two digits gets no reads.
FrontPanelLayout ReadFrontPanelLayout(const std::string& iniBytes, const std::string& modelName,
                                      const std::string& peripheral);

// One bit read per run of consecutive LED registers, in ascending order; a
// run ends at 255 registers, the most one telegram can ask for.
std::vector<PanelTelegram> LedReads(const std::string& peripheral, std::vector<long> registers);

// The key-force telegram of a key's tag (its address: a leading character,
// then the register in decimal). Nothing when the address holds no register
// or the peripheral is not two digits.
std::optional<std::string> KeyForce(const std::string& peripheral, const std::string& tag);

// The RGB of a colour value (red in the low byte).
struct Rgb {
    int red, green, blue;
};
Rgb ColourOf(long value);

}  // namespace tavo::monitor
