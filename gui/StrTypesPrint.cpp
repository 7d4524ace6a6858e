/*
 * Prints lines of text page by page. PrintStrings opens a painter on the printer and sets an
 * 8-point monospace font. It works out how many lines fit in the viewport height, lets
 * PaginateLines split the lines into pages, and draws each page's lines one line height apart.
 * Every failure goes through fail, which shows the reason in an error box and yields false.
 */
#include "gui/StrTypesPrint.h"

#include "base/MessageBox.h"
#include "base/wtAlg32.h"
#include "gui/wtAlgAllDraw.h"
#include "platform/Fonts.h"
#include "platform/PrinterService.h"
#include "platform/QtText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace {

bool fail(const std::string& reason)
{
    ShowErrorMessageFrom("StrTypes.PrintStrings", "De teksten kunnen niet worden afgedrukt:\r\n" + reason);
    return false;
}

} // namespace

std::vector<std::vector<std::string>> PaginateLines(const std::vector<std::string>& lines, int linesPerPage)
{
    // Zero or a negative count is taken as 1, so each line still lands on some page.
    const std::size_t perPage = static_cast<std::size_t>(std::max(linesPerPage, 1));
    // Starts with one page, so empty input gives one empty page; a "~~~" as the first line, or two
    // in a row, leaves an empty page too.
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& line : lines) {
        if (line.find("~~~") != std::string::npos) {
            pages.emplace_back(); // a form feed
            continue;
        }
        // A page is opened only when the next line needs it: with 3 per page, 6 lines give exactly
        // 2 pages, with no trailing empty one.
        if (pages.back().size() >= perPage)
            pages.emplace_back();
        pages.back().push_back(line);
    }
    return pages;
}

bool PrintStrings(const std::vector<std::string>& lines, QPrinter& printer)
{
    try {
        QPainter painter;
        if (!painter.begin(&printer))
            return fail("De printer kan niet worden geopend.");
        QFont font = DrawingFont(QStringLiteral("Courier New"), 8);
        font.setStyleHint(QFont::Monospace);
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        const int lineHeight = std::max(metrics.lineSpacing(), 1);
        const int pageHeight = painter.viewport().height();
        // For example, a viewport 6600 pixels high with a line spacing of 110 gives 60 lines per
        // page; the integer division drops a partial line.
        const auto pages = PaginateLines(lines, pageHeight / lineHeight);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            // The first page exists once begin succeeds, so only later pages need newPage; the
            // painter is ended before failing.
            if (p > 0 && !printer.newPage()) {
                painter.end();
                return fail("Er kan geen nieuwe pagina worden begonnen.");
            }
            // drawText places text on its baseline, so the first line sits one ascent below the
            // top.
            int y = metrics.ascent();
            for (const std::string& line : pages[p]) {
                painter.drawText(0, y, QtFromCp1252(line));
                y += lineHeight;
            }
        }
        if (!painter.end())
            return fail("Het afdrukken is mislukt.");
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

bool PrintStrings(const std::vector<std::string>& lines)
{
    const std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    if (!printer)
        return fail("Er is geen standaardprinter ingesteld.");
    return PrintStrings(lines, *printer);
}
