#pragma once
// A workstation installation of its own for one test: system and settings
// folders in a temporary directory, the shipped INI files in them (with the
// language chosen by the test), and a simulator playing a TAVO36 as
// peripheral 01 and a TAVO72 as peripheral 02 on the pseudo-terminal COM1
// points at. Its registers hold still unless the environment is asked for
// the demo that moves them.
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "testing/simulator/simulator.h"
#include "tests/support/event_loop_wait.h"

namespace tavo::testing_support {

class WorkstationEnvironment {
public:
    explicit WorkstationEnvironment(const std::string& languageFile = "TAVOvisualSp.LNG", bool moving = false) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tavo_ws_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("TAVO_SYSTEM_DIR", dir_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        std::string ini = Shipped("Tvisual30.INI");
        const std::string marker = "[IDIOMA]\r\nTAVOvisualSp.LNG";
        ini.replace(ini.find(marker), marker.size(), "[IDIOMA]\r\n" + languageFile);
        platform::WriteFileAtomic(SystemFile("Tvisual30.INI"), ini);
        platform::WriteFileAtomic(SystemFile("TvisualDef.INI"), Shipped("TvisualDef.INI"));
        simulator::ControllerConfig first;
        first.peripheral = 1;
        first.model = "36";
        simulator::ControllerConfig second;
        second.peripheral = 2;
        second.model = "72";
        first.moving = second.moving = moving;
        sim_.AddController(first);
        sim_.AddController(second);
        started_ = sim_.Start().ok;
        setenv("TAVO_COM1", sim_.SlavePath().c_str(), 1);
    }
    ~WorkstationEnvironment() {
        sim_.Stop();
        std::filesystem::remove_all(dir_);
    }

    bool Started() const { return started_; }
    simulator::Simulator& Sim() { return sim_; }
    std::string SystemFile(const std::string& name) const { return (dir_ / name).string(); }
    std::string Bytes(const std::string& name) const {
        std::string bytes;
        platform::ReadWholeFile(SystemFile(name), bytes, platform::kSettingsFileLimit);
        return bytes;
    }
    void Write(const std::string& name, const std::string& bytes) { platform::WriteFileAtomic(SystemFile(name), bytes); }
    // The tools' executable names in the program INI.
    void NameTools(const std::string& compiler, const std::string& loader, const std::string& setup) {
        std::string ini = Bytes("Tvisual30.INI");
        for (const auto& [section, name] : {std::pair<std::string, std::string>{"[NOMTCOMP]", compiler},
                                            {"[NOMTSEND]", loader}, {"[NOMTSETUP]", setup}}) {
            const std::size_t at = ini.find(section + "\r\n") + section.size() + 2;
            ini.replace(at, ini.find("\r\n", at) - at, name);
        }
        Write("Tvisual30.INI", ini);
    }

    // The installation data as the build copies it beside the programs.
    static std::string Shipped(const std::string& name) {
        std::string bytes;
        platform::ReadWholeFile(platform::JoinPath(platform::ProgramFolder(), name), bytes, platform::kSettingsFileLimit);
        return bytes;
    }

private:
    std::filesystem::path dir_;
    simulator::Simulator sim_;
    bool started_ = false;
};

// The lines a window's list shows.
inline std::vector<std::string> ListLines(const QWidget* window, const char* list = "LRegistres") {
    std::vector<std::string> lines;
    const auto* widget = window->findChild<QListWidget*>(list);
    for (int i = 0; i < widget->count(); ++i) lines.push_back(widget->item(i)->text().toStdString());
    return lines;
}

}  // namespace tavo::testing_support
