#pragma once

#include "printing/core/ReportHost.h"
#include "printing/core/ReportPicture.h"
#include "printing/core/WinPrInsSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The print engine: report lines in a character-cell model, their assembly into pages and the output they go to.
//
// A report line is a cp1252 text in which every byte of 32 and above takes one character column and bytes below 32
// are control codes (fields, alignment, shading, fonts). The builder composes lines through the operations below;
// the page assembly places them on pages and sends them to one ReportOutput (preview, printer, RTF file, PDF file).
// Tested in tests/printing/core.

class IPreviewWindow;
class TWinRtf;
class ReportOutput;
struct ReportRun;

// Control codes of a report line.
namespace rc {
inline constexpr char BoldSubHeading = 1;
inline constexpr char AlignLeft = 2;
inline constexpr char AlignCentre = 3;
inline constexpr char AlignRight = 4;
inline constexpr char Fill = 5;
inline constexpr char Heading2 = 6;
inline constexpr char FieldStart = 14;
inline constexpr char FieldEnd = 15;
inline constexpr char ShadeOn = 16;
inline constexpr char ShadeOff = 17;
inline constexpr char ItalicOn = 20;
inline constexpr char ItalicOff = 21;
inline constexpr char UnderlineOn = 22;
inline constexpr char UnderlineOff = 23;
inline constexpr char BoldOn = 24;
inline constexpr char BoldOff = 25;
// Our own: the next byte is outside text and prints as it stands ('_' is no field break, "###" no page number,
// '~' no column separator). Takes no column; every output ignores it.
inline constexpr char Literal = 26;
inline constexpr char Standard = 28;
inline constexpr char Heading1 = 29;
inline constexpr char SubHeading = 30;
inline constexpr char PageHeading = 31;
} // namespace rc

// Output kinds of PrintOutputKind.
inline constexpr int OutputPreview = 0;
inline constexpr int OutputPrinter = 2;
inline constexpr int OutputRtf = 4;
inline constexpr int OutputPdf = 5;

inline constexpr int MaxPendingLines = 100;
inline constexpr int MaxHeaderLines = 7;

// A printer failure while a report runs; RunReport shows it and raises it again.
class PrinterError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One of the six report fonts (plain description; the canvas output makes the QFont).
struct ReportFont
{
    std::string name = "Arial";
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Twips measures for the RTF writer, derived from the output's device metrics.
struct RtfMetrics
{
    int charWidth = 0;
    int lineHeight = 0;
    int leftOffset = 0;
    int topOffset = 0;
};

// What the report builder keeps between runs besides the lines: the settings the print dialog, the main window and
// the charts set, and the texts of the run. The chart-export folder and flag are set by the main window and the
// combined scenario chart once they exist; until then they keep their defaults.
struct TReportBuilderState
{
    std::uint8_t CurrentFormSection = 1;
    std::int32_t StoredFormSection = 1;
    std::string ScenarioSelection;
    bool ConclusionsOnly = false;
    std::string FirstDyingText = " ? ";
    std::string SurvivorTerm = " ? ";
    bool ChartInConclusionsFlag = false;
    std::string TextsFolder; // cp1252 path ending in a separator, or empty for the working folder
    std::string ChartExportFileName = "ChartExport.bmp";
};

// All state of the engine, a page writer: the layout its settings give, the builder's state and host it was given,
// and the pages and output of the run on it. The program makes one for every run and the preview one for the pages
// it shows (TProgramPrinting in printing/ProgramPrinting.h); tests make their own. Every routine below takes it.
struct TPrintEngine
{
    TPrintEngine();
    ~TPrintEngine();
    TPrintEngine(const TPrintEngine&) = delete;
    TPrintEngine& operator=(const TPrintEngine&) = delete;

    // Layout in character columns.
    int LineWidth = 75;
    int AmountColumn1 = 41;
    int AmountColumn2 = 53;
    int AmountColumn3 = 65;
    int AmountWidth = 11;

    // The print settings the engine prints with: whoever prints gives them (the defaults until then).
    PrintSettings Settings = DefaultPrintSettings();
    // Filled from the print settings (WinPrinterCalc).
    std::string IndentText;
    bool ZeroBlank = false;
    bool CurrencySigns = true;
    int CurrencyKind = 1;
    std::array<std::string, 7> CurrencySymbols{"", "\x80", "\x83", "$", "\xA3", "\xA5", "\xA4"};
    std::string NihilText = "NIHIL";
    char RuleChar = '~';
    char LineChar = '-';
    bool SubHeadingCapitals = false;
    bool SubHeadingRight = true;
    int LeftMargin = 8;
    int TopLines = 2;
    int BottomLines = 0;
    bool UseReportMargins = false;
    bool Wysiwyg = true;
    int ShadeLevel = 224;
    int RuleStyle = 1;
    ReportFont StandardFont{"Arial", 10, false, false, false};
    ReportFont Heading1Font{"Arial", 10, true, false, false};
    ReportFont Heading2Font{"Arial", 10, false, true, true};
    ReportFont SubHeadingFont{"Arial", 12, true, true, false};
    ReportFont PageHeadingFont{"Arial", 10, false, true, false};
    ReportFont BoldSubHeadingFont{"Arial", 14, true, false, false};
    std::string ConfiguredFont = "Arial"; // HetFont as configured, for the font check

    // Page assembly.
    std::vector<std::string> PendingLines;
    int SpacingLines = 0;
    std::vector<std::string> PageHeaderLines;
    int PageNumber = 0;
    int PagesStarted = 0;
    bool PageStartDue = true;
    bool PageHasText = false;
    int LinesUsed = 0;
    bool ReportOpen = false;
    int PreviewPage = -1;
    int PageCountOfLastRun = 1;

    // Output.
    int PrintOutputKind = OutputPrinter;
    std::string OutputFileName; // cp1252 path
    // The file the user asked for, when OutputFileName is a temporary beside it: the one messages name.
    std::string ReportFileName;
    std::string ChosenPrinter; // the printer chosen for this run; empty: the default printer
    // The page the preview and the editor output use with Wysiwyg (the printer last printed on); none: the standard
    // page. A run on a printer with Wysiwyg passes its page to PrinterPagePrinted, which the program keeps.
    std::optional<PrinterPage> KnownPrinterPage;
    std::function<void(const PrinterPage&)> PrinterPagePrinted;
    bool Outputopen = false;
    bool OutputAborted = false;
    int LinesPerPage = 0;
    int MaxLinesOnPage = 0;
    double PreviewScale = 100.0;
    int PreviewScaleInt = 100;
    // The window the preview output draws into (printing/ReportCanvasQt.h); the core only carries it.
    IPreviewWindow* PreviewWindow = nullptr;
    double CharWidth = 0; // device pixels per character column
    int LineHeight = 0; // device pixels per report line
    int Leading = 0;
    RtfMetrics Rtf;
    std::unique_ptr<TWinRtf> RtfWriter;
    std::unique_ptr<ReportOutput> Output;
    // What the report run on this engine prints, for the length of the run (printing/core/TmAfdruk.h).
    const ReportRun* Run = nullptr;
    // The report builder's settings and texts: the program's, given to the writer for a run and taken back after it.
    TReportBuilderState Builder;
    // How the program shows its reports; empty in the core's own tests.
    ReportHost Host;
};

// What every output offers the page assembly. Open and the line calls may throw; the assembly catches.
class ReportOutput
{
public:
    virtual ~ReportOutput() = default;
    // Opens the output and sets the engine's LinesPerPage. False when it failed (the message has been shown).
    virtual bool Open(TPrintEngine& engine) = 0;
    virtual void RenderLine(const std::string& line) = 0;
    // The end of a page: a new printer page, "\page" in RTF; nothing on the preview.
    virtual void NewPage() {}
    // RTF only: the document head and, at the close, the page header and the end.
    virtual bool StartDocument() { return true; }
    virtual void FinishDocument(const std::vector<std::string>& /*header*/, int /*topLines*/) {}
    virtual void Abort() {}
    // Ends the output; true when it is whole (job ended, file in place).
    virtual bool Close() = 0;
    // Lines at the foot kept free besides BottomLines.
    [[nodiscard]] virtual int BottomReserve() const { return 3; }
    // Canvas outputs: draws a picture stretched into a rectangle at y (-1: the current line), x at the percentage of
    // the free width; the pen stays where it is.
    virtual void DrawPicture(int /*percentage*/, int /*y*/, const ReportPicture& /*picture*/, double /*scale*/) {}
};

// --- Report lines ---

// Number of characters of code 32 and above.
[[nodiscard]] int Vis(std::string_view text);
[[nodiscard]] std::string Blanks(int n);
// Outside text (a case, a file) as line text that prints as typed: '_' no field break, "###" no page number,
// '~' no column separator; bytes below 32 become blanks. The builder passes every case text through it.
[[nodiscard]] std::string LiteralText(std::string_view text);
// The normal form of a line: all visible text in fields, '_' as field break, style codes copied out of fields.
[[nodiscard]] std::string FilterLine(std::string_view text);

[[nodiscard]] std::string LeftField(std::string_view text, int width);
[[nodiscard]] std::string RightField(std::string_view text, int width);
[[nodiscard]] std::string AmountField(TPrintEngine& e, std::int64_t amount);
[[nodiscard]] std::string FormatRealField(TPrintEngine& e, int width, int decimals, bool blankIfZero, double value);
[[nodiscard]] std::string ShadedField(std::string_view text, int width);
[[nodiscard]] std::string ColumnSpecLeft(int first, int width);
[[nodiscard]] std::string ColumnSpecRight(int first, int width);
[[nodiscard]] std::string FullWidthRule(TPrintEngine& e);
[[nodiscard]] std::string YesNoText(bool flag);
[[nodiscard]] std::string CurrencySymbol(TPrintEngine& e, int kind);
[[nodiscard]] std::string LabelAndRightText(TPrintEngine& e, std::string_view label, std::string_view text, int column);

void AddReportLine(TPrintEngine& e, std::string_view text);
void AddEmptyLine(TPrintEngine& e);
void AddSpacingLine(TPrintEngine& e);
void AddLabelAmount(TPrintEngine& e, std::string_view label, int column, std::int64_t amount);
void AddLabelTwoAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2);
void AddLabelThreeAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2,
                          std::int64_t a3);
void AddLabelFourAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2,
                         std::int64_t a3, std::int64_t a4);
void AddLabelAmountNonZero(TPrintEngine& e, std::string_view label, int column, std::int64_t amount);
void AddLabelAmountOrNihil(TPrintEngine& e, std::string_view label, int column, std::int64_t amount);
void AddLabelShadedAmount(TPrintEngine& e, std::string_view label, int column, std::int64_t amount);
void AddAmountAt(TPrintEngine& e, int column, std::int64_t amount);
void AddTextAt(TPrintEngine& e, int column, std::string_view text);
void AddLabelText(TPrintEngine& e, std::string_view label, std::string_view text, int column);
void AddLabelTwoTexts(TPrintEngine& e, std::string_view label, std::string_view text1, int column,
                      std::string_view text2);
void AddSignRule(TPrintEngine& e, int column, char sign);
void AddPlusRule(TPrintEngine& e, int column);
void AddMinusRule(TPrintEngine& e, int column);
void AddRuleLine(TPrintEngine& e, int column);
void AddColumnsLine(TPrintEngine& e, std::string_view texts, std::string_view layout);
void AddHeading(TPrintEngine& e, std::string_view text);
void AddUnderlinedHeading(TPrintEngine& e, std::string_view text);
void AddSubHeading(TPrintEngine& e, std::string_view name);

// --- Page assembly ---

void AddHeaderLine(TPrintEngine& e, std::string_view text);
void ClearPageHeader(TPrintEngine& e);
void ClearPendingLines(TPrintEngine& e);
void FlushPendingLines(TPrintEngine& e);
void EndPage(TPrintEngine& e);
[[nodiscard]] int LinesLeftOnPage(TPrintEngine& e);
// How many pending lines go on the current page (never more than are pending).
[[nodiscard]] int FindBreakLine(TPrintEngine& e);
[[nodiscard]] bool OpenReport(TPrintEngine& e);
// Finishes the run and closes the output; true when the output is whole.
bool CloseReport(TPrintEngine& e);
// Runs one report section on the current output. True when the run reached its output whole: opened, not
// aborted, closed, the file in place. A PrinterError is shown and raised again; other exceptions pass through.
bool RunReport(TPrintEngine& e, const std::function<void()>& section);

// --- Output (the engine side) ---

[[nodiscard]] bool OpenOutput(TPrintEngine& e);
bool CloseOutput(TPrintEngine& e);
void AbortOutput(TPrintEngine& e);
// MaxLinesOnPage; throws std::logic_error when no output is open.
[[nodiscard]] int MaxopPagina(TPrintEngine& e);
// Renders one line; a failure aborts the output for the rest of the run and is shown.
void StuurNaarOutput(TPrintEngine& e, const std::string& line);
// Draws a picture on the canvas of the current output (nothing on RTF). y -1: after a spacing line, at the current
// line; the preview draws it only on the page it shows. Scale 0 counts as 1.
void DrawGraphic(TPrintEngine& e, int percentage, int y, const ReportPicture& picture, double scale);

// A walk of a rendered line, shared by every output: spacing line, fields with their columns, style codes.
struct LineWalker
{
    virtual ~LineWalker() = default;
    virtual void Spacing() = 0;
    // Field of visible text over columns first..last (1-based, counting the indent).
    virtual void Field(const std::string& text, int first, int last, bool shaded, char align) = 0;
    virtual void StyleCode(char code) = 0;
    virtual void EndOfLine() = 0;
};
void WalkLine(const std::string& line, LineWalker& walker);
