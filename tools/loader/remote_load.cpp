// Loading a running controller by "/" telegrams, when the link goes through
// a modem and no one can switch the controller off and on: identify it,
// check the record kinds, read its load state, stop its program, erase, one
// "A2" telegram per data record, compare its memory's CRC with the local
// image, write its flash and read the final state. A load cut short (a
// dropped line) is resumed: the controller reports the last record it took,
// and the memory up to there is checked before the rest goes out.
//
// The controller decides from its load state what comes next; the loader
// acts only on the states it knows and ends the attempt on any other. Every
// reply must carry its request's code: a controller that refuses a record or
// answers something else has not taken it.
#include <thread>

#include "protocol/hex_digits.h"
#include "protocol/image_crc.h"
#include "tools/common/language_table.h"
#include "tools/loader/loader_worker.h"

namespace tavo::loader {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

constexpr int kNoState = -1;
// Load states as the controller reports them.
constexpr int kRunning = 0x00;
constexpr int kStopping = 0xFF;
constexpr int kStopped = 0xA0;
constexpr int kErased = 0xA1;
constexpr int kLoading = 0xA2;
constexpr int kLoaded = 0xA3;
constexpr int kFlashWritten = 0xA5;

constexpr int kCrcSecondsPerSend = 5;

// A command and its values as hex pairs.
std::string Request(const char* command, unsigned value) { return command + protocol::HexByte(static_cast<std::uint8_t>(value)); }

bool AllHex(std::string_view text) {
    for (char c : text) {
        if (protocol::HexDigitValue(c) < 0) return false;
    }
    return true;
}

std::uint32_t Hex(std::string_view text) { return protocol::ReadHex(text, protocol::HexRule::NonHexCountsZero); }

// Two decimal digits at `at`; nothing when they are not there.
std::optional<int> DecimalPair(const std::string& reply, std::size_t at) {
    if (reply.size() < at + 2) return std::nullopt;
    const char a = reply[at], b = reply[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

void LoaderWorker::RemoteLoad() {
    int r = selectedModel_ < 0 ? IdentifyDevice() : 1;
    if (cancel_) return;
    if (r > 0) {
        r = CheckRecordKinds();
        if (r < 0) SayKey("CTSendDlg.MensError.FILE_ERROR.", MsgIcon::None);
    }
    if (cancel_ || r <= 0) return;
    r = ReadLoadState();
    if (cancel_) return;
    if (r == kRunning) r = SendStopCommand(kStopping);
    if (r == kStopping) r = WaitWhileStopping();
    if (cancel_) return;
    if (r == kLoading && loadStateAddress_ != 0) r = ResumeCheck();
    if (cancel_) return;
    if (r == kStopped) r = SendEraseCommand(1);
    if (cancel_) return;
    if (r == kErased) {
        recordIndex_ = 0;
        image_.Reset();
        r = kLoading;
    }
    if (r == kLoading) {
        r = SendRecords();
        if (cancel_ || r != kLoading) return;
        const int same = CompareImageCrc();
        if (same < 0) return;
        if (same == 0) {
            // What the controller holds is not what was sent: never flashed.
            if (unattended_ ||
                SayKey("CTSendDlg.ReintentaTransmision.", MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
                SendEraseCommand(1);
            } else {
                retryRequested_ = true;
            }
            return;
        }
        r = kLoaded;
    }
    if (cancel_) return;
    if (r == kLoaded) {
        r = SendFlashCommand();
        // The controller is writing its flash and hears nothing meanwhile;
        // Cancel cannot shorten this.
        if (r == kFlashWritten) std::this_thread::sleep_for(options_.flashWait);
    }
    if (r == kFlashWritten) {
        if (ReadLoadState() == kRunning) {
            loadSucceeded_ = true;
            SayKey("CTSendDlg.MensError.FINAL_OK.", MsgIcon::Information);
        } else {
            SayKey("CTSendDlg.ErrorBOOT.", MsgIcon::Critical);
        }
    }
}

bool LoaderWorker::RemoteExchange(const std::string& request, const char* replyCode, std::string& reply) {
    reply.clear();
    // The link shows its own message when nothing comes.
    if (!rs_.LinkTransact(slash_, request, reply)) return false;
    if (reply.compare(0, 2, replyCode) != 0) {
        SayKey("CTSendDlg.MensError.RESP_ERROR.", MsgIcon::Exclamation);
        return false;
    }
    return true;
}

int LoaderWorker::IdentifyDevice() {
    Process("CTSendDlg.IDC_PROCESO.VERSION.");
    if (link_.PeripheralNumber == kNoPeripheral) {
        SayKey("CTSendDlg.VerifiEquipo.NUM_PERIF_ERROR.", MsgIcon::Exclamation);
        return -1;
    }
    std::string reply;
    if (!RemoteExchange("10", "90", reply)) return -1;
    const std::optional<int> type = DecimalPair(reply, 2);
    const std::optional<int> firmware = DecimalPair(reply, 4);
    const TargetEntry* entry = nullptr;
    for (const TargetEntry& e : table_) {
        if (type && firmware && e.Version == *type && e.VMin <= *firmware && *firmware <= e.VMax) {
            entry = &e;
            break;
        }
    }
    if (entry == nullptr) {
        SayKey("CTSendDlg.VerifiEquipo.EQUIPO_DESCO.", MsgIcon::Exclamation);
        FileUnusable();
        return -1;
    }
    if (entry->VModem == 255 || entry->VModem > *firmware) {
        SayKey("CTSendDlg.VerifiEquipo.EQUIPO_NO_MODEM.", MsgIcon::Exclamation);
        FileUnusable();
        return -1;
    }
    return 1;
}

int LoaderWorker::CheckRecordKinds() {
    Process("CTSendDlg.IDC_PROCESO.VERIF_PPR.");
    recordKind_ = RecordKindOf(recordLines_);
    return recordKind_ == kNotLoadable ? -1 : 1;
}

int LoaderWorker::ReadLoadState() {
    std::string reply;
    if (!RemoteExchange("1F", "9F", reply)) return kNoState;
    // State and address: six hex digits, or the reply is none the loader can act on.
    if (reply.size() < 8 || !AllHex(std::string_view(reply).substr(2, 6))) {
        SayKey("CTSendDlg.MensError.RESP_ERROR.", MsgIcon::Exclamation);
        return kNoState;
    }
    loadStateAddress_ = static_cast<std::uint16_t>(Hex(std::string_view(reply).substr(4, 4)));
    return static_cast<int>(Hex(std::string_view(reply).substr(2, 2)));
}

// The controller stops its program in its own time. It is asked at a steady
// pace, and not for ever: one that never stops is left running as it was.
int LoaderWorker::WaitWhileStopping() {
    int r = kStopping;
    for (int polls = 0; r == kStopping; ++polls) {
        if (cancel_ || polls >= options_.maxStatePolls) {
            const bool cancelled = cancel_;
            SendStopCommand(0x00);
            if (!cancelled) SayKey("CTSendDlg.MensError.STOP_TIMEOUT.", MsgIcon::Exclamation);
            return kNoState;
        }
        if (!WaitFor(options_.statePollDelay)) continue;
        r = ReadLoadState();
    }
    return r;
}

int LoaderWorker::SendStopCommand(int code) {
    Process("CTSendDlg.IDC_PROCESO.ENVIA_STOP.");
    std::string reply;
    return RemoteExchange(Request("9F", static_cast<unsigned>(code)), "9F", reply) ? code : 0;
}

int LoaderWorker::SendEraseCommand(int code) {
    Process("CTSendDlg.IDC_PROCESO.BORRA_DATOS.");
    std::string reply;
    return RemoteExchange(Request("91", static_cast<unsigned>(code)), "91", reply) ? kErased : 0;
}

// The controller took records up to the one at `loadStateAddress_`: the
// image is built from the file up to that record, that record is read back,
// and the controller's CRC decides whether the load can go on from there.
int LoaderWorker::ResumeCheck() {
    Process("CTSendDlg.IDC_PROCESO.VERIF_MEM.");
    recordIndex_ = 0;
    image_.Reset();
    bool found = false;
    std::string telegram;
    while (!found && recordIndex_ < recordLines_.size()) {
        found = BuildRecordTelegram(telegram) && currentAddress_ == loadStateAddress_;
    }
    if (!found) return kStopped;
    if (cancel_ || !ReadBackMemory()) return kNoState;
    const int same = CompareImageCrc();
    if (same < 0) return kNoState;
    if (same == 0) return kStopped;
    const int percent = PercentOfRecords(recordIndex_, recordLines_.size());
    const MsgAnswer answer = Say(Text("CTSendDlg.ContinuaTransmision.", {std::int64_t{percent}}), MsgIcon::Question,
                                 MsgButtons::YesNo);
    return answer == MsgAnswer::Yes ? kLoading : kStopped;
}

int LoaderWorker::SendRecords() {
    Process("CTSendDlg.IDC_PROCESO.ENVIA_FICHERO.");
    view_.ShowProgress(0, "  0 %");
    const std::int64_t now = NowMs();
    progress_.Start(static_cast<int>(recordLines_.size()), now);
    progress_.RestartClock(now, static_cast<int>(recordIndex_));
    int r = kLoading;
    std::string telegram;
    while (r == kLoading && recordIndex_ < recordLines_.size()) {
        if (cancel_) return kNoState;
        if (BuildRecordTelegram(telegram)) r = SendRecordTelegram(telegram);
        ShowProgress(progress_.Partial(static_cast<int>(recordIndex_), NowMs()));
    }
    if (r == kLoading) ShowProgress(progress_.Final());
    return r;
}

bool LoaderWorker::BuildRecordTelegram(std::string& telegram) {
    const std::optional<RecordTelegram> built = MakeRecordTelegram(recordLines_[recordIndex_++], recordKind_);
    if (!built) return false;
    telegram = built->text;
    currentAddress_ = built->address;
    dataLength_ = built->dataLength;
    image_.StoreTelegram(telegram);
    return true;
}

int LoaderWorker::SendRecordTelegram(const std::string& telegram) {
    std::string reply;
    return RemoteExchange(telegram, "A2", reply) ? kLoading : 0;
}

bool LoaderWorker::ReadBackMemory() {
    std::string reply;
    const std::string request = Request("22", currentAddress_ >> 8u) + protocol::HexByte(static_cast<std::uint8_t>(currentAddress_ & 0xFFu)) +
                                protocol::HexByte(static_cast<std::uint8_t>(dataLength_));
    if (!RemoteExchange(request, "A2", reply)) return false;
    // The data pairs, without the status pair that ends the reply; the
    // image ends where the controller's memory does, whatever the reply says.
    if (reply.size() >= 4) image_.StoreHex(currentAddress_, std::string_view(reply).substr(2, reply.size() - 4));
    return true;
}

int LoaderWorker::CompareImageCrc() {
    std::string reply;
    // Computing the CRC takes the controller a while: longer waits, which
    // Cancel can end.
    if (!rs_.LinkTransactTimed(slash_, "25", reply, kCrcSecondsPerSend, &cancel_)) return -1;
    if (reply.compare(0, 2, "A5") != 0 || reply.size() < 6 || !AllHex(std::string_view(reply).substr(2, 4))) {
        SayKey("CTSendDlg.MensError.RESP_ERROR.", MsgIcon::Exclamation);
        return -1;
    }
    const std::uint32_t controller = Hex(std::string_view(reply).substr(2, 4));
    return controller == protocol::CrcAsSent(image_.Crc()) ? 1 : 0;
}

int LoaderWorker::SendFlashCommand() {
    Process("CTSendDlg.IDC_PROCESO.GRABA_FLASH.");
    std::string reply;
    return RemoteExchange(Request("A5", recordKind_), "A5", reply) ? kFlashWritten : 0;
}

}  // namespace tavo::loader
