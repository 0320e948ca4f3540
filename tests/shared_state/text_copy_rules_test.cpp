// The bounded copies of the text operations, called on the real library
// loaded into this process (on a block of this test's own).
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"

namespace tavo::shared_state::testing {
namespace {

using platform::SharedStateLibrary;

constexpr char kCfg[] = "COM1,05,9600,n,7,1,0";  // 20 characters

class TextCopyRulesTest : public ::testing::Test {
protected:
    // The environment must be set before the library is loaded, or it would attach to a block
    // other than this test's. A failed assertion here keeps the test body from running.
    void SetUp() override {
        state.Apply();
        ASSERT_EQ(library.Load(), SharedStateLibrary::LoadStatus::Loaded);
    }

    // Members are destroyed in reverse order, so the library object goes first and the state then
    // removes the files left behind.
    IsolatedState state;
    SharedStateLibrary library;
};

TEST_F(TextCopyRulesTest, ReadCopiesAtMostSizeMinusOneAndCapacityMinusOne) {
    struct Case {
        unsigned int size;
        int count;
        const char* text;
    };
    // The count leaves out the terminator: size 8 gives the 7 characters "COM1,05". Size 65544 has
    // 8 in its low 16 bits and behaves the same, while 65537 comes down to 1, with room for the
    // terminator only. A size of 500 still gives just the 20 characters stored.
    const Case cases[] = {
        {32, 20, kCfg},
        {21, 20, kCfg},
        {500, 20, kCfg},
        {20, 19, "COM1,05,9600,n,7,1,"},
        {8, 7, "COM1,05"},
        {2, 1, "C"},
        {1, 0, ""},
        {65537, 0, ""},              // only the low 16 bits of the size count
        {65536 + 8, 7, "COM1,05"},
    };
    ASSERT_EQ(library.SetCfgRS(kCfg), 20);
    for (const Case& c : cases) {
        char buffer[80];
        // The filler makes a stray write visible. The longest text ends with its terminator at
        // index 20, so the check at index 21 stays well within the buffer.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(library.GetCfgRS(buffer, c.size), c.count) << "size " << c.size;
        EXPECT_STREQ(buffer, c.text) << "size " << c.size;
        // Nothing beyond the terminator is touched.
        EXPECT_EQ(buffer[std::strlen(c.text) + 1], 'x') << "size " << c.size;
    }
}

TEST_F(TextCopyRulesTest, ReadWithSizeZeroWritesNothing) {
    ASSERT_EQ(library.SetAvzRS("3,3,60"), 6);
    // 65536 and 131072 have only zeros in their low 16 bits and so count as size 0. Unlike size 1,
    // this leaves no room even for a terminator, and the buffer keeps its text.
    for (unsigned int size : {0u, 65536u, 131072u}) {
        char buffer[8] = "unused";
        EXPECT_EQ(library.GetAvzRS(buffer, size), 0) << size;
        EXPECT_STREQ(buffer, "unused") << size;
    }
}

TEST_F(TextCopyRulesTest, WriteKeepsAtMostCapacityMinusOneCharacters) {
    // Both texts are longer than their fields: 40 characters against a capacity of 32 keep 31, and
    // 300 against 256 keep 255, as one byte is left for the terminator.
    const std::string forty(40, 'A');
    const std::string threeHundred(300, 'B');
    EXPECT_EQ(library.SetCfgRS(forty.c_str()), 31);
    EXPECT_EQ(library.GetCfgRS(), std::string(31, 'A'));
    EXPECT_EQ(library.SetAvzRS(forty.c_str()), 31);
    EXPECT_EQ(library.GetAvzRS(), std::string(31, 'A'));
    EXPECT_EQ(library.SetIniModem(threeHundred.c_str()), 255);
    EXPECT_EQ(library.GetIniModem(), std::string(255, 'B'));
    EXPECT_EQ(library.SetNumModem(threeHundred.c_str()), 255);
    // The buffer is larger than the field, so 255 comes from what was stored and not from the
    // caller's size.
    char big[1000];
    EXPECT_EQ(library.GetNumModem(big, sizeof big), 255);
    EXPECT_EQ(std::string(big), std::string(255, 'B'));
}

TEST_F(TextCopyRulesTest, ShorterTextLeavesNothingOfTheLongerOneVisible) {
    ASSERT_EQ(library.SetAvzRS("10,30,120,extra,text"), 20);
    EXPECT_EQ(library.SetAvzRS("3,3,60"), 6);
    char buffer[32];
    EXPECT_EQ(library.GetAvzRS(buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "3,3,60");
}

TEST_F(TextCopyRulesTest, NullTextEmptiesTheField) {
    ASSERT_EQ(library.SetNumModem("ATDT5551234"), 11);
    EXPECT_EQ(library.SetNumModem(nullptr), 0);
    // The stale text shows that reading an empty field still writes the terminator.
    char buffer[256] = "stale";
    EXPECT_EQ(library.GetNumModem(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(library.SetIniModem(""), 0);
    EXPECT_EQ(library.GetIniModem(), "");
}

TEST_F(TextCopyRulesTest, WindowsAnsiBytesPassUnchanged) {
    const char accented[] = "ATZ \xE9\xF1\xE7";  // é ñ ç in Windows-1252
    // Four plain characters and three accented bytes make 7. A conversion to UTF-8 would turn each
    // accented byte into two and give 10.
    EXPECT_EQ(library.SetIniModem(accented), 7);
    EXPECT_EQ(library.GetIniModem(), accented);
}

TEST_F(TextCopyRulesTest, WordsKeepTheirSixteenBitValueAndDoNotOverlap) {
    EXPECT_EQ(library.SetTavoVisual(5), 5);
    EXPECT_EQ(library.SetTComp(-1), -1);
    EXPECT_EQ(library.SetTSend(32767), 32767);
    EXPECT_EQ(library.SetTSetup(-32768), -32768);
    // The cast to short drops the upper bits before the call: 0x10005 becomes 0x0005.
    EXPECT_EQ(library.SetTEdit(static_cast<short>(0x10005)), 5);
    EXPECT_EQ(library.SetModem(3), 3);
    ASSERT_EQ(library.SetCfgRS(kCfg), 20);
    // The words are read only after every one of them and a text have been written, so a setter
    // that spills into a neighbour shows up here.
    EXPECT_EQ(library.GetTavoVisual(), 5);
    EXPECT_EQ(library.GetTComp(), -1);
    EXPECT_EQ(library.GetTSend(), 32767);
    EXPECT_EQ(library.GetTSetup(), -32768);
    EXPECT_EQ(library.GetTEdit(), 5);
    EXPECT_EQ(library.GetModem(), 3);
}

}  // namespace
}  // namespace tavo::shared_state::testing
