/*
 * Holds the dialog's pages for reading and writing a setup, showing the controller's version,
 * handling its clock and restarting it, along with the link display that the read and write pages
 * use. Their buttons queue jobs for the worker, and the outcome arrives later in OnJobResult,
 * which takes its data from the dialog's shared Setup. The read, write and version pages grey
 * their old result before queuing, and a failed job leaves it grey, so old values do not look
 * current. The number passed to SetupPage is the page's number in the dialog's tree.
 */
#include "tools/setup/app/device_pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/ctsetup_dlg.h"

namespace tavo::setup {
namespace {

QPushButton* PageButton(QWidget* parent, const std::string& key, const char* id) {
    auto* button = new QPushButton(tools::LanguageQText(key), parent);
    button->setObjectName(id);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// The page's group box with its button at the top.
QGroupBox* ButtonGroup(QWidget* page, const std::string& prefix, const char* buttonKey, const char* buttonId,
                       QPushButton*& button, QVBoxLayout* layout) {
    // The button goes back through the reference so that the page can connect it. The group always
    // gets a QVBoxLayout, which is what lets the pages cast group->layout() to add more below the
    // button.
    auto* group = new QGroupBox(tools::LanguageQText(prefix + ".TEXTO."), page);
    group->setObjectName("1037");
    button = PageButton(group, prefix + buttonKey, buttonId);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(button);
    layout->addWidget(group);
    return group;
}

// The pattern comes from the language table, so the order and look of date and time can differ by
// language.
QString LocalTimeText(const std::string& formatKey, std::time_t when) {
    return " " + platform::ToQt(FormatLocalTime(tools::LookupText(formatKey), when));
}

}  // namespace

// StopBits is a code, not a count: halving it and adding 1 turns 0 into 1 and 2 into 2. A rate of
// 9600 with length 8 and StopBits 0 reads "9600,parity,8,1", with the parity's name in the second
// place.
QString LineSettingsText(const SetupSettings& s, const QString& parityName) {
    return QString("%1,%2,%3,%4").arg(s.Baudios).arg(parityName).arg(s.Longitud).arg(s.StopBits / 2 + 1);
}

// Only the captions get a text here; the values stay empty until Refresh, so the pages call it at
// the end of their constructors. Row i uses the object names 1067 + i for the caption and 1070 + i
// for the value.
LinkDisplay::LinkDisplay(QWidget* parent, const char* prefix, QVBoxLayout* layout) {
    const std::string p = prefix;
    auto* grid = new QGridLayout;
    const char* keys[] = {".STATIC_TXT_NP.", ".STATIC_TXT_COM.", ".STATIC_TXT_RS."};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(tools::LanguageQText(p + keys[i]), parent);
        label->setObjectName(QString::number(1067 + i));
        values_[static_cast<std::size_t>(i)] = new QLabel(parent);
        values_[static_cast<std::size_t>(i)]->setObjectName(QString::number(1070 + i));
        grid->addWidget(label, i, 0);
        grid->addWidget(values_[static_cast<std::size_t>(i)], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
}

void LinkDisplay::Refresh(const CTSetupDlg& dialog) {
    const SetupSettings& s = dialog.Settings;
    values_[0]->setText(QString::number(s.NumPerif));
    // Puerto counts from 0, so 0 is shown as COM-1.
    values_[1]->setText(QString("COM-%1").arg(s.Puerto + 1));
    values_[2]->setText(LineSettingsText(s, dialog.ParityName(s.Paridad)));
}

ReadPage::ReadPage(CTSetupDlg* dialog) : SetupPage(dialog, 2, "Dlg2") {
    auto* layout = new QVBoxLayout(this);
    QPushButton* read = nullptr;
    auto* group = ButtonGroup(this, "Dlg2", ".BUTTON_LEER.", "1066", read, layout);
    link_ = std::make_unique<LinkDisplay>(group, "Dlg2", static_cast<QVBoxLayout*>(group->layout()));
    properties_ = std::make_unique<SetupProperties>(this, "Dlg2");
    layout->addWidget(properties_->Group());
    layout->addStretch(1);
    connect(read, &QPushButton::clicked, this, &ReadPage::Read);
    link_->Refresh(*dialog);
}

ReadPage::~ReadPage() = default;

// The properties are greyed before the job is queued and shown again only on success, so a failed
// read leaves them grey.
void ReadPage::Read() {
    properties_->Grey();
    Queue(SetupJob::ReadSetup);
}

void ReadPage::OnJobResult(SetupJob, bool ok) {
    if (!ok) return;
    properties_->Show(tools::LanguageQText("Dlg1.STATIC_PROP.") + " " + platform::ToQt(dialog_->Setup.sourceName),
                      dialog_->Setup);
    // The load page works with the same Setup, so it is told that what it shows may be out of
    // date. ReadPageStale is the flag for the opposite direction, handled in OnEnter.
    dialog_->LoadPageStale = true;
}

// The flag is used up here: the properties are greyed once, on the first visit after it was
// raised, and later visits leave them as they are.
void ReadPage::OnEnter() {
    if (!dialog_->ReadPageStale) return;
    dialog_->ReadPageStale = false;
    properties_->Grey();
}

void ReadPage::RefreshLinkDisplay() { link_->Refresh(*dialog_); }

WritePage::WritePage(CTSetupDlg* dialog) : SetupPage(dialog, 5, "Dlg5") {
    auto* layout = new QVBoxLayout(this);
    QPushButton* write = nullptr;
    auto* group = ButtonGroup(this, "Dlg5", ".BUTTON_GRABAR.", "1073", write, layout);
    link_ = std::make_unique<LinkDisplay>(group, "Dlg5", static_cast<QVBoxLayout*>(group->layout()));
    properties_ = new QGroupBox(tools::LanguageQText("Dlg5.STATIC_PROP."), this);
    properties_->setObjectName("1042");
    result_ = new QLabel(properties_);
    result_->setObjectName("1074");
    (new QVBoxLayout(properties_))->addWidget(result_);
    layout->addWidget(properties_);
    layout->addStretch(1);
    connect(write, &QPushButton::clicked, this, &WritePage::Write);
    link_->Refresh(*dialog);
    ClearResult();
}

WritePage::~WritePage() = default;

void WritePage::ClearResult() {
    properties_->setEnabled(false);
    result_->clear();
}

// The old result is cleared before the check, so a refusal for want of a setup does not stand
// beside an earlier success message. Nothing is queued in that case.
void WritePage::Write() {
    ClearResult();
    if (!dialog_->Setup.Loaded()) {
        platform::ShowMessage(tools::LookupText("Dlg4.Error.NoSetup."));
        return;
    }
    Queue(SetupJob::WriteSetup);
}

void WritePage::OnJobResult(SetupJob, bool ok) {
    if (!ok) return;
    properties_->setTitle(tools::LanguageQText("Dlg5.STATIC_PROP.") + " " + platform::ToQt(dialog_->Setup.savedName));
    properties_->setEnabled(true);
    result_->setText(tools::LanguageQText("Dlg5.GRABAR_OK."));
}

void WritePage::RefreshLinkDisplay() { link_->Refresh(*dialog_); }

// controls_ holds the captions at 0 to 2 and their values at 3 to 5, so row i pairs i with i + 3.
// The last row, the boot version, stays hidden until a controller reports one.
VersionPage::VersionPage(CTSetupDlg* dialog) : SetupPage(dialog, 7, "Dlg7") {
    auto* layout = new QVBoxLayout(this);
    QPushButton* ask = nullptr;
    auto* group = ButtonGroup(this, "Dlg7", ".BUTTON_VER.", "1076", ask, layout);
    auto* grid = new QGridLayout;
    const char* keys[] = {"Dlg7.STATIC_TXT_IDENT.", "Dlg7.STATIC_TXT_VER.", "Dlg7.STATIC_TXT_BOOT."};
    const char* labelIds[] = {"1077", "1043", "1079"};
    const char* valueIds[] = {"1078", "1047", "1080"};
    for (int i = 0; i < 3; ++i) {
        controls_[static_cast<std::size_t>(i)] = PageStatic(group, keys[i], labelIds[i]);
        controls_[static_cast<std::size_t>(i + 3)] = new QLabel(group);
        controls_[static_cast<std::size_t>(i + 3)]->setObjectName(valueIds[i]);
        grid->addWidget(controls_[static_cast<std::size_t>(i)], i, 0);
        grid->addWidget(controls_[static_cast<std::size_t>(i + 3)], i, 1);
        controls_[static_cast<std::size_t>(i)]->setEnabled(false);
        controls_[static_cast<std::size_t>(i + 3)]->setEnabled(false);
    }
    grid->setColumnStretch(1, 1);
    static_cast<QVBoxLayout*>(group->layout())->addLayout(grid);
    controls_[2]->hide();
    controls_[5]->hide();
    layout->addStretch(1);
    connect(ask, &QPushButton::clicked, this, &VersionPage::Ask);
}

// The texts are greyed but not cleared; they stay readable until a successful answer replaces
// them.
void VersionPage::Ask() {
    for (QLabel* c : controls_) c->setEnabled(false);
    Queue(SetupJob::Version);
}

void VersionPage::OnJobResult(SetupJob, bool ok) {
    if (!ok) return;
    const SetupState& s = dialog_->Setup;
    controls_[3]->setText(platform::ToQt(s.deviceIdent));
    controls_[4]->setText(platform::ToQt(s.deviceVersion));
    controls_[5]->setText(platform::ToQt(s.bootVersion));
    // An empty boot version hides its row again, so one left from an earlier answer does not
    // remain on show.
    const bool boot = !s.bootVersion.empty();
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}}) controls_[i]->setEnabled(true);
    for (std::size_t i : {std::size_t{2}, std::size_t{5}}) {
        controls_[i]->setEnabled(boot);
        controls_[i]->setVisible(boot);
    }
}

// boxes_ is filled by g * 2 + r: 0 and 1 are the controller's time and date, 2 and 3 the PC's.
// Only the controller's captions are kept in deviceLabels_, since only that group is switched on
// and off.
ClockPage::ClockPage(CTSetupDlg* dialog) : SetupPage(dialog, 8, "Dlg8") {
    auto* layout = new QVBoxLayout(this);
    const char* groupKeys[] = {"Dlg8.TEXTO.TAVO.", "Dlg8.TEXTO.PC."};
    const char* groupIds[] = {"1085", "1086"};
    const char* labelIds[][2] = {{"1094", "1095"}, {"1096", "1097"}};
    const char* boxIds[][2] = {{"1142", "1003"}, {"1004", "1005"}};
    for (int g = 0; g < 2; ++g) {
        auto* group = new QGroupBox(tools::LanguageQText(groupKeys[g]), this);
        group->setObjectName(groupIds[g]);
        auto* grid = new QGridLayout(group);
        const char* keys[] = {"Dlg8.TEXTO.HORA.", "Dlg8.TEXTO.FECHA."};
        for (int r = 0; r < 2; ++r) {
            QLabel* label = PageStatic(group, keys[r], labelIds[g][r]);
            auto* box = new QLineEdit(group);
            box->setObjectName(boxIds[g][r]);
            box->setReadOnly(true);
            // The boxes only show: the page keeps the focus.
            box->setFocusPolicy(Qt::NoFocus);
            grid->addWidget(label, r, 0);
            grid->addWidget(box, r, 1);
            boxes_[static_cast<std::size_t>(g * 2 + r)] = box;
            if (g == 0) deviceLabels_[static_cast<std::size_t>(r)] = label;
        }
        layout->addWidget(group);
    }
    show_ = new QCheckBox(tools::LanguageQText("Dlg8.CHECK.MOSTRAR."), this);
    show_->setObjectName("1120");
    auto* send = PageButton(this, "Dlg8.BUTTON.ENVIAR.", "1089");
    layout->addWidget(show_);
    layout->addWidget(send);
    layout->addStretch(1);
    connect(show_, &QCheckBox::toggled, this, &ClockPage::EnableDevice);
    connect(send, &QPushButton::clicked, this, &ClockPage::Send);
    connect(&timer_, &QTimer::timeout, this, &ClockPage::Tick);
    EnableDevice(false);
    // The timer is not stopped when the page is left; Tick returns early while the page is not
    // visible.
    timer_.start(1000);
}

void ClockPage::EnableDevice(bool on) {
    for (QLabel* l : deviceLabels_) l->setEnabled(on);
    boxes_[0]->setEnabled(on);
    boxes_[1]->setEnabled(on);
}

// The PC's clock is rewritten on each tick, the controller's only on request. Both the running job
// and the queue are checked, because a read may be queued but not yet begun; without that, reads
// would pile up, one a second, behind a long job.
void ClockPage::Tick() {
    if (!isVisible()) return;
    const std::time_t now = std::time(nullptr);
    boxes_[3]->setText(LocalTimeText("Dlg8.Formato.Fecha.", now));
    boxes_[2]->setText(LocalTimeText("Dlg8.Formato.Hora.", now));
    // One read at a time: a long job first ends.
    if (show_->isChecked() && !dialog_->JobRunning() && dialog_->Worker().QueuedJobs() == 0) Queue(SetupJob::ReadClock);
}

void ClockPage::Send() { Queue(SetupJob::SetClock); }

// Serves both reading and setting the clock. Success enables the controller's boxes even when the
// check box is off, and failure greys them but keeps their last text. A success without a clock
// value also leaves the text alone.
void ClockPage::OnJobResult(SetupJob, bool ok) {
    EnableDevice(ok);
    if (!ok || !dialog_->Setup.deviceClock) return;
    boxes_[1]->setText(LocalTimeText("Dlg8.Formato.Fecha.", *dialog_->Setup.deviceClock));
    boxes_[0]->setText(LocalTimeText("Dlg8.Formato.Hora.", *dialog_->Setup.deviceClock));
}

void ClockPage::OnEnter() {
    show_->setChecked(false);
    // Needed besides the line above: toggled is not emitted when the box was already off, yet a
    // successful Send may have left the controller's boxes enabled.
    EnableDevice(false);
    // The PC's clock shows at once, not a second later.
    QTimer::singleShot(0, this, &ClockPage::Tick);
}

ResetPage::ResetPage(CTSetupDlg* dialog) : SetupPage(dialog, 9, "Dlg9") {
    auto* layout = new QVBoxLayout(this);
    QPushButton* reset = nullptr;
    auto* group = ButtonGroup(this, "Dlg9", ".BUTTON.RESET.", "1099", reset, layout);
    auto* inner = static_cast<QVBoxLayout*>(group->layout());
    // ButtonGroup has already put the button in the layout, so the caption goes in at 0 and the
    // kinds at 1 to 3, which pushes the button below them; the note is then appended last.
    inner->insertWidget(0, PageStatic(group, "Dlg9.STATIC.TIPO.", "1136"));
    const char* keys[] = {"Dlg9.SOFTWARE.", "Dlg9.HARDWARE.", "Dlg9.MODEM."};
    const char* ids[] = {"1100", "1101", "1102"};
    for (int i = 0; i < 3; ++i) {
        auto* kind = new QRadioButton(tools::LanguageQText(keys[i]), group);
        kind->setObjectName(ids[i]);
        inner->insertWidget(1 + i, kind);
        connect(kind, &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled also fires for the button being switched off, so only the one switched on
            // stores its index: 0 software, 1 hardware, 2 modem.
            if (on) dialog_->ResetKind = static_cast<std::uint8_t>(i);
        });
        kinds_[static_cast<std::size_t>(i)] = kind;
    }
    inner->addWidget(PageStatic(group, "Dlg9.STATIC.NOTA.", "1137"));
    // Done after the connections, so that the handler also sets ResetKind to 0 and the shared
    // value agrees with the button shown.
    kinds_[0]->setChecked(true);
    layout->addStretch(1);
    connect(reset, &QPushButton::clicked, this, &ResetPage::Reset);
}

// The kind is not passed along: the worker was given a pointer to the dialog's ResetKind, which
// the radio buttons keep up to date.
void ResetPage::Reset() { Queue(SetupJob::Restart); }

}  // namespace tavo::setup
