/*
 * Tests a printf-like formatter that takes its arguments as typed values, so that a format
 * disagreeing with them cannot read wrong memory. Tables pair a format with its arguments and the
 * expected text. They cover what is filled, what is copied through unchanged, and how oversized
 * widths are limited.
 */
#include "platform/checked_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace tavo::platform {
namespace {

using namespace std::string_view_literals;

// The call is kept as a function because the arguments differ in number and type from case to
// case, and a braced list stored here would not outlive its expression.
struct FormatCase {
    std::string_view format;
    std::function<std::string(std::string_view)> apply;
    std::string expected;
};

TEST(FormatChecked, FillsTextsAndNumbers) {
    // The argument's own type decides how it is written: %s takes -12 and %4d takes "ab". With
    // zero padding the sign comes first, so -42 in %05d is -0042, and '-' overrides '0'. Inserted
    // text is not scanned again, hence the %d inside the file name stays.
    const FormatCase cases[] = {
        {"Leidos %d registros", [](auto f) { return FormatChecked(f, {std::int64_t{42}}); }, "Leidos 42 registros"},
        {"%s %d", [](auto f) { return FormatChecked(f, {"Pagina"sv, std::int64_t{3}}); }, "Pagina 3"},
        {"Modelo%02i", [](auto f) { return FormatChecked(f, {std::int64_t{7}}); }, "Modelo07"},
        {"[%5d]", [](auto f) { return FormatChecked(f, {std::int64_t{-42}}); }, "[  -42]"},
        {"[%05d]", [](auto f) { return FormatChecked(f, {std::int64_t{-42}}); }, "[-0042]"},
        {"[%-5d]", [](auto f) { return FormatChecked(f, {std::int64_t{3}}); }, "[3    ]"},
        {"[%-05d]", [](auto f) { return FormatChecked(f, {std::int64_t{3}}); }, "[3    ]"},
        {"[%+d|% d]", [](auto f) { return FormatChecked(f, {std::int64_t{5}, std::int64_t{5}}); }, "[+5| 5]"},
        {"[%.3d]", [](auto f) { return FormatChecked(f, {std::int64_t{7}}); }, "[007]"},
        {"[%-6s|%6s]", [](auto f) { return FormatChecked(f, {"ab"sv, "cd"sv}); }, "[ab    |    cd]"},
        {"[%.2s]", [](auto f) { return FormatChecked(f, {"abc"sv}); }, "[ab]"},
        {"%ld Bytes", [](auto f) { return FormatChecked(f, {std::int64_t{1024}}); }, "1024 Bytes"},
        {"%i", [](auto f) { return FormatChecked(f, {std::int64_t{LLONG_MIN}}); }, "-9223372036854775808"},
        {"%s", [](auto f) { return FormatChecked(f, {std::int64_t{-12}}); }, "-12"},
        {"[%4d]", [](auto f) { return FormatChecked(f, {"ab"sv}); }, "[  ab]"},
        {"100%%", [](auto f) { return FormatChecked(f, {}); }, "100%"},
        {"Fichero %s no encontrado", [](auto f) { return FormatChecked(f, {"C:\\A%d.prg"sv}); },
         "Fichero C:\\A%d.prg no encontrado"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.apply(c.format), c.expected) << c.format;
}

TEST(FormatChecked, CopiesWhatItCannotFillAsWritten) {
    // A specification that is copied uses up no argument: in "%x %d" the %x stays and 255 goes to
    // %d. Once the arguments run out, the remaining specifications are copied too.
    const FormatCase cases[] = {
        {"%s%s%s%n%p%", [](auto f) { return FormatChecked(f, {}); }, "%s%s%s%n%p%"},
        {"%s%s%n%p%", [](auto f) { return FormatChecked(f, {"x"sv}); }, "x%s%n%p%"},
        {"%", [](auto f) { return FormatChecked(f, {"x"sv}); }, "%"},
        {"%*d", [](auto f) { return FormatChecked(f, {std::int64_t{5}, std::int64_t{6}}); }, "%*d"},
        {"%x %d", [](auto f) { return FormatChecked(f, {std::int64_t{255}}); }, "%x 255"},
        {"%d de %d", [](auto f) { return FormatChecked(f, {std::int64_t{1}}); }, "1 de %d"},
        {"Leidos % registros", [](auto f) { return FormatChecked(f, {std::int64_t{9}}); }, "Leidos % registros"},
        {"%5", [](auto f) { return FormatChecked(f, {std::int64_t{9}}); }, "%5"},
        {"%.", [](auto f) { return FormatChecked(f, {std::int64_t{9}}); }, "%."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.apply(c.format), c.expected) << c.format;
}

TEST(FormatChecked, HugeWidthsAreClampedNotAllocated) {
    // The limit counts the whole field, so one digit leaves kMaxFormatWidth - 1 characters of
    // padding.
    EXPECT_EQ(FormatChecked("%999999999d", {std::int64_t{1}}), std::string(kMaxFormatWidth - 1, ' ') + "1");
    // Twenty nines exceed even 64 bits, so the limit must hold while the digits are being read. A
    // precision is limited like a width.
    EXPECT_EQ(FormatChecked("%.99999999999999999999d", {std::int64_t{1}}),
              std::string(kMaxFormatWidth - 1, '0') + "1");
    // The "|" shows that formatting goes on correctly after a limited field.
    EXPECT_EQ(FormatChecked("%-999999999s|", {"a"sv}), "a" + std::string(kMaxFormatWidth - 1, ' ') + "|");
}

}  // namespace
}  // namespace tavo::platform
