#pragma once
// The entries both tools' link dialogs are tried with: each typed into one
// of the three edits (by control id, the same in both), with the prompt it
// brings in each shipped language (Windows-1252), or, when it is valid, the
// value it gives: retries, or milliseconds. None of the valid values is a
// default, so a value taken shows.
#include <cstdint>
#include <string_view>

namespace tavo::tools::testing {

struct RetryEntryCase {
    const char* edit;
    const char* typed;
    const char* spanish;  // nothing: the entry is valid
    const char* english;
    std::int64_t value;
};

inline constexpr char kWholeEs[] = "Introduzca un n\xFAmero entero.";
inline constexpr char kNumberEs[] = "Introduzca un n\xFAmero.";

inline constexpr RetryEntryCase kRetryEntryCases[] = {
    {"1051", "", kWholeEs, "Enter a whole number.", 0},
    {"1051", "abc", kWholeEs, "Enter a whole number.", 0},
    {"1051", "2.5", kWholeEs, "Enter a whole number.", 0},
    {"1051", "0", "Introduzca un n\xFAmero entero entre 1 y 10.", "Enter a whole number from 1 to 10.", 0},
    {"1051", "11", "Introduzca un n\xFAmero entero entre 1 y 10.", "Enter a whole number from 1 to 10.", 0},
    {"1051", "10", nullptr, nullptr, 10},
    {"1042", "", kNumberEs, "Enter a number.", 0},
    {"1042", "abc", kNumberEs, "Enter a number.", 0},
    {"1042", "0.2", "Introduzca un n\xFAmero entre 0.25 y 10.", "Enter a number from 0.25 to 10.", 0},
    {"1042", "10.5", "Introduzca un n\xFAmero entre 0.25 y 10.", "Enter a number from 0.25 to 10.", 0},
    {"1042", "0.25", nullptr, nullptr, 250},
    {"1043", "", kWholeEs, "Enter a whole number.", 0},
    {"1043", "abc", kWholeEs, "Enter a whole number.", 0},
    {"1043", "9", "Introduzca un n\xFAmero entero entre 10 y 300.", "Enter a whole number from 10 to 300.", 0},
    {"1043", "301", "Introduzca un n\xFAmero entero entre 10 y 300.", "Enter a whole number from 10 to 300.", 0},
    {"1043", "300", nullptr, nullptr, 300000},
};

// What the value of `edit` is after the dialog ends: the case's value when
// the dialog took it, else the one before.
inline std::int64_t ValueAfter(const RetryEntryCase& c, const char* edit, bool taken, std::int64_t before) {
    return taken && std::string_view(c.edit) == edit ? c.value : before;
}

}  // namespace tavo::tools::testing
