// The built TCOMP program run as the workstation runs it: its own process,
// offscreen, the source path on the command line, the workstation's word set
// through the real libTavoDll.so on a block of the test's own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/tools/compiler/app/tcomp_scratch.h"
#include "tests/support/spawned_program.h"
#include "tools/compiler/app/compile_result_reporter.h"

namespace tavo::compiler {
namespace {

namespace fs = std::filesystem;
using platform::SharedStateLibrary;
using testing::ReadBytes;

// Generous: a sanitizer build starts slowly.
constexpr auto kPatience = std::chrono::seconds(30);

// Polls on the test's own thread, every 20 ms, until the condition holds or kPatience has run out.
// The condition is tried before the clock is looked at, so one that already holds returns at once.
// It may run many times and must therefore be cheap and free of side effects.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

using Program = testing_support::SpawnedProgram;

// Plays the workstation's side: the test process loads the library itself and sets or reads the
// same words as the TCOMP process it starts. Both meet on the block of state_, which the child
// learns of through Environment(). A test sets the words first, then starts the program, then
// waits for a result.
class TcompProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The isolated state is applied before the library is loaded, so that the library finds
        // the test's block and not that of a running workstation.
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), SharedStateLibrary::LoadStatus::Loaded);
        // 9 is a marker for "nothing stored yet". The test without the library expects to find it
        // unchanged at the end.
        workstation_.SetTComp(9);
    }

    // The child gets the isolated state, the scratch settings folder in place of the user's own,
    // and Qt's offscreen platform, which needs no display.
    std::map<std::string, std::string> Environment() const {
        std::map<std::string, std::string> environment = state_.Environment();
        environment["XDG_CONFIG_HOME"] = scratch_.ConfigHome().string();
        environment["QT_QPA_PLATFORM"] = "offscreen";
        return environment;
    }

    testing::TcompScratch scratch_;
    shared_state::testing::IsolatedState state_;
    SharedStateLibrary workstation_{TAVO_DLL_PATH};
};

TEST_F(TcompProgramTest, StartedToCloseAfterSuccessCompilesStoresOkAndEnds) {
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    // The words are set before the process is started, so they are in place whenever the program
    // reads them.
    workstation_.SetTavoVisual(MonitorStarted | MonitorUnattended);
    Program tcomp(TCOMP_PATH, {source.string()}, Environment());
    ASSERT_TRUE(tcomp.Started());
    ASSERT_TRUE(WaitFor([&tcomp] { return !tcomp.Running(); })) << "TCOMP did not close itself";
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is asked first; a program
    // ended by a signal fails here.
    EXPECT_TRUE(WIFEXITED(tcomp.ExitStatus()) && WEXITSTATUS(tcomp.ExitStatus()) == 0);
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "LAMP.obj"), testing::GoodProgramObject());
    const std::string listing = ReadBytes(scratch_.SourceFolder() / "LAMP.lst");
    // rfind with position 0 can match only at the very start, so this tests a prefix without
    // searching the whole listing. The byte F3 is the accented o of Windows-1252.
    EXPECT_EQ(listing.rfind("\fLAMP.PRG\r\nCompilador TAVO Versi\xF3n 1.00", 0), 0u) << listing;
    EXPECT_NE(listing.find("\r\n   3\t   0\t01 0001 0000\tSTART   LD      1\r\n"), std::string::npos) << listing;
}

TEST_F(TcompProgramTest, FirstStartInstallsTheShippedModelTableAndCompiles) {
    const fs::path settings = scratch_.ConfigHome() / "QUENZA" / "TCOMP.ini";
    // The scratch installation comes with a settings file. Removing the whole folder makes this a
    // first start, so the table found at the end can only have been put there by the program.
    fs::remove_all(scratch_.ConfigHome());
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    workstation_.SetTavoVisual(MonitorStarted | MonitorUnattended);
    Program tcomp(TCOMP_PATH, {source.string()}, Environment());
    ASSERT_TRUE(tcomp.Started());
    ASSERT_TRUE(WaitFor([&tcomp] { return !tcomp.Running(); })) << "TCOMP did not close itself";
    EXPECT_EQ(workstation_.GetTComp(), ResultOk);
    EXPECT_EQ(ReadBytes(scratch_.SourceFolder() / "LAMP.obj"), testing::GoodProgramObject());
    EXPECT_NE(ReadBytes(settings).find("Modelos=2"), std::string::npos) << ReadBytes(settings);
}

TEST_F(TcompProgramTest, WithCompileErrorsStoresFailedAndStaysOpen) {
    const fs::path source = scratch_.WriteSource("BAD.PRG", testing::ProgramWithError());
    workstation_.SetTavoVisual(MonitorStarted | MonitorUnattended);
    Program tcomp(TCOMP_PATH, {source.string()}, Environment());
    ASSERT_TRUE(tcomp.Started());
    ASSERT_TRUE(WaitFor([this] { return workstation_.GetTComp() == ResultFailed; }));
    // The result is already stored at this point. The pause gives a program that would close after
    // it the time to do so, since Running() asked at once could still be true.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(tcomp.Running()) << "the technician must be able to read the errors";
    EXPECT_NE(ReadBytes(scratch_.SourceFolder() / "BAD.lst").find("**********Error 04"), std::string::npos);
}

TEST_F(TcompProgramTest, WithoutTavoDllCompilesAloneAndReportsNothing) {
    // An installation without the library: the program beside its language
    // and model files only.
    const fs::path alone = scratch_.ProgramFolder() / "TCOMP";
    fs::copy_file(TCOMP_PATH, alone);
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    workstation_.SetTavoVisual(MonitorStarted | MonitorUnattended);
    Program tcomp(alone, {source.string()}, Environment());
    ASSERT_TRUE(tcomp.Started());
    const fs::path object = scratch_.SourceFolder() / "LAMP.obj";
    // The whole content is compared, not just the file's existence, because the object file is
    // created empty at the start of a compile.
    ASSERT_TRUE(WaitFor([&object] { return ReadBytes(object) == testing::GoodProgramObject(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(tcomp.Running()) << "alone, nobody asked it to close";
    EXPECT_EQ(workstation_.GetTComp(), 9);
}

TEST_F(TcompProgramTest, ARenamedCopyReadsTheSettingsOfItsOwnName) {
    // The copy's settings ask for the English texts; TCOMP's own would give Spanish.
    const fs::path renamed = scratch_.ProgramFolder() / "TCOMP_LAB";
    fs::copy_file(TCOMP_PATH, renamed);
    const fs::path settings = scratch_.ConfigHome() / "QUENZA";
    std::string table = ReadBytes(settings / "TCOMP.ini");
    const std::string language = "FicheroIdioma=Tcomp.lng";
    // The entry must be there before it is replaced: replace() throws when it is given the npos of
    // a failed search.
    ASSERT_NE(table.find(language), std::string::npos) << table;
    table.replace(table.find(language), language.size(), "FicheroIdioma=Tcomp_en.lng");
    testing::WriteBytes(settings / "TCOMP_LAB.ini", table);
    const fs::path source = scratch_.WriteSource("LAMP.PRG", testing::GoodProgram());
    Program tcomp(renamed, {source.string()}, Environment());
    ASSERT_TRUE(tcomp.Started());
    const fs::path object = scratch_.SourceFolder() / "LAMP.obj";
    ASSERT_TRUE(WaitFor([&object] { return ReadBytes(object) == testing::GoodProgramObject(); }));
    const std::string listing = ReadBytes(scratch_.SourceFolder() / "LAMP.lst");
    EXPECT_EQ(listing.rfind("\fLAMP.PRG\r\nCompiler TAVO Version 1.00", 0), 0u) << listing;
}

// A packager's installation: the build installed into a prefix of its own,
// TCOMP started through its link in bin/, the examples as installed.
TEST_F(TcompProgramTest, InstalledTreeCompilesEveryShippedExample) {
    const fs::path prefix = scratch_.Root() / "prefix";
    {
        Program install(CMAKE_COMMAND_PATH, {"--install", TAVO_BUILD_DIR, "--prefix", prefix.string()}, {});
        ASSERT_TRUE(install.Started());
        ASSERT_TRUE(WaitFor([&install] { return !install.Running(); }));
        ASSERT_TRUE(WIFEXITED(install.ExitStatus()) && WEXITSTATUS(install.ExitStatus()) == 0);
    }
    const fs::path tcomp = prefix / INSTALLED_BIN_DIR / "TCOMP";
    // Makes sure the program is really started through a link below, so that it has to find its
    // own files from there.
    ASSERT_TRUE(fs::is_symlink(tcomp));
    // With no settings left, the first example also proves that the installed tree brings its own
    // model table. Later examples find the settings of that first run.
    fs::remove_all(scratch_.ConfigHome());
    fs::copy(prefix / INSTALLED_EXAMPLES_DIR, scratch_.SourceFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::size_t compiled = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch_.SourceFolder())) {
        // The compiles write their outputs into the folder being walked, so object files and
        // listings may turn up here as well as includes.
        if (entry.path().extension() != ".prg") continue;
        // Without this reset, the ResultOk of the example before would pass for the result of this
        // one.
        workstation_.SetTComp(9);
        workstation_.SetTavoVisual(MonitorStarted | MonitorUnattended);
        Program run(tcomp, {entry.path().string()}, Environment());
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(WaitFor([&run] { return !run.Running(); })) << entry.path() << " did not compile";
        EXPECT_EQ(workstation_.GetTComp(), ResultOk) << entry.path();
        fs::path object = entry.path();
        EXPECT_TRUE(ReadBytes(object.replace_extension(".obj")).starts_with("TAVO")) << entry.path();
        ++compiled;
    }
    // The examples are counted in the source tree, not in the installed one, so an example the
    // installation leaves out makes the counts differ. The empty braces stand for the end
    // iterator.
    const auto shipped = std::count_if(fs::directory_iterator(testing::DataFolder() / "examples"), {},
                                       [](const fs::directory_entry& e) { return e.path().extension() == ".prg"; });
    EXPECT_EQ(compiled, static_cast<std::size_t>(shipped));
    // Two empty folders would also give equal counts.
    EXPECT_GT(compiled, 0u);
}

}  // namespace
}  // namespace tavo::compiler
