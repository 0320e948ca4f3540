/*
 * Prints a setup page by page through a QPainter. PrintSetup starts the print job and calls
 * SetupPrint::Page until every entry is out; SetupPrint remembers the current entry and how much
 * of it is already printed, so a long entry can run over to the next page. A setup without entries
 * still gets its first page with the headers.
 */
#include "tools/setup/app/setup_printer.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/checked_format.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/setup_values.h"

namespace tavo::setup {
namespace {

class SetupPrint {
public:
    // The painter must already be active on the printer, because the font is measured here in the
    // printer's units. Painter and setup are held by reference and must outlive this object.
    SetupPrint(QPainter& painter, QPrinter& printer, const SetupState& setup)
        : painter_(painter), setup_(setup), metrics_(painter.fontMetrics()) {
        height_ = printer.height();
        width_ = printer.width();
        lh_ = metrics_.height() + metrics_.leading();
        margin_ = metrics_.horizontalAdvance("  ");
        indent_ = metrics_.horizontalAdvance("      ");
    }

    bool Finished() const { return entry_ >= setup_.header.entryCount; }

    // The y values are the tops of lines; the ascent is added when drawing because drawText
    // expects the baseline. With a line height of 20, entries start at 190 on page 1 and at 130 on
    // later pages.
    void Page(int page) {
        int y = lh_ * 5 / 2;
        Left(y, platform::ToQt(setup_.sourceName));
        Right(y, tools::LanguageQText("Impresion.Version."));
        Left(y + lh_, platform::ToQt(setup_.sourceDate));
        Right(y + lh_, "QUENZA, " + tools::LanguageQText("Impresion.Fecha."));
        Left(y + 2 * lh_, platform::ToQt(platform::FormatChecked(
                              "%s %d", {tools::LookupText("Impresion.Pagina."), std::int64_t{page}})));
        y += 4 * lh_;
        if (page == 1) {
            const QString ident = tools::LanguageQText("Impresion.IDENT.") + " ";
            const int column = margin_ + metrics_.horizontalAdvance(ident);
            Left(y, ident);
            painter_.drawText(column, y + metrics_.ascent(), platform::ToQt(setup_.deviceIdent));
            Left(y + lh_, tools::LanguageQText("Impresion.VER."));
            painter_.drawText(column, y + lh_ + metrics_.ascent(), platform::ToQt(setup_.deviceVersion));
            y += 3 * lh_;
        }
        // At least one line on every page after the first (whose header is
        // longer), however small the page, so that printing always ends.
        bool first = page > 1;
        // Stops while three and a half lines are still free below y. With a line height of 20 and
        // a page height of 1000, the last line starts at 910, which gives 37 lines on page 1 and
        // 40 on later pages.
        while (!Finished() && (first || y + lh_ * 7 / 2 < height_)) {
            first = false;
            EntryLine(y);
            y += lh_;
        }
    }

private:
    void Left(int y, const QString& text) { painter_.drawText(margin_, y + metrics_.ascent(), text); }
    void Right(int y, const QString& text) {
        painter_.drawText(width_ - metrics_.horizontalAdvance(text), y + metrics_.ascent(), text);
    }

    // Prints one line of the current entry, not necessarily the whole entry. If 60 of 100
    // characters fit, the first call prints 60 and keeps the entry; the next prints the other 40
    // and moves on.
    void EntryLine(int y) {
        const QString whole = platform::ToQt(tavo::setup::EntryLine(setup_, entry_));
        QString text = whole.mid(printed_);
        const int room = width_ - indent_;
        bool cut = false;
        // Never fewer than one character a line: the entry always advances.
        while (text.size() > 1 && metrics_.horizontalAdvance(text) > room) {
            text.chop(1);
            cut = true;
        }
        painter_.drawText(indent_, y + metrics_.ascent(), text);
        printed_ += static_cast<int>(text.size());
        // Moves on only when the rest fitted. An empty text is never cut, so it takes one blank
        // line and cannot hold up the loop in Page.
        if (!cut || printed_ >= whole.size()) {
            ++entry_;
            printed_ = 0;
        }
    }

    QPainter& painter_;
    const SetupState& setup_;
    QFontMetrics metrics_;
    int height_ = 0;
    int width_ = 0;
    int lh_ = 0;
    int margin_ = 0;
    int indent_ = 0;
    std::size_t entry_ = 0;
    int printed_ = 0;
};

}  // namespace

std::string PrintDocumentName(const SetupState& setup) {
    return tools::LookupText("NombreImpresion.") + " " + setup.sourceName;
}

bool PrintSetup(QPrinter& printer, const SetupState& setup) {
    // A document name the caller has already set is kept.
    if (printer.docName().isEmpty()) printer.setDocName(platform::ToQt(PrintDocumentName(setup)));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    SetupPrint print(painter, printer, setup);
    for (int page = 1;; ++page) {
        print.Page(page);
        // Tested before newPage, so no blank sheet follows the last entry.
        if (print.Finished()) break;
        if (!printer.newPage()) {
            printer.abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

}  // namespace tavo::setup
