/*
 * Tests of the report outputs (preview, printer, PDF file and RTF file), each run through
 * RunReport on an engine held by the guard for the test. The fixture points the engine at a
 * preview window of its own, whose picture the tests count pixels in, while the message box double
 * takes the answers queued before a run and keeps the texts shown during it. A report is built by
 * adding lines to the engine and flushing them; a test then checks the return of RunReport, the
 * texts of the boxes, the preview picture or the bytes of the written file. The heap test at the
 * end checks the thresholds a PDF batch sets and sets back.
 */
#include "base/FileUtils.h"
#include "base/HeapThresholds.h"
#include "base/wtAlg32.h"
#include "platform/QtText.h"
#include "printing/PdfPageDevice.h"
#include "printing/ReportCanvasQt.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/WinPrInsSettings.h"
#include "printing/vynPdfWriter.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/printing/ProgramEngineGuard.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Keeps every page size the engine announces and lends its own QImage as the page to draw on, so a
// test reads what the preview drew from `picture` after the run.
class FakePreviewWindow final : public IPreviewWindow
{
public:
    void PreviewPageSize(int width, int height) override { sizes.emplace_back(width, height); }
    QImage& PreviewPicture() override { return picture; }

    std::vector<std::pair<int, int>> sizes;
    QImage picture;
};

// A failed read records a failure through EXPECT but does not stop the test; the caller still
// compares what came back.
std::string ReadText(const fs::path& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path.string(), bytes));
    return bytes;
}

// Only the RGB part is compared (the alpha byte masked off), so a pixel matches a colour made with
// qRgb whatever its alpha; every pixel of the image is visited.
int CountPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
    return count;
}

// A shaded amount field is some hundreds of grey pixels; the edges of smoothed text are a few.
constexpr int kShadedArea = 300;

// Member order matters: the guard comes first and the temporary folder last, so the doubles and
// the folder are gone before the engine the guard holds.
class Outputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        e().LineWidth = 77;
        e().IndentText = std::string(8, ' ');
        // The window is a member of the fixture, so the engine's pointer stays valid for the whole
        // test.
        e().PreviewWindow = &preview;
    }
    TPrintEngine& e() { return guard.Engine(); }
    // One page: a shaded amount, three amount columns and a rule.
    static void SmallReport()
    {
        // Static, so it reaches the engine through PrintEngine(), as RunReport calls it; the
        // shaded amount gives the grey area and the rule the black pixels the preview tests count.
        AddLabelShadedAmount(PrintEngine(), "Totaal", 43, 1234);
        AddLabelThreeAmounts(PrintEngine(), "Drie", 43, 1, 22, 333);
        AddRuleLine(PrintEngine(), 43);
        // Without the flush the pending lines would not reach the output before the report
        // function returns.
        FlushPendingLines(PrintEngine());
    }

    prtest::EngineGuard guard;
    FakeMessageBox boxes;
    ScopedFakePrinterService printers;
    FakePreviewWindow preview;
    testsupport::TempDir dir;
};

TEST_F(Outputs, RightFieldEndsABlankBeforeTheColumnEdge)
{
    // Ten units a character makes positions easy to trace: column 7 ends at 7 × 10 = 70.
    const auto tenPerChar = [](const std::string& t) { return 10 * static_cast<int>(t.size()); };
    const PlacedText placed = PlaceText("Ja ", 5, 7, rc::AlignRight, 10.0, tenPerChar);
    // The trailing blank of "Ja " is dropped, and the right end lands one character before the
    // column edge: x = 60 − 20 = 40.
    EXPECT_EQ(placed.text, "Ja");
    EXPECT_EQ(ColumnEndX(7, 10.0), 70);
    EXPECT_EQ(placed.x + tenPerChar(placed.text), 70 - 10);
    // Leading blanks do not move a left-aligned text: it starts at the column start.
    EXPECT_EQ(PlaceText("  ab ", 5, 9, rc::AlignLeft, 10.0, tenPerChar).x, ColumnStartX(5, 10.0));
    // N rounds halves to even.
    EXPECT_EQ(ColumnEndX(1, 2.5), 2);
    EXPECT_EQ(ColumnEndX(3, 2.5), 8);
}

TEST_F(Outputs, PreviewZoomFollowsTheFontSizeUsed)
{
    e().PreviewScale = 85;
    e().PreviewScaleInt = 85;
    // At zoom 85 the font of 10 becomes 8, and the scale is set to what that size really gives: 8
    // / 10 × 100 = 80.
    EXPECT_EQ(ApplyPreviewFontSize(e(), 10), 8);
    EXPECT_DOUBLE_EQ(e().PreviewScale, 80.0);
    EXPECT_EQ(e().PreviewScaleInt, 85);

    e().PreviewScale = 50;
    e().PreviewScaleInt = 50;
    // At zoom 50 the font of 9 becomes 5, so the scale turns to 5 / 9 × 100 ≈ 55.56 and its whole
    // number to 55.
    EXPECT_EQ(ApplyPreviewFontSize(e(), 9), 5);
    EXPECT_NEAR(e().PreviewScale, 55.5555, 1e-3);
    EXPECT_EQ(e().PreviewScaleInt, 55);
}

TEST_F(Outputs, DefaultGeometryWithoutWysiwyg)
{
    // With a PDF path the printer service double has a default printer, here at 600 dpi; the
    // numbers below are that printer's geometry, and 749 is the preview page width in pixels the
    // other preview tests also expect.
    printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
    e().Wysiwyg = false;
    auto printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    const TDeviceMetrics m = DeviceMetrics(e(), printer.get());
    EXPECT_EQ(m.resX, 600);
    EXPECT_EQ(m.resY, 600);
    EXPECT_EQ(m.pageWidth, 4687);
    EXPECT_EQ(m.pageHeight, 6831);
    EXPECT_EQ(m.offsetX, 100);
    EXPECT_EQ(m.rtf.leftOffset, 240);
    EXPECT_EQ(m.screenPageWidth, 749);
    EXPECT_GT(m.linesPerPage, 50);
}

TEST_F(Outputs, PreviewDrawsGreyOnlyWhenShaded)
{
    e().PrintOutputKind = OutputPreview;
    e().PreviewPage = 1;
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    ASSERT_EQ(preview.sizes.size(), 1u);
    // The window is told the page plus 32 pixels each way; the picture itself is 749 × 1092.
    EXPECT_EQ(preview.sizes[0], std::make_pair(749 + 32, 1092 + 32));
    EXPECT_EQ(preview.picture.size(), QSize(749, 1092));
    // Grey 224 is the shading of the amount field; kShadedArea separates a filled field from the
    // smoothed edges of text.
    EXPECT_GT(CountPixels(preview.picture, qRgb(224, 224, 224)), kShadedArea);
    EXPECT_GT(CountPixels(preview.picture, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(boxes.Count(), 0) << "no printer is normal for the preview";

    // With the shade level at 255 the field is not filled, while the text is still drawn in black.
    e().ShadeLevel = 255; // RasterZ 0
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    EXPECT_LT(CountPixels(preview.picture, qRgb(224, 224, 224)), kShadedArea);
    EXPECT_GT(CountPixels(preview.picture, qRgb(0, 0, 0)), 0);
}

TEST_F(Outputs, PreviewWithoutItsWindow)
{
    e().PrintOutputKind = OutputPreview;
    e().PreviewWindow = nullptr;
    // Without a window the report cannot be shown: RunReport refuses and the box says why.
    EXPECT_FALSE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(boxes.Last().text,
              "Fout bij het openen van het afdrukvoorbeeld\r\nHet afdrukvoorbeeld is niet beschikbaar.");
}

TEST_F(Outputs, PrinterRunsAndItsFailures)
{
    e().PrintOutputKind = OutputPrinter;
    bool ran = false;
    // With no PDF path the printer service has no printer, and the report function is never
    // called.
    EXPECT_FALSE(RunReport(PrintEngine(), [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");

    const fs::path pdf = dir.path() / "printer.pdf";
    printers.Fake().pdfPath = pdf.string();
    e().ChosenPrinter = "Kantoor";
    boxes.Clear();
    // The chosen printer is missing; answering Abort to the offer of the default printer stops the
    // run before the report function.
    boxes.Answer(mrAbort);
    EXPECT_FALSE(RunReport(PrintEngine(), [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts()[0].rfind("De gekozen printer (Kantoor) is niet beschikbaar.\r\nAfgedrukt wordt op ", 0),
              0u);

    // Answering OK prints on the default printer, whose output is the PDF file.
    boxes.Answer(mrOk);
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(ReadText(pdf).substr(0, 5), "%PDF-");
}

// The preview and the editor output ask no printer (a printer would start the system's printing support for a
// report only shown): with Wysiwyg they lay out the page of the printer last printed on, the defaults before that.
TEST_F(Outputs, PreviewAndEditorOutputLayOutThePageLastPrintedOnWithoutAskingAPrinter)
{
    printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
    const fs::path rtf = dir.path() / "rapport.rtf";
    const auto previewed = [this] {
        e().PrintOutputKind = OutputPreview;
        e().PreviewPage = 1;
        EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
        return preview.picture.size();
    };
    const auto editor = [&] {
        fs::remove(rtf);
        e().PrintOutputKind = OutputRtf;
        e().OutputFileName = rtf.string();
        EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
        // The RTF left offset in twips shows which page the editor output laid out: 240 for the
        // defaults.
        return e().Rtf.leftOffset;
    };
    ASSERT_TRUE(e().Wysiwyg);
    EXPECT_EQ(previewed(), QSize(749, 1092)) << "before any print: the defaults";
    EXPECT_EQ(editor(), 240);
    EXPECT_EQ(printers.Fake().requests, 0);

    std::optional<PrinterPage> printed;
    // Called with the page of the printer a report was printed on, so the test can hand it back as
    // the known page.
    e().PrinterPagePrinted = [&printed](const PrinterPage& page) { printed = page; };
    e().PrintOutputKind = OutputPrinter;
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    const int asked = printers.Fake().requests;
    const auto printer = CurrentPrinterService().DefaultPrinter(QPrinter::HighResolution);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(*printed, PageOfPrinter(*printer));
    EXPECT_EQ(printed->resolution, 1200);

    e().KnownPrinterPage = printed;
    // With the known page the preview is that page at 96 dpi: its width and height × 96 / 1200.
    EXPECT_EQ(previewed(), QSize(printed->width * 96 / 1200, printed->height * 96 / 1200));
    // The window width adds the left margin twice, converted the same way.
    EXPECT_EQ(preview.sizes.back().first, printed->width * 96 / 1200 + 2 * (printed->left * 96 / 1200));
    // The RTF offset is the same margin in twips: left × 1440 / 1200.
    EXPECT_EQ(editor(), printed->left * 1440 / 1200);
    // The only new request is the DefaultPrinter call the test made itself.
    EXPECT_EQ(printers.Fake().requests, asked + 1) << "only the test's own request";

    e().Wysiwyg = false;
    EXPECT_EQ(previewed(), QSize(749, 1092)) << "without Wysiwyg the page stays the default";
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(Outputs, MissingFontOffersTheFirstFont)
{
    printers.Fake().pdfPath = (dir.path() / "printer.pdf").string();
    e().PrintOutputKind = OutputPrinter;
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    // Arial itself need not be installed: a font of the same metrics draws it without a warning.
    EXPECT_EQ(boxes.Count(), 0) << "Arial is drawn by its metric twin: no warning";

    e().ConfiguredFont = "Bestaatniet";
    e().StandardFont.name = "Bestaatniet";
    // Cancel refuses the offered font, so the report function does not run.
    boxes.Answer(mrCancel);
    bool ran = false;
    EXPECT_FALSE(RunReport(PrintEngine(), [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    // The box names the first font of the printer font list, converted to Windows-1252 as the
    // message text is.
    const std::string first = Cp1252FromQt(PrinterFontList().first());
    EXPECT_EQ(boxes.Last().text,
              "Het gekozen lettertype Bestaatniet is niet beschikbaar. \r\nAls lettertype wordt gebruikt " + first);
}

class PdfOutput : public Outputs
{
protected:
    void SetUp() override
    {
        Outputs::SetUp();
        // Set after the base SetUp, so every PdfOutput test writes a PDF file.
        e().PrintOutputKind = OutputPdf;
    }
};

TEST_F(PdfOutput, NameAndFolderChecks)
{
    // A name of blanks only counts as no name.
    e().OutputFileName = "   ";
    EXPECT_FALSE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(boxes.Last().text, "Fout bij het starten van de PDF-uitvoer:\r\nfilenaam niet opgegeven");

    std::ofstream(dir.path() / "bestand") << "x";
    const std::string folder = (dir.path() / "bestand" / "map").string();
    std::string okdirMessage;
    // A folder under a regular file cannot be made; the expected message is taken from OKdir
    // itself, so the test follows its wording.
    EXPECT_FALSE(OKdir(folder + "/", okdirMessage, false, true));
    e().OutputFileName = folder + "/rapport.pdf";
    EXPECT_FALSE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(boxes.Last().text, "Fout bij het starten van de PDF-uitvoer:\r\n" + okdirMessage);
}

TEST_F(PdfOutput, AnExistingFileIsReplacedOnlyWhole)
{
    fs::create_directories(dir.path() / "uit");
    const fs::path target = dir.path() / "uit" / "rapport.pdf";
    std::ofstream(target) << "oud";
    e().OutputFileName = target.string();

    // Refusing to overwrite ends the run with the old file untouched.
    boxes.Answer(mrNo);
    EXPECT_FALSE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(ReadText(target), "oud");

    // The folder goes while the report runs: the file cannot be put in place and the old one stays.
    boxes.Answer(mrYes);
    EXPECT_FALSE(RunReport(PrintEngine(), [&] {
        SmallReport();
        // Renaming the folder after the pages are built leaves the writer no place to put the
        // finished file.
        fs::rename(dir.path() / "uit", dir.path() / "weg");
    }));
    EXPECT_EQ(boxes.Last().text.rfind("Bestand niet aangemaakt: \r\n" + target.string() + "\r\n", 0), 0u)
        << boxes.Last().text;
    EXPECT_EQ(ReadText(dir.path() / "weg" / "rapport.pdf"), "oud");
    // After the failure the writer is no longer active, so the next run can start a new file.
    EXPECT_FALSE(ProgramPrinting().PdfWriter().Active());

    // With the folder back the same name can be written again.
    fs::rename(dir.path() / "weg", dir.path() / "uit");
    boxes.Answer(mrYes);
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(ReadText(target).substr(0, 5), "%PDF-");
}

TEST_F(PdfOutput, AFailedRunLeavesTheOldFile)
{
    const fs::path target = dir.path() / "rapport.pdf";
    std::ofstream(target) << "oud";
    e().OutputFileName = target.string();
    boxes.Answer(mrYes);
    EXPECT_FALSE(RunReport(PrintEngine(), [] {
        SmallReport();
        // An abort halfway leaves no new file: the old content stays.
        AbortOutput(PrintEngine());
    }));
    EXPECT_EQ(ReadText(target), "oud");
}

// A PDF that cannot be written (here a file-size limit; a full disk goes the same way) is reported with the system's
// reason, the old file kept.
TEST_F(PdfOutput, AWriteFailureNamesTheSystemsReason)
{
    const fs::path target = dir.path() / "rapport.pdf";
    std::ofstream(target) << "oud";
    e().OutputFileName = target.string();
    boxes.Answer(mrYes);
    bool made = true;
    // The PDF module is read into memory as it loads, which the limit would stop: loaded before.
    ASSERT_TRUE(PdfOutputMissing().empty());
    {
        // In its own scope, so the limit is lifted before the checks read the target.
        const testsupport::ScopedFileSizeLimit full(1000);
        made = RunReport(PrintEngine(), SmallReport);
    }
    EXPECT_FALSE(made);
    // A write past the limit fails with EFBIG, and the box ends with the system's text for it.
    EXPECT_EQ(boxes.Last().text, "Bestand niet aangemaakt: \r\n" + target.string() + "\r\n" + SysErrorMessage(EFBIG));
    EXPECT_EQ(ReadText(target), "oud");
}

// The PDF and RTF writers replace the name they are given, a link there included, and never write through it: the
// report dialog gives them a temporary name of its own, and a link put at it would otherwise turn another file into
// the report.
TEST_F(Outputs, AReportWriterReplacesALinkAtItsNameAndNeverWritesThroughIt)
{
    const fs::path victim = dir.path() / "Eigen.S22V";
    // Both writers go through the same steps with a fresh link each round.
    for (const int kind : {OutputPdf, OutputRtf}) {
        SCOPED_TRACE(kind);
        std::ofstream(victim) << "van mij";
        const fs::path name = dir.path() / (kind == OutputPdf ? ".Jansen.pdf.~zorpa-abcdef" : "TmpDruk.~tf");
        // The name is a link to the victim before the run.
        fs::create_symlink(victim, name);
        e().PrintOutputKind = kind;
        e().OutputFileName = name.string();
        boxes.Answer(mrYes);
        EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
        EXPECT_EQ(ReadText(victim), "van mij");
        // symlink_status does not follow links: the name is now a regular file of its own, not the
        // link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
        EXPECT_EQ(ReadText(name).substr(0, kind == OutputPdf ? 5 : 1), kind == OutputPdf ? "%PDF-" : "{");
        fs::remove(name);
    }
    // Only the victim is left in the folder: the links were replaced and no temporary file stays.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(Outputs, RtfFileIsWrittenWholeOrNotAtAll)
{
    const fs::path target = dir.path() / "rapport.rtf";
    std::ofstream(target) << "oud";
    e().PrintOutputKind = OutputRtf;
    e().OutputFileName = target.string();
    // Refusing the overwrite ends the run, and the box names the file without its folder.
    boxes.Answer(mrNo);
    EXPECT_FALSE(RunReport(PrintEngine(), SmallReport));
    EXPECT_EQ(boxes.Last().text,
              "Het editor bestand is al aanwezig: \r\nrapport.rtf\r\nWilt u dit bestand overschrijven? ");
    EXPECT_EQ(ReadText(target), "oud");

    boxes.Answer(mrYes);
    EXPECT_FALSE(RunReport(PrintEngine(), [] {
        SmallReport();
        AbortOutput(PrintEngine());
    }));
    EXPECT_EQ(ReadText(target), "oud");

    boxes.Answer(mrYes);
    EXPECT_TRUE(RunReport(PrintEngine(), SmallReport));
    const std::string rtf = ReadText(target);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u);
    // A whole file starts with the RTF header and ends with its closing brace and a CR LF.
    EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

} // namespace

namespace {

TEST_F(Outputs, GraphicOnThePreviewPageOnly)
{
    // A colour of its own, so its pixels are counted apart from text and shading.
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const ImageReportPicture chart(image);
    const auto report = [&chart] {
        AddReportLine(PrintEngine(), "boven");
        // Drawn on the first page only; EndPage puts the second line on page 2.
        DrawGraphic(PrintEngine(), 10, -1, chart, 0);
        EndPage(PrintEngine());
        AddReportLine(PrintEngine(), "pagina 2");
        FlushPendingLines(PrintEngine());
    };
    e().PrintOutputKind = OutputPreview;
    e().PreviewPage = 1;
    EXPECT_TRUE(RunReport(PrintEngine(), report));
    // At 96 dpi the picture keeps its size: 100 x 50 at 10 % of the free width.
    EXPECT_EQ(CountPixels(preview.picture, qRgb(10, 200, 30)), 100 * 50);
    // Below two top lines, the line above it and a spacing line.
    const int lineHeight = e().LineHeight;
    QPoint topLeft(-1, -1);
    // Rows are searched from the top and each row from the left, so the first hit is the top left
    // corner of the picture.
    for (int y = 0; y < preview.picture.height() && topLeft.x() < 0; ++y)
        for (int x = 0; x < preview.picture.width() && topLeft.x() < 0; ++x)
            if ((preview.picture.pixel(x, y) & 0xFFFFFF) == 0x0AC81Eu)
                topLeft = QPoint(x, y);
    // x is 10 % of the width the picture leaves free: N((749 − 100) × 0.10) = N(64.9) = 65.
    EXPECT_EQ(topLeft, QPoint(N((749 - 100) * 0.10), 3 * lineHeight + lineHeight / 3));

    e().PreviewPage = 2;
    EXPECT_TRUE(RunReport(PrintEngine(), report));
    // The preview of page 2 shows none of the picture.
    EXPECT_EQ(CountPixels(preview.picture, qRgb(10, 200, 30)), 0);
}

} // namespace

namespace {

// Any pixel that is not white counts as ink, smoothed edges included.
int CountInk(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++count;
    return count;
}

// Zoomed in, a font is taller than the scaled line: the line below must not wipe the descenders of g and j.
TEST_F(Outputs, ZoomedPreviewKeepsTheDescendersOfTheLineAbove)
{
    e().PrintOutputKind = OutputPreview;
    e().PreviewPage = 1;
    const auto ink = [this](int zoom, const char* first, const char* second) {
        e().PreviewScaleInt = zoom;
        e().PreviewScale = zoom;
        EXPECT_TRUE(RunReport(PrintEngine(), [first, second] {
            AddReportLine(PrintEngine(), first);
            AddReportLine(PrintEngine(), second);
            FlushPendingLines(PrintEngine());
        }));
        return CountInk(preview.PreviewPicture());
    };
    // Zooms where the scaled line is shorter than the glyphs of the font.
    for (int zoom : {111, 123, 137}) {
        SCOPED_TRACE(zoom);
        const std::string descenders = "gjgjgjgjgjgjgjgjgjgj";
        const std::string below = "mmmmmmmmmmmmmmmmmmmm";
        const std::string blank(descenders.size(), ' ');
        // Each line is measured alone, the other left blank, and then both together.
        const int upper = ink(zoom, descenders.c_str(), blank.c_str());
        const int lower = ink(zoom, blank.c_str(), below.c_str());
        const int both = ink(zoom, descenders.c_str(), below.c_str());
        EXPECT_GT(upper, 0);
        // If the lower line wiped the descenders, both would fall well below the sum; four pixels
        // allow for the few where the two lines meet.
        EXPECT_GE(both, upper + lower - 4) << "upper " << upper << " lower " << lower;
    }
}

// A PDF batch holds its large blocks in the heap for a while; its end sets back the thresholds the program runs
// with, not glibc's defaults, and those hold only while the painting threads end at the idle turn.
TEST(HeapThresholds, APdfBatchEndsWithTheProgramsThresholds)
{
    // Sets the program's thresholds first, so the comparisons below start from them.
    UseProgramHeapThresholds();
    {
        const TPdfBatch batch;
        // While the batch lives the mmap threshold is above the program's.
        EXPECT_GT(CurrentHeapThresholds().mmapBytes, kProgramHeapThresholds.mmapBytes);
    }
    EXPECT_EQ(CurrentHeapThresholds(), kProgramHeapThresholds);
    QCoreApplication::processEvents(); // the idle turn after the batch, where its painting threads end
    EXPECT_EQ(CurrentHeapThresholds(), kProgramHeapThresholds);
    {
        // For its scope the system's defaults hold, and the program's come back when it ends.
        const ScopedDefaultHeapThresholds trimming;
        EXPECT_EQ(CurrentHeapThresholds(), kSystemHeapThresholds);
    }
    EXPECT_EQ(CurrentHeapThresholds(), kProgramHeapThresholds);
}

} // namespace
