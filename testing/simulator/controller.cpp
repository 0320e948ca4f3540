/*
 * Plays a controller on the other end of the line: takes one telegram and gives its reply, or
 * nothing where the controller would stay silent. Answer sends "$" telegrams to Dollar and the
 * others, by their two-digit command, to the handlers for clock, display, keys, erasing, data
 * files and registers. Tests change the same state through the Set methods, so a change shows in
 * the next reply. While inBootLoader_ is set, S-record lines go through BootAnswer instead, until
 * an end record is accepted. The caller passes the time in, which lets a test move the clock and
 * the demo values at will.
 */
#include "testing/simulator/controller.h"

#include <algorithm>

#include "platform/ascii_case.h"
#include "testing/simulator/demo_motion.h"
#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

constexpr int kMaxFieldBatch = 15;
constexpr int kMaxBlockBytes = 64;

std::string Upper(std::string_view s) { return platform::AsciiUpper(s); }

// A reply carries the request's command with the top bit set.
std::string ReplyCode(std::string_view command) {
    // Command 10 is answered as 90 and 1D as 9D; one that already has the bit, such as 9C, comes
    // back unchanged.
    unsigned long code = 0;
    ParseHex(command, code);
    return Hex(code | 0x80, 2);
}

bool ParseDecimal(std::string_view s, int& v) {
    // Fails on an empty text and on any character that is not a digit, signs and blanks included.
    // The callers here pass one or two digits, so the value stays below 100 and cannot overflow.
    v = 0;
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, which puts the leap day at the very end of a year; January and
    // February belong to the year before. For 2024-01-01 that gives year 2023, era 5, yoe 23, doy
    // 306 and doe 8706, and so 5 * 146097 + 8706 - 719468 = 19723.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    // The inverse of DaysFromCivil, by the same March-based years. Day 19723 leads back to era 5,
    // yoe 23, doy 306 and mp 10, which is January, so the year goes up by one to 2024.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int year, int month) {
    // The month indexes the table, so it must be 1 to 12 on entry.
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ValidClock(const ClockFields& c) {
    // The month is checked before DaysInMonth is called, as a month of 0 or 13 would index outside
    // its table. Two-digit years mean 2000 to 2099. The weekday is checked for its range only, not
    // against the date.
    return c.second < 60 && c.minute < 60 && c.hour < 24 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(2000 + c.year, c.month) && c.year < 100 && c.weekday < 7;
}

// A little content, so a download has something to show from the start:
// file 0 holds an integer, a real and a ten-byte text per record, file 1 a
// date, a time and an on/off byte.
std::map<int, DataFile> DemoFiles(const ControllerModel& model) {
    // The files must agree with their own layout: file 0 has records of 2 + 4 + 10 = 16 bytes,
    // three of them making 48, and file 1 has 3 + 3 + 1 = 7 bytes, twice, making 14. Starting file
    // 1 at base + 0x100 keeps the address ranges apart, and its firstField of 3 continues the
    // numbering after the three fields of file 0.
    const std::uint32_t base = DataAddressDigits(model) == 4 ? 0x1000u : 0x00010000u;
    DataFile values;
    values.start = base;
    values.firstField = 0;
    values.fields = {{2, 1}, {4, 2}, {10, 3}};
    values.recordCount = 3;
    values.bytes = {0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 'B', 'O', 'M', 'B', 'A', ' ', '1', ' ', ' ', ' ',
                    0x10, 0x00, 0x00, 0x00, 0x20, 0xC0, 'V', 'A', 'L', 'V', 'U', 'L', 'A', ' ', ' ', ' ',
                    0x00, 0x80, 0x00, 0x00, 0x80, 0x3F, 'M', 'O', 'T', 'O', 'R', ' ', ' ', ' ', ' ', ' '};
    DataFile events;
    events.start = base + 0x100;
    events.firstField = 3;
    events.fields = {{3, 4}, {3, 5}, {1, 0}};
    events.recordCount = 2;
    events.bytes = {0xA5, 0x03, 0x07, 0x05, 0x0A, 0x0C, 0xFF, 0x21, 0x0C, 0x18, 0x00, 0x00, 0x17, 0x00};
    return {{0, values}, {1, events}};
}

}  // namespace

int DataFile::RecordSize() const {
    int size = 0;
    for (const DataField& f : fields) size += f.size;
    return size;
}

// Keeps a pointer to the model, which must therefore outlive the controller, but copies its banks,
// because the expansion cards add their own below.
Controller::Controller(const ControllerConfig& config, const ControllerModel& model)
    : config_(config), model_(&model), banks_(model.banks), files_(SetupVersion()) {
    if (config_.vectorDigits == 0) config_.vectorDigits = model.vectorDigits;
    std::vector<int> slots = config_.slotCards;
    // With no cards configured, the first slot gets the first card the model knows. The resize
    // then fills the remaining slots with 0, an empty slot, and drops entries beyond what the
    // model has.
    if (slots.empty() && !model.cards.empty()) slots.push_back(model.cards.front().code);
    slots.resize(static_cast<std::size_t>(model.expansionSlots), 0);
    for (int slot = 0; slot < model.expansionSlots; ++slot) {
        const int code = slots[static_cast<std::size_t>(slot)];
        Set("EXPANSION_SLOTS", model.expansionFirst + slot, static_cast<std::uint32_t>(code));
        for (const ExpansionCard& card : model.cards) {
            // An empty slot gets no bank, so reading registers there is answered with an error.
            // Inputs and outputs of a card share one bank, numbered from CardRegisterFirst.
            if (card.code != code || code == 0) continue;
            const ValueKind kind = card.readCommand == "16" ? ValueKind::Bit : ValueKind::Word;
            banks_.push_back({"CARD" + std::to_string(slot), card.readCommand, card.writeCommand,
                              CardRegisterFirst(slot), card.inputs + card.outputs, kind, false, true});
        }
    }
    // Inactive does not mean 0 for every relay, so each one is written explicitly; left unwritten,
    // the battery relay would read as an error.
    for (char letter : model.errorRelayMask) SetErrorRelay(letter, false);
    display_.assign(static_cast<std::size_t>(model.displayLines), std::string());
    if (!display_.empty()) display_[0] = "TAVO " + model.name;
    dataFiles_ = DemoFiles(model);
    clockSetAt_ = std::chrono::steady_clock::now();
    startedAt_ = clockSetAt_;
    clock_ = {0, 0, 12, 1, 1, 24, 0};
}

std::string Controller::PeripheralDigits() const { return Decimal2(config_.peripheral); }

// Several banks may answer to the same command, so the register number decides between them. Null
// means that no bank with this command holds the register.
const RegisterBank* Controller::FindBank(std::string_view command, bool write, int reg) const {
    for (const RegisterBank& b : banks_) {
        const std::string& cmd = write ? b.writeCommand : b.readCommand;
        if (cmd == command && reg >= b.first && reg < b.first + b.count) return &b;
    }
    return nullptr;
}

const RegisterBank* Controller::BankByName(std::string_view name) const {
    for (const RegisterBank& b : banks_)
        if (b.name == name) return &b;
    return nullptr;
}

bool Controller::Set(std::string_view bank, int reg, std::uint32_t raw) {
    const RegisterBank* b = BankByName(bank);
    if (b == nullptr || reg < b->first || reg >= b->first + b->count) return false;
    // Values are kept by kind and register number, not by bank: two banks of the same kind that
    // cover the same number share one value.
    values_[static_cast<std::size_t>(b->kind)][reg] = raw;
    return true;
}

std::optional<std::uint32_t> Controller::Get(std::string_view bank, int reg, TimePoint now) const {
    const RegisterBank* b = BankByName(bank);
    if (b == nullptr || reg < b->first || reg >= b->first + b->count) return std::nullopt;
    // A default-constructed time stands for the present moment.
    return Value(*b, reg, now == TimePoint {} ? std::chrono::steady_clock::now() : now);
}

// A register never written reads 0, or its demo value while the controller
// moves by itself.
std::uint32_t Controller::Value(const RegisterBank& bank, int reg, TimePoint now) const {
    const auto& space = values_[static_cast<std::size_t>(bank.kind)];
    const auto it = space.find(reg);
    // A written value wins even when it is 0, so setting a register stops its demo motion until
    // the register is erased.
    if (it != space.end()) return it->second;
    if (config_.moving) {
        const double seconds = std::chrono::duration<double>(now - startedAt_).count();
        if (const auto moving = DemoValue(bank.name, bank.kind, reg - bank.first, seconds)) return *moving;
    }
    return 0u;
}

bool Controller::SetErrorRelay(char letter, bool active) {
    // The letter's place in the mask is also the relay's offset from the first error relay; a
    // letter the model does not have is refused.
    const std::size_t at = model_->errorRelayMask.find(letter);
    if (at == std::string::npos) return false;
    // The battery relay reads FF while the battery is fine; the others FF while in error.
    const bool high = letter == 'B' ? !active : active;
    return Set("ERROR_RELAYS", model_->errorRelayFirst + static_cast<int>(at), high ? 0xFF : 0x00);
}

bool Controller::SetLed(int index, bool on) {
    if (index < 0 || index >= model_->ledCount) return false;
    return Set("LEDS", model_->ledFirst + index, on ? 0xFF : 0x00);
}

bool Controller::SetDisplayLine(int line, const std::string& text) {
    if (line < 0 || line >= static_cast<int>(display_.size())) return false;
    display_[static_cast<std::size_t>(line)] = text.substr(0, static_cast<std::size_t>(model_->displayWidth));
    return true;
}

bool Controller::SetDataFile(int number, const DataFile& file) {
    if (number < 0 || number > 9) return false;
    // FileBytes works from the number of bytes and FileHeader from fields and record count, so a
    // file whose two sides disagree is refused. Overlaps with the addresses or field numbers of
    // other files are not checked.
    if (file.bytes.size() != static_cast<std::size_t>(file.RecordSize() * file.recordCount)) return false;
    dataFiles_[number] = file;
    return true;
}

void Controller::SetClock(const ClockFields& fields, TimePoint now, bool running) {
    clock_ = fields;
    clockSetAt_ = now;
    clockRunning_ = running;
}

ClockFields Controller::Clock(TimePoint now) const {
    // The stored time is never advanced; each reading is worked out from the moment it was set. A
    // stopped clock, or a time before that moment, gives the stored fields as they are.
    if (!clockRunning_ || now <= clockSetAt_) return clock_;
    const long elapsed = static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - clockSetAt_).count());
    const long startDay = DaysFromCivil(2000 + clock_.year, clock_.month, clock_.day);
    // Whole days are carried over into the date. Set to 23:59:50 on 31 December and read 15
    // seconds later, this is 86390 + 15 = 86405 seconds: one day on and 5 seconds left, so
    // 00:00:05 on 1 January, with the weekday one further.
    const long seconds = clock_.hour * 3600L + clock_.minute * 60L + clock_.second + elapsed;
    const long day = startDay + seconds / 86400;
    ClockFields c;
    int y = 0;
    CivilFromDays(day, y, c.month, c.day);
    c.year = y % 100;
    c.hour = static_cast<int>(seconds % 86400 / 3600);
    c.minute = static_cast<int>(seconds % 3600 / 60);
    c.second = static_cast<int>(seconds % 60);
    c.weekday = static_cast<int>((clock_.weekday + (day - startDay)) % 7);
    return c;
}

std::string Controller::ErrorAnswer() const { return FrameSlash(PeripheralDigits(), "FF"); }

// Commands without values of their own answer with their reply code and the
// status pair.
std::string Controller::Ack(std::string_view code) const {
    return FrameSlash(PeripheralDigits(), ReplyCode(code) + "00");
}

std::optional<std::string> Controller::Answer(std::string_view telegram, TimePoint now) {
    if (inBootLoader_) {
        // The boot loader hears S-records, and a new "GRA" (a load tried
        // again after a failed one), which starts it afresh.
        if (telegram.front() == '$' && Upper(telegram.substr(3, telegram.size() - 6)) == "GRA") {
            boot_.Restart();
            return FrameDollar(PeripheralDigits(), "ACK");
        }
        return std::nullopt;
    }
    // The first three and last three characters are framing and are cut off without being looked
    // at. In a 14-character telegram the command is at positions 3 and 4 and the data at 5 to 10,
    // so the caller must pass a complete telegram.
    if (telegram.front() == '$') return Dollar(telegram.substr(3, telegram.size() - 6));
    const std::string command = Upper(telegram.substr(3, 2));
    const std::string data = Upper(telegram.substr(5, telegram.size() - 8));
    // Asked before the fixed commands and the banks, so whatever remote_ answers never reaches
    // them.
    if (auto reply = remote_.Answer(command, data, now)) return FrameSlash(PeripheralDigits(), *reply);
    if (command == "10") return Identity(data);
    if (command == "11") {
        ++resets_;  // a controller that restarts answers nothing
        return std::nullopt;
    }
    if (command == "1D") return data.empty() ? ReadClock(now) : ErrorAnswer();
    if (command == "9D") return WriteClock(data, now);
    if (command == "18") return ReadDisplay(data);
    if (command == "9C") return ForceKey(data);
    if (command == "91") return Erase(data);
    if (command == "20") return FileHeader(data);
    if (command == "21") return FileFields(data);
    if (command == "22") return FileBytes(data);
    // The first bank with this command only tells a read from a write; the handler then looks for
    // the bank that really holds the registers.
    for (const RegisterBank& b : banks_) {
        if (b.readCommand == command) return ReadRegisters(command, data, now);
        if (b.writeCommand == command) return WriteRegisters(command, data);
    }
    return ErrorAnswer();
}

std::optional<std::string> Controller::ReadRegisters(std::string_view command, std::string_view data, TimePoint now) {
    unsigned long first = 0, count = 0;
    // Four hex digits of first register and two of count: 000A03 asks for registers 10, 11 and 12.
    if (data.size() != 6 || !ParseHex(data.substr(0, 4), first) || !ParseHex(data.substr(4, 2), count) || count == 0)
        return ErrorAnswer();
    std::string values;
    for (unsigned long i = 0; i < count; ++i) {
        const int reg = static_cast<int>(first + i);
        // Each register is looked up by itself, so a read may run from one bank into the next with
        // the same command. A single unknown register turns the whole reply into an error.
        const RegisterBank* bank = FindBank(command, false, reg);
        if (bank == nullptr) return ErrorAnswer();
        values += Hex(Value(*bank, reg, now), ValueDigits(bank->kind));
    }
    return FrameSlash(PeripheralDigits(), ReplyCode(command) + Hex(first, 4) + values + "00");
}

std::optional<std::string> Controller::WriteRegisters(std::string_view command, std::string_view data) {
    unsigned long first = 0;
    if (data.size() < 4 || !ParseHex(data.substr(0, 4), first)) return ErrorAnswer();
    const RegisterBank* bank = FindBank(command, true, static_cast<int>(first));
    if (bank == nullptr) return ErrorAnswer();
    // The bank of the first register sets how many digits each value has, so a write, unlike a
    // read, must stay within one bank.
    const std::size_t digits = static_cast<std::size_t>(ValueDigits(bank->kind));
    const std::string_view values = data.substr(4);
    if (values.empty() || values.size() % digits != 0) return ErrorAnswer();
    std::vector<std::uint32_t> parsed;
    for (std::size_t at = 0; at < values.size(); at += digits) {
        unsigned long v = 0;
        const int reg = static_cast<int>(first + at / digits);
        if (!ParseHex(values.substr(at, digits), v) || FindBank(command, true, reg) != bank) return ErrorAnswer();
        parsed.push_back(static_cast<std::uint32_t>(v));
    }
    // Stored only once every value has been parsed and every register found, so a refused telegram
    // changes nothing.
    for (std::size_t i = 0; i < parsed.size(); ++i)
        values_[static_cast<std::size_t>(bank->kind)][static_cast<int>(first + i)] = parsed[i];
    return Ack(command);
}

std::optional<std::string> Controller::Identity(std::string_view data) const {
    // The loader finds its model by the type it knows the controller as.
    if (data.empty()) return FrameSlash(PeripheralDigits(), "90" + SetupVersion() + "00");
    if (data == "01") return FrameSlash(PeripheralDigits(), "90" + config_.bootVersion + "00");
    return ErrorAnswer();
}

std::optional<std::string> Controller::ReadClock(TimePoint now) const {
    const ClockFields c = Clock(now);
    return FrameSlash(PeripheralDigits(), "9D" + Decimal2(c.second) + Decimal2(c.minute) + Decimal2(c.hour) +
                                              Decimal2(c.day) + Decimal2(c.month) + Decimal2(c.year) +
                                              Decimal2(c.weekday) + "00");
}

std::optional<std::string> Controller::WriteClock(std::string_view data, TimePoint now) {
    int f[7] = {};
    // Seven pairs of decimal digits in the order ReadClock sends them: 00301501062402 is 15:30:00
    // on 1 June 2024, weekday 2.
    if (data.size() != 14) return ErrorAnswer();
    for (std::size_t i = 0; i < 7; ++i)
        if (!ParseDecimal(data.substr(2 * i, 2), f[i])) return ErrorAnswer();
    const ClockFields c {f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
    if (!ValidClock(c)) return ErrorAnswer();
    // Passes the running flag on, so a stopped clock stays stopped at its new time.
    SetClock(c, now, clockRunning_);
    return Ack("9D");
}

std::optional<std::string> Controller::ReadDisplay(std::string_view data) const {
    int line = 0;
    if (data.size() != 2 || data[0] != '0' || !ParseDecimal(data.substr(1), line) ||
        line >= static_cast<int>(display_.size()))
        return ErrorAnswer();
    std::string text = display_[static_cast<std::size_t>(line)];
    // Pads short lines and also cuts long ones: the line with the model name set by the
    // constructor has not been cut to the width before.
    text.resize(static_cast<std::size_t>(model_->displayWidth), ' ');
    std::string pairs;
    // Without the cast, a character above 7F would turn negative where char is signed and no
    // longer fit two digits.
    for (char ch : text) pairs += Hex(static_cast<unsigned char>(ch), 2);
    // The text runs up to the checksum: no status pair after it.
    return FrameSlash(PeripheralDigits(), "98" + std::string(data) + pairs);
}

std::optional<std::string> Controller::ForceKey(std::string_view data) {
    unsigned long key = 0;
    if (data.size() != 4 || !ParseHex(data, key)) return ErrorAnswer();
    const int k = static_cast<int>(key);
    if (k < model_->keyFirst || k >= model_->keyFirst + model_->keyCount) return ErrorAnswer();
    // Keys are only recorded, in the order they were pressed; no register changes here.
    pressedKeys_.push_back(k);
    return Ack("9C");
}

std::optional<std::string> Controller::Erase(std::string_view data) {
    int what = 0;
    if (data.size() != 2 || !ParseDecimal(data, what) || what > 3) return ErrorAnswer();
    // 0 clears the registers, 1 the data files, 2 and 3 both.
    if (what != 1) {
        for (const RegisterBank& b : banks_) {
            if (!b.erasable) continue;
            auto& space = values_[static_cast<std::size_t>(b.kind)];
            // Removes the entry instead of writing 0, so on a moving controller the register goes
            // back to its demo value.
            for (int r = b.first; r < b.first + b.count; ++r) space.erase(r);
        }
    }
    if (what != 0) {
        // Only the contents are zeroed; fields, record count and addresses stay, so the file can
        // still be downloaded.
        for (auto& [number, file] : dataFiles_) std::fill(file.bytes.begin(), file.bytes.end(), 0);
    }
    lastErase_ = what;
    return Ack("91");
}

std::optional<std::string> Controller::FileHeader(std::string_view data) const {
    int number = 0;
    if (data.size() != 2 || !ParseDecimal(data, number)) return ErrorAnswer();
    const auto it = dataFiles_.find(number);
    // A file number that does not exist is answered with a header of zeros, not with an error.
    const DataFile empty {0, 0, 0, {}, 0, {}};
    const DataFile& f = it == dataFiles_.end() ? empty : it->second;
    const int addressDigits = DataAddressDigits(*model_);
    // A headerRecordSize of 0 or more is announced in place of the real size, which lets a test
    // send a header that contradicts the fields. Demo file 0 announces 16 bytes, 3 records and 3
    // fields.
    return FrameSlash(PeripheralDigits(), "A0" + Hex(f.start, addressDigits) +
                                              Hex(static_cast<unsigned long>(f.headerRecordSize < 0 ? f.RecordSize() : f.headerRecordSize), 4) +
                                              Hex(static_cast<unsigned long>(f.recordCount), 4) +
                                              Hex(static_cast<unsigned long>(f.fileType), 2) +
                                              Hex(f.fields.size(), 2) +
                                              Hex(static_cast<unsigned long>(f.firstField), 2) + "00");
}

std::optional<std::string> Controller::FileFields(std::string_view data) const {
    unsigned long next = 0, batch = 0;
    if (data.size() != 4 || !ParseHex(data.substr(0, 2), next) || !ParseHex(data.substr(2, 2), batch) ||
        batch == 0 || batch > kMaxFieldBatch)
        return ErrorAnswer();
    std::string descriptors;
    for (unsigned long index = next; index < next + batch; ++index) {
        const DataField* field = nullptr;
        for (const auto& [number, f] : dataFiles_) {
            // Field numbers run on across the files. Number 4 is past the three fields of demo
            // file 0 but has offset 4 - 3 = 1 in file 1, its second field.
            const long offset = static_cast<long>(index) - f.firstField;
            if (offset >= 0 && offset < static_cast<long>(f.fields.size()))
                field = &f.fields[static_cast<std::size_t>(offset)];
        }
        // One number without a field fails the whole batch, so a request must not reach past the
        // last field.
        if (field == nullptr) return ErrorAnswer();
        descriptors += Hex(static_cast<unsigned long>(field->size), 4) + Decimal2(field->type) + "00";
    }
    return FrameSlash(PeripheralDigits(), "A1" + descriptors + "00");
}

std::optional<std::string> Controller::FileBytes(std::string_view data) const {
    const std::size_t addressDigits = static_cast<std::size_t>(DataAddressDigits(*model_));
    unsigned long address = 0, count = 0;
    if (data.size() != addressDigits + 2 || !ParseHex(data.substr(0, addressDigits), address) ||
        !ParseHex(data.substr(addressDigits), count) || count == 0 || count > kMaxBlockBytes)
        return ErrorAnswer();
    for (const auto& [number, f] : dataFiles_) {
        // The block has to lie within a single file. In 48 bytes from 0x1000, 16 bytes at 0x1020
        // just fit, while 17 are refused.
        if (address < f.start || address + count > f.start + f.bytes.size()) continue;
        std::string hex;
        // shortBlocks holds back that many bytes at the end of each reply: with 2, a request for
        // 16 bytes gets 14. It stops at 0 rather than wrapping below it.
        const unsigned long sent = count > static_cast<unsigned long>(f.shortBlocks) ? count - static_cast<unsigned long>(f.shortBlocks) : 0;
        for (unsigned long i = 0; i < sent; ++i) hex += Hex(f.bytes[address - f.start + i], 2);
        return FrameSlash(PeripheralDigits(), "A2" + hex + "00");
    }
    return ErrorAnswer();
}

std::string Controller::VectorDigits(int slot) const {
    // Invented but fixed: every slot has its own routine address.
    const unsigned long value = 0x0400 + static_cast<unsigned long>(slot) * 0x24;
    return Hex(value, config_.vectorDigits);
}

std::string Controller::VectorTable() const {
    // All 100 slots in order, the same text that the RT replies give when joined.
    std::string table;
    for (int slot = 0; slot < 100; ++slot) table += VectorDigits(slot);
    return table;
}

std::string Controller::StartBootLoader() {
    starting_ = false;
    inBootLoader_ = true;
    // Clears the finished mark of an earlier load; otherwise BootAnswer would leave the boot
    // loader after the first line of the new one.
    boot_.Restart();
    return FrameDollar("00", "ACK");
}

std::optional<std::string> Controller::BootAnswer(std::string_view line) {
    if (!inBootLoader_) return std::nullopt;
    // The reply is taken before the mode changes, so the end record still gets its answer. An end
    // record dropped by silentReplies does not finish the load, and the line can be sent again.
    std::optional<std::string> reply = boot_.Answer(line);
    // After its last record the controller starts the program it received.
    if (boot_.Finished()) inBootLoader_ = false;
    return reply;
}

// The loader and the setup tool read the same answer: model type, then
// firmware; the setup files are named by it. Called while files_ is built:
// it reads only config_ and model_, which come before.
std::string Controller::SetupVersion() const {
    return (config_.loaderType.empty() ? model_->code : config_.loaderType) + config_.version;
}

std::optional<std::string> Controller::Dollar(std::string_view text) {
    const std::string command = Upper(text);
    if (command == "VER") return FrameDollar(PeripheralDigits(), SetupVersion());
    // Gets the text as it was sent, not in upper case, and comes before the commands below, which
    // are reached only when it has no answer.
    if (auto reply = files_.Answer(text)) return FrameDollar(PeripheralDigits(), *reply);
    if (command == "NAM") {
        // The name always fills eight characters, cut or padded with blanks.
        std::string name = config_.programName.substr(0, 8);
        name.resize(8, ' ');
        return FrameDollar(PeripheralDigits(), name);
    }
    if (command == "RT0" || command == "RT1" || command == "RT2") {
        // Four-digit vectors come in two blocks of 50; six-digit ones in
        // 33, 33 and 34, so that no reply passes 204 characters.
        const int block = command[2] - '0';
        int first = 0, count = 0;
        if (config_.vectorDigits == 4) {
            // Blocks 0 and 1 already cover slots 0 to 99 here, so there is no third one to send.
            if (block == 2) return std::nullopt;
            first = block * 50;
            count = 50;
        } else {
            // Block 2 starts at slot 66 and needs 34 vectors to reach slot 99: 34 * 6 = 204
            // characters.
            first = block * 33;
            count = block == 2 ? 34 : 33;
        }
        std::string vectors;
        for (int slot = first; slot < first + count; ++slot) vectors += VectorDigits(slot);
        return FrameDollar(PeripheralDigits(), vectors);
    }
    if (command == "GRA") {
        // A controller set not to answer also stays in normal operation, so later telegrams are
        // handled as before.
        if (!config_.answersGra) return std::nullopt;
        inBootLoader_ = true;
        boot_.Restart();
        return FrameDollar(PeripheralDigits(), "ACK");
    }
    return std::nullopt;
}

}  // namespace tavo::simulator
