#pragma once
// The progress display of a transfer: which record of how many, the bar in
// thousandths and the time left. The state line changes with every record;
// the bar and the estimate only once a second or when the bar lags by more
// than a tenth, so a fast transfer of many short records spends little on
// repainting.
#include <cstdint>
#include <optional>
#include <string>

namespace tavo::loader {

struct TimeLeft {
    bool minutes = false;  // "LINEAS_MINUTO" form (minutes, seconds) above 60 s
    int first = 0;         // minutes, or seconds in the seconds form
    int second = 0;        // seconds in the minutes form
};

struct ProgressUpdate {
    int recordNumber = 0;               // shown as "record n of total"
    int recordCount = 0;
    std::optional<int> permille;        // set when the bar and percent move
    std::optional<TimeLeft> timeLeft;   // set when the estimate is rewritten
};

class TransferProgress {
public:
    // A new transfer of `recordCount` records starts at `nowMs`.
    void Start(int recordCount, std::int64_t nowMs);
    // The estimate starts again (the controller paused to erase its flash).
    void RestartClock(std::int64_t nowMs, int recordIndex);

    // A record was acknowledged and `recordIndex` records are behind; more follow.
    ProgressUpdate Partial(int recordIndex, std::int64_t nowMs);
    // The last record was acknowledged.
    ProgressUpdate Final();

    int ShownPermille() const { return shownPermille_; }

private:
    int count_ = 0;
    std::int64_t startMs_ = 0;
    std::int64_t lastRefreshMs_ = 0;
    int startIndex_ = 0;
    int shownPermille_ = 0;
};

}  // namespace tavo::loader
