// The worker and its job queue against the simulator: jobs in order, a
// failure dropping what follows, a full queue, a wrong port corrected.
#include "tools/setup/setup_worker.h"

#include <condition_variable>

#include "platform/message_box.h"
#include "tests/tools/setup/setup_test_support.h"

namespace tavo::setup {
namespace {

// One call of the jobResult callback. The defaulted comparison lets a test check the full list at
// once, so a missing, extra or reordered result fails it too.
struct Result {
    int page;
    SetupJob job;
    bool ok;
    bool operator==(const Result&) const = default;
};

class SetupWorkerTest : public SimulatedLine {
protected:
    // The worker gets pointers to settings_ and state_ and callbacks that capture this, so the
    // fixture must outlive it. SetUp only builds the worker; the test decides whether and when to
    // call Start.
    void SetUp() override {
        SimulatedLine::SetUp();
        link_.LinkClose();  // the worker opens its own
        settings_.Puerto = kPortIndex;
        settings_.NumPerif = kPeripheral;
        settings_.Baudios = 9600;
        settings_.Longitud = 8;
        settings_.TimeoutRS = 300;
        settings_.Repeticiones = 1;
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            shown_.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
        SetupWorkerHost host;
        host.settings = &settings_;
        host.state = &state_;
        host.jobResult = [this](int page, SetupJob job, bool ok) {
            std::lock_guard<std::mutex> lock(mutex_);
            results_.push_back({page, job, ok});
            changed_.notify_all();
        };
        host.ended = [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        };
        worker_ = std::make_unique<SetupWorker>(host, &bridge_);
    }
    void TearDown() override {
        // The worker goes first because its callbacks still use the fixture's mutex and lists;
        // only then is the earlier message handler put back.
        worker_.reset();
        platform::SetMessageHandler(previous_);
        SimulatedLine::TearDown();
    }

    // Returns false if fewer results have arrived after 10 seconds. The predicate is also checked
    // before sleeping, so results that came early are not missed.
    bool WaitFor(std::size_t results) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return results_.size() >= results; });
    }
    // Polls for at most 500 × 10 ms, about 5 seconds, and returns without a verdict even if jobs
    // are still queued.
    void WaitUntilIdle() {
        for (int i = 0; i < 500 && worker_->QueuedJobs() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<Result> Results() {
        std::lock_guard<std::mutex> lock(mutex_);
        return results_;
    }

    SetupSettings settings_;
    SetupState state_;
    platform::MessageHandler previous_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Result> results_;
    std::vector<std::string> shown_;
    bool ended_ = false;
    std::unique_ptr<SetupWorker> worker_;
};

TEST_F(SetupWorkerTest, ServesQueuedJobsReportsEachAndDropsAfterAFailure) {
    // Queueing before Start puts all three jobs in line together, so the third is already waiting
    // when the second fails.
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));
    ASSERT_TRUE(worker_->QueueJob(SetupJob::WriteSetup, 5));  // no setup of this version: fails
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));     // dropped
    ASSERT_TRUE(worker_->Start());
    ASSERT_TRUE(WaitFor(2));
    // Join comes before ended_ and state_ are read without the lock, since the worker thread may
    // still write them until then.
    worker_->Stop();
    worker_->Join();
    EXPECT_EQ(Results(), (std::vector<Result>{{7, SetupJob::Version, true}, {5, SetupJob::WriteSetup, false}}));
    EXPECT_EQ(worker_->QueuedJobs(), 0u);
    EXPECT_TRUE(ended_);
    EXPECT_EQ(state_.deviceVersion, "1.2");
}

TEST_F(SetupWorkerTest, TheTwentyFirstJobIsRefused) {
    // Without Start nothing leaves the queue, so pages 0 to 19 fill its 20 places exactly.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, i));
    EXPECT_FALSE(worker_->QueueJob(SetupJob::Version, 20));
    EXPECT_EQ(shown_, std::vector<std::string>{"queue-full"});
    EXPECT_EQ(worker_->QueuedJobs(), 20u);
}

TEST_F(SetupWorkerTest, AWrongPortReportsNothingUntilTheSettingsAreCorrected) {
    settings_.Puerto = 60;  // COM61: no such device
    ASSERT_TRUE(worker_->Start());
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));
    // The link says why; the queue empties without a result.
    WaitUntilIdle();
    EXPECT_EQ(worker_->QueuedJobs(), 0u);
    EXPECT_TRUE(Results().empty());
    EXPECT_FALSE(bridge_.Messages().empty());

    settings_.Puerto = kPortIndex;
    worker_->ReopenLink();
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));
    // The earlier jobs left no result, so a list of exactly one entry shows that it belongs to the
    // job queued after the correction.
    ASSERT_TRUE(WaitFor(1));
    EXPECT_EQ(Results(), (std::vector<Result>{{7, SetupJob::Version, true}}));
}

TEST_F(SetupWorkerTest, WithoutAConnectionModemJobsAreDroppedButThePinStillRuns) {
    settings_.UsarModem = true;
    ASSERT_TRUE(worker_->Start());
    ASSERT_TRUE(worker_->QueueJob(SetupJob::Version, 7));
    WaitUntilIdle();
    // Queued after the wait so that the two jobs are not in the queue together and dropping the
    // first cannot take this one with it.
    ASSERT_TRUE(worker_->QueueJob(SetupJob::SimPin, 10));
    ASSERT_TRUE(WaitFor(1));
    // No dialling here: the version job is dropped; the PIN job runs (and
    // fails, as no modem step is wired).
    EXPECT_EQ(Results(), (std::vector<Result>{{10, SetupJob::SimPin, false}}));
}

}  // namespace
}  // namespace tavo::setup
