// The transfer to the controller's boot loader on a direct line: "GRA" to
// the running controller (or, when it does not answer, repeated requests
// while the technician switches it off and on), then the records one at a
// time at the boot loader's own line settings, each answered "accepted",
// "busy erasing" or "error with a code".
#include <cstdio>

#include "protocol/checksum_arithmetic.h"
#include "tools/common/language_table.h"
#include "tools/loader/loader_worker.h"

namespace tavo::loader {

using namespace std::chrono_literals;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr char kAcceptedReply[] = "S0044F4B00";
constexpr char kBusyReply[] = "S004574100";
constexpr char kErrorReply[] = "S0044552";
constexpr int kMaxFailedSends = 5;

// Reset mode listens at a fixed setting, whatever the link settings say.
constexpr std::uint32_t kResetBaud = 9600;
constexpr std::uint32_t kResetReplyMs = 100;
// The boot loader's line: 38400 baud, even parity, 7 data bits, one stop bit.
constexpr std::uint32_t kBootBaud = 38400;
constexpr std::uint8_t kEvenParity = 2;
constexpr std::uint8_t kSevenBits = 7;
constexpr std::uint8_t kOneStopBit = 0;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The code of an error answer: characters 8-9 as a decimal number, 0 when
// they are not one of the eight codes.
int ErrorCode(const std::string& reply) {
    if (reply.size() < 10) return 0;
    const char a = reply[8], b = reply[9];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    const int code = (a - '0') * 10 + (b - '0');
    return code <= 7 ? code : 0;
}

}  // namespace

void LoaderWorker::DirectTransfer() {
    if (!EnterBootLoader() || cancel_) return;
    StartDirectTransfer();
    // The boot loader needs a moment after its "ACK" before the first record.
    std::chrono::milliseconds delay = options_.firstRecordDelay;
    while (!transferDone_ && !cancel_) {
        if (delay.count() > 0 && !WaitFor(delay)) break;
        const std::optional<std::chrono::milliseconds> next = SendNextRecord();
        if (!next) break;
        delay = *next;
    }
}

bool LoaderWorker::EnterBootLoader() {
    Process("CTSendDlg.IDC_PROCESO.ENVIA_GRA.");
    if (link_.PeripheralNumber != kNoPeripheral) {
        const int saved = rs_.Retries;
        rs_.Retries = 5;
        std::string reply;
        const bool answered = rs_.LinkTransact(dollar_, "GRA", reply);
        rs_.Retries = saved;
        if (answered && reply == "ACK") return true;
        if (cancel_) return false;
        // No one is there to switch the controller off and on.
        if (unattended_) return false;
        if (SayKey("CTSendDlg.MensError.POR_RESET.", MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
            return false;
        }
    }
    StartResetMode();
    bool answered = false;
    int requests = 0;
    while (resetMode_ && !cancel_) {
        std::string reply;
        if (rs_.LinkTransact(dollar_, "GRA", reply) && reply == "ACK") {
            answered = true;
            break;
        }
        ++requests;
        view_.ShowResetCount(std::to_string(requests));
        if (unattended_ && requests >= options_.maxResetRequestsUnattended) break;
    }
    resetMode_ = false;
    view_.ShowResetWindow(false);
    return answered && !cancel_;
}

void LoaderWorker::StartResetMode() {
    rs_.LinkPurge();
    rs_.LinkConfigure(kResetBaud, 0, kSevenBits, kOneStopBit, kResetReplyMs, -1);
    rs_.ShowErrors = 0;
    rs_.Retries = 1;
    dollar_.Peripheral = 0;
    resetMode_ = true;
    view_.ShowResetCount("0");
    view_.ShowResetWindow(true);
}

void LoaderWorker::StartDirectTransfer() {
    Process("CTSendDlg.IDC_PROCESO.ENVIA_FICHERO.");
    view_.ShowProgress(0, "  0 %");
    rs_.LinkPurge();
    rs_.LinkConfigure(kBootBaud, kEvenParity, kSevenBits, kOneStopBit, 300, 5);
    rs_.Retries = 1;
    rs_.ShowErrors = 0;
    progress_.Start(static_cast<int>(recordLines_.size()), NowMs());
    recordIndex_ = 0;
    recordRetries_ = 0;
    busyInARow_ = 0;
    transferDone_ = false;
}

std::optional<std::chrono::milliseconds> LoaderWorker::SendNextRecord() {
    if (transferDone_ || recordIndex_ >= recordLines_.size()) return std::nullopt;
    const std::string& record = recordLines_[recordIndex_];
    const bool last = StartsWith(record, "S9");
    if (last) {
        // Writing the start address takes the boot loader longer.
        rs_.LinkConfigure(kBootBaud, kEvenParity, kSevenBits, kOneStopBit, 1000, 10);
        rs_.LinkPurge();
    }
    std::string reply;
    const bool answered = rs_.LinkTransact(records_, record, reply);
    if (!reply.empty() && reply.back() == '\r') reply.pop_back();

    const auto failedSend = [&](const char* stateKey, const char* finalKey, MsgIcon icon)
        -> std::optional<std::chrono::milliseconds> {
        if (++recordRetries_ < kMaxFailedSends) {
            if (stateKey) view_.ShowState(tools::LookupText(stateKey));
            return 0ms;
        }
        transferDone_ = true;
        SayKey(finalKey, icon);
        return std::nullopt;
    };

    if (!answered) return failedSend(nullptr, "CTSendDlg.MensError.NO_RESP.", MsgIcon::Information);
    // The checksum first: nothing of a reply is read before it is known whole.
    if (!protocol::HasValidSRecordChecksum(reply)) {
        return failedSend("CTSendDlg.IDC_ESTADO.ERROR_CHKSUM.", "CTSendDlg.MensError.CHKSUM_ERR.",
                          MsgIcon::Exclamation);
    }
    if (StartsWith(reply, kAcceptedReply)) {
        recordRetries_ = 0;
        busyInARow_ = 0;
        ++recordIndex_;
        if (recordIndex_ < recordLines_.size() && !last) {
            ShowProgress(progress_.Partial(static_cast<int>(recordIndex_), NowMs()));
            return 0ms;
        }
        ShowProgress(progress_.Final());
        transferDone_ = true;
        loadSucceeded_ = true;
        SayKey("CTSendDlg.MensError.FINAL_OK.", MsgIcon::Information);
        return std::nullopt;
    }
    if (StartsWith(reply, kBusyReply)) {
        view_.ShowState(tools::LookupText("CTSendDlg.IDC_ESTADO.BORRADO_FLASH."));
        progress_.RestartClock(NowMs(), static_cast<int>(recordIndex_));
        recordRetries_ = 0;
        // Erasing takes its time, but not for ever.
        if (++busyInARow_ > options_.maxBusyInARow) {
            transferDone_ = true;
            SayKey("CTSendDlg.MensError.NO_RESP.", MsgIcon::Information);
            return std::nullopt;
        }
        return options_.busyDelay;
    }
    if (StartsWith(reply, kErrorReply)) {
        transferDone_ = true;
        char key[48];
        std::snprintf(key, sizeof key, "CTSendDlg.MensError.ERROR%i.", ErrorCode(reply));
        SayKey(key, MsgIcon::Information);
        return std::nullopt;
    }
    // A whole reply that none of the three is: counted like a lost one, so an
    // unattended load ends instead of waiting for ever.
    return failedSend(nullptr, "CTSendDlg.MensError.RESP_ERROR.", MsgIcon::Exclamation);
}

}  // namespace tavo::loader
