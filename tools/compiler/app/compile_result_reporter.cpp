/*
 * Keeps the one-report rule between the compiler and the workstation. Bind must run first, as it
 * loads the library and sets the flags that Notify tests.
 */
#include "tools/compiler/app/compile_result_reporter.h"

#include "platform/message_box.h"

namespace tavo::compiler {

using platform::SharedStateExport;
using platform::SharedStateLibrary;

CompileResultReporter::CompileResultReporter(SharedStateLibrary& library) : library_(library) {}

void CompileResultReporter::Bind() {
    started_ = false;
    closeAfterSuccess_ = false;
    reported_ = false;
    const SharedStateLibrary::LoadStatus status =
        library_.Load({SharedStateExport::GetTavoVisual, SharedStateExport::SetTComp});
    if (status == SharedStateLibrary::LoadStatus::ExportMissing) {
        platform::ShowMessage("Funciones en TavoDll no encontradas");
        return;
    }
    if (status != SharedStateLibrary::LoadStatus::Loaded) return;
    // Written before the workstation's word is read, so it is stored even when the compiler was
    // started alone.
    library_.SetTComp(ResultPending);
    const short monitor = library_.GetTavoVisual();
    if ((monitor & MonitorStarted) == 0) return;
    started_ = true;
    closeAfterSuccess_ = (library_.GetTavoVisual() & MonitorUnattended) != 0;
}

bool CompileResultReporter::Notify(bool ok) {
    // A run the workstation did not start ends here and stays unreported.
    if (!library_.IsLoaded() || !started_ || reported_) return false;
    reported_ = true;
    library_.SetTComp(ok ? ResultOk : ResultFailed);
    return ok && closeAfterSuccess_;
}

// After an earlier report the reported_ test turns this into a no-op.
void CompileResultReporter::NotifyIfUnreported() { Notify(false); }

}  // namespace tavo::compiler
