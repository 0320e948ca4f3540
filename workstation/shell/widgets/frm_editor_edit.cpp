// The editor's edit commands, its font, search and replace, and the
// question for the controller's program name.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/shell/program_name_query.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

using platform::FromQt;
using platform::ToQt;

// Carries out the editing commands on the two panes, keeps their shared font, and runs the search
// panel and the controller program-name query. Copy, select all and search follow activePane_,
// while cut, paste, delete and replace work on the main pane alone. Find and replace share
// searchStart_: a find selects the match and moves it on, and a replace overwrites that selection,
// corrects searchStart_ for the new length and finds again. Font commands change font_, apply it
// to both panes and then save it if there is a settings store.
QString PlainSelection(const QPlainTextEdit* pane) {
    QString text = pane->textCursor().selectedText();
    // Qt gives the line breaks of a selection as U+2029, not as newlines; without this, other
    // programs would receive the copied lines with the wrong separators.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

void FrmEditor::RTPRG_Undo() {
    EditUndo();
    rtprg_->setFocus();
}

void FrmEditor::BCortar_Click() {
    const QString text = PlainSelection(rtprg_);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // The selection goes only once the clipboard holds it: a clipboard that
    // another program keeps to itself must not cost the text.
    if (!text.isEmpty() && clipboard->text() == text) rtprg_->textCursor().removeSelectedText();
    rtprg_->setFocus();
    ShowMenus(true);
}

void FrmEditor::BCopiar_Click() {
    if (activePane_ == "PRG") {
        QGuiApplication::clipboard()->setText(PlainSelection(rtprg_));
        rtprg_->setFocus();
    } else if (activePane_ == "SUBPRG") {
        QGuiApplication::clipboard()->setText(PlainSelection(rtsubprg_));
        rtsubprg_->setFocus();
    }
    ShowMenus(true);
}

// Goes to the main pane even when the secondary one is active; insertText replaces a selection, or
// inserts at the caret when there is none.
void FrmEditor::BPegar_Click() {
    const QString text = QGuiApplication::clipboard()->text();
    // A clipboard without text (a picture, nothing at all) leaves the selection be.
    if (!text.isEmpty()) rtprg_->textCursor().insertText(text);
    rtprg_->setFocus();
}

void FrmEditor::RTPRG_Borrar() {
    rtprg_->textCursor().removeSelectedText();
    rtprg_->setFocus();
}

void FrmEditor::RTPRG_Select() {
    if (activePane_ == "PRG") {
        rtprg_->selectAll();
        rtprg_->setFocus();
    } else if (activePane_ == "SUBPRG") {
        rtsubprg_->selectAll();
        rtsubprg_->setFocus();
    }
}

void FrmEditor::BCopiaRTPRGaSubPRG_Click() {
    // An empty subPath_ marks the secondary pane as holding a copy of the program, so the path of
    // a file shown there earlier has to go.
    subPath_.clear();
    // setPlainText emits textChanged before it returns; the flag is up for just that time, which
    // marks the change as made by the editor and not typed.
    restoringSub_ = true;
    rtsubprg_->setPlainText(rtprg_->toPlainText());
    restoringSub_ = false;
    rtprg_->setFocus();
}

void FrmEditor::ApplyFont() {
    QFont font(ToQt(font_.name));
    // When the named family is not installed, the hint steers Qt towards a fixed-pitch substitute,
    // so program columns still line up. PrintTo builds its font the same way; change both
    // together.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(font_.size);
    font.setBold(font_.bold);
    font.setItalic(font_.italic);
    rtprg_->setFont(font);
    rtsubprg_->setFont(font);
}

void FrmEditor::BFont_Click() {
    const std::optional<EditorFont> chosen = dialogs_.font(font_);
    if (!chosen) return;
    font_ = *chosen;
    // Clamped before it is applied and saved, so a size outside the range from the dialog reaches
    // neither the panes nor the settings.
    font_.size = ClampFontSize(font_.size);
    ApplyFont();
    // Without a settings store the font still changes, but only for this editor.
    if (platform::SettingsStore* settings = main_.Settings()) SaveEditorFont(*settings, font_);
    ShowMenus(true);
    if (activePane_ == "SUBPRG") rtsubprg_->setFocus();
    else rtprg_->setFocus();
}

// `direction` is +1 or -1. When StepFontSize has no further size to give, font_ and the settings
// stay as they are and the user hears a beep; focus returns to the active pane either way.
void FrmEditor::StepFont(int direction) {
    if (const std::optional<double> size = StepFontSize(font_.size, direction)) {
        font_.size = *size;
        ApplyFont();
        if (platform::SettingsStore* settings = main_.Settings()) SaveFontSize(*settings, font_.size);
    } else {
        platform::Beep();
    }
    ShowMenus(true);
    if (activePane_ == "SUBPRG") rtsubprg_->setFocus();
    else rtprg_->setFocus();
}

void FrmEditor::BLletraUp_Click() { StepFont(+1); }

void FrmEditor::BLletraDown_Click() { StepFont(-1); }

void FrmEditor::BuildSearchFrame() {
    framBuscar_ = new QFrame(this);
    framBuscar_->setObjectName("FramBuscarReemplazar");
    framBuscar_->setFrameShape(QFrame::Panel);
    framBuscar_->setFrameShadow(QFrame::Raised);
    framBuscar_->setAutoFillBackground(true);
    // The position and size are in twips, 1440 to the inch: at 96 dots per inch, 7200 twips come
    // to 480 pixels and 3000 to 200.
    framBuscar_->setGeometry(platform::TwipsToPixels(7200), platform::TwipsToPixels(1560),
                             platform::TwipsToPixels(3000), platform::TwipsToPixels(2415));
    auto* grid = new QGridLayout(framBuscar_);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    auto* findLabel = new QLabel("Buscar:", framBuscar_);
    findLabel->setObjectName("LblBuscar");
    tBuscar_ = new QLineEdit(framBuscar_);
    tBuscar_->setObjectName("TBuscar");
    auto* replaceLabel = new QLabel("Reemplazar", framBuscar_);
    replaceLabel->setObjectName("LblReemplazar");
    tReemplazar_ = new QLineEdit(framBuscar_);
    tReemplazar_->setObjectName("TReemplazar");
    chkPalabra_ = new QCheckBox("Buscar palabra completa", framBuscar_);
    chkPalabra_->setObjectName("ChkPalabraCompleta");
    // \xFA is a single-byte accented letter, so the caption goes through ToQt and not straight to
    // Qt, which reads plain literals as UTF-8. The hex escape ends at the "s", which is no hex
    // digit; a following letter from a to f would be swallowed by it.
    chkMayusculas_ = new QCheckBox(ToQt("May\xFAsculas / Min\xFAsculas"), framBuscar_);
    chkMayusculas_->setObjectName("ChkMayusculasMinusculas");
    auto* now = new QPushButton("&Ahora", framBuscar_);
    now->setObjectName("BBuscarReemplazarAhora");
    auto* replace = new QPushButton("&Reemplazar", framBuscar_);
    replace->setObjectName("Command2");
    auto* cancel = new QPushButton("&Cancelar", framBuscar_);
    cancel->setObjectName("BBuscarReemplazarCancelar");
    grid->addWidget(findLabel, 0, 0, 1, 3);
    grid->addWidget(tBuscar_, 1, 0, 1, 3);
    grid->addWidget(replaceLabel, 2, 0, 1, 3);
    grid->addWidget(tReemplazar_, 3, 0, 1, 3);
    grid->addWidget(chkPalabra_, 4, 0, 1, 3);
    grid->addWidget(chkMayusculas_, 5, 0, 1, 3);
    grid->addWidget(now, 6, 0);
    grid->addWidget(replace, 6, 1);
    grid->addWidget(cancel, 6, 2);
    connect(now, &QPushButton::clicked, this, [this] { BBuscarReemplazarAhora_Click(); });
    connect(replace, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { BBuscarReemplazarCancelar_Click(); });
    // The filters go on after the controls are built, since findChildren sees only children that
    // exist by then; a control added below the loop would miss F3.
    framBuscar_->installEventFilter(this);
    // F3 reaches the window whichever of its controls has the focus.
    for (QWidget* w : framBuscar_->findChildren<QWidget*>()) w->installEventFilter(this);
    framBuscar_->hide();
}

// searchStart_ is left alone, so reopening the panel continues from where the last search stopped.
void FrmEditor::BBuscar_Click() {
    // Translated captions may need more room than the designed frame had.
    framBuscar_->resize(framBuscar_->size().expandedTo(framBuscar_->sizeHint()));
    framBuscar_->show();
    framBuscar_->raise();
    tBuscar_->setFocus();
    tBuscar_->selectAll();
}

// Null when activePane_ names neither pane; callers must allow for that.
QPlainTextEdit* FrmEditor::SearchedPane() const {
    if (activePane_ == "PRG") return rtprg_;
    if (activePane_ == "SUBPRG") return rtsubprg_;
    return nullptr;
}

void FrmEditor::BBuscarReemplazarAhora_Click() {
    QPlainTextEdit* pane = SearchedPane();
    if (!pane) return;
    SearchOptions options;
    options.wholeWord = chkPalabra_->isChecked();
    options.matchCase = chkMayusculas_->isChecked();
    const std::string text = FromQt(pane->toPlainText());
    const std::string what = FromQt(tBuscar_->text());
    // FindText works on byte offsets that are then used as cursor positions, so this relies on
    // FromQt giving one byte for each character of the pane.
    const std::optional<std::size_t> found = FindText(text, what, searchStart_, options);
    if (!found) {
        platform::ShowMessage(main_.MessageText("LblPNE"));
        // After a miss the next press starts again from the top of the text; the search does not
        // wrap round by itself.
        searchStart_ = 0;
    } else {
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(static_cast<int>(*found));
        // The anchor stays at the start and the caret goes to the end: a match at 10 of length 3
        // selects 10 to 13. That selection is what Command2_Click replaces.
        cursor.setPosition(static_cast<int>(*found + what.size()), QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
        searchStart_ = NextSearchStart(*found, what.size());
    }
    pane->setFocus();
}

// Replaces whatever is selected in the main pane, whether or not a search selected it, and then
// looks for the next match. With no selection it does nothing, not even search.
void FrmEditor::Command2_Click() {
    QTextCursor cursor = rtprg_->textCursor();
    if (!cursor.hasSelection()) return;
    // Start and length must be read before insertText, which collapses the selection.
    const std::size_t start = static_cast<std::size_t>(cursor.selectionStart());
    const QString replacement = tReemplazar_->text();
    const std::size_t replaced = static_cast<std::size_t>(cursor.selectionEnd()) - start;
    cursor.insertText(replacement);
    // The search goes on right after the replacement, not inside it.
    if (SearchedPane() == rtprg_ && searchStart_ >= start + replaced) {
        // With 10 to 13 selected, searchStart_ at 13 and a replacement of 5 characters, the result
        // is 13 - 3 + 5 = 15, just past the new text. Subtracting first cannot go below zero,
        // because the condition guarantees searchStart_ is at least `replaced`.
        searchStart_ = searchStart_ - replaced + static_cast<std::size_t>(replacement.size());
    }
    BBuscarReemplazarAhora_Click();
}

void FrmEditor::BBuscarReemplazarCancelar_Click() {
    framBuscar_->hide();
    rtprg_->setFocus();
}

void FrmEditor::BDemanaNomPRGAlTavo_Click() {
    QAction* button = Button("Nombre");
    // The button is off only while the query is being queued, not until the controller answers.
    button->setEnabled(false);
    // The controller the status bar shows, not the one that was current when
    // the editor was last activated.
    const platform::Result queued = QueueProgramNameQuery(main_.Lists(), main_.CurrentPeripheral());
    button->setEnabled(true);
    if (!queued) platform::ShowMessage(queued.key, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    rtprg_->setFocus();
}

void FrmEditor::OpenControllerProgram(const std::string& name) {
    // The user is answering a box or dialog of the editor's own: a second
    // open inside it could drop the edits the first one asks about, and an
    // answer kept for later would load that program at the next open
    // without asking.
    if (fileProcedures_ > 0) return;
    // BRecuperar_Click takes the name from this member and empties it on every path past its own
    // guard, which is the same test as the one above, so the name cannot linger.
    controllerName_ = name;
    BRecuperar_Click();
}

}  // namespace tavo::shell
