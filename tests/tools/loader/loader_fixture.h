#pragma once
// A load from end to end without widgets: example programs compiled with
// the compiler, the loader's shipped model table, a simulated controller on
// a pseudo-terminal reached as COM3, the real libTavoDll.so on a block of
// the test's own, and a view and bridge that record what the user would
// have seen. Every language text is its own key, so tests name the messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared_state_library.h"
#include "testing/simulator/simulator.h"
#include "tests/shared_state/isolated_state.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/loader/loader_result_reporter.h"
#include "tools/loader/loader_view.h"
#include "tools/loader/loader_worker.h"

namespace tavo::loader::testing {

std::filesystem::path SourceFolder();

// Writes "key->key" for every key the loader shows (and "->" formats for
// the texts that carry values) and loads it.
void LoadKeyLanguage(const std::filesystem::path& folder);

class RecordingView : public LoaderView {
public:
    void ShowProgramPath(const std::string& path) override { Note("path", path); }
    void ShowProcess(const std::string& text) override { Note("process", text); }
    void ShowState(const std::string& text) override { Note("state", text); }
    void ShowTimeLeft(const std::string& text) override { Note("time", text); }
    void ShowProgress(int permille, const std::string& percent) override;
    std::optional<std::string> ChooseProgramFile() override;
    std::optional<int> ChooseModel(const std::vector<TargetEntry>& table) override;
    LinkDialogEnd EditLinkSettings(LinkSettings& link, const LoaderSettings& defaults) override;
    ModemRetryAnswer AskModemRetry(const std::string& message) override;
    void ShowResetWindow(bool shown) override { Note("reset window", shown ? "shown" : "hidden"); }
    void ShowResetCount(const std::string& count) override { Note("reset count", count); }
    void Finish(bool success) override;

    std::vector<std::string> Notes(const std::string& kind) const;
    // Forgets what was shown; the scripted answers stay.
    void Reset();

    std::vector<std::optional<std::string>> fileChoices;  // in order; empty: cancelled
    std::optional<int> modelChoice;
    // Answers to the modem retry question, in order; then GiveUp.
    std::vector<ModemRetryAnswer> retryAnswers;
    LinkDialogEnd linkDialogEnd = LinkDialogEnd::Ok;
    // Ends of the link-settings dialog taken in order before linkDialogEnd.
    std::vector<LinkDialogEnd> linkDialogScript;
    std::optional<LinkSettings> linkDialogValues;  // what the user enters
    int linkDialogs = 0;
    int fileDialogs = 0;
    std::optional<bool> finished;
    // Runs on the worker's thread as each thing is shown, outside the lock.
    std::function<void(const std::string& kind, const std::string& text)> onNote;

private:
    void Note(const std::string& kind, const std::string& text);
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> notes_;
};

class LoaderFixture : public ::testing::Test {
protected:
    static constexpr int kPeripheral = 5;
    // A controller that may be loaded through a modem (StartModemLine).
    static constexpr int kRemote = 8;

    void SetUp() override;
    void TearDown() override;

    // Compiles data/examples/<name>.prg into the scratch folder; the object path.
    std::filesystem::path CompileExample(const std::string& name);
    // The link-settings file beside `program`: peripheral, COM3, 9600 baud.
    void WriteLinkFile(const std::filesystem::path& program, const std::string& peripheral = "05");
    void SetMonitor(short word);

    LoaderOptions FastOptions(const std::filesystem::path& program) const;

    // The simulator again, with a modem in front and a TAVO36 of firmware
    // 25 at kRemote beside the first controller.
    void StartModemLine();
    // What a technician's terminal would do when no call is up: echo off
    // (or on, as a modem starts), dial, connected.
    void DialModem(bool echo = false);
    // A record file of `dataRecords` S1 records of 16 bytes from 1000 (hex)
    // on, `extra` lines after them, between an S0 and an S9; and the link
    // settings beside it: the modem, the peripheral, two sends of 300 ms, a
    // number the loader does not dial itself.
    std::filesystem::path RemoteRecordFile(const std::string& name, int dataRecords,
                                           const std::vector<std::string>& extra = {}, int peripheral = kRemote);
    // An erased memory after taking RemoteRecordFile's records.
    static std::vector<std::uint8_t> RemoteMemory(int dataRecords);
    // Short waits of the remote load.
    LoaderOptions RemoteOptions(const std::filesystem::path& program) const;
    // Runs one whole load on this thread.
    void RunLoad(const LoaderOptions& options);
    // RunLoad after forgetting the messages, the view's state and what the
    // line heard in an earlier case.
    void RunLoadAfresh(const LoaderOptions& options);

    std::vector<std::string> MessageTexts() const;
    // The object file's data as the controller's memory should hold it.
    std::string ReadFile(const std::filesystem::path& path) const;

    std::filesystem::path scratch_;
    simulator::Simulator sim_;
    shared_state::testing::IsolatedState state_;
    platform::SharedStateLibrary workstation_{TAVO_DLL_PATH};
    platform::SharedStateLibrary library_{TAVO_DLL_PATH};
    tools::ScriptedGuiBridge bridge_;
    RecordingView view_;
    LoaderSettings settings_;
    std::vector<TargetEntry> table_;
    std::unique_ptr<LoaderResultReporter> reporter_;
    std::unique_ptr<LoaderWorker> worker_;
};

}  // namespace tavo::loader::testing
