#pragma once
// Starting the three tools from the workstation and waiting for what they
// report through TavoDll: the compiler, the loader and the setup tool from
// their menu items, and compile-and-send from the program editor.
//
// The wait runs inside the command that started the tool and keeps the
// window events flowing, so the workstation stays usable while a tool runs;
// between two looks at the tool's word it blocks on the event loop, it never
// spins. It ends on the word the started tool stores for this run (the word
// is set pending before the tool starts) or when the tool's process has
// ended, whatever it stored: a tool that crashed or was closed half-way
// cannot keep the workstation waiting, nor from closing.
#include <sys/types.h>

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process_launcher.h"
#include "platform/shared_state_library.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/program_ini.h"
#include "workstation/core/serial_settings_hand_over.h"
#include "workstation/core/startup_sequence.h"

namespace tavo::core {
class LinkEngine;
struct ModemFlags;
}

namespace tavo::shell {

enum class Tool { Compiler, Loader, Setup };

// What compile-and-send needs of the program editor.
struct ProgramInEditor {
    std::function<bool()> modified;
    // The plain save; true when the program is on disk afterwards.
    std::function<bool()> save;
    std::function<std::string()> path;  // CurrentPrgPath
    std::function<void()> focus;        // the main pane takes the focus
};

class ToolLauncher {
public:
    struct Setup {
        std::string programFolder;  // the tools are in its "PC_TOOLS" folder
        const core::ProgramIni* ini = nullptr;  // the tools' executable names
        core::LinkEngine* engine = nullptr;
        core::WorkstationFlags* flags = nullptr;
        // The dialogue with the modem, which holds the port while it runs.
        const core::ModemFlags* modem = nullptr;
        platform::SharedStateLibrary* library = nullptr;
        // The link's settings as in force now, for the loader and the setup tool.
        std::function<core::SerialHandOver()> handOver;
        const core::MessageLabels* labels = &core::MessageLabels::Shared();
    };

    explicit ToolLauncher(Setup setup);
    ~ToolLauncher();
    ToolLauncher(const ToolLauncher&) = delete;
    ToolLauncher& operator=(const ToolLauncher&) = delete;

    // The menu launchers: each returns when the tool has reported or ended.
    // The loader and the setup tool, which take the port, do nothing while
    // a dialogue with the modem holds it.
    void M_TCOMP_Click();
    void M_TSEND_Click();
    void MTSetUp_Click();

    // Compiles the program in the editor and, when that succeeded and the
    // port was open, loads it into the controller with the loader. With
    // `muestraCfg` the loader shows its link settings first. Like the
    // loader's launch, it does nothing while the modem dialogue holds the port.
    void BCompilaEnvia(bool muestraCfg, const ProgramInEditor& editor);

    // The full path the tool is started from.
    std::string ToolPath(Tool tool) const;
    // The tool awaited by the innermost wait running now; -1 when none.
    pid_t AwaitedToolPid() const;

private:
    struct Run {
        bool started = false;
        short word = 0;  // the tool's word when the wait ended; 0: ended without a result
    };

    const std::string& ExeName(Tool tool) const;
    // Binds what the run needs of TavoDll; false (and the message) when
    // the library or one of its functions is missing.
    bool LibraryReady(Tool tool);
    short ToolWord(Tool tool) const;
    void SetToolWord(Tool tool, short value) const;
    // Sets the tool's word pending, starts it and waits for its word or its
    // end. A tool that cannot start is reported and not awaited.
    Run StartAndWait(Tool tool, const std::vector<std::string>& arguments);
    short Wait(Tool tool, platform::ProcessLauncher& process);
    void LaunchWithPortReleased(Tool tool, short monitorWord);
    void ShowFailureToOpen(Tool tool) const;
    // Releasing the port now would close it under the dialogue with the
    // modem, whose waits run the window events and so the commands.
    bool ModemHoldsPort() const;
    void ToolStarts();
    void ToolDone();
    bool ReleasePort();
    void ReopenPort();

    Setup setup_;
    int toolsRunning_ = 0;  // runs started inside the wait of another count too
    std::vector<platform::ProcessLauncher*> awaited_;
    // Tools that reported but still run (a compiler showing its errors),
    // each reaped the moment it ends.
    struct Reporting {
        std::unique_ptr<platform::ProcessLauncher> process;
        // Declared after the process, so it goes first: it watches the
        // process's descriptor. None where the system gives no descriptor.
        std::unique_ptr<QSocketNotifier> ended;
    };
    void ReapWhenEnded(std::unique_ptr<platform::ProcessLauncher> process);
    std::vector<Reporting> reporting_;
};

}  // namespace tavo::shell
