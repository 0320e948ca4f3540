#pragma once
// The label tables of the program in the editor: per declaration section a
// list of names and a parallel list of values, the value at index k
// belonging to the name at index k. The declaration scanner is their only
// writer; the reply dispatcher reads them to show a name beside a register.
// Every list ends in one empty element, as the dispatcher expects.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::shell {

struct LabelSection {
    std::string name;  // "RELES", "ENTEROS", ...
    bool numeric = true;
    std::vector<std::string> names;
    std::vector<std::int16_t> numbers;  // numeric sections
    std::vector<std::string> texts;     // text sections

    std::size_t Size() const { return names.size(); }
};

class EtiquetasPRG {
public:
    static constexpr std::size_t kSectionCount = 9;

    // As at start-up: every list holds two empty elements.
    EtiquetasPRG();

    // Every list re-created with `elements` empty elements.
    void Reset(std::size_t elements);

    // Appends a declaration in place of the last (empty) element and adds a
    // new empty one after it. `value` is the register number of a numeric
    // section; `text` the value of a text section.
    void Add(std::size_t section, const std::string& name, std::int16_t value, const std::string& text);

    const LabelSection& Section(std::size_t index) const { return sections_[index]; }
    // The section by its name; none for a name no section has.
    const LabelSection* Section(std::string_view name) const;

    // The name of the first declaration whose value is `number`; none when
    // no declaration has it. Empty names (the closing element) label nothing.
    std::optional<std::string> Find(std::string_view section, long number) const;

    // Whether any section holds a declaration.
    bool Empty() const;

private:
    std::array<LabelSection, kSectionCount> sections_;
};

}  // namespace tavo::shell
