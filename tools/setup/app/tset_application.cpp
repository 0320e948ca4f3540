#include "tools/setup/app/tset_application.h"

#include <QApplication>

#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "platform/widgets/qt_message_boxes.h"
#include "tools/common/language_table.h"
#include "tools/setup/app/ctsetup_dlg.h"

namespace tavo::setup {

std::string SetupFileArgument(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
            return argument.substr(1, argument.size() - 2);
        return argument;
    }
    return {};
}

std::string OwnProgramName(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name.empty() ? "TSET" : name;
}

int RunTset(int argc, char** argv) {
    const std::string program = OwnProgramName(argc > 0 ? argv[0] : nullptr);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(program));
    platform::InstallQtMessageBoxes();
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

    platform::SettingsStore settings(program);
    if (!tools::LoadLanguageFile(settings.GetString("Settings", "FicheroIdioma", "Tset.lng"))) return 0;
    {
        platform::SharedStateLibrary library;
        CTSetupDlg dialog(settings, library, SetupFileArgument(arguments), program);
        dialog.exec();
    }
    tools::FreeLanguageFile();
    return 0;
}

}  // namespace tavo::setup
