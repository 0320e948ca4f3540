// Pass 2: one code record per instruction, the listing lines, the checks of
// operands, of the interrupt routine and of the program's end.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/checked_format.h"
#include "platform/file_name_text.h"
#include "tools/compiler/ansi_text.h"
#include "tools/compiler/compiler.h"
#include "tools/compiler/directive_names.h"
#include "tools/compiler/number_readers.h"
#include "tools/compiler/source_files.h"

namespace tavo::compiler {

namespace {

// A SPC may space a listing over many pages, but a count beyond this is a
// typing error, not a request for millions of empty lines.
constexpr std::int32_t kMaxSpcLines = 9999;

// The record and listing fields, written by hand: they are formatted for
// every line of the program, and the general formatter costs more than the
// rest of the pass.
char* PutText(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

// Right-aligned decimal in at least `width` places ("%4d").
char* PutDecimal(char* out, std::int32_t value, int width) {
    // Sixteen characters hold any 32-bit value with its sign. With width 4, 7 becomes three blanks
    // and a 7, while 12345 keeps all five digits. No terminator is written; callers work with the
    // returned end.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (int pad = width - static_cast<int>(end - digits); pad > 0; --pad) *out++ = ' ';
    return std::copy(digits, end, out);
}

// A slot as two digits ("%02d"); slots run from 0 to 99.
char* PutTwoDigits(char* out, int value) {
    *out++ = static_cast<char>('0' + value / 10 % 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// The low 16 bits as four upper-case hex digits ("%04X").
char* PutHex4(char* out, unsigned value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Takes the highest digit first and drops everything above bit 15, so 0x12345 comes out as
    // 2345.
    for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHex[(value >> shift) & 0xFu];
    return out;
}

}  // namespace

// Starts from cleared counters and records, passes each source line to GenerateLine, then checks
// how the program ends. Errors do not stop the pass: they are counted, and the listing phase
// follows in every case.
std::optional<Phase> Compiler::OnPass2() {
    locationCounter_ = 0;
    savedCounter_ = 0;
    linesProcessed_ = 0;
    instructionCount_ = 0;
    errorCount_ = 0;
    warningCount_ = 0;
    lastSlot_ = 0;
    savedLastSlot_ = 0;
    interruptState_ = 0;
    interruptReturns_ = 0;
    objectLines_.clear();
    // Built anew for each pass, because the definer remembers which file numbers are taken and how
    // much of the data area is used.
    dataFiles_.emplace(model_.dataFileSupport, model_.fieldLimits);
    listing_.Reset(
        ListingHeaderTexts{platform::FileNameText(fileNames_.front()), TitleText(), Text("EDIT.Fecha."), Text("EDIT.Pagina."), startDate_});
    std::size_t sourceBytes = 0;
    for (const SourceLine& line : sourceLines_) sourceBytes += line.text.size();
    // Line prefixes, error lines and page headers, then the symbol list, so
    // the listing of a long program is allocated once.
    const std::size_t symbolBytes =
        symbols_.Entries().size() *
        (SymbolColumnWidth(symbols_, Text("EDIT.Listado.Repetida."), Text("EDIT.Listado.NoDefinida.")) + 1);
    listing_.Reserve(sourceBytes + sourceLines_.size() * 40 + symbolBytes);
    // Room for one record per line plus the header and an added END. Filler records from an ORG
    // can still make it grow.
    objectLines_.reserve(sourceLines_.size() + 2);
    if (!model_.objectHeader.empty()) objectLines_.push_back(model_.objectHeader);
    listing_.StartPage();

    for (const SourceLine& line : sourceLines_) {
        const SplitLine split = SplitSourceLine(line.text);
        if (!split.valid) {
            ReportError("EDIT.Error27.", line);
        } else {
            GenerateLine(ToUpperAnsi(split.word), split, line);
        }
        ++linesProcessed_;
        listing_.CountLine();
    }

    if (sourceLines_.empty()) return Phase::WriteListing;  // phase 1 lets no empty source through
    const SourceLine& last = sourceLines_.back();
    // With the routine still open, the counter and last slot belong to the routine and not to the
    // main program, so the checks for END and program size are left out.
    if (interruptState_ == 1) {
        ReportError("EDIT.Error24.", last);
    } else {
        if (lastSlot_ != kSlotNoEndAfter1 && lastSlot_ != kSlotNoEndAfter2 && lastSlot_ != kSlotEnd) {
            // With programLines 1000, a counter of 999 leaves address 999 for the added END. At
            // 1000 there is no room for it, and above 1000 the program is too long whatever its
            // last instruction. A program that ends properly may fill all 1000 places.
            if (locationCounter_ < model_.programLines) {
                AddInstruction(kSlotEnd, " END", last);
                // A missing END is a warning, so the object file is still written. The added line
                // takes the number after the last source line.
                ReportWarning("EDIT.Warning01.", SourceLine{" END", last.lineNumber + 1, 0});
            } else if (locationCounter_ == model_.programLines) {
                ReportError("EDIT.Error20.", last);
            }
        }
        if (locationCounter_ > model_.programLines) ReportError("EDIT.Error09.", last);
    }
    Log(platform::FormatChecked(Text("EDIT.GuardaFichero."), {platform::FileNameText(FileNameOf(listingPath_))}) + "\r\n");
    return Phase::WriteListing;
}

// Handles one line whose word is already in upper case. Directives produce listing lines, filler
// or address records; any other word must be an instruction, which gives one code record and moves
// the counter by one.
void Compiler::GenerateLine(const std::string& word, const SplitLine& split, const SourceLine& line) {
    // Lines without a word, such as a label standing alone, are listed but take no address.
    if (word.empty()) return EmitListingLine(line);
    switch (IdentifyDirective(word)) {
        case Directive::Org: {
            EmitListingLine(line);
            if (split.operand1.empty()) return ReportError("EDIT.Error05.", line);
            const std::int32_t target = ReadLeadingDecimal(split.operand1);
            // ORG can move forward or stay where it is. Going back would place code over addresses
            // already used, and a target equal to programLines is already outside the program.
            if (target < locationCounter_ || target >= model_.programLines) return ReportError("EDIT.Error03.", line);
            // Code records carry no address of their own, so the gap is filled to keep them in
            // step with the counter: ORG 20 at address 12 adds eight zero records. These do not
            // count as instructions.
            while (locationCounter_ < target) {
                objectLines_.emplace_back("0000000000");
                ++locationCounter_;
            }
            return;
        }
        // The directive's own line does not appear in the listing.
        case Directive::Page: return listing_.StartPage();
        case Directive::Spc: {
            if (split.operand1.empty()) {
                EmitListingLine(line);
                return ReportError("EDIT.Error05.", line);
            }
            const std::int32_t count = ReadLeadingDecimal(split.operand1);
            if (count > kMaxSpcLines) {
                EmitListingLine(line);
                return ReportErrorText(
                    platform::FormatChecked(Text("EDIT.Error05.SPC."), {std::int64_t{kMaxSpcLines}}), line);
            }
            // The directive itself is replaced by the empty lines; a count of zero or below adds
            // none.
            for (std::int32_t i = 0; i < count; ++i) listing_.AppendCounted({});
            return;
        }
        case Directive::Equ:
        case Directive::Lite:
        case Directive::Tavo:
        case Directive::Include: return EmitListingLine(line);
        case Directive::File:
            EmitListingLine(line);
            if (model_.dataFileSupport == 0) return ReportError("EDIT.Error04.", line);
            // The listing line is already out, so the errors appear below it. One definition can
            // report several. The callback is used during this call and not kept, so capturing the
            // line by reference is enough.
            return dataFiles_->Define(line.text, [&](const char* key) { ReportError(key, line); });
        case Directive::Inter: return GenerateInter(line);
        case Directive::EndInter: return GenerateEndInter(line);
        case Directive::None: break;
    }
    const int slot = FindInstruction(word);
    // An unknown word also replaces the last slot. Otherwise an END before it would still pass as
    // the end of the program.
    lastSlot_ = slot < 0 ? kInstructionSlots : slot;
    if (slot < 0) {
        EmitListingLine(line);
        return ReportError("EDIT.Error04.", line);
    }
    // Emits one record even when an operand is wrong, so the counter can move on by one below and
    // later addresses stay right.
    EncodeOperands(slot, split.operand1, split.operand2, line);
    if (slot == kSlotInterruptReturn) {
        if (interruptState_ == 1) {
            ++interruptReturns_;
        } else {
            ReportError("EDIT.Error25.", line);
        }
    }
    ++locationCounter_;
    ++instructionCount_;
}

// Leaves the main program and continues at interruptStart. The state runs from 0 (not yet opened)
// through 1 (open) to 2 (closed) and does not go back within a pass. Pass 1 switches its counter
// under the same conditions; change both together or label addresses will differ.
void Compiler::GenerateInter(const SourceLine& line) {
    EmitListingLine(line);
    if (!model_.interruptAllowed) return ReportError("EDIT.Error04.", line);
    // The controller has one interrupt routine: opening it a second time
    // would move the counter back and overlay code already placed.
    if (interruptState_ != 0) return ReportError("EDIT.Error24.", line);
    savedCounter_ = locationCounter_;
    locationCounter_ = model_.interruptStart;
    // The main program's last instruction is kept for the END check. The routine starts with its
    // own value, so what stood before INTER cannot count as its ending.
    savedLastSlot_ = lastSlot_;
    lastSlot_ = 0;
    interruptState_ = 1;
    // Tells where the next code records belong: a start address of 1024 gives *0400.
    EmitAddressRecord();
}

// Closes the routine: checks or supplies its ending, checks its size, then returns to the main
// program's address.
void Compiler::GenerateEndInter(const SourceLine& line) {
    if (!model_.interruptAllowed) {
        EmitListingLine(line);
        return ReportError("EDIT.Error04.", line);
    }
    if (interruptState_ != 1) {
        EmitListingLine(line);
        return ReportError("EDIT.Error24.", line);
    }
    // The routine may end with a return or with one of the two instructions that need nothing
    // after them; otherwise a return is added if there is room.
    if (lastSlot_ != kSlotInterruptReturn && lastSlot_ != kSlotNoEndAfter1 && lastSlot_ != kSlotNoEndAfter2) {
        // interruptEnd is the first address past the routine. With an end of 1100, a return still
        // fits at 1099, after which the counter is 1100 and passes the size check below.
        if (locationCounter_ < model_.interruptEnd) {
            AddInstruction(kSlotInterruptReturn, " IRET", line);
            ++interruptReturns_;
            ReportWarning("EDIT.Warning02.", SourceLine{" IRET", line.lineNumber + 1, 0});
        } else {
            ReportError("EDIT.Error23", line);
        }
    }
    if (locationCounter_ > model_.interruptEnd) ReportError("EDIT.Error22", line);
    EmitListingLine(line);
    // Still needed after the ending check, because a routine ending in one of the two exempt
    // instructions may hold no return at all.
    if (interruptReturns_ == 0) ReportError("EDIT.Error26", line);
    // The main program resumes at its saved address, and savedCounter_ keeps the address where the
    // routine stopped.
    std::swap(locationCounter_, savedCounter_);
    lastSlot_ = savedLastSlot_;
    interruptState_ = 2;
    // Later code belongs to the main program again: if it was left at address 50, the record is
    // *0032.
    EmitAddressRecord();
}

// Places an instruction that is not in the source, numbered one past the given line. Callers check
// for room first. lastSlot_ stays as it was, which is harmless: after END it is not read again,
// and after IRET the main program's value is restored.
void Compiler::AddInstruction(int slot, const char* text, const SourceLine& after) {
    EmitRecord(slot, 0, 0, SourceLine{text, after.lineNumber + 1, 0});
    ++locationCounter_;
    ++instructionCount_;
}

int Compiler::FindInstruction(const std::string& word) const {
    const auto found = slotByMnemonic_.find(word);
    return found == slotByMnemonic_.end() ? -1 : found->second;
}

// For each operand count handled here, one record is emitted before any error is reported, so the
// message stands below its line in the listing. Bad operands are written as zero.
void Compiler::EncodeOperands(int slot, std::string_view operand1, std::string_view operand2,
                              const SourceLine& line) {
    const InstructionEntry& instruction = model_.instructions[slot];
    switch (instruction.operandCount) {
        case 0:
            EmitRecord(slot, 0, 0, line);
            if (!operand1.empty() || !operand2.empty()) ReportError("EDIT.Error07.", line);
            return;
        case 1: {
            if (operand1.empty()) {
                EmitRecord(slot, 0, 0, line);
                return ReportError("EDIT.Error07.", line);
            }
            if (instruction.operandKind == static_cast<std::int32_t>(OperandKind::Float)) {
                const std::optional<float> value = EvaluateFloatOperand(operand1);
                std::uint32_t bits = 0;
                // The float's bit pattern fills both words, high half first: 1.0 is 3F800000 and
                // gives 3F80 and 0000.
                if (value) std::memcpy(&bits, &*value, sizeof bits);
                EmitRecord(slot, bits >> 16, bits & 0xFFFFu, line);
                if (!value) ReportError("EDIT.Error05.", line);
                return;
            }
            const std::int32_t lowest = instruction.min1;
            // Inside the interrupt routine an address may reach up to the routine's last place,
            // which the instruction's normal maximum need not cover. The lower limit stays the
            // same.
            const std::int32_t highest =
                instruction.operandKind == static_cast<std::int32_t>(OperandKind::Address) && interruptState_ == 1
                    ? model_.interruptEnd - 1
                    : instruction.max1;
            const std::optional<std::int32_t> value = EvaluateOperand(operand1);
            if (!value) {
                EmitRecord(slot, 0, 0, line);
                return ReportError("EDIT.Error08.", line);
            }
            if (*value < lowest || *value > highest) {
                EmitRecord(slot, 0, 0, line);
                return ReportError("EDIT.Error05.", line);
            }
            // The range check is done on the signed value; the mask then keeps its low 16 bits, so
            // -1 is stored as FFFF.
            return EmitRecord(slot, static_cast<std::uint32_t>(*value) & 0xFFFFu, 0, line);
        }
        case 2: {
            if (operand1.empty() || operand2.empty()) {
                EmitRecord(slot, 0, 0, line);
                return ReportError("EDIT.Error07.", line);
            }
            // Both operands are evaluated before anything is reported, so one compile shows the
            // faults of both. With limits 0 to 15, a first operand of 20 is written as 0 and
            // reported, while a valid second operand keeps its value.
            std::optional<std::int32_t> value1 = EvaluateOperand(operand1);
            std::optional<std::int32_t> value2 = EvaluateOperand(operand2);
            const bool undefined = !value1 || !value2;
            const bool range1 = value1 && (*value1 < instruction.min1 || *value1 > instruction.max1);
            const bool range2 = value2 && (*value2 < instruction.min2 || *value2 > instruction.max2);
            const std::uint32_t word1 = value1 && !range1 ? static_cast<std::uint32_t>(*value1) & 0xFFFFu : 0;
            const std::uint32_t word2 = value2 && !range2 ? static_cast<std::uint32_t>(*value2) & 0xFFFFu : 0;
            EmitRecord(slot, word1, word2, line);
            // Reported once even when both operands are undefined.
            if (undefined) ReportError("EDIT.Error08.", line);
            if (range1) ReportError("EDIT.Error05.", line);
            if (range2) ReportError("EDIT.Error06.", line);
            return;
        }
        default: return;  // the model file reader admits no other count
    }
}

// A number is tried first, then a symbol. An undefined symbol has no value and a duplicate has no
// single one, so both give none and the caller reports the error.
std::optional<std::int32_t> Compiler::EvaluateOperand(std::string_view text) const {
    if (const std::optional<std::int32_t> number = ReadOperandNumber(text)) return number;
    const SymbolEntry* symbol = symbols_.Find(text);
    if (!symbol || symbol->undefined || symbol->duplicate) return std::nullopt;
    // The value text counts from its start: "X EQU Y" gives 0, as stored
    // programs have always been compiled.
    return ReadValueText(symbol->value);
}

std::optional<float> Compiler::EvaluateFloatOperand(std::string_view text) const {
    if (const std::optional<float> number = ReadLeadingFloat(text)) return number;
    const SymbolEntry* symbol = symbols_.Find(text);
    if (!symbol || symbol->undefined || symbol->duplicate) return std::nullopt;
    return ReadFloatValueText(symbol->value);
}

void Compiler::ReportError(const char* key, const SourceLine& line) { ReportErrorText(Text(key), line); }

// The count kept here decides whether the object file is written and whether the host is told of
// success, so errors must come through here and not straight through ReportCompileError.
void Compiler::ReportErrorText(const std::string& text, const SourceLine& line) {
    ReportCompileError(text, line);
    ++errorCount_;
}

void Compiler::ReportWarning(const char* key, const SourceLine& line) {
    ReportCompileError(Text(key), line);
    ++warningCount_;
}

// The log repeats the source line and its position with the message. The listing gets a starred
// line, counted here in addition to the source line that OnPass2 counts.
void Compiler::ReportCompileError(const std::string& text, const SourceLine& line) {
    Log(std::string(line.text) + "\r\n" + Position(line) + text + "\r\n\r\n");
    listing_.Append("**********", text);
    listing_.CountLine();
}

void Compiler::EmitListingLine(const SourceLine& line) {
    char prefix[48];
    char* end = PutDecimal(prefix, line.lineNumber, 4);
    // Blanks stand in for the address (4 places) and for slot and words (12 places, as in 05 0001
    // 002A), so the source text lines up with that of code lines.
    end = PutText(end, "\t    \t            \t");
    listing_.Append(std::string_view(prefix, end - prefix), line.text);
}

// One code record and its listing line, which shows the same two words.
void Compiler::EmitRecord(int slot, unsigned word1, unsigned word2, const SourceLine& line) {
    // Two digits of slot and two words of four: slot 5 with words 1 and 42 gives 050001002A.
    char record[16];
    char* end = PutHex4(PutHex4(PutTwoDigits(record, slot), word1), word2);
    objectLines_.emplace_back(record, end);
    char prefix[48];
    end = PutDecimal(prefix, line.lineNumber, 4);
    *end++ = '\t';
    // The counter is read before the caller moves it on, so the listing shows the instruction's
    // own address. Even with two numbers of 11 characters the prefix needs 37 of its 48.
    end = PutDecimal(end, locationCounter_, 4);
    *end++ = '\t';
    end = PutTwoDigits(end, slot);
    *end++ = ' ';
    end = PutHex4(end, word1);
    *end++ = ' ';
    end = PutHex4(end, word2);
    *end++ = '\t';
    listing_.Append(std::string_view(prefix, end - prefix), line.text);
}

void Compiler::EmitAddressRecord() {
    char record[8];
    record[0] = '*';
    // The star sets this record apart from code records, which start with a digit.
    char* end = PutHex4(record + 1, static_cast<unsigned>(locationCounter_));
    objectLines_.emplace_back(record, end);
}

}  // namespace tavo::compiler
