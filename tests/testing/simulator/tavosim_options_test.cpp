/*
 * Passes argument lists to ParseSimOptions and checks the SimOptions it fills in, or the refusal
 * it gives. Every test starts from a fresh SimOptions and error string, so nothing carries over
 * from one to the next. The accepting tests look at field order, defaults, faults gathered by
 * peripheral and an option whose place must not matter. The last test runs a table of lists that
 * must each fail with a message.
 */
#include "testing/simulator/tavosim_options.h"

#include <gtest/gtest.h>

namespace tavo::simulator {
namespace {

TEST(TavosimOptionsTest, ControllersFaultsAndPacingAreRead) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--controller", "7:TAVO72:23:PLANTA:3/0/5", "--controller", "5:36", "--fault",
                                 "7:fragments=4/20", "--fault", "7:replies=3", "--fault", "5:other=9", "--fault",
                                 "5:delay=0-3", "--fault", "7:delay=2", "--pace", "9600:11", "--ignore-stdin"},
                                o, error))
        << error;
    ASSERT_EQ(o.controllers.size(), 2u);
    EXPECT_EQ(o.controllers[0].peripheral, 7);
    EXPECT_EQ(o.controllers[0].model, "TAVO72");
    EXPECT_EQ(o.controllers[0].version, "23");
    EXPECT_EQ(o.controllers[0].programName, "PLANTA");
    EXPECT_EQ(o.controllers[0].slotCards, (std::vector<int> {3, 0, 5}));
    EXPECT_EQ(o.controllers[1].version, "12");
    // Faults are kept by peripheral: three separate --fault options for 7 end up together in one
    // entry, in which "4/20" is the fragment size and the gap.
    EXPECT_EQ(o.faults[7].fragmentSize, 4u);
    EXPECT_EQ(o.faults[7].fragmentGap.count(), 20);
    EXPECT_EQ(o.faults[7].replies, 3);
    EXPECT_EQ(o.faults[5].otherPeripheral, 9);
    EXPECT_EQ(o.faults[5].delay.count(), 0);
    EXPECT_EQ(o.faults[5].delayMax.count(), 3);
    // A single number sets both ends of the delay range, so "delay=2" gives 2 to 2, while "0-3"
    // above gives 0 to 3.
    EXPECT_EQ(o.faults[7].delay.count(), 2);
    EXPECT_EQ(o.faults[7].delayMax.count(), 2);
    EXPECT_EQ(o.paceBaud, 9600u);
    EXPECT_EQ(o.paceBits, 11);
    EXPECT_FALSE(o.watchStdin);
    EXPECT_FALSE(o.controllers[0].moving || o.controllers[1].moving);
}

TEST(TavosimOptionsTest, LoaderTypeIsTheSixthFieldAndEmptyFieldsKeepTheirDefaults) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({"--controller", "1:36::::01", "--controller", "2:72:25:LINEA:3/0/5:02",
                                 "--controller", "3:36"},
                                o, error))
        << error;
    ASSERT_EQ(o.controllers.size(), 3u);
    // Comparing with a default-constructed config keeps this test valid when the defaults change.
    // In "1:36::::01" the third to fifth fields are empty, which must count as not given.
    const ControllerConfig defaults;
    EXPECT_EQ(o.controllers[0].loaderType, "01");
    EXPECT_EQ(o.controllers[0].version, defaults.version);
    EXPECT_EQ(o.controllers[0].programName, defaults.programName);
    EXPECT_TRUE(o.controllers[0].slotCards.empty());
    EXPECT_EQ(o.controllers[1].loaderType, "02");
    EXPECT_EQ(o.controllers[1].programName, "LINEA");
    EXPECT_EQ(o.controllers[1].slotCards, (std::vector<int> {3, 0, 5}));
    EXPECT_TRUE(o.controllers[2].loaderType.empty());
}

TEST(TavosimOptionsTest, DemoMovesEveryControllerWhereverItStands) {
    SimOptions o;
    std::string error;
    // --demo stands between the two controllers, so it has to reach the one already read as well
    // as the one still to come.
    ASSERT_TRUE(ParseSimOptions({"--controller", "1:36", "--demo", "--controller", "2:72"}, o, error)) << error;
    ASSERT_EQ(o.controllers.size(), 2u);
    EXPECT_TRUE(o.controllers[0].moving);
    EXPECT_TRUE(o.controllers[1].moving);
}

TEST(TavosimOptionsTest, NoControllerMeansOneOfTheFirstModelOnPeripheralFive) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(ParseSimOptions({}, o, error));
    ASSERT_EQ(o.controllers.size(), 1u);
    EXPECT_EQ(o.controllers[0].peripheral, 5);
    EXPECT_EQ(o.controllers[0].model, "36");
}

TEST(TavosimOptionsTest, WrongOptionsAreRefusedWithAMessage) {
    // Among these are values just outside a rule: seven controller fields where six are the limit,
    // a range that runs backwards (3-1), a range without its end (1-) and an option without its
    // value.
    const std::vector<std::vector<std::string>> bad = {
        {"--controller", "5"},        {"--controller", "x:36"},       {"--controller", "5:36:12:P:3/x"},
        {"--fault", "5"},             {"--fault", "5:delay=soon"},    {"--fault", "5:fragments=0"},
        {"--fault", "5:other=100"},   {"--fault", "5:explode"},       {"--pace", "fast"},
        {"--pace"},                   {"--verbose"},                  {"--controller", "5:36:12:P:3:01:x"},
        {"--fault", "5:delay=3-1"},   {"--fault", "5:delay=1-2-3"},   {"--fault", "5:delay=-2"},
        {"--fault", "5:delay=1-"},
    };
    for (const auto& args : bad) {
        SimOptions o;
        std::string error;
        EXPECT_FALSE(ParseSimOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace tavo::simulator
