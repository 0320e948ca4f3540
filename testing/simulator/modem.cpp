/*
 * Plays a modem as a state machine fed byte by byte. In command mode, bytes gather into a line
 * that runs at its carriage return; a dial command leads to dialling, and a connect result to
 * online mode. There bytes pass on to the bus, except for a guarded "+++", which leads back to
 * command mode with the line still up. Nothing here waits: the caller has to call Tick when
 * NextDeadline comes due, or delayed dial results, escapes and held plus characters stay pending.
 */
#include "testing/simulator/modem.h"

#include <cctype>

#include "platform/ascii_case.h"

namespace tavo::simulator {
namespace {

constexpr std::size_t kMaxCommandLine = 256;
// S12 counts fiftieths of a second.
constexpr int kGuardStepMs = 20;

// Error numbers of "+CME ERROR" as GSM modems give them.
constexpr int kCmeNotAllowed = 3;
constexpr int kCmeSimPinRequired = 11;
constexpr int kCmeSimPukRequired = 12;
constexpr int kCmeIncorrectPassword = 16;
// Negative because Execute and Extended use 0 for success and positive numbers for "+CME ERROR"
// codes.
constexpr int kPlainError = -1;

// Blanks go only from outside the quotes, and the quotes go only as a pair, so a lone quote stays
// in the text.
std::string Unquoted(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The result has at least one element: an empty text gives one empty argument, and "a,,b" gives
// three with an empty one in the middle.
std::vector<std::string> Arguments(const std::string& text) {
    std::vector<std::string> args;
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        args.push_back(Unquoted(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from)));
        if (comma == std::string::npos) return args;
        from = comma + 1;
    }
}

// Moves i past the digits it used; without a digit it returns 0 and leaves i alone. It stops once
// n reaches 100000, so "1234567" gives 123456 with i at the "7". The result stays below a million,
// which also keeps the guard time product in Execute within an int.
int Digits(const std::string& s, std::size_t& i) {
    int n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) != 0 && n < 100000) n = n * 10 + (s[i++] - '0');
    return n;
}

}  // namespace

Modem::Modem(ModemConfig config, TimePoint now) : config_(std::move(config)), lastByte_(now) {
    attemptsLeft_ = config_.pinAttempts > 0 ? config_.pinAttempts : 3;
    // A blocked SIM goes before a configured PIN: it asks for the PUK even when both are set.
    if (config_.simBlocked) sim_ = Sim::Puk;
    else if (!config_.pin.empty()) sim_ = Sim::Pin;
}

std::string Modem::SimState() const {
    switch (sim_) {
        case Sim::Ready: return "READY";
        case Sim::Pin: return "SIM PIN";
        case Sim::Puk: break;
    }
    return "SIM PUK";
}

Modem::Output Modem::Receive(std::string_view bytes, TimePoint now) {
    Output out;
    for (char c : bytes) {
        // The mode is looked at anew for each byte, because a carriage return can run a command
        // that changes it in the middle of a chunk.
        switch (mode_) {
            case Mode::Command: CommandByte(c, now, out); break;
            case Mode::Dialling:
                // The line feed that follows the dial command's carriage return
                // is still part of the command line.
                if (c == '\n') break;
                // As on any Hayes modem, a character while dialling abandons the call.
                out.commands.push_back("dial abandoned");
                EndDial("NO CARRIER", now, out);
                break;
            case Mode::Online: OnlineByte(c, now, out); break;
        }
    }
    return out;
}

void Modem::CommandByte(char c, TimePoint now, Output& out) {
    if (echo_) out.toLine += c;
    if (c == '\n') return;
    if (c == '\b') {
        if (!line_.empty()) line_.pop_back();
        return;
    }
    if (c != '\r') {
        // Characters past the limit are dropped without an error, and the shortened line still
        // runs at its carriage return.
        if (line_.size() < kMaxCommandLine) line_ += c;
        return;
    }
    // A command starts at "AT": whatever came before it (a "+++" sent while
    // no line was up) is not part of it.
    const std::size_t at = platform::AsciiUpper(line_).find("AT");
    // The search uses an upper-case copy, but the line keeps its own case. "+++ath" becomes "ath",
    // and Execute gets just "h"; a bare "AT" gives Execute an empty text, which it answers with
    // OK.
    std::string line = at == std::string::npos ? std::string() : line_.substr(at);
    line_.clear();
    if (line.empty()) return;
    out.commands.push_back(line);
    Execute(line.substr(2), now, out);
}

// Plus characters that may be an escape are held back, not forwarded. With a guard time of 1000 ms
// and the last byte at 0, pluses at 1000, 1100 and 1200 ms set escapeDue_ to 2200 ms, when Tick
// completes the escape. A plus without the silence before it is plain data, and a fourth one
// breaks the escape, so that all four reach the bus.
void Modem::OnlineByte(char c, TimePoint now, Output& out) {
    if (c == '+' && !escapeDue_) {
        if (pluses_ == 0 && now - lastByte_ >= config_.guardTime) {
            pluses_ = 1;
            plusExpires_ = now + config_.guardTime;
            lastByte_ = now;
            return;
        }
        if (pluses_ > 0) {
            lastByte_ = now;
            if (++pluses_ == 3) {
                plusExpires_.reset();
                escapeDue_ = now + config_.guardTime;
            } else {
                plusExpires_ = now + config_.guardTime;
            }
            return;
        }
    }
    // Held pluses have to go out before this byte, or the controllers would get the data in the
    // wrong order.
    FlushEscape(out);
    out.toBus += c;
    lastByte_ = now;
}

void Modem::FlushEscape(Output& out) {
    out.toBus.append(static_cast<std::size_t>(pluses_), '+');
    pluses_ = 0;
    escapeDue_.reset();
    plusExpires_.reset();
}

Modem::Output Modem::Tick(TimePoint now) {
    Output out;
    if (mode_ == Mode::Dialling && dialDue_ && now >= *dialDue_) EndDial(dialResult_, now, out);
    if (mode_ == Mode::Online) {
        if (escapeDue_ && now >= *escapeDue_) {
            // The three pluses were the escape itself, so they are forgotten here and not sent to
            // the bus.
            pluses_ = 0;
            escapeDue_.reset();
            mode_ = Mode::Command;  // the line stays up until ATH
            out.commands.push_back("+++");
            out.toLine += Final("OK");
        } else if (plusExpires_ && now >= *plusExpires_) {
            FlushEscape(out);
        }
    }
    return out;
}

// Gives the earliest pending time of the current mode, or nothing when no timer runs, as while
// dialling a number that never answers.
std::optional<Modem::TimePoint> Modem::NextDeadline() const {
    std::optional<TimePoint> next;
    auto take = [&next](const std::optional<TimePoint>& t) {
        if (t && (!next || *t < *next)) next = t;
    };
    if (mode_ == Mode::Dialling) take(dialDue_);
    if (mode_ == Mode::Online) {
        take(escapeDue_);
        take(plusExpires_);
    }
    return next;
}

Modem::Output Modem::DropLine() {
    Output out;
    // lineUp_ counts here, not the mode: after "+++" the modem takes commands while the line is
    // still up, and that line can drop too. A dial in progress has no line yet and is left alone.
    if (!lineUp_) return out;
    lineUp_ = false;
    mode_ = Mode::Command;
    pluses_ = 0;
    escapeDue_.reset();
    plusExpires_.reset();
    out.commands.push_back("line dropped");
    out.toLine = Final("NO CARRIER");
    return out;
}

std::string Modem::Final(const std::string& result) const { return "\r\n" + result + "\r\n"; }

// cmee_ picks the form. For a wrong PIN (16), 0 gives "ERROR", 1 gives "+CME ERROR: 16" and 2
// gives "+CME ERROR: incorrect password". Codes without a text fall back to the number.
std::string Modem::ErrorText(int cmeCode) const {
    if (cmeCode == kPlainError || cmeCode == 0 || cmee_ == 0) return "ERROR";
    if (cmee_ == 1) return "+CME ERROR: " + std::to_string(cmeCode);
    switch (cmeCode) {
        case kCmeNotAllowed: return "+CME ERROR: operation not allowed";
        case kCmeSimPinRequired: return "+CME ERROR: SIM PIN required";
        case kCmeSimPukRequired: return "+CME ERROR: SIM PUK required";
        case kCmeIncorrectPassword: return "+CME ERROR: incorrect password";
        default: break;
    }
    return "+CME ERROR: " + std::to_string(cmeCode);
}

// Runs the commands of one line from left to right and stops at the first error; what earlier
// commands changed stays changed. Information texts collect in info and go out before a single
// final result, so "E0S12?" at a guard time of 1000 ms answers 50 and then one OK.
void Modem::Execute(const std::string& cmd, TimePoint now, Output& out) {
    std::string info;
    int error = 0;
    std::size_t i = 0;
    while (i < cmd.size() && error == 0) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd[i])));
        if (c == ' ') {
            ++i;
        } else if (c == 'D') {
            // The dial command takes the rest of the line and brings its own result, so the texts
            // collected so far have to go out first.
            out.toLine += info;
            Dial(cmd.substr(i + 1), now, out);
            return;
        } else if (c == '+') {
            // An extended command reaches to the next semicolon, so "+CMEE=1;+CPIN?" runs as two
            // commands.
            const std::size_t end = cmd.find(';', i);
            error = Extended(cmd.substr(i, end == std::string::npos ? std::string::npos : end - i), info);
            i = end == std::string::npos ? cmd.size() : end + 1;
        } else if (c == '&') {
            if (i + 1 >= cmd.size()) error = kPlainError;
            // Skips the "&" and its letter; such commands are accepted without effect. i may now
            // lie past the end, which Digits and the loop both check for.
            i += 2;
            Digits(cmd, i);
        } else if (c == 'S') {
            ++i;
            const int reg = Digits(cmd, i);
            if (i < cmd.size() && cmd[i] == '?') {
                ++i;
                const long value = reg == 12 ? static_cast<long>(config_.guardTime.count() / kGuardStepMs) : 0;
                info += Final(std::to_string(value));
            } else if (i < cmd.size() && cmd[i] == '=') {
                ++i;
                const int value = Digits(cmd, i);
                // "S12=25" sets 500 ms. Other registers accept a value without keeping it and read
                // back as 0.
                if (reg == 12) config_.guardTime = std::chrono::milliseconds(value * kGuardStepMs);
            } else {
                error = kPlainError;
            }
        } else if (std::string_view("EVQXLMHZOIA").find(c) != std::string_view::npos) {
            ++i;
            // A missing number counts as 0, so "E" alone turns the echo off just as "E0" does.
            const int n = Digits(cmd, i);
            switch (c) {
                case 'E': echo_ = n != 0; break;
                case 'H': lineUp_ = false; break;
                case 'Z':
                    echo_ = true;
                    cmee_ = 0;
                    break;
                case 'I': info += Final("TAVO modem simulator"); break;
                case 'A': error = kPlainError; break;  // no call is ringing
                case 'O':
                    out.toLine += info;
                    if (!lineUp_) {
                        out.toLine += Final("NO CARRIER");
                        return;
                    }
                    mode_ = Mode::Online;
                    // Going online counts as activity, so an escape needs a full guard time of
                    // silence from here on.
                    lastByte_ = now;
                    out.toLine += Final("CONNECT 9600");
                    return;
                default: break;
            }
        } else {
            error = kPlainError;
        }
    }
    out.toLine += info + Final(error == 0 ? "OK" : ErrorText(error));
}

// Splits at the equals sign, which tells the two kinds of question apart: "+CPIN?" keeps its
// question mark in the name, while "+CPIN=?" becomes the name "+CPIN" with the argument "?".
int Modem::Extended(const std::string& command, std::string& info) {
    const std::size_t eq = command.find('=');
    const std::string name = platform::AsciiUpper(command.substr(0, eq));
    const std::string args = eq == std::string::npos ? std::string() : command.substr(eq + 1);
    if (name == "+CPIN?") {
        info += Final("+CPIN: " + SimState());
        return 0;
    }
    if (name == "+CPIN") {
        if (args == "?") return 0;
        const std::vector<std::string> a = Arguments(args);
        switch (sim_) {
            case Sim::Ready: return kCmeNotAllowed;
            case Sim::Pin:
                if (a.size() == 1 && a[0] == config_.pin) {
                    sim_ = Sim::Ready;
                    attemptsLeft_ = config_.pinAttempts;
                    return 0;
                }
                // The attempt that uses up the last try still answers "incorrect password"; only
                // the next query shows that the SIM now wants its PUK.
                if (--attemptsLeft_ <= 0) sim_ = Sim::Puk;
                return kCmeIncorrectPassword;
            case Sim::Puk:
                // Unblocking takes the PUK and a new, non-empty PIN. The new PIN replaces the
                // configured one for the life of this modem.
                if (a.size() == 2 && a[0] == config_.puk && !a[1].empty()) {
                    config_.pin = a[1];
                    sim_ = Sim::Ready;
                    attemptsLeft_ = config_.pinAttempts;
                    return 0;
                }
                return kCmeIncorrectPassword;
        }
    }
    if (name == "+CMEE") {
        std::size_t i = 0;
        const std::string value = Unquoted(args);
        if (value == "?") {
            info += Final("+CMEE: (0-2)");
            return 0;
        }
        const int n = Digits(value, i);
        // Digits has to use up the whole value, so "1x" is refused, as is a number above 2.
        if (i != value.size() || n > 2) return kPlainError;
        cmee_ = n;
        return 0;
    }
    if (name == "+CMEE?") {
        info += Final("+CMEE: " + std::to_string(cmee_));
        return 0;
    }
    // The rest is what a GSM client asks before it gets to the SIM: the
    // phone is on, the character set is GSM, and who made it.
    if (name == "+CFUN") return Unquoted(args) == "1" || args == "?" ? 0 : kCmeNotAllowed;
    if (name == "+CFUN?") {
        info += Final("+CFUN: 1");
        return 0;
    }
    if (name == "+CSCS?") {
        info += Final("+CSCS: \"GSM\"");
        return 0;
    }
    if (name == "+CSCS") {
        if (args == "?") info += Final("+CSCS: (\"GSM\")");
        else if (Unquoted(args) != "GSM") return kCmeNotAllowed;
        return 0;
    }
    if (name == "+CGMI") {
        info += Final("QUENZA");
        return 0;
    }
    if (name == "+CGMM") {
        info += Final("TAVO-GSM");
        return 0;
    }
    if (name == "+CGMR") {
        info += Final("1.0");
        return 0;
    }
    if (name == "+CGSN") {
        info += Final("000000000000000");
        return 0;
    }
    return kPlainError;
}

void Modem::Dial(const std::string& dialString, TimePoint now, Output& out) {
    std::string number;
    for (std::size_t i = 0; i < dialString.size(); ++i) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(dialString[i])));
        // A leading T or P picks tone or pulse dialling and is no part of the number. Separators
        // drop out below, so "T0123 45-6" looks up "0123456" in dialResults.
        if (i == 0 && (c == 'T' || c == 'P')) continue;
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '*' || c == '#' || c == '+') number += c;
    }
    if (lineUp_ || number.empty()) {
        out.toLine += Final(ErrorText(kPlainError));
        return;
    }
    if (sim_ != Sim::Ready) {
        out.toLine += Final(ErrorText(sim_ == Sim::Pin ? kCmeSimPinRequired : kCmeSimPukRequired));
        return;
    }
    lastDialled_ = number;
    const auto it = config_.dialResults.find(number);
    dialResult_ = it == config_.dialResults.end() ? config_.defaultDialResult : it->second;
    mode_ = Mode::Dialling;
    dialDue_.reset();
    // An empty result sets no due time, so the modem keeps dialling until a character abandons the
    // call. With a delay of zero the result comes at once, within the same Receive; otherwise Tick
    // delivers it.
    if (!dialResult_.empty()) dialDue_ = now + config_.answerDelay;
    if (config_.answerDelay.count() == 0 && !dialResult_.empty()) EndDial(dialResult_, now, out);
}

void Modem::EndDial(const std::string& result, TimePoint now, Output& out) {
    dialDue_.reset();
    // Only the start of the text is compared, so "CONNECT 9600" goes online too. Other results
    // return to command mode with no line up.
    if (result.rfind("CONNECT", 0) == 0) {
        mode_ = Mode::Online;
        lineUp_ = true;
        lastByte_ = now;
    } else {
        mode_ = Mode::Command;
    }
    out.toLine += Final(result);
}

}  // namespace tavo::simulator
