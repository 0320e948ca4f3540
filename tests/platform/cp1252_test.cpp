#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo::platform {
namespace {

struct CodePageCase {
    std::string cp1252;
    std::string utf8;
};

// Worked from the code page chart: every byte of 0x80-0x9F that holds a
// character, the five undefined ones, and the Latin-1 range around them.
const CodePageCase kBothWays[] = {
    {"\x80", "\xE2\x82\xAC"},  {"\x81", "\xC2\x81"},     {"\x82", "\xE2\x80\x9A"}, {"\x83", "\xC6\x92"},
    {"\x84", "\xE2\x80\x9E"},  {"\x85", "\xE2\x80\xA6"}, {"\x86", "\xE2\x80\xA0"}, {"\x87", "\xE2\x80\xA1"},
    {"\x88", "\xCB\x86"},      {"\x89", "\xE2\x80\xB0"}, {"\x8A", "\xC5\xA0"},     {"\x8B", "\xE2\x80\xB9"},
    {"\x8C", "\xC5\x92"},      {"\x8D", "\xC2\x8D"},     {"\x8E", "\xC5\xBD"},     {"\x8F", "\xC2\x8F"},
    {"\x90", "\xC2\x90"},      {"\x91", "\xE2\x80\x98"}, {"\x92", "\xE2\x80\x99"}, {"\x93", "\xE2\x80\x9C"},
    {"\x94", "\xE2\x80\x9D"},  {"\x95", "\xE2\x80\xA2"}, {"\x96", "\xE2\x80\x93"}, {"\x97", "\xE2\x80\x94"},
    {"\x98", "\xCB\x9C"},      {"\x99", "\xE2\x84\xA2"}, {"\x9A", "\xC5\xA1"},     {"\x9B", "\xE2\x80\xBA"},
    {"\x9C", "\xC5\x93"},      {"\x9D", "\xC2\x9D"},     {"\x9E", "\xC5\xBE"},     {"\x9F", "\xC5\xB8"},
    {"\xA0", "\xC2\xA0"},      {"\xE9", "\xC3\xA9"},     {"\xFF", "\xC3\xBF"},
    {"Par\xE1metros 9600,n,7,1", "Par\xC3\xA1metros 9600,n,7,1"},
    {std::string("a\0b", 3), std::string("a\0b", 3)},
};

TEST(Cp1252, ConvertsEachCharacterBothWays) {
    for (const auto& c : kBothWays) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << "byte " << c.cp1252;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << "text " << c.utf8;
    }
}

TEST(Cp1252, EveryByteStringSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xE4\xB8\xAD", "?"},              // a CJK character
        {"\xF0\x9F\x98\x80!", "?!"},        // outside the basic plane
        {"\xC2\x80", "?"},                  // a C1 control the code page gives a character
        {"\xC3", "?"},                      // truncated at the end
        {"\xC3(", "?("},                    // continuation missing
        {"\xC0\xAF", "??"},                 // overlong form of '/'
        {"\xED\xA0\x80", "?"},              // a lone surrogate
        {"\xF4\x90\x80\x80", "?"},          // above U+10FFFF
        {"\x80x", "?x"},                    // continuation without a lead
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(Utf8ToCp1252(utf8), expected) << utf8;
}

}  // namespace
}  // namespace tavo::platform
