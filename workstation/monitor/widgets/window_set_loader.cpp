/*
 * Turns a named section of the set file into monitoring windows with their telegrams, and turns
 * the open windows back into such a section. Loading keeps a fixed order: the old windows close,
 * the file is read, the lists are reset, usable lines become windows with their reads, and
 * FinishLoading ends the pass. Saving and deleting pass a line-editing function to ChangeSetFile,
 * which does the reading and writing around it.
 */
#include "workstation/monitor/widgets/window_set_loader.h"

#include "platform/message_box.h"
#include "protocol/value_encoding.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/window_read.h"
#include "workstation/monitor/window_set_file.h"
#include "workstation/monitor/window_set_line.h"

namespace tavo::monitor {
namespace {

}  // namespace

bool LoadWindowSet(MonitorHost& host, const std::string& name, const std::string& peripheral,
                   std::vector<std::string>* skipped) {
    // The name is set and the windows are closed before the file is read, so a false return still
    // leaves both changed, while ResetLists has not run.
    host.SetWindowSetName(name);
    // Closing a window marks its cyclic entry as no longer monitored.
    for (FrmDades* window : host.MonitoringWindows()) window->CloseWindow();

    std::vector<std::string> file;
    if (!ReadSetFile(WindowSetFilePath(), file, true)) return false;
    bool found = false;
    const std::vector<std::string> lines = SetLines(file, name, found);
    if (!found) return false;

    // Typed "7" becomes "07", the two-digit form IsPeripheral demands; text without a leading
    // digit counts as 0.
    const std::string typedPeripheral =
        peripheral.empty() ? std::string() : protocol::PadZeros(std::to_string(LeadingNumber(peripheral)), 2);
    WindowTelegrams& telegrams = host.Telegrams();
    telegrams.ResetLists();
    for (const std::string& text : lines) {
        const std::optional<WindowSetLine> line = ParseWindowSetLine(text);
        std::string windowPeripheral;
        if (line) windowPeripheral = typedPeripheral.empty() ? line->peripheral : typedPeripheral;
        // Both ends belong to the block: 100 to 109 is 10 registers. A last register below the
        // first gives a count under 1, and the line is skipped.
        if (!line || !IsPeripheral(windowPeripheral) || !IsRegisterBlock(line->first, line->last - line->first + 1)) {
            if (skipped) skipped->push_back(text);
            continue;
        }
        FrmDades* window = host.NewMonitoringWindow({line->left, line->top, line->width, line->height});
        const std::string read = window->Fill(*line, windowPeripheral);
        // Such a window exists on screen but gets neither a cyclic read nor an identity query.
        if (line->refreshByClick || read.empty()) continue;
        telegrams.AddCyclicRead(read, line->caption, !line->polled);
        telegrams.AddIdentityQuery(BuildModelQuery(windowPeripheral).value_or(""), line->caption);
    }
    telegrams.FinishLoading();
    return true;
}

bool GravaConfigForms(MonitorHost& host, std::string& name, const std::string& extraLine, const AskSetName& ask) {
    // The answer goes into the caller's own variable; an empty one ends the save before the file
    // is touched.
    if (host.Maps().FindMemoryMap(name)) name = ask(host.MessageText("LblPlantillaIntocable"));
    if (name.empty()) return false;

    std::vector<std::string> setLines;
    for (FrmDades* window : host.MonitoringWindows()) {
        const Box g = host.WindowGeometry(*window);
        setLines.push_back(FormatWindowSetLine(window->ToSetLine(g.top, g.left, g.height, g.width)));
    }
    if (!extraLine.empty()) setLines.push_back(extraLine);
    bool created = false;
    // A missing file is where the first set goes.
    const platform::Result written =
        ChangeSetFile(WindowSetFilePath(), true, SetFileEnd::ClosingEmptyLine,
                      [&](const std::vector<std::string>& file) { return WithSet(file, name, setLines, created); });
    if (!written) {
        core::ShowFileFailure(host.MessageText("LblNoSeGuarda"), written, platform::MsgIcon::Critical);
        return false;
    }
    // Only a newly added set becomes the host's current set name; overwriting an existing one
    // leaves that name alone.
    if (created) host.SetWindowSetName(name);
    return true;
}

bool DeleteWindowSet(const std::string& name) {
    // A missing file counts as a failure here, whereas a name without a section writes the same
    // lines back and succeeds.
    const platform::Result result =
        ChangeSetFile(WindowSetFilePath(), false, SetFileEnd::KeptLines,
                      [&](const std::vector<std::string>& file) { return WithoutSet(file, name); });
    if (!result) core::ShowFileFailure(core::MessageLabels::Shared().Text("LblNoSeElimina"), result, platform::MsgIcon::Critical);
    return result.ok;
}

}  // namespace tavo::monitor
