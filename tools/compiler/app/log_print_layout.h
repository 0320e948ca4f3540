#pragma once
// Where every text of a printed compile log goes, worked out before anything
// reaches the printer: three header lines per page, then the log lines with
// their tabs expanded and wrapped where they are wider than the paper.
// Positions are in the printer's device units; texts are Windows-1252 bytes.
#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::compiler {

struct PrintGeometry {
    int pageWidth = 0;   // printable area
    int pageHeight = 0;
    int lineHeight = 0;  // text height plus external leading
    int headerMargin = 0;  // two blanks
    int bodyMargin = 0;    // six blanks
};

struct PrintHeader {
    std::string fileName;    // source file name, without folder
    std::string title;       // compiler name and version
    std::string rightTitle;  // "QUENZA, " and the year text
    std::string pageWord;    // the language's word for "page"
    std::string startDate;   // when the compile started
};

struct PrintedText {
    int x = 0;
    int y = 0;  // top of the text row
    std::string text;
};

struct PrintedPage {
    int number = 0;
    std::vector<PrintedText> texts;  // header first, then the body rows
};

// Lines longer than this are printed up to here only.
inline constexpr std::size_t kPrintedLineLimit = 256;

// Each tab becomes blanks up to the next column that is a multiple of 8.
std::string ExpandTabs(const std::string& line);

using MeasureText = std::function<int(const std::string&)>;

// Lays out `lines` page after page. A page that cannot hold one body row, or
// paper too narrow for one character, would never let the print end: that
// is a failure (key "page too small") and nothing is to be printed.
platform::Result LayOutLog(const std::vector<std::string>& lines, const PrintHeader& header,
                           const PrintGeometry& geometry, const MeasureText& measure,
                           std::vector<PrintedPage>& pages);

}  // namespace tavo::compiler
