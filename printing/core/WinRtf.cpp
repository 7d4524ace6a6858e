/*
 * Turns report lines into an RTF document that goes to a sink one string at a time. StartDocument
 * writes the font and colour tables and the page margins, and WriteHeader writes the page header.
 * After that, each RenderLine walks one line into entries: a field (AddField) or a style code
 * (AddStyleCode). EndLine turns those entries into tab stops and pieces of a single paragraph, and
 * EndDocument closes the group that StartDocument opened. SetSettings and SetLayout must be called
 * before StartDocument, because sizes, shading and margins are read from them. m_paragraph carries
 * over from AddField to EndLine whether the line still needs its own closing \par.
 */
#include "printing/core/WinRtf.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Counts every entry of one line, style codes included; adding the 66th throws.
constexpr std::size_t kMaxEntries = 65;

// Trims spaces only, not tabs. A text that is empty or all spaces gives the empty string.
std::string TrimBlanks(std::string_view t)
{
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = t.find_last_not_of(' ');
    return std::string(t.substr(first, last - first + 1));
}

// True when t holds n copies of c in a row; for example, n = 43 with '-' marks a full-width rule.
bool HoldsRun(std::string_view t, char c, std::size_t n) { return t.find(std::string(n, c)) != std::string_view::npos; }

// RTF sizes are half points; computed wide so that no size can overflow.
std::int64_t HalfPoints(std::int64_t points) { return 2 * points; }

} // namespace

std::string RtfEscape(std::string_view text)
{
    // Each byte from 0x80 up is written as two lowercase hex digits, so byte 0xE9 becomes \'e9.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32)
            continue;
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
        } else if (b >= 0x80) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

void TWinRtf::SetSettings(const PrintSettings& settings) { m_settings = settings; }

void TWinRtf::SetLayout(const RtfMetrics& metrics, int headerLines, int topLines, bool landscape)
{
    m_metrics = metrics;
    m_headerLines = headerLines;
    m_topLines = topLines;
    m_landscape = landscape;
}

int TWinRtf::Margin() const { return EffectiveLeftMargin(m_settings); }

void TWinRtf::Write(const std::string& line)
{
    // With no sink set, the output is dropped without an error.
    if (m_sink)
        m_sink(line);
}

std::string TWinRtf::FontSizeTag(int halfPoints) const
{
    // halfPoints 0 stands for the standard size. StandaardGr 11 gives \fs22, and StandaardGr 0 or
    // below counts as 10 and gives \fs20.
    const std::int64_t size = halfPoints != 0 ? halfPoints : HalfPoints(EffectiveSize(m_settings.StandaardGr, 10));
    return "\\fs" + std::to_string(size);
}

std::string TWinRtf::DashRun(int n, bool underlined) const
{
    std::string dashes;
    // Writes n + 1 dashes, so a 6-character field (n = 5) gets 6. A negative n writes none, and
    // the loop stops at 1000.
    for (int i = 0; i < n + 1 && i < 1000; ++i)
        dashes += "\\endash";
    if (underlined)
        return "{\\ul\\f3" + FontSizeTag() + " " + dashes + "  \\f3\\ulnone}";
    return "{\\f3" + FontSizeTag() + " " + dashes + "}";
}

std::string TWinRtf::LevelCode(int size, std::int32_t bold, std::int32_t italic, std::int32_t underline) const
{
    std::string code = "\\fs" + std::to_string(HalfPoints(size));
    if (bold != 0)
        code += "\\b";
    if (italic != 0)
        code += "\\i";
    if (underline != 0)
        code += "\\ul";
    return code + " ";
}

bool TWinRtf::StartDocument()
{
    m_paragraph = true;
    // Font 0 is the settings font, escaped. Font 3 is the one the dash runs use.
    Write("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\ " + RtfEscape(m_settings.HetFont) +
          ";}{\\f1\\fswiss MS Sans Serif;}");
    Write("{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\froman\\fcharset0\\fprq2 Times New Roman;}}");
    // Colour 1 is black, and colours 2 to 4 are the greys that EndLine picks by the shading
    // setting.
    Write("{\\colortbl;\\red0\\green0\\blue0;\\red240\\green240\\blue240;\\red224\\green224\\blue224;"
          "\\red192\\green192\\blue192;}");
    // For example, margin 8 times charWidth 120 plus leftOffset 0 gives a left margin of 960. The
    // right margin is the same value but at most 1800, so a left margin of 2400 gives a right
    // margin of 1800.
    const long long left = static_cast<long long>(Margin()) * m_metrics.charWidth + m_metrics.leftOffset;
    // The body starts below the header and top lines. The bottom margin is topOffset alone.
    const long long top = static_cast<long long>(m_headerLines + m_topLines) * m_metrics.lineHeight;
    std::string page = m_landscape ? "\\paperw16834\\paperh11909\\landscape" : "\\paperw11909\\paperh16834";
    page += "\\margl" + std::to_string(left) + "\\margr" + std::to_string(std::min(left, 1800LL)) + "\\margt" +
            std::to_string(top + m_metrics.topOffset) + "\\margb" + std::to_string(m_metrics.topOffset) +
            "\\deflang1033\\pard\\plain\\f0" + FontSizeTag();
    Write(page);
    return true;
}

void TWinRtf::BeginLine() { m_entries.clear(); }

void TWinRtf::AddField(std::string_view text, bool shaded, int align, int endCol, int startCol, bool fill)
{
    TTabInfo entry;
    const int margin = Margin();
    // Turns a line column counted from 1 into a column counted from 0 inside the margin. With
    // margin 8, column 12 becomes 3.
    entry.startCol = startCol - margin - 1;
    entry.endCol = endCol - margin - 1;
    // When the shading setting is 0, no field is shaded.
    entry.shaded = shaded && EffectiveShading(m_settings) != 0;
    entry.align = align;
    const std::string trimmed = TrimBlanks(text);
    bool generated = false;
    if (trimmed.empty()) {
        // A blank field is kept only when it is shaded and longer than 8 characters, so that it
        // prints as an empty highlighted box. Any other blank field stays empty and EndLine skips
        // it.
        if (entry.shaded && text.size() > 8) {
            entry.text = std::string(text);
            entry.length = static_cast<int>(text.size());
            entry.empty = false;
        }
    } else {
        entry.empty = false;
        entry.length = static_cast<int>(trimmed.size());
        const int n = entry.length - 1;
        // The 43-dash test comes first and needs no fill, so a full rule never becomes a dash run.
        // It is written as a bordered paragraph of its own.
        if (HoldsRun(trimmed, '-', 43)) {
            entry.text = "{\\pard\\brdrb\\brdrs\\brdrw15\\brsp20\\par}";
            // The bordered paragraph ends itself, so EndLine must not add \par to this line.
            m_paragraph = false;
            generated = true;
        } else if (fill && trimmed.find("---") != std::string::npos) {
            entry.text = DashRun(n, false);
            generated = true;
        } else if (fill && trimmed.find("~~") != std::string::npos) {
            generated = true;
            // LijnOnderGetal picks the form of the line under totals: 1 gives underlined dashes, 2
            // gives plain dashes, and any other value prints nothing.
            if (m_settings.LijnOnderGetal == 1)
                entry.text = DashRun(n, true);
            else if (m_settings.LijnOnderGetal == 2)
                entry.text = DashRun(n, false);
            else
                entry.empty = true;
        } else if (fill && HoldsRun(trimmed, '=', 25)) {
            entry.text = "{\\pard\\brdrb\\brdrth\\brdrw30\\brsp20\\par}";
            m_paragraph = false;
            generated = true;
        }
        if (!generated) {
            // Line text is escaped; the writer's own page field stands as it is.
            const std::size_t at = trimmed.find(RtfPageField);
            if (at == std::string::npos) {
                entry.text = RtfEscape(trimmed);
            } else {
                entry.text = RtfEscape(trimmed.substr(0, at)) + std::string(RtfPageField) +
                             RtfEscape(trimmed.substr(at + RtfPageField.size()));
            }
        }
    }
    // Fill fields are always right-aligned. A left-aligned field at column 0 flows on without a
    // tab.
    if (fill)
        entry.align = 1;
    else if (entry.align == 0 && entry.startCol == 0)
        entry.align = 3;
    int before = 0;
    if (generated) {
        before = 0;
        // For a generated rule, the width is the length of the RTF text. For plain text, it is the
        // length of the text in front of any page field.
        entry.length = static_cast<int>(entry.text.size());
    } else {
        const std::size_t at = trimmed.find(RtfPageField);
        before = at == std::string::npos ? entry.length : static_cast<int>(at);
    }
    // A text wider than its field widens it to the text's last column (not one beyond it, which would put a
    // field of exactly its width one column to the right of the others).
    entry.endCol = std::max(entry.endCol, entry.startCol + before - 1);
    // Right alignment places the tab stop at the field's end, centred alignment at the midpoint,
    // and left or flowing alignment at the start.
    switch (entry.align) {
    case 1:
        entry.tabPos = entry.endCol;
        break;
    case 2:
        entry.tabPos = (entry.startCol + entry.endCol) / 2;
        break;
    default:
        entry.tabPos = entry.startCol;
        break;
    }
    if (m_entries.size() >= kMaxEntries)
        throw std::out_of_range("Meer dan 65 velden in een regel");
    m_entries.push_back(std::move(entry));
}

void TWinRtf::AddStyleCode(char code)
{
    const PrintSettings& s = m_settings;
    std::string rtf;
    switch (code) {
    case 1:
        // The bold sub-heading size is SubKopGr plus kBoldSubHeadingExtra, so 12 gives 14 points,
        // written \fs28.
        rtf = "\\fs" + std::to_string(HalfPoints(EffectiveSize(s.SubKopGr, 12) + std::int64_t{kBoldSubHeadingExtra})) +
              "\\b ";
        break;
    case 6:
        rtf = LevelCode(EffectiveSize(s.Kop2Gr, 10), s.Kop2Vet, s.Kop2Cursief, s.Kop2Onderstreept);
        break;
    case 29:
        rtf = LevelCode(EffectiveSize(s.Kop1Gr, 10), s.Kop1Vet, s.Kop1Cursief, s.Kop1Onderstreept);
        break;
    case 30:
        rtf = LevelCode(EffectiveSize(s.SubKopGr, 12), s.SubKopVet, s.SubKopCursief, s.SubKopOnderstreept);
        break;
    case 31:
        rtf = LevelCode(EffectiveSize(s.PaginaKopGr, 10), s.PaginaKopVet, s.PaginaKopCursief, s.PaginaKopOnderstreept);
        break;
    case 28:
        rtf = FontSizeTag() + " ";
        break;
    case 20:
        rtf = "\\i ";
        break;
    case 21:
        rtf = "\\i0 ";
        break;
    case 24:
        rtf = "\\b ";
        break;
    case 25:
        rtf = "\\b0 ";
        break;
    default:
        // An unknown code adds no entry, so it does not count toward the 65.
        return;
    }
    TTabInfo entry;
    entry.empty = false;
    entry.isCode = true;
    entry.piece = rtf;
    if (m_entries.size() >= kMaxEntries)
        throw std::out_of_range("Meer dan 65 velden in een regel");
    m_entries.push_back(std::move(entry));
}

void TWinRtf::EndLine()
{
    // Shading 1 to 3 picks colour 2 to 4 of the table, from light to dark grey.
    const int h = EffectiveShading(m_settings) + 1;
    const std::string highlightOn = "{\\highlight" + std::to_string(h) + "\\cb" + std::to_string(h) + " ";
    const std::string highlightOff = "\\cb0}";
    const long long cw = m_metrics.charWidth;
    // Turns a column into a position in the output's units, for example column 3 times charWidth
    // 120 gives 360.
    const auto at = [cw](int column) { return std::to_string(column * cw); };
    std::string pending;
    int prev = 0;
    std::string tabDefs;
    std::string pieces;
    for (TTabInfo& e : m_entries) {
        if (e.isCode) {
            // A style code applies to the piece of the next field that has text. A later code
            // replaces an earlier one that is still waiting, and a code with no field after it is
            // dropped.
            pending = e.piece;
            continue;
        }
        if (e.empty)
            continue;
        // The rule's own RTF text is only used to pick this form: a right tab at tabPos, struck
        // through once for the thin rule, followed by \par.
        if (e.text.find("\\brdrs\\brdrw15") != std::string::npos) {
            e.tabDefs = "\\tqr\\tx" + at(e.tabPos);
            e.piece = "\\strike \\tab \\strike0 \\par";
        } else if (e.text.find("\\brdrth\\brdrw30") != std::string::npos) {
            e.tabDefs = "\\tqr\\tx" + at(e.tabPos);
            e.piece = "\\striked1 \\tab \\striked0 \\par";
        } else {
            int align = e.align;
            // A left-aligned field that starts right where the previous text ended flows on
            // without a tab.
            if (align == 0 && e.tabPos == prev)
                align = 3;
            const bool blank = TrimBlanks(e.text).empty();
            // A blank field that exactly fills its width is narrowed by one column.
            if (e.endCol - e.tabPos == e.length && blank)
                --e.endCol;
            // When the field is wider than its text, a right tab at endCol stretches the highlight
            // to the end of the field.
            const bool room = e.endCol - e.tabPos > e.length || (e.endCol - e.tabPos == e.length && blank);
            const bool dashRun = e.text.find("\\endash\\endash") != std::string::npos;
            switch (align) {
            case 0:
                if (e.shaded && room) {
                    e.tabDefs = "\\tx" + at(e.tabPos) + "\\tqr\\tx" + at(e.endCol);
                    e.piece = "\\tab " + pending + highlightOn + e.text + "\\tab" + highlightOff;
                } else if (e.shaded) {
                    e.tabDefs = "\\tx" + at(e.tabPos);
                    e.piece = "\\tab " + pending + highlightOn + e.text + highlightOff;
                } else {
                    e.tabDefs = "\\tx" + at(e.tabPos);
                    e.piece = "\\tab " + pending + e.text;
                }
                break;
            case 1:
                // When a shaded right-aligned field has a gap before it, a left tab at its start
                // opens the highlight there, so the whole field is shaded.
                if (e.shaded && prev < e.startCol) {
                    e.tabDefs = "\\tx" + at(e.startCol) + "\\tqr\\tx" + at(e.tabPos);
                    e.piece = "\\tab " + pending + highlightOn + "\\tab " + e.text + highlightOff;
                } else if (e.shaded) {
                    e.tabDefs = "\\tqr\\tx" + at(e.tabPos);
                    e.piece = highlightOn + "\\tab " + pending + e.text + highlightOff;
                } else if (e.tabPos <= 1) {
                    e.piece = e.text;
                } else if (!dashRun) {
                    e.tabDefs = "\\tqr\\tx" + at(e.tabPos);
                    e.piece = "\\tab " + pending + e.text;
                } else if (e.text.find("\\ul") == std::string::npos) {
                    e.tabDefs = "\\tx" + at(e.startCol) + "\\tqr\\tx" + at(e.tabPos);
                    e.piece = "\\tab \\strike \\tab \\strike0";
                } else {
                    e.tabDefs = "\\tx" + at(e.startCol) + "\\tqr\\tx" + at(e.tabPos);
                    e.piece = "\\tab \\striked1 \\tab \\striked0";
                }
                break;
            case 2:
                e.tabDefs = "\\tqc\\tx" + at(e.tabPos);
                e.piece = "\\tab " + pending + e.text;
                break;
            default:
                if (e.shaded && e.length >= 3 && room) {
                    e.tabDefs = "\\tqr\\tx" + at(e.endCol);
                    e.piece = pending + highlightOn + e.text + "\\tab" + highlightOff;
                } else if (e.shaded) {
                    e.piece = pending + highlightOn + e.text + highlightOff;
                } else {
                    e.piece = pending + e.text;
                }
                break;
            }
            pending.clear();
            // The column just past this text, which the next field's left-flow test uses.
            prev = e.startCol + e.length;
        }
        tabDefs += e.tabDefs;
        pieces += e.piece;
    }
    if (!tabDefs.empty())
        tabDefs += ' ';
    // A normal line is wrapped in a group with the standard size and its own \par. After a
    // bordered rule the group gets no \par, and the flag is set back for the next line.
    if (m_paragraph) {
        Write("{" + FontSizeTag() + " " + tabDefs + pieces + "\\par}");
    } else {
        Write("{" + tabDefs + pieces + "}");
        m_paragraph = true;
    }
}

void TWinRtf::SpacingLine()
{
    // Writes a blank paragraph at a third of the standard size, rounded down: 10 points gives
    // \fs20 / 3 = \fs6. The standard size is restored after it.
    Write("\\fs" + std::to_string(HalfPoints(EffectiveSize(m_settings.StandaardGr, 10)) / 3) + "  \\par" +
          FontSizeTag());
}

void TWinRtf::PageBreak() { Write("\\page"); }

void TWinRtf::WriteHeader(const std::vector<std::string>& header, int topLines)
{
    const PrintSettings& s = m_settings;
    std::string head = "{\\header\\f0\\fs" + std::to_string(HalfPoints(EffectiveSize(s.PaginaKopGr, 10)));
    if (s.PaginaKopVet != 0)
        head += "\\b";
    if (s.PaginaKopCursief != 0)
        head += "\\i";
    if (s.PaginaKopOnderstreept != 0)
        head += "\\ul";
    Write(head + " ");
    // Writes at least one blank header line, even when topLines is 0 or below.
    for (int i = 0; i < std::max(topLines, 1) && i < 1000; ++i)
        RenderLine({});
    for (std::string line : header) {
        // Only the first "###" of each header line becomes the page number field.
        const std::size_t at = line.find("###");
        if (at != std::string::npos)
            line.replace(at, 3, RtfPageField);
        RenderLine(line);
    }
    Write("}");
}

void TWinRtf::EndDocument() { Write("}"); }

void TWinRtf::RenderLine(const std::string& line)
{
    struct Walker final : LineWalker
    {
        explicit Walker(TWinRtf& rtf) : m_rtf(rtf) {}
        void Spacing() override { m_spacing = true; }
        void Field(const std::string& text, int first, int last, bool shaded, char align) override
        {
            if (text.find(RtfPageField) != std::string::npos) {
                // A field holding the page field is always right-aligned and never a fill field.
                m_rtf.AddField(text, shaded, 1, last - 65, first);
                return;
            }
            const int a = align == rc::AlignRight ? 1 : align == rc::AlignCentre ? 2 : 0;
            m_rtf.AddField(text, shaded, a, last, first, align == rc::Fill);
        }
        void StyleCode(char code) override { m_rtf.AddStyleCode(code); }
        void EndOfLine() override {}
        TWinRtf& m_rtf;
        bool m_spacing = false;
    };
    Walker walker(*this);
    BeginLine();
    WalkLine(line, walker);
    // A spacing line replaces any fields that were collected for it; those entries are dropped at
    // the next BeginLine.
    if (walker.m_spacing)
        SpacingLine();
    else
        EndLine();
}
