#pragma once
// Decoding a register-read reply ("96", "97", "9B") into the register lines
// of a monitoring window: number, optional "-" + label, ">", value.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::monitor {

// The program label of register `number` in the named declaration section,
// if the editor's declaration scan found one.
using LabelLookup = std::function<std::optional<std::string>(std::string_view section, long number)>;

// What the decoder needs to know of the window the reply is for.
struct ReplyWindow {
    std::string registerType;   // TTipusRegistre
    std::string programName;    // the window's TNomPRG
    std::string cardDescriptor; // TIOcartesAmpliacio, empty for plain windows
    bool auxVisible = false;    // LRegistresAux shown
};

struct ReplyContext {
    std::string editorProgramName;  // the main window's TNomPRG
    bool labelsOnly = false;        // ChkSoloEtiquetas checked
    LabelLookup labels;             // may be empty: no labels at all
};

struct RegisterLines {
    bool clearAux = false;  // "96" and "97" clear the second list too
    std::vector<std::string> main;
    std::vector<std::string> aux;
};

// The reply code (characters 4-5) of a stored reply.
std::string ReplyCode(std::string_view reply);

// Lines for a "96", "97" or "9B" reply; nothing for any other code.
// Registers run from the reply's first register up to 65535 at most.
std::optional<RegisterLines> DecodeRegisterReply(std::string_view reply, const ReplyWindow& window,
                                                 const ReplyContext& context);

// The declaration section that labels a window's registers for a reply code,
// empty when the type has none.
std::string LabelSection(std::string_view replyCode, std::string_view registerType);

// Value texts of the three codes.
std::string RelayValueText(std::string_view pair);
std::string IntegerValueText(std::string_view digits);
std::string FloatValueText(std::string_view digits);

}  // namespace tavo::monitor
