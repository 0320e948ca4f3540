/*
 * Turns a stored register reply into display lines. The code in the reply fixes the value width
 * and the text format, and together with the window's register type it picks the section used for
 * label lookup. DecodeRegisterReply then walks the values, numbering them from the reply's first
 * register and sending each line to the main or the second list.
 */
#include "workstation/monitor/register_reply.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "protocol/hex_digits.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

// Characters per value; 0 marks a code that is not a register read, which DecodeRegisterReply
// refuses.
int ValueWidth(std::string_view code) {
    if (code == "96") return 2;
    if (code == "97") return 4;
    if (code == "9B") return 8;
    return 0;
}

}  // namespace

std::string ReplyCode(std::string_view reply) {
    return reply.size() >= 5 ? std::string(reply.substr(3, 2)) : std::string();
}

std::string LabelSection(std::string_view replyCode, std::string_view registerType) {
    const std::string type = Upper(registerType);
    if (replyCode == "96") {
        if (type == "REG_RELAYS") return "RELES";
        if (type == "IN_DIGITAL") return "ENTRADAS DIGITALES";
        if (type == "OUT_DIGITAL") return "SALIDAS DIGITALES";
        return {};
    }
    if (replyCode == "97") {
        if (type == "REG_INTEGERS" || type == "IN_AD") return "ENTEROS";
        if (type == "TIM") return "TEMPORIZADORES";
        if (type == "CNT") return "CONTADORES";
        return {};
    }
    if (replyCode == "9B") return "FLOATS";
    return {};
}

// Only 255 is on, so "01" reads as Off.
std::string RelayValueText(std::string_view pair) {
    return protocol::ReadHex(pair, protocol::HexRule::StopAtNonHex) == 255 ? "On" : "Off";
}

std::string IntegerValueText(std::string_view digits) {
    // Integer registers are signed 16-bit quantities.
    return std::to_string(static_cast<std::int16_t>(protocol::ReadHex(digits, protocol::HexRule::StopAtNonHex)));
}

std::string FloatValueText(std::string_view digits) {
    const float value = protocol::HexValue(digits);
    // Infinity and NaN have no useful decimal text, so the raw digits are shown.
    if (!std::isfinite(value)) return std::string(digits);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    std::string text = buffer;
    // Tiny negative values round to a negative zero; the sign is dropped.
    if (text == "-0.0000") text = "0.0000";
    return text;
}

std::optional<RegisterLines> DecodeRegisterReply(std::string_view reply, const ReplyWindow& window,
                                                 const ReplyContext& context) {
    const std::string code = ReplyCode(reply);
    const int width = ValueWidth(code);
    // Nine characters are needed for the four register digits at index 5; this also keeps the
    // unsigned subtraction of 5 below from wrapping.
    if (width == 0 || reply.size() < 9) return std::nullopt;

    RegisterLines lines;
    lines.clearAux = code != "9B";
    long number = static_cast<long>(protocol::ReadHex(reply.substr(5, 4), protocol::HexRule::StopAtNonHex));
    // Labels belong to the program open in the editor, so they apply only to a window of that same
    // program.
    const bool labelled = context.labels && context.editorProgramName == window.programName;
    const std::string section = labelled ? LabelSection(code, window.registerType) : std::string();
    // A descriptor without "-" gives Troc's marker, which reads as 0 inputs.
    const long inputs = LeadingNumber(protocol::Troc(window.cardDescriptor, "-", 1));

    // Values stop before the two characters that precede the checksum; a
    // value never reaches into them, so a short reply cannot smuggle the
    // checksum in as a register value.
    const std::size_t end = reply.size() - 5;  // index of the first unused character
    long ordinal = 1;
    // Example for "97": a reply of 22 characters has end 17, so values are taken at 9 and 13, and
    // the one at 17 would run past it.
    for (std::size_t pos = 9; pos + static_cast<std::size_t>(width) <= end && number <= kLastRegister;
         pos += static_cast<std::size_t>(width), ++number, ++ordinal) {
        const std::string_view digits = reply.substr(pos, static_cast<std::size_t>(width));
        std::optional<std::string> label;
        if (!section.empty()) label = context.labels(section, number);
        // The loop still advances number and ordinal, so skipped registers keep their place in the
        // input count. With no section, labelsOnly leaves both lists empty.
        if (context.labelsOnly && !label) continue;

        std::string line = std::to_string(number);
        if (label) line += "-" + *label;
        line += ">";
        line += code == "96" ? RelayValueText(digits) : code == "97" ? IntegerValueText(digits) : FloatValueText(digits);

        // With the second list shown, the first "inputs" values go to the main list and the rest
        // to the second: for "8-4", values 9 to 12 go there. Floats stay in the main list.
        const bool toMain = code == "9B" || !window.auxVisible || ordinal <= inputs;
        (toMain ? lines.main : lines.aux).push_back(std::move(line));
    }
    return lines;
}

}  // namespace tavo::monitor
