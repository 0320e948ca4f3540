/*
 * Turns the process arguments into loader options, prepares settings, model table and language
 * texts, and runs the loader dialog as the whole program. RunTsend keeps this order because the
 * dialog is built from what was prepared before it; the dialog's job then becomes the exit status.
 * If the language file fails to load, no dialog opens and the run fails.
 */
#include "tools/loader/app/tsend_application.h"

#include <QApplication>

#include "platform/folders.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/qt_translations.h"
#include "tools/common/language_table.h"
#include "tools/common/tool_exit.h"
#include "tools/loader/app/ctsend_dlg.h"
#include "tools/loader/target_table.h"

namespace tavo::loader {

LoaderCommandLine ParseLoaderCommandLine(const std::vector<std::string>& arguments) {
    LoaderCommandLine line;
    bool fileSeen = false;
    for (const std::string& argument : arguments) {
        if (argument.empty()) continue;
        // Exactly two characters: "/c" sets the option, "/x" is skipped, and "/home/a.obj" goes on
        // to be the program path.
        if (argument.front() == '/' && argument.size() == 2) {
            // On Linux "/x" could be a path; only the one-letter flag is taken as one.
            if (argument[1] == 'c') line.storedLinkOption = true;
            continue;
        }
        if (argument.front() == '-') {
            if (argument.substr(1) == "c") line.storedLinkOption = true;
            continue;
        }
        // The first path wins, even if nothing is left of it after unquoting; flags behind it
        // still count.
        if (fileSeen) continue;
        fileSeen = true;
        line.programPath = argument;
        // The size test keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
            line.programPath = argument.substr(1, argument.size() - 2);
        }
    }
    return line;
}

int RunTsend(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TSEND");
    platform::InstallQtMessageBoxes();
    // Copied after QApplication has removed the options it knows from argc and argv; with argc 0
    // the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    const std::string program = platform::ProgramName("TSEND");
    platform::SettingsStore settings(program);
    // COM numbers name the devices set in this program's own settings.
    platform::SetSettingsProgram(program);
    // A table that cannot be installed shows as the installation error.
    InstallTargetTable(settings, platform::JoinPath(platform::ProgramFolder(), "TsendModelos.ini"));
    const std::string languageFile = settings.GetString("Settings", "FicheroIdioma", "Tsend.lng");
    if (!tools::LoadLanguageFile(languageFile)) return tools::kExitFailed;
    platform::InstallQtTranslations(languageFile);
    tools::ToolJob job = tools::ToolJob::Failed;
    {
        // The inner scope destroys the dialog before the library it was given, and both before the
        // language texts are freed.
        const LoaderCommandLine line = ParseLoaderCommandLine(arguments);
        platform::SharedStateLibrary library;
        LoaderOptions options;
        options.programPath = line.programPath;
        options.storedLink = line.storedLinkOption;
        CTSendDlg dialog(settings, library, std::move(options));
        dialog.exec();
        job = dialog.Job();
    }
    tools::FreeLanguageFile();
    return tools::ToolExitStatus(job);
}

}  // namespace tavo::loader
