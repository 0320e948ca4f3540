#include "workstation/core/link_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

namespace tavo::core {
namespace {

TEST(LinkRetrySettings, FallsBackToTheDefaultsForUnusableValues) {
    QTemporaryDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
    struct Case {
        const char* attempts;
        const char* seconds;
        int wantAttempts;
        int wantSeconds;
    };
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
    platform::SettingsStore empty("Otro");
    EXPECT_EQ(ReadLinkRetrySettings(empty).NumReintents, 3);
    EXPECT_EQ(ReadLinkRetrySettings(empty).TimeReintents, 3);
}

}  // namespace
}  // namespace tavo::core
