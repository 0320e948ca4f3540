// The worker's steps with the program file: reading it, checking the
// controller it goes to, reading that controller's vector table and turning
// an object file into the record file. Every line is checked here, before
// anything of the program goes on the line.
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/file_name_text.h"
#include "protocol/srecord.h"
#include "tools/common/language_table.h"
#include "tools/loader/loader_worker.h"
#include "tools/loader/object_conversion.h"

namespace tavo::loader {

using platform::MsgIcon;

namespace {

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Decimal digits from the start of `text` up to the first non-digit;
// nothing when there is none. Wide values stay whole: a firmware above 255
// must not pass as a small one.
std::optional<long> LeadingDecimal(std::string_view text) {
    long value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 1000000) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (i == 0) return std::nullopt;
    return value;
}

}  // namespace

LoaderWorker::FileKind LoaderWorker::LoadProgramFile() {
    Process("CTSendDlg.IDC_PROCESO.LOAD.");
    // A model chosen for an earlier file says nothing about this one: a
    // record file loaded by telegrams must identify its controller itself.
    selectedModel_ = -1;
    std::string bytes;
    if (!platform::ReadWholeFile(programPath_, bytes, platform::kSourceFileLimit)) {
        Say(Text("CTSendDlg.MensError.FILE_NOT_FOUND.", {platform::FileNameText(programPath_)}), MsgIcon::Exclamation);
        return FileKind::Error;
    }
    const std::size_t dot = programPath_.rfind('.');
    const std::size_t slash = programPath_.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        Say(Text("CTSendDlg.MensError.FILE_TYPE_ERROR.", {platform::FileNameText(programPath_)}), MsgIcon::Exclamation);
        return FileKind::Error;
    }
    const std::string stem = programPath_.substr(0, dot + 1);
    linkConfigPath_ = stem + "cfg";
    const std::string extension = Lower(programPath_.substr(dot + 1));
    std::vector<std::string> lines = platform::SplitLines(bytes);
    if (extension == "obj") {
        objectLines_ = std::move(lines);
        if (objectLines_.empty()) {
            SayKey("CTSendDlg.MensError.FILE_ERROR.", MsgIcon::Exclamation);
            return FileKind::Error;
        }
        recordFilePath_ = stem + "ppr";
        return FileKind::Object;
    }
    if (extension == "ppr" || extension == "a21") {
        // A boot loader refuses what is one character off, and a load cut
        // short leaves the controller without a program: every record up to
        // the S9 is checked before the first goes out. An empty line carries
        // nothing to send; the S9 ends the program, so what follows it (an
        // editor's blank last line, a note) is no part of the load.
        recordLines_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            if (protocol::CheckSRecordLine(lines[i]) != protocol::SRecordCheck::Good) {
                Say(Text("CTSendDlg.MensError.LINEA_ERROR.", {static_cast<std::int64_t>(i + 1), platform::FileNameText(programPath_)}),
                    MsgIcon::Exclamation);
                recordLines_.clear();
                return FileKind::Error;
            }
            recordLines_.push_back(std::move(lines[i]));
            if (recordLines_.back().rfind("S9", 0) == 0) break;
        }
        if (recordLines_.empty()) {
            SayKey("CTSendDlg.MensError.FILE_ERROR.", MsgIcon::Exclamation);
            return FileKind::Error;
        }
        return FileKind::Records;
    }
    Say(Text("CTSendDlg.MensError.FILE_TYPE_ERROR.", {platform::FileNameText(programPath_)}), MsgIcon::Exclamation);
    return FileKind::Error;
}

bool LoaderWorker::VerifiEquipo() {
    Process("CTSendDlg.IDC_PROCESO.VERSION.");
    const std::string& first = objectLines_.front();
    if (IsObjectHeader(first)) {
        headerFound_ = true;
        selectedModel_ = -1;
        for (std::size_t i = 0; i < table_.size(); ++i) {
            if (table_[i].CabeceraObj == first) {
                selectedModel_ = static_cast<int>(i);
                break;
            }
        }
        if (selectedModel_ < 0) {
            SayKey("CTSendDlg.VerifiEquipo.EQUIPO_DESCO.", MsgIcon::Exclamation);
            FileUnusable();
            return false;
        }
    } else {
        const std::optional<int> chosen = view_.ChooseModel(table_);
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= table_.size()) {
            SayKey("dlgSelect.MensError.NO_SELECT.", MsgIcon::Exclamation);
            FileUnusable();
            return false;
        }
        selectedModel_ = *chosen;
        headerFound_ = false;
    }
    const TargetEntry& entry = table_[static_cast<std::size_t>(selectedModel_)];
    if (link_.PeripheralNumber == kNoPeripheral) {
        SayKey("CTSendDlg.VerifiEquipo.NUM_PERIF_ERROR.", MsgIcon::Exclamation);
        return false;
    }
    std::string reply;
    if (!rs_.LinkTransact(dollar_, "VER", reply)) return false;
    // Two digits of model type, then the firmware: a shorter reply is no answer to "VER".
    const auto type = reply.size() >= 3 ? LeadingDecimal(std::string_view(reply).substr(0, 2)) : std::nullopt;
    if (!type || reply[1] < '0' || reply[1] > '9' || (*type & 0xFF) != entry.Version) {
        Say(Text("CTSendDlg.VerifiEquipo.ERROR_VERSION.", {entry.CabeceraObj}), MsgIcon::Exclamation);
        return false;
    }
    const auto firmware = LeadingDecimal(std::string_view(reply).substr(2));
    if (!firmware || *firmware < entry.VMin || *firmware > entry.VMax) {
        SayKey("CTSendDlg.VerifiEquipo.LIM_VERSION.", MsgIcon::Exclamation);
        return false;
    }
    if (link_.UseModem && (entry.VModem == 255 || *firmware < entry.VModem)) {
        SayKey("CTSendDlg.VerifiEquipo.EQUIPO_NO_MODEM.", MsgIcon::Exclamation);
        return false;
    }
    return true;
}

bool LoaderWorker::ReadVectorBlocks() {
    Process("CTSendDlg.IDC_PROCESO.TABLA_VECTORES.");
    const TargetEntry& entry = table_[static_cast<std::size_t>(selectedModel_)];
    struct Block {
        const char* request;
        std::size_t length;
    };
    std::vector<Block> blocks;
    if (entry.LonVector == 4) blocks = {{"RT0", 200}, {"RT1", 200}};
    else if (entry.LonVector == 6) blocks = {{"RT0", 198}, {"RT1", 198}, {"RT2", 204}};
    else {
        SayKey("CTSendDlg.MensRS.VECTORES_ERROR.", MsgIcon::Exclamation);
        return false;
    }
    vectorTable_.clear();
    for (const Block& block : blocks) {
        if (cancel_) return false;
        std::string reply;
        if (!rs_.LinkTransact(dollar_, block.request, reply)) return false;
        if (reply.size() != block.length) {
            SayKey("CTSendDlg.MensRS.VECTORES_ERROR.", MsgIcon::Exclamation);
            return false;
        }
        vectorTable_ += reply;
    }
    return true;
}

bool LoaderWorker::BuildRecordFile() {
    Process("CTSendDlg.IDC_PROCESO.COMPILA.");
    recordLines_.clear();
    const TargetEntry& entry = table_[static_cast<std::size_t>(selectedModel_)];
    ConversionResult converted = ConvertObjectLines(objectLines_, headerFound_ ? 1 : 0, entry, vectorTable_,
                                                    RecordProgramName(recordFilePath_));
    if (converted.failure) {
        SayKey("CTSendDlg.MensError.OBJ_ERROR.", MsgIcon::Exclamation);
        // A record file beside the object no longer belongs to it.
        std::remove(recordFilePath_.c_str());
        FileUnusable();
        return false;
    }
    std::string bytes;
    for (const std::string& record : converted.records) bytes += record + "\r\n";
    if (!platform::WriteFileAtomic(recordFilePath_, bytes)) {
        Say(Text("CTSendDlg.MensError.FILE_NOT_CREATE.", {platform::FileNameText(recordFilePath_)}), MsgIcon::Exclamation);
        FileUnusable();
        return false;
    }
    recordLines_ = std::move(converted.records);
    return true;
}

}  // namespace tavo::loader
