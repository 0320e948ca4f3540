#pragma once
// The download of one controller data file: a dialogue of one-shot
// telegrams that reads the file's header ("20"), its field descriptors
// ("21", at most 15 a telegram) and its bytes ("22", at most 50 a
// telegram), then decodes the records and stores them in a text file and a
// database. Driven only by replies: each reply the dispatcher hands over
// queues the next telegram. Nothing waits; the capture dialog starts it,
// asks it to stop and is told what to show.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workstation/core/data_file_fields.h"
#include "workstation/core/telegram_lists.h"

namespace tavo::core {

// The capture globals: shared by the capture dialog, the download and the
// link engine.
struct DbCapture {
    bool Running = false;  // DbCaptureRunning
    std::string Path;      // DbCapturePath: the destination without extension
    int File = 0;          // DbCaptureFile: 0-9
    bool Stop = false;     // DbCaptureStop: the user asked to stop
};

// What the capture dialog shows while and after a download runs.
class CaptureView {
public:
    virtual ~CaptureView() = default;
    // Records read so far of the file's count; the progress bar's end point
    // moves from 100 to 4600 twips.
    virtual void ShowProgress(long recordsRead, long recordCount, int barEndTwips) = 0;
    // The download is stored: the bar turns green, capture can start again.
    virtual void ShowCompleted(long recordCount) = 0;
    // The download failed: the error text shows, capture can start again.
    virtual void ShowError() = 0;
    // The download was stopped: capture can start again.
    virtual void ShowStopped() = 0;
    // The texts of the stop messages (LblBDCancel, LblBDCancel2).
    virtual std::string CancelledText() const = 0;
    virtual std::string KeepRecordsText() const = 0;
};

class DataFileDownload {
public:
    static constexpr int kMaxFieldBatch = 15;
    static constexpr int kMaxBlockBytes = 50;

    // `databaseMode` gives the width of controller addresses: 1 for 4
    // hexadecimal digits, anything else 8. It is read when a capture starts
    // and holds for the whole capture.
    DataFileDownload(TelegramLists& lists, std::function<int()> databaseMode);

    DbCapture& Capture() { return capture_; }
    const DbCapture& Capture() const { return capture_; }
    // The dialog that shows the download; null when none is open.
    void SetView(CaptureView* view) { view_ = view; }

    // Starts a capture: sets the capture globals and queues the header
    // request for file `fileNumber` of controller `peripheral`.
    void Start(const std::string& peripheral, int fileNumber, const std::string& destination);
    // The user asked to stop; honoured at the next reply of the download.
    void RequestStop() { capture_.Stop = true; }

    // A good reply; the download steps take "A0", "A1" and "A2" while a
    // capture runs. True when the reply was one of the download's.
    bool OnReply(const std::string& reply);
    // The link engine gave up a one-shot entry (line: its event-log line, or
    // empty after the last time-out). A download telegram given up ends the
    // capture in the error state.
    void OnOneShotGivenUp(const TelegramEntry& entry, const std::string& line, bool recording);

    // What the download knows of the file so far.
    const std::vector<FieldDescriptor>& Fields() const { return fields_; }
    long RecordCount() const { return recordCount_; }
    long BytesRead() const { return bytesRead_; }

private:
    void HeaderStep(const std::string& data);
    void DescriptorStep(const std::string& data);
    void DataStep(const std::string& data);
    void QueueFieldRequest();
    void QueueBlockRequest();
    void Queue(const std::string& body, const std::string& origin);
    void DecodeFileRecord();
    void ConfirmFileDownload();
    void ErrorState();
    void End();
    void ShowProgress();

    TelegramLists& lists_;
    std::function<int()> databaseMode_;
    CaptureView* view_ = nullptr;
    DbCapture capture_;

    std::string peripheral_;  // pp of the replies
    int addressDigits_ = 8;   // of the controller being downloaded
    std::uint32_t fileStart_ = 0;
    int recordSize_ = 0;
    long recordCount_ = 0;
    int fieldCount_ = 0;
    int firstField_ = 0;
    int nextField_ = 0;
    int fieldBatch_ = 0;
    std::vector<FieldDescriptor> fields_;
    long bytesRead_ = 0;
    long totalBytes_ = 0;
    int blockSize_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// The Origin of the "21" and "22" requests for peripheral pp.
std::string DataFileRequestOrigin(const std::string& peripheral);

}  // namespace tavo::core
