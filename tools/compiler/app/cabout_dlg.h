#pragma once
// The compiler's about box: its icon and version line.
#include <QDialog>

namespace tavo::compiler {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;
};

}  // namespace tavo::compiler
