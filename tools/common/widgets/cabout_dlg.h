#pragma once
// A tool's about box: its icon and its version line from the language file.
#include <QDialog>
#include <QIcon>

namespace tavo::tools {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `versionControlId`: the version line's control in this tool.
    CAboutDlg(const QIcon& icon, const char* versionControlId, QWidget* parent = nullptr);
    ~CAboutDlg() override;
};

}  // namespace tavo::tools
