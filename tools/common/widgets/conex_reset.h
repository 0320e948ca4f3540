#pragma once
// Shown while the loader waits for the controller to be switched off and on:
// counts the boot requests sent and lets the user stop waiting. Created once
// and hidden; the loader shows it while it is in reset mode.
#include <QDialog>
#include <atomic>
#include <string>

class QLabel;

namespace tavo::tools {

class ConexReset : public QDialog {
    Q_OBJECT
public:
    explicit ConexReset(QWidget* parent = nullptr);
    ~ConexReset() override;

    // The number of boot requests sent, as shown.
    std::string ResetCount;
    // The owner's reset-mode flag, which the loader's worker reads; Cancel
    // clears it. Set by the owner after construction.
    std::atomic<bool>* ResetModeFlag = nullptr;

    // Moves ResetCount into its label. Called on the user-interface thread
    // (the worker posts it through the bridge).
    void ShowResetCount();

    // Cancel, Escape or the window's close box: ends the wait for the power
    // cycle and hides the window.
    void reject() override;

private:
    QLabel* count_;
};

}  // namespace tavo::tools
