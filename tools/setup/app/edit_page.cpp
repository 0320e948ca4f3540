/*
 * Shows the setup as tabs of ten slots and carries values between the widgets and the setup image.
 * A slot has a label, an edit box and a combo box, and its field decides which of the two boxes is
 * visible. A rebuild takes the texts from the cache, or queues a job whose result ends in
 * ShowFields or ShowEmpty. Typed text is parsed into the image when its box loses the focus or the
 * tab changes, while a choice from a list is stored at once. Code that changes tabs or lists sets
 * filling_ so that the handlers ignore it, and pendingField_ holds the slot typed into but not yet
 * accepted.
 */
#include "tools/setup/app/edit_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/checked_format.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/print_dialog.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/ctsetup_dlg.h"
#include "tools/setup/app/setup_printer.h"
#include "tools/setup/setup_cache.h"

namespace tavo::setup {
namespace {

// The three tables run in parallel: entry k names the widgets of row k. The numbers do not follow
// the row order everywhere (1025, 1027, 1026), so they cannot be computed from the slot.
constexpr const char* kLabelIds[kEditSlots] = {"1014", "1015", "1025", "1027", "1026",
                                               "1016", "1028", "1029", "1030", "1031"};
constexpr const char* kEditIds[kEditSlots] = {"1036", "1017", "1018", "1019", "1020",
                                              "1011", "1021", "1022", "1023", "1024"};
constexpr const char* kOptionIds[kEditSlots] = {"1032", "1033", "1034", "1035", "1037",
                                                "1038", "1039", "1040", "1041", "1042"};

// Tabs count from 0 but their captions from 1: tab 0 puts 1 into the caption's format text.
QString TabCaption(int tab) {
    return platform::ToQt(platform::FormatChecked(tools::LookupText("Dlg3.PAGINA."), {std::int64_t{tab + 1}}));
}

}  // namespace

EditPage::EditPage(CTSetupDlg* dialog) : SetupPage(dialog, 3, "Dlg3") {
    tabs_ = new QTabBar(this);
    tabs_->setObjectName("1008");
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int k = 0; k < kEditSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        labels_[i] = new QLabel(this);
        labels_[i]->setObjectName(kLabelIds[i]);
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(kEditIds[i]);
        // The filter reports when the box loses the focus, which is when its text is checked and
        // stored.
        edits_[i]->installEventFilter(this);
        options_[i] = new QComboBox(this);
        options_[i]->setObjectName(kOptionIds[i]);
        // An editable box can show blank text when no option is stored. Whatever the user types
        // into it is undone by SnapOption.
        options_[i]->setEditable(true);
        options_[i]->setInsertPolicy(QComboBox::NoInsert);
        grid->addWidget(labels_[i], k, 0);
        grid->addWidget(edits_[i], k, 1);
        // Shares the cell with the edit box, so FillEditTab must never leave both visible.
        grid->addWidget(options_[i], k, 1);
        // textEdited reports typing only, so the setText calls of FillEditTab do not mark a slot
        // as pending.
        connect(edits_[i], &QLineEdit::textEdited, this, [this, k] { pendingField_ = k; });
        // activated comes from the user's choice only, so selecting an item in code does not write
        // to the image.
        connect(options_[i], &QComboBox::activated, this, [this, k](int index) { OnOptionChosen(k, index); });
        // Unlike the two signals above, this one also fires for changes made in code, so
        // SnapOption has to look at filling_.
        connect(options_[i], &QComboBox::editTextChanged, this, [this, k] { SnapOption(k); });
    }
    grid->setColumnStretch(1, 1);
    restore_ = new QPushButton(tools::LanguageQText("Dlg3.RESTAURAR."), this);
    restore_->setObjectName("1009");
    print_ = new QPushButton(tools::LanguageQText("Dlg3.IMPRIMIR."), this);
    print_->setObjectName("1135");
    connect(restore_, &QPushButton::clicked, this, &EditPage::Restore);
    connect(print_, &QPushButton::clicked, this, &EditPage::OnPrint);
    connect(tabs_, &QTabBar::currentChanged, this, &EditPage::OnTabChanged);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restore_);
    buttons->addWidget(print_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    ShowEmpty();
}

// Without the stale flag the page comes back as it was left, with its tab and its unaccepted text.
void EditPage::OnEnter() {
    if (!dialog_->Setup.editPageStale) return;
    dialog_->Setup.editPageStale = false;
    RebuildEditPage();
}

void EditPage::ShowEmpty() {
    // Adding and removing tabs moves the current index, and OnTabChanged would otherwise act on a
    // half-built tab bar.
    filling_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(0);
    tabs_->addTab(TabCaption(0));
    filling_ = false;
    currentTab_ = 0;
    pendingField_ = -1;
    for (int k = 0; k < kEditSlots; ++k) {
        labels_[static_cast<std::size_t>(k)]->hide();
        edits_[static_cast<std::size_t>(k)]->hide();
        options_[static_cast<std::size_t>(k)]->hide();
    }
    restore_->setEnabled(false);
    print_->setEnabled(false);
}

void EditPage::RebuildEditPage() {
    ShowEmpty();
    if (!dialog_->Setup.Loaded()) return;
    filling_ = true;
    // Starts at 1 because ShowEmpty has already added tab 0: a count of 3 adds tabs 1 and 2,
    // captioned with 2 and 3.
    for (int t = 1; t < EditTabCount(dialog_->Setup.header.entryCount); ++t) tabs_->addTab(TabCaption(t));
    filling_ = false;
    // The first slot's label carries the loading notice until FillEditTab or ShowEmpty takes it
    // away.
    labels_[0]->setText(tools::LanguageQText("Dlg3.Cargando."));
    labels_[0]->show();
    dialog_->SetStatusText("Status.LeerLiterales.");
    // Both caches are tried even if the first one fails, so that each flag tells on its own
    // whether its texts are still wanted.
    dialog_->ReadLiteralsWanted = !LoadCachedLiterals(dialog_->Setup, dialog_->CacheFolder);
    dialog_->ReadDescriptionsWanted = !LoadCachedDescriptions(dialog_->Setup, dialog_->CacheFolder);
    if (!dialog_->ReadLiteralsWanted && !dialog_->ReadDescriptionsWanted) {
        dialog_->SetStatusText("Status.Ready.");
        ShowFields();
        return;
    }
    // The page stays on the loading notice, with restore and print disabled, until OnJobResult
    // hears of this job.
    Queue(SetupJob::ReadTexts);
}

void EditPage::OnJobResult(SetupJob job, bool ok) {
    if (job != SetupJob::ReadTexts) return;
    if (ok)
        ShowFields();
    else
        ShowEmpty();
}

void EditPage::ShowFields() {
    filling_ = true;
    tabs_->setCurrentIndex(0);
    filling_ = false;
    currentTab_ = 0;
    pendingField_ = -1;
    FillEditTab();
    restore_->setEnabled(true);
    print_->setEnabled(true);
}

std::optional<SetupField> EditPage::SlotField(int slot) const {
    // Fields are numbered through all tabs: tab 2, slot 3 is field 2 * 10 + 3 = 23. The last tab
    // may have slots with no field, which give an empty result.
    return FieldOf(dialog_->Setup, static_cast<std::size_t>(currentTab_) * kEditSlots + static_cast<std::size_t>(slot));
}

// Loads the current tab from the image. Text in an edit box that was not accepted yet is
// overwritten, so callers check or drop the pending slot first.
void EditPage::FillEditTab() {
    // Clearing and filling a list changes its text, which would call SnapOption in the middle of
    // the work.
    filling_ = true;
    const SetupState& setup = dialog_->Setup;
    for (int k = 0; k < kEditSlots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const auto field = SlotField(k);
        if (!field) {
            labels_[i]->hide();
            edits_[i]->hide();
            options_[i]->hide();
            continue;
        }
        labels_[i]->setText(platform::ToQt(EntryName(setup, field->literal)));
        labels_[i]->show();
        if (!field->IsOption()) {
            options_[i]->hide();
            edits_[i]->setText(
                platform::ToQt(FormatSetupValue(setup.image, field->position, field->type, field->length)));
            edits_[i]->show();
            continue;
        }
        edits_[i]->hide();
        options_[i]->clear();
        for (const std::string& text : OptionTexts(setup, *field)) options_[i]->addItem(platform::ToQt(text));
        const auto chosen = StoredOption(setup, *field);
        // A stored number outside the list selects nothing: with 3 options, 2 selects the last
        // one, while 5 gives -1 and a blank box.
        options_[i]->setCurrentIndex(chosen && *chosen < field->optionCount ? *chosen : -1);
        if (options_[i]->currentIndex() < 0) options_[i]->setEditText({});
        options_[i]->show();
    }
    filling_ = false;
}

bool EditPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !checking_) {
        // A box that is hidden, itself or with its page, is skipped here. Its slot stays in
        // pendingField_, so CheckPendingField can still check it.
        for (int k = 0; k < kEditSlots; ++k)
            if (watched == edits_[static_cast<std::size_t>(k)] && edits_[static_cast<std::size_t>(k)]->isVisible())
                CheckSlot(k);
    }
    return SetupPage::eventFilter(watched, event);
}

// With no slot pending the answer is true and nothing is parsed.
bool EditPage::CheckPendingField() { return pendingField_ < 0 || CheckSlot(pendingField_); }

// Parses the slot's text straight into the image. An empty result from the parser means the value
// was accepted; otherwise it holds the key and the length for the message.
bool EditPage::CheckSlot(int slot) {
    const auto field = SlotField(slot);
    // An empty slot or a list has no typed text to refuse.
    if (!field || field->IsOption()) return true;
    QLineEdit* edit = edits_[static_cast<std::size_t>(slot)];
    const auto refusal = ParseSetupValue(platform::FromQt(edit->text()), dialog_->Setup.image, field->position,
                                         field->type, field->length);
    if (!refusal) {
        entryInvalid_ = false;
        pendingField_ = -1;
        return true;
    }
    // The message box takes the focus away from the edit box: that is no
    // second leaving to check.
    checking_ = true;
    platform::ShowMessage(platform::FormatChecked(tools::LookupText(refusal->key), {std::int64_t{refusal->length}}),
                          {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    // The focus may have gone to another page, so this one is brought back before the box takes
    // the focus again.
    dialog_->SelectPage(Index());
    checking_ = false;
    // After the edit box has finished losing the focus, which clears its
    // selection.
    QTimer::singleShot(0, edit, [edit] {
        // The edit box is the timer's context object, so this call is dropped if the box is
        // destroyed first.
        edit->setFocus();
        edit->selectAll();
    });
    entryInvalid_ = true;
    // The slot stays pending, so a change of tab checks it again and is refused until the text is
    // good.
    pendingField_ = slot;
    return false;
}

void EditPage::OnTabChanged(int tab) {
    if (filling_ || tab < 0) return;
    // Must run before currentTab_ changes, since CheckSlot finds the field through it. The tab bar
    // has already moved by now, so a refusal moves it back.
    if (pendingField_ >= 0 && !CheckPendingField()) {
        filling_ = true;
        tabs_->setCurrentIndex(currentTab_);
        filling_ = false;
        return;
    }
    currentTab_ = tab;
    FillEditTab();
}

void EditPage::OnOptionChosen(int slot, int index) {
    if (const auto field = SlotField(slot)) StoreOption(dialog_->Setup, *field, index);
}

// Puts the chosen option's text back after typing: with "Off" selected, deleting a letter to give
// "Of" restores "Off". With nothing selected the text goes back to blank.
void EditPage::SnapOption(int slot) {
    if (filling_) return;
    QComboBox* box = options_[static_cast<std::size_t>(slot)];
    // The list's selection is the image's choice: a choice made from the list
    // moves both, typing moves neither.
    const QString stored = box->currentIndex() >= 0 ? box->itemText(box->currentIndex()) : QString();
    if (box->currentText() == stored) return;
    // Setting the text fires editTextChanged again, and the flag ends that second call at once.
    filling_ = true;
    box->setEditText(stored);
    filling_ = false;
}

// Undoes the changes on all tabs, not just the visible one, since the whole image is replaced. The
// pending slot is dropped as well, because its text is about to be overwritten, and the current
// tab stays.
void EditPage::Restore() {
    SetupState& setup = dialog_->Setup;
    setup.image = setup.original;
    pendingField_ = -1;
    entryInvalid_ = false;
    FillEditTab();
}

void EditPage::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(platform::ToQt(PrintDocumentName(dialog_->Setup)));
    const std::unique_ptr<QPrintDialog> ask = platform::NewPrintDialog(printer, this);
    ask->setObjectName("PrintSetup");
    if (ask->exec() != QDialog::Accepted) return;
    PrintTo(printer);
}

void EditPage::PrintTo(QPrinter& printer) { PrintSetup(printer, dialog_->Setup); }

}  // namespace tavo::setup
