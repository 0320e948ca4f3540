/*
 * Builds the program editor's window and routes what happens in it: toolbar clicks, pane changes,
 * focus, the dragging of the search frame, and closing. The main pane holds the program being
 * edited, and the secondary one is restored whenever its text changes. Most events end in
 * ShowMenus, which has the main window bring its editor menus up to date. modified_ is raised by
 * changes in the main pane and decides whether closing asks to save. Sizes are worked out in twips
 * by the layout code and converted to pixels at the widgets.
 */
#include "workstation/shell/widgets/frm_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"
#include "workstation/shell/editor_layout.h"
#include "workstation/shell/program_files.h"
#include "workstation/shell/widgets/editor_dialogs.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/toolbar_images.h"

namespace tavo::shell {
namespace {

using platform::FromQt;
using platform::ToQt;

// Layout figures are in twips and widgets in pixels; values are converted on the way in and out of
// the layout, never mixed.
int Px(long twips) { return platform::TwipsToPixels(twips); }
long Twips(int pixels) { return pixels * platform::kTwipsPerPixel; }

struct EditorButton {
    const char* key;
    const char* toolTip;  // Windows-1252; the language file replaces it
    const char* glyph;    // empty: a separator
};

// The toolbar follows this order from left to right. Each key also becomes the action's object
// name and selects its route in ToolbarClick, so it must be changed in both places. The split
// literals such as "\xED""a" are needed because a hex escape would take the following "a" as
// another digit.
const EditorButton kButtons[] = {
    {"Sep1", "", ""},
    {"Nuevo", "Abrir programa", "N"},
    {"Abrir", "Abrir programa", "Ab"},
    {"Guardar", "Guardar programa", "G"},
    {"GComo", "Guardar programa como", "G+"},
    {"Sep2", "", ""},
    {"Imprimir", "Imprimir", "Im"},
    {"Sep3", "", ""},
    {"Cortar", "Cortar el texto seleccionado y guardarlo en el portapapeles", "Ct"},
    {"Copiar", "Copiar el texto seleccionado al PortaPapeles", "Cp"},
    {"Pegar", "Pegar el contenido del portapapeles en la posici\xF3n del cursor", "Pg"},
    {"Buscar", "Buscar y reemplazar", "Bu"},
    {"Sep4", "", ""},
    {"Fuente", "Tama\xF1o tipo de letra", "F"},
    {"FAumentar", "Aumentar tama\xF1o de letra", "F+"},
    {"FDisminuir", "Disminuir tama\xF1o de letra", "F-"},
    {"Sep5", "", ""},
    {"Sep6", "", ""},
    {"Envia", "Compila y env\xED""a programa al PLC", "Env"},
    {"EComo", "Compila y env\xED""a programa al PLC como...", "E+"},
    {"Nombre", "Recupera el nombre del PRG del TAVO", "Nom"},
    {"Sep7", "", ""},
    {"Sep8", "", ""},
    {"Info", "Informaci\xF3n de etiquetado", "i"},
    {"Sep9", "", ""},
    {"Sep10", "", ""},
    {"SubProg", "Abrir la ventana secundaria del editor", "2"},
    {"AbrirSub", "Abrir un prg en la ventana de secundaria del editor en modo de s\xF3lo lectura", "2A"},
    {"CopySub", "Cierra el PRG de la ventana secundaria y copia el PRG actual en la misma", "2C"},
    {"Sep11", "", ""},
    {"Sep12", "", ""},
    {"Salir", "Cierra el editor", "X"},
};

}  // namespace

FrmEditor::FrmEditor(MDITAVOvisual& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("FrmEditor");
    setWindowTitle("Editor");
    dialogs_ = QtEditorDialogs(this);
    resize(Px(11850), Px(8595));
    BuildToolbar();
    rtprg_ = new QPlainTextEdit(this);
    rtprg_->setObjectName("RTPRG");
    rtprg_->setGeometry(0, Px(360), Px(7140), Px(8100));
    rtsubprg_ = new QPlainTextEdit(this);
    rtsubprg_->setObjectName("RTSubPRG");
    rtsubprg_->setGeometry(Px(7800), Px(360), Px(4080), Px(8100));
    rtsubprg_->hide();
    // The filter goes on both the pane and its viewport, because a scroll area gets its mouse
    // events through the viewport, while keys and focus arrive at the pane itself.
    for (QPlainTextEdit* pane : {rtprg_, rtsubprg_}) {
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        pane->installEventFilter(this);
        pane->viewport()->installEventFilter(this);
    }
    BuildHelpPanel();
    // This label stays hidden and only carries the caption that LineText puts before the line
    // number, so a language file can replace it like any other label.
    lbl_[11] = new QLabel("Lin.:", this);
    lbl_[11]->setObjectName("Lbl(11)");
    lbl_[11]->hide();
    BuildSearchFrame();

    // Connected once both panes, the help panel and the search frame are built, since the handlers
    // reach into these widgets.
    connect(rtprg_, &QPlainTextEdit::textChanged, this, [this] { RTPRG_Change(); });
    connect(rtprg_, &QPlainTextEdit::selectionChanged, this, [this] { ShowMenus(true); });
    connect(rtprg_, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowLine(); });
    connect(rtsubprg_, &QPlainTextEdit::textChanged, this, [this] { RTSubPRG_Change(); });
    connect(rtsubprg_, &QPlainTextEdit::selectionChanged, this, [this] { ShowMenus(true); });

    // Creation.
    Button("AbrirSub")->setEnabled(false);
    Button("CopySub")->setEnabled(false);
    // Without a settings store the editor still works: it starts in the default programs folder
    // and keeps the font it already has. A stored but empty folder also falls back to the default.
    platform::SettingsStore* settings = main_.Settings();
    lastPrgDir_ = settings ? platform::NativePath(settings->GetString("General", "ultimaruta")) : std::string();
    if (lastPrgDir_.empty()) lastPrgDir_ = DefaultProgramsFolder() + "/";
    ApplyEditorLanguage();
    if (settings) font_ = ReadEditorFont(*settings);
    ApplyFont();
    // Building the window leaves nothing to save, even if a step above made the pane report a
    // change.
    modified_ = false;
    NameGeneratedProgram();
}

FrmEditor::~FrmEditor() = default;

std::string FrmEditor::DefaultProgramsFolder() const { return ProgramsFolder(main_.ProgramFolder()); }

void FrmEditor::BuildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName("Toolbar1");
    toolbar_->setIconSize(QSize(20, 20));
    for (const EditorButton& b : kButtons) {
        QAction* action = nullptr;
        if (*b.glyph == '\0') {
            action = toolbar_->addSeparator();
        } else {
            action = toolbar_->addAction(GlyphImage(b.glyph), QString());
            action->setToolTip(ToQt(b.toolTip));
            // The key is copied into the handler as a string, so one function serves all the
            // buttons and ToolbarClick tells them apart.
            connect(action, &QAction::triggered, this, [this, key = std::string(b.key)] { ToolbarClick(key); });
        }
        action->setObjectName(b.key);
        buttons_[b.key] = action;
    }
    // These two stay pressed after a click, as they stand for something that is open or closed.
    for (const char* key : {"Info", "SubProg"}) Button(key)->setCheckable(true);
}

void FrmEditor::BuildHelpPanel() {
    framInforma_ = new QFrame(this);
    framInforma_->setObjectName("FramInforma");
    framInforma_->setFrameShape(QFrame::Box);
    framInforma_->setGeometry(Px(240), Px(840), Px(11775), Px(3570));
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    for (int i = 0; i < kHelpLabelCount; ++i) {
        // The bracketed text is a placeholder for the language file to replace. Label 0 is the
        // heading and the only bold one.
        lbl_[i] = new QLabel(i == 0 ? ToQt("Declaraci\xF3n de etiquetas del PRG") : QString("[reg relays ...]"),
                             framInforma_);
        lbl_[i]->setObjectName(QString::fromStdString(core::ControlArrayName("Lbl", i)));
        QFont font = courier;
        font.setBold(i == 0);
        lbl_[i]->setFont(font);
        lbl_[i]->setGeometry(Px(kHelpLabelLeft), Px(HelpLabelTop(i)), Px(11655), Px(kHelpLabelHeight));
    }
    framInforma_->hide();
}

// Needs the toolbar, help panel and labels in place, because the texts are applied to controls of
// this window. With no language path set, the built-in texts remain.
void FrmEditor::ApplyEditorLanguage() {
    const std::string& path = main_.LanguagePath();
    if (path.empty()) return;
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes, platform::kDefinitionFileLimit)) return;  // the main window has said so already
    core::LanguageLines lines = core::ReadLanguageLines(bytes, "FrmEditor");
    // The message labels are the shared table's, read when a message shows.
    std::vector<core::LanguageAssignment> own;
    // A caption without an array index whose name is a known message label is no control of this
    // window, so it is left out before the lines are applied. Those that remain are moved out of
    // the list, whose entries must not be used afterwards.
    for (core::LanguageAssignment& a : lines.assignments) {
        const bool message = a.target == core::LanguageTarget::Caption && a.index < 0 &&
                             core::MessageLabels::Shared().Has(a.control);
        if (!message) own.push_back(std::move(a));
    }
    platform::Result applied = core::ApplyLanguageLines(*this, own);
    // A failure to apply takes precedence over an error met while reading, so at most one message
    // is shown.
    if (applied && !lines.error) applied = lines.error;
    if (!applied) ShowFailure(applied);
}

// Gives nullptr for an unknown key. The constructor and BuildToolbar use the result unchecked, so
// the keys they pass must stay in the button table.
QAction* FrmEditor::Button(const std::string& key) const {
    const auto it = buttons_.find(key);
    return it == buttons_.end() ? nullptr : it->second;
}

// The table maps keys to this window's own methods and is built once, at the first click. The two
// compile-and-send keys go to the main window's commands instead; a key found in neither does
// nothing.
void FrmEditor::ToolbarClick(const std::string& key) {
    static const std::map<std::string, void (FrmEditor::*)()> kRoutes{
        {"Nuevo", &FrmEditor::BNouPRG_Click},        {"Abrir", &FrmEditor::BRecuperar_Click},
        {"Guardar", &FrmEditor::BGuardar_Click},     {"GComo", &FrmEditor::BGuardarComo_Click},
        {"Imprimir", &FrmEditor::BImprimir_Click},   {"Cortar", &FrmEditor::BCortar_Click},
        {"Copiar", &FrmEditor::BCopiar_Click},       {"Pegar", &FrmEditor::BPegar_Click},
        {"Buscar", &FrmEditor::BBuscar_Click},       {"Fuente", &FrmEditor::BFont_Click},
        {"FAumentar", &FrmEditor::BLletraUp_Click},  {"FDisminuir", &FrmEditor::BLletraDown_Click},
        {"Nombre", &FrmEditor::BDemanaNomPRGAlTavo_Click}, {"Info", &FrmEditor::BInformacion_Click},
        {"SubProg", &FrmEditor::BSubPRG_Click},      {"AbrirSub", &FrmEditor::BObrirSubPRG_Click},
        {"CopySub", &FrmEditor::BCopiaRTPRGaSubPRG_Click}, {"Salir", &FrmEditor::CierraEditor},
    };
    const auto route = kRoutes.find(key);
    if (route != kRoutes.end()) {
        (this->*route->second)();
    } else if (key == "Envia") {
        main_.Trigger("MCompilarEnviar");
    } else if (key == "EComo") {
        main_.Trigger("MCompilarEnviarComo");
    }
}

void FrmEditor::SetCaption(const std::string& path) { setWindowTitle(platform::FileNameToQt(path)); }

void FrmEditor::ShowMenus(bool active) { main_.VisualizarMenuEditor(active); }

// Takes a snapshot of the editor's state at the moment of the call. Nothing in it follows later
// changes, so it has to be asked for again after each one.
EditorView FrmEditor::View() const {
    EditorView view;
    view.visible = isVisible();
    view.hasText = !rtprg_->document()->isEmpty();
    view.hasSelection = rtprg_->textCursor().hasSelection();
    view.subHasSelection = rtsubprg_->textCursor().hasSelection();
    view.focusPrg = FocusPRG();
    view.canUndo = CanUndo();
    view.clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    view.fontSize = font_.size;
    view.subVisible = rtsubprg_->isVisible();
    return view;
}

std::string FrmEditor::LineText() const {
    const int line = rtprg_->document()->findBlock(rtprg_->textCursor().selectionStart()).blockNumber() + 1;
    return FromQt(lbl_[11]->text()) + " " + std::to_string(line);
}

void FrmEditor::ShowLine() {
    if (QLabel* panel = main_.Panel("Linea")) panel->setText(ToQt(LineText()));
}

// Collects the window's state in twips, lets LayOutEditor work out the boxes and then places the
// widgets. A minimized window is skipped, as its size says nothing about the layout to keep.
void FrmEditor::Resize() {
    if (isMinimized() || (parentWidget() && parentWidget()->isMinimized())) return;
    EditorLayoutInput in;
    in.clientWidth = Twips(width());
    in.clientHeight = Twips(height());
    // isHidden is asked rather than isVisible: a child that was not hidden itself counts as shown
    // even while the window around it is not on screen yet.
    in.toolbarVisible = !toolbar_->isHidden();
    in.toolbarHeight = Twips(toolbar_->sizeHint().height());
    in.helpVisible = !framInforma_->isHidden();
    for (int i = 0; i < kHelpLabelCount; ++i) in.helpCaptionSet[i] = !lbl_[i]->text().isEmpty();
    in.subVisible = !rtsubprg_->isHidden();
    const EditorLayout out = LayOutEditor(in);
    if (out.growWindowBy > 0) {
        // Inside an MDI frame it is the frame that has to grow, since the editor takes its size
        // from it. Standing alone, the editor grows itself.
        QWidget* outer = parentWidget() ? parentWidget() : this;
        outer->resize(outer->width(), outer->height() + Px(out.growWindowBy));
    }
    toolbar_->setGeometry(0, 0, width(), Px(in.toolbarHeight));
    if (in.helpVisible) {
        framInforma_->setGeometry(Px(out.help.left), Px(out.help.top), Px(out.help.width), Px(out.help.height));
        for (int i = 0; i < kHelpLabelCount; ++i) {
            lbl_[i]->setVisible(out.labelVisible[i]);
            lbl_[i]->setGeometry(Px(kHelpLabelLeft), Px(HelpLabelTop(i)), Px(out.labelWidth), Px(out.labelHeight[i]));
        }
    }
    auto place = [](QWidget* w, const PaneBox& b) { w->setGeometry(Px(b.left), Px(b.top), Px(b.width), Px(b.height)); };
    place(rtprg_, out.main);
    if (in.subVisible) place(rtsubprg_, out.sub);
}

void FrmEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Resize();
}

void FrmEditor::Form_Activate() {
    ShowMenus(true);
}

void FrmEditor::Form_Deactivate() { ShowMenus(false); }

// Putting a text in from code comes through here as well as typing, so code that loads a program
// has to clear modified_ afterwards.
void FrmEditor::RTPRG_Change() {
    // Emptying the pane is no change worth saving; any text is.
    if (!rtprg_->document()->isEmpty()) modified_ = true;
    ShowMenus(true);
}

void FrmEditor::RTSubPRG_Change() {
    // Restoring the text raises the change signal again; the flag stops that inner call, which
    // would otherwise restore without end.
    if (restoringSub_) return;
    // The secondary pane is for reading: whatever changed it comes back.
    restoringSub_ = true;
    // With a path the text comes from that file on disk; without one the pane mirrors the main
    // pane's current text.
    if (!subPath_.empty()) {
        std::string text;
        if (ReadProgram(subPath_, text)) rtsubprg_->setPlainText(ToQt(text));
    } else {
        rtsubprg_->setPlainText(rtprg_->toPlainText());
    }
    restoringSub_ = false;
}

void FrmEditor::EditUndo() { rtprg_->undo(); }

// Drops the undo and redo steps but leaves the text alone, so CanUndo is false until the next
// edit.
void FrmEditor::ClearUndo() { rtprg_->document()->clearUndoRedoStacks(); }

bool FrmEditor::CanUndo() const { return rtprg_->document()->isUndoAvailable(); }

// Watches the two panes, their viewports and the search frame. Only presses and moves that drag
// the frame are swallowed; everything else goes on to its widget, including the F3 that repeats
// the search.
bool FrmEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool main = watched == rtprg_ || watched == rtprg_->viewport();
    const bool sub = watched == rtsubprg_ || watched == rtsubprg_->viewport();
    switch (event->type()) {
    case QEvent::FocusIn:
        if (main) {
            // Not cleared when the focus leaves, so a command started from outside the panes still
            // finds which one was used last.
            activePane_ = "PRG";
            ShowMenus(true);
            if (QLabel* panel = main_.Panel("Linea")) panel->setEnabled(true);
        } else if (sub) {
            activePane_ = "SUBPRG";
            ShowMenus(true);
        }
        break;
    case QEvent::FocusOut: {
        // A menu opening over the pane takes no focus from it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) break;
        // Leaving the main pane turns the editor menus off and greys the line panel. Leaving the
        // secondary pane only refreshes the menus.
        if (main) {
            ShowMenus(false);
            if (QLabel* panel = main_.Panel("Linea")) panel->setEnabled(false);
        } else if (sub) {
            ShowMenus(true);
        }
        break;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3 && !framBuscar_->isHidden()) {
            BBuscarReemplazarAhora_Click();
        }
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // Shows the line again once a key or mouse button is released in the main pane, in
        // addition to the cursor signal.
        if (main) ShowLine();
        break;
    case QEvent::MouseButtonPress:
        if (watched == framBuscar_) {
            // Keeps the grabbed point in the frame's own coordinates, which MouseMove compares
            // with the current one.
            grab_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            dragging_ = true;
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == framBuscar_ && dragging_) {
            // The point where the frame was grabbed stays under the mouse.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Grabbed at (10, 5) with the mouse now at (14, 8), the frame moves by (4, 3), which
            // puts the mouse back over (10, 5). grab_ therefore needs no update during the drag.
            framBuscar_->move(framBuscar_->pos() + at - grab_);
            return true;
        }
        break;
    default: break;
    }
    // The release case above serves the panes' line display; the end of a drag is handled here,
    // for the frame alone.
    if (watched == framBuscar_ && event->type() == QEvent::MouseButtonRelease) dragging_ = false;
    return QWidget::eventFilter(watched, event);
}

// False means the window must stay open. The menus are turned off only after that is settled, so a
// cancelled close leaves them as they were.
bool FrmEditor::QueryClose() {
    if (!AskToKeepChanges()) return false;
    bool off = false;
    ShowMenus(off);
    return true;
}

void FrmEditor::closeEvent(QCloseEvent* event) {
    if (QueryClose()) {
        modified_ = false;  // asked once; the main window's close must not ask again
        event->accept();
    } else {
        event->ignore();
    }
}

// The MDI frame is closed when there is one, and it passes the close on to this widget, so
// closeEvent asks about unsaved changes on either path.
void FrmEditor::CierraEditor() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
}

// True means the caller may go on: there was nothing to keep, the user gave the changes up, or the
// save succeeded. Cancel and a failed save both return false, so the text is not lost.
bool FrmEditor::AskToKeepChanges() {
    if (!modified_ || rtprg_->document()->isEmpty()) return true;
    // Lives until the function returns, so it spans both the question and the save that may
    // follow.
    const FileProcedure procedure(fileProcedures_);
    const platform::MsgAnswer answer = platform::ShowMessage(main_.MessageText("LblEPHC"), {},
                                                             platform::MsgButtons::YesNoCancel,
                                                             platform::MsgIcon::Question);
    if (answer == platform::MsgAnswer::Cancel) return false;
    if (answer == platform::MsgAnswer::No) return true;
    return GravaPRG(false);
}

// Shows the failure's key and its error number in brackets, after the prefix if the caller gives
// one.
void FrmEditor::ShowFailure(const platform::Result& failure, const std::string& prefix) {
    platform::ShowMessage(prefix + failure.key + " (" + std::to_string(failure.errorNumber) + ")", {},
                          platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

}  // namespace tavo::shell
