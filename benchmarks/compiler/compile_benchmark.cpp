// Compiles generated programs of 10^4, 10^5 and 10^6 lines for the shipped
// TAVO72 model and prints, for each, wall and processor time, lines per
// second of processor time, the bytes read and written, peak memory and the
// growth exponent of the processor time between sizes. Usage:
//   tavo_compiler_benchmark [largest-size]
// Each compile must succeed (no errors, no warnings, an object file of the
// model); the last line headlines the largest one. Exits 1 if any failed.
// The programs mix labels, EQU, texts, instructions with forward
// references, floats, a data file and two levels of includes. A controller
// holds a few thousand instructions, so a large program is mostly what a
// large real one is mostly made of: declarations and comments.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "tools/common/language_table.h"
#include "tools/compiler/compiler.h"

namespace fs = std::filesystem;
using tavo::compiler::Compiler;
using tavo::compiler::CompilerOptions;
using tavo::compiler::LogCollector;

namespace {

// Within the TAVO72's program area (below its interrupt routine's) and
// text table.
constexpr long kInstructionBlocks = 1000;  // five instructions each
constexpr long kTextBlocks = 200;

// Ten lines numbered n. The first kInstructionBlocks hold instructions whose
// jump and move point forward to the next such block; the rest declare.
void WriteBlock(std::ofstream& out, long n) {
    if (n < kInstructionBlocks) {
        const std::string next = n + 1 < kInstructionBlocks ? std::string("L").append(std::to_string(n + 1)) : "LEND";
        out << "L" << n << "\tLD\t" << (n % 200) << "\r\n"
            << "\tMOV\tV" << n << " " << (n % 1000) << "\r\n"
            << "V" << n << "\tEQU\t" << (n % 1000) << "\r\n";
        if (n < kTextBlocks) {
            out << "T" << n << "\tLITE\t\"Text " << n << "\"\r\n";
        } else {
            out << "; no text here\r\n";
        }
        out << "\tLDF\t" << (n % 97) << ".25E-1\r\n"
            << (n < kTextBlocks ? std::string("\tTXT\tT").append(std::to_string(n)) : std::string("\tOUT\t3")) << "\r\n"
            << "; a comment line\r\n"
            << "\tJMP\t" << next << "\t; forward\r\n"
            << "\r\n"
            << "\r\n";
        return;
    }
    out << "V" << n << "\tEQU\t" << (n % 1000) << "\r\n"
        << "W" << n << "\tEQU\t" << (n % 255) << "\t; a register\r\n"
        << "; a comment line describing the plant\r\n"
        << "X" << n << "\tEQU\t" << (n % 63) << "\r\n"
        << "\r\n"
        << "; another comment\r\n"
        << "Y" << n << "\tEQU\t" << (n % 32767) << "\r\n"
        << "Z" << n << "\tEQU\t" << (n % 9) << "\r\n"
        << ";\r\n"
        << "\r\n";
}

// Returns the source bytes written.
std::uintmax_t Generate(const fs::path& folder, long lines) {
    fs::create_directories(folder);
    const long blocks = lines / 10;
    // Half in the main file, a quarter in each include, the second included by the first.
    const long mainBlocks = blocks / 2, firstBlocks = blocks / 4, secondBlocks = blocks - mainBlocks - firstBlocks;
    {
        std::ofstream main(folder / "main.prg", std::ios::binary);
        std::ofstream first(folder / "first.inc", std::ios::binary);
        std::ofstream second(folder / "second.inc", std::ios::binary);
        main << "\tTAVO\tT72\r\n";
        main << "\tFILE\t0,LEN=10,2I,4F,8S,1R\r\n";
        long n = 0;
        for (long b = 0; b < mainBlocks; ++b) {
            if (b == mainBlocks / 2) main << "\tINCLUDE\tfirst.inc\r\n";
            WriteBlock(main, n++);
        }
        for (long b = 0; b < firstBlocks; ++b) {
            if (b == firstBlocks / 2) first << "\tINCLUDE\tsecond.inc\r\n";
            WriteBlock(first, n++);
        }
        for (long b = 0; b < secondBlocks; ++b) WriteBlock(second, n++);
        main << "LEND\tEND\r\n";
    }
    return fs::file_size(folder / "main.prg") + fs::file_size(folder / "first.inc") +
           fs::file_size(folder / "second.inc");
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Row {
    long lines = 0;
    double wall = 0;
    double cpu = 0;
    std::uintmax_t sourceBytes = 0;
    std::uintmax_t objectBytes = 0;
    int errors = 0;
    int warnings = 0;
    bool ok = false;
};

}  // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    const fs::path work = fs::temp_directory_path() / ("tavo_compiler_benchmark_" + std::to_string(::getpid()));
    fs::create_directories(work / "config/QUENZA");
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    // The installation as shipped: its model table and model files.
    const char* sourceDir = std::getenv("TAVO_SOURCE_DIR");
    const fs::path data = fs::path(sourceDir ? sourceDir : TAVO_SOURCE_DIR_FALLBACK) / "data";
    fs::copy_file(data / "compiler/TCOMP.ini", work / "config/QUENZA/TCOMP.ini");
    const std::string lang = (data / "lang/Tcomp_en.lng").string();
    if (!tavo::tools::LoadLanguageFileFromPath(lang)) {
        std::fprintf(stderr, "cannot read %s\n", lang.c_str());
        return 1;
    }
    tavo::platform::SetMessageHandler([](const tavo::platform::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return tavo::platform::MsgAnswer::Ok;
    });

    std::printf("%10s %9s %9s %15s %12s %10s %9s %7s %9s %s\n", "lines", "wall s", "cpu s", "lines/cpu-second",
                "source B", "object B", "peak MB", "errors", "exponent", "result");
    const tavo::platform::SettingsStore settings("TCOMP");
    std::vector<Row> rows;
    for (long lines = 10000; lines <= largest; lines *= 10) {
        const fs::path folder = work / std::to_string(lines);
        Row row;
        row.sourceBytes = Generate(folder, lines);
        LogCollector host;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        {
            Compiler compiler(host, settings,
                              CompilerOptions{(folder / "main.prg").string(), (data / "models").string(), {}});
            compiler.RunToEnd();
            row.lines = compiler.LinesProcessed();
            row.errors = compiler.ErrorCount();
            row.warnings = compiler.WarningCount();
        }
        row.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        row.cpu = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        std::string object;
        const bool read = tavo::platform::ReadWholeFile((folder / "main.obj").string(), object,
                                                        tavo::platform::kSourceFileLimit).ok;
        row.objectBytes = object.size();
        // The object of a TAVO72 program opens with the model's identifier.
        row.ok = host.succeeded && row.errors == 0 && row.warnings == 0 && read &&
                 object.starts_with("TAVO72 V2");
        if (!row.ok) std::fprintf(stderr, "%ld lines failed:\n%s\n", lines, host.log.substr(0, 2000).c_str());
        char exponent[16] = "-";
        if (!rows.empty()) {
            const Row& previous = rows.back();
            std::snprintf(exponent, sizeof exponent, "%.2f",
                          std::log(row.cpu / previous.cpu) / std::log(double(row.lines) / double(previous.lines)));
        }
        std::printf("%10ld %9.3f %9.3f %15.0f %12ju %10ju %9.1f %7d %9s %s\n", row.lines, row.wall, row.cpu,
                    row.lines / row.cpu, row.sourceBytes, row.objectBytes, PeakKilobytes() / 1024.0, row.errors,
                    exponent, row.ok ? "ok" : "FAILED");
        rows.push_back(row);
        fs::remove_all(folder);
    }
    fs::remove_all(work);
    bool allOk = !rows.empty();
    for (const Row& row : rows) allOk = allOk && row.ok;
    if (!allOk) {
        std::printf("FAILED: a compile did not succeed; no figure above stands\n");
        return 1;
    }
    const Row& top = rows.back();
    std::printf("HEADLINE: %ld lines (%ju bytes of source) compiled for the TAVO72 with 0 errors and 0 warnings "
                "in %.3f s wall, %.3f s processor: %.0f lines per processor-second\n",
                top.lines, top.sourceBytes, top.wall, top.cpu, top.lines / top.cpu);
    return 0;
}
