// Round trips of a three-page report through outside readers: the RTF file converted to PDF by LibreOffice, and
// the PDF output itself, both read back with poppler. A missing tool fails the test and names its package.
#include "base/FileUtils.h"
#include "platform/PrinterService.h"
#include "printing/RtfReader.h"
#include "printing/core/WinPrInsSettings.h"
#include "printing/rtf_Editor.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/printing/OutsideTools.h"
#include "tests/printing/ProgramEngineGuard.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using prtest::RunTool;
using prtest::Tool;

// The first check needs a "Pages:" line with exactly 3. The second needs A4, as pdfinfo names the
// page size. pdfinfo's whole output is shown on failure.
void ExpectA4ThreePages(const QString& pdfinfo, const fs::path& pdf)
{
    const QString info = RunTool(pdfinfo, {QString::fromStdString(pdf.string())});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
}

// The right edges of the amounts, by column: the first digit of an amount tells its column.
void ExpectColumnsAligned(const QString& pdftotext, const fs::path& pdf, const fs::path& html)
{
    // With -bbox, pdftotext writes an HTML file with one word element per word and its box. The
    // pattern takes each word's left and right x and its text, but only for words made of digits
    // and dots.
    RunTool(pdftotext,
            {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QString::fromStdString(html.string())});
    std::string text;
    ASSERT_TRUE(ReadWholeFile(html.string(), text));
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([0-9.]+)</word>"));
    // Keyed by the amount's first character. In Report the first column's amounts start with 1,
    // the second's with 2 and the third's with 3, so three keys means each column was found.
    std::map<QChar, std::vector<double>> edges;
    auto it = word.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) {
        const auto match = it.next();
        const QString amount = match.captured(3);
        // Row labels such as "Regel 7" and the page numbers have no dot, so only the formatted
        // amounts are kept.
        if (amount.contains(QLatin1Char('.')))
            edges[amount.front()].push_back(match.captured(2).toDouble());
    }
    ASSERT_EQ(edges.size(), 3u) << text.substr(0, 2000);
    for (const auto& [column, xs] : edges) {
        SCOPED_TRACE(std::string("column of amounts starting with ") + static_cast<char>(column.toLatin1()));
        // Twenty rows on each of three pages give sixty amounts per column.
        EXPECT_EQ(xs.size(), 60u);
        const auto [low, high] = std::minmax_element(xs.begin(), xs.end());
        // Right alignment holds when every right edge in a column lies within half a point of the
        // others, whether the amount has 4 digits or 10.
        EXPECT_LE(*high - *low, 0.5) << "right edges from " << *low << " to " << *high;
    }
}

class RoundTrip : public ::testing::Test
{
protected:
    // Order matters here. The settings get the temporary folder and file name before
    // WinPrinterLees reads them. The engine takes the settings before the header is rebuilt. The
    // header then holds the title line and a rule across the full width.
    void SetUp() override
    {
        ProgramPrintSettings().Folder = dir.path().string();
        ProgramPrintSettings().FileName = "Zorpa2022.prs";
        guard.Engine().UseReportMargins = true;
        guard.Engine().LineWidth = 77;
        WinPrinterLees(ProgramPrintSettings());
        ApplyProgramPrintSettings(PrintEngine());
        ClearPageHeader(PrintEngine());
        // The literal part keeps its "_" and "###" as written, while the "###" after "Blad" is
        // where the page number goes, as PdfOutput checks.
        AddHeaderLine(PrintEngine(), LiteralText("Rapport fam. De_Vries ###") + "_Blad ###");
        AddHeaderLine(PrintEngine(), FullWidthRule(PrintEngine()));
    }
    // Three pages of twenty rows; amounts of 4 to 10 digits in the columns 43, 55 and 67.
    static void Report()
    {
        // The amounts' lengths change with i, which runs from 0 to 59. For i = 0 they are 1000000,
        // 2000000000 and 3000; for i = 1 they are 1001, 2001 and 300001. So each column mixes
        // short and long numbers whose right edges must meet.
        for (int page = 0; page < 3; ++page) {
            AddSubHeading(PrintEngine(), "Pagina");
            for (int row = 0; row < 20; ++row) {
                const int i = page * 20 + row;
                AddLabelThreeAmounts(PrintEngine(), "Regel " + std::to_string(i + 1), 43,
                                     i % 2 ? 1000 + i : 1000000 + i, i % 3 ? 2000 + i : 2000000000LL + i,
                                     i % 2 ? 300000 + i : 3000 + i);
            }
            // Pending lines are written before the page ends, so each page holds its own twenty
            // rows. No break follows the last page, which keeps the count at three.
            FlushPendingLines(PrintEngine());
            if (page < 2)
                EndPage(PrintEngine());
        }
    }

    // The report as the editor holds it after loading the RTF output.
    RtfContent EditorContent()
    {
        // The RTF goes to its own file, apart from the ones the tests convert. Failures here are
        // expectations rather than assertions because a value is returned; callers check
        // content.body themselves.
        const fs::path rtf = dir.path() / "bron.rtf";
        guard.Engine().PrintOutputKind = OutputRtf;
        guard.Engine().OutputFileName = rtf.string();
        EXPECT_TRUE(RunReport(PrintEngine(), Report));
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(rtf.string(), bytes));
        RtfContent content;
        std::string error;
        EXPECT_TRUE(ReadRtf(bytes, content, &error)) << error;
        return content;
    }

    prtest::EngineGuard guard;
    FakeMessageBox boxes;
    ScopedFakePrinterService printers; // no printer installed: the default geometry, silently
    testsupport::TempDir dir;
};

// An empty path means the tool was not found, and the test stops there.
TEST_F(RoundTrip, RtfThroughLibreOffice)
{
    const QString soffice = Tool("soffice", "libreoffice-writer-nogui");
    const QString pdfinfo = Tool("pdfinfo", "poppler-utils");
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (soffice.isEmpty() || pdfinfo.isEmpty() || pdftotext.isEmpty())
        return;
    const fs::path rtf = dir.path() / "rapport.rtf";
    guard.Engine().PrintOutputKind = OutputRtf;
    guard.Engine().OutputFileName = rtf.string();
    ASSERT_TRUE(RunReport(PrintEngine(), Report));
    // Any message box shown during the run is a failure, reported with the last box's text.
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;

    // Each conversion gets its own profile name, so the two LibreOffice tests do not share one.
    const fs::path pdf = prtest::ConvertRtfToPdf(soffice, rtf, "soffice-profile");
    ASSERT_TRUE(fs::exists(pdf));
    ExpectA4ThreePages(pdfinfo, pdf);
    ExpectColumnsAligned(pdftotext, pdf, dir.path() / "rapport.html");
}

TEST_F(RoundTrip, PdfOutput)
{
    const QString pdfinfo = Tool("pdfinfo", "poppler-utils");
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        return;
    const fs::path pdf = dir.path() / "rapport.pdf";
    guard.Engine().PrintOutputKind = OutputPdf;
    guard.Engine().OutputFileName = pdf.string();
    ASSERT_TRUE(RunReport(PrintEngine(), Report));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    ExpectA4ThreePages(pdfinfo, pdf);
    ExpectColumnsAligned(pdftotext, pdf, dir.path() / "rapport.html");
    // The header's outside text kept its "_" and "###"; the page number is in its place.
    const QString text = RunTool(pdftotext, {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Rapport fam. De_Vries ###"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Blad\\s+3")))) << text.toStdString();
}

// The RTF passes through the editor's reader and writer before LibreOffice sees it, so the page
// count and the aligned columns must survive a read and a write.
TEST_F(RoundTrip, EditorSaveThroughLibreOffice)
{
    const QString soffice = Tool("soffice", "libreoffice-writer-nogui");
    const QString pdfinfo = Tool("pdfinfo", "poppler-utils");
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (soffice.isEmpty() || pdfinfo.isEmpty() || pdftotext.isEmpty())
        return;
    const RtfContent content = EditorContent();
    ASSERT_TRUE(content.body);
    const fs::path rtf = dir.path() / "bewaard.rtf";
    ASSERT_TRUE(WriteFileAtomically(rtf.string(), WriteRtf(content)));
    const fs::path pdf = prtest::ConvertRtfToPdf(soffice, rtf, "soffice-profile-editor");
    ASSERT_TRUE(fs::exists(pdf));
    ExpectA4ThreePages(pdfinfo, pdf);
    ExpectColumnsAligned(pdftotext, pdf, dir.path() / "bewaard.html");
}

TEST_F(RoundTrip, EditorPrintsTheHeaderOnEveryPage)
{
    const QString pdfinfo = Tool("pdfinfo", "poppler-utils");
    const QString pdftotext = Tool("pdftotext", "poppler-utils");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        return;
    const RtfContent content = EditorContent();
    ASSERT_TRUE(content.body);
    // The same content is printed twice. With the header on all pages, every page has it;
    // otherwise page 1 lacks both the title and its page number.
    for (const bool allPages : {true, false}) {
        SCOPED_TRACE(allPages ? "header on all pages" : "not on the first");
        const fs::path pdf = dir.path() / (allPages ? "alle.pdf" : "niet1.pdf");
        // The fake printer writes to this path, so each mode gets its own PDF.
        printers.Fake().pdfPath = pdf.string();
        const std::unique_ptr<QPrinter> printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
        ASSERT_TRUE(printer);
        // PrintRtfContent returns the number of pages printed.
        EXPECT_EQ(PrintRtfContent(content, *printer, {}, allPages), 3);
        ExpectA4ThreePages(pdfinfo, pdf);
        ExpectColumnsAligned(pdftotext, pdf, dir.path() / "druk.html");
        for (int page = 1; page <= 3; ++page) {
            // Passing the same number to -f and -l extracts that page alone.
            const QString text =
                RunTool(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                    QString::number(page), QString::fromStdString(pdf.string()), QStringLiteral("-")});
            // Page 1 has the header only when allPages is set; pages 2 and 3 always have it.
            const bool expected = allPages || page > 1;
            EXPECT_EQ(text.contains(QStringLiteral("Rapport fam. De_Vries ###")), expected) << page;
            EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("Blad\\s+%1").arg(page))), expected)
                << page << text.toStdString();
        }
    }
}

} // namespace
