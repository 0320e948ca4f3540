/*
 * Checks in which order RunStartup calls its steps and where it stops, using a set of steps that
 * only note a word for each call.
 */
#include "workstation/core/startup_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::core {
namespace {

class RecordedSteps : public StartupSteps {
public:
    // The value is what ChooseWindowSet will answer, and it alone decides which way the sequence
    // goes.
    explicit RecordedSteps(bool loads) : loads_(loads) {}
    void RecordVersion() override { steps.push_back("version"); }
    void ReadProgramIni() override { steps.push_back("ini"); }
    bool ChooseWindowSet() override {
        steps.push_back("sets");
        return loads_;
    }
    void ShowMonitoringWindows() override { steps.push_back("show"); }
    void ShowLinkWindow() override { steps.push_back("link"); }
    void CreateErrorRelayWindow() override { steps.push_back("relays"); }
    std::vector<std::string> steps;

private:
    bool loads_;
};

TEST(StartupSequenceTest, ALoadedSetStartsTheLink) {
    RecordedSteps steps(true);
    EXPECT_TRUE(RunStartup(steps));
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"version", "ini", "sets", "show", "link", "relays"}));
}

TEST(StartupSequenceTest, LeavingTheSetDialogEndsBeforeAnyOtherWindow) {
    RecordedSteps steps(false);
    EXPECT_FALSE(RunStartup(steps));
    // "show" is still called after the choice was refused; only the link and relay windows are
    // left out, and RunStartup returns false.
    EXPECT_EQ(steps.steps, (std::vector<std::string>{"version", "ini", "sets", "show"}));
}

}  // namespace
}  // namespace tavo::core
