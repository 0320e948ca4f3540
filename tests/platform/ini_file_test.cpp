/*
 * Checks the INI document class in memory through Parse and Serialize, then the file functions
 * built around it. Names are matched without regard to case, the first match wins when reading,
 * and lines that a change does not concern survive it. Many tests compare the whole serialized
 * text after a change, so a lost or added line shows as well as a wrong value. Output ends its
 * lines with CR LF, whatever the input used.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

// A hand-written file with what technicians leave in them: comments, odd
// lines, blanks around names, a repeated section and a repeated key.
const std::string kDocument =
    "; Tvisual30 settings\r\n"
    "[General]\r\n"
    "Last File = C:\\PRG\\uno.prg \r\n"
    "Mask*=A*B\r\n"
    "; Version=9\r\n"
    "a line without an equals sign\r\n"
    "Version=3\r\n"
    "version=4\r\n"
    "Quoted=\"  9600,n,7,1  \"\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "\r\n"
    "  [commtavo]  \r\n"
    "Settings=9600,n,7,1\r\n"
    "\r\n"
    "[COMMTAVO]\r\n"
    "Settings=19200,E,8,1\r\n"
    "Extra=only here\r\n";

// One query against kDocument with the value it must give. An expected "(default)" means not
// found, which keeps a missing key apart from one that is present but empty, such as Empty.
struct Lookup {
    std::string section;
    std::string key;
    std::string expected;
};

TEST(IniFile, FindsValuesByTheProfileRules) {
    IniFile ini;
    ini.Parse(kDocument);
    const Lookup cases[] = {
        {"general", "LAST FILE", "C:\\PRG\\uno.prg"},    // case-blind, blanks in the key, value trimmed
        {"General", "Mask*", "A*B"},                      // '*' is part of the key, not a pattern
        {"General", "Mask", "(default)"},
        {"General", "Version", "3"},                      // first key wins; the comment is no key
        {"General", "Quoted", "  9600,n,7,1  "},          // matching quotes go, what is inside stays
        {"General", "Half", "\"open"},
        {"General", "Empty", ""},
        {"General", "a line without an equals sign", "(default)"},
        {"CommTAVO", "Settings", "9600,n,7,1"},           // first section wins
        {"CommTAVO", "Extra", "(default)"},               // the repeated section is never read
        {"General", "Settings", "(default)"},
        {"Missing", "Settings", "(default)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.GetString(c.section, c.key, "(default)"), c.expected) << c.section << "/" << c.key;
    }
}

TEST(IniFile, ReadsTheLeadingNumberOfAValue) {
    // An optional sign and the digits after it are read, up to the first other character: "12abc"
    // gives 12 and "0x1F" stops at the x with 0. Without a digit the default -1 is returned.
    // Numbers too large for an int end at INT_MAX or INT_MIN instead of wrapping round.
    const std::pair<std::string, int> cases[] = {
        {"42", 42},   {"-7", -7},   {"+5", 5},       {"12abc", 12},         {"abc", -1},
        {"", -1},     {"-", -1},    {"0x1F", 0},     {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
    };
    for (const auto& [value, expected] : cases) {
        IniFile ini;
        // Stored as S and N but asked for as s and n, so each number also passes through the
        // case-blind lookup.
        ini.Parse("[S]\r\nN=" + value + "\r\n");
        EXPECT_EQ(ini.GetInt("s", "n", -1), expected) << value;
    }
    IniFile empty;
    EXPECT_EQ(empty.GetInt("S", "N", 17), 17);
}

TEST(IniFile, UnchangedDocumentIsWrittenBackByteForByte) {
    // The bytes E1 and 80 are not valid UTF-8 in these places. The document has to carry them
    // through undecoded, and keep the blanks and odd lines that lookups trim or ignore.
    const std::string withCodePage = kDocument + "[Idioma]\r\nTexto=Par\xE1metros \x80\r\n";
    IniFile ini;
    ini.Parse(withCodePage);
    EXPECT_EQ(ini.Serialize(), withCodePage);
}

TEST(IniFile, ReadsLfLinesAndWritesCrLf) {
    IniFile ini;
    // Two edges in one text: "top" stands before any section and is kept, and the last line has no
    // line break but is still read and gets one when written.
    ini.Parse("top\n[A]\nk=v\n\n[B]\r\nx=1");
    EXPECT_EQ(ini.GetString("A", "k"), "v");
    EXPECT_EQ(ini.GetString("B", "x"), "1");
    EXPECT_EQ(ini.Serialize(), "top\r\n[A]\r\nk=v\r\n\r\n[B]\r\nx=1\r\n");
}

TEST(IniFile, SetStringChangesOnlyTheFirstMatchingLine) {
    IniFile ini;
    ini.Parse("[General]\r\n; note\r\nVersion = 3\r\nversion=4\r\n\r\n[Other]\r\nVersion=1\r\n");
    // The changed line is written anew as key=value, so the blanks around the equals sign go, but
    // the key keeps the spelling of the file and not that of the caller. The later "version=4"
    // stays as it is, since reading stops at the first match.
    ini.SetString("GENERAL", "VERSION", "5");
    EXPECT_EQ(ini.Serialize(), "[General]\r\n; note\r\nVersion=5\r\nversion=4\r\n\r\n[Other]\r\nVersion=1\r\n");
}

TEST(IniFile, NewKeysGoAfterTheSectionsLastLineAndNewSectionsAtTheEnd) {
    IniFile ini;
    ini.Parse("[General]\r\nA=1\r\n\r\n[Editor]\r\nFont=Courier\r\n");
    // B goes before the blank line that ends the section, so the gap to [Editor] remains. The new
    // section below is set off by a blank line of its own and takes the caller's spelling.
    ini.SetString("general", "B", "2");
    ini.SetString("CommTAVO", "Settings", "9600,n,7,1");
    EXPECT_EQ(ini.Serialize(),
              "[General]\r\nA=1\r\nB=2\r\n\r\n[Editor]\r\nFont=Courier\r\n\r\n[CommTAVO]\r\nSettings=9600,n,7,1\r\n");

    IniFile fresh;
    // In an empty document the first section starts on the first line, with no blank line above
    // it.
    fresh.SetString("General", "A", "1");
    EXPECT_EQ(fresh.Serialize(), "[General]\r\nA=1\r\n");
}

TEST(IniFile, LineBreaksInAWrittenValueCannotAddLines) {
    IniFile ini;
    // CR and LF each become one blank, which is why the expected value has two blanks at each
    // break.
    ini.SetString("General", "Last", "x\r\n[Evil]\r\nInjected=1");
    IniFile reread;
    // The serialized text is parsed again because a smuggled section would exist only once the
    // text is read back.
    reread.Parse(ini.Serialize());
    EXPECT_FALSE(reread.HasSection("Evil"));
    EXPECT_EQ(reread.GetString("General", "Last"), "x  [Evil]  Injected=1");
}

TEST(IniFile, DeletesEveryLineOfAKeyAndTheFirstMatchingSection) {
    IniFile ini;
    ini.Parse("[A]\r\nk=1\r\nx=2\r\nK=3\r\n[b]\r\nk=4\r\n[B]\r\nk=5\r\n");
    // Both k=1 and K=3 have to go. If only the first went, the second would become the first match
    // and the key would seem to have come back with the value 3.
    ini.DeleteKey("a", "K");
    EXPECT_FALSE(ini.Find("A", "k"));
    EXPECT_EQ(ini.GetString("A", "x"), "2");
    // Unlike a key, a section is deleted once: [b] goes and the later [B] stays, so k=5 is still
    // in the text.
    ini.DeleteSection("B");
    EXPECT_EQ(ini.Serialize(), "[A]\r\nx=2\r\n[B]\r\nk=5\r\n");
    // Deleting what is not there changes nothing.
    ini.DeleteKey("missing", "k");
    ini.DeleteSection("missing");
    EXPECT_EQ(ini.Serialize(), "[A]\r\nx=2\r\n[B]\r\nk=5\r\n");
}

TEST(IniFile, ListsSectionsKeysAndLinesInFileOrder) {
    IniFile ini;
    ini.Parse(kDocument);
    // A repeated section is listed once, under its first spelling, in line with lookups that never
    // reach the second one. Keys follow the same rule, so "version" is absent below.
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"General", "commtavo"}));
    EXPECT_EQ(ini.Keys("GENERAL"),
              (std::vector<std::string>{"Last File", "Mask*", "Version", "Quoted", "Half", "Empty"}));
    // Lines come back whole, with key and value together, and without the blank line that closes
    // the section.
    EXPECT_EQ(ini.SectionLines("CommTavo"), std::vector<std::string>{"Settings=9600,n,7,1"});
    EXPECT_TRUE(ini.SectionLines("Missing").empty());
    EXPECT_TRUE(ini.Keys("Missing").empty());
}

TEST(IniFile, ReplacingSectionLinesKeepsTheGapBeforeTheNextSection) {
    IniFile ini;
    ini.Parse("[Set1]\r\nold|1\r\nold|2\r\n\r\n[Set2]\r\nw|1\r\n");
    // Section lines need no equals sign. Two old lines give way to one new line, and the blank
    // line before [Set2] is not counted among them.
    ini.SetSectionLines("set1", {"new|1"});
    ini.SetSectionLines("Set3", {"n|1", "n|2"});
    EXPECT_EQ(ini.Serialize(), "[Set1]\r\nnew|1\r\n\r\n[Set2]\r\nw|1\r\n\r\n[Set3]\r\nn|1\r\nn|2\r\n");
}

class IniFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavo-ini-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(IniFileOnDiskTest, MissingFileReadsAsDefaults) {
    const auto path = (folder_ / "Tvisual30.INI").string();
    IniFile ini(path);
    // A missing file loads as an empty document and not as a failure, so a first start runs on
    // defaults.
    EXPECT_TRUE(ini.Load());
    EXPECT_EQ(ini.GetString("IDIOMA", "x", "def"), "def");
    EXPECT_EQ(ReadProfileString(path, "General", "Last", "none"), "none");
    EXPECT_EQ(ReadProfileInt(path, "General", "N", 7), 7);
}

TEST_F(IniFileOnDiskTest, UnreadableFileIsAFailureAndKeepsTheDocument) {
    // A folder under the file's name exists but cannot be read as a file. Unlike a permission bit,
    // this also stops a test run by root.
    fs::create_directory(folder_ / "dir.ini");
    IniFile ini((folder_ / "dir.ini").string());
    // Parsed before the failing Load, so the last lookup can show that the failure did not empty
    // the document.
    ini.Parse("[A]\r\nk=v\r\n");
    const Result r = ini.Load();
    EXPECT_FALSE(r);
    EXPECT_NE(r.key.find("dir.ini"), std::string::npos);
    EXPECT_EQ(ini.GetString("A", "k"), "v");
    EXPECT_FALSE(WriteProfileString((folder_ / "dir.ini").string(), "A", "k", "v"));
}

TEST_F(IniFileOnDiskTest, WriteProfileStringKeepsTheRestOfTheFile) {
    const auto path = (folder_ / "TCOMP.ini").string();
    // Written with LF only. Changing one key converts the untouched lines to CR LF too, as the
    // expected text shows.
    std::ofstream(path, std::ios::binary) << "; mine\n[Settings]\nKeep=1\n";
    ASSERT_TRUE(WriteProfileString(path, "settings", "Last", "C:\\x.prg"));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "; mine\r\n[Settings]\r\nKeep=1\r\nLast=C:\\x.prg\r\n");
    EXPECT_EQ(ReadProfileString(path, "SETTINGS", "LAST"), "C:\\x.prg");
}

}  // namespace
}  // namespace tavo::platform
