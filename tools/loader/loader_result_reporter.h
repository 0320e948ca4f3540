#pragma once
// The loader's tie to the workstation through TavoDll: the workstation's
// word says whether it started the loader, whether the run is unattended and
// whether the stored link settings are used without asking; the loader's
// state word carries the result back; the workstation's shared serial
// settings let the loader take over a modem line the workstation holds.
#include <string>

#include "platform/shared_state_library.h"

namespace tavo::loader {

// The loader's state word takes a ToolResult, the workstation's word is read
// as MonitorFlags (both from TavoDll's header).

// The workstation's modem word while it holds an open modem line.
inline constexpr short kModemLineUp = ModemInUse | ModemOnLine;

class LoaderResultReporter {
public:
    explicit LoaderResultReporter(platform::SharedStateLibrary& library);

    // Loads TavoDll. Without it the loader runs alone; without one of the
    // three operations it needs the fixed message is shown and it runs alone.
    void Bind();

    bool Bound() const { return library_.IsLoaded(); }
    bool ReportResult() const { return reportResult_; }
    bool Unattended() const { return unattended_; }
    bool StoredLink() const { return storedLink_; }

    // Stores the result for the workstation, when it waits for one.
    void Report(bool success);

    // Whether the workstation holds an open modem line now.
    bool WorkstationModemLineUp() const;
    std::string CfgRS() const { return library_.GetCfgRS(); }
    std::string AvzRS() const { return library_.GetAvzRS(); }
    std::string NumModem() const { return library_.GetNumModem(); }

private:
    platform::SharedStateLibrary& library_;
    bool reportResult_ = false;
    bool unattended_ = false;
    bool storedLink_ = false;
};

}  // namespace tavo::loader
