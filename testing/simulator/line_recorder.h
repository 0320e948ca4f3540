#pragma once
// What the line did between the two sides, for a benchmark: for every
// answered telegram, when its first byte reached the simulator, how many
// bytes had crossed the line by then and when the reply before it ended.
// From a reply's last byte to the next telegram's first byte the line
// waited for the other side.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "testing/simulator/simulator.h"

namespace tavo::simulator {

struct LineExchange {
    std::chrono::steady_clock::time_point firstByte;  // of the telegram
    std::uint64_t bytes = 0;  // both directions, from the start up to this telegram's end
    std::chrono::steady_clock::time_point replyEndBefore;
};

class LineRecorder {
public:
    // Becomes the simulator's log sink for its lifetime.
    explicit LineRecorder(Simulator& sim);
    ~LineRecorder();
    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    void SetRecording(bool on);
    std::vector<LineExchange> Exchanges() const;

private:
    // Shared with the sink, which the simulator's thread may still be
    // running when the recorder goes.
    struct Record {
        std::mutex mutex;
        bool recording = false;
        std::vector<LineExchange> exchanges;
    };
    Simulator& sim_;
    std::shared_ptr<Record> record_;
};

// From each reply's last byte to the next telegram's first, in seconds, for
// every telegram that followed a reply.
std::vector<double> ReplyToRequestWaits(const std::vector<LineExchange>& exchanges);

}  // namespace tavo::simulator
