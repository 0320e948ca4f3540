// The link dialogs' retries and time-outs: what the user may type, what the
// link gets from it, which prompt a refusal brings.
#include "tools/common/retry_entries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "platform/atomic_file.h"
#include "tools/common/language_table.h"

namespace tavo::tools {
namespace {

namespace fs = std::filesystem;

// What a refused row expects, matching RefusedEntry field by field. The bounds stay 0 for prompts
// that name no range, and since the test compares them in every refused row, CheckRetryEntries has
// to report 0 there as well.
struct Refusal {
    RetryEntry entry;
    EntryPrompt prompt;
    double low = 0;
    double high = 0;
};

// CheckRetryEntries returns a variant: RetryValues when all three texts pass, else the
// RefusedEntry of the first bad one in the order retries, reply seconds, call seconds. In the row
// "3", "0", "abc" the 3 passes, 0 lies below 0.25, so ReplySeconds is refused with 0.25 and 10,
// and "abc" goes unmentioned.
TEST(RetryEntries, TakesNumbersInRangeAndRefusesTheFirstOtherEntry) {
    using E = RetryEntry;
    using P = EntryPrompt;
    // A row sets either taken or refused, not both. The loop reads refused without a test once
    // taken is empty, so a row with neither would dereference an empty optional.
    struct Case {
        RetryEntryTexts typed;
        // Time-outs are typed in seconds but expected in milliseconds: "0.25" gives 250 and "300"
        // gives 300000.
        std::optional<RetryValues> taken;
        std::optional<Refusal> refused;
    };
    // The same text can fare differently by entry: "1e1" is no whole number for the retries but is
    // 10 s for the reply time-out. Size alone does not make a text unreadable: "1e999" and the
    // twenty nines get the range prompt, whereas "inf" and "nan" count as no number.
    const Case cases[] = {
        {{"3", "1", "60"}, RetryValues{3, 1000, 60000}, {}},
        // The bounds themselves; blanks around and a plus sign are no matter.
        {{" 10 ", "0.25", "300"}, RetryValues{10, 250, 300000}, {}},
        {{"+1", "10", "\t10"}, RetryValues{1, 10000, 10000}, {}},
        {{"007", "2.5", "45"}, RetryValues{7, 2500, 45000}, {}},
        // Reply seconds to the nearest millisecond: 250.6 + 0.5 -> 251, 250.4 + 0.5 -> 250.
        {{"1", "0.2506", "10"}, RetryValues{1, 251, 10000}, {}},
        {{"1", "0.2504", "10"}, RetryValues{1, 250, 10000}, {}},
        {{"1", ".5", "10"}, RetryValues{1, 500, 10000}, {}},
        {{"1", "1e1", "10"}, RetryValues{1, 10000, 10000}, {}},
        // Text that is no whole number.
        {{"", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"abc", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"2.5", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"1e1", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"+-1", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"3 4", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumber}},
        // Whole numbers out of range, one too large for any integer included.
        {{"0", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumberBetween, 1, 10}},
        {{"11", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumberBetween, 1, 10}},
        {{"-1", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumberBetween, 1, 10}},
        {{"99999999999999999999", "1", "60"}, {}, Refusal{E::Retries, P::WholeNumberBetween, 1, 10}},
        // The reply time-out: no number, then out of range.
        {{"3", "", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "pronto", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "1,5", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "inf", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "nan", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "0x1", "60"}, {}, Refusal{E::ReplySeconds, P::Number}},
        {{"3", "0.2", "60"}, {}, Refusal{E::ReplySeconds, P::NumberBetween, 0.25, 10}},
        {{"3", "10.01", "60"}, {}, Refusal{E::ReplySeconds, P::NumberBetween, 0.25, 10}},
        {{"3", "1e999", "60"}, {}, Refusal{E::ReplySeconds, P::NumberBetween, 0.25, 10}},
        // The call time-out.
        {{"3", "1", ""}, {}, Refusal{E::CallSeconds, P::WholeNumber}},
        {{"3", "1", "60.0"}, {}, Refusal{E::CallSeconds, P::WholeNumber}},
        {{"3", "1", "9"}, {}, Refusal{E::CallSeconds, P::WholeNumberBetween, 10, 300}},
        {{"3", "1", "301"}, {}, Refusal{E::CallSeconds, P::WholeNumberBetween, 10, 300}},
        // Only the first refused entry is named.
        {{"abc", "abc", "abc"}, {}, Refusal{E::Retries, P::WholeNumber}},
        {{"3", "0", "abc"}, {}, Refusal{E::ReplySeconds, P::NumberBetween, 0.25, 10}},
    };
    for (const Case& c : cases) {
        // The quotes make blanks, tabs and empty entries visible in a failure message, which could
        // not otherwise tell the rows apart.
        SCOPED_TRACE("'" + c.typed.retries + "' '" + c.typed.replySeconds + "' '" + c.typed.callSeconds + "'");
        const auto checked = CheckRetryEntries(c.typed);
        if (c.taken) {
            // The wrong alternative ends the test here; std::get would throw
            // std::bad_variant_access.
            ASSERT_TRUE(std::holds_alternative<RetryValues>(checked));
            const auto& v = std::get<RetryValues>(checked);
            EXPECT_EQ(v.retries, c.taken->retries);
            EXPECT_EQ(v.replyTimeoutMs, c.taken->replyTimeoutMs);
            EXPECT_EQ(v.callTimeoutMs, c.taken->callTimeoutMs);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<RefusedEntry>(checked));
        const auto& r = std::get<RefusedEntry>(checked);
        EXPECT_EQ(r.entry, c.refused->entry);
        EXPECT_EQ(r.prompt, c.refused->prompt);
        // Exact comparison of doubles is enough, as 0.25, 1, 10 and 300 all have exact binary
        // forms.
        EXPECT_EQ(r.low, c.refused->low);
        EXPECT_EQ(r.high, c.refused->high);
    }
}

// The way back, from stored milliseconds to the text in the edits. ShowRetryValues checks no
// range, so it can show values that CheckRetryEntries would then refuse.
TEST(RetryEntries, ShowsSecondsAndReadsThemBackUnchanged) {
    struct Case {
        RetryValues values;
        RetryEntryTexts shown;
    };
    // Whole seconds must show without a decimal point, because the call time-out refuses "60.0":
    // 60000 ms has to become "60".
    const Case cases[] = {
        {{3, 1000, 60000}, {"3", "1", "60"}},
        {{10, 250, 300000}, {"10", "0.25", "300"}},
        // The call time-out in whole seconds: 60999 ms shows 60.
        {{1, 2500, 60999}, {"1", "2.5", "60"}},
        // Six significant digits: 1234.567 s.
        {{1, 1234567, 10000}, {"1", "1234.57", "10"}},
        // A hand-edited settings file shows as it stands, to be refused at OK.
        {{-1, -500, -1000}, {"-1", "-0.5", "-1"}},
    };
    for (const Case& c : cases) {
        const RetryEntryTexts shown = ShowRetryValues(c.values);
        EXPECT_EQ(shown.retries, c.shown.retries);
        EXPECT_EQ(shown.replySeconds, c.shown.replySeconds);
        EXPECT_EQ(shown.callSeconds, c.shown.callSeconds);
    }
    // 333 ms is no round number of seconds, so it tests the rounding on the way back: if 0.333 *
    // 1000 came out slightly below 333, cutting off the fraction would give 332.
    const auto back = CheckRetryEntries(ShowRetryValues({7, 333, 120000}));
    ASSERT_TRUE(std::holds_alternative<RetryValues>(back));
    EXPECT_EQ(std::get<RetryValues>(back).replyTimeoutMs, 333);
    EXPECT_EQ(std::get<RetryValues>(back).callTimeoutMs, 120000);
}

// Each dialog's own keys, the range filled into "%1" and "%2" wherever the
// translator put them; the built-in Spanish text for a key the file lacks.
TEST(RetryEntries, PromptsComeFromTheDialogsKeysElseTheBuiltInText) {
    // The process id keeps test programs running at the same time from overwriting each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("tavo_retry_prompts_" + std::to_string(::getpid()) + ".lng");
    // The first text has the bounds in order; the second has them reversed, plus a "%3" that must
    // survive untouched. The third key belongs to the other dialog only, so a lookup that ignored
    // the dialog's name would show up. "\xFA" can stand directly before "mero" since "m" is no
    // hexadecimal digit and ends the escape.
    platform::WriteFileAtomic(file.string(),
                              "CDConfig.Error.Entero.->Entre %1 y %2, sin decimales.\r\n"
                              "CDConfig.Error.Numero.->Hasta %2 desde %1 (%3).\r\n"
                              "Avanzado.Error.NoNumero.->Escriba un n\xFAmero.\r\n");
    // The loaded texts are shared state: RetryEntryPrompt is not handed the file, so this call
    // must come before the loop.
    ASSERT_TRUE(LoadLanguageFileFromPath(file.string()));
    using P = EntryPrompt;
    struct Case {
        const char* dialog;
        RefusedEntry refused;
        // Windows-1252 bytes, compared as they are with no conversion.
        std::string prompt;
    };
    // A missing key falls back by itself, not the whole dialog: CDConfig takes its two range
    // prompts from the file but its two plain ones from the built-in text. The bounds are doubles
    // yet print in short form: 0.25 and 10 give "Hasta 10 desde 0.25 (%3)."
    const Case cases[] = {
        {"CDConfig", {RetryEntry::Retries, P::WholeNumberBetween, 1, 10}, "Entre 1 y 10, sin decimales."},
        {"CDConfig", {RetryEntry::ReplySeconds, P::NumberBetween, 0.25, 10}, "Hasta 10 desde 0.25 (%3)."},
        {"CDConfig", {RetryEntry::CallSeconds, P::WholeNumber}, "Introduzca un n\xFAmero entero."},
        {"CDConfig", {RetryEntry::ReplySeconds, P::Number}, "Introduzca un n\xFAmero."},
        {"Avanzado", {RetryEntry::ReplySeconds, P::Number}, "Escriba un n\xFAmero."},
        {"Avanzado", {RetryEntry::ReplySeconds, P::NumberBetween, 0.25, 10}, "Introduzca un n\xFAmero entre 0.25 y 10."},
        {"Avanzado", {RetryEntry::CallSeconds, P::WholeNumberBetween, 10, 300},
         "Introduzca un n\xFAmero entero entre 10 y 300."},
    };
    // EXPECT_EQ carries on after a mismatch, so the clean-up below is still reached.
    for (const Case& c : cases) EXPECT_EQ(RetryEntryPrompt(c.dialog, c.refused), c.prompt) << c.dialog;
    // Without this the keys would stay loaded for later tests in the same process.
    FreeLanguageFile();
    fs::remove(file);
}

}  // namespace
}  // namespace tavo::tools
