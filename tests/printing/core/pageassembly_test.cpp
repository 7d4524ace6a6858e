/*
 * Checks how the print engine turns pending lines into pages, read back from a recording output.
 * Each test opens a report, either directly or through RunReport, and adds lines that wait in
 * PendingLines. Flushing then places them as one block: the block stays whole, moves to the next
 * page, is cut at an empty line, or loses its blank tail. Later tests cover spacing lines,
 * previewing one page, page numbers in the header, one open run at a time, failing opens, printer
 * errors, the header limit and the buffer flushing itself.
 */
#include "tests/doubles/FakeMessageBox.h"
#include "tests/printing/PrintingTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Pages of 60 body lines (63 less the reserve of 3), no top lines and no header unless a test adds one.
class PageAssembly : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // log points at the recording that guard owns, so it lives as long as the fixture; tests
        // that run twice reset it with *log = {}.
        log = &guard.Record(63);
        // With no top lines, indent or header, each recorded line is one added line, so the page
        // counts below equal the lines added.
        e().TopLines = 0;
        e().IndentText.clear();
        ClearPageHeader(PrintEngine());
    }
    TPrintEngine& e() { return guard.Engine(); }
    // The engine of the test's own that the lines and pages are built on.
    TPrintEngine& PrintEngine() { return guard.Engine(); }
    // Adds without flushing, so the caller decides where one block ends.
    void Lines(int n, const std::string& text = "x")
    {
        for (int i = 0; i < n; ++i)
            AddReportLine(PrintEngine(), text);
    }
    // A block of n text lines with the empty line at the given pending position (1-based; 0 none).
    void Block(int n, int emptyAt)
    {
        // Example: Block(70, 30) gives 29 text lines, the empty line, then 40 more text lines.
        for (int i = 1; i <= n; ++i) {
            if (i == emptyAt)
                AddEmptyLine(PrintEngine());
            else
                AddReportLine(PrintEngine(), "b");
        }
        // Flushed here so the whole block, empty line included, is placed in one go.
        FlushPendingLines(PrintEngine());
    }
    // at() throws on a missing page, so a wrong page count fails the test instead of reading past
    // the log.
    std::size_t PageCount() const { return log->pages.size(); }
    std::size_t LinesOn(std::size_t page) const { return log->pages.at(page).size(); }

    prtest::OwnEngine guard;
    prtest::RecordingOutput::Log* log = nullptr;
};

TEST_F(PageAssembly, ABlockStaysWholeOrMovesToTheNextPage)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    Lines(48);
    FlushPendingLines(PrintEngine());
    // 48 + 10 = 58 of 60, so the block stays on page 1.
    Lines(10); // 12 left: fits
    FlushPendingLines(PrintEngine());
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_EQ(LinesOn(0), 58u);
    Lines(10); // 2 left, text on the page: next page
    FlushPendingLines(PrintEngine());
    ASSERT_EQ(PageCount(), 2u);
    EXPECT_EQ(LinesOn(1), 10u);
    CloseReport(PrintEngine());
}

// 52 lines leave 8; the block holds 8 text lines, 3 blank ones and an empty line, 12 in all. The
// block fits once its blank tail is dropped, so page 1 ends at exactly 60 and no page 2 starts.
TEST_F(PageAssembly, BlankOverflowIsCutToFit)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    Lines(52);
    FlushPendingLines(PrintEngine());
    Lines(8);
    Lines(3, "   ");
    AddEmptyLine(PrintEngine());
    FlushPendingLines(PrintEngine());
    EXPECT_EQ(PageCount(), 1u);
    EXPECT_EQ(LinesOn(0), 60u);
    CloseReport(PrintEngine());
}

// 20 lines leave 40, and a 70-line block fits on no page. With the empty line at 30, page 1 takes
// the 29 lines before it, 20 + 29 = 49, and the empty line opens page 2. With the empty line at
// 10, page 1 is filled to 20 + 40 = 60.
TEST_F(PageAssembly, LongBlockBreaksAtAnEmptyLine)
{
    struct Case
    {
        const char* name;
        int emptyAt;
        std::size_t onFirstPage;
    };
    const Case cases[] = {{"empty line at 30", 30, 20 + 29}, {"none in 21..40", 10, 20 + 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *log = {};
        // Resetting the log replaces linesPerPage as well, so the page length is set back to 63.
        log->linesPerPage = 63;
        ASSERT_TRUE(OpenReport(PrintEngine()));
        Lines(20);
        FlushPendingLines(PrintEngine());
        Block(70, c.emptyAt);
        ASSERT_GE(PageCount(), 2u);
        EXPECT_EQ(LinesOn(0), c.onFirstPage);
        if (c.emptyAt == 30) {
            EXPECT_EQ(log->pages[1].front(), "");
        }
        CloseReport(PrintEngine());
    }
}

TEST_F(PageAssembly, FewLinesLeftStartsANewPage)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    Lines(46);
    FlushPendingLines(PrintEngine());
    Block(70, 0); // 14 left with text: the block starts on the next page
    ASSERT_GE(PageCount(), 2u);
    EXPECT_EQ(LinesOn(0), 46u);
    // Page 2 takes 60 of the 70 lines; the last 10 go on to page 3.
    EXPECT_EQ(LinesOn(1), 60u);
    CloseReport(PrintEngine());

    *log = {};
    log->linesPerPage = 63;
    ASSERT_TRUE(OpenReport(PrintEngine()));
    // A page without text is not skipped: the block fills it at once, 60 lines.
    Block(70, 0); // a page without text: broken at once
    EXPECT_EQ(LinesOn(0), 60u);
    CloseReport(PrintEngine());
}

// Three spacing lines count as one used line, so 3 spacing + 7 text gives 8.
TEST_F(PageAssembly, SpacingLinesTakeAThird)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    AddSpacingLine(PrintEngine());
    AddSpacingLine(PrintEngine());
    AddSpacingLine(PrintEngine());
    Lines(7);
    FlushPendingLines(PrintEngine());
    EXPECT_EQ(e().LinesUsed, 8);
    CloseReport(PrintEngine());

    ASSERT_TRUE(OpenReport(PrintEngine()));
    AddSpacingLine(PrintEngine());
    FlushPendingLines(PrintEngine());
    // A single spacing line still counts as one whole used line.
    EXPECT_EQ(e().LinesUsed, 1);
    CloseReport(PrintEngine());
}

// Only the requested page reaches the output, yet PageCountOfLastRun counts all 3. The page holds
// 2 top lines, the header and 5 body lines, so its header sits at index 2. Its ### becomes the
// page number in three positions.
TEST_F(PageAssembly, PreviewDrawsOnlyTheRequestedPage)
{
    e().PrintOutputKind = OutputPreview;
    e().TopLines = 2;
    AddHeaderLine(PrintEngine(), "Kop ###");
    const auto threePages = [this] {
        for (int page = 0; page < 3; ++page) {
            Lines(5, "p" + std::to_string(page + 1));
            FlushPendingLines(PrintEngine());
            if (page < 2)
                EndPage(PrintEngine());
        }
    };
    e().PreviewPage = 2;
    EXPECT_TRUE(RunReport(PrintEngine(), threePages));
    EXPECT_EQ(e().PageCountOfLastRun, 3);
    ASSERT_EQ(PageCount(), 1u);
    ASSERT_EQ(LinesOn(0), 2u + 1u + 5u);
    EXPECT_EQ(log->pages[0][2], "\x1F\x02\x0EKop   2\x0F\x1C");
    EXPECT_EQ(log->pages[0][3], "\x02\x0Ep2\x0F");

    *log = {};
    // A page past the last one opens the output but draws no line.
    e().PreviewPage = 4;
    EXPECT_TRUE(RunReport(PrintEngine(), threePages));
    EXPECT_TRUE(log->pages[0].empty());
}

// ### is replaced by the page number right-aligned in three positions: "  1" on the first page, "
// 12" on the twelfth.
TEST_F(PageAssembly, PageNumberInTheHeader)
{
    AddHeaderLine(PrintEngine(), "Blad ###");
    EXPECT_TRUE(RunReport(PrintEngine(), [this] {
        for (int page = 0; page < 12; ++page) {
            Lines(1);
            FlushPendingLines(PrintEngine());
            EndPage(PrintEngine());
        }
    }));
    ASSERT_GE(PageCount(), 12u);
    EXPECT_NE(log->pages[0][0].find("  1"), std::string::npos);
    EXPECT_NE(log->pages[11][0].find(" 12"), std::string::npos);
}

TEST_F(PageAssembly, OneRunAtATime)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    // A second open while a run is open fails, and only one close is recorded.
    EXPECT_FALSE(OpenReport(PrintEngine()));
    CloseReport(PrintEngine());
    EXPECT_EQ(log->closes, 1);
    try {
        (void)MaxopPagina(PrintEngine());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& ex) {
        EXPECT_STREQ(ex.what(), "MaxopPagina aangeroepen terwijl Outputopen false is");
    }
}

TEST_F(PageAssembly, ARunThatCannotOpenDoesNotRun)
{
    // The output's open fails, so RunReport returns false without calling the body and leaves the
    // report closed.
    log->failOpen = true;
    bool ran = false;
    EXPECT_FALSE(RunReport(PrintEngine(), [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(e().ReportOpen);
}

TEST_F(PageAssembly, APrinterErrorIsShownAndRaisedAgain)
{
    // Captures message boxes while in scope. RunReport shows the printer error's text, closes
    // report and output, and raises the error again.
    FakeMessageBox boxes;
    EXPECT_THROW(RunReport(PrintEngine(), [] { throw PrinterError("Printer is offline"); }), PrinterError);
    EXPECT_EQ(boxes.Last().text, "Printer is offline");
    EXPECT_FALSE(e().ReportOpen);
    EXPECT_FALSE(e().Outputopen);
}

TEST_F(PageAssembly, TheHeaderHoldsSevenLines)
{
    for (int i = 0; i < 9; ++i)
        AddHeaderLine(PrintEngine(), "kop");
    // The header keeps at most 7 lines; the 8th and 9th are dropped.
    EXPECT_EQ(e().PageHeaderLines.size(), 7u);
    ClearPageHeader(PrintEngine());
    EXPECT_TRUE(e().PageHeaderLines.empty());
    // Clearing the header also marks a page start due.
    EXPECT_TRUE(e().PageStartDue);
}

TEST_F(PageAssembly, ABufferOfAHundredFlushesItself)
{
    ASSERT_TRUE(OpenReport(PrintEngine()));
    // 99 pending lines stay buffered; the hundredth flushes them all.
    Lines(99);
    EXPECT_EQ(e().PendingLines.size(), 99u);
    Lines(1);
    EXPECT_TRUE(e().PendingLines.empty());
    CloseReport(PrintEngine());
}

} // namespace
