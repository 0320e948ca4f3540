#pragma once
// The loader's link-settings dialog: three pages in a tab control, the
// serial line and peripheral, the modem, the retries and time-outs. It
// edits a copy of the settings and hands them back only after OK.
#include <QDialog>
#include <optional>

#include "tools/common/widgets/retry_edits.h"
#include "tools/loader/link_settings.h"
#include "tools/loader/target_table.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tavo::loader {

class CDConfig : public QDialog {
    Q_OBJECT
public:
    CDConfig(const LinkSettings& link, const LoaderSettings& defaults, QWidget* parent = nullptr);
    ~CDConfig() override;

    // The values entered; meaningful after OK.
    const LinkSettings& Values() const { return values_; }

    void accept() override;

    // The peripheral text as the user left it: "--", or 0 to 99 rewritten
    // without leading zeros; nothing for anything else.
    static std::optional<QString> CheckPeripheral(const QString& text);

private:
    QWidget* SerialPage();
    QWidget* ModemPage();
    QWidget* RetriesPage();
    void OnPeripheralLeft();
    void OnModemToggled(bool on);
    void OnTabChanged(int index);
    // The first page whose entries are not valid, after saying why; -1 when
    // all are, with the retries page's values in retryValues_.
    int InvalidPage();
    // Shows `page` with the whole of `edit` selected for retyping.
    void FocusEntry(QLineEdit* edit, int page);

    LinkSettings values_;
    LoaderSettings defaults_;
    QTabWidget* tabs_;
    int shownTab_ = 0;
    bool checking_ = false;
    QLineEdit* peripheral_;
    QComboBox* baud_;
    QComboBox* parity_;
    QComboBox* byteSize_;
    QComboBox* stopBits_;
    QComboBox* port_;
    QCheckBox* modem_;
    QGroupBox* modemBox_;
    QLineEdit* number_;
    QRadioButton* tone_;
    QRadioButton* pulse_;
    QLineEdit* init_;
    QCheckBox* pin_;
    QList<QWidget*> modemControls_;
    QLineEdit* retries_;
    QLineEdit* replySeconds_;
    QLineEdit* callSeconds_;
    std::optional<tools::RetryEdits> retryEdits_;
    tools::RetryValues retryValues_;
};

}  // namespace tavo::loader
