#pragma once

#include "printing/core/WinPrIns.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QFont;
class QThreadPool;
class QPrinter;
class TVynPdfWriter;

// Page geometry of an output: printer pixels, screen pixels (a 96 dpi picture, never the monitor) and twips.
struct TDeviceMetrics
{
    bool landscape = false;
    int resX = 600;
    int resY = 600;
    int offsetX = 100;
    int offsetY = 100;
    int pageWidth = 4687;
    int pageHeight = 6831;
    int screenResX = 96;
    int screenResY = 96;
    int digitWidth = 0; // printer pixels
    int screenLineHeight = 0; // text height + external leading
    int screenLeading = 0;
    int screenPageWidth = 0;
    int screenPageHeight = 0;
    int screenOffsetX = 0;
    int screenOffsetY = 0;
    int linesPerPage = 0;
    double screenCharWidth = 0;
    int lineHeight = 0; // printer pixels
    int leading = 0;
    RtfMetrics rtf;
};

// The metrics of the standard font on a printer (null or Wysiwyg off: 600 dpi and a page of 4687 x 6831 with
// offsets of 100). Printer data that cannot be read falls back to those defaults with the message that tells the
// user to untick "De papierafmetingen van de printer gebruiken".
[[nodiscard]] TDeviceMetrics DeviceMetrics(const TPrintEngine& engine, QPrinter* printer);
// The same for a printer's page; null: the defaults.
[[nodiscard]] TDeviceMetrics PageMetrics(const TPrintEngine& engine, const PrinterPage* page);
// The page of a printer: its resolution, printable area and orientation.
[[nodiscard]] PrinterPage PageOfPrinter(const QPrinter& printer);
// The page the preview and the editor output lay out by: with Wysiwyg the page of the printer last printed on
// (TPrintEngine::KnownPrinterPage), else or before any print null (the defaults). They ask no printer: a preview
// never starts the system's printing support.
[[nodiscard]] const PrinterPage* PreviewPage(const TPrintEngine& engine);

// The QFont of a report font.
[[nodiscard]] QFont MakeQFont(const ReportFont& font);
// Round half to even.
[[nodiscard]] int N(double value);

// Column geometry: N((c - 1) x CharWidth) + 1 and N(c x CharWidth).
[[nodiscard]] int ColumnStartX(int column, double charWidth);
[[nodiscard]] int ColumnEndX(int column, double charWidth);

// Where the text of a left, right or centred field is drawn, and the text drawn.
struct PlacedText
{
    int x = 0;
    std::string text;
};
[[nodiscard]] PlacedText PlaceText(const std::string& text, int first, int last, char align, double charWidth,
                                   const std::function<int(const std::string&)>& width);

// The fonts a report can use: the installed families and the names drawn by a metric-compatible substitute.
[[nodiscard]] QStringList PrinterFontList();
// Checks the font name against the list and picks a fallback when needed, with a warning (OK, Cancel) that names
// the font used; `configured` is the engine's configured font (TPrintEngine::ConfiguredFont), the first entry of the
// list replaces it when the list lacks it. False when the user cancels.
bool FontFallback(QStringList list, std::string& name, const std::string& configured);

// Applies a report font to the preview: the size scaled by the zoom (5 to 16 points); the zoom becomes the scale
// of the size actually used. Gives the size used.
int ApplyPreviewFontSize(TPrintEngine& engine, int size);

// The standard output of engine.PrintOutputKind (preview, printer, RTF, PDF); null for an unknown kind. A PDF outside
// a batch is written through `pdf`. The report core reaches it through the report host (printing/ReportHostQt.h).
[[nodiscard]] std::unique_ptr<ReportOutput> MakeStandardOutput(TPrintEngine& engine, TVynPdfWriter& pdf);

// Once the event loop is idle again (GUI thread), the free memory of every heap goes back to the system: after a PDF
// batch, and when a dialog that ran reports closes, so the next run does not land beside what it left. Many calls
// before that idle turn give one trim. The tops of the kept painting threads' heaps stay for the next batch; they go
// back as the threads end.
void GiveBackFreeMemoryWhenIdle();

// While the program is idle (GUI thread): the threads that paint the files of PDF batches are made, and each loads
// the fonts of `engine`'s reports and writes a page that goes nowhere, so the first batch is painted on warm threads.
// The threads are kept between batches and end, with their fonts and heaps, after some minutes without a batch.
// When they were prepared already, they are kept for those minutes from now.
void PreparePdfPainting(const TPrintEngine& engine);
// Whether the painting threads are there and prepared.
[[nodiscard]] bool PdfPaintingPrepared();
// How long the painting threads stay without a batch: kPdfPaintingKeptMs, shorter in tests; from now on, for threads
// waiting to end too.
inline constexpr int kPdfPaintingKeptMs = 5 * 60 * 1000;
void KeepPdfPaintingThreadsFor(int ms);

// While one lives (GUI thread), each PDF run composes its lines and asks its questions as always, and its file is
// then painted by one of the painting threads (PreparePdfPainting), so the files are written side by side and beside
// the composing. A run's success means only that it was composed; Finish waits for every file and puts it in place.
class TPdfBatch
{
public:
    TPdfBatch();
    // Files not finished are dropped.
    ~TPdfBatch();
    TPdfBatch(const TPdfBatch&) = delete;
    TPdfBatch& operator=(const TPdfBatch&) = delete;

    // Per output file name of the runs: whether the file is in place. A failure has been shown.
    std::map<std::string, bool> Finish();

    struct Job;
    void Start(std::unique_ptr<Job> job);

private:
    // The painting threads end, and their memory goes back.
    void EndPainting();

    TPdfBatch* m_previous;
    std::vector<std::unique_ptr<Job>> m_jobs;
    QThreadPool* m_threads = nullptr;
    std::unique_ptr<QThreadPool> m_ownThreads; // without an application object
};
