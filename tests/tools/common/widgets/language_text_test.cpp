// The number checks' prompts: the language file's Windows-1252 text with the
// bounds filled in, or the built-in text when the file has no such key.
#include "tools/common/widgets/language_text.h"

#include "tests/tools/common/widgets/tool_dialogs_fixture.h"

namespace tavo::tools {
namespace {

using LanguagePromptTest = ToolDialogsTest;

TEST_F(LanguagePromptTest, TakesTheLanguageFileTextElseTheBuiltInOne) {
    EXPECT_EQ(LanguagePrompt("Avanzado.Error.Numero.", "Enter a number from %1 to %2.", 0.25, 10),
              QString::fromUtf8("Introduzca un número entre 0.25 y 10."));
    EXPECT_EQ(LanguagePrompt("Avanzado.Error.NoNumero.", "Enter a number."), QString::fromUtf8("Introduzca un número."));
    // A language file from before the key.
    EXPECT_EQ(LanguagePrompt("Avanzado.Error.Entero.", "Enter a whole number from %1 to %2.", 10, 300),
              "Enter a whole number from 10 to 300.");
    EXPECT_EQ(LanguagePrompt("Avanzado.Error.NoEntero.", "Introduzca un número entero."),
              QString::fromUtf8("Introduzca un número entero."));
}

}  // namespace
}  // namespace tavo::tools
