// The main window's side of the program editor: the File, Edit, Format and
// View items that call it, the recent programs, its activation, and the
// command states that follow its panes.
#include <QMdiSubWindow>
#include <QStatusBar>
#include <utility>
#include <vector>

#include "platform/folders.h"
#include "platform/qt_text.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

// Editor toolbar buttons that take the state of a main-window item.
const std::vector<std::pair<const char*, const char*>> kEditorButtonFollows{
    {"Guardar", "MGuardarPRG"},   {"GComo", "MGuardarPRGcomo"},       {"Imprimir", "MImprimir"},
    {"Cortar", "MCortar"},        {"Copiar", "MCopiar"},              {"Pegar", "MPegar"},
    {"Envia", "MCompilarEnviar"}, {"EComo", "MCompilarEnviarComo"},   {"FAumentar", "MAumentarFuente"},
    {"FDisminuir", "MDisminuirFuente"}, {"AbrirSub", "MAbrirSubPrg"}, {"CopySub", "MCopiaSubPrg"},
    {"Nombre", "MLeeNombre"},
};

}  // namespace

// A folder given in the context wins; otherwise the platform's own answer is used.
std::string MDITAVOvisual::ProgramFolder() const {
    return context_.programFolder.empty() ? platform::ProgramFolder() : context_.programFolder;
}

// Creates the editor on first use and hands back the same one until it is destroyed. The frame
// starts hidden, so commands can work on the editor without bringing its window up; callers that
// want it seen show the frame themselves.
FrmEditor* MDITAVOvisual::Editor() {
    if (editor_) return editor_;
    auto* editor = new FrmEditor(*this);
    QMdiSubWindow* frame = mdi_->addSubWindow(editor);
    // Closing unloads the editor; the next use creates it afresh.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->resize(editor->size());
    frame->hide();
    editor_ = editor;
    editorFrame_ = frame;
    // Runs when the editor has been destroyed. The pointer is cleared first, because
    // VisualizarMenuEditor would otherwise ask a dead object for its view; with no editor it sets
    // the commands from an empty EditorView and clears the line panel.
    connect(editor, &QObject::destroyed, this, [this] {
        editor_ = nullptr;
        editorWasActive_ = false;
        // VisualizarMenuEditor takes its argument by reference, so a named variable is needed.
        bool off = false;
        VisualizarMenuEditor(off);
    });
    return editor;
}

// Works as a toggle: a minimised editor is maximised, and one in any other state is minimised.
// Editor() goes first because it sets editorFrame_.
void MDITAVOvisual::ShowEditorWindow() {
    Editor();
    editorFrame_->show();
    editor_->show();
    if (editorFrame_->isMinimized()) editorFrame_->showMaximized();
    else editorFrame_->showMinimized();
}

void MDITAVOvisual::WireEditorCommands() {
    // Items that bring the editor up (a minimised one maximised) first.
    const std::vector<std::pair<const char*, void (FrmEditor::*)()>> shownFirst{
        {"MNuevoPRG", &FrmEditor::BNouPRG_Click},          {"MAbrirPRG", &FrmEditor::BRecuperar_Click},
        {"MGuardarPRG", &FrmEditor::BGuardar_Click},       {"MGuardarPRGcomo", &FrmEditor::BGuardarComo_Click},
        {"MVentanaSubPrg", &FrmEditor::BSubPRG_Click},     {"MAbrirSubPrg", &FrmEditor::BObrirSubPRG_Click},
        {"MCopiaSubPrg", &FrmEditor::BCopiaRTPRGaSubPRG_Click},
    };
    for (const auto& [name, command] : shownFirst) {
        // The method pointer is copied into the handler, which outlives this local table. Editor()
        // is asked at each click, since the editor may have been closed and created again in
        // between.
        handlers_[name] = [this, command = command] {
            FrmEditor* editor = Editor();
            editorFrame_->show();
            editor->show();
            if (editorFrame_->isMinimized()) editorFrame_->showMaximized();
            (editor->*command)();
        };
    }
    // Items that act on the editor as it stands, shown or not.
    const std::vector<std::pair<const char*, void (FrmEditor::*)()>> direct{
        {"MImprimir", &FrmEditor::BImprimir_Click},          {"MDeshacer", &FrmEditor::RTPRG_Undo},
        {"MCortar", &FrmEditor::BCortar_Click},              {"MCopiar", &FrmEditor::BCopiar_Click},
        {"MPegar", &FrmEditor::BPegar_Click},                {"MBorrar", &FrmEditor::RTPRG_Borrar},
        {"MSelect", &FrmEditor::RTPRG_Select},               {"MBuscarRemplazar", &FrmEditor::BBuscar_Click},
        {"MFuente", &FrmEditor::BFont_Click},                {"MAumentarFuente", &FrmEditor::BLletraUp_Click},
        {"MDisminuirFuente", &FrmEditor::BLletraDown_Click}, {"MLeeNombre", &FrmEditor::BDemanaNomPRGAlTavo_Click},
        {"MInfo", &FrmEditor::BInformacion_Click},
    };
    for (const auto& [name, command] : direct) {
        handlers_[name] = [this, command = command] { (Editor()->*command)(); };
    }
    handlers_["MEditor"] = [this] { ShowEditorWindow(); };
    handlers_["Editor"] = handlers_["MEditor"];
    // The recent-program items carry the program name as their text. The handler reads it at the
    // click, so it follows later changes of the list, and sets it as pending before
    // BRecuperar_Click runs.
    for (int k = 1; k <= 4; ++k) {
        const std::string item = "MPRG" + std::to_string(k);
        handlers_[item] = [this, item] {
            FrmEditor* editor = Editor();
            editor->SetPendingName(platform::FromQt(Item(item)->text()));
            editor->BRecuperar_Click();
        };
    }
    // Qt has already flipped the check mark when the handler runs, so the mark gives the wanted
    // state. Resize follows so that the editor can fit itself to the space gained or lost.
    handlers_["MBarraHerramientasEditor"] = [this] {
        const bool shown = Item("MBarraHerramientasEditor")->isChecked();
        FrmEditor* editor = Editor();
        editor->Toolbar()->setVisible(shown);
        editor->Resize();
    };
}

// Only a visible editor is fitted again; without one the line panel has nothing to show and is
// emptied.
void MDITAVOvisual::EditorStatusBarToggled() {
    if (editor_ && editor_->isVisible()) editor_->Resize();
    else Panel("Linea")->clear();
}

// The flag makes the deactivation run once. Going from the editor to window A and on to window B
// calls Form_Deactivate at the first step only. A null frame, which Qt sends when no child window
// is active, counts as leaving the editor.
void MDITAVOvisual::EditorFrameActivated(QMdiSubWindow* frame) {
    if (!editor_) return;
    if (frame && frame == editorFrame_) {
        editorWasActive_ = true;
        editor_->Form_Activate();
    } else if (editorWasActive_) {
        editorWasActive_ = false;
        editor_->Form_Deactivate();
    }
}

// Sets the main window's commands first and lets the editor's buttons follow last, because they
// copy the state that the items have by then. The argument is only read here.
void MDITAVOvisual::VisualizarMenuEditor(bool& editorActive) {
    const EditorView view = editor_ ? editor_->View() : EditorView{};
    ApplyStates(EditorCommandStates(editorActive, view, WorkingWithoutConnection()));
    QLabel* line = Panel("Linea");
    if (editorActive && editor_) line->setText(platform::ToQt(editor_->LineText()));
    else line->clear();
    FollowInEditor(false);
}

// Copies the real enabled state, not LogicalEnabled, so a command held back for any reason is
// greyed in the editor too. With deviceButtonsOnly just Nombre, Envia and EComo are touched. A
// missing button is passed over, but each item named in the table must exist.
void MDITAVOvisual::FollowInEditor(bool deviceButtonsOnly) {
    if (!editor_ || !editor_->isVisible()) return;
    for (const auto& [button, item] : kEditorButtonFollows) {
        const std::string key = button;
        if (deviceButtonsOnly && key != "Nombre" && key != "Envia" && key != "EComo") continue;
        if (QAction* b = editor_->Button(key)) b->setEnabled(Item(item)->isEnabled());
    }
}

// Does not show the editor's window itself; Editor() only makes sure that there is an editor.
void MDITAVOvisual::OpenProgramFromController(const std::string& programName) {
    Editor()->OpenControllerProgram(programName);
}

}  // namespace tavo::shell
