/*
 * Builds the setup tool's pages and the pieces they share: labels filled from the language table,
 * a box with a setup's properties, and a recent-file list. RecentFiles loads five names from the
 * settings when constructed, keeps its list and its combo box in step on Promote, and writes the
 * names back only when Save is called.
 */
#include "tools/setup/app/setup_pages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt_text.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/ctsetup_dlg.h"
#include "tools/setup/app/device_pages.h"
#include "tools/setup/app/edit_page.h"
#include "tools/setup/app/file_pages.h"
#include "tools/setup/app/link_page.h"
#include "tools/setup/setup_files.h"

namespace tavo::setup {

QLabel* PageStatic(QWidget* parent, const char* key, const char* id) {
    auto* label = new QLabel(tools::LanguageQText(key), parent);
    label->setObjectName(id);
    label->setWordWrap(true);
    return label;
}

TextPage::TextPage(CTSetupDlg* dialog, int index, const char* objectName, const char* key, const char* id)
    : SetupPage(dialog, index, objectName) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageStatic(this, key, id));
    layout->addStretch(1);
}

// The prefix selects the page's own texts in the language table. Captions are named 1043 to 1046
// and values 1047 to 1050, so row 2 holds 1045 and 1049.
SetupProperties::SetupProperties(QWidget* parent, const char* prefix) {
    const std::string p = prefix;
    group_ = new QGroupBox(tools::LanguageQText(p + ".STATIC_PROP."), parent);
    group_->setObjectName("1042");
    auto* grid = new QGridLayout(group_);
    const char* keys[] = {".STATIC_TXT_VER.", ".STATIC_TXT_TAM.", ".STATIC_TXT_NUM.", ".STATIC_TXT_DATE."};
    for (int i = 0; i < 4; ++i) {
        labels_[static_cast<std::size_t>(i)] = new QLabel(tools::LanguageQText(p + keys[i]), group_);
        labels_[static_cast<std::size_t>(i)]->setObjectName(QString::number(1043 + i));
        values_[static_cast<std::size_t>(i)] = new QLabel(group_);
        values_[static_cast<std::size_t>(i)]->setObjectName(QString::number(1047 + i));
        grid->addWidget(labels_[static_cast<std::size_t>(i)], i, 0);
        grid->addWidget(values_[static_cast<std::size_t>(i)], i, 1);
    }
    grid->setColumnStretch(1, 1);
    Grey();
}

// Values go in the same order as the captions set up by the constructor; changing one order means
// changing the other. The date is shown as the text already held in the setup.
void SetupProperties::Show(const QString& title, const SetupState& setup) {
    group_->setTitle(title);
    values_[0]->setText(QString::fromStdString(setup.header.version));
    values_[1]->setText(QString("%1 Bytes").arg(setup.ImageSize()));
    values_[2]->setText(QString::number(setup.header.entryCount));
    values_[3]->setText(platform::ToQt(setup.sourceDate));
    group_->setEnabled(true);
}

// Disabling the group greys the labels inside it too. Their texts stay, so values shown earlier
// remain readable until the next Show.
void SetupProperties::Grey() { group_->setEnabled(false); }

RecentFiles::RecentFiles(platform::SettingsStore& settings, const char* prefix, QComboBox* box)
    : settings_(settings), prefix_(prefix), box_(box) {
    // Empty names get a row as well, so the box starts with five rows and row i matches
    // entries_[i]. Promote relies on that match.
    for (int i = 0; i < 5; ++i) {
        entries_.push_back(settings_.GetString("Settings", prefix_ + std::to_string(i)));
        box_->addItem(platform::FileNameToQt(entries_.back()));
    }
}

void RecentFiles::Promote(const std::string& path) {
    const auto found = std::find(entries_.begin(), entries_.end(), path);
    // Looked up before PromoteRecent reorders the list. A path that is not listed takes index 4,
    // so the oldest name is the one to go.
    const int index = found == entries_.end() ? 4 : static_cast<int>(found - entries_.begin());
    PromoteRecent(entries_, path);
    box_->insertItem(0, platform::FileNameToQt(path));
    // The insertion moved the old rows down by one. A path found at index 2 now sits at row 3,
    // which is removed; for a new path it is row 5. Either way five rows remain.
    box_->removeItem(index + 1);
    box_->setCurrentIndex(0);
}

void RecentFiles::Save() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        settings_.SetString("Settings", prefix_ + std::to_string(i), entries_[i]);
}

// The position in the array has to equal the index a page is built with, as with the text pages at
// 0 and 6. SetupPage starts a page without a parent widget, so the caller has to give it an owner.
std::array<SetupPage*, 12> MakeSetupPages(CTSetupDlg* dialog, platform::SettingsStore& settings,
                                          const std::string& commandLineFile) {
    return {
        new TextPage(dialog, 0, "Dlg0", "Dlg0.TEXTO.", "1051"),
        new LoadPage(dialog, settings, commandLineFile),
        new ReadPage(dialog),
        new EditPage(dialog),
        new SavePage(dialog, settings),
        new WritePage(dialog),
        new TextPage(dialog, 6, "Dlg6", "Dlg6.TEXTO.", "1075"),
        new VersionPage(dialog),
        new ClockPage(dialog),
        new ResetPage(dialog),
        new LinkPage(dialog),
        new ErasePage(dialog),
    };
}

}  // namespace tavo::setup
