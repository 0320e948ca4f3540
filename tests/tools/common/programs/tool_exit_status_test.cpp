// TCOMP, TSEND and TSET run as a shell script runs them: whole programs,
// offscreen, not started by the workstation, each with a technician's hands
// (tool_hand_plugin.cpp) that answer what it asks and close it. The exit
// status tells a script whether the job on the command line was done.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shared_state_library.h"
#include "testing/simulator/simulator.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/private_user_folders.h"
#include "tests/support/spawned_program.h"

namespace tavo::tools {
namespace {

namespace fs = std::filesystem;
using testing_support::SpawnedProgram;
using Environment = std::map<std::string, std::string>;

// Generous: a sanitizer build starts its programs slowly, and a load waits
// seconds for the boot loader.
constexpr auto kPatience = std::chrono::seconds(120);

fs::path SourceFolder() {
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    return source ? source : TAVO_SOURCE_DIR_FALLBACK;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One run of a tool's table: its command line, what its environment adds,
// the exit status it must end with.
struct Case {
    const char* what;
    std::vector<std::string> arguments;
    Environment environment;
    int exitCode;
    short monitor = 0;           // the workstation's word before the start
    short word = ResultPending;  // the tool's word at the end (TCOMP's table)
};

// What one run ended with and what its user saw.
struct Outcome {
    std::optional<int> exitCode;  // nothing: it did not end by itself in time
    std::vector<std::string> messages;
    std::vector<std::string> cancelled;  // dialogs the hands closed
};

class ToolExitStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tool-exit-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "work");
        state_.Apply();
        ASSERT_EQ(workstation_.Load(), platform::SharedStateLibrary::LoadStatus::Loaded);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path Work(const std::string& name) const { return root_ / "work" / name; }

    // A settings folder whose tool settings name a language file that is nowhere.
    Environment WithoutLanguageFile(const std::string& program) const {
        const fs::path config = root_ / ("config-" + program);
        fs::create_directories(config / "QUENZA");
        WriteText(config / "QUENZA" / (program + ".ini"), "[Settings]\r\nFicheroIdioma=nothere.lng\r\n");
        return {{"XDG_CONFIG_HOME", config.string()}};
    }

    Outcome Run(const std::string& program, const std::vector<std::string>& arguments, const Environment& extra = {}) {
        const fs::path log = root_ / "hands.log";
        fs::remove(log);
        Environment environment = state_.Environment();
        environment["HOME"] = root_.string();
        environment["XDG_CONFIG_HOME"] = (root_ / "config").string();
        environment["XDG_CACHE_HOME"] = (root_ / "cache").string();
        environment["QT_QPA_PLATFORM"] = "offscreen";
        environment["QT_PLUGIN_PATH"] = TOOL_HAND_PLUGIN_DIR;
        environment["QT_QPA_GENERIC_PLUGINS"] = "tavotoolhand";
        environment["TAVO_TOOL_HAND_LOG"] = log.string();
        for (const auto& [name, value] : extra) environment[name] = value;
        SpawnedProgram tool(program, arguments, environment);
        EXPECT_TRUE(tool.Started()) << program;
        Outcome outcome;
        if (tool.WaitForEnd(kPatience)) outcome.exitCode = tool.ExitCode();
        std::istringstream lines(ReadText(log));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            std::string text = line.substr(tab + 1);
            for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
                text.replace(at, 2, "\n");
            }
            (line.compare(0, tab, "message") == 0 ? outcome.messages : outcome.cancelled).push_back(text);
        }
        return outcome;
    }

    // The example program for the TAVO36 in the work folder, compiled by
    // TCOMP as a script would compile it.
    fs::path CompiledLamp() {
        const fs::path source = Work("LAMP.PRG");
        fs::copy_file(SourceFolder() / "data/examples/tavo36_lamp.prg", source, fs::copy_options::overwrite_existing);
        const Outcome compiled = Run(TCOMP_PATH, {source.string()});
        EXPECT_EQ(compiled.exitCode, 0);
        return Work("LAMP.obj");
    }

    fs::path root_;
    shared_state::testing::IsolatedState state_;
    platform::SharedStateLibrary workstation_{TAVO_DLL_PATH};
};

TEST_F(ToolExitStatusTest, TcompEndsWithZeroOnlyAfterACompileWithoutErrors) {
    const fs::path good = Work("GOOD.PRG");
    fs::copy_file(SourceFolder() / "data/examples/tavo36_lamp.prg", good);
    const fs::path bad = Work("BAD.PRG");
    WriteText(bad, ReadText(good) + "        NOHAY   1\r\n");
    const fs::path empty = Work("EMPTY.PRG");
    WriteText(empty, "");
    const Case cases[] = {
        {"compiled", {good.string()}, {}, 0},
        {"no such file", {Work("nothere.prg").string()}, {}, 1},
        {"empty file", {empty.string()}, {}, 1},
        {"compile errors", {bad.string()}, {}, 1},
        {"no file given and the file dialog closed", {}, {}, 0},
        // It ends before it binds the library: its word stays as it was.
        {"no language file", {good.string()}, WithoutLanguageFile("TCOMP"), 1, 0, 9},
        // The workstation reads the word, a script the exit status: both say the same.
        {"compile errors, the workstation waiting", {bad.string()}, {}, 1, MonitorStarted | MonitorUnattended,
         ResultFailed},
        {"compiled, the workstation waiting", {good.string()}, {}, 0, MonitorStarted | MonitorUnattended, ResultOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workstation_.SetTavoVisual(c.monitor);
        workstation_.SetTComp(9);
        const Outcome outcome = Run(TCOMP_PATH, c.arguments, c.environment);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(workstation_.GetTComp(), c.word);
    }
}

class TsendExitStatusTest : public ToolExitStatusTest {
protected:
    void SetUp() override {
        ToolExitStatusTest::SetUp();
        // A TAVO36 at 01 and a TAVO72 at 02.
        for (const auto& [peripheral, model] : {std::pair{1, "36"}, std::pair{2, "72"}}) {
            simulator::ControllerConfig controller;
            controller.peripheral = peripheral;
            controller.model = model;
            controller.version = "12";
            ASSERT_TRUE(sim_.AddController(controller).ok);
        }
        ASSERT_TRUE(sim_.Start().ok);
    }
    void TearDown() override {
        sim_.Stop();
        ToolExitStatusTest::TearDown();
    }

    // `object` as `name` with link settings for `peripheral` on COM1, 9600 baud.
    fs::path WithLinkFile(const fs::path& object, const std::string& name, const std::string& peripheral) {
        const fs::path copy = Work(name + ".obj");
        if (copy != object) fs::copy_file(object, copy, fs::copy_options::overwrite_existing);
        WriteText(Work(name + ".cfg"), peripheral + " 03 00 00 00 0\r\n");
        return copy;
    }

    simulator::Simulator sim_;
};

TEST_F(TsendExitStatusTest, TsendEndsWithZeroOnlyAfterALoadThatSucceeded) {
    const fs::path lamp = WithLinkFile(CompiledLamp(), "LAMP", "01");
    const fs::path other = WithLinkFile(lamp, "OTHER", "02");
    const fs::path empty = WithLinkFile(lamp, "EMPTY", "01");
    WriteText(empty, "");
    const Environment line{{"TAVO_COM1", sim_.SlavePath()}};
    const Environment noDevice{{"TAVO_COM1", Work("ttyUSB7").string()}};
    const std::string loaded = "Programa cargado correctamente.";
    const Case cases[] = {
        {"no such file", {"-c", Work("nothere.obj").string()}, line, 1},
        {"empty file", {"-c", empty.string()}, line, 1},
        {"a port that does not open", {"-c", lamp.string()}, noDevice, 1},
        {"refused: the controller is of another model", {"-c", other.string()}, line, 1},
        {"cancelled in the link settings", {lamp.string()}, line, 1},
        {"no file given and the file dialog closed", {}, line, 0},
        {"no language file", {"-c", lamp.string()}, WithoutLanguageFile("TSEND"), 1},
        {"loaded", {"-c", lamp.string()}, line, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Environment environment = line;
        for (const auto& [name, value] : c.environment) environment[name] = value;
        const Outcome outcome = Run(TSEND_PATH, c.arguments, environment);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        const bool sawLoaded = std::find(outcome.messages.begin(), outcome.messages.end(), loaded) != outcome.messages.end();
        EXPECT_EQ(sawLoaded, c.exitCode == 0 && !c.arguments.empty());
    }
}

// The port's failure in the user's words, from the tool's language file:
// why, naming the device, and where COM1 was pointed at it.
TEST_F(TsendExitStatusTest, APortThatDoesNotOpenIsToldInTheToolsLanguage) {
    const fs::path lamp = WithLinkFile(CompiledLamp(), "LAMP", "01");
    const std::string device = Work("ttyUSB7").string();
    // The box as the technician sees it, for a look.
    const fs::path pictures = testing_support::PicturePath("tsend_port_message");
    fs::create_directories(pictures);
    const Outcome outcome =
        Run(TSEND_PATH, {"-c", lamp.string()}, {{"TAVO_COM1", device}, {"TAVO_TOOL_HAND_PICTURES", pictures.string()}});
    ASSERT_FALSE(outcome.messages.empty());
    EXPECT_EQ(outcome.messages.front(), "No se puede abrir el puerto.\n"
                                        "No existe el puerto serie " + device + ".\n"
                                        "COM1 está asignado a ese dispositivo por la variable de entorno TAVO_COM1.");
}

TEST_F(ToolExitStatusTest, TsetEndsWithZeroUnlessTheSetupFileItWasGivenCouldNotBeRead) {
    const fs::path setup = Work("planta.str");
    WriteText(setup, std::string("8323\x00\x02\x00\x04\x00\x00\x00\x00", 12) + "IMAGE");
    const fs::path letter = Work("letter.str");
    WriteText(letter, "Querido amigo:\r\n");
    const Case cases[] = {
        {"closed, no file given", {}, {}, 0},
        {"setup file read", {setup.string()}, {}, 0},
        {"no such setup file", {Work("nothere.str").string()}, {}, 1},
        {"not a setup file", {letter.string()}, {}, 1},
        {"no language file", {}, WithoutLanguageFile("TSET"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Run(TSET_PATH, c.arguments, c.environment);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // A file it could not read is told, not only in the exit status.
        EXPECT_EQ(outcome.messages.empty(), c.exitCode == 0);
    }
}

}  // namespace
}  // namespace tavo::tools
