#pragma once
// What the compiler needs of the window that runs it: the log, the three
// fields it shows, the two questions it may ask, and the end of a compile.
// The dialog implements it; tests and batch runs use LogCollector.
#include <optional>
#include <string>
#include <vector>

#include "tools/compiler/model_table.h"

namespace tavo::compiler {

class CompilerHost {
public:
    virtual ~CompilerHost() = default;

    // The compile log (Windows-1252, CR LF line ends).
    virtual void AppendLog(const std::string& text) = 0;
    virtual void ReplaceLog(const std::string& text) = 0;

    virtual void ShowSourcePath(const std::string& /*path*/) {}
    virtual void ShowModelName(const std::string& /*name*/) {}
    virtual void ShowUpdateText(const std::string& /*text*/) {}

    // The open-file dialog for a source; none when the user cancelled.
    virtual std::optional<std::string> ChooseSourceFile() { return std::nullopt; }
    // The model-selection dialog; the chosen index, or -1 when cancelled.
    virtual int ChooseModel(const std::vector<ModelEntry>& /*models*/) { return -1; }

    // The compile has ended: ok after a summary without errors, false after
    // a cancellation or with errors. The dialog changes its Cancel caption
    // and reports the result to the workstation here.
    virtual void CompileEnded(bool /*ok*/) {}
};

// A host that keeps the log in memory and answers no question.
class LogCollector : public CompilerHost {
public:
    void AppendLog(const std::string& text) override { log += text; }
    void ReplaceLog(const std::string& text) override { log = text; }
    void CompileEnded(bool ok) override {
        ended = true;
        succeeded = ok;
    }

    std::string log;
    bool ended = false;
    bool succeeded = false;
};

}  // namespace tavo::compiler
