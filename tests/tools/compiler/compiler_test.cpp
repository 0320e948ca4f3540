// Whole compiles of small programs: what each one reports, writes, keeps
// and cancels.
#include "tools/compiler/compiler.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/atomic_file.h"
#include "tests/tools/compiler/compile_fixture.h"

namespace tavo::compiler::testing {
namespace {

namespace fs = std::filesystem;

// "Error 05", "Warning 01", ... in the order the log shows them: each code
// stands after ") : " and is a word and a number.
std::vector<std::string> ReportedCodes(const std::string& log) {
    // Walks through every ") : " in the log. From "main.prg(2) : Error 28: the included file" it
    // takes "Error 28": the word first, then the digits up to the colon. A marker followed by
    // neither word, or by a word without digits, is passed over.
    std::vector<std::string> codes;
    const std::string marker = ") : ";
    // The search goes on one character after the last marker, so a marker is never found twice and
    // the loop ends.
    for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        std::size_t p = at + marker.size();
        std::string word;
        for (const char* w : {"Error ", "Warning "}) {
            if (log.compare(p, std::char_traits<char>::length(w), w) == 0) word = w;
        }
        if (word.empty()) continue;
        std::size_t end = p + word.size();
        while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
        if (end > p + word.size()) codes.push_back(log.substr(p, end - p));
    }
    return codes;
}

// One small program and all it must report. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique in the list.
struct ProgramCase {
    const char* name;
    std::vector<std::string> program;
    // Compared as a whole, so a missing, extra or repeated code fails the case as well as a wrong
    // order.
    std::vector<std::string> codes;     // reported in this order
    // Looked at only when codes holds no error that counts. Cases that fail leave it empty.
    std::vector<std::string> object;    // object lines when the compile succeeds
};

class ProgramCases : public CompileFixture, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramCases, ReportsAndEncodesAsExpected) {
    const ProgramCase& c = GetParam();
    WriteBytes(scratch_ / "main.prg", CrLf(c.program));
    Compile("main.prg");
    ASSERT_TRUE(host_.ended) << host_.log;
    EXPECT_EQ(c.codes, ReportedCodes(host_.log)) << host_.log;
    // Error 19 is a log line only; it does not count as an error.
    const bool errors = std::any_of(c.codes.begin(), c.codes.end(), [](const std::string& code) {
        return code.starts_with("Error") && code != "Error 19";
    });
    // Success follows from the codes alone: warnings do not fail a compile, so a case needs no
    // separate flag for it.
    EXPECT_EQ(!errors, host_.succeeded);
    if (!errors) {
        EXPECT_EQ(CrLf(c.object), ReadBytes(scratch_ / "main.obj"));
    }
}

// An object line is a two-digit slot and two words of four hex digits, so "0100020000" is slot 01
// with operand 2. In the first case LD 1 takes address 0, ORG 1 is already the current address,
// and ORG 4 fills 1 to 3 with zero lines. A line with a star gives a new address: *001E starts the
// routine at 30, and *0001 returns to the main program at 1. Six instructions fill the routine's
// area, and a TST0 program has room for three. Floats are IEEE single precision: 1.5 is 3FC00000,
// 2.5 is 40200000.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramCases,
    ::testing::Values(
        ProgramCase{"OrgToTheCurrentAddressFillsNothingAheadFillsEach",
                    {" TAVO TST1", " LD 1", " ORG 1", " ORG 4", " LD 2", " HALT"},
                    {},
                    {"TAVO-T1", "0100010000", "0000000000", "0000000000", "0000000000", "0100020000",
                     "9200000000"}},
        ProgramCase{"ProgramEndingWithLoopGetsNoEnd", {" TAVO TST1", " LD 1", " LOOP"}, {},
                    {"TAVO-T1", "0100010000", "9600000000"}},
        ProgramCase{"RoutineEndingWithReturnGetsNothingAddedAndMainProgramContinues",
                    {" TAVO TST1", " LD 1", " INTER", " LD 2", " IRET", " END_INTER", " LD 3", " END"},
                    {},
                    {"TAVO-T1", "0100010000", "*001E", "0100020000", "9100000000", "*0001", "0100030000",
                     "9800000000"}},
        ProgramCase{"EmptyIdentifierStartsWithTheFirstCodeRecordAndTextsAreCut",
                    {" TAVO TST0", " LD 1", " LITE \"ABCDEF\"", " LITE A", " END"},
                    {},
                    {"0100010000", "9800000000", "\"ABCD\"", "\"A   \""}},
        ProgramCase{"MinusOneAcceptedByItsRangeIsFFFF", {" TAVO TST1", " LDI -1", " ADD 0 -1", " END"}, {},
                    {"TAVO-T1", "30FFFF0000", "230000FFFF", "9800000000"}},
        ProgramCase{"LeadingZeroOrPlusIsASymbolName", {" TAVO TST1", " LD 07", " LD +7", "07 EQU 9"},
                    {"Error 08", "Warning 01"}, {}},
        // A value text is read from its start: a word gives 0, trailing
        // characters are ignored; only beyond 32 bits is it no value.
        ProgramCase{"EquValueTextIsReadFromItsStart",
                    {" TAVO TST1", "TEXTO EQU ABC", "A EQU 5", "B EQU A", "C EQU 7x", " LD TEXTO", " LD B",
                     " LD C", " END"},
                    {},
                    {"TAVO-T1", "0100000000", "0100000000", "0100070000", "9800000000"}},
        ProgramCase{"EquValueBeyond32BitsNamesNoValue", {" TAVO TST1", "H EQU 4294967297", " LD H", " END"},
                    {"Error 08"}, {}},
        ProgramCase{"FloatOperandIsReadFromItsStart",
                    {" TAVO TST1", " LDF 1.5abc", " LDF \"  2.5\"", "F EQU 2.5x", " LDF F", " END"},
                    {},
                    {"TAVO-T1", "313FC00000", "3140200000", "3140200000", "9800000000"}},
        // As for an integer, a value text without digits is 0.
        ProgramCase{"FloatSymbolWithoutDigitsIsZero",
                    {" TAVO TST1", "TEXTO EQU ABC", "W EQU -WORD", " LDF TEXTO", " LDF W", " END"},
                    {},
                    {"TAVO-T1", "3100000000", "3100000000", "9800000000"}},
        ProgramCase{"FloatSymbolUndefinedInfiniteNanOrBeyondTheRangeIsRefused",
                    {" TAVO TST1", "G EQU", " LDF G", "I EQU -Infinity", " LDF I", "N EQU nan", " LDF N",
                     "B EQU 1e39", " LDF B", " LDF 1e39", " LDF inf", " LDF ABC", " END"},
                    {"Error 05", "Error 05", "Error 05", "Error 05", "Error 05", "Error 05", "Error 05"}, {}},
        // Many pages of empty listing lines are asked for, not a code.
        ProgramCase{"SpcOverAPageIsListedNotRefused",
                    {" TAVO TST1", " SPC 57", " SPC 60", " LD 1", " SPC 9999", " SPC -3", " SPC ABC", " END"},
                    {},
                    {"TAVO-T1", "0100010000", "9800000000"}},
        ProgramCase{"SpcBeyondAnyListingIsRefused",
                    {" TAVO TST1", " SPC 10000", " SPC 99999999999", " SPC", " END"},
                    {"Error 05", "Error 05", "Error 05"}, {}},
        // A field's number may carry a sign and blanks before its letter.
        ProgramCase{"FieldItemsWithASignOrABlankBeforeTheLetter",
                    {" TAVO TST1", " FILE 1, LEN=2, +2I, 3S", " FILE 2, LEN=2, 2 I", " FILE 3,LEN=1,  4R,5\tS",
                     " END"},
                    {},
                    {"TAVO-T1", "9800000000", "01000000050002010200", "02000A00020002010102",
                     "03000E00060001010203", "000201", "000303", "000201", "000400", "000503"}},
        ProgramCase{"NoRoomForTheEndInstruction", {" TAVO TST0", " LD 1", " LD 2", " LD 3"}, {"Error 20"}, {}},
        ProgramCase{"ProgramLongerThanTheModelAllows", {" TAVO TST0", " LD 1", " LD 2", " LD 3", " LD 4"},
                    {"Error 09"}, {}},
        ProgramCase{"OrgBeyondEveryAddressIsRefusedAndTheCountGoesOn",
                    {" TAVO TST1", " ORG 99999999999", " LD 1", " LD 2", " END"}, {"Error 03"}, {}},
        ProgramCase{"OrgBackwardsOrToTheProgramSizeStaysPut", {" TAVO TST1", " LD 1", " ORG 0", " ORG 40", " END"},
                    {"Error 03", "Error 03"}, {}},
        ProgramCase{"ModelWithoutDataFilesOrInterruptRoutine",
                    {" TAVO TST0", " INTER", " END_INTER", " FILE 1,LEN=1,1R", " END"},
                    {"Error 04", "Error 04", "Error 04"}, {}},
        ProgramCase{"RoutineLeftOpenAtTheEnd", {" TAVO TST1", " INTER", " LD 1"}, {"Error 24"}, {}},
        ProgramCase{"SecondRoutineIsRefused",
                    {" TAVO TST1", " INTER", " IRET", " END_INTER", " INTER", " END"}, {"Error 24"}, {}},
        ProgramCase{"RoutineFillingItsAreaHasNoRoomForTheReturn",
                    {" TAVO TST1", " INTER", " LD 1", " LD 1", " LD 1", " LD 1", " LD 1", " LD 1", " END_INTER",
                     " END"},
                    {"Error 23", "Error 26"}, {}},
        ProgramCase{"RoutineBeyondItsArea",
                    {" TAVO TST1", " INTER", " LD 1", " LD 1", " LD 1", " LD 1", " LD 1", " LD 1", " LD 1",
                     " END_INTER", " END"},
                    {"Error 23", "Error 22", "Error 26"}, {}},
        ProgramCase{"AddressInsideTheRoutineStaysBelowItsEnd",
                    {" TAVO TST1", " JMP 39", " INTER", " JMP 35", " JMP 36", " END_INTER", " END"},
                    {"Error 05", "Warning 02"}, {}},
        ProgramCase{"IncludeWithoutNameIsSkipped", {" TAVO TST1", " INCLUDE", " END"}, {"Error 19"},
                    {"TAVO-T1", "9800000000"}},
        ProgramCase{"LabelledDirectivesTakeTheCurrentAddress",
                    {" TAVO TST1", " LD 1", "P PAGE", "S SPC 1", "T TAVO X", "J JMP P", " JMP S", " JMP T",
                     " JMP J", " END"},
                    {},
                    {"TAVO-T1", "0100010000", "1000010000", "1000010000", "1000010000", "1000010000",
                     "9800000000"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Compiles that stop before the listing.
struct CancelCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path below the scratch folder, text
    const char* message;                                      // the message box text, empty for none
    const char* logLine;                                      // a line the log must hold
};

// The fixture's host answers -1 when asked for a model, so a source without a TAVO line ends as no
// model chosen.
class CancelCases : public CompileFixture, public ::testing::WithParamInterface<CancelCase> {};

// Follows a cancelled compile to its end: the host is told that it ended without success, the log
// closes with the cancel line, at most one message box appears, and no output is left.
TEST_P(CancelCases, CancelsWithItsMessageAndLeavesNoOutput) {
    const CancelCase& c = GetParam();
    for (const auto& [path, text] : c.files) {
        // Some cases put their includes into subfolders, which WriteBytes does not create.
        fs::create_directories((scratch_ / path).parent_path());
        WriteBytes(scratch_ / path, text);
    }
    Compile("main.prg");
    EXPECT_TRUE(host_.ended);
    EXPECT_FALSE(host_.succeeded);
    EXPECT_TRUE(host_.log.ends_with("Compile cancelled\r\n")) << host_.log;
    EXPECT_NE(std::string::npos, host_.log.find(c.logLine)) << host_.log;
    if (*c.message == '\0') {
        // An empty message stands for a compile that is cancelled with a log line only, without a
        // box to answer.
        EXPECT_TRUE(messages_.empty());
    } else {
        ASSERT_EQ(1u, messages_.size());
        EXPECT_EQ(c.message, messages_[0].text);
    }
    // Outputs are removed when the compiler closes, so the folder is looked at only after this.
    compiler_.reset();
    EXPECT_FALSE(fs::exists(scratch_ / "main.obj"));
    EXPECT_FALSE(fs::exists(scratch_ / "main.lst"));
}

INSTANTIATE_TEST_SUITE_P(
    Compiles, CancelCases,
    ::testing::Values(
        CancelCase{"SourceMissing", {}, "File main.prg not found", "File main.prg not found\r\n"},
        CancelCase{"SourceEmpty", {{"main.prg", ""}}, "The source file is empty", "The source file is empty\r\n"},
        CancelCase{"FileIncludesItself",
                   {{"main.prg", " TAVO TST1\r\n INCLUDE main.prg\r\n"}},
                   "A file is included more than once", "A file is included more than once\r\n"},
        CancelCase{"SameNameInTwoFolders",
                   {{"main.prg", " INCLUDE a\\x.inc\r\n INCLUDE b\\x.inc\r\n"}, {"a/x.inc", " LD 1\r\n"},
                    {"b/x.inc", " LD 2\r\n"}},
                   "A file is included more than once", "Opening file"},
        CancelCase{"IncludeMissing",
                   {{"main.prg", " TAVO TST1\r\n include \"no such.inc\"\r\n"}},
                   "File no such.inc not found",
                   "main.prg(2) : Error 28: the included file cannot be opened\r\nFile no such.inc not found\r\n"},
        // A device never ends: it is refused before a byte is read.
        CancelCase{"IncludeOfADevice",
                   {{"main.prg", " TAVO TST1\r\n INCLUDE /dev/zero\r\n"}},
                   "File /dev/zero not found",
                   "main.prg(2) : Error 28: the included file cannot be opened\r\nFile /dev/zero not found\r\n"},
        CancelCase{"MoreTextsThanTheModelHolds",
                   {{"main.prg", " TAVO TST1\r\n LITE a\r\n LITE b\r\n LITE c\r\n LITE d\r\n"}}, "",
                   "Error 11: too many texts for the model\r\n"},
        CancelCase{"NoModelChosen", {{"main.prg", " LD 1\r\n"}}, "Unknown controller model",
                   "Unknown controller model\r\n"}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

class CompilerTest : public CompileFixture {};

// An object file is normally emptied in the first phase and removed after a failure. An empty
// source is turned down before that, so the result of an earlier good compile survives.
TEST_F(CompilerTest, EmptySourceLeavesAnOldObjectFileAlone) {
    WriteBytes(scratch_ / "main.obj", "OLD\r\n");
    WriteBytes(scratch_ / "main.prg", "");
    Compile("main.prg");
    compiler_.reset();
    EXPECT_EQ("OLD\r\n", ReadBytes(scratch_ / "main.obj"));
}

// The source has no extension but its folder has a dot. Cutting the whole path at its last dot
// would turn v1.2/plant into v1.obj, so only the file name may be looked at. The include is found
// beside the source, not in the scratch folder itself.
TEST_F(CompilerTest, OutputsGoBesideTheSourceInAFolderWithADot) {
    const fs::path source = WriteSource("v1.2/plant", {" TAVO TST1", " INCLUDE io.inc", " END"});
    WriteSource("v1.2/io.inc", {" LD 1"});
    Compile(source);
    EXPECT_TRUE(host_.succeeded) << host_.log;
    EXPECT_TRUE(fs::exists(scratch_ / "v1.2/plant.obj"));
    EXPECT_TRUE(fs::exists(scratch_ / "v1.2/plant.lst"));
    EXPECT_FALSE(fs::exists(scratch_ / "v1.obj"));
}

TEST_F(CompilerTest, ErrorInAnIncludedLineNamesThatFileAndLine) {
    WriteSource("main.prg", {" TAVO TST1", " INCLUDE first.inc", " END"});
    WriteSource("first.inc", {" LD 1", " INCLUDE second.inc", " LD 2"});
    WriteSource("second.inc", {" LD 3", " LD 999"});
    Compile("main.prg");
    // The log shows the source line and, right below it, the message. The line number counts
    // within second.inc, not within the expanded program, where LD 999 stands further down.
    EXPECT_NE(std::string::npos, host_.log.find(" LD 999\r\nsecond.inc(2) : Error 05")) << host_.log;
    // Nested includes stand where their include lines stand.
    const std::string listing = ReadBytes(scratch_ / "main.lst");
    // first.inc has its own include between LD 1 and LD 2, so LD 3 must come between the two in
    // the listing. The tab ties the first search to the start of the source text in a listing row.
    const std::size_t ld1 = listing.find("\t LD 1"), ld3 = listing.find(" LD 3"), ld2 = listing.find(" LD 2");
    EXPECT_LT(ld1, ld3);
    EXPECT_LT(ld3, ld2);
}

TEST_F(CompilerTest, FileNamesReadRightInTheLogAndTheListingAndIncludesAreFound) {
    // Names on disk are UTF-8; the log and the listing are Windows-1252, and
    // the source names its include in Windows-1252 too.
    struct Case {
        const char* diskName;  // UTF-8
        const char* shownName; // Windows-1252
        bool errorInInclude;
    };
    const Case cases[] = {
        {"Dep\xC3\xB3sito", "Dep\xF3sito", true},
        {"Wa\xC5\x82", "Wa?", false},  // a letter the code page lacks
    };
    for (const Case& c : cases) {
        const std::string disk = c.diskName, shown = c.shownName;
        WriteSource(disk + ".prg", {" TAVO TST1", " INCLUDE Tabla_\xF1.inc", " END"});
        // Written anew in each round, so the second one compiles without the error of the first.
        WriteSource("Tabla_\xC3\xB1.inc", {c.errorInInclude ? " LD 999" : " LD 1"});
        // The host collects its log over all compiles, so a fresh one is needed for each case. The
        // compiler of the round before is already closed and no longer uses it.
        host_ = ScriptedHost{};
        Compile(disk + ".prg");
        ASSERT_TRUE(host_.ended) << host_.log;
        EXPECT_EQ(host_.succeeded, !c.errorInInclude) << host_.log;
        // Joining an empty name adds the closing slash to the folder. The log names the opened
        // file with its full path, while the saving line below gives the bare name.
        EXPECT_NE(host_.log.find("Opening file " + (scratch_ / "").string() + shown + ".prg\r\n"), std::string::npos)
            << host_.log;
        EXPECT_NE(host_.log.find("Opening file " + (scratch_ / "").string() + "Tabla_\xF1.inc\r\n"), std::string::npos)
            << host_.log;
        EXPECT_NE(host_.log.find("Saving file " + shown + ".lst\r\n"), std::string::npos) << host_.log;
        if (c.errorInInclude) {
            EXPECT_NE(host_.log.find("Tabla_\xF1.inc(1) : Error 05"), std::string::npos) << host_.log;
        }
        const std::string listing = ReadBytes(scratch_ / (disk + ".lst"));
        // Both searches must stop at the same place: wherever the listing first shows the name,
        // the extension follows it.
        EXPECT_EQ(listing.find(shown + ".prg"), listing.find(shown)) << listing;
        EXPECT_NE(listing.find(shown + ".prg"), std::string::npos) << listing;
        // No UTF-8 lead byte anywhere: the listing is Windows-1252 throughout.
        EXPECT_EQ(listing.find_first_of("\xC3\xC5"), std::string::npos) << listing;
        compiler_.reset();
    }
}

TEST_F(CompilerTest, AModelDefinitionTheSettingsNameWithAnAccentIsFound) {
    // The settings hold the name in Windows-1252, the disk in UTF-8.
    const fs::path models = scratch_ / "models";
    fs::create_directory(models);
    // The accented e is C3 A9 on disk and E9 in the settings. No file has the name that the
    // settings hold byte for byte, so it is found only when the name is converted first.
    fs::copy_file(GoldenFolder() / "models" / "Tst1.def", models / "Tst1_\xC3\xA9.def");
    WriteModelTable({{"TST1|T1", "Test one", "Tst1_\xE9.def"}});
    WriteSource("main.prg", {" TAVO TST1", " LD 1", " END"});
    // The table was replaced above, before the settings are opened here. Compile() would take the
    // definitions from the golden folder, so the compiler is made by hand with the test's own
    // folder.
    MakeCompiler("main.prg", models);
    compiler_->RunToEnd();
    EXPECT_TRUE(host_.succeeded) << host_.log;
    EXPECT_TRUE(messages_.empty());
}

// Sparse files: the size is what counts, and they are never read.
TEST_F(CompilerTest, SourceOrIncludeLargerThanAnyProgramIsSaidToBeTooLarge) {
    const struct {
        const char* source;
        const char* message;
        const char* logLines;
    } cases[] = {
        {"huge.prg", "File huge.prg is too large", "Opening file WORK/huge.prg\r\nFile huge.prg is too large\r\n"},
        {"main.prg", "File huge.inc is too large",
         "main.prg(2) : Error 28: the included file cannot be opened\r\nFile huge.inc is too large\r\n"},
    };
    WriteSource("main.prg", {" TAVO TST1", " INCLUDE huge.inc", " END"});
    for (const char* huge : {"huge.prg", "huge.inc"}) {
        WriteBytes(scratch_ / huge, " LD 1\r\n");
        // Growing the file by its size alone puts it one byte over the limit without writing that
        // much data.
        fs::resize_file(scratch_ / huge, platform::kSourceFileLimit + 1);
    }
    for (const auto& c : cases) {
        // Log and messages of the first case would otherwise still be there and be counted in the
        // second.
        host_ = ScriptedHost();
        messages_.clear();
        Compile(c.source);
        EXPECT_TRUE(host_.ended) << c.source;
        EXPECT_FALSE(host_.succeeded) << c.source;
        ASSERT_EQ(1u, messages_.size()) << c.source;
        EXPECT_EQ(c.message, messages_[0].text);
        std::string log = host_.log;
        const std::string folder = scratch_.string() + "/";
        // The scratch folder changes with each run, so its name is replaced before the comparison.
        // Only the opening line of the first case needs it, and one replacement is enough.
        if (const std::size_t at = log.find(folder); at != std::string::npos) log.replace(at, folder.size(), "WORK/");
        EXPECT_NE(std::string::npos, log.find(c.logLines)) << log;
        EXPECT_TRUE(log.ends_with("Compile cancelled\r\n")) << log;
        compiler_.reset();
        fs::path object = scratch_ / c.source;
        EXPECT_FALSE(fs::exists(object.replace_extension(".obj"))) << c.source;
    }
}

TEST_F(CompilerTest, ObjectFileOfAFailedCompileIsRemovedWhenTheCompilerCloses) {
    WriteSource("main.prg", {" TAVO TST1", " LD 999"});
    Compile("main.prg");
    EXPECT_FALSE(host_.succeeded);
    // While the compiler is open, the object file still stands there after the failure; removing
    // it is left to the closing. The listing stays for good, as it shows what was wrong.
    EXPECT_TRUE(fs::exists(scratch_ / "main.obj"));  // created empty in the first phase
    compiler_.reset();
    EXPECT_FALSE(fs::exists(scratch_ / "main.obj"));
    EXPECT_TRUE(fs::exists(scratch_ / "main.lst"));
}

TEST_F(CompilerTest, ClosingBetweenPhasesRemovesBothOutputs) {
    WriteSource("main.prg", {" TAVO TST1", " END"});
    MakeCompiler("main.prg");
    // RunPhase does one phase and returns the one to do next, which lets the test stop in the
    // middle as a user closing the window would.
    ASSERT_EQ(Phase::ExpandIncludes, compiler_->RunPhase(Phase::OpenSource));
    ASSERT_EQ(Phase::SelectModel, compiler_->RunPhase(Phase::ExpandIncludes));
    EXPECT_TRUE(fs::exists(scratch_ / "main.lst"));
    compiler_.reset();
    EXPECT_FALSE(fs::exists(scratch_ / "main.obj"));
    EXPECT_FALSE(fs::exists(scratch_ / "main.lst"));
    // Closing half way is not an end of the compile, so the host hears of neither success nor
    // failure.
    EXPECT_FALSE(host_.ended);
}

// An output the compiler cannot write whole fails the compile and is not left behind.
class UnwritableOutput : public CompileFixture, public ::testing::WithParamInterface<const char*> {};

// Runs once with the listing blocked and once with the object file. The obstacle is put in place
// after the first phase, because a blocked object path would otherwise already cancel the compile
// at its start.
TEST_P(UnwritableOutput, FailsTheCompileAndLeavesNoFile) {
    const std::string blocked = GetParam();
    WriteSource("main.prg", {" TAVO TST1", " END"});
    MakeCompiler("main.prg");
    std::optional<Phase> next = compiler_->RunPhase(Phase::OpenSource);
    // A folder in the output's place makes the final rename fail.
    fs::remove(scratch_ / blocked);
    fs::create_directory(scratch_ / blocked);
    while (next) next = compiler_->RunPhase(*next);
    EXPECT_TRUE(host_.ended);
    EXPECT_FALSE(host_.succeeded);
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("File " + blocked + " cannot be written", messages_[0].text);
    // The closing line with its count of errors must not appear, since it would make the failed
    // compile look like a good one.
    EXPECT_EQ(std::string::npos, host_.log.find("0 errors")) << host_.log;
    compiler_.reset();
    // Asks for a regular file because, in the run for main.obj, the test's own folder still has
    // that name.
    EXPECT_FALSE(fs::is_regular_file(scratch_ / "main.obj"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, UnwritableOutput, ::testing::Values("main.lst", "main.obj"));

// Here the folder is in place before the first phase, which already has to create the object file.
// The compile is therefore cancelled at once, with the same message as a failure at the final
// write.
TEST_F(CompilerTest, ObjectPathTakenByAFolderCancelsAtTheStart) {
    WriteSource("main.prg", {" TAVO TST1", " END"});
    fs::create_directory(scratch_ / "main.obj");
    Compile("main.prg");
    ASSERT_EQ(1u, messages_.size());
    EXPECT_EQ("File main.obj cannot be written", messages_[0].text);
    EXPECT_TRUE(host_.log.ends_with("Compile cancelled\r\n"));
}

}  // namespace
}  // namespace tavo::compiler::testing
