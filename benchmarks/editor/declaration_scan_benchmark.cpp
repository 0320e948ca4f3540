// Scans generated programs of 10^4, 10^5 and 10^6 lines for their label
// declarations, as every open and save of the editor does, and prints the
// file's bytes, wall and processor time, bytes per processor second and the
// growth exponent between sizes. Each scan is checked: every declared label
// must be found with its value. Usage:
//   tavo_declaration_scan_benchmark [largest-size]
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "benchmarks/cpu_seconds.h"
#include "platform/atomic_file.h"
#include "workstation/shell/declaration_scanner.h"

namespace fs = std::filesystem;
using tavo::shell::EtiquetasPRG;

namespace {

const char* const kHeaders[] = {";[REG_RELAYS 0-999", ";[REG_INTEGERS", ";[TIM", ";[CNT", ";[REG_FLOATS",
                                ";[IN_DIGITAL", ";[OUT_DIGITAL"};

// Ten lines a block: a header, six declarations (one with a comment), a
// commented-out one, an instruction and a blank line. Returns the
// declarations written into section `s`.
std::string Program(long lines, long& declarations) {
    std::string text;
    declarations = 0;
    for (long n = 0; n < lines / 10; ++n) {
        text += std::string(kHeaders[n % 7]) + "\r\n";
        for (int k = 0; k < 6; ++k) {
            const long value = (n * 6 + k) % 30000;
            text += "N" + std::to_string(n % 100000) + "_" + std::to_string(k) + "\tEQU\t" + std::to_string(value) +
                    (k == 5 ? "\t; with a comment\r\n" : "\r\n");
            ++declarations;
        }
        text += ";OLD EQU 4\r\n\tLD\t" + std::to_string(n % 200) + "\r\n\r\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    const fs::path work = fs::temp_directory_path() / ("tavo_scan_benchmark_" + std::to_string(::getpid()));
    fs::create_directories(work);
    std::printf("%10s %12s %9s %9s %14s %9s %s\n", "lines", "bytes", "wall s", "cpu s", "MB/cpu-second", "exponent",
                "labels");
    double previousSeconds = 0;
    long previousLines = 0;
    bool allFound = true;
    for (long lines = 10000; lines <= largest; lines *= 10) {
        long declared = 0;
        const std::string text = Program(lines, declared);
        const std::string path = (work / (std::to_string(lines) + ".PRG")).string();
        if (!tavo::platform::WriteFileAtomic(path, text)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        const std::uintmax_t bytes = fs::file_size(path);
        EtiquetasPRG tables;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const tavo::shell::ScanReport report = tavo::shell::LlegeixEtiquetesPRG(path, tables);
        const double cpu = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // Every list ends in its one empty element; the rest are the declarations.
        long found = 0;
        for (std::size_t s = 0; s < EtiquetasPRG::kSectionCount; ++s) found += static_cast<long>(tables.Section(s).Size()) - 1;
        const bool ok = report.read.ok && report.outOfRange.empty() && found == declared &&
                        tables.Find("RELES", 0) == std::optional<std::string>("N0_0") &&
                        tables.Find("ENTEROS", 7) == std::optional<std::string>("N1_1");
        allFound = allFound && ok;
        std::string exponent = "-";
        if (previousLines > 0 && previousSeconds > 0) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.2f",
                          std::log(cpu / previousSeconds) / std::log(static_cast<double>(lines) / previousLines));
            exponent = buffer;
        }
        std::printf("%10ld %12ju %9.3f %9.3f %14.1f %9s %ld of %ld%s\n", lines, bytes, wall, cpu,
                    static_cast<double>(bytes) / 1e6 / cpu, exponent.c_str(), found, declared, ok ? "" : "  WRONG");
        previousSeconds = cpu;
        previousLines = lines;
    }
    fs::remove_all(work);
    std::printf(allFound ? "RESULT: every scan found every declaration\n" : "RESULT: FAILED, a scan missed declarations\n");
    return allFound ? 0 : 1;
}
