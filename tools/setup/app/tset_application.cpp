/*
 * Starts the tool, runs its dialog and turns the outcome into an exit code. RunTset opens the
 * settings first, since they name the language file, and loads that file before the dialog, whose
 * texts come from it. Without a language file the program ends before any dialog appears.
 */
#include "tools/setup/app/tset_application.h"

#include <QApplication>

#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/qt_translations.h"
#include "tools/common/language_table.h"
#include "tools/common/tool_exit.h"
#include "tools/setup/app/ctsetup_dlg.h"

namespace tavo::setup {

// Takes the first argument that is neither empty nor an option, without its surrounding quotes:
// from -x and "a b.dat" it returns a b.dat. Later arguments are ignored, and the result is empty
// when none fits.
std::string SetupFileArgument(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            return argument.substr(1, argument.size() - 2);
        return argument;
    }
    return {};
}

int RunTset(int argc, char** argv) {
    // Settings go by the program's own name, so a renamed copy keeps its own.
    const std::string program = platform::ProgramName("TSET");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(program));
    platform::InstallQtMessageBoxes();
    // With an argc of 0 there is no program name to skip, and the range stays empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    platform::SettingsStore settings(program);
    // COM numbers name the devices set in this program's own settings.
    platform::SetSettingsProgram(program);
    // The settings name the file in their own code page.
    const std::string languageFile =
        platform::FileSystemName(settings.GetString("Settings", "FicheroIdioma", "Tset.lng"));
    if (!tools::LoadLanguageFile(languageFile)) return tools::kExitFailed;
    platform::InstallQtTranslations(languageFile);
    tools::ToolJob job = tools::ToolJob::Failed;
    {
        // This block ends the dialog, then the library it was given, before the language table is
        // freed. The job is copied out while the dialog still exists.
        platform::SharedStateLibrary library;
        CTSetupDlg dialog(settings, library, SetupFileArgument(arguments), program);
        dialog.exec();
        job = dialog.Job();
    }
    tools::FreeLanguageFile();
    return tools::ToolExitStatus(job);
}

}  // namespace tavo::setup
