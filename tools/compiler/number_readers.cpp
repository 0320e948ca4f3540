#include "tools/compiler/number_readers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tools/compiler/ansi_text.h"

namespace tavo::compiler {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

// Reads the leading decimal number of an already trimmed text into 64 bits,
// stopping at 2^31 + 1 in magnitude so that any longer run of digits still
// tells "beyond 32 bits" apart from every value that fits.
std::int64_t LeadingDecimal64(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = std::min(value * 10 + (text[i] - '0'), kBeyond);
    }
    return negative ? -value : value;
}

bool Fits32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// What the start of a text holds as a single-precision number.
enum class FloatScan { Number, NoDigits, Beyond };

FloatScan ScanLeadingFloat(std::string_view text, float& result) {
    text = TrimLeadingBlanks(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
    // The decimal number at the start, and nothing the library reader would
    // take beyond it (infinities, NaN, hexadecimal forms).
    std::size_t i = SkipDigits(text, 0);
    std::size_t mantissaDigits = i;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = i + 1;
        i = SkipDigits(text, fraction);
        mantissaDigits += i - fraction;
    }
    if (mantissaDigits == 0) return FloatScan::NoDigits;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            negativeExponent = text[exponent] == '-';
            ++exponent;
        }
        // An "e" without digits is no exponent: the number ends before it.
        if (const std::size_t end = SkipDigits(text, exponent); end > exponent) {
            i = end;
        } else {
            negativeExponent = false;
        }
    }
    const std::string_view number = text.substr(0, i);
    float value = 0.0f;
    const std::errc ec =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general).ec;
    if (ec == std::errc::result_out_of_range) {
        // Too small for single precision reads as zero; too large is refused.
        double wide = 0.0;
        const std::errc wideEc =
            std::from_chars(number.data(), number.data() + number.size(), wide, std::chars_format::general).ec;
        const bool tiny = wideEc == std::errc() ? std::fabs(wide) < 1.0 : negativeExponent;
        if (!tiny) return FloatScan::Beyond;
        value = 0.0f;
    } else if (ec != std::errc() || !std::isfinite(value)) {
        return FloatScan::Beyond;
    }
    result = negative ? -value : value;
    return FloatScan::Number;
}

// The words the library reader takes for an infinity or NaN ("inf",
// "-Infinity", "nan(1)"), none of them a value a controller computes with.
bool NamesInfinityOrNan(std::string_view text) {
    text = TrimLeadingBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const std::string start = ToUpperAnsi(text.substr(0, 3));
    return start == "INF" || start == "NAN";
}

}  // namespace

std::int32_t ReadLeadingDecimal(std::string_view text) {
    const std::int64_t value = LeadingDecimal64(TrimLeadingBlanks(text));
    if (Fits32(value)) return static_cast<std::int32_t>(value);
    return value < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

std::optional<std::int32_t> ReadOperandNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (std::to_string(value) != text) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ReadValueText(std::string_view text) {
    const std::int64_t value = LeadingDecimal64(TrimLeadingBlanks(text));
    if (!Fits32(value)) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<float> ReadLeadingFloat(std::string_view text) {
    float value = 0.0f;
    if (ScanLeadingFloat(text, value) != FloatScan::Number) return std::nullopt;
    return value;
}

std::optional<float> ReadFloatValueText(std::string_view text) {
    float value = 0.0f;
    switch (ScanLeadingFloat(text, value)) {
        case FloatScan::Number: return value;
        case FloatScan::NoDigits: return NamesInfinityOrNan(text) ? std::nullopt : std::optional<float>(0.0f);
        case FloatScan::Beyond: break;
    }
    return std::nullopt;
}

}  // namespace tavo::compiler
