/*
 * Checks how a window's captions and tool tips become language file lines, and how such a list is
 * appended to a file. One sample window goes through LanguageDumpText, whose exact bytes are
 * compared, and through AppendLanguageDump, whose file is then read back as bytes and through
 * core::ReadLanguageLines.
 */
#include "workstation/shell/language_dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "workstation/core/language_file.h"

namespace tavo::shell {
namespace {

// Each control is a name, a caption and a tool tip. An absent caption gives no line (TimRefresco),
// while an empty one gives a line with nothing after the arrow (LblVacia). An empty tool tip gives
// no line, as BBuscarReemplazarAhora shows.
std::vector<DumpWindow> Editor() {
    DumpWindow editor;
    editor.name = "FrmEditor";
    editor.caption = "/home/tec/Prg/lamp.prg";
    editor.controls = {
        {"BBuscarReemplazarAhora", std::string("&Ahora"), std::string()},
        {"ChkPalabraCompleta", std::string("Buscar palabra completa"), std::string("Solo palabras enteras")},
        {"Lbl(2)", std::string("Dos\r\nl\xEDneas"), std::nullopt},
        {"LblVacia", std::string(), std::nullopt},
        {"TimRefresco", std::nullopt, std::nullopt},
        {"BTexto", std::string("Uno\\nDos"), std::string("Tip\nsplit")},
    };
    return {editor};
}

// A CR LF pair and a lone LF both become one backslash and n. The caption of BTexto already holds
// those two characters and passes unchanged, so the dump does not tell them from a real line
// break.
TEST(LanguageDumpTest, OneLinePerCaptionAndToolTipWithLineBreaksWrittenAsBackslashN) {
    EXPECT_EQ(LanguageDumpText(Editor()),
              "FrmEditor.->/home/tec/Prg/lamp.prg\r\n"
              "FrmEditor.BBuscarReemplazarAhora->&Ahora\r\n"
              "FrmEditor.ChkPalabraCompleta->Buscar palabra completa\r\n"
              "FrmEditor.ChkPalabraCompleta->Solo palabras enteras$TP\r\n"
              "FrmEditor.Lbl(2)->Dos\\nl\xEDneas\r\n"
              "FrmEditor.LblVacia->\r\n"
              "FrmEditor.BTexto->Uno\\nDos\r\n"
              "FrmEditor.BTexto->Tip\\nsplit$TP\r\n");
}

class LanguageDumpFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_dump_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process number may have left, since the
        // appending tests depend on the file's starting content.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "TAVOvisualSpanish.LNG").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(LanguageDumpFileTest, TwoDumpsAppendTwoListsThatReadBackAsTheTexts) {
    ASSERT_TRUE(platform::WriteFileAtomic(path_, "Kept.->earlier\r\n"));
    ASSERT_TRUE(AppendLanguageDump(path_, Editor()));
    ASSERT_TRUE(AppendLanguageDump(path_, Editor()));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path_, bytes, platform::kDefinitionFileLimit));
    const std::string once = LanguageDumpText(Editor());
    EXPECT_EQ(bytes, "Kept.->earlier\r\n" + once + once);

    // Read as a language file, the two-line caption comes back as one text
    // with its line break, and the tool tip as a tool tip.
    const core::LanguageLines lines = core::ReadLanguageLines(bytes, "FrmEditor");
    ASSERT_TRUE(lines.error);
    // Each dump has 8 lines, so two give 16; the line of the window Kept is not counted for
    // FrmEditor. The order is that of the dump: 0 is the window caption, 3 the tool tip of
    // ChkPalabraCompleta, 4 the caption of Lbl(2).
    ASSERT_EQ(lines.assignments.size(), 16u);
    const core::LanguageAssignment& twoLines = lines.assignments[4];
    EXPECT_EQ(twoLines.control, "Lbl");
    EXPECT_EQ(twoLines.index, 2);
    EXPECT_EQ(twoLines.text, "Dos\r\nl\xEDneas");
    EXPECT_EQ(lines.assignments[3].target, core::LanguageTarget::ToolTip);
    EXPECT_EQ(lines.assignments[3].text, "Solo palabras enteras");
}

TEST_F(LanguageDumpFileTest, AFileThatCannotBeOpenedIsReportedAndNothingIsWritten) {
    // A folder where the file should be: no one can open it for appending.
    std::filesystem::create_directories(path_);
    const platform::Result written = AppendLanguageDump(path_, Editor());
    ASSERT_FALSE(written);
    EXPECT_NE(written.key.find(path_), std::string::npos) << written.key;
    // The path is a folder here, so being empty shows that the failed call left nothing inside it.
    EXPECT_TRUE(std::filesystem::is_empty(path_));
}

}  // namespace
}  // namespace tavo::shell
