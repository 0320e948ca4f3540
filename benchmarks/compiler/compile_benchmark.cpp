// Compiles generated programs of 10^4, 10^5 and 10^6 lines and prints lines
// per second of processor time, peak memory and the growth exponent of the
// processor time between sizes. Usage:
//   tavo_compiler_benchmark [largest-size]
// The programs mix labels, EQU, texts, two-operand instructions with forward
// references, floats, data files and two levels of includes. Addresses end
// at 65536, so the largest program is reported too long (one error) and its
// object file is not written; everything else runs as for a real program.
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
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "tools/common/language_table.h"
#include "tools/compiler/compiler.h"

namespace fs = std::filesystem;
using tavo::compiler::Compiler;
using tavo::compiler::CompilerOptions;
using tavo::compiler::LogCollector;

namespace {

constexpr const char* kModel =
    "LINEAS PROGRAMA = 65536\r\nLINEAS TEXTO = 10000000\r\nLONGITUD TEXTOS = 16\r\n"
    "IDENTIFICADOR = TAVO-BENCH\r\nFICHEROS = SI-EXT\r\nFICHERO RELES = 100\r\nFICHERO INTEGERS = 100\r\n"
    "FICHERO FLOATS = 100\r\nFICHERO STRING = 100\r\nFICHERO FECHA = 100\r\nFICHERO HORA = 100\r\n"
    "RUTINA DE INTERRUPCI\xD3N = NO\r\n"
    // Jump and move targets may exceed 16 bits here, so that the largest
    // program reports only its length and not every operand beyond it.
    "1,LD,1,0,0,65535\r\n2,OUT,1,0,0,65535\r\n10,JMP,1,4,0,99999999\r\n22,MOV,2,0,0,65535,0,99999999\r\n"
    "31,LDF,1,3\r\n40,TXT,1,0,0,10000000\r\n98,END,0\r\n";

// Ten lines of program, numbered n, whose jump and move point forward.
void WriteBlock(std::ofstream& out, long n) {
    out << "L" << n << "\tLD\t" << (n % 200) << "\r\n"
        << "\tMOV\tV" << n << " L" << (n + 1) << "\r\n"
        << "V" << n << "\tEQU\t" << (n % 1000) << "\r\n"
        << "T" << n << "\tLITE\t\"Text number " << n << "\"\r\n"
        << "\tLDF\t" << (n % 97) << ".25E-1\r\n"
        << "\tTXT\tT" << n << "\r\n"
        << "; a comment line\r\n"
        << "\tJMP\tL" << (n + 1) << "\t; forward\r\n"
        << "\tOUT\t" << (n % 50) << "\r\n"
        << "\r\n";
}

void Generate(const fs::path& folder, long lines) {
    fs::create_directories(folder);
    const long blocks = lines / 10;
    // Half in the main file, a quarter in each include, the second included by the first.
    const long mainBlocks = blocks / 2, firstBlocks = blocks / 4, secondBlocks = blocks - mainBlocks - firstBlocks;
    std::ofstream main(folder / "main.prg", std::ios::binary);
    std::ofstream first(folder / "first.inc", std::ios::binary);
    std::ofstream second(folder / "second.inc", std::ios::binary);
    main << "\tTAVO\tBENCH\r\n";
    for (int f = 0; f < 10; ++f) main << "\tFILE\t" << f << ",LEN=10,2I,4F,8S,1R,TYPE=C\r\n";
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
    main << "L" << n << "\tEND\r\n";
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    const fs::path work = fs::temp_directory_path() / ("tavo_compiler_benchmark_" + std::to_string(::getpid()));
    fs::create_directories(work / "config/QUENZA");
    ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    std::ofstream(work / "config/QUENZA/TCOMP.ini", std::ios::binary)
        << "[Settings]\r\nModelos=1\r\n[Modelo00]\r\nAlias_0=BENCH\r\nNombreFichero=Bench.def\r\n";
    std::ofstream(work / "Bench.def", std::ios::binary) << kModel;
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    const std::string lang = std::string(source ? source : TAVO_SOURCE_DIR_FALLBACK) + "/data/lang/Tcomp_en.lng";
    if (!tavo::tools::LoadLanguageFileFromPath(lang)) {
        std::fprintf(stderr, "cannot read %s\n", lang.c_str());
        return 1;
    }
    tavo::platform::SetMessageHandler([](const tavo::platform::MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", request.text.c_str());
        return tavo::platform::MsgAnswer::Ok;
    });

    std::printf("%10s %9s %9s %15s %9s %7s %9s %s\n", "lines", "wall s", "cpu s", "lines/cpu-second",
                "peak MB", "errors", "exponent", "object");
    const tavo::platform::SettingsStore settings("TCOMP");
    double previousSeconds = 0;
    long previousLines = 0;
    for (long lines = 10000; lines <= largest; lines *= 10) {
        const fs::path folder = work / std::to_string(lines);
        Generate(folder, lines);
        LogCollector host;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        long processed = 0;
        int errors = 0;
        bool objectWritten = false;
        {
            Compiler compiler(host, settings, CompilerOptions{(folder / "main.prg").string(), work.string(), {}});
            compiler.RunToEnd();
            processed = compiler.LinesProcessed();
            errors = compiler.ErrorCount();
            std::error_code missing;
            objectWritten = fs::file_size(folder / "main.obj", missing) > 0 && !missing;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double seconds = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        char exponent[16] = "-";
        if (previousLines > 0) {
            std::snprintf(exponent, sizeof exponent, "%.2f",
                          std::log(seconds / previousSeconds) / std::log(double(processed) / double(previousLines)));
        }
        std::printf("%10ld %9.3f %9.3f %15.0f %9.1f %7d %9s %s\n", processed, wall, seconds, processed / seconds,
                    PeakKilobytes() / 1024.0, errors, exponent, objectWritten ? "written" : "not written");
        previousSeconds = seconds;
        previousLines = processed;
        fs::remove_all(folder);
    }
    fs::remove_all(work);
    return 0;
}
