/*
 * Fills a printf-like format from typed arguments, so a conversion that does not fit its argument
 * still yields text. FormatChecked copies the plain text, has ParseConversion describe each
 * conversion, and hands that with the next argument to Fill, which chooses number or text
 * formatting; both finish in Padded. Arguments are taken strictly in order, and surplus ones are
 * ignored.
 */
#include "platform/checked_format.h"

#include <algorithm>
#include <optional>

namespace tavo::platform {
namespace {

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    int width = 0;
    // Unset differs from 0: "%s" gives the whole text, "%.0s" gives none of it.
    std::optional<int> precision;
    char letter = 0;
    std::size_t length = 0;  // characters from '%' to the letter, inclusive
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves pos past the digits; with no digits it gives 0, so "%.s" means precision 0.
int ReadNumber(std::string_view text, std::size_t& pos) {
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Clamped at each digit, so a long run stays at kMaxFormatWidth while its remaining digits
        // are still consumed.
        value = std::min(value * 10 + (text[pos] - '0'), kMaxFormatWidth);
        ++pos;
    }
    return value;
}

// Parses the conversion that starts at text[start] == '%'. Gives nothing when
// the text there is no conversion this formatter fills.
std::optional<Conversion> ParseConversion(std::string_view text, std::size_t start) {
    Conversion c;
    std::size_t pos = start + 1;
    // Flags may repeat and come in any order; '#' is accepted without effect.
    for (; pos < text.size(); ++pos) {
        const char flag = text[pos];
        if (flag == '-') c.leftAlign = true;
        else if (flag == '0') c.zeroPad = true;
        else if (flag == '+') c.plusSign = true;
        else if (flag == ' ') c.spaceSign = true;
        else if (flag != '#') break;
    }
    c.width = ReadNumber(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        c.precision = ReadNumber(text, pos);
    }
    while (pos < text.size() && (text[pos] == 'h' || text[pos] == 'l')) ++pos;
    if (pos >= text.size()) return std::nullopt;
    c.letter = text[pos];
    if (c.letter != 's' && c.letter != 'd' && c.letter != 'i') return std::nullopt;
    c.length = pos - start + 1;
    return c;
}

// Width counts bytes and never shortens the body.
std::string Padded(std::string body, const Conversion& c) {
    const auto width = static_cast<std::size_t>(c.width);
    if (body.size() >= width) return body;
    const std::string fill(width - body.size(), ' ');
    return c.leftAlign ? body + fill : fill + body;
}

std::string FormatNumber(std::int64_t value, const Conversion& c) {
    // Through the unsigned type, so the most negative value has a magnitude.
    const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (c.precision) {
        // As in printf, zero with precision 0 has no digits, though its sign and padding remain.
        if (*c.precision == 0 && value == 0) digits.clear();
        if (digits.size() < static_cast<std::size_t>(*c.precision)) {
            digits.insert(0, static_cast<std::size_t>(*c.precision) - digits.size(), '0');
        }
    }
    const std::string sign = value < 0 ? "-" : c.plusSign ? "+" : c.spaceSign ? " " : "";
    const auto width = static_cast<std::size_t>(c.width);
    // Zeros go between sign and digits: -42 with "%06d" gives "-00042". Left alignment or a
    // precision turns this off.
    if (c.zeroPad && !c.leftAlign && !c.precision && sign.size() + digits.size() < width) {
        digits.insert(0, width - sign.size() - digits.size(), '0');
    }
    return Padded(sign + digits, c);
}

std::string FormatText(std::string_view text, const Conversion& c) {
    if (c.precision && text.size() > static_cast<std::size_t>(*c.precision)) {
        text = text.substr(0, static_cast<std::size_t>(*c.precision));
    }
    return Padded(std::string(text), c);
}

std::string Fill(const Conversion& c, const FormatArg& arg) {
    if (const auto* number = std::get_if<std::int64_t>(&arg)) {
        // Precision cuts the decimal text here: 12345 with "%.3s" gives "123".
        if (c.letter == 's') return FormatText(std::to_string(*number), c);
        return FormatNumber(*number, c);
    }
    const auto text = std::get<std::string_view>(arg);
    if (c.letter == 's') return FormatText(text, c);
    // For a number, precision is a minimum of digits, not a cut, so text under 'd' or 'i' drops
    // it: "abc" with "%.2d" stays "abc".
    Conversion asItStands = c;
    asItStands.precision.reset();
    return FormatText(text, asItStands);
}

}  // namespace

std::string FormatChecked(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size());
    auto next = args.begin();
    std::size_t pos = 0;
    while (pos < format.size()) {
        const auto percent = format.find('%', pos);
        if (percent == std::string_view::npos) {
            out.append(format.substr(pos));
            break;
        }
        out.append(format.substr(pos, percent - pos));
        if (percent + 1 < format.size() && format[percent + 1] == '%') {
            out += '%';
            pos = percent + 2;
            continue;
        }
        const auto conversion = ParseConversion(format, percent);
        // A conversion that cannot be filled uses up no argument: "%x %d" with 7 gives "%x 7".
        if (!conversion || next == args.end()) {
            // Copied as written; whatever follows the '%' is read as plain text.
            out += '%';
            pos = percent + 1;
            continue;
        }
        out += Fill(*conversion, *next++);
        pos = percent + conversion->length;
    }
    return out;
}

}  // namespace tavo::platform
