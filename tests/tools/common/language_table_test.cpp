/*
 * Exercises the language table against real files: how lines split into key and text, which copy
 * of a file is loaded, and what a failed load leaves behind. Tests write a file, load it by exact
 * path with LoadLanguageFileFromPath or by search with LoadLanguageFile, then read it back through
 * LookupText. The two loaders differ on failure: the first is silent, the second reports through
 * the message handler. Table, handler, PATH and current folder belong to the whole process, so the
 * fixture restores them after each test.
 */
#include "tools/common/language_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"

namespace tavo::tools {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) { platform::WriteFileAtomic(path.string(), bytes); }

class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("tavo_language_table_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Messages are recorded and answered with Ok, so a test can count warnings and read their
        // text. The lambda captures this fixture, so the previous handler has to be back before
        // the fixture is destroyed.
        previousHandler_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r);
            return platform::MsgAnswer::Ok;
        });
        if (const char* path = std::getenv("PATH")) savedPath_ = path;
        savedCwd_ = fs::current_path();
    }

    void TearDown() override {
        FreeLanguageFile();
        // Leave the test folder before deleting it: a test may have made it or a subfolder
        // current, and the next SetUp could not read a current folder that no longer exists.
        fs::current_path(savedCwd_);
        ::setenv("PATH", savedPath_.c_str(), 1);
        platform::SetMessageHandler(previousHandler_);
        // A test may already have removed its own copy; fs::remove just returns false for a file
        // that is not there.
        for (const auto& p : besideProgram_) fs::remove(p);
        fs::remove_all(dir_);
    }

    // A name no other test or installation file uses.
    std::string UniqueName(const std::string& stem) const {
        return stem + "_" + std::to_string(::getpid()) + ".lng";
    }

    fs::path WriteBesideProgram(const std::string& name, const std::string& bytes) {
        fs::path p = fs::path(platform::ProgramFolder()) / name;
        WriteBytes(p, bytes);
        // The program folder lies outside dir_, so the file is noted here for TearDown to remove.
        besideProgram_.push_back(p);
        return p;
    }

    fs::path dir_;
    fs::path savedCwd_;
    std::string savedPath_;
    std::vector<fs::path> besideProgram_;
    std::vector<platform::MessageRequest> messages_;
    platform::MessageHandler previousHandler_;
};

TEST_F(LanguageTableTest, LooksKeysUpByTheirExactBytes) {
    // Line ends are mixed on purpose, CR LF and bare LF, and the last line has none. The doubled
    // backslash puts a backslash and an "n" in the file, two characters that come back from the
    // lookup as one line feed.
    const std::string file =
        "; heading without an arrow\r\n"
        "\r\n"
        "CTCompDlg.Title.->Compilador TAVO\r\n"
        "Arrow.->uno->dos\r\n"
        "Blank. -> con blanco\r\n"
        "Break.->L1\\nL2\n"
        "Breaks.->a\\nb\\nc\r\n"
        "Dup.->primero\r\n"
        "Dup.->segundo\r\n"
        "->sin clave\r\n"
        "EDIT.Error22->sin punto\r\n"
        "Acc.->Configuraci\xF3n\r\n"
        "Cr.->a\rb\r\n"
        "Empty.->\r\n"
        "Last.->sin fin de l\xEDnea";
    WriteBytes(dir_ / "t.lng", file);
    ASSERT_TRUE(LoadLanguageFileFromPath((dir_ / "t.lng").string()));

    struct Case {
        std::string key;
        std::string text;
    };
    // An absent key and a key with empty text both give "", so the result alone cannot tell
    // "Nope." from "Empty.".
    const Case cases[] = {
        {"CTCompDlg.Title.", "Compilador TAVO"},
        {"Arrow.", "uno->dos"},                 // a later arrow belongs to the text
        {"Blank. ", " con blanco"},             // key with its blank, text keeps its leading blank
        {"Blank.", ""},
        {"Break.", "L1\nL2"},
        {"Breaks.", "a\nb\nc"},
        {"Dup.", "primero"},                    // first line in file order wins
        {"dup.", ""},                           // case is significant
        {"", "sin clave"},                      // a line starting with the arrow has the empty key
        {"EDIT.Error22", "sin punto"},
        {"Acc.", "Configuraci\xF3n"},           // bytes as stored
        {"Cr.", "a\rb"},                        // a lone CR does not end a line
        {"Empty.", ""},
        {"Last.", "sin fin de l\xEDnea"},
        {"; heading without an arrow", ""},
        {"Nope.", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookupText(c.key), c.text) << '"' << c.key << '"';
    }
    // Neither a line without an arrow nor a repeated key is reported to the user.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LanguageTableTest, EmptyFileLoadsAndEveryLookupIsEmpty) {
    WriteBytes(dir_ / "empty.lng", "");
    EXPECT_TRUE(LoadLanguageFileFromPath((dir_ / "empty.lng").string()));
    EXPECT_EQ(LookupText("CTCompDlg.Title."), "");
    EXPECT_EQ(LookupText(""), "");
}

TEST_F(LanguageTableTest, FreeEmptiesTheTable) {
    WriteBytes(dir_ / "t.lng", "K.->v\r\n");
    ASSERT_TRUE(LoadLanguageFileFromPath((dir_ / "t.lng").string()));
    EXPECT_EQ(LookupText("K."), "v");
    EXPECT_TRUE(FreeLanguageFile());
    EXPECT_EQ(LookupText("K."), "");
}

// A failed load by path returns false and leaves the earlier entries in place, so the caller
// decides whether to tell the user.
TEST_F(LanguageTableTest, UnreadablePathKeepsTheLoadedTableWithoutMessage) {
    WriteBytes(dir_ / "t.lng", "K.->v\r\n");
    ASSERT_TRUE(LoadLanguageFileFromPath((dir_ / "t.lng").string()));
    EXPECT_FALSE(LoadLanguageFileFromPath((dir_ / "missing.lng").string()));
    EXPECT_FALSE(LoadLanguageFileFromPath(dir_.string()));   // a folder is not a language file
    EXPECT_EQ(LookupText("K."), "v");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LanguageTableTest, SearchesProgramFolderThenCurrentFolderThenPath) {
    const std::string name = UniqueName("Tsearch");
    const fs::path besideProgram = WriteBesideProgram(name, "K.->junto al programa\r\n");
    fs::create_directories(dir_ / "cwd");
    fs::create_directories(dir_ / "a" / "b");
    WriteBytes(dir_ / "cwd" / name, "K.->de la carpeta actual\r\n");
    WriteBytes(dir_ / "a" / "b" / name, "K.->de PATH\r\n");
    // A missing folder, an empty entry and a folder without the file come
    // before the one that holds it.
    ::setenv("PATH", ("/nonexistent_tavo::" + (dir_ / "a").string() + ":" + (dir_ / "a" / "b").string()).c_str(), 1);
    fs::current_path(dir_ / "cwd");

    // Each step deletes the copy the step before it found, so the next place in the search order
    // has to answer. The first step has an empty path and deletes nothing.
    const struct {
        fs::path removeBefore;
        const char* text;
    } steps[] = {
        {{}, "junto al programa"},
        {besideProgram, "de la carpeta actual"},
        {dir_ / "cwd" / name, "de PATH"},
    };
    for (const auto& step : steps) {
        if (!step.removeBefore.empty()) fs::remove(step.removeBefore);
        EXPECT_TRUE(LoadLanguageFile(name));
        // The first of two equal keys wins within a file, so a new text for "K." shows that a load
        // replaces the old table instead of adding to it.
        EXPECT_EQ(LookupText("K."), step.text);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(LanguageTableTest, MissingFileWarnsAndLeavesTableEmpty) {
    ::setenv("PATH", dir_.string().c_str(), 1);
    // PATH and the current folder both point at the empty test folder, which leaves the search
    // nothing to find.
    fs::current_path(dir_);

    EXPECT_FALSE(LoadLanguageFile(UniqueName("Tnowhere")));
    // A fatal check, because the lines below index messages_[0].
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Error de configuraci\xF3n\nFichero de idioma no encontrado");
    EXPECT_EQ(messages_[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(messages_[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(LookupText("K."), "");
}

// Every tool looks its language file up here: one too large to be a
// language file is named, not taken as missing, and no other copy further
// along the search is taken in its place.
TEST_F(LanguageTableTest, TooLargeFileIsNamedAndNoOtherCopyIsTaken) {
    const std::string name = UniqueName("Tbig");
    fs::create_directories(dir_ / "cwd");
    fs::create_directories(dir_ / "path");
    // Sparse: the size is what counts, and it is never read.
    WriteBytes(dir_ / "cwd" / name, "K.->grande\r\n");
    // One byte over the limit, the smallest size that is refused.
    fs::resize_file(dir_ / "cwd" / name, platform::kDefinitionFileLimit + 1);
    WriteBytes(dir_ / "path" / name, "K.->de PATH\r\n");
    ::setenv("PATH", (dir_ / "path").string().c_str(), 1);
    fs::current_path(dir_ / "cwd");
    WriteBytes(dir_ / "t.lng", "K.->antes\r\n");
    // Loaded first so that the refusals below can be seen to leave its text "antes" in place.
    ASSERT_TRUE(LoadLanguageFileFromPath((dir_ / "t.lng").string()));

    // A bare name is taken relative to the current folder, so this meets the same oversized file,
    // but without a message.
    EXPECT_FALSE(LoadLanguageFileFromPath(name));
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(LoadLanguageFile(name));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, "Error de configuraci\xF3n\nFichero de idioma demasiado grande:\n" +
                                     (dir_ / "cwd" / name).string());
    EXPECT_EQ(messages_[0].icon, platform::MsgIcon::Exclamation);
    EXPECT_EQ(LookupText("K."), "antes");

    // At the limit itself the file is a language file.
    fs::resize_file(dir_ / "cwd" / name, platform::kDefinitionFileLimit);
    EXPECT_TRUE(LoadLanguageFile(name));
    EXPECT_EQ(LookupText("K."), "grande");
    // Still the one message from the refusal; a successful load adds none.
    EXPECT_EQ(messages_.size(), 1u);
}

}  // namespace
}  // namespace tavo::tools
