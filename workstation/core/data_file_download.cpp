/*
 * Runs a download as a chain of replies: Start queues the header request, and OnReply hands each
 * answer to the header, descriptor or data step, which checks it, keeps what it learnt and queues
 * the next request. The batch and block sizes set when a request is queued are what the next reply
 * is measured against, so only one request may be outstanding. A malformed reply ends in
 * ErrorState, while a stop request is looked at once a valid reply has been taken in. A complete
 * file and a partial one the user keeps both go through DecodeFileRecord.
 */
#include "workstation/core/data_file_download.h"

#include <optional>

#include "platform/message_box.h"
#include "protocol/hex_digits.h"
#include "protocol/telegram_checksum.h"
#include "protocol/value_encoding.h"
#include "workstation/core/data_file_store.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

// Both prefixes also identify the download's own entries in OnOneShotGivenUp, so an origin built
// without them would not end the capture when its telegram is given up.
constexpr const char* kHeaderOriginPrefix = "LoadDataBase Number-";
constexpr const char* kRequestOriginPrefix = "Lectura de la estructura de fichero con n\xFAmero de perif\xE9rico ";

// The value of hexadecimal digits; none when any of them is not one.
std::optional<std::uint32_t> Hex(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    for (char c : digits) {
        if (protocol::HexDigitValue(c) < 0) return std::nullopt;
    }
    return protocol::ReadHex(digits, protocol::HexRule::StopAtNonHex);
}

std::optional<int> Decimal2(const std::string& digits) {
    if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9')
        return std::nullopt;
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

std::string HexField(std::uint32_t value, int width) { return protocol::PadZeros(protocol::HexNumber(value), width); }

}  // namespace

std::string DataFileRequestOrigin(const std::string& peripheral) { return kRequestOriginPrefix + peripheral; }

DataFileDownload::DataFileDownload(TelegramLists& lists, std::function<int()> databaseMode)
    : lists_(lists), databaseMode_(std::move(databaseMode)) {}

void DataFileDownload::Start(const std::string& peripheral, int fileNumber, const std::string& destination) {
    capture_.Running = true;
    capture_.Stop = false;
    capture_.Path = destination;
    capture_.File = fileNumber;
    // The width is the downloaded controller's: windows of another model
    // activated while the file comes in change the mode, not this capture.
    addressDigits_ = databaseMode_ && databaseMode_() == 1 ? 4 : 8;
    fields_.clear();
    bytes_.clear();
    bytesRead_ = totalBytes_ = recordCount_ = 0;
    const std::string number = std::to_string(fileNumber);
    TelegramEntry entry;
    entry.Telegram = protocol::AddChecksum("/" + peripheral + "20" + protocol::PadZeros(number, 2));
    // For peripheral "01" and file 5 the telegram is "/012005" before the checksum is added.
    entry.Origin = kHeaderOriginPrefix + number + " Save as " + destination + peripheral;
    lists_.AppendOneShot(std::move(entry));
}

bool DataFileDownload::OnReply(const std::string& reply) {
    if (reply.size() < 5) return false;
    const std::string code = reply.substr(3, 2);
    if (code != "A0" && code != "A1" && code != "A2") return false;
    // A stray reply (a manual telegram, one that arrives after the capture
    // ended) must not touch a download that is not running.
    if (!capture_.Running) return true;
    // The later requests are addressed with the number taken from the reply, not with the one
    // given to Start.
    peripheral_ = protocol::PadZeros(reply.substr(1, 2), 2);
    if (code == "A0") {
        HeaderStep(reply);
        return true;
    }
    // The data run from position 6 up to the last five characters (two
    // unused ones, the checksum and ";").
    if (reply.size() < 10) {
        ErrorState();
        return true;
    }
    const std::string data = reply.substr(5, reply.size() - 10);
    if (code == "A1") DescriptorStep(data);
    else DataStep(data);
    return true;
}

void DataFileDownload::HeaderStep(const std::string& reply) {
    const std::size_t a = static_cast<std::size_t>(addressDigits_);
    // After the address come 14 characters of header values and five trailing ones, so an 8-digit
    // address needs at least 32 characters and a 4-digit one 28.
    if (reply.size() < 5 + a + 14 + 5) {
        ErrorState();
        return;
    }
    const auto start = Hex(reply.substr(5, a));
    const auto size = Hex(reply.substr(5 + a + 2, 2));  // only the last two of the four digits count
    const auto count = Hex(reply.substr(5 + a + 4, 4));
    const auto type = Hex(reply.substr(5 + a + 8, 2));
    const auto fieldCount = Hex(reply.substr(5 + a + 10, 2));
    const auto firstField = Hex(reply.substr(5 + a + 12, 2));
    // A file the controller does not define has type 0.
    if (!start || !size || !count || !type || !fieldCount || !firstField || (*type != 1 && *type != 2)) {
        ErrorState();
        return;
    }
    // The members are assigned only after every value has parsed, so a bad header leaves no
    // half-read description behind.
    fileStart_ = *start;
    recordSize_ = static_cast<int>(*size);
    recordCount_ = static_cast<long>(*count);
    fieldCount_ = static_cast<int>(*fieldCount);
    firstField_ = static_cast<int>(*firstField);
    // A header that describes no readable record, or fields past the
    // controller's table, cannot be downloaded.
    if (fieldCount_ == 0 || recordSize_ == 0 || firstField_ + fieldCount_ > 255) {
        ErrorState();
        return;
    }
    fields_.clear();
    bytesRead_ = 0;
    if (capture_.Stop) {
        ConfirmFileDownload();
        return;
    }
    nextField_ = firstField_;
    fieldBatch_ = std::min(fieldCount_, kMaxFieldBatch);
    QueueFieldRequest();
}

void DataFileDownload::DescriptorStep(const std::string& data) {
    // Each descriptor takes eight characters: four hexadecimal digits of size, two decimal digits
    // of type and two that are not read. "000A03" at its start gives size 10 and letter S.
    if (data.size() != static_cast<std::size_t>(fieldBatch_) * 8) {
        ErrorState();
        return;
    }
    for (std::size_t at = 0; at < data.size(); at += 8) {
        const auto size = Hex(data.substr(at, 4));
        const auto type = Decimal2(data.substr(at + 4, 2));
        const char letter = type ? FieldLetter(*type) : '\0';
        if (!size || letter == '\0' || *size == 0) {
            ErrorState();
            return;
        }
        fields_.push_back({static_cast<int>(*size), letter});
    }
    nextField_ += fieldBatch_;
    if (capture_.Stop) {
        ConfirmFileDownload();
        return;
    }
    if (nextField_ < firstField_ + fieldCount_) {
        // With 20 fields starting at 3, the first batch covers 3 to 17 and this one asks for the
        // remaining 5 from 18.
        fieldBatch_ = std::min(firstField_ + fieldCount_ - nextField_, kMaxFieldBatch);
        QueueFieldRequest();
        return;
    }
    // The fields must fill the record exactly, or every record after the
    // first would be read from the wrong bytes.
    int sum = 0;
    // The sum uses Bytes(), not the descriptor's size, because decoding advances through the
    // record by that same amount.
    for (const FieldDescriptor& f : fields_) sum += f.Bytes();
    if (sum != recordSize_) {
        ErrorState();
        return;
    }
    bytesRead_ = 0;
    totalBytes_ = static_cast<long>(recordSize_) * recordCount_;
    bytes_.clear();
    bytes_.reserve(static_cast<std::size_t>(totalBytes_));
    // A file without records needs no block request; it is stored at once, with its field names
    // and no rows.
    if (totalBytes_ == 0) {
        DecodeFileRecord();
        return;
    }
    // Blocks ignore record boundaries: 120 bytes are read as 50, 50 and 20, and a record may be
    // split between two replies.
    blockSize_ = static_cast<int>(std::min<long>(totalBytes_, kMaxBlockBytes));
    QueueBlockRequest();
}

void DataFileDownload::DataStep(const std::string& data) {
    // totalBytes_ stays zero until the descriptors are complete, so a data reply that comes
    // earlier is refused here instead of being added to the buffer.
    if (data.size() != static_cast<std::size_t>(blockSize_) * 2 || totalBytes_ == 0) {
        ErrorState();
        return;
    }
    for (std::size_t at = 0; at < data.size(); at += 2) {
        const int high = protocol::HexDigitValue(data[at]);
        const int low = protocol::HexDigitValue(data[at + 1]);
        if (high < 0 || low < 0) {
            ErrorState();
            return;
        }
        bytes_.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    // blockSize_ still describes the block just received; it must be counted before the next size
    // is worked out from what remains.
    bytesRead_ += blockSize_;
    if (capture_.Stop) {
        ShowProgress();
        ConfirmFileDownload();
        return;
    }
    if (bytesRead_ >= totalBytes_) {
        ShowProgress();
        DecodeFileRecord();
        return;
    }
    blockSize_ = static_cast<int>(std::min<long>(totalBytes_ - bytesRead_, kMaxBlockBytes));
    QueueBlockRequest();
    ShowProgress();
}

void DataFileDownload::ShowProgress() {
    if (!view_ || totalBytes_ == 0) return;
    const long records = bytesRead_ / recordSize_;
    // The product is formed in 64 bits because 4500 times the largest file, 255 by 65535 bytes,
    // exceeds 32 bits. After 50 of 120 bytes the bar ends at 100 + 1875 = 1975.
    const int barEnd = 100 + static_cast<int>(4500LL * bytesRead_ / totalBytes_);
    view_->ShowProgress(records, recordCount_, barEnd);
}

void DataFileDownload::QueueFieldRequest() {
    Queue("21" + HexField(static_cast<std::uint32_t>(nextField_), 2) + HexField(static_cast<std::uint32_t>(fieldBatch_), 2),
          DataFileRequestOrigin(peripheral_));
}

void DataFileDownload::QueueBlockRequest() {
    // With 4-digit addresses, a file at hexadecimal 1000 and 50 bytes already read, a full block
    // is requested as "22", "1032", "32": the length is hexadecimal too.
    Queue("22" + HexField(fileStart_ + static_cast<std::uint32_t>(bytesRead_), addressDigits_) +
              HexField(static_cast<std::uint32_t>(blockSize_), 2),
          DataFileRequestOrigin(peripheral_));
}

void DataFileDownload::Queue(const std::string& body, const std::string& origin) {
    TelegramEntry entry;
    entry.Telegram = protocol::AddChecksum("/" + peripheral_ + body);
    entry.Origin = origin;
    lists_.AppendOneShot(std::move(entry));
}

void DataFileDownload::DecodeFileRecord() {
    DownloadedFile file;
    file.fields = fields_;
    file.recordSize = recordSize_;
    file.recordCount = recordCount_;
    file.fileNumber = capture_.File;
    // The file borrows the buffer without copying it, so bytes_ may be released only after
    // StoreFileRecords has returned.
    file.bytes = bytes_.data();
    // Running is cleared before storing and before the messages below, so OnReply leaves this
    // download alone from here on.
    capture_.Running = false;
    capture_.Stop = false;
    const StoreOutcome stored = StoreFileRecords(capture_.Path, file);
    bytes_.clear();
    bytes_.shrink_to_fit();
    if (!stored.text) {
        // Nothing was written: say so rather than end as if stored.
        ShowFileFailure(MessageLabels::Shared().Text("LblNoSeGuarda"), stored.text, platform::MsgIcon::Critical);
        if (view_) view_->ShowError();
        return;
    }
    // A database failure alone is reported but still counts as completed, since the text file has
    // been written by then.
    if (!stored.database) {
        platform::ShowMessage(stored.database.key + " - " + std::to_string(stored.database.errorNumber), {},
                              platform::MsgButtons::Ok, platform::MsgIcon::Critical);
    }
    if (view_) view_->ShowCompleted(recordCount_);
}

void DataFileDownload::ConfirmFileDownload() {
    // Only whole records can be kept: 120 bytes of 50-byte records give 2, and the last 20 bytes
    // are left out.
    const long n = recordSize_ > 0 ? bytesRead_ / recordSize_ : 0;
    const std::string cancelled = view_ ? view_->CancelledText() : "Lectura de la base de datos cancelada";
    if (n > 0) {
        std::string keep = view_ ? view_->KeepRecordsText() : "Leidos % registros. \xBF" "Desea guardarlos?";
        const std::size_t mark = keep.find('%');
        if (mark != std::string::npos) keep.replace(mark, 1, std::to_string(n));
        if (platform::ShowMessage(cancelled + "\r\n" + keep, {}, platform::MsgButtons::YesNo,
                                  platform::MsgIcon::Question) == platform::MsgAnswer::Yes) {
            // Lowering the count is what keeps the store from walking into the incomplete record
            // at the end of the buffer.
            recordCount_ = n;
            DecodeFileRecord();
        }
    } else {
        platform::ShowMessage(cancelled);
    }
    if (view_) view_->ShowStopped();
    End();
}

void DataFileDownload::OnOneShotGivenUp(const TelegramEntry& entry, const std::string& line, bool recording) {
    if (!capture_.Running) return;
    // Other one-shot telegrams may be given up while a capture runs; they must not end it.
    const bool ours = entry.Origin.rfind(kHeaderOriginPrefix, 0) == 0 || entry.Origin.rfind(kRequestOriginPrefix, 0) == 0;
    if (!ours) return;
    if (recording && !line.empty()) platform::ShowMessage(line);
    ErrorState();
}

void DataFileDownload::ErrorState() {
    if (view_) view_->ShowError();
    End();
}

// Ends the capture and frees the buffer, but keeps the descriptors and counters, which the
// accessors can still return until the next Start.
void DataFileDownload::End() {
    capture_.Running = false;
    capture_.Stop = false;
    bytes_.clear();
    bytes_.shrink_to_fit();
}

}  // namespace tavo::core
