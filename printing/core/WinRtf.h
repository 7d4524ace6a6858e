#pragma once

#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The page-number field of the RTF page header (68 characters).
inline constexpr std::string_view RtfPageField =
    "{\\field{\\*\\fldinst {\\cgrid0  PAGE }}{\\fldrslt {\\lang1024\\cgrid0 1}}}";

// Text as RTF: '\', '{' and '}' escaped, bytes 0x80-0xFF as \'hh, bytes below 32 left out.
[[nodiscard]] std::string RtfEscape(std::string_view text);

// Writes report lines as an RTF document: every field a piece of a paragraph placed by a tab stop at its column,
// rules as struck-through tab gaps, shading as highlighting. Each piece goes to the sink as one line (the sink adds
// CR LF). Tested in tests/printing/core (golden bytes).
class TWinRtf
{
public:
    using Sink = std::function<void(const std::string& line)>;

    struct TTabInfo
    {
        bool empty = true;
        bool isCode = false;
        std::string text; // RTF
        int length = 0; // characters of the text as the line holds it (unescaped)
        int tabPos = 0;
        int startCol = 0;
        int endCol = 0;
        int align = 0; // 0 left, 1 right, 2 centred, 3 flowing on without a tab
        bool shaded = false;
        std::string piece;
        std::string tabDefs;
    };

    void SetSettings(const PrintSettings& settings);
    [[nodiscard]] const PrintSettings& Settings() const { return m_settings; }
    // The measures of the output and the page layout the document head needs.
    void SetLayout(const RtfMetrics& metrics, int headerLines, int topLines, bool landscape);
    void SetSink(Sink sink) { m_sink = std::move(sink); }

    bool StartDocument();
    void BeginLine();
    // Columns as in the line, counted from 1. align: 0 left, 1 right, 2 centred; fill fields pass fill = true.
    void AddField(std::string_view text, bool shaded, int align, int endCol, int startCol, bool fill = false);
    void AddStyleCode(char code);
    void EndLine();
    void SpacingLine();
    void PageBreak();
    void WriteHeader(const std::vector<std::string>& header, int topLines);
    void EndDocument();
    // A whole report line: its fields and codes, or the spacing paragraph.
    void RenderLine(const std::string& line);

    [[nodiscard]] std::string FontSizeTag(int halfPoints = 0) const;
    [[nodiscard]] std::string DashRun(int n, bool underlined) const;

private:
    void Write(const std::string& line);
    [[nodiscard]] int Margin() const;
    [[nodiscard]] std::string LevelCode(int size, std::int32_t bold, std::int32_t italic, std::int32_t underline) const;

    PrintSettings m_settings;
    RtfMetrics m_metrics;
    int m_headerLines = 0;
    int m_topLines = 0;
    bool m_landscape = false;
    bool m_paragraph = true;
    std::vector<TTabInfo> m_entries;
    Sink m_sink;
};
