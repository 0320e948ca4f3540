/*
 * Ties the loader to the workstation through the words of a shared library. Binding reads the
 * workstation's flags once, and those kept flags then decide whether a result is stored and
 * whether its modem line counts at all, so Bind has to run before the other two.
 */
#include "tools/loader/loader_result_reporter.h"

#include "platform/message_box.h"

namespace tavo::loader {

using platform::SharedStateExport;
using platform::SharedStateLibrary;

LoaderResultReporter::LoaderResultReporter(SharedStateLibrary& library) : library_(library) {}

void LoaderResultReporter::Bind() {
    // Cleared first, so each early return below leaves the loader running alone, even after an
    // earlier successful Bind.
    reportResult_ = unattended_ = storedLink_ = false;
    const SharedStateLibrary::LoadStatus status = library_.Load(
        {SharedStateExport::GetTavoVisual, SharedStateExport::SetTSend, SharedStateExport::GetCfgRS});
    if (status == SharedStateLibrary::LoadStatus::ExportMissing) {
        platform::ShowMessage("Funciones en TavoDll no encontradas");
        return;
    }
    if (status != SharedStateLibrary::LoadStatus::Loaded) return;
    library_.SetTSend(ResultPending);
    if ((library_.GetTavoVisual() & MonitorStarted) == 0) return;
    reportResult_ = true;
    unattended_ = (library_.GetTavoVisual() & MonitorUnattended) != 0;
    storedLink_ = (library_.GetTavoVisual() & MonitorStoredLink) != 0;
}

void LoaderResultReporter::Report(bool success) {
    if (!library_.IsLoaded() || !reportResult_) return;
    library_.SetTSend(success ? ResultOk : ResultFailed);
}

bool LoaderResultReporter::WorkstationModemLineUp() const {
    // Bind does not ask for these three exports, so their presence is tested here before the modem
    // word is read.
    return reportResult_ && library_.IsLoaded() && library_.Has(SharedStateExport::GetModem) &&
           library_.Has(SharedStateExport::GetNumModem) && library_.Has(SharedStateExport::GetAvzRS) &&
           library_.GetModem() == kModemLineUp;
}

}  // namespace tavo::loader
