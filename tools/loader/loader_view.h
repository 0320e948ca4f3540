#pragma once
// What the loader's worker needs of its dialog: the five value fields and
// the bar, the file, model and link-settings dialogs, the modem retry question, the power-cycle window
// and the end of the dialog. The widget layer implements it over the
// GuiBridge, so every call reaches the user-interface thread as a queued
// call (or a blocking one for the dialogs); the worker never touches a widget.
#include <optional>
#include <string>
#include <vector>

#include "tools/loader/link_settings.h"
#include "tools/loader/target_table.h"

namespace tavo::loader {

enum class LinkDialogEnd { Ok, Cancel, Other };
// The modem retry question's answers.
enum class ModemRetryAnswer { TryAgain = 6, GiveUp = 7 };

class LoaderView {
public:
    virtual ~LoaderView();

    virtual void ShowProgramPath(const std::string& path) = 0;  // 1001
    virtual void ShowProcess(const std::string& text) = 0;      // 1002
    virtual void ShowState(const std::string& text) = 0;        // 1003
    virtual void ShowTimeLeft(const std::string& text) = 0;     // 1004
    // The bar (0-1000) and the percent text (1005).
    virtual void ShowProgress(int permille, const std::string& percent) = 0;

    // The open-file dialog; nothing when the user cancelled it.
    virtual std::optional<std::string> ChooseProgramFile() = 0;
    // The model choice; nothing unless a listed model was chosen with OK.
    virtual std::optional<int> ChooseModel(const std::vector<TargetEntry>& table) = 0;
    // The link-settings dialog over `link`; with Ok the edited values are in it.
    virtual LinkDialogEnd EditLinkSettings(LinkSettings& link, const LoaderSettings& defaults) = 0;

    // Why the call failed and whether to try again (ModemRetryDlg).
    virtual ModemRetryAnswer AskModemRetry(const std::string& message) = 0;

    // The power-cycle window and its request count.
    virtual void ShowResetWindow(bool shown) = 0;
    virtual void ShowResetCount(const std::string& count) = 0;

    // The load is over: the dialog ends, accepted after a success.
    virtual void Finish(bool success) = 0;
};

}  // namespace tavo::loader
