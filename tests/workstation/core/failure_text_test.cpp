// Failures worded in the user's language where they are shown.
#include "workstation/core/failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/folders.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

// The cause of a file failure, by the system's number, in the designed
// Spanish (Windows-1252) and in the shipped English.
TEST(FailureTextTest, AFileFailureSaysWhyAndNamesTheFile) {
    struct Case {
        int error;
        const char* spanish;
        const char* english;
    };
    const Case cases[] = {
        {ENOENT, "No se encuentra el fichero /p/a.prg", "File not found: /p/a.prg"},
        {ENOTDIR, "No se encuentra el fichero /p/a.prg", "File not found: /p/a.prg"},
        {53, "No se encuentra el fichero /p/a.prg", "File not found: /p/a.prg"},  // a window set's missing file
        {EACCES, "No tiene permiso para usar el fichero /p/a.prg", "No permission to use the file /p/a.prg"},
        {EPERM, "No tiene permiso para usar el fichero /p/a.prg", "No permission to use the file /p/a.prg"},
        {EROFS, "No tiene permiso para usar el fichero /p/a.prg", "No permission to use the file /p/a.prg"},
        {ENOSPC, "El disco est\xE1 lleno: no cabe el fichero /p/a.prg", "The disk is full: no room for the file /p/a.prg"},
        {EDQUOT, "El disco est\xE1 lleno: no cabe el fichero /p/a.prg", "The disk is full: no room for the file /p/a.prg"},
        {EISDIR, "Error en el fichero /p/a.prg (c\xF3" "digo 21)", "Error with the file /p/a.prg (code 21)"},
        {EIO, "Error en el fichero /p/a.prg (c\xF3" "digo 5)", "Error with the file /p/a.prg (code 5)"},
    };
    const MessageLabels spanish;
    MessageLabels english;
    ASSERT_TRUE(ApplyLanguageToMessages(platform::JoinPath(platform::ProgramFolder(), "TAVOvisualEn.LNG"), english));
    for (const Case& c : cases) {
        // The platform's own English text is the key; it never reaches the user.
        const platform::Result failure = platform::Result::Fail("Cannot read /p/a.prg: whatever", c.error, "/p/a.prg");
        EXPECT_EQ(FileFailureText(failure, spanish), c.spanish) << c.error;
        EXPECT_EQ(FileFailureText(failure, english), c.english) << c.error;
    }
}

TEST(FailureTextTest, AKeyedFailureIsWordedAndAWordedOneShownAsItIs) {
    const MessageLabels labels;
    EXPECT_EQ(FailureText(platform::Result::Fail("LblPuertoNumeroNoValido", 380, "100"), labels),
              "N\xFAmero de puerto no v\xE1lido: 100");
    EXPECT_EQ(FailureText(platform::Result::Fail("LblPuertoCerrado", 8012), labels), "El puerto no est\xE1 abierto");
    EXPECT_EQ(FailureText(platform::Result::Fail("Texto ya escrito", 1, "detalle"), labels), "Texto ya escrito");
}

}  // namespace
}  // namespace tavo::core
