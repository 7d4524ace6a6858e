#pragma once

#include <QTextCharFormat>
#include <QTextFormat>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QColor;
class QTextDocument;

// The page of an RTF document in twips. Without \paper and \marg words: A4 as the program writes it, with the
// editor's right margin.
struct RtfPage
{
    int paperW = 11909;
    int paperH = 16834;
    int margL = 1800;
    int margR = 720;
    int margT = 1440;
    int margB = 1440;
    int headerY = 720; // top of the page header
    bool landscape = false;
};

// A rich-text document as the editor keeps it: the body, the page header (empty when the file has none), the
// page and the file's colour table, kept so that colour numbers survive a load and a save.
struct RtfContent
{
    RtfContent();
    ~RtfContent();
    RtfContent(RtfContent&&) noexcept;
    RtfContent& operator=(RtfContent&&) noexcept;

    std::unique_ptr<QTextDocument> body;
    std::unique_ptr<QTextDocument> header;
    RtfPage page;
    std::vector<QColor> colors; // index 0 is the automatic colour
};

// Character properties that QTextCharFormat has no place for.
inline constexpr int RtfDoubleStrike = QTextFormat::UserProperty + 1; // bool; shown as a single strike
inline constexpr int RtfPageNumber = QTextFormat::UserProperty + 2; // bool: the result of a PAGE field
inline constexpr int RtfBackIndex = QTextFormat::UserProperty + 3; // int: the colour number of the background

// Limits of the reader: a larger file, a deeper group nesting, more paragraphs or changes of format, a longer
// paragraph, or more \bin bytes than the file holds are refused. The document's own structure costs some
// microseconds per paragraph and per change of format, so those are bounded as well as the bytes
// (bench/RtfRead_bench reads the shapes at the limits). Reports are far smaller.
inline constexpr std::size_t RtfMaxBytes = 8u << 20;
inline constexpr int RtfMaxDepth = 200;
struct RtfLimits
{
    int paragraphs = 200'000; // paragraphs after the first, body and page header together
    int runs = 400'000; // pieces of text in one format
    // Characters in one paragraph: the editor lays out a paragraph whole, for seconds from about a million on.
    int paragraphChars = 100'000;
};

// Reads RTF into `content`: paragraphs with alignment, indents and tab stops (left, right, centred), fonts,
// sizes, bold, italic, underline, single and double strike, text colour, character background (\highlight or
// \cb), \page, the paper and margins, \'hh in the code page cp1252 and \uN; the \header group becomes the page
// header, its PAGE field marked. Unknown destinations are skipped. False with a Dutch message for text that is
// not RTF or breaks a limit; `content` is then left as it was. Tested in tests/printing/rtfeditor_test.cpp.
[[nodiscard]] bool ReadRtf(std::string_view rtf, RtfContent& content, std::string* error = nullptr,
                           const RtfLimits& limits = {});
// ReadRtf in two steps: whether the reader takes `rtf` (reading it without building a document, a fraction of the
// time), then the document of text it took, which cannot fail. The second step touches no widget and no layout, so
// it may run on a thread of its own; the documents then belong to that thread.
[[nodiscard]] bool RtfReadable(std::string_view rtf, std::string* error = nullptr, const RtfLimits& limits = {});
[[nodiscard]] RtfContent BuildReadableRtf(std::string_view rtf, const RtfLimits& limits = {});
// Where the first `bytes` or so of `rtf` end at a paragraph: just after a \par word, or the whole text when it holds
// none past `bytes`. Read alone, that much shows the document's first paragraphs as the whole does.
[[nodiscard]] std::size_t RtfParagraphPrefix(std::string_view rtf, std::size_t bytes);

// The document as RTF (ASCII; other characters as \'hh or \uN), laid out alike by other word processors:
// character background as \highlight with the colour numbers of the file it came from.
[[nodiscard]] std::string WriteRtf(const RtfContent& content);

// Whether the reader takes what WriteRtf makes of `content`, `writtenSize` bytes: its paragraphs, changes of format
// paragraph lengths and size; false with the limit it would pass ("meer dan 8 MB").
[[nodiscard]] bool RtfWithinLimits(const RtfContent& content, std::size_t writtenSize, std::string* error = nullptr,
                                   const RtfLimits& limits = {});

// A new empty content on A4.
[[nodiscard]] RtfContent EmptyRtfContent();

// A copy of `body` laid out on the pages of `content` (text width and height inside the margins).
[[nodiscard]] std::unique_ptr<QTextDocument> RtfPagedBody(const RtfContent& content, const QTextDocument& body);
// The pages of the body at its page size.
[[nodiscard]] int RtfPageCount(const RtfContent& content);

// Layout measures: twips to the document's units (pixels at 96 per inch).
[[nodiscard]] inline double TwipsToPixels(int twips) { return twips / 15.0; }
