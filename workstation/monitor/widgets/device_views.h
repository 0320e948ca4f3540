#pragma once
// The windows and fields that device replies are shown in, as the reply
// dispatcher's decoders reach them. A window that is not open is null: its
// reply is dropped, never written into a closed window.
#include <string>
#include <vector>

namespace tavo::monitor {

class FrmErrores;
class FrmFrontal;
class FrmNovaForm;

class DeviceViews {
public:
    virtual ~DeviceViews() = default;
    // A line of the link window's manual replies (LEntraCommManual).
    virtual void AddManualReply(const std::string& line) = 0;
    // One clock reply's fields, from the seconds on, into TRellotge(0...) of
    // the main window. The status-bar clock is built from the whole reading
    // at once, so it never mixes this reply's seconds with the last reply's
    // minutes and hours.
    virtual void SetClockReading(const std::vector<std::string>& fields) = 0;
    // The error-relay mask of the current controller's model.
    virtual std::string CurrentErrorRelayMask() const = 0;
    virtual FrmErrores* ErrorRelayWindow() = 0;
    // The toolbar button "Errores": active or not.
    virtual void ShowErrorRelayState(bool anyActive) = 0;
    virtual FrmNovaForm* NewWindowDialog() = 0;
    virtual FrmFrontal* FrontPanel() = 0;
};

}  // namespace tavo::monitor
