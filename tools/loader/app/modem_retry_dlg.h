#pragma once
// Asks, after a modem call failed, whether to call again or give up the
// load. The message says why the call failed.
#include <QDialog>
#include <string>

#include "tools/loader/loader_view.h"

class QLabel;

namespace tavo::loader {

class ModemRetryDlg : public QDialog {
    Q_OBJECT
public:
    explicit ModemRetryDlg(const std::string& retryMessage, QWidget* parent = nullptr);
    ~ModemRetryDlg() override;

    // The text shown in label 1039 (Windows-1252 bytes).
    std::string RetryMessage;
};

// Shows the dialog modally: OK tries again, anything else gives up.
ModemRetryAnswer AskModemRetry(const std::string& message, QWidget* parent);

}  // namespace tavo::loader
