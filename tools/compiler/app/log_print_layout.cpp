/*
 * Turns log lines into pages of positioned texts without touching a printer. LayOutLog opens a
 * page, has AddHeader place its heading, then adds body rows down to the bottom reserve.
 * ExpandTabs prepares a line and FittingLength finds where a too wide one breaks. The current line
 * and the offset into it carry over from page to page, so a wrapped line can continue on the next
 * one.
 */
#include "tools/compiler/app/log_print_layout.h"

namespace tavo::compiler {

std::string ExpandTabs(const std::string& line) {
    std::string expanded;
    expanded.reserve(line.size());
    for (const char c : line) {
        if (c != '\t') {
            expanded += c;
            continue;
        }
        // The blank comes before the test, so a tab already at a multiple of 8 still adds eight.
        // "ab" and a tab give six blanks, ending at size 8.
        do {
            expanded += ' ';
        } while (expanded.size() % 8 != 0);
    }
    return expanded;
}

namespace {

// The longest head of `text` that fits in `room`; 0 when not even one
// character does.
std::size_t FittingLength(const std::string& text, int room, const MeasureText& measure) {
    // Tries the whole text first and drops one character at a time until the measured width fits.
    std::size_t length = text.size();
    while (length > 0 && measure(text.substr(0, length)) > room) --length;
    return length;
}

void AddHeader(PrintedPage& page, const PrintHeader& header, const PrintGeometry& geometry,
               const MeasureText& measure, int y0) {
    const int h = geometry.lineHeight;
    page.texts.push_back({geometry.headerMargin, y0, header.fileName});
    page.texts.push_back({geometry.headerMargin, y0 + h, header.title});
    page.texts.push_back({geometry.pageWidth - measure(header.rightTitle), y0 + h, header.rightTitle});
    page.texts.push_back({geometry.headerMargin, y0 + 2 * h, header.pageWord + " " + std::to_string(page.number)});
    page.texts.push_back({geometry.pageWidth - measure(header.startDate), y0 + 2 * h, header.startDate});
}

}  // namespace

platform::Result LayOutLog(const std::vector<std::string>& lines, const PrintHeader& header,
                           const PrintGeometry& geometry, const MeasureText& measure,
                           std::vector<PrintedPage>& pages) {
    pages.clear();
    const int h = geometry.lineHeight;
    // With a line height of 20, y0 is 50, the reserve 70 and the first body row is at 130. A page
    // 240 high then takes rows at 130 and 150, since 170 + 70 is no longer below 240.
    const int y0 = h * 5 / 2;
    const int bottomReserve = h * 7 / 2;
    const int room = geometry.pageWidth - geometry.bodyMargin;
    const auto pageTooSmall = [&pages] {
        pages.clear();
        return platform::Result::Fail("page too small");
    };

    std::size_t lineIndex = 0;
    std::size_t offset = 0;
    bool done = lines.empty();
    for (int number = 1;; ++number) {
        PrintedPage& page = pages.emplace_back();
        page.number = number;
        AddHeader(page, header, geometry, measure, y0);
        int y = y0 + 4 * h;
        bool printedRow = false;
        while (!done && y + bottomReserve < geometry.pageHeight) {
            const std::string& raw = lines[lineIndex];
            const std::string expanded =
                ExpandTabs(raw.size() > kPrintedLineLimit ? raw.substr(0, kPrintedLineLimit) : raw);
            const std::string rest = offset < expanded.size() ? expanded.substr(offset) : std::string();
            std::size_t length = rest.size();
            if (measure(rest) > room) {
                length = FittingLength(rest, room, measure);
                // A row of no characters would leave the offset where it is, and the same text
                // would come round forever.
                if (length == 0) return pageTooSmall();
            }
            page.texts.push_back({geometry.bodyMargin, y, rest.substr(0, length)});
            printedRow = true;
            y += h;
            if (length < rest.size()) {
                offset += length;
            } else {
                offset = 0;
                ++lineIndex;
            }
            done = lineIndex >= lines.size();
        }
        // Tested after the header is placed, so an empty log still gives one page, and a log that
        // ends on the last row adds no blank page.
        if (done) break;
        if (!printedRow) return pageTooSmall();
    }
    return platform::Result::Ok();
}

}  // namespace tavo::compiler
