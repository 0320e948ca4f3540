/*
 * Gathers symbols in the order they are added, then sorts them in place once so that lookups can
 * use binary search. Calls must run Add, then Finish, then Find, since an entry added later would
 * stand outside the order.
 */
#include "tools/compiler/symbol_table.h"

#include <algorithm>
#include <numeric>

namespace tavo::compiler {

void SymbolTable::Add(std::string name, std::string value, bool undefined) {
    entries_.push_back(SymbolEntry{std::move(name), std::move(value), false, undefined});
}

void SymbolTable::Finish() {
    std::vector<std::size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const int c = entries_[a].name.compare(entries_[b].name);
        if (c != 0) return c < 0;
        // Positions break the tie, so the result is fixed although std::sort is not stable. A
        // second Finish would reverse equal names.
        return a > b;  // a later definition stands before the earlier one
    });
    // Put each entry in its place by following the permutation's cycles,
    // without a second copy of the table.
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        // For C, A, B the order is 1, 2, 0: C is held, A moves to 0, B to 1, and C lands in 2.
        SymbolEntry held = std::move(entries_[start]);
        std::size_t at = start;
        while (order[at] != start) {
            const std::size_t from = order[at];
            entries_[at] = std::move(entries_[from]);
            order[at] = at;
            at = from;
        }
        entries_[at] = std::move(held);
        order[at] = at;
    }
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i].name == entries_[i - 1].name) {
            entries_[i].duplicate = true;
            entries_[i - 1].duplicate = true;
        }
    }
}

const SymbolEntry* SymbolTable::Find(std::string_view name) const {
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), name,
                                        [](const SymbolEntry& entry, std::string_view wanted) {
                                            return std::string_view(entry.name) < wanted;
                                        });
    // lower_bound stops at the first equal name, which is the latest definition.
    return found != entries_.end() && found->name == name ? &*found : nullptr;
}

void SymbolTable::Clear() { entries_.clear(); }

}  // namespace tavo::compiler
