/*
 * Collects the data of a new monitoring window, adds it as a line to the current window set and
 * then loads that set, which is how the window comes to exist. The choices depend on each other in
 * order: peripheral, then model, then register type, and each step fills the fields of the next.
 * Results of these steps are kept in hidden boxes and lists, which the create button reads again.
 * A query sent when a model is chosen concerns the controller's expansion cards, and
 * ShowExpansionMap adds those cards to the type list. The event filter on all child controls
 * supplies the focus, double-click and shortcut behaviour.
 */
#include "workstation/monitor/widgets/frm_nova_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/program_ini.h"
#include "workstation/monitor/device_replies.h"
#include "workstation/monitor/new_window_form.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/window_read.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/window_set_loader.h"

namespace tavo::monitor {
namespace {

// Copies the rows from top to bottom, so the result keeps the list's order.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(platform::FromQt(list->item(i)->text()));
    return items;
}

}  // namespace

// An empty colour or tool tip means none is set. Both are tested by their first character, so they
// must not be null.
QLineEdit* FrmNovaForm::MakeBox(const char* name, const char* colour, const char* toolTip) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    if (*colour) box->setStyleSheet(QString("QLineEdit { background: %1; }").arg(colour));
    if (*toolTip) box->setToolTip(platform::ToQt(toolTip));
    return box;
}

FrmNovaForm::FrmNovaForm(MonitorHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName("FrmNovaForm");
    setWindowTitle("Generar una nueva ventana");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    CmbModelo_ = new QComboBox(this);
    CmbModelo_->setObjectName("CmbModelo");
    CmbTipoRegistro_ = new QComboBox(this);
    CmbTipoRegistro_->setObjectName("CmbTipoRegistro");
    LModelNumeric_ = new QListWidget(this);
    LModelNumeric_->setObjectName("LModelNumeric");
    LDadesAmpliacions_ = new QListWidget(this);
    LDadesAmpliacions_->setObjectName("LDadesAmpliacions");
    LRegAmpliacions_ = new QListWidget(this);
    LRegAmpliacions_->setObjectName("LRegAmpliacions");
    TModel_ = MakeBox("TModel", "", "");
    TTipusRegistre_ = MakeBox("TTipusRegistre", "", "");
    TPeriferic_ = MakeBox("TPeriferic", "#80FF80", "Perif\xE9rico");
    TRegDown_ = MakeBox("TRegDown", "#FF8080", "Primer registro de la lista");
    TRegUp_ = MakeBox("TRegUp", "#FF0000", "\xDAltimo registro de la lista");
    TCaption_ = MakeBox("TCaption", "", "");
    TNomPRG_ = MakeBox("TNomPRG", "#8080FF", "Nombre del PRG");
    TCartaInsOuts_ = MakeBox("TCartaInsOuts", "", "");
    TRegistresAux_ = MakeBox("TRegistresAux", "", "");
    for (QLineEdit* digits : {TPeriferic_, TRegDown_, TRegUp_}) {
        // An empty box also passes, so the handlers must cope with missing digits.
        digits->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), digits));
    }
    // A "|" would split the window's line in the set file.
    for (QLineEdit* text : {TCaption_, TNomPRG_}) {
        text->setValidator(new QRegularExpressionValidator(QRegularExpression("[^|]*"), text));
    }
    TRegDown_->setText("0");
    TRegUp_->setText("0");
    // The range stays locked until EnableRange finds both a model and a type chosen.
    TRegDown_->setEnabled(false);
    TRegUp_->setEnabled(false);
    ChkMonitoritzar_ = new QCheckBox("Monitorizar", this);
    ChkMonitoritzar_->setObjectName("ChkMonitoritzar");
    ChkMonitoritzar_->setChecked(true);
    ChkRefrescoPorClick_ = new QCheckBox("Refresco por Click", this);
    ChkRefrescoPorClick_->setObjectName("ChkRefrescoPorClick");
    for (QCheckBox* check : {ChkMonitoritzar_, ChkRefrescoPorClick_}) {
        check->setToolTip(platform::ToQt("\xBF Refrescar la ventana ?"));
    }
    BCrearNovaForm_ = new QPushButton("&Aceptar", this);
    BCrearNovaForm_->setObjectName("BCrearNovaForm");
    BCrearNovaForm_->setDefault(true);
    BCancelar_ = new QPushButton("Cancelar", this);
    BCancelar_->setObjectName("BCancelar");
    // The event filter recognises the cancel button by this tag when the focus leaves a range box.
    BCancelar_->setProperty("Tag", "Cancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(LDadesAmpliacions_, 0, 0, 1, 2);
    grid->addWidget(LRegAmpliacions_, 0, 2, 1, 2);
    grid->addWidget(CmbModelo_, 1, 0, 1, 2);
    grid->addWidget(CmbTipoRegistro_, 1, 2, 1, 2);
    const char* captions[] = {"del registro   al registro", "N\xBA Perif\xE9rico", "T\xEDtulo de la ventana",
                              "Nombre PRG"};
    QLabel* labels[4];
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(platform::ToQt(captions[i]), this);
        labels[i]->setObjectName(QString("Lbl(%1)").arg(i));
    }
    // The captions are numbered independently of their place in the grid: number 1, the
    // peripheral, comes first, and number 0, the range, stands to its right.
    grid->addWidget(labels[1], 2, 0);
    grid->addWidget(TPeriferic_, 2, 1);
    grid->addWidget(labels[0], 2, 2);
    // The two range boxes share one grid cell through a layout of their own.
    auto* range = new QHBoxLayout;
    range->addWidget(TRegDown_);
    range->addWidget(TRegUp_);
    grid->addLayout(range, 2, 3);
    grid->addWidget(labels[2], 3, 0);
    grid->addWidget(TCaption_, 3, 1, 1, 3);
    grid->addWidget(labels[3], 4, 0);
    grid->addWidget(TNomPRG_, 4, 1);
    grid->addWidget(ChkMonitoritzar_, 4, 2);
    grid->addWidget(ChkRefrescoPorClick_, 4, 3);
    grid->addWidget(BCrearNovaForm_, 5, 2);
    grid->addWidget(BCancelar_, 5, 3);
    // Most of these are working storage. TModel_, TTipusRegistre_, TCartaInsOuts_ and
    // TRegistresAux_ hold the outcome of the user's choices, and LModelNumeric_ holds the model
    // codes. Only the two expansion lists can be brought into view, by the shortcut in
    // eventFilter.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LModelNumeric_, TModel_, TTipusRegistre_, TCartaInsOuts_,
                                                           TRegistresAux_, LDadesAmpliacions_, LRegAmpliacions_}) {
        hidden->hide();
    }
    LDadesAmpliacions_->setMaximumHeight(80);
    LRegAmpliacions_->setMaximumHeight(80);

    // activated fires only when the user picks an entry, so clearing, filling or resetting the
    // combo boxes in code does not call these handlers.
    connect(CmbModelo_, QOverload<int>::of(&QComboBox::activated), this, [this] { CmbModelo_Click(); });
    connect(CmbTipoRegistro_, QOverload<int>::of(&QComboBox::activated), this, [this] { CmbTipoRegistro_Click(); });
    // Each edit of the first register sets the last one to ten more: typing 20 gives 30.
    // textEdited does not fire for SetText, so a range filled in by code is kept as given.
    connect(TRegDown_, &QLineEdit::textEdited, this,
            [this] { SetText(TRegUp_, std::to_string(LeadingNumber(Text(TRegDown_)) + 10)); });
    connect(BCrearNovaForm_, &QPushButton::clicked, this, [this] { BCrearNovaForm_Click(); });
    connect(BCancelar_, &QPushButton::clicked, this, &QDialog::close);
    // Closing deletes the object, so it must be created with new and not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The dialog sees every key before its controls, whichever has the focus.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    host_.ApplyLanguage(*this);
    LoadModels();
    CopyActiveWindow();
}

std::string FrmNovaForm::Text(const QLineEdit* box) const { return platform::FromQt(box->text()); }

void FrmNovaForm::SetText(QLineEdit* box, const std::string& text) { box->setText(platform::ToQt(text)); }

// Fills two lists in step from the memory-map section of the INI file: the names go to the combo
// box and the codes to the hidden list. CmbModelo_Click relies on the same row meaning the same
// model in both. A line "MODELO-07-ABC" adds the name ABC and the code 07.
void FrmNovaForm::LoadModels() {
    std::string bytes;
    const platform::Result read = platform::ReadWholeFile(core::ProgramIniPath(), bytes, platform::kSettingsFileLimit);
    if (!read) {
        core::ShowFileFailure({}, read, platform::MsgIcon::None);
        return;
    }
    bool inMaps = false;
    for (const std::string& line : platform::SplitLines(bytes)) {
        if (!inMaps) {
            // Lines before the section are passed over. The header must fill the whole line,
            // though its case does not matter.
            inMaps = Upper(line) == "[MAPESDEMEMORIA]";
            continue;
        }
        // The next section header ends the search; other lines inside the section that do not
        // begin with MODELO are ignored.
        if (!line.empty() && line[0] == '[') break;
        if (Upper(Trim(protocol::Troc(line, "-", 1))) == "MODELO") {
            CmbModelo_->addItem(platform::ToQt(protocol::Troc(line, "-", 3)));
            LModelNumeric_->addItem(platform::ToQt(protocol::Troc(line, "-", 2)));
        }
    }
}

// Offers the active monitoring window's peripheral, range and program name as a starting point.
// Without a parent, an MDI area, an active subwindow or a FrmDades inside it, the defaults stay.
// Model and type are not copied, so the user still has to choose them.
void FrmNovaForm::CopyActiveWindow() {
    auto* area = parentWidget() ? parentWidget()->findChild<QMdiArea*>() : nullptr;
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    auto* window = active ? qobject_cast<FrmDades*>(active->widget()) : nullptr;
    if (!window) return;
    const WindowSetLine line = window->ToSetLine(0, 0, 0, 0);
    SetText(TPeriferic_, line.peripheral);
    SetText(TRegDown_, std::to_string(line.first));
    SetText(TRegUp_, std::to_string(line.last));
    SetText(TNomPRG_, line.programName);
}

void FrmNovaForm::EnableRange() {
    const bool both = CmbModelo_->currentIndex() >= 0 && CmbTipoRegistro_->currentIndex() >= 0;
    TRegDown_->setEnabled(both);
    TRegUp_->setEnabled(both);
}

// Takes the chosen model over and rebuilds everything that depends on it. A peripheral is required
// first because the expansion query is addressed to it; without one, only the message appears and
// nothing is changed.
void FrmNovaForm::CmbModelo_Click() {
    if (Text(TPeriferic_).empty()) {
        platform::ShowMessage(host_.MessageText("LblDeAsNuPe"));
        return;
    }
    EnableRange();
    // The row in the hidden list equals the row in the combo box, and its text is the model code
    // that the query and the memory maps need.
    LModelNumeric_->setCurrentRow(CmbModelo_->currentIndex());
    if (QListWidgetItem* code = LModelNumeric_->currentItem()) TModel_->setText(code->text());
    // Some inputs give no query, and then none is sent. ShowExpansionMap compares a reply with the
    // card lines that are filled in below.
    if (const auto query = ExpansionMapQuery(Text(TPeriferic_), Text(TModel_))) {
        host_.Telegrams().QueueTelegram(*query, "MapaAmpliacions");
    }
    CmbTipoRegistro_->clear();
    LDadesAmpliacions_->clear();
    const ModelTypes model = TypesOfModel(host_.Maps().ReadMemoryMaps(Text(TModel_)));
    for (const std::string& line : model.cardLines) LDadesAmpliacions_->addItem(platform::ToQt(line));
    for (const std::string& type : model.types) CmbTipoRegistro_->addItem(platform::ToQt(type));
    // A combo box selects its first entry by itself when filled from empty. Removing that
    // selection makes the user choose, and tells BCrearNovaForm_Click that no type is chosen yet.
    CmbTipoRegistro_->setCurrentIndex(-1);
}

// Looks the chosen type up in the model's memory map and the expansion lists and fills in the
// range and register type. For an expansion card it also stores the descriptor and proposes a
// title; for other types the title is left as it is.
void FrmNovaForm::CmbTipoRegistro_Click() {
    // The card fields are reset before the lookup, so a card chosen earlier leaves nothing behind
    // even when the new type is not found.
    SetText(TRegistresAux_, "N");
    TCartaInsOuts_->clear();
    EnableRange();
    const TypeChoice choice = ChooseType(platform::FromQt(CmbTipoRegistro_->currentText()),
                                         host_.Maps().ReadMemoryMaps(Text(TModel_)), Items(LDadesAmpliacions_),
                                         Items(LRegAmpliacions_));
    if (!choice.found) return;
    SetText(TRegDown_, choice.first);
    SetText(TRegUp_, choice.last);
    SetText(TTipusRegistre_, choice.registerType);
    if (choice.card) {
        SetText(TCartaInsOuts_, choice.cardDescriptor);
        // "S" marks the choice as a card, and BCrearNovaForm_Click turns exactly this text into
        // the card flag.
        SetText(TRegistresAux_, "S");
        SetText(TCaption_, choice.caption);
    }
}

// Turns the reply into slot items, keeps them for ChooseType, and adds an entry to the type list
// for each card found by matching them with the model's card lines. It therefore needs the lines
// that CmbModelo_Click filled in.
void FrmNovaForm::ShowExpansionMap(std::string_view reply) {
    LRegAmpliacions_->clear();
    const std::vector<std::string> slotItems = ExpansionSlotItems(reply);
    for (const std::string& item : slotItems) LRegAmpliacions_->addItem(platform::ToQt(item));
    for (const std::string& entry : ExpansionCardEntries(slotItems, Items(LDadesAmpliacions_))) {
        CmbTipoRegistro_->addItem(platform::ToQt(entry));
    }
}

// Pads the number to two digits, so 5 becomes "05". Text that is empty or zero is left as typed.
void FrmNovaForm::TPeriferic_LostFocus() {
    const std::string text = Text(TPeriferic_);
    if (LeadingNumber(text) <= 0) return;
    SetText(TPeriferic_, protocol::PadZeros(text, 2));
    // The expansion cards belong to the controller, so the model step runs again for this
    // peripheral. That also empties the type list, and the type has to be chosen again.
    if (CmbModelo_->currentIndex() >= 0) CmbModelo_Click();
}

void FrmNovaForm::CheckRange() {
    // Equal ends are accepted: 10 to 10 passes, while 10 to 5 shows the message and puts the focus
    // on the last register.
    if (LeadingNumber(Text(TRegUp_)) < LeadingNumber(Text(TRegDown_))) {
        platform::ShowMessage(host_.MessageText("LblIntervaloIncorrecto"));
        TRegUp_->setFocus();
    }
}

// Checks the fields, makes the title unique, builds the set line, stores it and loads the set. If
// a field is missing or the line is not stored, it returns with the dialog still open and the
// entries kept. It does not close the dialog after success either, so another window can be
// created.
void FrmNovaForm::BCrearNovaForm_Click() {
    NewWindowFields fields;
    fields.modelCode = Text(TModel_);
    fields.peripheral = Text(TPeriferic_);
    // Another model empties the type list: the type chosen before is gone.
    if (CmbTipoRegistro_->currentIndex() >= 0) fields.registerType = Text(TTipusRegistre_);
    fields.caption = Text(TCaption_);
    const std::vector<std::string> missing = MissingNewWindowFields(fields);
    if (!missing.empty()) {
        std::string text;
        // Collects one message per missing field and shows them together, each on its own line.
        for (const std::string& label : missing) text += (text.empty() ? "" : "\r\n") + host_.MessageText(label);
        platform::ShowMessage(text);
        return;
    }
    std::vector<std::string> captions;
    // Gathers the titles in use by top-level windows and by the windows inside MDI frames. For the
    // latter the inner widget's title counts, not the frame's.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        captions.push_back(platform::FromQt(top->windowTitle()));
        for (QMdiSubWindow* frame : top->findChildren<QMdiSubWindow*>()) {
            if (frame->widget()) captions.push_back(platform::FromQt(frame->widget()->windowTitle()));
        }
    }
    // The unique title is written back to the box, so the user sees it and the line below is built
    // from it.
    SetText(TCaption_, UniqueTitle(Text(TCaption_), captions));
    // Register types that begin with REG_EEPROM, in upper or lower case, are always refreshed by
    // click. rfind with start 0 tests only the beginning of the text.
    if (Upper(Text(TTipusRegistre_)).rfind("REG_EEPROM", 0) == 0) ChkRefrescoPorClick_->setChecked(true);
    fields.first = LeadingNumber(Text(TRegDown_));
    fields.last = LeadingNumber(Text(TRegUp_));
    fields.polled = ChkMonitoritzar_->isChecked();
    fields.refreshByClick = ChkRefrescoPorClick_->isChecked();
    fields.caption = Text(TCaption_);
    fields.programName = Text(TNomPRG_);
    fields.cardDescriptor = Text(TCartaInsOuts_);
    fields.card = Text(TRegistresAux_) == "S";
    const WindowSetLine line = NewWindowLine(fields);
    // The box takes over the last register as the finished line has it, which need not be the
    // number typed.
    SetText(TRegUp_, std::to_string(line.last));

    std::string name = host_.WindowSetName();
    // The formatted line is saved together with the set, and the callback asks the user for a text
    // where one is needed. A cancelled prompt returns an empty string.
    const bool stored = GravaConfigForms(host_, name, FormatWindowSetLine(line), [this](const std::string& prompt) {
        return platform::FromQt(QInputDialog::getText(this, windowTitle(), platform::ToQt(prompt)));
    });
    if (!stored) return;
    // The host is asked for the set name again after the save, instead of reusing the local copy.
    // Loading with an empty peripheral passes no number for the whole set.
    LoadWindowSet(host_, host_.WindowSetName(), "");
    host_.ShowMonitoringWindows();
}

// Sees the events of every child control before the control does. Focus changes are handled and
// then passed on; the double-click and the shortcut return true, so the control never gets them.
bool FrmNovaForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == TPeriferic_) {
            TPeriferic_LostFocus();
        } else if (watched == TRegDown_ || watched == TRegUp_) {
            // Leaving for Cancel lets the user go without the question.
            QWidget* next = QApplication::focusWidget();
            // With no widget in focus the range is checked as well; only the cancel button's tag
            // prevents it.
            if (!next || next->property("Tag").toString() != "Cancel") CheckRange();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == TNomPRG_) {
        // A double-click on the program name fills in the editor's current program, replacing the
        // word selection the box would otherwise make.
        SetText(TNomPRG_, host_.EditorProgramName());
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl, Alt and Shift must all be down together with J. Masking ignores other modifiers,
        // such as the keypad flag.
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        if (key->key() == Qt::Key_J && (key->modifiers() & all) == all) {
            // The first list decides for both, so the two are always shown or hidden together.
            const bool show = LDadesAmpliacions_->isHidden();
            LDadesAmpliacions_->setVisible(show);
            LRegAmpliacions_->setVisible(show);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tavo::monitor
