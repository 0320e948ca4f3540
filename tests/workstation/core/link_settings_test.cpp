/*
 * Checks how link settings turn from text into values and back. Retry counts and time-outs are
 * written as strings into a settings store and read through ReadLinkRetrySettings, which swaps an
 * unusable value for its default, while ParseRetryValues refuses a typed value and names the field
 * at fault. The other tests need no store: they split the comma-separated port settings text and
 * turn a dialling type and number into a modem command and back.
 */
#include "workstation/core/link_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

namespace tavo::core {
namespace {

TEST(LinkRetrySettings, FallsBackToTheDefaultsForUnusableValues) {
    QTemporaryDir dir;
    // Set before a store is opened, so that the values written below land in the temporary
    // directory.
    setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
    struct Case {
        const char* attempts;
        const char* seconds;
        int wantAttempts;
        int wantSeconds;
    };
    // Attempts are good from 1 to 99 and seconds from 1 to 32; 100 and 33 are one too many and
    // read as 3, like zero, negative, non-numeric and empty text.
    const Case cases[] = {
        {"5", "2", 5, 2},     {"1", "32", 1, 32},   {"0", "0", 3, 3},    {"-2", "-1", 3, 3},
        {"abc", "", 3, 3},    {"100", "33", 3, 3},  {"99", "1", 99, 1},
    };
    for (const auto& c : cases) {
        platform::SettingsStore store("Tvisual30");
        ASSERT_TRUE(store.SetString(kLinkSection, "NumReintents", c.attempts).ok);
        ASSERT_TRUE(store.SetString(kLinkSection, "TimeReintents", c.seconds).ok);
        LinkRetrySettings s = ReadLinkRetrySettings(store);
        EXPECT_EQ(s.NumReintents, c.wantAttempts) << c.attempts;
        EXPECT_EQ(s.TimeReintents, c.wantSeconds) << c.seconds;
    }
    // Nothing was written under this name, so absent keys are shown to give the same 3 as bad
    // ones.
    platform::SettingsStore empty("Otro");
    EXPECT_EQ(ReadLinkRetrySettings(empty).NumReintents, 3);
    EXPECT_EQ(ReadLinkRetrySettings(empty).TimeReintents, 3);
}

TEST(LinkRetrySettings, CallTimeOutAndSavedDefaultsAreReadInTheirRanges) {
    platform::SettingsStore store("Tvisual30");
    ASSERT_TRUE(store.SetString(kLinkSection, "TimeoutLlamada", "90").ok);
    ASSERT_TRUE(store.SetString(kLinkSection, "DefNumReintents", "5").ok);
    ASSERT_TRUE(store.SetString(kLinkSection, "DefTimeReintents", "40").ok);  // above 32: the default
    ASSERT_TRUE(store.SetString(kLinkSection, "DefTimeoutLlamada", "99999999999").ok);
    const LinkRetrySettings s = ReadLinkRetrySettings(store);
    EXPECT_EQ(s.TimeoutLlamada, 90);
    EXPECT_EQ(s.DefNumReintents, 5);
    // 40 falls back on its own: the 5 stored beside it is kept.
    EXPECT_EQ(s.DefTimeReintents, 3);
    // The stored eleven digits exceed a 32-bit int, so they must count as out of range and give
    // 60, not a wrapped number.
    EXPECT_EQ(s.DefTimeoutLlamada, 60);
}

TEST(LinkRetrySettings, TypedValuesAreDigitsInRangeOrNamedAsWrong) {
    struct Case {
        const char *attempts, *seconds, *call;
        const char* wrong;  // "" when accepted
    };
    // One field is wrong at a time. Empty attempts are refused here, where a stored empty value
    // would quietly become the default.
    const Case cases[] = {
        {"5", "2", "90", ""},          {"1", "32", "3600", ""},          {"", "2", "90", "NumReintents"},
        {"0", "2", "90", "NumReintents"}, {"100", "2", "90", "NumReintents"}, {"3", "33", "90", "TimeReintents"},
        {"3", "0", "90", "TimeReintents"}, {"3", "3", "3601", "TimeoutLlamada"},
        {"3", "3", "99999999999999", "TimeoutLlamada"}, {"3", "-1", "60", "TimeReintents"},
    };
    for (const Case& c : cases) {
        RetryValues v;
        const platform::Result r = ParseRetryValues(c.attempts, c.seconds, c.call, v);
        // Acceptance is compared as an empty key, so one column covers both outcomes.
        EXPECT_EQ(r.ok ? "" : r.key, c.wrong) << c.attempts << " " << c.seconds << " " << c.call;
    }
}

TEST(LinkSettingsText, FieldsAreReadFromTheirPlacesAtTheEnd) {
    struct Case {
        const char* text;
        const char* speed;
        char parity;
        const char *data, *stop;
    };
    // Data bits, parity and stop bits sit at fixed distances from the end, which lets the speed
    // have three digits or six. Parity keeps its case, and a text too short for the layout yields
    // empty fields and a zero parity.
    const Case cases[] = {{"9600,n,7,1", "9600", 'n', "7", "1"},
                          {"115200,E,8,2", "115200", 'E', "8", "2"},
                          {"300,O,7,1", "300", 'O', "7", "1"},
                          {"short", "", 0, "", ""}};
    for (const Case& c : cases) {
        const SettingsTextFields f = SplitSettingsText(c.text);
        EXPECT_EQ(f.speed, c.speed) << c.text;
        EXPECT_EQ(f.parity, c.parity) << c.text;
        EXPECT_EQ(f.dataBits, c.data) << c.text;
        EXPECT_EQ(f.stopBits, c.stop) << c.text;
    }
}

TEST(LinkSettingsDial, StoredCommandCarriesTheDiallingTypeAndTheTrimmedNumber) {
    // Type 1 gives the ATDP prefix and type 0 ATDT. The outer blanks go, the inner one stays.
    EXPECT_EQ(DialCommand(1, "  555 123  "), "ATDP555 123");
    EXPECT_EQ(DialCommand(0, "0123"), "ATDT0123");
    // A blank number gives no command at all, not a bare prefix, and an empty command reads back
    // as an empty number of type 0.
    EXPECT_EQ(DialCommand(0, "   "), "");
    EXPECT_EQ(ReadDialCommand("ATDT0123").number, "0123");
    EXPECT_EQ(ReadDialCommand("ATDT0123").tipoLlamada, 0);
    EXPECT_EQ(ReadDialCommand("ATDP555 123").tipoLlamada, 1);
    EXPECT_EQ(ReadDialCommand("").number, "");
    EXPECT_EQ(ReadDialCommand("").tipoLlamada, 0);
}

}  // namespace
}  // namespace tavo::core
