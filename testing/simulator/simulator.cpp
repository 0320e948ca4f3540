/*
 * Plays controllers on a serial bus behind a pseudo-terminal. One thread reads the master end,
 * passes the bytes through the modem if there is one, cuts telegrams out of them, lets the
 * addressed controller answer and writes the reply, paced or at once. Calls from other threads
 * share controllers, faults, modem and log with it under mutex_, while the receive buffer and byte
 * counts are the thread's own as long as it runs. Two signals reach the thread: changed_ ends its
 * sleeps, the eventfd wake_ ends its polls. The mutex is not recursive, so the log sink is called
 * and the line written without it.
 */
#include "testing/simulator/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ascii_case.h"
#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

// A line that never ends is dropped at this length, as a controller's receive buffer would overflow.
constexpr std::size_t kMaxTelegram = 1024;
constexpr std::size_t kMaxLogEntries = 20000;

}  // namespace

Simulator::Simulator() = default;

// The thread must be joined before its std::thread member is destroyed, or the program would
// terminate.
Simulator::~Simulator() { Stop(); }

platform::Result Simulator::AddController(const ControllerConfig& config) {
    const ControllerModel* model = FindModel(config.model);
    if (model == nullptr) return platform::Result::Fail("Unknown controller model " + config.model);
    if (config.peripheral < 0 || config.peripheral > 99)
        return platform::Result::Fail("Peripheral " + std::to_string(config.peripheral) + " is outside 0-99");
    // The identity replies carry these in fixed widths; another width would garble them.
    const auto digits = [](const std::string& s, std::size_t n, const char* set) {
        // Length and character set must both fit, and lower case is refused: "01AF" passes as a
        // boot version, "01af" and "1AF" do not.
        return s.size() == n && s.find_first_not_of(set) == std::string::npos;
    };
    if (!digits(config.version, 2, "0123456789"))
        return platform::Result::Fail("Firmware version " + config.version + " is not two decimal digits");
    if (!digits(config.bootVersion, 4, "0123456789ABCDEF"))
        return platform::Result::Fail("Boot version " + config.bootVersion + " is not four hexadecimal digits");
    if (!config.loaderType.empty() && !digits(config.loaderType, 2, "0123456789"))
        return platform::Result::Fail("Loader type " + config.loaderType + " is not two decimal digits");
    if (config.vectorDigits != 0 && config.vectorDigits != 4 && config.vectorDigits != 6)
        return platform::Result::Fail("Vectors of " + std::to_string(config.vectorDigits) + " digits");
    // The checks above need only the argument; from here on the map is shared with the running
    // thread, which walks it under the same lock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (controllers_.count(config.peripheral) != 0)
        return platform::Result::Fail("Peripheral " + std::to_string(config.peripheral) + " is already on the bus");
    controllers_[config.peripheral] = std::make_unique<Controller>(config, *model);
    return platform::Result::Ok();
}

// f runs with mutex_ held, so it must not call back into a method that locks, such as Log or
// SetFaults, and it holds up the simulator's thread while it runs.
bool Simulator::WithController(int peripheral, const std::function<void(Controller&)>& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = controllers_.find(peripheral);
    if (it == controllers_.end()) return false;
    f(*it->second);
    return true;
}

// Replaces the whole set of faults for that peripheral. A peripheral without an entry gets a
// default Faults when Handle looks it up.
bool Simulator::SetFaults(int peripheral, const Faults& faults) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (controllers_.count(peripheral) == 0) return false;
    faults_[peripheral] = faults;
    return true;
}

void Simulator::SetPacing(std::uint32_t baud, int bitsPerChar) {
    std::lock_guard<std::mutex> lock(mutex_);
    paceBaud_ = baud;
    paceBits_ = bitsPerChar > 0 ? bitsPerChar : 10;
}

// Reads the pacing without locking, so callers hold mutex_. At 9600 baud and 10 bits this gives
// 10,000,000,000 / 9600 = 1,041,666 ns, the fraction cut off; the 64-bit literal keeps the product
// from overflowing an int.
std::chrono::nanoseconds Simulator::CharTime() const {
    if (paceBaud_ == 0) return std::chrono::nanoseconds(0);
    return std::chrono::nanoseconds(1'000'000'000LL * paceBits_ / paceBaud_);
}

// The members are set only after the terminal could be opened, so those failures leave the object
// as it was. Controllers, faults and log outlive a Stop and are still there after the next Start.
platform::Result Simulator::Start() {
    if (Running()) return platform::Result::Ok();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return platform::Result::Fail("Cannot create a pseudo-terminal", errno, std::strerror(errno));
    char name[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(master);
        return platform::Result::Fail("Cannot prepare the pseudo-terminal", err, std::strerror(err));
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        const int err = errno;
        ::close(master);
        return platform::Result::Fail("Cannot open the pseudo-terminal " + std::string(name), err, std::strerror(err));
    }
    // Raw from the start: no echo of requests back to the workstation, whoever opens it.
    termios t {};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    slave_ = slave;
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    slavePath_ = name;
    pending_.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A former Stop left this true; the new thread would refuse its first sleep and leave Run.
        stopping_ = false;
    }
    thread_ = std::thread([this] { Run(); });
    return platform::Result::Ok();
}

double Simulator::ThreadCpuSeconds() {
    clockid_t clock;
    timespec ts {};
    if (!thread_.joinable() || pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Can be called repeatedly: without a thread the join is skipped, and descriptors already closed
// are -1. It must not be called from the log sink, which runs on the very thread that is joined
// here.
void Simulator::Stop() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        // The thread may be asleep in SleepUntil or blocked in poll, and each needs its own
        // signal. The flag is set before either, so whichever wakes the thread finds it.
        changed_.notify_all();
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
        // The descriptors are closed only after this, since the thread uses them to its end.
        thread_.join();
    }
    for (int* fd : {&master_, &slave_, &wake_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void Simulator::SetModem(const ModemConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    modem_ = std::make_unique<Modem>(config);
}

// Hands the hang-up to the simulator's thread and waits for its receipt. True means a line was up
// when asked, even if the wait below ran out.
bool Simulator::DropLine() {
    std::uint64_t handled = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!modem_ || !modem_->LineUp()) return false;
        dropRequested_ = true;
        // Taken under the same lock as the request: if the count stands at 3 now, the wait below
        // ends once it is no longer 3.
        handled = dropsHandled_;
    }
    // The simulator's own thread writes to the line, so nothing interleaves.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A reply on its way is finished first; stopping ends the wait.
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return dropsHandled_ != handled || stopping_; });
    }
    AwaitReadableAtSlave();
    return true;
}

bool Simulator::DropLineWithNextReply() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!modem_) return false;
    // Stays set until Handle has a reply that really goes out; telegrams without one do not use it
    // up.
    dropWithReply_ = true;
    return true;
}

// What the simulator writes to its end reaches the other end's input queue
// a moment later, through the kernel's own worker.
void Simulator::AwaitReadableAtSlave() const {
    // Polling the simulator's own slave descriptor shows the shared input queue without taking
    // bytes from it. If a reader has already emptied it, the poll just runs out after 200 ms.
    pollfd p = {slave_, POLLIN, 0};
    if (slave_ >= 0) (void)::poll(&p, 1, 200);
}

bool Simulator::ModemLineUp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A requested hang-up counts as done at once, even before the thread has carried it out.
    return modem_ && modem_->LineUp() && !dropRequested_;
}

bool Simulator::WithModem(const std::function<void(const Modem&)>& f) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!modem_) return false;
    f(*modem_);
    return true;
}

// Gives the time-out for poll in Run: -1 waits without limit when no deadline is set, 0 returns at
// once when it has passed. Rounding up turns 0.4 ms into 1; rounded down to 0, poll would spin
// until the deadline came.
int Simulator::MsUntilModemDeadline() const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto due = modem_ ? modem_->NextDeadline() : std::nullopt;
    if (!due) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void Simulator::Run() {
    // A sleeping thread may wake up to 50 us late by default: over half a
    // character at 115200 baud. Pacing wants each character on its time.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    char buf[4096];
    while (true) {
        pollfd p[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
        // After an interrupted poll both revents still hold their initial 0, so the round only
        // looks at the modem's deadline and polls again.
        if (::poll(p, 2, MsUntilModemDeadline()) < 0 && errno != EINTR) return;
        const auto now = std::chrono::steady_clock::now();
        if (p[1].revents != 0) {
            std::uint64_t count = 0;
            // Reading sets the eventfd's counter back to 0, so several wake-ups may be served by
            // one round; otherwise poll would return immediately each time.
            [[maybe_unused]] const ssize_t r = ::read(wake_, &count, sizeof count);
            Modem::Output dropped;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                if (dropRequested_ && modem_) dropped = modem_->DropLine();
                dropRequested_ = false;
            }
            // Outside the lock, because Deliver takes it again for the log and may block while
            // writing.
            Deliver(std::move(dropped), now);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Counted only after the modem's output was delivered, so DropLine does not
                // normally return before the text was written.
                ++dropsHandled_;
            }
            changed_.notify_all();
        }
        {
            Modem::Output due;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Deadlines are served before new input, so a time that has run out takes effect
                // before the modem sees the bytes read below.
                if (modem_) due = modem_->Tick(now);
            }
            Deliver(std::move(due), now);
        }
        // Input comes before the error flags: bytes still waiting are read first, and a dead line
        // ends the thread only when none are left.
        if ((p[0].revents & POLLIN) == 0) {
            if ((p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;  // the line is dead
            continue;
        }
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        if (n <= 0) continue;
        const std::string_view bytes(buf, static_cast<std::size_t>(n));
        // Counts the whole read before it is cut up: two 9-byte telegrams arriving together after
        // a start are both logged with bytesIn 18.
        bytesIn_ += static_cast<std::uint64_t>(n);
        bool viaModem = false;
        Modem::Output out;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (modem_) {
                viaModem = true;
                out = modem_->Receive(bytes, now);
            }
        }
        if (viaModem) {
            Deliver(std::move(out), now);
        } else {
            Append(bytes, now);
            Consume(now);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
    }
}

// The modem's own text goes to the line before its data reaches the bus, so it precedes any reply
// a controller gives to that data.
void Simulator::Deliver(Modem::Output out, std::chrono::steady_clock::time_point firstByte) {
    for (const std::string& command : out.commands) AddLog(command, "modem");
    if (!out.toLine.empty()) WriteAll(out.toLine);
    if (out.toBus.empty()) return;
    Append(out.toBus, firstByte);
    Consume(firstByte);
}

void Simulator::Append(std::string_view bytes, std::chrono::steady_clock::time_point readAt) {
    // A telegram arriving in parts keeps the time of its first part: "/01" read at 0 ms and the
    // rest at 5 ms give a first byte at 0 ms.
    if (pending_.empty()) pendingSince_ = readAt;
    pending_.append(bytes);
}

// Cuts whole telegrams out of the received bytes: "/" up to ";", "$" up to a
// line feed, and while a boot loader runs, "S" up to a line feed. Bytes
// before a start character, and a telegram broken off by a new start
// character, are noise.
void Simulator::Consume(std::chrono::steady_clock::time_point firstByte) {
    while (!pending_.empty()) {
        // Chosen anew each round, since the telegram just handled may have started or ended a boot
        // loader.
        const char* starts = AnyBootLoader() ? "/$S" : "/$";
        const std::size_t start = pending_.find_first_of(starts);
        if (start == std::string::npos) {
            AddLog(pending_, "noise");
            pending_.clear();
            return;
        }
        if (start > 0) {
            AddLog(pending_.substr(0, start), "noise");
            pending_.erase(0, start);
        }
        const char end = pending_[0] == '/' ? ';' : '\n';
        const std::size_t stop = pending_.find(end, 1);
        const std::size_t restart = pending_.find_first_of(starts, 1);
        // The nearer of end and new start decides. From "xx/01A/02B;" first "xx" is logged as
        // noise; in the remaining "/01A/02B;" the restart at 4 lies before the end at 8, so "/01A"
        // is malformed and "/02B;" is handled.
        if (restart != std::string::npos && (stop == std::string::npos || restart < stop)) {
            AddLog(pending_.substr(0, restart), "malformed");
            pending_.erase(0, restart);
            continue;
        }
        if (stop == std::string::npos) {
            // Applies only while the end is missing: 1024 bytes are kept for the next read, 1025
            // are dropped.
            if (pending_.size() > kMaxTelegram) {
                AddLog(pending_, "malformed");
                pending_.clear();
            }
            return;
        }
        const std::string telegram = pending_.substr(0, stop + 1);
        pending_.erase(0, stop + 1);
        if (telegram[0] == 'S') HandleRecord(telegram, firstByte);
        else Handle(telegram, firstByte);
        // Must follow the handling, because Record copies the old value into the telegram's log
        // entry.
        pendingSince_ = firstByte;  // what is left came with the last read
    }
}

// Takes the lock itself, so it must not be called with mutex_ held.
bool Simulator::AnyBootLoader() const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [peripheral, controller] : controllers_) {
        if (controller->InBootLoader()) return true;
    }
    return false;
}

void Simulator::HandleRecord(const std::string& line, std::chrono::steady_clock::time_point firstByte) {
    std::optional<std::string> reply;
    LogEntry entry;
    std::function<void(const LogEntry&)> sink;
    std::chrono::nanoseconds charTime;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [peripheral, controller] : controllers_) {
            if (!controller->InBootLoader()) continue;
            // The line carries no address that is looked at here; the first controller in a boot
            // loader, by lowest peripheral, gets it without the line feed. The log keeps the line
            // as received.
            reply = controller->BootAnswer(std::string_view(line).substr(0, line.size() - 1));
            break;
        }
        entry = Record(line, reply ? "answered" : "no reply");
        charTime = CharTime();
        sink = sink_;
    }
    changed_.notify_all();
    // Called on a copy and without the lock, so a sink may itself call Log or SetLogSink.
    if (sink) sink(entry);
    if (!reply) return;
    Transmission t;
    t.pieces.push_back(*reply);
    Transmit(t, firstByte + charTime * static_cast<long>(line.size()), charTime);
}

// Checks the frame, then the address, then lets a controller answer under the lock; sleeping and
// writing follow after it is released.
void Simulator::Handle(const std::string& telegram, std::chrono::steady_clock::time_point firstByte) {
    const FrameCheck check = telegram[0] == '/' ? CheckSlash(telegram) : CheckDollar(telegram);
    if (check != FrameCheck::Good) {
        AddLog(telegram, check == FrameCheck::BadChecksum ? "bad checksum" : "malformed");
        return;
    }
    // A telegram has at least a start and an end character, so for the shortest one telegram[2] is
    // the string's terminating null, which fails the digit test.
    const char d1 = telegram[1], d2 = telegram[2];
    if (d1 < '0' || d1 > '9' || d2 < '0' || d2 > '9') {
        AddLog(telegram, "malformed");
        return;
    }
    const int peripheral = (d1 - '0') * 10 + (d2 - '0');
    Transmission t;
    std::chrono::nanoseconds charTime;
    std::chrono::steady_clock::time_point readyAt;
    LogEntry entry;
    std::function<void(const LogEntry&)> sink;
    bool dropAfter = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = controllers_.find(peripheral);
        // Goes before the normal lookup, so a starting controller hears this telegram even when
        // another one sits at peripheral 0.
        Controller* starting = peripheral == 0 && telegram[0] == '$' ? StartingController(telegram) : nullptr;
        if (starting != nullptr) {
            entry = Record(telegram, "answered");
            // The faults are those of the controller's own peripheral, not of the 00 it was called
            // by.
            t = Shape(starting->StartBootLoader(), faults_[starting->Peripheral()]);
        } else if (it == controllers_.end()) {
            entry = Record(telegram, "no such peripheral");
        } else {
            const auto reply = it->second->Answer(telegram, std::chrono::steady_clock::now());
            entry = Record(telegram, reply ? "answered" : "no reply");
            if (reply) t = Shape(*reply, faults_[peripheral]);
            else t.send = false;
            // Added to whatever delay Shape has set, not put in its place.
            t.delay += it->second->Remote().TakeReplyDelay();
            // Behind a modem, a reply reaches the line only while the call is up.
            if (modem_ && !modem_->Online()) t.send = false;
            // TakeLineDrop stands first so that it is called with or without a modem.
            dropAfter = it->second->Remote().TakeLineDrop() && modem_ != nullptr;
            if (dropWithReply_ && modem_ && t.send && !t.pieces.empty()) {
                dropWithReply_ = false;
                Modem::Output dropped = modem_->DropLine();
                // Joined to the last piece, so the text follows the complete reply even when that
                // goes out in several pieces.
                t.pieces.back() += dropped.toLine;
                // Record and not AddLog, which would lock mutex_ a second time.
                for (const std::string& command : dropped.commands) Record(command, "modem");
            }
        }
        charTime = CharTime();
        // The moment the request would have ended on a real line: 9 characters at 9600 baud and 10
        // bits end about 9.4 ms after the first byte. Without pacing it is the first byte's own
        // time.
        readyAt = firstByte + charTime * static_cast<long>(telegram.size());
        sink = sink_;
    }
    // Comes before the reply is sent, so a caller of WaitForLog may wake while the reply is still
    // on its way.
    changed_.notify_all();
    if (sink) sink(entry);
    if (t.send && !t.pieces.empty()) Transmit(t, readyAt, charTime);
    if (!dropAfter) return;
    // A remote fault: the line goes right after this reply.
    Modem::Output dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Asked again, since the line may already have gone with the reply above.
        if (modem_->LineUp()) dropped = modem_->DropLine();
    }
    Deliver(std::move(dropped), readyAt);
}

// A controller just switched on hears "GRA" at peripheral 00.
Controller* Simulator::StartingController(const std::string& telegram) {
    // Nine characters are "$00GRA" in either case and three more, the last a line feed. The length
    // test first keeps substr within the string.
    if (telegram.size() != 9 || platform::AsciiUpper(std::string_view(telegram).substr(3, 3)) != "GRA") return nullptr;
    for (auto& [peripheral, controller] : controllers_) {
        if (controller->Starting()) return controller.get();
    }
    return nullptr;
}

bool Simulator::PowerCycle(int peripheral) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = controllers_.find(peripheral);
    if (it == controllers_.end()) return false;
    it->second->PowerCycle();
    return true;
}

// For callers that do not hold the lock; those that do use Record and tell the sink themselves
// where needed.
void Simulator::AddLog(const std::string& telegram, const std::string& verdict) {
    LogEntry entry;
    std::function<void(const LogEntry&)> sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entry = Record(telegram, verdict);
        sink = sink_;
    }
    changed_.notify_all();
    if (sink) sink(entry);
}

LogEntry Simulator::Record(const std::string& telegram, const std::string& verdict) {
    // A long run (a benchmark, a day on the bench) keeps only the recent part.
    if (log_.size() >= kMaxLogEntries) log_.erase(log_.begin(), log_.begin() + kMaxLogEntries / 2);
    log_.push_back({std::chrono::system_clock::now(), std::chrono::steady_clock::now(), telegram, verdict, bytesIn_,
                    bytesOut_, replyEnd_, pendingSince_});
    ++logged_;
    return log_.back();
}

// Must be called without the lock, which each sleep takes. A stop or a failed write gives up the
// rest of the reply.
void Simulator::Transmit(const Transmission& t, std::chrono::steady_clock::time_point readyAt,
                         std::chrono::nanoseconds charTime) {
    // A request that took longer to handle than to arrive is answered from now on, not from a time
    // already past.
    auto next = std::max(readyAt, std::chrono::steady_clock::now()) + t.delay;
    if (!SleepUntil(next)) return;
    for (std::size_t i = 0; i < t.pieces.size(); ++i) {
        if (i > 0) {
            // The gap counts from the real end of the piece before, so lateness does not shorten
            // it.
            next = std::chrono::steady_clock::now() + t.gap;
            if (!SleepUntil(next)) return;
        }
        if (charTime.count() == 0) {
            if (!WriteAll(t.pieces[i])) return;
            // Set after each piece, so it holds even if a later piece is given up.
            replyEnd_ = std::chrono::steady_clock::now();
            continue;
        }
        for (char c : t.pieces[i]) {
            next += charTime;
            if (!SleepUntil(next) || !WriteAll(std::string_view(&c, 1))) return;
            // Woken later than a character: the line paused there, as a
            // slow device's does. It goes on at its pace from this byte,
            // never faster: a line does not catch up with a burst.
            // A smaller lateness is made good by the next byte's time.
            const auto now = std::chrono::steady_clock::now();
            // At 9600 baud (1.04 ms) a byte 0.3 ms late leaves next alone and the following one
            // comes after 0.74 ms; a byte 2 ms late moves next, and the following one waits the
            // full 1.04 ms.
            if (now - next > charTime) next = now;
        }
    }
    replyEnd_ = std::chrono::steady_clock::now();
}

// The master does not block, so a write may take only part of the bytes or none; the loop goes on
// from there until all are out.
bool Simulator::WriteAll(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            bytesOut_ += static_cast<std::uint64_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        // With a full queue that nobody reads, only wake_ can end this unlimited wait. It is left
        // unread, so that Run finds it too.
        pollfd p[2] = {{master_, POLLOUT, 0}, {wake_, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0 && errno != EINTR) return false;
        if (p[1].revents != 0) return false;
    }
    return true;
}

bool Simulator::SleepUntil(std::chrono::steady_clock::time_point t) {
    std::unique_lock<std::mutex> lock(mutex_);
    // True when the time has come, false when stopping. Notifications for log entries wake it as
    // well, but the predicate sends it back to sleep.
    return !changed_.wait_until(lock, t, [this] { return stopping_; });
}

std::vector<LogEntry> Simulator::Log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

void Simulator::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    // Set back with the log, so that WaitForLog counts from here; the byte counts run on.
    logged_ = 0;
}

bool Simulator::WaitForLog(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Compares logged_ and not the log's size, which shrinks when old entries are dropped.
    return changed_.wait_for(lock, timeout, [&] { return logged_ >= n; });
}

void Simulator::SetLogSink(std::function<void(const LogEntry&)> sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

}  // namespace tavo::simulator
