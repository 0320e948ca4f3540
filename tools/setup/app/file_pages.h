#pragma once
// The file pages: load a setup file into the tool (Dlg1) and save the setup
// in hand into one (Dlg4), each with its list of recent files.
#include <memory>
#include <string>

#include "tools/setup/app/setup_pages.h"

namespace tavo::setup {

class LoadPage : public SetupPage {
    Q_OBJECT
public:
    LoadPage(CTSetupDlg* dialog, platform::SettingsStore& settings, const std::string& commandLineFile);
    ~LoadPage() override;

    void Browse();
    // Opens the path in the box; false when it could not be read.
    bool Open();
    void OnEnter() override;
    // Whether the setup file given on the command line was read.
    bool CommandLineFileRead() const { return commandLineFileRead_; }

private:
    QComboBox* box_;
    bool commandLineFileRead_ = false;
    std::unique_ptr<SetupProperties> properties_;
    std::unique_ptr<RecentFiles> recent_;
};

class SavePage : public SetupPage {
    Q_OBJECT
public:
    SavePage(CTSetupDlg* dialog, platform::SettingsStore& settings);
    ~SavePage() override;

    void Browse();
    // Saves to the path in the box.
    void Save();

private:
    void ClearResult();

    QComboBox* box_;
    QGroupBox* properties_;
    QLabel* result_;
    std::unique_ptr<RecentFiles> recent_;
};

// The file dialogs of both pages: "Setup Files (*.str)" first.
QString SetupFileFilter();

}  // namespace tavo::setup
