#pragma once
// How the compiler tells the workstation the outcome of its one compile:
// through the compiler's state word in TavoDll, and only when the
// workstation started it and waits for the word.
#include "platform/shared_state_library.h"

namespace tavo::compiler {

// The compiler's state word takes a ToolResult; the workstation's word is
// read as MonitorFlags (both from TavoDll's header).

class CompileResultReporter {
public:
    explicit CompileResultReporter(platform::SharedStateLibrary& library);

    // Loads TavoDll and reads the workstation's word. Without the library
    // the compiler runs alone and nothing is said; with a library that lacks
    // one of the two operations the fixed message is shown and the compiler
    // runs alone as well.
    void Bind();

    bool Bound() const { return library_.IsLoaded(); }
    bool StartedByWorkstation() const { return started_; }
    bool CloseAfterSuccess() const { return closeAfterSuccess_; }
    bool Reported() const { return reported_; }

    // Stores the result of the compile. The first report of a run is the
    // one the workstation gets; later calls change nothing. True when the
    // dialog is to close now (a good compile the workstation asked to close).
    bool Notify(bool ok);

    // The dialog goes away: a run that reported nothing yet counts as failed.
    void NotifyIfUnreported();

private:
    platform::SharedStateLibrary& library_;
    bool started_ = false;
    bool closeAfterSuccess_ = false;
    bool reported_ = false;
};

}  // namespace tavo::compiler
