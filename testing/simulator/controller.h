#pragma once
// One simulated controller: its registers, clock, error relays, front panel,
// display, data files and program name, and the answer it gives to each
// telegram addressed to it. Pure state and text; the simulator serialises
// access and owns the line.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/simulator/boot_loader.h"
#include "testing/simulator/controller_model.h"
#include "testing/simulator/file_service.h"
#include "testing/simulator/remote_loading.h"

namespace tavo::simulator {

struct ControllerConfig {
    int peripheral = 5;
    std::string model = "36";         // code or name of a model of Models()
    std::string version = "12";       // firmware, two decimal digits (v1.2)
    std::string bootVersion = "0103"; // four hexadecimal digits
    std::string programName = "DEMO";
    // Card code per expansion slot, 0 for an empty slot. Empty: the model's
    // first card in slot 0.
    std::vector<int> slotCards;
    // Demo registers move by themselves (DemoValue) until written.
    bool moving = false;
    // The model type the loader's "VER" reply carries before the firmware
    // (two decimal digits); empty: the model code.
    std::string loaderType;
    // Digits per vector of the vector table ("RT0".."RT2"): 4 or 6; 0: the model's.
    int vectorDigits = 0;
    // False: the running program ignores "GRA"; the boot loader is reached
    // only by switching the controller off and on.
    bool answersGra = true;
};

// A data-file field: size in bytes and type index (0 R, 1 I, 2 F, 3 S, 4 D, 5 T).
struct DataField {
    int size = 2;
    int type = 1;
};

struct DataFile {
    int fileType = 1;  // 1 or 2; anything else: the file is not defined
    std::uint32_t start = 0;
    int firstField = 0;  // index of its first field in the controller's field table
    std::vector<DataField> fields;
    int recordCount = 0;
    std::vector<std::uint8_t> bytes;  // recordCount records, low byte first within a field
    // Faults of a controller whose file table is damaged: the record size
    // its header gives (-1: the fields' sum), and how many bytes fewer than
    // asked each "22" answer carries.
    int headerRecordSize = -1;
    int shortBlocks = 0;
    int RecordSize() const;
};

// Clock fields as the controller keeps them: second, minute, hour, day,
// month, year within the century, weekday 0-6.
struct ClockFields {
    int second = 0, minute = 0, hour = 0, day = 1, month = 1, year = 0, weekday = 0;
};

class Controller {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // model must be one of Models(); the simulator checks that first.
    Controller(const ControllerConfig& config, const ControllerModel& model);

    int Peripheral() const { return config_.peripheral; }
    std::string PeripheralDigits() const;

    // The reply to a whole telegram whose checksum is good and which is
    // addressed to this controller; nothing when the controller stays silent
    // (a reset, an unknown "$" command).
    std::optional<std::string> Answer(std::string_view telegram, TimePoint now);

    // Raw register values by bank name ("REG_INTEGERS", "LEDS", ...). A
    // register set here or written by a telegram holds still from then on.
    bool Set(std::string_view bank, int reg, std::uint32_t raw);
    std::optional<std::uint32_t> Get(std::string_view bank, int reg, TimePoint now = {}) const;
    // An error relay by its letter; "active" is the error state (the
    // battery relay 'B' reads FF when it is not active).
    bool SetErrorRelay(char letter, bool active);
    bool SetLed(int index, bool on);
    bool SetDisplayLine(int line, const std::string& text);
    void SetProgramName(const std::string& name) { config_.programName = name; }
    bool SetDataFile(int number, const DataFile& file);
    // running false: the clock stands still (tests read exact fields).
    void SetClock(const ClockFields& fields, TimePoint now, bool running = true);
    ClockFields Clock(TimePoint now) const;

    // Model type (the loader type when set, else the model code) and
    // firmware: what "VER" reports and the controller's files are named by.
    std::string SetupVersion() const;
    FileService& Files() { return files_; }
    // The 100 vectors of the controller's vector table, joined.
    std::string VectorTable() const;
    // The boot loader: entered by "GRA" (or after a power cycle), left by an
    // accepted S9 record.
    bool InBootLoader() const { return inBootLoader_; }
    BootLoader& Boot() { return boot_; }
    const BootLoader& Boot() const { return boot_; }
    // Loading by telegrams while the controller runs.
    RemoteLoading& Remote() { return remote_; }
    const RemoteLoading& Remote() const { return remote_; }
    // A line for the boot loader while it runs.
    std::optional<std::string> BootAnswer(std::string_view line);
    // Switched off and on: until the next "GRA" the starting boot loader
    // listens to peripheral 00 whatever its own number.
    void PowerCycle() { starting_ = true; }
    bool Starting() const { return starting_; }
    // The starting boot loader's answer to "GRA" at peripheral 00.
    std::string StartBootLoader();

    const std::vector<int>& PressedKeys() const { return pressedKeys_; }
    int Resets() const { return resets_; }
    int LastErase() const { return lastErase_; }

private:
    const RegisterBank* FindBank(std::string_view command, bool write, int reg) const;
    const RegisterBank* BankByName(std::string_view name) const;
    std::uint32_t Value(const RegisterBank& bank, int reg, TimePoint now) const;
    std::string ErrorAnswer() const;
    std::string Ack(std::string_view code) const;
    std::optional<std::string> ReadRegisters(std::string_view command, std::string_view data, TimePoint now);
    std::optional<std::string> WriteRegisters(std::string_view command, std::string_view data);
    std::optional<std::string> Identity(std::string_view data) const;
    std::optional<std::string> ReadClock(TimePoint now) const;
    std::optional<std::string> WriteClock(std::string_view data, TimePoint now);
    std::optional<std::string> ReadDisplay(std::string_view data) const;
    std::optional<std::string> ForceKey(std::string_view data);
    std::optional<std::string> Erase(std::string_view data);
    std::optional<std::string> FileHeader(std::string_view data) const;
    std::optional<std::string> FileFields(std::string_view data) const;
    std::optional<std::string> FileBytes(std::string_view data) const;
    std::optional<std::string> Dollar(std::string_view text);
    std::string VectorDigits(int slot) const;

    ControllerConfig config_;
    const ControllerModel* model_;
    std::vector<RegisterBank> banks_;  // the model's plus the cards in the slots
    std::array<std::map<int, std::uint32_t>, 3> values_;  // by ValueKind
    std::vector<std::string> display_;
    std::map<int, DataFile> dataFiles_;
    FileService files_;
    ClockFields clock_;
    TimePoint clockSetAt_ {};
    TimePoint startedAt_ {};
    bool clockRunning_ = true;
    std::vector<int> pressedKeys_;
    int resets_ = 0;
    BootLoader boot_;
    RemoteLoading remote_;
    bool inBootLoader_ = false;
    bool starting_ = false;
    int lastErase_ = -1;
};

}  // namespace tavo::simulator
