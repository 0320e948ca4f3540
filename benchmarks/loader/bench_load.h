#pragma once
// What the loader's benchmarks share: a scratch folder with settings of its
// own, a record file of many small records, one run of the worker with a
// view that shows nothing, and the figures printed the same way.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "platform/atomic_file.h"
#include "platform/shared_state_library.h"
#include "protocol/hex_digits.h"
#include "protocol/srecord.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/loader/loader_result_reporter.h"
#include "tools/loader/loader_view.h"
#include "tools/loader/loader_worker.h"

namespace tavo::bench {

// Shows nothing and answers every dialog with Cancel.
class QuietView : public loader::LoaderView {
public:
    void ShowProgramPath(const std::string&) override {}
    void ShowProcess(const std::string&) override {}
    void ShowState(const std::string&) override {}
    void ShowTimeLeft(const std::string&) override {}
    void ShowProgress(int, const std::string&) override {}
    std::optional<std::string> ChooseProgramFile() override { return std::nullopt; }
    std::optional<int> ChooseModel(const std::vector<loader::TargetEntry>&) override { return std::nullopt; }
    loader::LinkDialogEnd EditLinkSettings(loader::LinkSettings&, const loader::LoaderSettings&) override {
        return loader::LinkDialogEnd::Cancel;
    }
    loader::ModemRetryAnswer AskModemRetry(const std::string&) override { return loader::ModemRetryAnswer::GiveUp; }
    void ShowResetWindow(bool) override {}
    void ShowResetCount(const std::string&) override {}
    void Finish(bool success) override { succeeded = success; }
    bool succeeded = false;
};

// A new folder under the temporary one, which also holds the settings.
inline std::filesystem::path BenchFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    return folder;
}

struct BenchProgram {
    std::string path;
    std::size_t lines = 0;
    std::map<std::uint32_t, std::uint8_t> bytes;  // what the controller's memory should hold
};

// BENCH.ppr in `folder`: an S0, `records` S1 records of `dataBytes` each
// from 1000 (hex) on, an S9; and BENCH.cfg beside it with `linkSettings`.
inline BenchProgram WriteBenchProgram(const std::filesystem::path& folder, int records, int dataBytes,
                                      const std::string& linkSettings) {
    BenchProgram program;
    std::string file = *protocol::FormatSRecord('0', 0, 4, "54383330") + "\r\n";
    for (int r = 0; r < records; ++r) {
        std::string data;
        const std::uint32_t address = 0x1000 + static_cast<std::uint32_t>(r * dataBytes);
        for (int b = 0; b < dataBytes; ++b) {
            const auto value = static_cast<std::uint8_t>(r * 7 + b);
            program.bytes[address + static_cast<std::uint32_t>(b)] = value;
            data += protocol::HexByte(value);
        }
        file += *protocol::FormatSRecord('1', address, 4, data) + "\r\n";
    }
    file += *protocol::FormatSRecord('9', 0x1000, 4, "") + "\r\n";
    program.lines = static_cast<std::size_t>(records) + 2;
    program.path = (folder / "BENCH.ppr").string();
    platform::WriteFileAtomic(program.path, file);
    platform::WriteFileAtomic((folder / "BENCH.cfg").string(), linkSettings);
    return program;
}

struct LoadFigures {
    bool succeeded = false;
    double wall = 0;
    double cpu = 0;
    std::vector<std::string> messages;
};

// One whole run of the worker on this thread, with the stored link settings.
inline LoadFigures RunWorker(const std::filesystem::path& folder, const std::vector<loader::TargetEntry>& table,
                             loader::LoaderOptions options) {
    QuietView view;
    tools::ScriptedGuiBridge bridge;
    bridge.ScriptAnswers({platform::MsgAnswer::No});
    platform::SharedStateLibrary library((folder / "no-such-library.so").string());
    loader::LoaderResultReporter reporter(library);
    loader::LoaderSettings settings;
    options.storedLink = true;
    LoadFigures figures;
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    {
        loader::LoaderWorker worker(view, bridge, reporter, settings, table, options);
        worker.Run();
    }
    figures.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    figures.cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    figures.succeeded = view.succeeded;
    for (const auto& m : bridge.Messages()) figures.messages.push_back(m.text);
    return figures;
}

// The headline, then the times against what the line allows.
inline void PrintFigures(bool ok, const std::string& what, std::size_t lineBytes, std::uint32_t baud,
                         int bitsPerChar, const LoadFigures& figures) {
    const double limit = static_cast<double>(lineBytes) * bitsPerChar / baud;
    std::printf("%s: %s, %zu bytes on the line at %u baud\n", ok ? "LOADED" : "FAILED", what.c_str(), lineBytes,
                baud);
    std::printf("wall %.3f s, cpu %.3f s, line limit %.3f s: %.1f%% of the limit\n", figures.wall, figures.cpu,
                limit, figures.wall > 0 ? 100.0 * limit / figures.wall : 0.0);
    for (const std::string& m : figures.messages) std::printf("message: %s\n", m.c_str());
}

}  // namespace tavo::bench
