/*
 * Builds a throwaway installation of the compiler from the source tree's data folder and deletes
 * it when the TcompScratch goes out of scope. The constructor lays out the folders and copies the
 * settings, model and language files, so a test can write a source and start the program straight
 * away. The sample programs and the expected object bytes belong together: a change to one program
 * needs its object worked out again.
 */
#include "tests/tools/compiler/app/tcomp_scratch.h"

#include <cstdlib>

#include "platform/atomic_file.h"

namespace tavo::compiler::testing {

namespace fs = std::filesystem;

// The environment variable wins over the path fixed at build time, so a built test can be pointed
// at another source tree.
fs::path SourceTree() {
    if (const char* dir = std::getenv("TAVO_SOURCE_DIR")) return dir;
    return TAVO_SOURCE_DIR_FALLBACK;
}

fs::path DataFolder() { return SourceTree() / "data"; }

std::string ReadBytes(const fs::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path.string(), bytes, platform::kSourceFileLimit);
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) { platform::WriteFileAtomic(path.string(), bytes); }

TcompScratch::TcompScratch() {
    std::string pattern = (fs::temp_directory_path() / "tcomp-test-XXXXXX").string();
    // mkdtemp replaces the six X in the string's own buffer, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    fs::create_directories(ConfigHome() / "QUENZA");
    fs::create_directories(ProgramFolder());
    fs::create_directories(SourceFolder());
    fs::copy_file(DataFolder() / "compiler" / "TCOMP.ini", ConfigHome() / "QUENZA" / "TCOMP.ini");
    for (const auto& entry : fs::directory_iterator(DataFolder() / "models")) {
        fs::copy_file(entry.path(), ProgramFolder() / entry.path().filename());
    }
    for (const char* language : {"Tcomp.lng", "Tcomp_en.lng"}) {
        fs::copy_file(DataFolder() / "lang" / language, ProgramFolder() / language);
    }
}

TcompScratch::~TcompScratch() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

fs::path TcompScratch::WriteSource(const std::string& name, std::initializer_list<std::string> lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    const fs::path path = SourceFolder() / name;
    WriteBytes(path, bytes);
    return path;
}

std::initializer_list<std::string> GoodProgram() {
    // An initializer_list only refers to its elements. The list is static so that they outlive the
    // call; a local one would leave the caller with dangling strings.
    static const std::initializer_list<std::string> lines = {
        "; lamp follows the switch",
        "        TAVO    T36",
        "START   LD      1",
        "        AND     2",
        "        OUT     3",
        "        JMP     START",
        "        END",
    };
    return lines;
}

// Slots from the TAVO36 file: LD 1, AND 3, OUT 7, JMP 10, END 98; one
// operand goes into word 1, word 2 stays 0000; START is address 0.
std::string GoodProgramObject() {
    return "TAVO36 V1\r\n"
           "0100010000\r\n"
           "0300020000\r\n"
           "0700030000\r\n"
           "1000000000\r\n"
           "9800000000\r\n";
}

std::initializer_list<std::string> ProgramWithError() {
    static const std::initializer_list<std::string> lines = {
        "        TAVO    T36",
        "        LD      1",
        "        FROB    2",
        "        END",
    };
    return lines;
}

}  // namespace tavo::compiler::testing
