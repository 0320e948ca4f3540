/*
 * Checks the reading of the program's INI file, where a bracketed header is followed by its value
 * on the next line, and of the memory maps kept in the same file. ReadProgramIni fills a
 * ProgramIni and calls back when the language is empty, ReloadProgramIni refreshes part of one,
 * and MemoryMapFile picks out a model's block by its code and remembers the database mode it met
 * there. The tests use a fixture file or write a small one into a temporary directory; the last
 * two cover path helpers.
 */
#include "workstation/core/program_ini.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

std::string Fixture() { return std::string(TAVO_TEST_SOURCE_DIR) + "/fixtures/Tvisual30.INI"; }

class ProgramIniFile : public ::testing::Test {
protected:
    // Rewrites the same file at each call, so a test can go through several texts. EXPECT is used
    // because a GoogleTest ASSERT cannot stand in a function that returns a value.
    std::string Write(const std::string& text) {
        std::string path = dir.filePath("Tvisual30.INI").toStdString();
        EXPECT_TRUE(platform::WriteFileAtomic(path, text).ok);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(ProgramIniFile, ReadsFoldersToolNamesAndLanguage) {
    ProgramIni ini;
    int dialogs = 0;
    // The callback stands for the first-run dialog; a file that names its language must not call
    // it.
    ASSERT_TRUE(ReadProgramIni(Fixture(), ini, [&] { ++dialogs; }).ok);
    EXPECT_EQ(ini.ToolsPath, "C:\\TAVO\\PC_TOOLS");
    EXPECT_EQ(ini.ProgramsPath, "C:\\TAVO\\Prg, copia");  // quoted: the comma stays
    EXPECT_EQ(ini.LoaderExe, "TSEND.exe");
    EXPECT_EQ(ini.CompilerExe, "tcomp.EXE");
    EXPECT_EQ(ini.SetupExe, "tset.bat.exe");
    EXPECT_EQ(ini.LanguageFile, "INGLES.LNG");
    EXPECT_TRUE(ini.LanguageSet);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(ProgramIniFile, CutsAnUnquotedValueAtItsCommaAndLetsARepeatedHeaderWin) {
    ProgramIni ini;
    // The first header gives a value that would be cut at its comma. The second, in other letter
    // case, replaces it with "D:\Prg", its outer blanks removed.
    ReadProgramIni(Write("[PATHPROGRAMS]\r\nC:\\Prg, copia\r\n[PathPrograms]\r\n  D:\\Prg  \r\n[NOMTSEND]\r\n"), ini, {});
    EXPECT_EQ(ini.ProgramsPath, "D:\\Prg");
    // A header that is the file's last item is never read.
    EXPECT_EQ(ini.LoaderExe, "");
}

TEST_F(ProgramIniFile, AnEmptyLanguageOpensTheFirstRunDialogOnceAndLeavesTheLanguageUnset) {
    struct Case {
        const char* text;
        int dialogs;
    };
    // A header followed by an empty line asks for the dialog, while a missing header does not.
    // Both leave the language unset, and reading goes on to the sections after it.
    const Case cases[] = {
        {"[IDIOMA]\r\n\r\n[NOMTSEND]\r\nTSEND\r\n", 1},
        {"[NOMTSEND]\r\nTSEND\r\n[NOMTCOMP]\r\nTCOMP\r\n", 0},
    };
    for (const auto& c : cases) {
        ProgramIni ini;
        int dialogs = 0;
        ReadProgramIni(Write(c.text), ini, [&] { ++dialogs; });
        EXPECT_EQ(dialogs, c.dialogs) << c.text;
        EXPECT_FALSE(ini.LanguageSet) << c.text;
        // The file says "TSEND"; the reader adds the extension.
        EXPECT_EQ(ini.LoaderExe, "TSEND.exe") << c.text;
    }
}

TEST_F(ProgramIniFile, AMissingFileIsReportedAndLeavesEverythingEmpty) {
    std::vector<std::string> shown;
    // The earlier handler is kept and put back before the checks, because this one refers to a
    // local list that is gone when the test ends.
    auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        shown.push_back(r.text);
        return platform::MsgAnswer::Ok;
    });
    ProgramIni ini;
    EXPECT_FALSE(ReadProgramIni(dir.filePath("absent.INI").toStdString(), ini, {}).ok);
    platform::SetMessageHandler(previous);
    EXPECT_EQ(shown, std::vector<std::string>{MessageLabels::Shared().Text("LblDDCII")});
    EXPECT_TRUE(ini.LoaderExe.empty());
    EXPECT_FALSE(ini.LanguageSet);
}

TEST_F(ProgramIniFile, AReloadReadsOnlyTheFoldersAndTheLanguageName) {
    ProgramIni ini;
    // A value that is not in the file, so that its survival shows the reload passed over the tool
    // names.
    ini.LoaderExe = "antes.exe";
    ReloadProgramIni(Write("[IDIOMA]\r\n\r\n[NOMTSEND]\r\nTSEND\r\n[PATHPROGRAMS]\r\nD:\\Prg\r\n[GRAVA]\r\n1\r\n"), ini);
    EXPECT_EQ(ini.ProgramsPath, "D:\\Prg");
    // The empty language is taken over without a dialog; a reload has no callback to open one.
    EXPECT_EQ(ini.LanguageFile, "");
    EXPECT_EQ(ini.LoaderExe, "antes.exe");
    EXPECT_FALSE(ini.LanguageSet);
}

TEST_F(ProgramIniFile, ReadsAModelsBlockWithoutItsDatabaseLine) {
    MemoryMapFile maps(Fixture());
    EXPECT_EQ(maps.ReadMemoryMaps("36"),
              (std::vector<std::string>{"MODELO-36-TAVO36", "REG_RELAYS-01-81-0-64", "REG_INTEGERS-17-97-0-128",
                                        "RELESERROR-03-x-200-BDOLAS"}));
    // The database line is left out of the returned block, but reading it sets the mode as a side
    // effect.
    EXPECT_EQ(maps.DatabaseMode(), 1);
    // No database line: the mode stays as it was.
    EXPECT_EQ(maps.ReadMemoryMaps("72").size(), 3u);
    EXPECT_EQ(maps.DatabaseMode(), 1);
    // A block that ends at the next section's header.
    EXPECT_EQ(maps.ReadMemoryMaps("7A"), (std::vector<std::string>{"MODELO-7A-TAVO7A", "IN_DIGITAL-05-/-0-16"}));
    EXPECT_EQ(maps.DatabaseMode(), 2);
    // Holds the block read last, here the two lines of model 7A.
    EXPECT_EQ(maps.MemoryMapLines().size(), 2u);
}

TEST_F(ProgramIniFile, AModelCodeMustMatchExactlyElseTheMapIsUnknown) {
    MemoryMapFile maps(Fixture());
    for (const char* code : {"7a", " 36", "36 ", "99", ""}) {
        EXPECT_EQ(maps.ReadMemoryMaps(code), std::vector<std::string>{"??"}) << "[" << code << "]";
    }
}

TEST_F(ProgramIniFile, MapsAsTheLastSectionRunToTheEndOfTheFile) {
    // The header is in lower case and the last line has no line end; both must still be read.
    // BASEDEDATOS-NO gives mode 0 and stays out of the result.
    MemoryMapFile maps(Write("[IDIOMA]\r\nX.LNG\r\n[mapesdememoria]\r\nMODELO-36-T36\r\nREG_INTEGERS-17-97\r\nBASEDEDATOS-NO"));
    EXPECT_EQ(maps.ReadMemoryMaps("36"), (std::vector<std::string>{"MODELO-36-T36", "REG_INTEGERS-17-97"}));
    EXPECT_EQ(maps.DatabaseMode(), 0);
    EXPECT_EQ(maps.ReadMemoryMaps("37"), std::vector<std::string>{"??"});
    // A file without the section answers like an unknown code.
    MemoryMapFile noMaps(Write("[IDIOMA]\r\nX.LNG\r\n"));
    EXPECT_EQ(noMaps.ReadMemoryMaps("36"), std::vector<std::string>{"??"});
}

TEST_F(ProgramIniFile, FindsModelNamesOnlyInsideTheMemoryMapSection) {
    MemoryMapFile maps(Fixture());
    // The search goes by the model's name, with its letter case, and not by its code: "36" is not
    // found although that block exists.
    EXPECT_TRUE(maps.FindMemoryMap("TAVO72"));
    EXPECT_FALSE(maps.FindMemoryMap("tavo72"));
    EXPECT_FALSE(maps.FindMemoryMap("NOESMAPA"));
    EXPECT_FALSE(maps.FindMemoryMap("36"));
}

TEST(PathHelpers, AddBackslashEndsAPathInExactlyOneSeparator) {
    // Trailing blanks are ignored when looking for the separator. "C:\TAVO" with two blanks loses
    // them and gains a backslash, while a path that already has its separator before the blanks is
    // left untouched, blanks included.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\TAVO", "C:\\TAVO\\"}, {"C:\\TAVO\\", "C:\\TAVO\\"}, {"/home/tavo/", "/home/tavo/"},
        {"C:\\TAVO  ", "C:\\TAVO\\"}, {"C:\\TAVO\\  ", "C:\\TAVO\\  "},
    };
    for (const auto& [in, out] : cases) {
        std::string path = in;
        AddBackslash(path);
        EXPECT_EQ(path, out) << "[" << in << "]";
    }
    // The explicit length of 5 carries the NUL into the string; a plain literal would already end
    // at "ab".
    EXPECT_EQ(CutAtNul(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(CutAtNul("abc"), "abc");
}

TEST(PathHelpers, TheSystemFolderEndsInASeparatorAndAMissingFileHasNoShortName) {
    std::string folder = WindowsDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_FALSE(ShortPathName("/nonexistent/prog.PRG").has_value());
    // An existing file gives its own path back unchanged, whereas a missing one gives no value.
    EXPECT_EQ(ShortPathName(Fixture()), Fixture());
}

}  // namespace
}  // namespace tavo::core
