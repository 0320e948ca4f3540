/*
 * Lays the whole log out first and paints it afterwards, so a layout that fails never starts a
 * print job. The printer's size and font metrics become the geometry that LayOutLog works with,
 * and the pages it returns are drawn one by one.
 */
#include "tools/compiler/app/log_printer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "platform/qt_text.h"

namespace tavo::compiler {

namespace {

using platform::ToQt;

}  // namespace

platform::Result PrintCompileLog(QPrinter& printer, const std::string& documentName,
                                 const std::vector<std::string>& lines, const PrintHeader& header) {
    // Fixed pitch: the summary's columns, laid out with blanks, line up on paper.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics metrics(font, &printer);
    // Widths come from the same font and device that paint the text, so the line breaks worked out
    // here hold on paper.
    const MeasureText measure = [&metrics](const std::string& text) {
        return metrics.horizontalAdvance(ToQt(text));
    };
    PrintGeometry geometry;
    geometry.pageWidth = printer.width();
    geometry.pageHeight = printer.height();
    geometry.lineHeight = metrics.height() + metrics.leading();
    geometry.headerMargin = metrics.horizontalAdvance(QString(2, ' '));
    geometry.bodyMargin = metrics.horizontalAdvance(QString(6, ' '));

    std::vector<PrintedPage> pages;
    if (!LayOutLog(lines, header, geometry, measure, pages)) {
        return platform::Result::Fail(kPrintPageTooSmallKey);
    }

    printer.setDocName(ToQt(documentName));
    QPainter painter;
    if (!painter.begin(&printer)) return platform::Result::Fail({});
    painter.setFont(font);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Beginning the painter already opens the first page, so a new one is asked for from the
        // second on.
        if (p > 0 && !printer.newPage()) {
            printer.abort();
            painter.end();
            return platform::Result::Fail({});
        }
        for (const PrintedText& text : pages[p].texts) {
            // drawText takes the baseline, while the layout gives the top of the row; the ascent
            // is the distance between them.
            painter.drawText(text.x, text.y + metrics.ascent(), ToQt(text.text));
        }
    }
    painter.end();
    return platform::Result::Ok();
}

}  // namespace tavo::compiler
