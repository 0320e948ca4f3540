// How fast a downloaded data file is decoded and stored.
//
// A controller file of 65,535 records (the most its header can count) with
// one field of every type is downloaded through the download's own
// dialogue, the simulated controller answering each telegram in memory: the
// line is not what is measured here. Timed apart is the step that matters
// once every byte has arrived: the last block's reply, which decodes all
// records and writes the text file and the database. The outputs are read
// back and checked before the figures are believed.
#include <sqlite3.h>
#include <sys/stat.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>

#include "benchmarks/cpu_seconds.h"
#include "platform/atomic_file.h"
#include "testing/simulator/controller.h"
#include "workstation/core/data_file_download.h"
#include "workstation/core/data_file_store.h"

using namespace tavo;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRecords = 65535;

// 2I 4F 10S 3D 3T 1R: 23 bytes a record; record r holds r in its integer,
// r / 4 in its real and "REG" + r in its text.
simulator::DataFile BigFile() {
    simulator::DataFile f;
    f.start = 0x10000;
    f.firstField = 40;
    f.fields = {{2, 1}, {4, 2}, {10, 3}, {3, 4}, {3, 5}, {1, 0}};
    f.recordCount = kRecords;
    for (int r = 0; r < kRecords; ++r) {
        const auto i = static_cast<std::uint16_t>(r);
        f.bytes.push_back(static_cast<std::uint8_t>(i & 0xFF));
        f.bytes.push_back(static_cast<std::uint8_t>(i >> 8));
        const float real = static_cast<float>(r) / 4.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &real, sizeof bits);
        for (int b = 0; b < 4; ++b) f.bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * b)));
        char text[16];
        std::snprintf(text, sizeof text, "REG%-7d", r);
        for (int c = 0; c < 10; ++c) f.bytes.push_back(static_cast<std::uint8_t>(text[c]));
        for (std::uint8_t b : {0xA5, 0x03, 0x07, 0x05, 0x0A, 0x0C}) f.bytes.push_back(b);  // (5)05/03/2007 12:10:5
        f.bytes.push_back(r % 2 ? 0xFF : 0x00);
    }
    return f;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

long long FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

long long CountRows(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    long long n = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

class NoView : public core::CaptureView {
public:
    void ShowProgress(long, long, int) override {}
    void ShowCompleted(long count) override { completed = count; }
    void ShowError() override { failed = true; }
    void ShowStopped() override { failed = true; }
    std::string CancelledText() const override { return {}; }
    std::string KeepRecordsText() const override { return {}; }
    long completed = -1;
    bool failed = false;
};

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tavo_datafile_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string destination = (dir / "captura").string();

    simulator::ControllerConfig config;
    config.peripheral = 5;
    config.model = "72";  // 8-digit data addresses
    simulator::Controller controller(config, *simulator::FindModel("72"));
    if (!controller.SetDataFile(3, BigFile())) return 1;

    core::TelegramLists lists;
    NoView view;
    core::DataFileDownload download(lists, [] { return 2; });
    download.SetView(&view);
    download.Start("05", 3, destination);

    // Serve the queue as the link engine would, one telegram after another.
    std::size_t telegrams = 0, replyChars = 0;
    double lastWall = 0, lastCpu = 0;
    const auto t0 = Clock::now();
    while (lists.QueuePending()) {
        const core::TelegramEntry entry = lists.OneShotQueue[1];
        lists.OneShotQueue.erase(lists.OneShotQueue.begin() + 1);
        const auto reply = controller.Answer(entry.Telegram, {});
        if (!reply) break;
        ++telegrams;
        replyChars += reply->size();
        const bool last = download.BytesRead() + 50 >= static_cast<long>(kRecords) * 23 && reply->compare(3, 2, "A2") == 0;
        const double cpu0 = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto w0 = Clock::now();
        download.OnReply(*reply);
        if (last) {
            lastWall = std::chrono::duration<double>(Clock::now() - w0).count();
            lastCpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        }
    }
    const double totalWall = std::chrono::duration<double>(Clock::now() - t0).count();

    // Check what was written before reporting how fast it was.
    const std::string textPath = core::TextFilePath(destination);
    const std::string dbPath = core::DatabaseFilePath(destination);
    std::string text;
    platform::ReadWholeFile(textPath, text, platform::kDatabaseFileLimit);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    const bool textOk = text.rfind("2I\t4F\t10S\t3D\t3T\t1R\r\n0\t0.00\tREG0      \t(5)05/03/2007\t12:10:5\t0\r\n", 0) == 0 &&
                        EndsWith(text, "\r\n-2\t16383.50\tREG65534  \t(5)05/03/2007\t12:10:5\t0\r\n\r\n") &&
                        lines == static_cast<std::size_t>(kRecords) + 2;
    const long long rows = CountRows(dbPath, "SELECT count(*) FROM File003");
    const long long sum = CountRows(dbPath, "SELECT sum(\"1R\") FROM File003");
    const long long lastInt = CountRows(dbPath, "SELECT \"2I\" FROM File003 WHERE rowid = 65535");
    const bool dbOk = rows == kRecords && sum == kRecords / 2 && lastInt == -2;  // 65534 as a signed 16-bit integer
    const bool ok = textOk && dbOk && view.completed == kRecords && !view.failed;

    std::printf("%s: data file of %d records x 23 bytes (%d bytes) decoded and stored\n", ok ? "OK" : "FAILED",
                kRecords, kRecords * 23);
    std::printf("  dialogue in memory: %zu telegrams, %zu reply characters, %.3f s in all\n", telegrams, replyChars,
                totalWall);
    std::printf("  decode and store after the last block: wall %.3f s, CPU %.3f s, %.0f records/s\n", lastWall, lastCpu,
                lastWall > 0 ? kRecords / lastWall : 0.0);
    std::printf("  written: %s %lld bytes (%zu lines), %s %lld bytes (%lld rows)\n", textPath.c_str(), FileSize(textPath),
                lines, dbPath.c_str(), FileSize(dbPath), rows);
    std::printf("  goal: under 1 s once received -> %s\n", lastWall < 1.0 ? "met" : "NOT met");
    if (!textOk) std::printf("  text file check failed\n");
    if (!dbOk) std::printf("  database check failed: rows %lld, on %lld, last integer %lld\n", rows, sum, lastInt);
    std::filesystem::remove_all(dir);
    return ok ? 0 : 1;
}
