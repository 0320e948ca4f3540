/*
 * Keeps the controller's setup, literal and description files in memory and answers the text
 * commands that read and write them. Reads are served from the stored files, while written blocks
 * gather in a separate pending set. Only "VSE" moves the pending files into the stored ones, so a
 * reader sees the old contents until then. The three demo files describe each other, and their
 * counts, lengths and positions have to be changed together.
 */
#include "testing/simulator/file_service.h"

#include <cstdio>

namespace tavo::simulator {
namespace {

constexpr int kTextLength = 16;
constexpr int kOptionLength = 10;

// Every text fills exactly width bytes: "Idioma" gets ten zero bytes to reach 16, and a longer
// text would be cut.
std::string Slots(std::initializer_list<const char*> texts, int width) {
    std::string bytes;
    for (const char* t : texts) {
        std::string slot(t);
        slot.resize(static_cast<std::size_t>(width), '\0');
        bytes += slot;
    }
    return bytes;
}

// Takes upper-case digits only and refuses empty text. Length is not limited here; the callers
// pass at most eight digits.
bool Hex(std::string_view text, unsigned long& value) {
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

std::string HexBytes(std::string_view bytes) {
    std::string text;
    char pair[3];
    // Going through unsigned char keeps bytes above 7F at two digits instead of sign-extending
    // them.
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

// Splits "<name>.STR<offset 8><count 4>..." after the command.
bool SplitBlock(std::string_view args, std::string& name, unsigned long& offset, unsigned long& count,
                std::string_view& rest) {
    // The name keeps its extension, and twelve digits must follow it. "SETR3612.STR0000000A0004"
    // gives the name "SETR3612.STR", offset 10, count 4 and an empty rest.
    const auto dot = args.find(".STR");
    if (dot == std::string_view::npos || args.size() < dot + 4 + 12) return false;
    name = std::string(args.substr(0, dot + 4));
    rest = args.substr(dot + 4 + 12);
    return Hex(args.substr(dot + 4, 8), offset) && Hex(args.substr(dot + 12, 4), count);
}

}  // namespace

std::string DemoSetupFile(const std::string& version) {
    // The version must have four characters, because the positions below count from it: 4 bytes of
    // version and four 2-byte numbers, high byte first, put the first value at 12.
    std::string file = version.substr(0, 4);
    for (int n : {4, kTextLength, 2, kOptionLength}) {
        file.push_back(static_cast<char>(n >> 8));
        file.push_back(static_cast<char>(n & 0xFF));
    }
    // The explicit lengths matter: without them a string would end at its first zero byte.
    file += std::string("\x00", 1);             // 12: language, option 0
    file += std::string("\x01\x00\xFA", 3);     // 13: set point 25.0
    file += "PLANTA 1";                         // 16: name, 8 characters
    file += std::string("\x00\x00\x00\x0B\xB8", 5);  // 24: delay 3000
    return file;
}

std::string DemoLiteralFile() {
    return Slots({"Idioma", "Consigna", "Nombre", "Retardo"}, kTextLength) +
           Slots({"Espanol", "English"}, kOptionLength);
}

// The last byte of each record is where that value starts in DemoSetupFile, and the first is the
// index of its text in DemoLiteralFile. Moving a value there means changing its record here.
std::string DemoDescriptionFile() {
    // literal, first option, options, -, type, text length, -, -, position (high first)
    const unsigned char records[4][10] = {
        {0, 0, 2, 0, 0, 0, 0, 0, 0, 12},
        {1, 0, 0, 0, 2, 0, 0, 0, 0, 13},
        {2, 0, 0, 0, 0, 8, 0, 0, 0, 16},
        {3, 0, 0, 0, 3, 0, 0, 0, 0, 24},
    };
    return std::string(reinterpret_cast<const char*>(records), sizeof records);
}

FileService::FileService(const std::string& version) : version_(version) {
    files_["SETR" + version + ".STR"] = DemoSetupFile(version);
    files_["LITE" + version + ".STR"] = DemoLiteralFile();
    files_["DESC" + version + ".STR"] = DemoDescriptionFile();
}

std::optional<std::string> FileService::File(const std::string& name) const {
    const auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FileService::Answer(std::string_view text) {
    if (text.size() < 3) return std::nullopt;
    const std::string command(text.substr(0, 3));
    const std::string_view args = text.substr(3);
    if (command != "RSB" && command != "RNB" && command != "RBL" && command != "WBL" && command != "VSE")
        return std::nullopt;
    // Checked after the command is known, so a refused command answers "ERROR" while an unknown
    // one gives no answer at all.
    if (config_.refused.count(command)) return std::string("ERROR");
    char number[16];
    if (command == "RSB") {
        std::snprintf(number, sizeof number, "%04X", static_cast<unsigned>(config_.telegramLength & 0xFFFF));
        return std::string(number);
    }
    if (command == "RNB") {
        const auto it = files_.find(std::string(args));
        if (it == files_.end()) return std::string("ERROR");
        // The size is in bytes: the demo setup file of a four-character version has 29, so the
        // reply is "0000001D".
        std::snprintf(number, sizeof number, "%08lX", static_cast<unsigned long>(it->second.size()));
        return std::string(number);
    }
    if (command == "RBL") return ReadBlock(args);
    if (command == "WBL") return WriteBlock(args);
    return Store();
}

std::string FileService::ReadBlock(std::string_view args) const {
    std::string name;
    unsigned long offset = 0, count = 0;
    std::string_view rest;
    if (!SplitBlock(args, name, offset, count, rest) || !rest.empty()) return "ERROR";
    const auto it = files_.find(name);
    // A block may end exactly at the end of the file: with 29 bytes, offset 24 and count 5 are
    // accepted, count 6 is not.
    if (it == files_.end() || offset + count > it->second.size()) return "ERROR";
    return HexBytes(std::string_view(it->second).substr(offset, count));
}

std::string FileService::WriteBlock(std::string_view args) {
    std::string name;
    unsigned long offset = 0, count = 0;
    std::string_view rest;
    if (!SplitBlock(args, name, offset, count, rest) || rest.size() != count * 2) return "ERROR";
    std::string& file = pending_[name];
    // A block at offset 0 starts the file again, so a transfer can be restarted without storing
    // the first attempt.
    if (offset == 0) file.clear();
    if (offset != file.size()) return "ERROR";  // blocks come in order
    for (unsigned long i = 0; i < count; ++i) {
        unsigned long byte = 0;
        if (!Hex(rest.substr(i * 2, 2), byte)) return "ERROR";
        file.push_back(static_cast<char>(byte));
    }
    // Each accepted block rearms the wait: with busyPolls at 2, "VSE" answers "BUSY" twice and
    // stores on the third call.
    busyLeft_ = config_.busyPolls;
    return "OK";
}

std::string FileService::Store() {
    if (busyLeft_ > 0) {
        --busyLeft_;
        return "BUSY";
    }
    // A file written as "SETW3612.STR" is stored under that name and also replaces "SETR3612.STR",
    // so the next read returns the new setup.
    for (auto& [name, bytes] : pending_) {
        files_[name] = bytes;
        // The setup written is the setup the controller now runs.
        if (name.rfind("SETW", 0) == 0) files_["SETR" + name.substr(4)] = bytes;
    }
    pending_.clear();
    return "OK";
}

}  // namespace tavo::simulator
