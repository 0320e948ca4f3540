#pragma once
// The edit page (Dlg3): the setup's fields in tabs of ten, each a name and
// an edit box or a list of choices. Accepted values go straight into the
// setup image; restore puts back the image as it was read; print lists the
// whole setup on a printer or into a PDF file.
#include <array>
#include <optional>

#include "tools/setup/app/setup_page.h"
#include "tools/setup/setup_values.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTabBar;

namespace tavo::setup {

inline constexpr int kEditSlots = 10;

class EditPage : public SetupPage {
    Q_OBJECT
public:
    explicit EditPage(CTSetupDlg* dialog);

    void OnEnter() override;
    void OnJobResult(SetupJob job, bool ok) override;
    // Takes a fresh look at the setup: its texts from the cache or the controller.
    void RebuildEditPage();
    // Checks the edit box typed into last; false when its text was refused.
    bool CheckPendingField();
    void Restore();
    // Asks for a printer, then prints.
    void OnPrint();
    void PrintTo(QPrinter& printer);

    int CurrentTab() const { return currentTab_; }
    bool EntryInvalid() const { return entryInvalid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEmpty();
    void ShowFields();
    void FillEditTab();
    void OnTabChanged(int tab);
    void OnOptionChosen(int slot, int index);
    void SnapOption(int slot);
    bool CheckSlot(int slot);
    std::optional<SetupField> SlotField(int slot) const;

    QTabBar* tabs_;
    std::array<QLabel*, kEditSlots> labels_ {};
    std::array<QLineEdit*, kEditSlots> edits_ {};
    std::array<QComboBox*, kEditSlots> options_ {};
    QPushButton* restore_;
    QPushButton* print_;
    int currentTab_ = 0;
    int pendingField_ = -1;
    bool entryInvalid_ = false;
    bool checking_ = false;
    bool filling_ = false;
};

}  // namespace tavo::setup
