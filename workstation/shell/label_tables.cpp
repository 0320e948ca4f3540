/*
 * Keeps nine parallel name and value lists, filled by section index and searched by section name.
 * Reset builds the empty lists, Add fills the last element and opens a new one, and Find walks a
 * list from the front. Names and values must grow together, because an index found in one is used
 * in the other.
 */
#include "workstation/shell/label_tables.h"

#include <charconv>

#include "platform/blanks.h"

namespace tavo::shell {
namespace {

struct SectionKind {
    const char* name;
    bool numeric;
};

// The position in this table is the section index that Add and Section take, so the order matters
// to callers.
constexpr SectionKind kSections[EtiquetasPRG::kSectionCount] = {
    {"RELES", true},
    {"ENTEROS", true},
    {"TEMPORIZADORES", true},
    {"CONTADORES", true},
    {"FLOATS", true},
    {"ENTRADAS DIGITALES", false},
    {"SALIDAS DIGITALES", false},
    {"ENTRADAS ANALOGICAS", false},
    {"SALIDAS ANALOGICAS", false},
};

// A text value labels a register when it is the register's number written
// in decimal.
bool TextIsNumber(std::string_view text, long number) {
    text = platform::TrimBlanks(text);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be digits with at most a minus sign: "007" matches 7, while "7A"
    // and "+7" match nothing.
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && value == number;
}

}  // namespace

EtiquetasPRG::EtiquetasPRG() {
    for (std::size_t i = 0; i < kSectionCount; ++i) {
        sections_[i].name = kSections[i].name;
        sections_[i].numeric = kSections[i].numeric;
    }
    Reset(2);
}

void EtiquetasPRG::Reset(std::size_t elements) {
    for (LabelSection& s : sections_) {
        s.names.assign(elements, std::string());
        // Only the value list of the section's own kind gets elements; the other stays empty and
        // must not be indexed.
        s.numbers.assign(s.numeric ? elements : 0, 0);
        s.texts.assign(s.numeric ? 0 : elements, std::string());
    }
}

void EtiquetasPRG::Add(std::size_t section, const std::string& name, std::int16_t value, const std::string& text) {
    LabelSection& s = sections_.at(section);
    // Needs a list of at least one element. After Reset(2) the first declaration lands at index 1
    // and index 0 stays empty; after Reset(1) it lands at index 0.
    s.names.back() = name;
    s.names.emplace_back();
    if (s.numeric) {
        s.numbers.back() = value;
        s.numbers.push_back(0);
    } else {
        s.texts.back() = text;
        s.texts.emplace_back();
    }
}

const LabelSection* EtiquetasPRG::Section(std::string_view name) const {
    for (const LabelSection& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::optional<std::string> EtiquetasPRG::Find(std::string_view section, long number) const {
    const LabelSection* s = Section(section);
    if (!s) return std::nullopt;
    for (std::size_t i = 0; i < s->Size(); ++i) {
        const bool matches = s->numeric ? s->numbers[i] == number : TextIsNumber(s->texts[i], number);
        if (!matches) continue;
        // Empty numeric elements hold 0, so a search for register 0 would otherwise stop at one of
        // them.
        if (s->names[i].empty()) continue;
        return s->names[i];
    }
    return std::nullopt;
}

bool EtiquetasPRG::Empty() const {
    for (const LabelSection& s : sections_) {
        for (const std::string& name : s.names) {
            if (!name.empty()) return false;
        }
    }
    return true;
}

}  // namespace tavo::shell
