#pragma once
// The compiler's main dialog: it runs the nine phases of one compile, one
// per event-loop turn so the window stays responsive, shows the log, reports
// the result to the workstation, prints the log and, when it goes, removes
// the outputs the compile did not finish.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "tools/common/tool_exit.h"
#include "tools/compiler/app/compile_result_reporter.h"
#include "tools/compiler/compiler.h"
#include "tools/compiler/compiler_host.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace tavo::compiler {

struct CTCompDlgOptions {
    std::string sourcePath;     // empty: the user is asked for one
    std::string programFolder;  // where the model definition files lie
};

class CTCompDlg : public QDialog, public CompilerHost {
    Q_OBJECT
public:
    CTCompDlg(const platform::SettingsStore& settings, platform::SharedStateLibrary& library,
              CTCompDlgOptions options, QWidget* parent = nullptr);
    ~CTCompDlg() override;

    // CompilerHost.
    void AppendLog(const std::string& text) override;
    void ReplaceLog(const std::string& text) override;
    void ShowSourcePath(const std::string& path) override;
    void ShowModelName(const std::string& name) override;
    void ShowUpdateText(const std::string& text) override;
    std::optional<std::string> ChooseSourceFile() override;
    int ChooseModel(const std::vector<ModelEntry>& models) override;
    void CompileEnded(bool ok) override;

    // The print button: the print dialog, then the log on the printer chosen.
    void OnPrintLog();
    // The log on this printer, without asking.
    void PrintLogTo(QPrinter& printer);
    void ShowAbout();
    // The log box's own edit menu with the about entry below it.
    void ShowLogMenu(const QPoint& position);

    const CompileResultReporter& Reporter() const { return reporter_; }
    bool CompileRunning() const { return compiler_->Phase1Started() && !compiler_->Ended(); }
    // The run's job for the exit status: the compile of the source given or
    // chosen; none when no source was given and the file dialog was closed.
    tools::ToolJob Job() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PostPhase(Phase phase);
    void RunPhase(Phase phase);
    // What has to happen once when the window goes.
    void OnDestroy();
    // The source file's name without folder, as the log's texts hold it.
    std::string SourceFileText() const;
    // The print job's name: the print word and the source file's name.
    std::string PrintDocumentName() const;

    CompileResultReporter reporter_;
    std::unique_ptr<Compiler> compiler_;
    bool phase1Posted_ = false;
    bool compileSucceeded_ = false;
    bool destroyed_ = false;

    QLabel* sourcePath_;
    QLabel* modelName_;
    QLabel* updateText_;
    QPlainTextEdit* log_;
    QPushButton* cancel_;
    QAction* about_ = nullptr;
};

}  // namespace tavo::compiler
