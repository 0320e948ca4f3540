// Binding TavoDll at run time the way the tools do.
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/shared_state/probe_process.h"

namespace tavo::shared_state::testing {
namespace {

using platform::SharedStateExport;
using platform::SharedStateLibrary;
using Status = SharedStateLibrary::LoadStatus;

// SetUp runs before the test body, so the body's Load() and every probe it starts meet on the same
// block.
class SharedStateLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { state.Apply(); }
    IsolatedState state;
};

TEST_F(SharedStateLibraryTest, FindsTheLibraryBesideTheProgramAndSharesItsBlock) {
    SharedStateLibrary library;
    ASSERT_EQ(library.Load(), Status::Loaded);
    for (std::size_t i = 0; i < platform::kSharedStateExportCount; ++i) {
        EXPECT_TRUE(library.Has(static_cast<SharedStateExport>(i)));
    }
    // The two flags combine to 3, which the probe below reads back as the text "3".
    EXPECT_EQ(library.SetTavoVisual(MonitorStarted | MonitorUnattended), 3);
    EXPECT_EQ(library.SetCfgRS("COM2,05,9600,E,8,1,2"), 20);

    // A tool started now sees what this process stored, and reports back.
    ProbeProcess tool(state.Environment());
    EXPECT_EQ(tool.Ask("get Monitor"), "3");
    EXPECT_EQ(tool.Ask("get CfgRS"), "20|COM2,05,9600,E,8,1,2");
    EXPECT_EQ(tool.Ask("set TComp 1"), "1");
    EXPECT_EQ(library.GetTComp(), ResultOk);

    // The block goes only with its last user. The probe leaves first, so Unload() in this process
    // is the step that must remove it.
    EXPECT_EQ(tool.Close(), 0);
    library.Unload();
    EXPECT_FALSE(state.ObjectExists());
}

TEST_F(SharedStateLibraryTest, MissingLibraryIsReportedAndCallsDoNothing) {
    // The runtime folder was just created and holds no library, so this path names a file that
    // does not exist.
    SharedStateLibrary library(platform::JoinPath(state.RuntimeFolder(), "libTavoDll.so"));
    EXPECT_EQ(library.Load(), Status::LibraryMissing);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.Has(SharedStateExport::GetTavoVisual));
    EXPECT_EQ(library.SetTComp(1), 0);
    EXPECT_EQ(library.GetTavoVisual(), 0);
    // The old content shows that the call empties the buffer even with no library loaded, rather
    // than leaving it as it was.
    char buffer[4] = "old";
    EXPECT_EQ(library.GetCfgRS(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(library.GetNumModem(), "");
}

TEST_F(SharedStateLibraryTest, LibraryWithoutANeededExportIsUnloaded) {
    SharedStateLibrary library(PARTIAL_TAVO_DLL_PATH);
    // The partial library has GetTavoVisual but not SetTComp. One missing export is enough to
    // refuse the whole library, and the one that was found must not stay bound.
    EXPECT_EQ(library.Load({SharedStateExport::GetTavoVisual, SharedStateExport::SetTComp}), Status::ExportMissing);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_FALSE(library.Has(SharedStateExport::GetTavoVisual));
    // Without a list, Load() also asks for more than the three operations this library has.
    EXPECT_EQ(library.Load(), Status::ExportMissing);
    EXPECT_FALSE(library.IsLoaded());
}

// The loader needs three exports and only tests for the others.
TEST_F(SharedStateLibraryTest, OptionalExportsMayBeAbsent) {
    SharedStateLibrary library(PARTIAL_TAVO_DLL_PATH);
    // Only the exports listed here decide whether loading succeeds. GetTComp is not listed but is
    // present, so Has() still finds it.
    ASSERT_EQ(library.Load({SharedStateExport::GetTavoVisual, SharedStateExport::SetTavoVisual}), Status::Loaded);
    EXPECT_TRUE(library.IsLoaded());
    EXPECT_TRUE(library.Has(SharedStateExport::GetTComp));
    EXPECT_FALSE(library.Has(SharedStateExport::SetTComp));
    EXPECT_FALSE(library.Has(SharedStateExport::GetModem));
    // The partial library returns the value it is given, so 7 proves that the call reached it; a
    // call to an absent export answers 0.
    EXPECT_EQ(library.SetTavoVisual(7), 7);
    EXPECT_EQ(library.SetTComp(3), 0);
    EXPECT_EQ(library.GetModem(), 0);
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    // The same call gave 7 while the library was loaded, so 0 shows that the binding is gone.
    EXPECT_EQ(library.SetTavoVisual(7), 0);
}

// Nothing of the library's own workings may be bound by a caller by mistake.
TEST(SharedStateLibraryExports, LibraryExportsExactlyTheTwentyOperations) {
    // The dynamic symbol table holds what a loading program can bind. In the posix format the name
    // comes first on each line, so the text up to the first space is the name.
    const std::string command = "nm -D --defined-only --format=posix " + platform::JoinPath(TAVO_DLL_DIR, "libTavoDll.so");
    FILE* listing = popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        const std::string entry = line;
        exported.insert(entry.substr(0, entry.find(' ')));
    }
    // pclose returns the exit status of nm; anything but 0 means the listing cannot be relied on.
    ASSERT_EQ(pclose(listing), 0);
    std::set<std::string> expected;
    for (std::size_t i = 0; i < platform::kSharedStateExportCount; ++i) {
        expected.insert(platform::SharedStateExportName(static_cast<SharedStateExport>(i)));
    }
    // Comparing whole sets catches both a missing operation and an extra symbol.
    EXPECT_EQ(exported, expected);
}

}  // namespace
}  // namespace tavo::shared_state::testing
