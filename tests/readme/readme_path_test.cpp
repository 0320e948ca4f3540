// The README's path from an example program to the simulator, run exactly
// as it stands: its commands are taken from the README and given to bash in
// a home folder of the test's own, beside links to the build and the data,
// so README and test cannot drift apart. They are pasted twice into one
// shell, as by a technician who walks the path again. The programs run
// offscreen; what a newcomer would click is done by the test's plugin
// (readme_driver_plugin), and the workstation's word on the shared block,
// set here as the workstation would, lets TCOMP and TSEND close by
// themselves and gives TSET the link settings a newcomer types into its
// link page. The README's first start is run the same way: the workstation
// as scripts/run starts it, in a home that has never seen it, against the
// sets the README lists.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/spawned_program.h"

namespace tavo::readme_testing {
namespace {

namespace fs = std::filesystem;
using platform::SharedStateLibrary;

constexpr char kSection[] = "## From an example program to the simulator";
constexpr char kFirstStartSection[] = "### What a first start shows";
// The machine's own settings a newcomer does not have.
const std::vector<std::string> kNotANewcomers = {"TAVO_SYSTEM_DIR", "TAVO_COM1", "TAVO_COM3"};
// Generous: a sanitizer build starts its programs slowly, and the path
// runs twice.
constexpr auto kPatience = std::chrono::seconds(240);
// What the first paste's tavosim.pty is made to say before the second: a
// terminal no simulator has.
constexpr char kStaleTerminal[] = "/dev/pts/tavosim-of-the-first-paste";
// How long what the commands left behind may take to end once they have:
// a simulator told to stop still writes its sanitizer report on its way out.
constexpr auto kLeftBehindPatience = std::chrono::seconds(30);

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path SourceFolder() {
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    return source ? source : TAVO_SOURCE_DIR_FALLBACK;
}

// The first ```sh block of the section, as the newcomer copies it.
std::string CommandsOfTheSection(const std::string& readme) {
    const std::size_t section = readme.find(kSection);
    if (section == std::string::npos) return {};
    const std::size_t open = readme.find("```sh\n", section);
    const std::size_t next = readme.find("\n## ", section + 1);
    if (open == std::string::npos || (next != std::string::npos && open > next)) return {};
    const std::size_t start = open + 6;
    const std::size_t close = readme.find("```", start);
    return close == std::string::npos ? std::string() : readme.substr(start, close - start);
}

// The quoted names in the first column of the section's table.
std::vector<std::string> SetsOfTheFirstStart(const std::string& readme) {
    std::vector<std::string> sets;
    const std::size_t section = readme.find(kFirstStartSection);
    if (section == std::string::npos) return sets;
    const std::size_t end = readme.find("\n#", section + 1);
    std::istringstream lines(readme.substr(section, end == std::string::npos ? end : end - section));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| \"", 0) != 0) continue;
        const std::size_t close = line.find('"', 3);
        if (close != std::string::npos) sets.push_back(line.substr(3, close - 3));
    }
    return sets;
}

// A folder of the test's own, empty.
fs::path FreshFolder(const std::string& name) {
    const fs::path root = fs::temp_directory_path() / (name + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// A home of the newcomer's own with its user folders; the programs run
// offscreen with the plugin, which writes what it sees into `log`.
std::map<std::string, std::string> NewcomerEnvironment(const fs::path& home, const fs::path& log) {
    fs::create_directories(home);
    return {{"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()},
            {"XDG_CACHE_HOME", (home / ".cache").string()},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"QT_PLUGIN_PATH", README_PLUGIN_DIR},
            {"QT_QPA_GENERIC_PLUGINS", "tavoreadmedriver"},
            {"TAVO_README_LOG", log.string()}};
}

// One line of the plugin's log: program, what, text.
struct Seen {
    std::string program, kind, text;
};

std::vector<Seen> ReadLog(const fs::path& path) {
    std::vector<Seen> seen;
    std::istringstream lines(ReadText(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        seen.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return seen;
}

// Whether a process of `group` still runs; one that has ended and only
// waits to be reaped does not.
bool GroupStillRuns(pid_t group) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // "pid (name) state parent group ...", the name perhaps with blanks.
        const std::size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos) continue;
        std::istringstream fields(stat.substr(nameEnd + 1));
        char state = 0;
        pid_t parent = 0, itsGroup = 0;
        if (fields >> state >> parent >> itsGroup && itsGroup == group && state != 'Z' && state != 'X') return true;
    }
    return false;
}

// bash with the commands, in a process group of its own so that whatever
// it left running ends with it.
class Shell {
public:
    Shell(const std::string& commands, const fs::path& folder, const std::map<std::string, std::string>& overrides,
          const std::vector<std::string>& removed) {
        // -e: a command that fails stops the path there, as it would stop a reader.
        pid_ = testing_support::SpawnWithEnvironment(
            {"/bin/bash", "-e", "-c", "cd \"$0\"\n" + commands, folder.string()}, overrides, removed, true);
    }
    ~Shell() {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The exit status, or nothing when it did not end in time. What it
    // left behind is given a while to end by itself before it is ended.
    std::optional<int> Wait() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                const auto leftBehindDeadline = std::chrono::steady_clock::now() + kLeftBehindPatience;
                while (GroupStillRuns(pid_) && std::chrono::steady_clock::now() < leftBehindDeadline) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                kill(-pid_, SIGKILL);
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

TEST(ReadmePathTest, AnExampleIsCompiledLoadedIntoTheSimulatorItsSetupReadAndTheWorkstationWatchesIt) {
    const std::string commands = CommandsOfTheSection(ReadText(SourceFolder() / "README.md"));
    ASSERT_FALSE(commands.empty()) << "README.md has no sh block under \"" << kSection << "\"";

    const fs::path root = FreshFolder("tavo_readme_");
    const fs::path tree = root / "tree";
    const fs::path home = root / "home";
    fs::create_directories(tree);
    // The source tree as the README's commands see it: the build in build/,
    // the examples under data/.
    fs::create_directory_symlink(TAVO_BUILD_DIR, tree / "build");
    fs::create_directory_symlink(SourceFolder() / "data", tree / "data");
    const fs::path log = root / "seen.txt";

    shared_state::testing::IsolatedState state;
    state.Apply();
    SharedStateLibrary workstation(TAVO_DLL_PATH);
    ASSERT_EQ(workstation.Load(), SharedStateLibrary::LoadStatus::Loaded);
    // Started by the workstation, unattended, with the link settings stored
    // beside the program; the workstation's line: COM1, peripheral 01.
    workstation.SetTavoVisual(7);
    workstation.SetCfgRS("COM1,01,9600,N,8,1,0");
    workstation.SetAvzRS("3,1,60");

    std::map<std::string, std::string> environment = NewcomerEnvironment(home, log);
    environment.merge(state.Environment());
    // After each paste: the COM1 it left in the shell, a tab, the path its
    // simulator wrote. Then the simulator `kill %1` stopped must end, or the
    // kill reached another; it has ended by the time a technician pastes
    // again.
    const fs::path com1 = root / "com1.txt";
    const std::string afterPaste = "printf '%s\\t%s\\n' \"${TAVO_COM1-unset}\" \"$(cat ~/tavo-programs/tavosim.pty)\" >> '" +
                                   com1.string() + "'\nwait\n";
    // The first paste's tavosim.pty stays; named a terminal that no
    // simulator has, a second paste that read it before its own simulator
    // wrote there would point COM1 at nothing.
    const std::string stale = std::string("printf '%s\\n' ") + kStaleTerminal + " > ~/tavo-programs/tavosim.pty\n";
    {
        Shell shell(commands + afterPaste + stale + commands + afterPaste, tree, environment, kNotANewcomers);
        const std::optional<int> status = shell.Wait();
        ASSERT_TRUE(status) << "the commands did not end:\n" << ReadText(log);
        EXPECT_EQ(*status, 0) << ReadText(log);
    }

    // Each paste's programs were pointed at its own simulator's terminal,
    // and the paste leaves no COM1 behind to point the next program of the
    // shell at a terminal gone.
    std::istringstream pastes(ReadText(com1));
    std::vector<std::string> terminals;
    for (std::string line; std::getline(pastes, line);) {
        SCOPED_TRACE("paste " + std::to_string(terminals.size() + 1));
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, tab), "unset");
        const std::string terminal = line.substr(tab + 1);
        EXPECT_EQ(terminal.rfind("/dev/pts/", 0), 0u) << terminal;
        EXPECT_NE(terminal, kStaleTerminal);
        terminals.push_back(terminal);
    }
    ASSERT_EQ(terminals.size(), 2u) << ReadText(com1);
    const std::vector<std::string> started = {"TCOMP", "TSEND", "TSET", "TAVOvisual"};
    std::vector<std::string> pointed, expected;
    for (const std::string& terminal : terminals) {
        for (const std::string& program : started) expected.push_back(program + ": " + terminal);
    }
    for (const Seen& s : ReadLog(log)) {
        if (s.kind == "com1") pointed.push_back(s.program + ": " + s.text);
    }
    EXPECT_EQ(pointed, expected) << ReadText(log);

    const fs::path programs = home / "tavo-programs";
    EXPECT_TRUE(fs::exists(programs / "tavo36_lamp.obj"));
    EXPECT_TRUE(fs::exists(programs / "tavo36_lamp.lst"));
    // The record file beside the object holds what went into the controller.
    EXPECT_EQ(ReadText(programs / "tavo36_lamp.ppr").rfind("S0", 0), 0u);
    EXPECT_EQ(workstation.GetTSend(), 1);

    const std::vector<Seen> seen = ReadLog(log);
    std::vector<std::string> messages, reads, windows, values;
    for (const Seen& s : seen) {
        if (s.kind == "message") messages.push_back(s.program + ": " + s.text);
        if (s.kind == "read") reads.push_back(s.program + ": " + s.text);
        if (s.kind == "window") windows.push_back(s.text);
        if (s.kind == "value") values.push_back(s.text);
    }
    // Each paste's one message: the load went well.
    const std::string loaded = "TSEND: Programa cargado correctamente.";
    EXPECT_EQ(messages, (std::vector<std::string>{loaded, loaded})) << ReadText(log);
    // TSET read the demo setup of the controller's model and firmware: 36, 12.
    ASSERT_EQ(reads.size(), 2u) << ReadText(log);
    for (const std::string& read : reads) EXPECT_NE(read.find("SETR3612.STR"), std::string::npos) << read;
    // The three windows of "Planta1", filled from the simulator, each with
    // its controller's version, whole in the tool tip of its narrow box: the
    // controller TSEND loaded is the model its windows expect.
    const std::vector<std::string> planta1 = {"Reles P01 | T36-v1.2 | T36-v1.2", "Enteros P01 | T36-v1.2 | T36-v1.2",
                                              "Floats P02 | T72-v1.2 | T72-v1.2"};
    std::vector<std::string> twice = planta1;
    twice.insert(twice.end(), planta1.begin(), planta1.end());
    EXPECT_EQ(windows, twice) << ReadText(log);
    EXPECT_GE(values.size(), 6u) << ReadText(log);
    fs::remove_all(root);
}

TEST(ReadmeFirstStartTest, TheWindowSetDialogComesAloneAndItsSalirEndsTheProgram) {
    const std::vector<std::string> sets = SetsOfTheFirstStart(ReadText(SourceFolder() / "README.md"));
    ASSERT_FALSE(sets.empty()) << "README.md lists no sets under \"" << kFirstStartSection << "\"";

    const fs::path root = FreshFolder("tavo_first_start_");
    const fs::path home = root / "home";
    const fs::path log = root / "seen.txt";
    std::map<std::string, std::string> environment = NewcomerEnvironment(home, log);
    environment["TAVO_README_SETS"] = "leave";
    {
        // The workstation as scripts/run starts it once the programs are built.
        const fs::path workstation = fs::path(TAVO_BUILD_DIR) / "bin" / "TAVOvisual";
        Shell shell("exec '" + workstation.string() + "' --simulator", home, environment, kNotANewcomers);
        const std::optional<int> status = shell.Wait();
        ASSERT_TRUE(status) << "TAVOvisual did not end after \"Salir\":\n" << ReadText(log);
        EXPECT_EQ(*status, 0) << ReadText(log);
    }

    std::vector<std::string> shown, listed, buttons, messages;
    for (const Seen& s : ReadLog(log)) {
        if (s.kind == "shown") shown.push_back(s.text);
        if (s.kind == "set") listed.push_back(s.text);
        if (s.kind == "button") buttons.push_back(s.text);
        if (s.kind == "message") messages.push_back(s.text);
    }
    // The dialog is the first window and, left, the only one: no main
    // window, no link window behind it.
    EXPECT_EQ(shown, std::vector<std::string>{"FrmGravaConfigForms"}) << ReadText(log);
    EXPECT_EQ(listed, sets) << ReadText(log);
    // At start only loading and leaving are offered.
    EXPECT_EQ(buttons, (std::vector<std::string>{"BCarrega", "BSalir"})) << ReadText(log);
    EXPECT_TRUE(messages.empty()) << ReadText(log);
    // The first start installed the program INI and the window sets.
    const fs::path system = home / ".config" / "QUENZA";
    EXPECT_TRUE(fs::exists(system / "Tvisual30.INI"));
    EXPECT_TRUE(fs::exists(system / "TvisualDef.INI"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace tavo::readme_testing
