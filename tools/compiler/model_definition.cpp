/*
 * Turns a model definition text into a ModelDefinition in one pass over its lines. Each line is
 * trimmed in front and put in upper case, then taken as a named header value, as an instruction
 * row when it starts with a digit, or ignored. Values go straight into the caller's model, so a
 * later line replaces what an earlier one set. The first refused line ends the pass, and whatever
 * the lines before it set stays in the model.
 */
#include "tools/compiler/model_definition.h"

#include <vector>

#include "platform/atomic_file.h"
#include "tools/compiler/ansi_text.h"
#include "tools/compiler/number_readers.h"

namespace tavo::compiler {

namespace {

enum class HeaderKey {
    Update, ProgramLines, TextLines, TextLength, Identifier, DataFiles,
    FieldRelays, FieldIntegers, FieldFloats, FieldString, FieldDate, FieldTime,
    InterruptRoutine, InterruptStart, InterruptEnd
};

// The word is compared with the start of an upper-case line, so it must be in capitals, with the
// accented letter as the single ANSI byte 0xD3. Text between the word and the "=" is not looked
// at.
struct HeaderName {
    std::string_view word;
    HeaderKey key;
};

// Tested in this order; the first key the line begins with decides.
constexpr HeaderName kHeaderNames[] = {
    {"ACTUALIZACION", HeaderKey::Update},
    {"LINEAS PROGRAMA", HeaderKey::ProgramLines},
    {"LINEAS TEXTO", HeaderKey::TextLines},
    {"LONGITUD TEXTOS", HeaderKey::TextLength},
    {"IDENTIFICADOR", HeaderKey::Identifier},
    {"FICHEROS", HeaderKey::DataFiles},
    {"FICHERO RELES", HeaderKey::FieldRelays},
    {"FICHERO INTEGERS", HeaderKey::FieldIntegers},
    {"FICHERO FLOATS", HeaderKey::FieldFloats},
    {"FICHERO STRING", HeaderKey::FieldString},
    {"FICHERO FECHA", HeaderKey::FieldDate},
    {"FICHERO HORA", HeaderKey::FieldTime},
    {"RUTINA DE INTERRUPCI\xD3N", HeaderKey::InterruptRoutine},
    {"INTERRUPCI\xD3N INICIO", HeaderKey::InterruptStart},
    {"INTERRUPCI\xD3N FINAL", HeaderKey::InterruptEnd},
};

platform::Result LineFault(std::size_t lineNumber, std::string what) {
    return platform::Result::Fail(std::move(what), static_cast<int>(lineNumber));
}

// An address bound outside the 4-hex-digit address space would let ORG
// fill or the interrupt area run without end.
bool IsAddressBound(std::int32_t value) { return value >= 0 && value <= kMaxProgramLines; }

platform::Result ApplyHeader(HeaderKey key, std::string_view value, std::size_t lineNumber,
                             ModelDefinition& model) {
    const std::int32_t number = ReadLeadingDecimal(value);
    switch (key) {
        case HeaderKey::Update: model.updateText = std::string(value); break;
        case HeaderKey::ProgramLines:
            if (!IsAddressBound(number)) return LineFault(lineNumber, "LINEAS PROGRAMA");
            model.programLines = number;
            break;
        case HeaderKey::TextLines: model.textLines = number; break;
        case HeaderKey::TextLength:
            // Every text record is padded to this length: a corrupt value
            // must not make each record gigabytes long.
            if (number < 0 || number > kMaxTextLength) return LineFault(lineNumber, "LONGITUD TEXTOS");
            model.textLength = number;
            break;
        case HeaderKey::Identifier: model.objectHeader = std::string(TrimBlanks(value)); break;
        case HeaderKey::DataFiles: {
            const std::string_view word = TrimLeadingBlanks(value);
            // Only the start of the word counts: "NO" gives 0, "SI-EXT" gives 2, and anything
            // else, even an empty value, gives 1.
            model.dataFileSupport = word.starts_with("NO") ? 0 : word.starts_with("SI-EXT") ? 2 : 1;
            break;
        }
        // The indexes of these six limits follow the type order R I F S D T, which DataFileDefiner
        // expects of its limits.
        case HeaderKey::FieldRelays: model.fieldLimits[0] = number; break;
        case HeaderKey::FieldIntegers: model.fieldLimits[1] = number; break;
        case HeaderKey::FieldFloats: model.fieldLimits[2] = number; break;
        case HeaderKey::FieldString: model.fieldLimits[3] = number; break;
        case HeaderKey::FieldDate: model.fieldLimits[4] = number; break;
        case HeaderKey::FieldTime: model.fieldLimits[5] = number; break;
        case HeaderKey::InterruptRoutine:
            // Anything that does not begin with "NO" allows the routine, an empty value included;
            // without this header the model keeps the setting it came with.
            model.interruptAllowed = !TrimLeadingBlanks(value).starts_with("NO");
            break;
        case HeaderKey::InterruptStart:
            if (!IsAddressBound(number)) return LineFault(lineNumber, "INTERRUPCI\xD3N INICIO");
            model.interruptStart = number;
            break;
        case HeaderKey::InterruptEnd:
            if (!IsAddressBound(number)) return LineFault(lineNumber, "INTERRUPCI\xD3N FINAL");
            model.interruptEnd = number;
            break;
    }
    return platform::Result::Ok();
}

// Reads slot, mnemonic, operand count, operand kind and the two operand ranges, in that order. The
// fields are views into the caller's line, so the mnemonic is copied into the entry.
platform::Result ApplyInstructionRow(std::string_view line, std::size_t lineNumber,
                                     ModelDefinition& model) {
    std::vector<std::string_view> fields;
    std::string_view rest = line;
    // Seven separators at most: the eighth field runs to the end of the line.
    while (fields.size() < 7) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        fields.push_back(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    fields.push_back(rest);
    // Short rows are filled up with empty fields, which read as 0: "12,LD,1,4,0,9" leaves min2 and
    // max2 at 0. A row with no mnemonic field stores an empty one, not the default "NOP".
    fields.resize(8);
    const std::int32_t slot = ReadLeadingDecimal(fields[0]);
    // The slot indexes a fixed array of 100, so this check must come before the store. An overlong
    // number has saturated by now and is refused too.
    if (slot < 0 || slot >= kInstructionSlots) return LineFault(lineNumber, "slot");
    InstructionEntry entry;
    entry.mnemonic = std::string(TrimBlanks(fields[1]));
    entry.operandCount = ReadLeadingDecimal(fields[2]);
    if (entry.operandCount < 0 || entry.operandCount > 2) return LineFault(lineNumber, "operands");
    entry.operandKind = ReadLeadingDecimal(fields[3]);
    entry.min1 = ReadLeadingDecimal(fields[4]);
    entry.max1 = ReadLeadingDecimal(fields[5]);
    entry.min2 = ReadLeadingDecimal(fields[6]);
    entry.max2 = ReadLeadingDecimal(fields[7]);
    // The entry is stored whole and last, so a refused row leaves its slot as it was, and a
    // repeated slot takes the later row.
    model.instructions[slot] = std::move(entry);
    return platform::Result::Ok();
}

}  // namespace

platform::Result ParseModelDefinition(std::string_view text, ModelDefinition& model) {
    const std::vector<std::string> lines = platform::SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        // Upper case applies to the values as well, so the update text, object header and
        // mnemonics are all stored in capitals.
        const std::string line = ToUpperAnsi(TrimLeadingBlanks(lines[i]));
        if (line.empty() || line.front() == '%') continue;
        bool header = false;
        for (const HeaderName& name : kHeaderNames) {
            if (!line.starts_with(name.word)) continue;
            header = true;
            const std::size_t equals = line.find('=');
            // A header name without "=" changes nothing, yet the line still counts as a header and
            // is not tried as a row.
            if (equals != std::string::npos && equals != 0) {
                platform::Result applied =
                    ApplyHeader(name.key, std::string_view(line).substr(equals + 1), lineNumber, model);
                if (!applied) return applied;
            }
            break;
        }
        if (header) continue;
        // A row must start with a digit, so a line such as "-1,LD" is ignored rather than refused
        // as a bad slot.
        if (line.front() >= '0' && line.front() <= '9') {
            platform::Result applied = ApplyInstructionRow(line, lineNumber, model);
            if (!applied) return applied;
        }
    }
    return platform::Result::Ok();
}

}  // namespace tavo::compiler
