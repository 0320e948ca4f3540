/*
 * Checks the verdict on a reply to a telegram: it passes when it is complete, its checksum is
 * right, it comes from the asked peripheral and its code fits the command, and is otherwise
 * refused with a log text. The table holds different replies against one request, and the second
 * test pins the whole text for an incomplete reply.
 */
#include "workstation/core/reply_validation.h"

#include <gtest/gtest.h>

namespace tavo::core {
namespace {

const MessageLabels kLabels;

// Telegram /0517001008 (checksum 34). Reply checksums worked by hand:
// 05+97+00+10+00+2A = D6; 05+FF = 04; 08+97+00+10+00+2A = D9; 05+90+24+0C = C5.
struct Case {
    const char* name;
    const char* reply;
    bool ok;
    // Fragment expected in the log text; not looked at when ok is true.
    const char* logHas;
};

const Case kCases[] = {
    {"good", "/05970010002AD6;", true, ""},
    {"short", "/05;", false, "telegrama incompleto"},
    {"wrong checksum", "/05970010002AD7;", false, "se debería"},
    {"lower-case checksum", "/05970010002Ad6;", false, "Error de CheckSUM"},
    {"error answer", "/05FF04;", false, "Respuesta de error del protocolo TAVOBUS"},
    {"other peripheral", "/08970010002AD9;", false, "no corresponde a la trama enviada"},
    {"error answer of another peripheral", "/08FF07;", false, "no corresponde a la trama enviada"},
    {"other reply code", "/0590240CC5;", false, "no corresponde a la trama enviada"},
};

TEST(RespostaOK, AcceptsOnlyTheAnswerOfTheAskedPeripheralToThisCommand) {
    for (const auto& c : kCases) {
        ReplyCheck check = RespostaOK("/051700100834;", c.reply, "origen", "Ventana", kLabels, "05/01/2024 13:04:05");
        EXPECT_EQ(check.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(check.logText.empty()) << c.name;
            continue;
        }
        // The log texts are Windows-1252: compare the ASCII parts only.
        std::string needle = c.logHas;
        // The accented fragment would depend on the encoding, so this row looks for the reply as
        // it should have read: D6 in place of the received D7.
        if (needle.find("deber") != std::string::npos) needle = "\r\n    /05970010002AD6; (05/01/2024 13:04:05)\r\n";
        EXPECT_NE(check.logText.find(needle), std::string::npos) << c.name << ": " << check.logText;
        // The time closes the text: 21 characters with its brackets, plus CR and LF, make 23.
        EXPECT_EQ(check.logText.substr(check.logText.size() - 23), "(05/01/2024 13:04:05)\r\n") << c.name;
    }
}

TEST(RespostaOK, NamesTheWindowAndOriginOfAnIncompleteReply) {
    ReplyCheck check = RespostaOK("/051700100834;", "/0", "origen", "Ventana", kLabels, "hoy");
    EXPECT_EQ(check.logText, "Ventana-origen\r\n" + kLabels.Text("LblTeleIncom") + " (hoy)\r\n");
}

}  // namespace
}  // namespace tavo::core
