/*
 * Settings handed over as text are turned into SetupSettings fields, and numbers typed by the user
 * are checked or filed. TakeOverWorkstation overwrites what it can read and leaves the rest as it
 * was, so the tests fill in fields beforehand to tell kept values from new ones.
 */
#include "tools/setup/setup_settings.h"

#include <gtest/gtest.h>

namespace tavo::setup {
namespace {

TEST(SetupSettings, TakesOverTheWorkstationsLink) {
    SetupSettings s;
    s.PhoneList[0] = "555";
    // COM2 becomes the zero-based port 1 and E the parity 2. In "3,2,60" the seconds 2 and 60
    // become 2000 and 60000 ms. ATDP means pulse dialling, so Tonos goes off, and its number 0123
    // goes in ahead of 555.
    const TakeOver t = TakeOverWorkstation({"COM2,07,19200,E,8,2,0", "3,2,60", "ATDP0123", "ATZ", 3}, s);
    EXPECT_EQ(s.Puerto, 1);
    EXPECT_EQ(s.NumPerif, 7);
    EXPECT_EQ(s.Baudios, 19200u);
    EXPECT_EQ(s.Paridad, 2);
    EXPECT_EQ(s.Longitud, 8);
    EXPECT_EQ(s.StopBits, 2);
    EXPECT_EQ(s.Repeticiones, 3u);
    EXPECT_EQ(s.TimeoutRS, 2000u);
    EXPECT_EQ(s.TimeoutLlamada, 60000u);
    EXPECT_FALSE(s.Tonos);
    EXPECT_EQ(s.CadenaIni, "ATZ");
    EXPECT_EQ(s.PhoneList[0], "0123");
    EXPECT_EQ(s.PhoneList[1], "555");
    EXPECT_TRUE(s.UsarModem);
    EXPECT_TRUE(t.modemLineUp);
    EXPECT_FALSE(t.ownsModemLine);
}

TEST(SetupSettings, ParityLettersAndUnreadableTexts) {
    struct Case {
        const char* cfg;
        int parity;
        int port;
    };
    const Case cases[] = {
        {"COM1,05,9600,N,8,1,0", 0, 0},
        {"COM1,05,9600,n,8,1,0", 0, 0},  // lower case is not in the table
        {"COM1,05,9600,O,8,1,0", 1, 0},
        {"COM9,05,9600,E,8,1,0", 2, 8},
        {"COM12,05,9600,E,8,1,0", 0, 4},  // two digits: not readable, the tool keeps its own
        {"", 0, 4},
    };
    for (const Case& c : cases) {
        SetupSettings s;
        // Port 4 stands in none of the texts, so finding it afterwards proves that the port was
        // kept. COM12 also loses its E: the whole text is passed over, not just the port.
        s.Puerto = 4;
        TakeOverWorkstation({c.cfg, "", "", "", 1}, s);
        EXPECT_EQ(s.Paridad, c.parity) << c.cfg;
        EXPECT_EQ(s.Puerto, c.port) << c.cfg;
        EXPECT_EQ(s.Repeticiones, 3u) << c.cfg;  // no AvzRS: kept
        EXPECT_TRUE(s.UsarModem);
    }
}

}  // namespace
}  // namespace tavo::setup

namespace tavo::setup {
namespace {

TEST(SetupSettings, PeripheralNumbersAsTyped) {
    EXPECT_EQ(ParsePeripheralNumber("007"), std::optional<std::uint8_t>(7));
    EXPECT_EQ(ParsePeripheralNumber("  99 "), std::optional<std::uint8_t>(99));
    EXPECT_EQ(ParsePeripheralNumber("0"), std::optional<std::uint8_t>(0));
    EXPECT_EQ(ParsePeripheralNumber("0007"), std::optional<std::uint8_t>(7));
    // Zero is a valid number, so a refusal is an empty optional and not 0. Signs and letters are
    // refused, and the twenty nines must not wrap round into the range 0 to 99.
    for (const char* bad : {"", "   ", "100", "150", "7a", "-1", "+5", "99999999999999999999"}) EXPECT_FALSE(ParsePeripheralNumber(bad)) << bad;
}

TEST(SetupSettings, ATypedNumberMovesToTheTopWithoutDuplicates) {
    SetupSettings s;
    s.PhoneList = {"1", "2", "555", "4", "5", "6", "7", "8", "9", "10"};
    // The blanks are trimmed before the search, so 555 is found third and moves up with nothing
    // lost. The new 777 pushes out the tenth entry, and an empty text changes nothing.
    TakePhoneNumber(s, " 555 ");
    EXPECT_EQ(s.PhoneList, (std::array<std::string, 10>{"555", "1", "2", "4", "5", "6", "7", "8", "9", "10"}));
    TakePhoneNumber(s, "777");
    EXPECT_EQ(s.PhoneList, (std::array<std::string, 10>{"777", "555", "1", "2", "4", "5", "6", "7", "8", "9"}));
    TakePhoneNumber(s, "");
    EXPECT_EQ(s.PhoneList[0], "777");
    EXPECT_EQ(s.PhoneList[1], "555");
}

}  // namespace
}  // namespace tavo::setup
