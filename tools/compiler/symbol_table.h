#pragma once
// Labels, EQU values and LITE numbers of one program, sorted by name in byte
// order. Symbols are collected in source order and sorted once at the end of
// pass 1, so a long program costs n log n, not n squared.
#include <string>
#include <string_view>
#include <vector>

namespace tavo::compiler {

struct SymbolEntry {
    std::string name;   // the label as written, or "@LITE<n>"
    std::string value;  // decimal address or text number, or the EQU operand as written
    bool duplicate = false;
    bool undefined = false;  // EQU or LITE without operand
};

class SymbolTable {
public:
    void Add(std::string name, std::string value, bool undefined);

    // Sorts by name; of equal names the later definition stands first, and
    // all of them are marked duplicate.
    void Finish();

    // The first entry of that exact name, or none: a binary search of the
    // sorted entries. Valid after Finish().
    const SymbolEntry* Find(std::string_view name) const;

    const std::vector<SymbolEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    void Clear();

private:
    std::vector<SymbolEntry> entries_;
};

}  // namespace tavo::compiler
