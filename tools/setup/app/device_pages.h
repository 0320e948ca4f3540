#pragma once
// The pages that talk to the controller through the worker: read and write
// its setup, its version, its clock, a restart.
#include <QTimer>
#include <array>
#include <memory>

#include "tools/setup/app/setup_pages.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace tavo::setup {

// Peripheral, port and line settings as Dlg2 and Dlg5 show them.
class LinkDisplay {
public:
    LinkDisplay(QWidget* parent, const char* prefix, QVBoxLayout* layout);
    void Refresh(const CTSetupDlg& dialog);

private:
    std::array<QLabel*, 3> values_ {};
};

// "%li,%s,%i,%i": baud rate, parity name, data bits, stop bits.
QString LineSettingsText(const SetupSettings& s, const QString& parityName);

class ReadPage : public SetupPage {
    Q_OBJECT
public:
    explicit ReadPage(CTSetupDlg* dialog);
    ~ReadPage() override;
    void Read();
    void OnJobResult(SetupJob job, bool ok) override;
    void OnEnter() override;
    void RefreshLinkDisplay() override;

private:
    std::unique_ptr<LinkDisplay> link_;
    std::unique_ptr<SetupProperties> properties_;
};

class WritePage : public SetupPage {
    Q_OBJECT
public:
    explicit WritePage(CTSetupDlg* dialog);
    ~WritePage() override;
    void Write();
    void OnJobResult(SetupJob job, bool ok) override;
    void RefreshLinkDisplay() override;

private:
    void ClearResult();
    std::unique_ptr<LinkDisplay> link_;
    QGroupBox* properties_;
    QLabel* result_;
};

class VersionPage : public SetupPage {
    Q_OBJECT
public:
    explicit VersionPage(CTSetupDlg* dialog);
    void Ask();
    void OnJobResult(SetupJob job, bool ok) override;

private:
    std::array<QLabel*, 6> controls_ {};  // 1077, 1043, 1079, then 1078, 1047, 1080
};

class ClockPage : public SetupPage {
    Q_OBJECT
public:
    explicit ClockPage(CTSetupDlg* dialog);
    // One tick of the page's clock: the PC's time, then the controller's.
    void Tick();
    void Send();
    void OnJobResult(SetupJob job, bool ok) override;
    void OnEnter() override;

private:
    void EnableDevice(bool on);
    QTimer timer_;
    QCheckBox* show_;
    std::array<QLineEdit*, 4> boxes_ {};  // device time, device date, PC time, PC date
    std::array<QLabel*, 2> deviceLabels_ {};
};

class ResetPage : public SetupPage {
    Q_OBJECT
public:
    explicit ResetPage(CTSetupDlg* dialog);
    void Reset();

private:
    std::array<QRadioButton*, 3> kinds_ {};
};

}  // namespace tavo::setup
