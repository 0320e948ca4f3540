/*
 * Checks both stages a value passes before it is written to a controller. AcceptWhileTyping judges
 * the text after each keystroke and lets unfinished numbers through; BuildValueWrite then judges
 * the finished text and returns a telegram or nothing. A refusal matters wherever a number would
 * otherwise wrap and reach the controller as a different value or register.
 */
#include "workstation/monitor/value_write.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

// The value field of the telegram written to register 16 of peripheral 05
// with write command 97 (or 9B for floats); "" when the write is refused.
std::string ValueField(const char* type, const char* text) {
    const bool isFloat = ClassOfType(type) == ValueClass::Float;
    const auto telegram = BuildValueWrite({"16", "05", isFloat ? "1B-9B" : "17-97", type}, text);
    if (!telegram) return "";
    // "/0597" + "0010" + value + checksum + ";"
    return telegram->substr(9, telegram->size() - 12);
}

TEST(ValueWriteTest, WholeTelegramWithItsChecksum) {
    // 05 + 97 + 00 + 10 + 00 + FF = 0x1AB
    EXPECT_EQ(BuildValueWrite({"16", "05", "17-97", "REG_INTEGERS"}, "255"), "/0597001000FFAB;");
}

TEST(ValueWriteTest, ValuesByClass) {
    struct Case {
        const char* type;
        const char* text;
        const char* field;
    };
    // Integers go out as 16-bit two's complement, so -1 becomes FFFF. Floats go out as IEEE
    // singles: -2.5 is -1.25 times 2, which gives C0200000. Type names match in either case.
    const Case cases[] = {
        {"REG_RELAYS", "On", "FF"},
        {"out_digital", "Off", "00"},
        {"REG_INTEGERS", "255", "00FF"},
        {"TIM", "-1", "FFFF"},
        {"CNT", "40000", "9C40"},          // the same 16 bits as -25536
        {"REG_EEPROMI", "-32768", "8000"},
        {"REG_INTEGERS", "70000", ""},     // would wrap to 1170: refused
        {"REG_INTEGERS", "-32769", ""},
        {"REG_INTEGERS", "-", ""},
        {"REG_INTEGERS", "99999999999", ""},
        {"REG_FLOATS", "1", "3F800000"},
        {"REG_FLOATS", "0", "00000000"},
        {"REG_FLOATS", "-2.5", "C0200000"},
        {"REG_EEPROMF", "-2,5", "C0200000"},  // either separator, whatever the locale
        {"REG_FLOATS", "1D2", "42C80000"},    // D introduces the exponent: 100
        {"REG_FLOATS", "1.5e-3", "3AC49BA6"},
        {"REG_FLOATS", "1E40", ""},           // beyond single precision: refused
        {"REG_FLOATS", "-1E40", ""},
        {"REG_FLOATS", "1.2.3", ""},
        {"REG_FLOATS", "1E", ""},
        {"REG_FLOATS", "-", ""},
        {"IN_AD", "12", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueField(c.type, c.text), c.field) << c.type << " " << c.text;
}

TEST(ValueWriteTest, RegisterAndPeripheralMustBeAddressable) {
    // "refused" is long enough for substr(5, 4), so an unexpected refusal fails the comparison
    // instead of throwing.
    const auto write = [](const char* reg, const char* peripheral) {
        return BuildValueWrite({reg, peripheral, "17-97", "REG_INTEGERS"}, "1").value_or("refused");
    };
    EXPECT_EQ(write("16-MOTOR", "05").substr(5, 4), "0010");
    EXPECT_EQ(write("65535", "05").substr(5, 4), "FFFF");
    // Text without a leading number addresses register 0, while a number followed by a label, as
    // in "16-MOTOR", keeps the number.
    EXPECT_EQ(write("MOTOR", "05").substr(5, 4), "0000");
    EXPECT_EQ(write("65536", "05"), "refused");  // never another register
    EXPECT_EQ(write("100000", "05"), "refused");
    EXPECT_EQ(write("16", "5"), "refused");
    EXPECT_EQ(write("16", "123"), "refused");
    // "/" in place of the write command marks a register that cannot be written.
    EXPECT_FALSE(BuildValueWrite({"16", "05", "17-/", "REG_INTEGERS"}, "1"));
    EXPECT_FALSE(BuildValueWrite({"16", "05", "17-97", "REG_INTEGERS"}, ""));
}

TEST(ValueWriteTest, WhatTheBoxAcceptsWhileTyping) {
    struct Case {
        ValueClass valueClass;
        const char* text;
        bool accepted;
    };
    // "-", "1E" and "1.2.3" pass here although BuildValueWrite refuses them as finished values. On
    // and Off pass only as whole words in this exact spelling. In a float a sign may open the
    // number or its exponent, and no separator may follow the exponent letter.
    const Case cases[] = {
        {ValueClass::OnOff, "On", true},      {ValueClass::OnOff, "Off", true},
        {ValueClass::OnOff, "O", false},      {ValueClass::OnOff, "on", false},
        {ValueClass::Integer, "-", true},     {ValueClass::Integer, "-12", true},
        {ValueClass::Integer, "1-2", false},  {ValueClass::Integer, "--", false},
        {ValueClass::Integer, "1a", false},   {ValueClass::Float, "1.5E-3", true},
        {ValueClass::Float, "-2,5D+2", true}, {ValueClass::Float, "1.2.3", true},
        {ValueClass::Float, "1E", true},      {ValueClass::Float, "E5", false},
        {ValueClass::Float, "1E5E", false},   {ValueClass::Float, "1E5.2", false},
        {ValueClass::Float, "1+", false},     {ValueClass::Other, "1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AcceptWhileTyping(c.valueClass, c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace tavo::monitor
