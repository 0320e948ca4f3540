/*
 * Prepares, runs and clears away a compile inside the test process. SetUp makes a scratch folder,
 * points the settings there, loads the test language file and redirects message boxes into
 * messages_. A test then writes its sources, and a model table if the default one does not suit,
 * before MakeCompiler or Compile builds the compiler on them. The compiler stays alive after the
 * run because closing it removes outputs, so tests look at files both before and after resetting
 * compiler_.
 */
#include "tests/tools/compiler/compile_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/common/language_table.h"

namespace tavo::compiler::testing {

std::filesystem::path GoldenFolder() {
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    const std::filesystem::path root = source ? source : TAVO_SOURCE_DIR_FALLBACK;
    return root / "tests/tools/compiler/golden";
}

// Binary mode keeps the CR LF pairs as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// tm counts years from 1900 and months from 0, so 125 and 2 are March 2025. The day of the year
// also starts at 0: 31 + 28 + 14 - 1 = 72.
std::tm FixedTime() {
    std::tm when{};
    when.tm_year = 125;
    when.tm_mon = 2;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 26;
    when.tm_sec = 53;
    when.tm_wday = 5;
    when.tm_yday = 72;
    return when;
}

void CompileFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep tests that run at the same time apart. Names of
    // parameterized tests contain slashes, so this can be several folders deep.
    scratch_ = std::filesystem::temp_directory_path() /
               ("tavo_compiler_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_ / "config");
    ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((GoldenFolder() / "Tcomp_test.lng").string()));
    previousHandler_ = platform::SetMessageHandler([this](const platform::MessageRequest& request) {
        messages_.push_back(request);
        return platform::MsgAnswer::Ok;
    });
    WriteModelTable({{"TST1|T1", "Test one", "Tst1.def"},
                     {"TST0", "Test zero", "Tst0.def"},
                     {"TST2", "Test two", "Tst2.def"}});
}

// The compiler goes first, because it was built on the settings and its closing still removes
// files in the scratch folder.
void CompileFixture::TearDown() {
    compiler_.reset();
    settings_.reset();
    platform::SetMessageHandler(previousHandler_);
    tools::FreeLanguageFile();
    std::filesystem::remove_all(scratch_);
}

// Writes one numbered section per model, counted from 00. The modulo keeps the number at two
// digits.
void CompileFixture::WriteModelTable(const std::vector<Model>& models) {
    std::string ini = "[Settings]\r\nModelos=" + std::to_string(models.size()) + "\r\n";
    for (std::size_t i = 0; i < models.size(); ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "Modelo%02d", static_cast<int>(i % 100));
        ini += std::string("[") + section + "]\r\n";
        std::string aliases = models[i].aliases;
        int index = 0;
        // Cuts the list at each bar: "TST1|T1" gives Alias_0=TST1 and then Alias_1=T1. Without a
        // bar, substr takes the whole rest and the loop ends.
        while (!aliases.empty()) {
            const std::size_t bar = aliases.find('|');
            ini += "Alias_" + std::to_string(index++) + "=" + aliases.substr(0, bar) + "\r\n";
            aliases = bar == std::string::npos ? std::string() : aliases.substr(bar + 1);
        }
        // An empty name or file leaves its key out altogether, which is not the same as a key with
        // an empty value.
        if (!models[i].name.empty()) ini += "Nombre=" + models[i].name + "\r\n";
        if (!models[i].file.empty()) ini += "NombreFichero=" + models[i].file + "\r\n";
    }
    std::filesystem::create_directories(scratch_ / "config/QUENZA");
    WriteBytes(scratch_ / "config/QUENZA/TCOMP.ini", ini);
}

std::filesystem::path CompileFixture::WriteSource(const std::string& name, std::initializer_list<std::string> lines) {
    const std::filesystem::path path = scratch_ / name;
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, CrLf(lines));
    return path;
}

void CompileFixture::MakeCompiler(const std::filesystem::path& source, const std::filesystem::path& programFolder) {
    // An earlier compiler is closed before the settings it was built on are replaced.
    compiler_.reset();
    settings_ = std::make_unique<platform::SettingsStore>("TCOMP");
    CompilerOptions options;
    options.sourcePath = (scratch_ / source).string();  // an absolute source stays as it is
    options.programFolder = (programFolder.empty() ? GoldenFolder() / "models" : programFolder).string();
    options.localTime = FixedTime;
    compiler_ = std::make_unique<Compiler>(host_, *settings_, options);
}

void CompileFixture::Compile(const std::filesystem::path& source) {
    MakeCompiler(source);
    compiler_->RunToEnd();
}

}  // namespace tavo::compiler::testing
