/*
 * Tests built on SimulatedLine send real telegrams: link_ opens a serial port whose name an
 * environment variable points at the simulator's pseudo-terminal, and the simulated controller
 * answers there. What went over the line is read back with Requests, what the user would have seen
 * with MessageTexts, and the controller's files are reached through Files. SetupMessages gives
 * every message a short fixed text, so the tests do not depend on a shipped language.
 */
#pragma once
// What the setup tool's tests share: its message texts in a language table
// of their own, and a controller simulator behind a real serial link.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/simulator/simulator.h"
#include "tools/common/control_rs.h"
#include "tools/common/dollar_framer.h"
#include "tools/common/language_table.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/common/slash_framer.h"

namespace tavo::setup {

// These texts are written into the language file below and compared by the tests, so both sides
// change together.
inline constexpr char kReadErrorText[] = "read-error";
inline constexpr char kWriteErrorText[] = "write-error";
inline constexpr char kVersionErrorText[] = "version-error";

// The file name depends only on the process and the loaded table is shared by the whole program,
// so keep just one of these alive at a time.
class SetupMessages {
public:
    SetupMessages()
        : path_((std::filesystem::temp_directory_path() / ("tavo_setup_messages_" + std::to_string(::getpid()) + ".lng"))
                    .string()) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded. Binary mode keeps the line ends exactly as written.
        std::ofstream(path_, std::ios::binary)
            << "CTSetupDlg.LeerSetup.Error.->" << kReadErrorText << "\r\n"
            << "CTSetupDlg.GrabarSetup.Error.->" << kWriteErrorText << "\r\n"
            << "CTSetupDlg.Version.Error.->" << kVersionErrorText << "\r\n"
            << "CTSetupDlg.FILE_NOT_FOUND.->not-found %s\r\n"
            << "CTSetupDlg.FILE_ERROR.->file-error\r\n"
            << "CTSetupDlg.FILE_EXIST.->exists %s\r\n"
            << "CTSetupDlg.FILE_PROTECT.->protected %s\r\n"
            << "ControlRS.NoMoreProcess.->queue-full\r\n"
            << "ControlRS.NoPort.->no-port\r\n"
            << "ControlRS.MensError.NO_RESP.->no-reply\r\n"
            << "Dlg1.FORMAT_DATE.->%d/%m/%Y\r\n"
            << "ControlRS.MensError.NOMUNBER.->no-number\r\n"
            << "ControlRS.MensError.NO_MODEM.->no-modem\r\n"
            << "ControlRS.MensError.NO_CARRIER.->no-carrier\r\n"
            << "ControlRS.MensError.BUSY.->busy\r\n"
            << "ControlRS.MensError.NO_LLAMA.->no-call\r\n"
            << "ControlRS.MensError.REINTENTO.->again?\r\n"
            << "CPIN.NoPin.->no-pin-needed\r\n"
            << "CPIN.Ok.->pin-ok\r\n"
            << "CPIN.Edit.Error.->pin-refused\r\n"
            << "CPIN.SimPuk.->puk\r\n";
        loaded_ = tools::LoadLanguageFileFromPath(path_);
    }
    ~SetupMessages() {
        tools::FreeLanguageFile();
        std::remove(path_.c_str());
    }
    bool Loaded() const { return loaded_; }

private:
    std::string path_;
    bool loaded_ = false;
};

inline constexpr int kPeripheral = 5;
inline constexpr std::uint8_t kPortIndex = 42;  // COM43

// A controller of model 36, firmware 12 (setup version 3612) on the line.
class SimulatedLine : public ::testing::Test {
protected:
    // The order matters: the simulator has to run before its terminal path is exported, and the
    // variable has to be set before LinkOpen looks for the port. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(messages_.Loaded());
        ASSERT_TRUE(sim_.AddController({.peripheral = kPeripheral, .bootVersion = "000C"}).ok);
        ASSERT_TRUE(sim_.Start().ok);
        ::setenv("TAVO_COM43", sim_.SlavePath().c_str(), 1);
        link_.LinkTimerInit();
        link_.Retries = 1;
        ASSERT_TRUE(link_.LinkOpen(kPortIndex, 9600, 0, 8, 0, 300, -1));
        slash_.Peripheral = kPeripheral;
        dollar_.Peripheral = kPeripheral;
    }
    void TearDown() override {
        link_.LinkClose();
        ::unsetenv("TAVO_COM43");
    }

    // Requests the controller received since the last call, without the
    // "$05" and the checksum.
    std::vector<std::string> Requests() {
        std::vector<std::string> texts;
        for (const auto& entry : sim_.Log()) {
            const std::string& t = entry.telegram;
            // Three characters go at each end, so a nine-character telegram leaves RSB. The size
            // test also keeps the unsigned subtraction from wrapping on shorter ones.
            if (t.size() > 6) texts.push_back(t.substr(3, t.size() - 6));
        }
        // Reading empties the log, so a test can call this once just to discard earlier traffic.
        sim_.ClearLog();
        return texts;
    }

    // Unlike Requests this clears nothing; texts add up until the test calls ClearMessages on the
    // bridge.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : bridge_.Messages()) texts.push_back(m.text);
        return texts;
    }

    template <typename F>
    void Files(F f) {
        ASSERT_TRUE(sim_.WithController(kPeripheral, [&](simulator::Controller& c) { f(c.Files()); }));
    }

    // Members are destroyed from the bottom up: link_ goes before the bridge it points to, and the
    // message table goes last.
    SetupMessages messages_;
    simulator::Simulator sim_;
    tools::ScriptedGuiBridge bridge_;
    tools::ControlRS link_{&bridge_};
    tools::SlashFramer slash_;
    tools::DollarFramer dollar_;
};

}  // namespace tavo::setup
