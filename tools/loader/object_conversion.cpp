/*
 * Makes one pass over the object lines: each line's length selects a branch, and the branch turns
 * the line's payload into one record. Three running addresses, for program, text and data-field
 * lines, start from the model's Ini values and grow by its Inc values, so line order decides where
 * those records land. Data-file lines carry their own number instead, and an address line only
 * moves the program address. The vector table must be read beforehand, because program lines take
 * digits from it.
 */
#include "tools/loader/object_conversion.h"

#include "protocol/hex_digits.h"
#include "protocol/srecord.h"

namespace tavo::loader {

namespace {

// Empty text passes, so a program line with nothing after its slot digits is still accepted.
bool HexDigitsOnly(std::string_view text) {
    for (char c : text) {
        if (protocol::HexDigitValue(c) < 0) return false;
    }
    return true;
}

// Whole bytes of hex digits.
bool AllHex(std::string_view text) { return text.size() % 2 == 0 && HexDigitsOnly(text); }

// Changes only a to f. Any other character stays as it is, so the hex check that follows still
// refuses it.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// "AB" becomes "4142". The cast gives a character above 7F its byte value even where char is
// signed.
std::string CharactersAsHex(std::string_view text) {
    std::string hex;
    hex.reserve(text.size() * 2);
    for (char c : text) hex += protocol::HexByte(static_cast<std::uint8_t>(c));
    return hex;
}

// S1 up to FFFF, S2 above; nothing past what six digits or a one-byte count
// can carry.
std::optional<std::string> DataRecord(std::uint32_t address, std::string_view dataHex) {
    if (address > protocol::kLargestS2Address) return std::nullopt;
    if (address > 0xFFFF) return protocol::FormatSRecord('2', address, 6, dataHex);
    return protocol::FormatSRecord('1', address, 4, dataHex);
}

std::optional<int> TwoDecimalDigits(std::string_view text) {
    // Looks at the first two characters only, so the result is 0 to 99 and the caller handles the
    // rest.
    if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return std::nullopt;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

// The vector of a slot, as 2 x IncPrograma - 8 digits: leading zeros added,
// or digits cut from the left.
std::string VectorDigits(std::string_view vector, int width) {
    // Also keeps a negative width from becoming a huge size_t. With IncPrograma 8 the width is 8
    // and "1234" becomes "00001234"; with 5 it is 2 and leaves "34". Eight operand digits then
    // bring the record to exactly IncPrograma bytes.
    if (width <= 0) return {};
    const std::size_t w = static_cast<std::size_t>(width);
    if (vector.size() >= w) return std::string(vector.substr(vector.size() - w));
    return std::string(w - vector.size(), '0') + std::string(vector);
}

}  // namespace

ObjectLineKind ClassifyObjectLine(std::string_view line, const TargetEntry& e) {
    const std::size_t n = line.size();
    if (e.LonPrograma != 0 && n == e.LonPrograma) return ObjectLineKind::Program;
    // The two extra characters stand one on each side of the text; the conversion drops both.
    if (e.IncTextos != 0 && n == static_cast<std::size_t>(e.IncTextos) + 2) return ObjectLineKind::Text;
    if (e.LonFichero != 0 && n == e.LonFichero) return ObjectLineKind::DataFile;
    if (e.LonCampo != 0 && n == e.LonCampo) return ObjectLineKind::DataField;
    if (e.LonComando != 0 && n == e.LonComando) {
        // front() has a character to read, since the length equals a LonComando that is not 0.
        return line.front() == '*' ? ObjectLineKind::Address : ObjectLineKind::Skipped;
    }
    return ObjectLineKind::None;
}

bool IsObjectHeader(std::string_view line) { return line.substr(0, 4) == "TAVO"; }

std::string RecordProgramName(std::string_view recordFilePath) {
    const std::size_t slash = recordFilePath.find_last_of("/\\");
    std::string_view title = slash == std::string_view::npos ? recordFilePath : recordFilePath.substr(slash + 1);
    // The folder is already gone, so a dot in a folder name cannot end the title.
    // "out.d/PROG12345.v2.ppr" gives "PROG1234".
    title = title.substr(0, title.find('.'));
    std::string name(title.substr(0, 8));
    name.resize(8, ' ');
    return name;
}

ConversionResult ConvertObjectLines(const std::vector<std::string>& lines, std::size_t firstLine,
                                    const TargetEntry& e, std::string_view vectorTable,
                                    std::string_view programName) {
    ConversionResult result;
    // Drops the records built so far, so a failed result never holds part of a program. The S0 and
    // name records come from no object line: they report firstLine and lines.size(), the latter
    // one past the last index.
    auto fail = [&](std::size_t index) {
        result.records.clear();
        result.failure = ConversionFailure{index};
        return result;
    };
    std::optional<std::string> header = protocol::FormatSRecord('0', 0, 4, CharactersAsHex(e.Inicio));
    if (!header) return fail(firstLine);
    result.records.push_back(std::move(*header));

    std::uint32_t programAddress = e.IniPrograma;
    std::uint32_t textAddress = e.IniTextos;
    std::uint32_t fieldAddress = e.IniCampo;
    const std::size_t vectorLength = e.LonVector;
    for (std::size_t i = firstLine; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::optional<std::string> record;
        switch (ClassifyObjectLine(line, e)) {
            case ObjectLineKind::Program: {
                // The model's line may be shorter than the slot's two digits.
                const auto slot = TwoDecimalDigits(line);
                if (!slot) return fail(i);
                const std::string operands = Upper(std::string_view(line).substr(2));
                if (!AllHex(operands)) return fail(i);
                // Slot 12 with a LonVector of 4 starts at digit 48. The bounds test must come
                // before the substr that reads the table.
                const std::size_t at = static_cast<std::size_t>(*slot) * vectorLength;
                if (vectorLength == 0 || at + vectorLength > vectorTable.size()) return fail(i);
                const std::string vector = Upper(vectorTable.substr(at, vectorLength));
                // An odd number of digits is acceptable here, because VectorDigits brings the
                // vector to an even width.
                if (!HexDigitsOnly(vector)) return fail(i);
                record = DataRecord(programAddress, VectorDigits(vector, 2 * e.IncPrograma - 8) + operands);
                programAddress += e.IncPrograma;
                break;
            }
            case ObjectLineKind::Text:
                record = DataRecord(textAddress, CharactersAsHex(std::string_view(line).substr(1, e.IncTextos)));
                textAddress += e.IncTextos;
                break;
            case ObjectLineKind::DataFile: {
                const auto file = TwoDecimalDigits(line);
                if (!file) return fail(i);
                const std::string data = Upper(std::string_view(line).substr(2));
                if (!AllHex(data)) return fail(i);
                // The address comes from the line's own number, so these lines may stand in any
                // order. File 3 with IncFichero 40 and IniFichero 2000, all hex, goes to 20C0.
                record = DataRecord(static_cast<std::uint32_t>(*file) * e.IncFichero + e.IniFichero, data);
                break;
            }
            case ObjectLineKind::DataField: {
                // The whole line is data with no number in front; its place depends on how many
                // field lines came before.
                const std::string data = Upper(line);
                if (!AllHex(data)) return fail(i);
                record = DataRecord(fieldAddress, data);
                fieldAddress += e.IncCampo;
                break;
            }
            case ObjectLineKind::Address: {
                const std::string digits = Upper(std::string_view(line).substr(1, 4));
                if (digits.size() != 4 || !AllHex(digits)) return fail(i);
                // The digits count program steps, not bytes: "*0010" with IncPrograma 8 and
                // IniPrograma 4000 hex moves the next program line to 4080 hex.
                programAddress = protocol::ReadHex(digits, protocol::HexRule::StopAtNonHex) * e.IncPrograma +
                                 e.IniPrograma;
                // Must not be a break: the test after the switch would take the empty record for a
                // failure.
                continue;
            }
            case ObjectLineKind::Skipped:
                continue;
            case ObjectLineKind::None:
                return fail(i);
        }
        if (!record) return fail(i);
        result.records.push_back(std::move(*record));
    }

    // Cuts and pads again, so the record carries eight characters and a zero byte whatever name
    // the caller passes.
    std::string name(programName.substr(0, 8));
    name.resize(8, ' ');
    const std::optional<std::string> nameRecord = DataRecord(e.IniNombre, CharactersAsHex(name) + "00");
    if (!nameRecord) return fail(lines.size());
    result.records.push_back(*nameRecord);
    result.records.push_back(*protocol::FormatSRecord('9', e.Final, 4, {}));
    return result;
}

}  // namespace tavo::loader
