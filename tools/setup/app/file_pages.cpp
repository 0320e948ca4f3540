/*
 * Lets the user pick a path, then reads a setup from it or writes the setup in hand to it. Both
 * pages are built alike, with a box of recent paths, a browse button and a button that acts on the
 * path. Browsing puts the chosen file into the box and then runs the same Open or Save as the
 * button. A success shows the setup's details or the result and promotes the path in the recent
 * list, which is saved when the page is destroyed. Each attempt resets the earlier result first,
 * so a failure leaves none on show.
 */
#include "tools/setup/app/file_pages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/ctsetup_dlg.h"
#include "tools/setup/setup_files.h"

namespace tavo::setup {
namespace {

// The parent given here is only the first one: FileBox moves the buttons into its group.
QPushButton* Button(QWidget* parent, const char* key, const char* id) {
    auto* button = new QPushButton(tools::LanguageQText(key), parent);
    button->setObjectName(id);
    return button;
}

// The recent paths and the buttons under one group box.
QComboBox* FileBox(QWidget* page, const char* groupKey, const char* groupId, const char* boxId, QPushButton* browse,
                   QPushButton* act, QVBoxLayout* layout) {
    auto* group = new QGroupBox(tools::LanguageQText(groupKey), page);
    group->setObjectName(groupId);
    auto* box = new QComboBox(group);
    box->setObjectName(boxId);
    box->setEditable(true);
    // The list is the recent files: Enter adds nothing to it.
    box->setInsertPolicy(QComboBox::NoInsert);
    auto* grid = new QGridLayout(group);
    grid->addWidget(box, 0, 0, 1, 3);
    // Adding a button to the group's layout makes the group its parent, so the buttons follow the
    // group when it is hidden, disabled or deleted.
    grid->addWidget(browse, 1, 1);
    grid->addWidget(act, 1, 2);
    // The empty first column takes the spare width and keeps the two buttons at the right.
    grid->setColumnStretch(0, 1);
    layout->addWidget(group);
    return box;
}

void PlainMessage(const char* key) { platform::ShowMessage(tools::LookupText(key)); }

}  // namespace

QString SetupFileFilter() { return "Setup Files (*.str);;All Files (*)"; }

LoadPage::LoadPage(CTSetupDlg* dialog, platform::SettingsStore& settings, const std::string& commandLineFile)
    : SetupPage(dialog, 1, "Dlg1") {
    auto* layout = new QVBoxLayout(this);
    auto* browse = Button(this, "Dlg1.BUTTON_EXAM.", "1012");
    auto* open = Button(this, "Dlg1.BUTTON_OPEN.", "1011");
    box_ = FileBox(this, "Dlg1.TEXTO.", "1037", "1052", browse, open, layout);
    properties_ = std::make_unique<SetupProperties>(this, "Dlg1");
    layout->addWidget(properties_->Group());
    layout->addStretch(1);
    // Works on box_, so it is made after FileBox. The load and save pages use different keys and
    // so keep separate lists.
    recent_ = std::make_unique<RecentFiles>(settings, "FicheroRead", box_);
    connect(browse, &QPushButton::clicked, this, &LoadPage::Browse);
    connect(open, &QPushButton::clicked, this, &LoadPage::Open);
    // Comes last because Open needs properties_ and recent_. It also reads into dialog_->Setup and
    // sets the status text, so the dialog must have both ready before it builds this page.
    if (!commandLineFile.empty()) {
        box_->setEditText(platform::FileNameToQt(commandLineFile));
        commandLineFileRead_ = Open();
    }
}

// The box still exists here: child widgets are deleted later, by the QWidget destructor.
LoadPage::~LoadPage() { recent_->Save(); }

void LoadPage::Browse() {
    QFileDialog files(this, QString(), QString(), SetupFileFilter());
    files.setObjectName("OpenSetup");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setDefaultSuffix("str");
    // A cancelled dialog leaves the box and the setup as they were.
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    box_->setEditText(files.selectedFiles().front());
    Open();
}

bool LoadPage::Open() {
    // Done before the read, so that a failure does not leave the details of an earlier file on
    // show.
    properties_->Grey();
    const std::string path = platform::FileNameFromQt(box_->currentText());
    dialog_->SetStatusText("Status.AbreSetupFile.");
    const bool read = ReadSetupFile(dialog_->Setup, path);
    dialog_->SetStatusText("Status.Ready.");
    if (!read) return false;
    properties_->Show(tools::LanguageQText("Dlg1.STATIC_PROP.") + " " + platform::ToQt(dialog_->Setup.sourceName),
                      dialog_->Setup);
    // A path gets here only after a good read, so a mistyped name does not enter the recent list.
    recent_->Promote(path);
    // The setup in hand has just been replaced, so the read page is marked as out of date.
    dialog_->ReadPageStale = true;
    return true;
}

// The flag works once: it resets the details on the next visit and is cleared, so later visits
// keep what Open has shown.
void LoadPage::OnEnter() {
    if (!dialog_->LoadPageStale) return;
    dialog_->LoadPageStale = false;
    properties_->Grey();
}

SavePage::SavePage(CTSetupDlg* dialog, platform::SettingsStore& settings) : SetupPage(dialog, 4, "Dlg4") {
    auto* layout = new QVBoxLayout(this);
    auto* browse = Button(this, "Dlg4.BUTTON_EXAM.", "1055");
    auto* save = Button(this, "Dlg4.BUTTON_SAVE.", "1056");
    box_ = FileBox(this, "Dlg4.TEXTO.", "1053", "1054", browse, save, layout);
    properties_ = new QGroupBox(tools::LanguageQText("Dlg4.STATIC_PROP."), this);
    properties_->setObjectName("1057");
    result_ = new QLabel(properties_);
    result_->setObjectName("1058");
    (new QVBoxLayout(properties_))->addWidget(result_);
    layout->addWidget(properties_);
    layout->addStretch(1);
    recent_ = std::make_unique<RecentFiles>(settings, "FicheroWrite", box_);
    connect(browse, &QPushButton::clicked, this, &SavePage::Browse);
    connect(save, &QPushButton::clicked, this, &SavePage::Save);
    // Gives the page its starting state, a disabled group with no result text.
    ClearResult();
}

SavePage::~SavePage() { recent_->Save(); }

void SavePage::ClearResult() {
    properties_->setEnabled(false);
    result_->clear();
}

void SavePage::Browse() {
    QFileDialog files(this, QString(), QString(), SetupFileFilter());
    files.setObjectName("SaveSetup");
    files.setOption(QFileDialog::DontUseNativeDialog);
    // The save itself asks before it replaces a file.
    files.setOption(QFileDialog::DontConfirmOverwrite);
    files.setAcceptMode(QFileDialog::AcceptSave);
    // A name chosen without an extension comes back from the dialog with ".str" added.
    files.setDefaultSuffix("str");
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    box_->setEditText(files.selectedFiles().front());
    Save();
}

void SavePage::Save() {
    const std::string typed = platform::FileNameFromQt(box_->currentText());
    if (typed.empty() || !dialog_->Setup.Loaded()) {
        // The missing setup is reported before the missing name: with neither in hand the message
        // is NoSetup, and NoNombre appears only when a setup is loaded.
        PlainMessage(typed.empty() && dialog_->Setup.Loaded() ? "Dlg4.Error.NoNombre." : "Dlg4.Error.NoSetup.");
        ClearResult();
        return;
    }
    const std::string path = SavePathFor(typed, dialog_->CacheFolder);
    // The box now shows the full path that the save uses, which may differ from what was typed.
    box_->setEditText(platform::FileNameToQt(path));
    // Clears the last success before the write, so that a failed save cannot be taken for a good
    // one.
    ClearResult();
    // A bare name goes into the cache folder, which may not exist yet.
    if (platform::ParentFolder(path) == dialog_->CacheFolder) (void)platform::EnsureFolder(dialog_->CacheFolder);
    dialog_->SetStatusText("Status.GuardaSetupFile.");
    const bool written = WriteSetupFile(dialog_->Setup, path);
    dialog_->SetStatusText("Status.Ready.");
    // After a failed write the result stays blank and the path is not promoted.
    if (!written) return;
    // Read after the write, so that the title shows the name that belongs to this save.
    properties_->setTitle(tools::LanguageQText("Dlg4.STATIC_PROP.") + " " + platform::ToQt(dialog_->Setup.savedName));
    properties_->setEnabled(true);
    result_->setText(tools::LanguageQText("Dlg4.SAVE_OK."));
    recent_->Promote(path);
}

}  // namespace tavo::setup
