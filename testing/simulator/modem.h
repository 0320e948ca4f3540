#pragma once
// A Hayes/GSM modem in front of the simulated controllers: the AT command
// set a dialler and a SIM PIN query need, the "+++" escape with guard times,
// dialling with a result per number, a SIM card with PIN and PUK, and a line
// that drops on demand. Pure state and text with the time passed in; the
// simulator serialises access, owns the line and wakes it at NextDeadline().
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::simulator {

struct ModemConfig {
    std::string pin;                // empty: the SIM needs no PIN
    std::string puk = "12345678";
    int pinAttempts = 3;            // wrong PINs before the SIM wants its PUK
    bool simBlocked = false;        // start with the SIM waiting for its PUK
    std::chrono::milliseconds guardTime {1000};     // S12, in 1/50 s steps on the line
    std::chrono::milliseconds answerDelay {0};      // from ATD to its result
    // Result per dialled number (digits as dialled, blanks removed):
    // "CONNECT 9600", "BUSY", "NO ANSWER", "NO CARRIER", "NO DIALTONE",
    // "ERROR"; an empty text never answers.
    std::map<std::string, std::string> dialResults;
    std::string defaultDialResult = "CONNECT 9600";
};

class Modem {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Output {
        std::string toLine;                 // what the modem sends back to the computer
        std::string toBus;                  // data for the controllers while online
        std::vector<std::string> commands;  // command lines and escapes it acted on, for the log
    };

    explicit Modem(ModemConfig config, TimePoint now = std::chrono::steady_clock::now());

    // Bytes from the computer.
    Output Receive(std::string_view bytes, TimePoint now);
    // What falls due by now: a dial result, an escape whose closing guard
    // time has passed, or held "+" characters that turned out to be data.
    Output Tick(TimePoint now);
    std::optional<TimePoint> NextDeadline() const;

    // The remote side goes away: "NO CARRIER" when a line was up.
    Output DropLine();

    bool Online() const { return mode_ == Mode::Online; }
    bool LineUp() const { return lineUp_; }
    // "READY", "SIM PIN" or "SIM PUK".
    std::string SimState() const;
    const std::string& LastDialled() const { return lastDialled_; }

private:
    enum class Mode { Command, Dialling, Online };
    enum class Sim { Ready, Pin, Puk };

    void CommandByte(char c, TimePoint now, Output& out);
    void OnlineByte(char c, TimePoint now, Output& out);
    void Execute(const std::string& line, TimePoint now, Output& out);
    // One extended command ("+CPIN?", "+CPIN=...", ...): 0 done, else the
    // error it ends with (a "+CME ERROR" number, or -1 for a plain ERROR).
    int Extended(const std::string& command, std::string& info);
    std::string Final(const std::string& result) const;
    std::string ErrorText(int cmeCode) const;
    void Dial(const std::string& dialString, TimePoint now, Output& out);
    void EndDial(const std::string& result, TimePoint now, Output& out);
    void FlushEscape(Output& out);

    ModemConfig config_;
    Mode mode_ = Mode::Command;
    Sim sim_ = Sim::Ready;
    int attemptsLeft_ = 3;
    bool lineUp_ = false;
    bool echo_ = true;
    int cmee_ = 0;
    std::string line_;

    std::string dialResult_;
    std::optional<TimePoint> dialDue_;
    std::string lastDialled_;

    // Escape detection while online.
    TimePoint lastByte_;
    int pluses_ = 0;
    std::optional<TimePoint> escapeDue_;   // three "+" seen; the escape holds if nothing follows by then
    std::optional<TimePoint> plusExpires_; // fewer than three: they are data unless the next one comes by then
};

}  // namespace tavo::simulator
