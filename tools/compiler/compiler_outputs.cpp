// The last three phases: listing, object file, summary.
#include <algorithm>

#include "platform/checked_format.h"
#include "platform/file_name_text.h"
#include "tools/compiler/compiler.h"
#include "tools/compiler/source_files.h"

namespace tavo::compiler {

namespace {

// The last line gets its CR LF too, so the header, code lines and records can be appended one
// after another without a separator.
void AppendLines(std::string& text, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
}

// A text record holds exactly the model's text length between its quotes.
std::string TextRecord(const std::string& text, std::int32_t length) {
    // A length of zero or below gives a record of two quotes with nothing between them.
    const std::size_t width = length > 0 ? static_cast<std::size_t>(length) : 0;
    std::string record(width + 2, ' ');
    record.front() = '"';
    record.back() = '"';
    // The record starts as blanks, so a short text is padded and a long one is cut: with length 8,
    // HELLO is followed by three blanks.
    text.copy(record.data() + 1, std::min(width, text.size()));
    return record;
}

}  // namespace

// The symbol list is appended before the file is written. The listing is written even after
// errors, since it carries the error lines; the object phase is then passed over.
std::optional<Phase> Compiler::OnWriteListing() {
    listing_.AppendSymbolList(symbols_, Text("EDIT.Listado.Etiquetas."), Text("EDIT.Listado.Repetida."),
                              Text("EDIT.Listado.NoDefinida."));
    if (!WriteOutput(listingPath_, listing_.Text(), listingIncomplete_)) return std::nullopt;
    if (errorCount_ != 0) return Phase::CompileSummary;
    Log(platform::FormatChecked(Text("EDIT.GuardaFichero."), {platform::FileNameText(FileNameOf(objectPath_))}) + "\r\n");
    return Phase::WriteObjectFile;
}

std::optional<Phase> Compiler::OnWriteObjectFile() {
    std::vector<std::string> records;
    // Texts go first and in table order, so the number pass 1 gave a LITE symbol is also the
    // position of its record.
    for (const std::string& text : textTable_) records.push_back(TextRecord(text, model_.textLength));
    if (model_.dataFileSupport != 0 && dataFiles_) {
        const std::vector<std::string> fileRecords = dataFiles_->ObjectRecords();
        records.insert(records.end(), fileRecords.begin(), fileRecords.end());
    }
    // With nothing at all to hold, the empty file stays marked and goes
    // when the compiler closes.
    if (objectLines_.empty() && records.empty() && model_.dataFileSupport == 0) return Phase::CompileSummary;
    std::string text;
    // A code record is 10 characters plus CR LF, and the longest data file record is 24 plus CR
    // LF. Longer texts just make the string grow.
    text.reserve(objectLines_.size() * 12 + records.size() * 26);
    AppendLines(text, objectLines_);
    AppendLines(text, records);
    if (!WriteOutput(objectPath_, text, objectIncomplete_)) return std::nullopt;
    return Phase::CompileSummary;
}

std::optional<Phase> Compiler::OnCompileSummary() {
    const std::string& compiled = Text("EDIT.FicheroCompilado.");
    std::string summary = "\r\n" + Text("EDIT.LineasEditadas.") + " = " + std::to_string(linesProcessed_) +
                          "\t  " + Text("EDIT.LineasCompiladas.") + " = " + std::to_string(instructionCount_) +
                          " \r\n";
    summary += compiled + " -\t  " + std::to_string(errorCount_) + " " + Text("EDIT.Errores.") + "\r\n";
    // Puts the warning count under the error count, with tab stops every 8 columns. If the caption
    // has 20 characters, " -" brings it to column 22 and the tab above moves to 24; here 22 / 8 +
    // 1 = 3 tabs reach 24 as well.
    summary.append((compiled.size() + 2) / 8 + 1, '\t');
    summary += "  " + std::to_string(warningCount_) + " " + Text("EDIT.Warnings.") + "\r\n";
    summary += Text("EDIT.HoraInicio.") + ": " + startTime_ + "      " + Text("EDIT.HoraFin.") + ": " +
               FormatTime("%X", options_.localTime()) + "\r\n";
    Log(summary);
    ended_ = true;
    // Warnings do not make the compile a failure.
    host_.CompileEnded(errorCount_ == 0);
    return std::nullopt;
}

}  // namespace tavo::compiler
