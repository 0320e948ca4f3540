#include "tools/compiler/app/tcomp_application.h"

#include <QApplication>

#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/qt_translations.h"
#include "tools/common/language_table.h"
#include "tools/common/tool_exit.h"
#include "tools/compiler/app/ctcomp_dlg.h"
#include "tools/compiler/model_table.h"

namespace tavo::compiler {

std::string SourceArgument(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        // A caller that still quotes the path as a command line would.
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
            return argument.substr(1, argument.size() - 2);
        }
        return argument;
    }
    return {};
}

int RunTcomp(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TCOMP");
    platform::InstallQtMessageBoxes();

    // QApplication has taken its own options out of argv by now.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    // Settings go by the program's own name, so a renamed copy keeps its own.
    platform::SettingsStore settings(platform::ProgramName("TCOMP"));
    // A table that cannot be installed shows when a compile looks for it.
    InstallModelTable(settings, platform::JoinPath(platform::ProgramFolder(), "TCOMP.ini"));
    // The settings name the file in their own code page.
    const std::string languageFile =
        platform::FileSystemName(settings.GetString("Settings", "FicheroIdioma", "Tcomp.lng"));
    if (!tools::LoadLanguageFile(languageFile)) return tools::kExitFailed;
    platform::InstallQtTranslations(languageFile);
    tools::ToolJob job = tools::ToolJob::Failed;
    {
        platform::SharedStateLibrary library;
        CTCompDlgOptions options;
        options.sourcePath = SourceArgument(arguments);
        options.programFolder = platform::ProgramFolder();
        CTCompDlg dialog(settings, library, std::move(options));
        dialog.exec();
        job = dialog.Job();
    }
    tools::FreeLanguageFile();
    return tools::ToolExitStatus(job);
}

}  // namespace tavo::compiler
