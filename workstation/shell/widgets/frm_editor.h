#pragma once
// The program editor: a child window of the main window with the program
// being edited in its main pane and, beside it on demand, a read-only
// secondary pane showing a copy of it or another program. Its toolbar, the
// main window's File, Edit, Format and View items and the link engine call
// the public procedures below; the rules they follow live in the plain
// logic of this folder's parent (program files, search, font, scanner).
#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/result.h"
#include "workstation/shell/command_states.h"
#include "workstation/shell/editor_font.h"
#include "workstation/shell/text_search.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;

namespace tavo::shell {

class MDITAVOvisual;

// The dialogs the editor shows. The defaults are Qt's dialogs; tests put
// their own answers in.
struct EditorDialogs {
    // The chosen file; none when cancelled. `folder` is where the dialog
    // starts, `name` the name it offers.
    std::function<std::optional<std::string>(const std::string& folder, const std::string& name)> open;
    // As `open`; the dialog asks before an existing file is replaced.
    std::function<std::optional<std::string>(const std::string& folder, const std::string& name)> save;
    std::function<std::optional<EditorFont>(const EditorFont& current)> font;
    // Sets the printer up; false when cancelled. `selectionOnly` comes in as
    // whether there is a selection and goes out as the user's choice.
    std::function<bool(QPrinter& printer, bool& selectionOnly)> printer;
};

class FrmEditor : public QWidget {
    Q_OBJECT
public:
    explicit FrmEditor(MDITAVOvisual& main, QWidget* parent = nullptr);
    ~FrmEditor() override;

    void SetDialogs(EditorDialogs dialogs) { dialogs_ = std::move(dialogs); }

    // Window.
    void Resize();
    void Form_Activate();
    void Form_Deactivate();
    // The question before the editor closes (also when the main window
    // closes); false when the user cancelled or the save failed.
    bool QueryClose();
    void CierraEditor();
    void EditUndo();
    void ClearUndo();
    bool CanUndo() const;
    bool FocusPRG() const { return activePane_ != "SUBPRG"; }
    EditorView View() const;
    // Caption of Lbl(11), a blank and the caret's line in the main pane.
    std::string LineText() const;

    // Clipboard, font and undo.
    void RTPRG_Undo();
    void BCortar_Click();
    void BCopiar_Click();
    void BPegar_Click();
    void RTPRG_Borrar();
    void RTPRG_Select();
    void BCopiaRTPRGaSubPRG_Click();
    void BFont_Click();
    void BLletraUp_Click();
    void BLletraDown_Click();

    // Program files.
    void BNouPRG_Click();
    void BRecuperar_Click();
    void ObraUnPRGQuanJaSapElNom(const std::string& path);
    void BGuardar_Click();
    void BGuardarComo_Click();
    // True when the program is on disk under CurrentPrgPath afterwards.
    bool GravaPRG(bool guardarComo);
    void BObrirSubPRG_Click();
    void BSubPRG_Click();
    void BImprimir_Click();
    platform::Result PrintTo(QPrinter& printer, bool selectionOnly);
    void BInformacion_Click();

    // Compile and send: the compiler, then the loader into the controller;
    // with `muestraCfg` the loader asks for its link settings first.
    void BCompilaEnvia_Click(bool muestraCfg);

    // Search and replace.
    void BBuscar_Click();
    void BBuscarReemplazarAhora_Click();
    void Command2_Click();
    void BBuscarReemplazarCancelar_Click();

    // Program-name query and its answer.
    void BDemanaNomPRGAlTavo_Click();
    void OpenControllerProgram(const std::string& name);

    // State.
    const std::string& CurrentPrgPath() const { return currentPrgPath_; }
    const std::string& LastPrgDir() const { return lastPrgDir_; }
    bool Modified() const { return modified_; }
    const std::string& ActivePane() const { return activePane_; }
    // The name the next open takes without a dialog (recent programs).
    void SetPendingName(const std::string& path) { pendingName_ = path; }
    const std::string& PendingName() const { return pendingName_; }
    std::size_t SearchStart() const { return searchStart_; }
    const EditorFont& Font() const { return font_; }

    QPlainTextEdit* RTPRG() const { return rtprg_; }
    QPlainTextEdit* RTSubPRG() const { return rtsubprg_; }
    QToolBar* Toolbar() const { return toolbar_; }
    QAction* Button(const std::string& key) const;
    QFrame* FramInforma() const { return framInforma_; }
    QFrame* FramBuscarReemplazar() const { return framBuscar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildHelpPanel();
    void BuildSearchFrame();
    void ApplyEditorLanguage();
    void ToolbarClick(const std::string& key);
    void ShowMenus(bool active);
    void RTPRG_Change();
    void RTSubPRG_Change();
    void ShowLine();
    void ApplyFont();
    void StepFont(int direction);
    void SetCaption(const std::string& path);
    // Save / Don't save / Cancel; false: the caller stops.
    bool AskToKeepChanges();
    void ShowFailure(const platform::Result& failure, const std::string& prefix = {});
    void ScanLabels();
    void LoadSub(const std::string& path);
    QPlainTextEdit* SearchedPane() const;
    std::string DefaultProgramsFolder() const;
    // A made-up name for a program never opened or saved, in the programs
    // folder, stamped with the time.
    void NameGeneratedProgram();

    MDITAVOvisual& main_;
    EditorDialogs dialogs_;
    QToolBar* toolbar_ = nullptr;
    QPlainTextEdit* rtprg_ = nullptr;
    QPlainTextEdit* rtsubprg_ = nullptr;
    QFrame* framInforma_ = nullptr;
    QLabel* lbl_[12] = {};
    QFrame* framBuscar_ = nullptr;
    QLineEdit* tBuscar_ = nullptr;
    QLineEdit* tReemplazar_ = nullptr;
    QCheckBox* chkPalabra_ = nullptr;
    QCheckBox* chkMayusculas_ = nullptr;
    std::map<std::string, QAction*> buttons_;

    std::string currentPrgPath_;
    std::string lastPrgDir_;
    std::string pendingName_;
    std::string controllerName_;  // a program the controller named, until the open takes it
    bool generatedName_ = true;   // CurrentPrgPath is a made-up name, never opened or saved
    bool modified_ = false;
    // File procedures running (open, save, print, the "save changes?"
    // question, the secondary pane's open): each may hold a box or dialog
    // up for as long as the user likes, and a program the controller names
    // meanwhile opens neither inside it nor after it.
    struct FileProcedure {
        explicit FileProcedure(int& count) : running(count) { ++running; }
        ~FileProcedure() { --running; }
        FileProcedure(const FileProcedure&) = delete;
        FileProcedure& operator=(const FileProcedure&) = delete;
        int& running;
    };
    int fileProcedures_ = 0;
    bool restoringSub_ = false;
    std::string subPath_;         // the file the secondary pane shows; empty: a copy of the program
    std::string activePane_;
    std::size_t searchStart_ = 0;
    QPoint grab_;
    bool dragging_ = false;
    EditorFont font_;
};

}  // namespace tavo::shell
