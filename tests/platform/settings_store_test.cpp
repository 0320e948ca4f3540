/*
 * Exercises SettingsStore against real files in a fresh temporary folder, comparing the bytes on
 * disk as well as the values read back. The fixture points XDG_CONFIG_HOME at that folder before a
 * test body builds its stores, so they resolve to root_/config/QUENZA/<program>.ini. Where a test
 * must tell the file from what a store already holds, it opens two stores on one program: one
 * writes and the other loads. The test of simultaneous writing starts separate processes and
 * examines the file once they have ended.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/programs_at_once.h"

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, since setenv may invalidate the text getenv points to. A
        // variable that was not set leaves old_ empty, which the destructor tells apart from one
        // set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // Scopes on the same variable may nest: they end in reverse order, so each puts back what the
    // one outside it had set.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavo-settings-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer itself, hence the writable string; root_
        // takes its own copy of the path before pattern goes away.
        root_ = ::mkdtemp(pattern.data());
        // The config folder is only named here, not created, so a test can see when the store
        // first makes it.
        config_.emplace("XDG_CONFIG_HOME", (root_ / "config").c_str());
    }
    void TearDown() override {
        // The variable goes back first, so it does not name a folder that is already gone.
        config_.reset();
        fs::remove_all(root_);
    }
    // Reads in binary so that the CR LF pairs stay visible to the comparisons. A file that does
    // not exist gives an empty text.
    std::string FileText(const std::string& program) const {
        std::ifstream in(root_ / "config" / "QUENZA" / (program + ".ini"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
    // Optional because its value is known only once mkdtemp has run, and so that TearDown can end
    // it early.
    std::optional<ScopedEnv> config_;
};

TEST_F(SettingsStoreTest, FirstWriteCreatesTheProgramsFile) {
    SettingsStore store("Tvisual30");
    EXPECT_EQ(store.Path(), (root_ / "config/QUENZA/Tvisual30.ini").string());
    // Building a store and asking for its path must leave the disk untouched.
    EXPECT_FALSE(fs::exists(root_ / "config"));
    EXPECT_EQ(store.GetString("General", "Version", "none"), "none");

    ASSERT_TRUE(store.SetString("General", "Version", "3.0"));
    ASSERT_TRUE(store.SetInt("CommTAVO", "CommPort", 2));
    EXPECT_EQ(FileText("Tvisual30"), "[General]\r\nVersion=3.0\r\n\r\n[CommTAVO]\r\nCommPort=2\r\n");
}

TEST_F(SettingsStoreTest, ValuesAreFoundWithoutRegardToCase) {
    SettingsStore writer("TSEND");
    ASSERT_TRUE(writer.SetString("Modelo01", "Timeout llamada", "60000"));
    // Opened after the write, so what it finds has come through the file.
    SettingsStore reader("TSEND");
    EXPECT_EQ(reader.GetString("MODELO01", "timeout LLAMADA"), "60000");
    EXPECT_EQ(reader.GetInt("modelo01", "Timeout llamada", 0), 60000);
    EXPECT_TRUE(reader.HasValue("modelo01", "TIMEOUT LLAMADA"));
    EXPECT_EQ(reader.GetInt("Modelo01", "Missing", -3), -3);
}

// The registry gives back what was stored, blanks and quotes included.
TEST_F(SettingsStoreTest, ValuesReadBackExactlyAsStored) {
    struct Case {
        std::string value;
        std::string read;
        std::string line;  // as it stands in the file
    };
    const Case cases[] = {
        {"AT&F E0", "AT&F E0", "IniModem=AT&F E0"},
        {"AT&F ", "AT&F ", "IniModem=\"AT&F \""},
        {"  9600,n,7,1", "  9600,n,7,1", "IniModem=\"  9600,n,7,1\""},
        {"\"C:\\PRG\\uno.prg\"", "\"C:\\PRG\\uno.prg\"", "IniModem=\"\"C:\\PRG\\uno.prg\"\""},
        {"\"", "\"", "IniModem=\""},
        {"a\"b\"", "a\"b\"", "IniModem=a\"b\""},
        {"ATZ\r\n", "ATZ  ", "IniModem=\"ATZ  \""},  // a line break cannot split the line
        {"", "", "IniModem="},
    };
    for (const auto& c : cases) {
        SettingsStore writer("Tvisual30");
        ASSERT_TRUE(writer.SetString("CommTAVO", "IniModem", c.value));
        // All rounds write the same name in the same file, so this also shows that a write
        // replaces the old line instead of adding another.
        EXPECT_EQ(FileText("Tvisual30"), "[CommTAVO]\r\n" + c.line + "\r\n") << c.value;
        SettingsStore reader("Tvisual30");
        EXPECT_EQ(reader.GetString("CommTAVO", "IniModem", "(none)"), c.read) << c.value;
        EXPECT_EQ(writer.GetString("CommTAVO", "IniModem", "(none)"), c.read) << c.value;
    }
}

// Both stores are opened before either writes. The second has never seen NumPerif, so its write
// must take in the file's present contents or that value would vanish.
TEST_F(SettingsStoreTest, AWriteKeepsWhatAnotherProcessSavedMeanwhile) {
    SettingsStore first("TSET");
    SettingsStore second("TSET");
    ASSERT_TRUE(first.SetString("Settings", "NumPerif", "5"));
    ASSERT_TRUE(second.SetString("Settings", "Puerto", "1"));
    EXPECT_EQ(FileText("TSET"), "[Settings]\r\nNumPerif=5\r\nPuerto=1\r\n");
    // A store does not notice another's write by itself; it answers from what it holds until
    // Reload.
    EXPECT_FALSE(first.HasValue("Settings", "Puerto"));
    ASSERT_TRUE(first.Reload());
    EXPECT_EQ(first.GetString("Settings", "Puerto"), "1");
}

// The workstation and the tools save settings into one file at the same
// moment: each one's read, change and replace must not overlap another's.
TEST_F(SettingsStoreTest, ProgramsWritingAtOnceLoseNoValue) {
    constexpr int kPrograms = 4;
    constexpr int kKeysEach = 200;
    ASSERT_TRUE(SettingsStore("Tvisual30").SetString("Kept", "Before", "1"));
    std::vector<std::vector<std::string>> writers;
    for (int p = 0; p < kPrograms; ++p) {
        // Each program gets its own prefix, P0K to P3K, so no two write the same name and a
        // missing one can only be a lost write.
        const std::string prefix = std::string("P").append(std::to_string(p)).append("K");
        writers.push_back({SETTINGS_WRITER_PATH, "Tvisual30", "Shared", prefix, std::to_string(kKeysEach)});
    }
    // A writer exits with 0 only if all its saves succeeded, so a failed save shows here and is
    // not mistaken for an overlap.
    EXPECT_EQ(testing_support::RunProgramsAtOnce(writers), std::vector<int>(kPrograms, 0));
    SettingsStore after("Tvisual30");
    EXPECT_EQ(after.Names("Shared").size(), static_cast<std::size_t>(kPrograms * kKeysEach));
    for (int p = 0; p < kPrograms; ++p) {
        for (int k = 0; k < kKeysEach; ++k) {
            const std::string name = std::string("P").append(std::to_string(p)).append("K").append(std::to_string(k));
            // The fallback -1 is never a stored number, so an absent name cannot pass for k.
            EXPECT_EQ(after.GetInt("Shared", name, -1), k) << name;
        }
    }
    EXPECT_EQ(after.GetString("Kept", "Before"), "1");
}

TEST_F(SettingsStoreTest, DeletesValuesAndSectionsAndListsNames) {
    SettingsStore store("TCOMP");
    ASSERT_TRUE(store.SetString("Modelos", "Modelo00", "A"));
    ASSERT_TRUE(store.SetString("Modelos", "Modelo01", "B"));
    ASSERT_TRUE(store.SetString("Settings", "Last", "x"));
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"Modelos", "Settings"}));
    // The section is asked for in capitals, yet the names come back spelled as they were stored.
    EXPECT_EQ(store.Names("MODELOS"), (std::vector<std::string>{"Modelo00", "Modelo01"}));

    ASSERT_TRUE(store.DeleteValue("modelos", "MODELO00"));
    ASSERT_TRUE(store.DeleteSection("settings"));
    EXPECT_EQ(store.Names("Modelos"), std::vector<std::string>{"Modelo01"});
    // The blank line that set the two sections apart stays behind when the second is deleted.
    EXPECT_EQ(FileText("TCOMP"), "[Modelos]\r\nModelo01=B\r\n\r\n");
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder standing where the file should be exists but cannot be read as one, even by root,
    // whom permission bits would not stop.
    fs::create_directories(root_ / "config/QUENZA/Tvisual30.ini");
    SettingsStore store("Tvisual30");
    const Result r = store.SetString("General", "Version", "3.0");
    EXPECT_FALSE(r);
    EXPECT_NE(r.key.find("Tvisual30.ini"), std::string::npos) << r.key;
    EXPECT_TRUE(fs::is_directory(root_ / "config/QUENZA/Tvisual30.ini"));
    // The refused value must not linger in the store either, or the program would believe it
    // saved.
    EXPECT_EQ(store.GetString("General", "Version", "none"), "none");
}

TEST_F(SettingsStoreTest, FolderFollowsTheConfigurationHome) {
    EXPECT_EQ(SettingsFolder(), (root_ / "config/QUENZA").string());
    {
        ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/tecnico");
        EXPECT_EQ(SettingsFolder(), "/home/tecnico/.config/QUENZA");
        // A relative path counts as if the variable were unset, so HOME still decides. This scope
        // ends before noConfig, which then restores the fixture's folder.
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ(SettingsFolder(), "/home/tecnico/.config/QUENZA");
    }
}

}  // namespace
}  // namespace tavo::platform
