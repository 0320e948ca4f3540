/*
 * Keeps the timing of answered telegrams as the simulator's log sink delivers them, and turns
 * neighbouring entries into waiting times; sink and readers share one record behind a mutex, so
 * recording can be switched and the list copied while telegrams still arrive.
 */
#include "testing/simulator/line_recorder.h"

namespace tavo::simulator {

LineRecorder::LineRecorder(Simulator& sim) : sim_(sim), record_(std::make_shared<Record>()) {
    sim_.SetLogSink([record = record_](const LogEntry& e) {
        if (e.verdict != "answered") return;
        std::lock_guard<std::mutex> lock(record->mutex);
        if (record->recording) record->exchanges.push_back({e.firstByte, e.bytesIn + e.bytesOut, e.replyEndBefore});
    });
}

LineRecorder::~LineRecorder() { sim_.SetLogSink(nullptr); }

void LineRecorder::SetRecording(bool on) {
    std::lock_guard<std::mutex> lock(record_->mutex);
    record_->recording = on;
}

std::vector<LineExchange> LineRecorder::Exchanges() const {
    std::lock_guard<std::mutex> lock(record_->mutex);
    return record_->exchanges;
}

std::vector<double> ReplyToRequestWaits(const std::vector<LineExchange>& exchanges) {
    std::vector<double> waits;
    for (std::size_t i = 1; i < exchanges.size(); ++i) {
        // With telegrams starting at 0 s and 5 s and a reply ending at 2 s, the wait is 3 s.
        if (exchanges[i].replyEndBefore <= exchanges[i - 1].firstByte) continue;  // no reply between them
        waits.push_back(std::chrono::duration<double>(exchanges[i].firstByte - exchanges[i].replyEndBefore).count());
    }
    return waits;
}

}  // namespace tavo::simulator
