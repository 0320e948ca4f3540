/*
 * Builds the listing as one growing string and breaks it into pages as lines are counted. Reset
 * supplies the header texts but opens no page, so the first header comes from a call to StartPage.
 * After that CountLine opens further pages by itself, also in the middle of the symbol list, whose
 * heading and full rows go through the same count.
 */
#include "tools/compiler/listing_builder.h"

#include <algorithm>

namespace tavo::compiler {

namespace {

constexpr int kLinesPerPage = 55;  // a page breaks when the count was above this
constexpr std::size_t kTitleWidth = 70;
constexpr std::size_t kPageLineWidth = 78;
constexpr std::size_t kSymbolLineWidth = 80;

void PadTo(std::string& text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
}

struct SymbolWidths {
    std::size_t name = 0;
    std::size_t column = 0;
};

SymbolWidths MeasureSymbols(const SymbolTable& symbols, const std::string& duplicateText,
                            const std::string& undefinedText) {
    std::size_t nameWidth = 0;
    std::size_t valueWidth = 0;
    // A symbol both repeated and undefined widens the column for both
    // marks, though it shows only the first.
    for (const SymbolEntry& symbol : symbols.Entries()) {
        nameWidth = std::max(nameWidth, symbol.name.size());
        if (symbol.duplicate) valueWidth = std::max(valueWidth, duplicateText.size());
        if (symbol.undefined) valueWidth = std::max(valueWidth, undefinedText.size());
        if (!symbol.duplicate && !symbol.undefined) valueWidth = std::max(valueWidth, symbol.value.size());
    }
    // The 5 covers the blank after the name, "= " and at least two blanks before the next entry:
    // names up to 6 and values up to 4 characters give a column of 15.
    return {nameWidth, nameWidth + valueWidth + 5};
}

}  // namespace

void ListingBuilder::Reset(ListingHeaderTexts texts) {
    texts_ = std::move(texts);
    text_.clear();
    pageNumber_ = 0;
    pageCount_ = 0;
}

void ListingBuilder::StartPage() {
    ++pageNumber_;
    pageCount_ = 0;
    Append("\f", texts_.sourceFileName);
    std::string title = texts_.title;
    // The padding counts the date text once, as the printed log's header does.
    PadTo(title, kTitleWidth - std::min(kTitleWidth, texts_.dateText.size()));
    // When the title fits, this line ends at column 78 like the page line below: 11 characters of
    // date text pad the title to 59, then 8 and 11 more follow.
    title += "QUENZA, " + texts_.dateText;
    Append(title);
    std::string page = texts_.pageText + " " + std::to_string(pageNumber_);
    PadTo(page, kPageLineWidth - std::min(kPageLineWidth, texts_.startDate.size()));
    page += texts_.startDate;
    Append(page);
    Append({});
}

void ListingBuilder::Append(std::string_view line, std::string_view more) {
    text_.append(line);
    text_.append(more);
    text_.append("\r\n");
}

void ListingBuilder::AppendCounted(std::string_view line) {
    Append(line);
    CountLine();
}

// The test takes the count from before this line: 55 passes and 56 breaks, so the 57th counted
// line since a header is followed by the next header.
void ListingBuilder::CountLine() {
    const int before = pageCount_++;
    if (before > kLinesPerPage) StartPage();
}

std::size_t SymbolColumnWidth(const SymbolTable& symbols, const std::string& duplicateText,
                              const std::string& undefinedText) {
    return MeasureSymbols(symbols, duplicateText, undefinedText).column;
}

void ListingBuilder::AppendSymbolList(const SymbolTable& symbols, const std::string& heading,
                                      const std::string& duplicateText, const std::string& undefinedText) {
    if (symbols.Empty()) return;
    AppendCounted({});
    AppendCounted({});
    AppendCounted(heading);
    const SymbolWidths widths = MeasureSymbols(symbols, duplicateText, undefinedText);
    std::string line;
    for (const SymbolEntry& symbol : symbols.Entries()) {
        std::string entry = symbol.name;
        PadTo(entry, widths.name + 1);
        entry += "= ";
        entry += symbol.duplicate ? duplicateText : symbol.undefined ? undefinedText : symbol.value;
        PadTo(entry, widths.column);
        line += entry;
        // A row goes out once another entry would pass 80 characters: at column width 15, four
        // entries (60) go on and five (75) are written.
        if (line.size() + widths.column > kSymbolLineWidth) {
            AppendCounted(line);
            line.clear();
        }
    }
    // The last row is not counted, and it is an empty line when the final entry has just completed
    // a row.
    Append(line);
}

}  // namespace tavo::compiler
