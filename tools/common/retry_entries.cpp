/*
 * Converts link retries and time-outs between the units the link uses and the texts a user edits.
 * CheckRetryEntries reads the three texts in order against kRules and stops at the first bad one,
 * returning a RefusedEntry that carries what RetryEntryPrompt needs to word the message. Reading
 * and writing numbers goes through from_chars and to_chars, so the locale's decimal mark plays no
 * part.
 */
#include "tools/common/retry_entries.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/blanks.h"
#include "tools/common/language_table.h"

namespace tavo::tools {

namespace {

struct EntryRule {
    RetryEntry entry;
    bool whole;
    double low;
    double high;
};

// Rows must stay in the order of the `entries` array in CheckRetryEntries, which pairs them by
// index. Both bounds are allowed values; the time-outs are in seconds here.
constexpr EntryRule kRules[] = {
    {RetryEntry::Retries, true, 1, 10},
    {RetryEntry::ReplySeconds, false, 0.25, 10},
    {RetryEntry::CallSeconds, true, 10, 300},
};

// A leading plus is a sign as good as none; the readers below take only
// the minus.
std::string_view NumberText(std::string_view text) {
    text = platform::TrimBlanks(text);
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus, which from_chars then refuses.
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// The value of an entry, or nothing when it is no number of its kind. A
// number too large (or too small) for the reader is still a number, out of
// any range the entries have.
std::optional<double> ReadEntry(std::string_view text, bool whole) {
    text = NumberText(text);
    const char* first = text.data();
    const char* last = first + text.size();
    std::from_chars_result read{};
    double value = 0;
    if (whole) {
        long long integer = 0;
        read = std::from_chars(first, last, integer);
        value = static_cast<double>(integer);
    } else {
        read = std::from_chars(first, last, value, std::chars_format::general);
    }
    // The whole text must be consumed: "5s" stops at the "s", and "2.5" read as a whole number
    // stops at the point. Empty text needs its own test, because there the read pointer already
    // equals the end.
    if (text.empty() || read.ptr != last) return std::nullopt;
    // Infinity lies above every upper bound, so the user is told the range instead of being told
    // that this is no number.
    if (read.ec == std::errc::result_out_of_range) return HUGE_VAL;
    // from_chars also accepts "inf" and "nan"; a NaN would slip through the range test, since both
    // of its comparisons are false.
    if (read.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "%g" without the locale's decimal mark.
std::string Seconds(double seconds) {
    char text[32];
    // Six significant digits, without trailing zeros: 1500 ms shows as "1.5" and 250 ms as "0.25".
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

std::string Bound(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// Each "%1" and "%2" of a translator's text, and nothing else.
std::string FillRange(std::string_view text, double low, double high) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Other percent signs are copied as they stand, so a translated text is never used as a
        // format string. Inserted numbers are not scanned again.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += Bound(text[i + 1] == '1' ? low : high);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

RetryEntryTexts ShowRetryValues(const RetryValues& values) {
    return {std::to_string(values.retries), Seconds(static_cast<double>(values.replyTimeoutMs) * 0.001),
            std::to_string(values.callTimeoutMs / 1000)};
}

std::variant<RetryValues, RefusedEntry> CheckRetryEntries(const RetryEntryTexts& texts) {
    const std::string_view entries[] = {texts.retries, texts.replySeconds, texts.callSeconds};
    double values[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const EntryRule& rule = kRules[i];
        const std::optional<double> value = ReadEntry(entries[i], rule.whole);
        if (!value) return RefusedEntry{rule.entry, rule.whole ? EntryPrompt::WholeNumber : EntryPrompt::Number};
        if (*value < rule.low || *value > rule.high)
            return RefusedEntry{rule.entry, rule.whole ? EntryPrompt::WholeNumberBetween : EntryPrompt::NumberBetween,
                                rule.low, rule.high};
        values[i] = *value;
    }
    // Adding 0.5 before the cut rounds to the nearest millisecond: 1.2346 s gives 1235.1, stored
    // as 1235. The range test has already kept the values small and positive.
    return RetryValues{static_cast<std::int64_t>(values[0]), static_cast<std::int64_t>(values[1] * 1000 + 0.5),
                       static_cast<std::int64_t>(values[2]) * 1000};
}

std::string RetryEntryPrompt(std::string_view dialog, const RefusedEntry& refused) {
    struct Prompt {
        const char* element;
        const char* builtIn;  // Windows-1252
    };
    // Indexed by EntryPrompt, so the rows must follow its enumerators. The "\xFA" escape ends by
    // itself at the "m", which is no hexadecimal digit.
    static constexpr Prompt kPrompts[] = {
        {".Error.NoEntero.", "Introduzca un n\xFAmero entero."},
        {".Error.NoNumero.", "Introduzca un n\xFAmero."},
        {".Error.Entero.", "Introduzca un n\xFAmero entero entre %1 y %2."},
        {".Error.Numero.", "Introduzca un n\xFAmero entre %1 y %2."},
    };
    const Prompt& prompt = kPrompts[static_cast<std::size_t>(refused.prompt)];
    std::string text = LookupText(std::string(dialog) + prompt.element);
    if (text.empty()) text = prompt.builtIn;
    // The first two prompts carry a range of 0 to 0; their built-in texts have no marks to fill.
    return FillRange(text, refused.low, refused.high);
}

}  // namespace tavo::tools
