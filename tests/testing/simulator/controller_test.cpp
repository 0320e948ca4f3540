/*
 * Sends telegrams to a simulated controller and compares the exact replies, then checks the state
 * behind them through the accessors. The fixture gives each TEST_F a new TAVO36 at address 05 with
 * known registers, display text and a stopped clock; the later tests build their own controller
 * for another model or configuration. Time is passed in with each request, so no test has to
 * sleep. Slash telegrams are hexadecimal pairs ended by ";", dollar telegrams are text ended by a
 * line feed.
 */
#include "testing/simulator/controller.h"

#include <gtest/gtest.h>

#include "testing/simulator/controller_model.h"
#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

struct Exchange {
    const char* what;
    const char* request;
    const char* reply;  // "" when the controller stays silent
};

class ControllerTest : public ::testing::Test {
protected:
    // The settings can be traced in the replies: address 05, model and version 36 and 12 in the
    // identity, boot version 0103, program name DEMO.
    ControllerTest() : controller_({5, "36", "12", "0103", "DEMO", {}}, *FindModel("36")) {
        const auto now = std::chrono::steady_clock::now();
        // False leaves the clock stopped at 13:05:09 on 24/12/07, so the expected clock reply does
        // not depend on when the test runs.
        controller_.SetClock({9, 5, 13, 24, 12, 7, 1}, now, false);
        controller_.Set("REG_RELAYS", 16, 0xFF);
        // 0x3F800000 is 1.0 as an IEEE single.
        controller_.Set("REG_FLOATS", 0, 0x3F800000);
        controller_.SetDisplayLine(0, "HOLA");
        controller_.SetErrorRelay('S', true);
    }
    std::string Ask(const std::string& request) {
        // An empty text stands for no reply, which lets a table row expect silence.
        return controller_.Answer(request, std::chrono::steady_clock::now()).value_or("");
    }
    Controller controller_;
};

// Checksums worked by hand: the 8-bit sum of the hexadecimal pairs after "/".
TEST_F(ControllerTest, AnswersEachRequestAsTheControllerProtocolSays) {
    // The rows run in order on one controller. Relays: 05+96+00+10+FF+00+00 = 1AA, sent as AA. A
    // refusal is 05+FF = 104, sent as 04. Dollar frames sum the character codes, "$" included:
    // 24+30+35+4E+41+4D = 165, sent as 65. Reading two registers from 007F would reach 128, one
    // beyond the last.
    const Exchange table[] = {
        {"identity", "/051015;", "/0590361200DD;"},
        {"boot version", "/05100116;", "/059001030099;"},
        {"relays", "/05160010022D;", "/05960010FF0000AA;"},
        {"relays, lower-case checksum", "/05160010022d;", "/05960010FF0000AA;"},
        {"float", "/051B00000121;", "/059B00003F800000005F;"},
        {"expansion slot", "/0517008401A1;", "/0597008400030023;"},
        {"error relays", "/051600C806E9;", "/059600C8FF00000000FF0061;"},
        {"register of no type", "/0517009601B3;", "/05FF04;"},
        {"write to a read-only type", "/059701F4000192;", "/05FF04;"},
        {"read running past the end of its type", "/0517007F029D;", "/05FF04;"},
        {"read of no register", "/05170010002C;", "/05FF04;"},
        {"clock", "/051D22;", "/059D090513241207010001;"},
        {"clock set", "/059D0905132412070101;", "/059D00A2;"},
        {"clock set, hour 24", "/059D0905242412070112;", "/05FF04;"},
        {"display line", "/0518001D;", "/059800484F4C4120202020202020202020202041;"},
        {"key", "/059C0258FB;", "/059C00A1;"},
        {"reset", "/0511FF15;", ""},
        {"program name", "$05NAM65\n", "$05DEMO    2E\n"},
        {"file header", "/05200025;", "/05A010000010000301030000CC;"},
        {"file fields", "/0521000329;", "/05A10002010000040200000A030000BC;"},
        {"file bytes", "/05221000063D;", "/05A2FEFF0000C03F00A3;"},
        {"erase, last: it clears the file too", "/05910298;", "/05910096;"},
    };
    for (const Exchange& e : table) EXPECT_EQ(Ask(e.request), e.reply) << e.what;
}

TEST_F(ControllerTest, WrittenIntegerIsReadBack) {
    // Writes 00FF to register 0010 (16): 05+97+10+FF = 1AB, sent as AB.
    EXPECT_EQ(Ask("/0597001000FFAB;"), "/0597009C;");
    EXPECT_EQ(Ask("/05170010012D;"), "/0597001000FF00AB;");
    EXPECT_EQ(controller_.Get("REG_INTEGERS", 16), 0x00FFu);
}

TEST_F(ControllerTest, ClockSetIsReadBackAndKeepsRunningWhenRunning) {
    const auto t0 = std::chrono::steady_clock::now();
    // One second before the year ends: two seconds later every field has rolled over, year 99 to 0
    // and weekday 6 to 0.
    controller_.SetClock({59, 59, 23, 31, 12, 99, 6}, t0, true);
    const ClockFields later = controller_.Clock(t0 + std::chrono::seconds(2));
    EXPECT_EQ(later.second, 1);
    EXPECT_EQ(later.minute, 0);
    EXPECT_EQ(later.hour, 0);
    EXPECT_EQ(later.day, 1);
    EXPECT_EQ(later.month, 1);
    EXPECT_EQ(later.year, 0);
    EXPECT_EQ(later.weekday, 0);
}

TEST_F(ControllerTest, LeapDayIsAcceptedOnlyInLeapYears) {
    // 29/02/24 and 29/02/23, 12:00:00, weekday 3; checksums by hand.
    EXPECT_EQ(Ask("/059D0000122902240306;"), "/059D00A2;");
    // The checksum is right for year 23, so the date alone causes the refusal.
    EXPECT_EQ(Ask("/059D0000122902230305;"), "/05FF04;");
}

TEST_F(ControllerTest, EraseClearsRegistersButNotInputs) {
    controller_.Set("REG_INTEGERS", 3, 7);
    controller_.Set("IN_AD", 500, 9);
    // The erase code 00 comes back from LastErase(); the input IN_AD 500 keeps its value.
    EXPECT_EQ(Ask("/05910096;"), "/05910096;");
    EXPECT_EQ(controller_.Get("REG_INTEGERS", 3), 0u);
    EXPECT_EQ(controller_.Get("IN_AD", 500), 9u);
    EXPECT_EQ(controller_.LastErase(), 0);
}

TEST_F(ControllerTest, KeysAndResetsAreRemembered) {
    Ask("/059C0258FB;");
    Ask("/0511FF15;");
    ASSERT_EQ(controller_.PressedKeys().size(), 1u);
    // 0258 in the key telegram is 600.
    EXPECT_EQ(controller_.PressedKeys()[0], 600);
    EXPECT_EQ(controller_.Resets(), 1);
}

TEST(ControllerWideAddressTest, ModelWithExternalDatabaseSendsEightDigitFileStart) {
    Controller c({7, "TAVO72", "23", "0103", "DEMO", {}}, *FindModel("72"));
    // The start takes eight digits, 00010000, where the TAVO36 above sends four, 1000.
    EXPECT_EQ(c.Answer("/07200027;", {}), "/07A0000100000010000301030000BF;");
}

TEST(ControllerFileTest, UndefinedFileAnswersWithFileTypeZero) {
    Controller c({5, "36", "12", "0103", "DEMO", {}}, *FindModel("36"));
    // File 7: 05+20+07 = 0x2C; the header is all zeros, so the sum is 05+A0.
    EXPECT_EQ(c.Answer("/0520072C;", {}), "/05A0" "00000000000000000000" "A5;");
}

// A TAVO36 told to give the loader another type (one no loader table
// knows) tells the setup tool the same, and keeps its demo setup under the
// version it tells.
TEST(ControllerLoaderTypeTest, IdentityAndSetupFilesFollowTheLoaderType) {
    ControllerConfig config;
    config.loaderType = "99";
    Controller c(config, *FindModel("36"));
    // 05+10 = 0x15; 05+90+99+12+00 = 0x140.
    EXPECT_EQ(c.Answer("/051015;", {}), "/0590991200" "40;");
    // The loader type replaces the model code in front of version 12, and the file names follow
    // it.
    EXPECT_EQ(c.SetupVersion(), "9912");
    EXPECT_TRUE(c.Files().File("SETR9912.STR"));
    EXPECT_TRUE(c.Files().File("LITE9912.STR"));
    EXPECT_FALSE(c.Files().File("SETR3612.STR"));
}

// Left to its defaults, a controller gives the loader its model code and a
// vector table as wide as its model's, in the blocks the loader asks for.
TEST(ControllerLoaderTypeTest, DefaultsGiveTheModelCodeAndTheModelsVectorWidth) {
    struct Case {
        const char* model;
        const char* version;
        std::size_t rt0, rt1, rt2;  // characters of vectors; 0: no answer
    };
    // The blocks add up to 400 characters for the 36 and 600 for the 72, whose table needs the
    // third block.
    const Case cases[] = {{"36", "3612", 200, 200, 0}, {"72", "7212", 198, 198, 204}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.model);
        ControllerConfig config;
        config.model = k.model;
        Controller c(config, *FindModel(k.model));
        EXPECT_EQ(c.Answer(FrameDollar("05", "VER"), {}), FrameDollar("05", k.version));
        const std::size_t sizes[] = {k.rt0, k.rt1, k.rt2};
        std::string joined;
        for (int block = 0; block < 3; ++block) {
            const std::optional<std::string> reply =
                c.Answer(FrameDollar("05", "RT" + std::to_string(block)), {});
            // Silence is right just for a block listed with size 0, such as block 2 of the 36.
            ASSERT_EQ(reply.has_value(), sizes[block] > 0) << block;
            if (!reply) continue;
            // "$05", the vectors, two checksum digits and the line feed.
            ASSERT_EQ(reply->size(), 3 + sizes[block] + 3) << block;
            joined += reply->substr(3, sizes[block]);
        }
        EXPECT_EQ(joined, c.VectorTable());
    }
}

}  // namespace
}  // namespace tavo::simulator
