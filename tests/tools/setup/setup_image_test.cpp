/*
 * Files are built as byte strings in memory and passed to ParseSetupFile, which splits them into
 * header and image or names the reason for refusing. Header writes the 12 leading bytes, so a test
 * can set each count by itself. The second test also sends the parsed parts through BuildSetupFile
 * and expects the same bytes back.
 */
#include "tools/setup/setup_image.h"

#include <gtest/gtest.h>

namespace tavo::setup {
namespace {

// Needs at least four version characters and counts from 0 to 65535. A count of 1025 becomes the
// bytes 04 01.
std::string Header(const char* version, int entries, int textLength, int options, int optionLength) {
    std::string h(version, 4);
    for (int n : {entries, textLength, options, optionLength}) {
        h.push_back(static_cast<char>(n >> 8));
        h.push_back(static_cast<char>(n & 0xFF));
    }
    return h;
}

TEST(SetupImage, HeaderLimitsAndVersionDigits) {
    struct Case {
        std::string file;
        SetupParse result;
    };
    // The limits are tried at their last good value and one above: 1024 entries, 39 for the text
    // length, 256 options and 37 for the option length.
    const Case cases[] = {
        {Header("8323", 200, 39, 256, 37) + "abc", SetupParse::Ok},
        {Header("8323", 1024, 0, 0, 0), SetupParse::Ok},
        {Header("8323", 1025, 0, 0, 0), SetupParse::CountTooLarge},
        {Header("8323", 0, 40, 0, 0), SetupParse::CountTooLarge},
        {Header("8323", 0, 0, 257, 0), SetupParse::CountTooLarge},
        {Header("8323", 0, 0, 0, 38), SetupParse::CountTooLarge},
        {Header("83A3", 1, 1, 1, 1), SetupParse::BadVersion},
        {Header("8323", 1, 1, 1, 1).substr(0, 11), SetupParse::TooShort},
        {Header("8323", 1, 1, 1, 1) + std::string(65536, 'x'), SetupParse::ImageTooLarge},
    };
    for (const Case& c : cases) {
        SetupHeader header;
        std::string image;
        EXPECT_EQ(ParseSetupFile(c.file, header, image), c.result) << c.file.size();
    }
}

TEST(SetupImage, CountsAreUnsignedHighByteFirstAndRoundTrip) {
    // 0xC8 and the image bytes from 0x80 up would turn negative if they were read as signed
    // characters; 200 must stay 200.
    const std::string file = Header("8323", 0x00C8, 0x0027, 0x0100, 0x0025) + std::string("\x80\xFF\x00", 3);
    SetupHeader header;
    std::string image;
    ASSERT_EQ(ParseSetupFile(file, header, image), SetupParse::Ok);
    EXPECT_EQ(header.entryCount, 200);
    EXPECT_EQ(header.optionCount, 256);
    EXPECT_EQ(header.Ident(), "83");
    EXPECT_EQ(header.FirmwareText(), "2.3");
    EXPECT_EQ(image, std::string("\x80\xFF\x00", 3));
    EXPECT_EQ(BuildSetupFile(header, image), file);

    // A file of the header alone holds no setup.
    ASSERT_EQ(ParseSetupFile(Header("8323", 1, 1, 1, 1), header, image), SetupParse::Ok);
    EXPECT_TRUE(image.empty());
}

}  // namespace
}  // namespace tavo::setup
