#pragma once
// The retries and time-outs of a tool's link as the user types them into
// the advanced link settings: retries a whole number from 1 to 10, the
// reply time-out seconds with a fraction from 0.25 to 10, the call time-out
// whole seconds from 10 to 300. The loader and the setup tool show and
// check them alike; each looks its prompts up under its own dialog's name.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tavo::tools {

// The values in the units the link runs with. Wide and signed, so that a
// value from a hand-edited settings file shows as it stands.
struct RetryValues {
    std::int64_t retries = 0;
    std::int64_t replyTimeoutMs = 0;
    std::int64_t callTimeoutMs = 0;
};

// The texts of the three edits (Windows-1252).
struct RetryEntryTexts {
    std::string retries;
    std::string replySeconds;
    std::string callSeconds;
};

// The entries, in the order they are checked.
enum class RetryEntry { Retries, ReplySeconds, CallSeconds };

// What a refused entry is asked for.
enum class EntryPrompt {
    WholeNumber,         // text that is no whole number
    Number,              // text that is no number
    WholeNumberBetween,  // a whole number out of range
    NumberBetween,       // a number out of range
};

struct RefusedEntry {
    RetryEntry entry = RetryEntry::Retries;
    EntryPrompt prompt = EntryPrompt::WholeNumber;
    double low = 0;   // the range, for the prompts that name it
    double high = 0;
};

// The texts that show `values`: the retries as they are, the reply
// time-out in seconds with its fraction, the call time-out in whole seconds
// (the milliseconds divided, the rest dropped).
RetryEntryTexts ShowRetryValues(const RetryValues& values);

// The values the texts hold (blanks around each ignored, a point the
// decimal mark whatever the locale; the reply time-out rounded to the
// millisecond), or the first entry that is refused.
std::variant<RetryValues, RefusedEntry> CheckRetryEntries(const RetryEntryTexts& texts);

// The prompt for a refused entry in the user's language: the text of
// "<dialog>.Error.NoEntero.", "<dialog>.Error.NoNumero.",
// "<dialog>.Error.Entero." or "<dialog>.Error.Numero." with "%1" and "%2"
// filled by the range, or the built-in Spanish text when the language file
// has no such key.
std::string RetryEntryPrompt(std::string_view dialog, const RefusedEntry& refused);

}  // namespace tavo::tools
