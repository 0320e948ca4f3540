#pragma once
// The pages of the setup tool, in tree-parameter order: 0 and 6 texts,
// 1 load and 4 save a setup file, 2 read and 5 write the controller's
// setup, 3 edit, 7 version, 8 clock, 9 restart, 10 link, 11 erase.
#include <QString>
#include <array>
#include <string>

#include "platform/settings_store.h"
#include "tools/setup/app/setup_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tavo::setup {

class CTSetupDlg;

std::array<SetupPage*, 12> MakeSetupPages(CTSetupDlg* dialog, platform::SettingsStore& settings,
                                          const std::string& commandLineFile);

// A static text from the language table, named by its control.
QLabel* PageStatic(QWidget* parent, const char* key, const char* id);

// A page with one text only (the roots of the tree), or one whose
// operations this tool does not offer yet.
class TextPage : public SetupPage {
    Q_OBJECT
public:
    TextPage(CTSetupDlg* dialog, int index, const char* objectName, const char* key, const char* id);
};

// The properties of a setup (version, size, entries, date) under a group
// box, greyed until there is something to show.
class SetupProperties {
public:
    SetupProperties(QWidget* parent, const char* prefix);
    void Show(const QString& title, const SetupState& setup);
    void Grey();
    QGroupBox* Group() const { return group_; }

private:
    QGroupBox* group_;
    std::array<QLabel*, 4> labels_ {};
    std::array<QLabel*, 4> values_ {};
};

// The recent-file list of a file page, kept in the settings.
class RecentFiles {
public:
    RecentFiles(platform::SettingsStore& settings, const char* prefix, QComboBox* box);
    void Promote(const std::string& path);
    void Save();

private:
    platform::SettingsStore& settings_;
    std::string prefix_;
    QComboBox* box_;
    std::vector<std::string> entries_;
};

}  // namespace tavo::setup
