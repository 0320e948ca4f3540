#include "workstation/core/reply_validation.h"

#include "protocol/hex_digits.h"
#include "protocol/telegram_checksum.h"

namespace tavo::core {
namespace {

const std::string kCrLf = "\r\n";

std::string Stamp(const std::string& dateTime) { return " (" + dateTime + ")" + kCrLf; }

// The reply code a controller gives to the telegram's command: bit 7 set.
std::string ExpectedReplyCode(const std::string& telegram) {
    std::string command = telegram.size() >= 5 ? telegram.substr(3, 2) : std::string();
    auto value = protocol::ReadHex(command, protocol::HexRule::StopAtNonHex);
    return protocol::HexByte(static_cast<std::uint8_t>(value | 0x80u));
}

}  // namespace

ReplyCheck RespostaOK(const std::string& telegram, const std::string& reply, const std::string& origin,
                      const std::string& caption, const MessageLabels& labels, const std::string& dateTime) {
    const std::string pp = telegram.size() >= 3 ? telegram.substr(1, 2) : std::string();
    ReplyCheck check;
    if (reply.size() < 5) {
        check.logText = caption + "-" + origin + kCrLf + labels.Text("LblTeleIncom") + Stamp(dateTime);
        return check;
    }
    std::string expected = protocol::AddChecksum(std::string_view(reply).substr(0, reply.size() - 3));
    if (reply != expected) {
        check.logText = caption + labels.Text("LblSeHaReci") + kCrLf + "    " + reply + kCrLf +
                        labels.Text("LblSeDeberiaHaRe") + kCrLf + "    " + expected + Stamp(dateTime);
        return check;
    }
    if (reply.compare(0, 5, "/" + pp + "FF") == 0) {
        check.logText = caption + "- " + origin + kCrLf + labels.Text("LblErrProtoTAVO") + kCrLf + telegram + kCrLf +
                        labels.Text("LblSeRecibio") + reply + Stamp(dateTime);
        return check;
    }
    // A good checksum alone does not make an answer: on a shared bus a late
    // reply of another controller, or of an earlier telegram, must not be
    // taken for this one's.
    if (reply.compare(1, 2, pp) != 0 || reply.compare(3, 2, ExpectedReplyCode(telegram)) != 0) {
        check.logText = caption + "- " + origin + kCrLf + labels.Text("LblRespNoCorresponde") + telegram + kCrLf +
                        labels.Text("LblSeRecibio") + reply + Stamp(dateTime);
        return check;
    }
    check.ok = true;
    return check;
}

}  // namespace tavo::core
