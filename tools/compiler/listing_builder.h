#pragma once
// The listing's lines with their page layout: a four-line header opens each
// page, and a page holds 56 counted lines before the next header.
#include <string>
#include <string_view>

#include "tools/compiler/symbol_table.h"

namespace tavo::compiler {

struct ListingHeaderTexts {
    std::string sourceFileName;  // without folder
    std::string title;           // compiler name and version, as the printed log has it
    std::string dateText;        // "EDIT.Fecha."
    std::string pageText;        // "EDIT.Pagina."
    std::string startDate;       // the run's start date text
};

// Width of one entry of the symbol list: the longest name and the longest
// value or mark, and five characters of " = " and spacing.
std::size_t SymbolColumnWidth(const SymbolTable& symbols, const std::string& duplicateText,
                              const std::string& undefinedText);

class ListingBuilder {
public:
    void Reset(ListingHeaderTexts texts);

    // Appends a page header: the page number goes up, the page count to 0.
    void StartPage();
    // Appends a line that is not counted on the page; the parts are joined.
    void Append(std::string_view line, std::string_view more = {});
    // Appends a line and counts it.
    void AppendCounted(std::string_view line);
    // Counts a line on the page without appending one (a source line that
    // produced no listing line of its own).
    void CountLine();

    // The symbol list: two empty lines and the heading, then the entries in
    // columns as wide as the longest name and value allow.
    void AppendSymbolList(const SymbolTable& symbols, const std::string& heading,
                          const std::string& duplicateText, const std::string& undefinedText);

    // Room for about this many bytes, so a long listing grows in one piece.
    void Reserve(std::size_t bytes) { text_.reserve(bytes); }
    // Every line followed by CR LF.
    const std::string& Text() const { return text_; }

private:
    ListingHeaderTexts texts_;
    std::string text_;
    int pageNumber_ = 0;
    int pageCount_ = 0;
};

}  // namespace tavo::compiler
