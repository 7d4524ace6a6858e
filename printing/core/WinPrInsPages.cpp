/*
 * Lays out report text on pages and drives the output that receives it. Lines wait in
 * PendingLines, with SpacingLines counting spacing rows, until FlushPendingLines splits them over
 * pages, preferring to break at an empty line. StartPage writes the top blank lines and the
 * numbered page header, and EndPage asks the output for a new page and resets the page counters.
 * RunReport wraps a section between OpenReport and CloseReport, which create the output through
 * the host factory and then close or abort it; MaxopPagina throws unless OpenOutput has marked the
 * output open. Preview output receives only the lines and pictures of PreviewPage, and StartPage
 * sends RTF output no header lines.
 */
#include "printing/core/WinPrIns.h"

#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/wtAlg32.h"
#include "printing/core/ReportHost.h"
#include "printing/core/WinRtf.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Counts a line as text only if some byte is above the space code; blanks, tabs and control codes
// alone do not count, while bytes of 128 and up do.
bool LineHasText(const std::string& line)
{
    return std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

// Only a zero-length string counts as empty here, unlike LineHasText. When every pending line is
// empty the queue is cleared as a side effect, so a caller that gets false has nothing left to
// emit.
bool AnyPendingNotEmpty(TPrintEngine& e)
{
    const bool any =
        std::any_of(e.PendingLines.begin(), e.PendingLines.end(), [](const std::string& l) { return !l.empty(); });
    if (!any)
        e.PendingLines.clear();
    return any;
}

void SendLine(TPrintEngine& e, const std::string& line)
{
    if (e.OutputAborted)
        return;
    // In preview only the page whose PagesStarted equals PreviewPage is rendered; the other pages
    // are still counted and laid out, so the page breaks stay the same.
    if (e.PrintOutputKind == OutputPreview && e.PagesStarted != e.PreviewPage)
        return;
    StuurNaarOutput(e, line);
}

void Emit(TPrintEngine& e, int n)
{
    if (e.OutputAborted)
        return;
    n = std::min(n, static_cast<int>(e.PendingLines.size()));
    if (n > 0)
        e.PageHasText = true;
    for (int i = 0; i < n; ++i)
        SendLine(e, e.PendingLines[static_cast<std::size_t>(i)]);
    // Each spacing line costs a third of a line: with n = 6 and SpacingLines = 3, LinesUsed grows
    // by 6 - 2 = 4. LinesLeftOnPage gives the same two thirds back while the spacing is still
    // pending.
    e.LinesUsed += n - (2 * e.SpacingLines) / 3;
    e.SpacingLines = 0;
}

// An output that did not open, or whose document could not start, is dropped without closing: nothing it began
// is kept.
void DiscardOutput(TPrintEngine& e)
{
    e.Outputopen = false;
    if (e.Output)
        e.Output->Abort();
    e.Output.reset();
}

// Runs once for each page start that is due. RTF pages only reserve room for the top lines and the
// header. Other outputs get TopLines blank lines and then each header line, carrying the page
// number.
void StartPage(TPrintEngine& e)
{
    if (e.OutputAborted || !e.PageStartDue)
        return;
    e.PageStartDue = false;
    const int headerCount = static_cast<int>(e.PageHeaderLines.size());
    if (e.PrintOutputKind == OutputRtf) {
        e.LinesUsed = e.TopLines + headerCount;
        return;
    }
    ++e.PageNumber;
    ++e.PagesStarted;
    for (int i = 0; i < e.TopLines; ++i)
        SendLine(e, {});
    e.LinesUsed = e.TopLines;
    // The page number takes three columns, padded in front with blanks and cut to its first three
    // digits: 7 becomes two blanks and 7, and 1234 becomes 123.
    std::string number = std::to_string(e.PageNumber).substr(0, 3);
    number = Blanks(3 - static_cast<int>(number.size())) + number;
    for (int i = 0; i < headerCount; ++i) {
        std::string line = e.PageHeaderLines[static_cast<std::size_t>(i)];
        // Only the first "###" in each header line is replaced.
        const std::size_t at = line.find("###");
        if (at != std::string::npos)
            line.replace(at, 3, number);
        // The first line opens with the page-heading code and the last closes with the standard
        // code, so a one-line header gets both.
        if (i == 0)
            line.insert(0, 1, rc::PageHeading);
        if (i == headerCount - 1)
            line += rc::Standard;
        SendLine(e, line);
        ++e.LinesUsed;
    }
}

} // namespace

TPrintEngine::TPrintEngine() : RtfWriter(std::make_unique<TWinRtf>()) {}

TPrintEngine::~TPrintEngine() = default;

void AddHeaderLine(TPrintEngine& e, std::string_view text)
{
    // Lines past MaxHeaderLines are dropped silently. Each kept line takes the IndentText that is
    // current when it is added.
    if (static_cast<int>(e.PageHeaderLines.size()) >= MaxHeaderLines)
        return;
    e.PageHeaderLines.push_back(e.IndentText + FilterLine(text));
}

// Numbering restarts, so the next StartPage prints page 1, and a page start is due before the next
// text.
void ClearPageHeader(TPrintEngine& e)
{
    e.PageHeaderLines.clear();
    e.PageNumber = 0;
    e.PageStartDue = true;
}

void ClearPendingLines(TPrintEngine& e)
{
    e.PendingLines.clear();
    e.SpacingLines = 0;
}

// Floored at 0. Pending spacing lines add back two thirds of their count, matching what Emit
// charges.
int LinesLeftOnPage(TPrintEngine& e) { return std::max(0, MaxopPagina(e) - e.LinesUsed + (2 * e.SpacingLines) / 3); }

int FindBreakLine(TPrintEngine& e)
{
    const int f = LinesLeftOnPage(e);
    const int count = static_cast<int>(e.PendingLines.size());
    int result = 0;
    if (f < 15 && e.PageHasText) {
        result = 0;
    } else {
        const int low = f / 2 + 1;
        // The search keeps within the pending lines: beyond them there is nothing to break at.
        int n = std::min(f, count);
        const auto isEmpty = [&e](int k) { return k >= 1 && e.PendingLines[static_cast<std::size_t>(k - 1)].empty(); };
        while (n > low && !isEmpty(n))
            --n;
        result = isEmpty(n) ? n - 1 : f;
    }
    // A page without text must take something, or the flush loop would emit nothing on every pass;
    // it takes a full page minus the header.
    if (result == 0 && !e.PageHasText)
        result = MaxopPagina(e) - static_cast<int>(e.PageHeaderLines.size());
    return std::min(result, count);
}

void FlushPendingLines(TPrintEngine& e)
{
    // The pending lines are cleared on every exit, including the early returns and exceptions.
    ScopeExit clear([&e] { ClearPendingLines(e); });
    if (e.OutputAborted)
        return;
    // A queue of only empty lines starts no page.
    if (e.PageStartDue && AnyPendingNotEmpty(e))
        StartPage(e);
    const int headerCount = static_cast<int>(e.PageHeaderLines.size());
    // While the queue plus the header cannot fit on one page, one page's worth is broken off per
    // pass; the counter bounds this to 1000 pages.
    for (int guard = 0;
         guard < 1000 && !e.OutputAborted && MaxopPagina(e) < static_cast<int>(e.PendingLines.size()) + headerCount;
         ++guard) {
        const int n = FindBreakLine(e);
        Emit(e, n);
        e.PendingLines.erase(e.PendingLines.begin(), e.PendingLines.begin() + n);
        EndPage(e);
        if (!AnyPendingNotEmpty(e))
            break;
        StartPage(e);
    }
    if (e.OutputAborted)
        return;
    // Whatever is left is capped at MaxPendingLines.
    if (e.PendingLines.size() > static_cast<std::size_t>(MaxPendingLines))
        e.PendingLines.resize(MaxPendingLines);
    const int f = LinesLeftOnPage(e);
    const int count = static_cast<int>(e.PendingLines.size());
    bool overflows = false;
    // Lines beyond the space left are dropped if none of them has text. If any does, the block
    // moves to a new page, unless the current page is still empty, in which case it is emitted
    // here anyway.
    if (f < count) {
        for (int i = f; i < count && !overflows; ++i)
            overflows = LineHasText(e.PendingLines[static_cast<std::size_t>(i)]);
        if (!overflows)
            e.PendingLines.resize(static_cast<std::size_t>(f));
    }
    if (overflows && e.PageHasText) {
        EndPage(e);
        if (AnyPendingNotEmpty(e))
            StartPage(e);
    }
    Emit(e, static_cast<int>(e.PendingLines.size()));
}

void EndPage(TPrintEngine& e)
{
    // Preview outputs get no NewPage call, but every kind has its counters reset and the next page
    // start marked due. A PrinterError goes up to RunReport; any other failure aborts the output
    // and is only shown.
    if (e.Output && !e.OutputAborted && e.PrintOutputKind != OutputPreview) {
        try {
            e.Output->NewPage();
        } catch (const PrinterError&) {
            throw;
        } catch (const std::exception& ex) {
            AbortOutput(e);
            ShowErrorMessage(std::string("Fout bij het versturen van het rapport: ") + ex.what(), false);
        }
    }
    e.LinesUsed = 0;
    e.SpacingLines = 0;
    e.PageHasText = false;
    e.PageStartDue = true;
}

bool OpenReport(TPrintEngine& e)
{
    // Fails when a report is already open, when the output does not open, or when an RTF document
    // cannot start. In the last two cases the output is discarded, not closed.
    if (e.ReportOpen)
        return false;
    ClearPendingLines(e);
    if (!OpenOutput(e)) {
        DiscardOutput(e);
        return false;
    }
    e.PageNumber = 0;
    e.PagesStarted = 0;
    e.PageStartDue = true;
    e.PageHasText = false;
    if (e.PrintOutputKind == OutputRtf) {
        bool started = false;
        try {
            started = e.Output->StartDocument();
        } catch (const std::exception& ex) {
            ShowErrorMessage(std::string("Fout bij het versturen van het rapport: ") + ex.what(), false);
        }
        if (!started) {
            DiscardOutput(e);
            return false;
        }
    }
    e.LinesUsed = 0;
    e.SpacingLines = 0;
    e.ReportOpen = true;
    return true;
}

bool CloseReport(TPrintEngine& e)
{
    // ReportOpen is cleared however this ends. The result is true only when finishing succeeded,
    // the output was never aborted and it closed properly.
    ScopeExit closed([&e] { e.ReportOpen = false; });
    bool whole = true;
    try {
        if (e.PrintOutputKind == OutputPreview && e.PageHasText)
            EndPage(e);
        if (e.PrintOutputKind == OutputRtf && e.Output && !e.OutputAborted)
            e.Output->FinishDocument(e.PageHeaderLines, e.TopLines);
    } catch (const std::exception& ex) {
        whole = false;
        AbortOutput(e);
        ShowErrorMessage(std::string("Fout bij het versturen van het rapport: ") + ex.what(), false);
    }
    e.PageCountOfLastRun = e.PagesStarted;
    // Read before CloseOutput, which takes the output out of the engine.
    const bool aborted = e.OutputAborted;
    const bool closedWhole = CloseOutput(e);
    return whole && closedWhole && !aborted;
}

bool RunReport(TPrintEngine& e, const std::function<void()>& section)
{
    // If the section throws, the report is still closed before the exception goes on. A
    // PrinterError from anywhere inside aborts the output, is shown, clears ReportOpen and is
    // rethrown.
    try {
        if (!OpenReport(e))
            return false;
        bool whole = false;
        try {
            section();
        } catch (...) {
            CloseReport(e);
            throw;
        }
        whole = CloseReport(e);
        return whole;
    } catch (const PrinterError& ex) {
        if (e.Output)
            e.Output->Abort();
        e.OutputAborted = true;
        ShowMessageBox(ex.what(), TMsgDlgType::mtError, mbOK, 0);
        e.ReportOpen = false;
        throw;
    }
}

// --- The engine side of the outputs ---

bool OpenOutput(TPrintEngine& e)
{
    // Outputopen is set before the output is made and stays true even when none is made or it
    // fails to open; DiscardOutput and CloseOutput clear it.
    e.OutputAborted = false;
    e.Outputopen = true;
    if (const ReportHost& host = e.Host; host.MakeOutput)
        e.Output = host.MakeOutput(e);
    else
        e.Output = nullptr;
    bool opened = false;
    if (e.Output)
        opened = e.Output->Open(e);
    // Without an output, 3 lines are reserved at the bottom. At least one line always stays below
    // the header: LinesPerPage 66, BottomLines 2 and a reserve of 3 give 63.
    const int reserve = e.Output ? e.Output->BottomReserve() : 3;
    e.MaxLinesOnPage =
        std::max(e.LinesPerPage - std::max(e.BottomLines, reserve), static_cast<int>(e.PageHeaderLines.size()) + 1);
    return opened;
}

bool CloseOutput(TPrintEngine& e)
{
    e.Outputopen = false;
    if (!e.Output)
        return false;
    // The output leaves the engine first, so e.Output is null afterwards whatever happens. The
    // result is false without an output or after an abort.
    const std::unique_ptr<ReportOutput> output = std::move(e.Output);
    if (e.OutputAborted) {
        output->Abort();
        return false;
    }
    return output->Close();
}

void AbortOutput(TPrintEngine& e)
{
    e.OutputAborted = true;
    if (e.Output)
        e.Output->Abort();
}

int MaxopPagina(TPrintEngine& e)
{
    if (!e.Outputopen)
        throw std::logic_error("MaxopPagina aangeroepen terwijl Outputopen false is");
    return e.MaxLinesOnPage;
}

void StuurNaarOutput(TPrintEngine& e, const std::string& line)
{
    try {
        // LineSent runs for every line, even when there is no output. A PrinterError goes up; any
        // other error aborts the output and is only shown.
        if (e.Output && !e.OutputAborted)
            e.Output->RenderLine(line);
        if (const ReportHost& host = e.Host; host.LineSent)
            host.LineSent();
    } catch (const PrinterError&) {
        throw;
    } catch (const std::exception& ex) {
        AbortOutput(e);
        ShowErrorMessage(std::string("Fout bij het versturen van het rapport: ") + ex.what(), false);
    }
}

void DrawGraphic(TPrintEngine& e, int percentage, int y, const ReportPicture& picture, double scale)
{
    // RTF output draws no pictures. A negative y first flushes the pending text with a spacing
    // line, so the picture follows it. A scale of 0 counts as 1.
    if (!e.Output || e.OutputAborted || e.PrintOutputKind == OutputRtf)
        return;
    if (y < 0) {
        AddSpacingLine(e);
        FlushPendingLines(e);
    }
    if (e.PrintOutputKind == OutputPreview && e.PagesStarted != e.PreviewPage)
        return;
    try {
        e.Output->DrawPicture(percentage, y, picture, scale == 0 ? 1.0 : scale);
    } catch (const std::exception& ex) {
        AbortOutput(e);
        ShowErrorMessage(std::string("Fout bij het versturen van het rapport: ") + ex.what(), false);
    }
}

void WalkLine(const std::string& line, LineWalker& walker)
{
    // A line made of just FieldStart and FieldEnd is reported as spacing. Columns start at 1 and
    // advance on each byte of 32 or more outside fields. Alignment and shading codes hold for
    // every later field until changed.
    if (line.size() == 2 && line[0] == rc::FieldStart && line[1] == rc::FieldEnd) {
        walker.Spacing();
        return;
    }
    int column = 1;
    char align = rc::AlignLeft;
    bool shaded = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (static_cast<unsigned char>(c) >= 32) {
            ++column;
            continue;
        }
        switch (c) {
        case rc::AlignLeft:
        case rc::AlignCentre:
        case rc::AlignRight:
        case rc::Fill:
            align = c;
            break;
        case rc::ShadeOn:
            shaded = true;
            break;
        case rc::ShadeOff:
            shaded = false;
            break;
        case rc::Literal:
        case rc::FieldEnd:
            break;
        case rc::FieldStart: {
            std::string text;
            std::size_t j = i + 1;
            for (; j < line.size() && line[j] != rc::FieldEnd; ++j)
                if (static_cast<unsigned char>(line[j]) >= 32)
                    text += line[j];
            // A field covers columns column to last: text "xyz" starting at column 3 spans 3 to 5.
            // Control codes inside a field are dropped, and an unclosed field runs to the end of
            // the line.
            const int last = column + static_cast<int>(text.size()) - 1;
            walker.Field(text, column, last, shaded, align);
            column = last + 1;
            // i lands on FieldEnd, so the loop's increment steps past it.
            i = j;
            break;
        }
        default:
            walker.StyleCode(c);
            break;
        }
    }
    walker.EndOfLine();
}
