/*
 * Reads RTF into two QTextDocuments, a body and a header, together with the page measures and the
 * colour table, and writes such content back as RTF. The Reader walks the bytes once: '{' and '}'
 * push and pop a State, control words are looked up in a compile-time hash table, and text goes to
 * a Flow that gathers characters into one insertText per run of the same format. ReadRtf runs the
 * Reader twice: first Count, with no document, to test the RtfLimits, then Run to build the
 * documents. The Writer emits paragraph properties only when they change, fonts by name, and
 * colours under the file's own numbers where it can. Further helpers check edited content against
 * the limits and clone the body onto pages.
 */
#include "printing/RtfReader.h"

#include "base/cp1252.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

RtfContent::RtfContent() = default;
RtfContent::~RtfContent() = default;
RtfContent::RtfContent(RtfContent&&) noexcept = default;
RtfContent& RtfContent::operator=(RtfContent&&) noexcept = default;

namespace {

// Letters past this count are read and dropped, so an overlong word matches no keyword.
constexpr int kMaxWordLength = 32;
constexpr int kMaxTwips = 63360; // 44 inches: larger measures are clamped
constexpr int kMaxTabs = 64;
constexpr std::size_t kMaxCachedFormats = 256; // character states whose format is kept
// The control words the reader acts on. Every word of a file is looked up, so by a hash of its letters.
enum class Kw : std::uint8_t {
    // Any word not in the table; it is ignored, unless its group began with \*, in which case the
    // group is skipped.
    Unknown,
    Skipped, // a destination whose text is not shown
    FontTbl,
    ColorTbl,
    Header,
    Field,
    FldInst,
    FldRslt,
    F,
    Red,
    Green,
    Blue,
    Par,
    Page,
    Tab,
    Line,
    Emdash,
    Endash,
    Bullet,
    Lquote,
    Rquote,
    Ldblquote,
    Rdblquote,
    U,
    Uc,
    Deff,
    Deftab,
    Plain,
    Pard,
    Fs,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Striked,
    Cf,
    Highlight,
    Ql,
    Qr,
    Qc,
    Qj,
    Tqr,
    Tqc,
    Tx,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    PaperW,
    PaperH,
    MargL,
    MargR,
    MargT,
    MargB,
    HeaderY,
    Landscape,
};

// One spelling of a control word; several spellings share one Kw.
struct KwName
{
    std::string_view name;
    Kw kw;
};

// Variants fold together: every underline style is a plain underline, \tqdec a right tab, \cb a
// highlight, and the section measures (the sxn words) the document's measures.
constexpr KwName kKeywords[] = {
    {"stylesheet", Kw::Skipped},
    {"info", Kw::Skipped},
    {"pict", Kw::Skipped},
    {"object", Kw::Skipped},
    {"footnote", Kw::Skipped},
    {"footer", Kw::Skipped},
    {"footerl", Kw::Skipped},
    {"footerr", Kw::Skipped},
    {"footerf", Kw::Skipped},
    {"headerl", Kw::Skipped},
    {"headerf", Kw::Skipped},
    {"listtable", Kw::Skipped},
    {"listoverridetable", Kw::Skipped},
    {"revtbl", Kw::Skipped},
    {"rsidtbl", Kw::Skipped},
    {"generator", Kw::Skipped},
    {"xmlnstbl", Kw::Skipped},
    {"themedata", Kw::Skipped},
    {"colorschememapping", Kw::Skipped},
    {"latentstyles", Kw::Skipped},
    {"datastore", Kw::Skipped},
    {"filetbl", Kw::Skipped},
    {"annotation", Kw::Skipped},
    {"atnid", Kw::Skipped},
    {"atnauthor", Kw::Skipped},
    {"bkmkstart", Kw::Skipped},
    {"bkmkend", Kw::Skipped},
    {"shp", Kw::Skipped},
    {"shpinst", Kw::Skipped},
    {"nonshppict", Kw::Skipped},
    {"mmathPr", Kw::Skipped},
    {"pgdsctbl", Kw::Skipped},
    {"userprops", Kw::Skipped},
    {"docvar", Kw::Skipped},
    {"template", Kw::Skipped},
    {"private", Kw::Skipped},
    {"xe", Kw::Skipped},
    {"tc", Kw::Skipped},
    {"txe", Kw::Skipped},
    {"objdata", Kw::Skipped},
    {"pn", Kw::Skipped},
    {"pntext", Kw::Skipped},
    {"listtext", Kw::Skipped},
    {"fldtype", Kw::Skipped},
    {"oldcprops", Kw::Skipped},
    {"oldpprops", Kw::Skipped},
    {"fonttbl", Kw::FontTbl},
    {"colortbl", Kw::ColorTbl},
    {"header", Kw::Header},
    {"headerr", Kw::Header},
    {"field", Kw::Field},
    {"fldinst", Kw::FldInst},
    {"fldrslt", Kw::FldRslt},
    {"f", Kw::F},
    {"red", Kw::Red},
    {"green", Kw::Green},
    {"blue", Kw::Blue},
    {"par", Kw::Par},
    {"page", Kw::Page},
    {"tab", Kw::Tab},
    {"line", Kw::Line},
    {"emdash", Kw::Emdash},
    {"endash", Kw::Endash},
    {"bullet", Kw::Bullet},
    {"lquote", Kw::Lquote},
    {"rquote", Kw::Rquote},
    {"ldblquote", Kw::Ldblquote},
    {"rdblquote", Kw::Rdblquote},
    {"u", Kw::U},
    {"uc", Kw::Uc},
    {"deff", Kw::Deff},
    {"deftab", Kw::Deftab},
    {"plain", Kw::Plain},
    {"pard", Kw::Pard},
    {"fs", Kw::Fs},
    {"b", Kw::B},
    {"i", Kw::I},
    {"ul", Kw::Ul},
    {"uld", Kw::Ul},
    {"uldb", Kw::Ul},
    {"uldash", Kw::Ul},
    {"uldashd", Kw::Ul},
    {"uldashdd", Kw::Ul},
    {"ulth", Kw::Ul},
    {"ulw", Kw::Ul},
    {"ulwave", Kw::Ul},
    {"ulhair", Kw::Ul},
    {"ulnone", Kw::UlNone},
    {"strike", Kw::Strike},
    {"striked", Kw::Striked},
    {"cf", Kw::Cf},
    {"highlight", Kw::Highlight},
    {"cb", Kw::Highlight},
    {"ql", Kw::Ql},
    {"qr", Kw::Qr},
    {"qc", Kw::Qc},
    {"qj", Kw::Qj},
    {"tqr", Kw::Tqr},
    {"tqdec", Kw::Tqr},
    {"tqc", Kw::Tqc},
    {"tx", Kw::Tx},
    {"li", Kw::Li},
    {"ri", Kw::Ri},
    {"fi", Kw::Fi},
    {"sb", Kw::Sb},
    {"sa", Kw::Sa},
    {"paperw", Kw::PaperW},
    {"pgwsxn", Kw::PaperW},
    {"paperh", Kw::PaperH},
    {"pghsxn", Kw::PaperH},
    {"margl", Kw::MargL},
    {"marglsxn", Kw::MargL},
    {"margr", Kw::MargR},
    {"margrsxn", Kw::MargR},
    {"margt", Kw::MargT},
    {"margtsxn", Kw::MargT},
    {"margb", Kw::MargB},
    {"margbsxn", Kw::MargB},
    {"headery", Kw::HeaderY},
    {"landscape", Kw::Landscape},
    {"lndscpsxn", Kw::Landscape},
};

constexpr std::size_t kKeywordSlots = 512; // a power of two, well over twice the words: short probes

// Folds the bytes by xor and multiply; constexpr so that the table below is built at compile time.
constexpr std::uint32_t KeywordHash(std::string_view w)
{
    std::uint32_t h = 2166136261u;
    for (const char ch : w)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

// Open addressing; slot value 0 is empty, otherwise the index into kKeywords plus one.
constexpr std::array<std::uint8_t, kKeywordSlots> KeywordTable()
{
    // A slot stores an index plus one in a byte, so the table must stay below 255 entries.
    static_assert(std::size(kKeywords) < 255);
    std::array<std::uint8_t, kKeywordSlots> table{};
    for (std::size_t i = 0; i < std::size(kKeywords); ++i) {
        // Linear probing: a taken slot passes the word on to the next one, wrapping at the end.
        std::size_t s = KeywordHash(kKeywords[i].name) & (kKeywordSlots - 1);
        while (table[s] != 0)
            s = (s + 1) & (kKeywordSlots - 1);
        table[s] = static_cast<std::uint8_t>(i + 1);
    }
    return table;
}

constexpr std::array<std::uint8_t, kKeywordSlots> kKeywordTable = KeywordTable();

// Probes from the word's hash until it finds the word or an empty slot; the table is mostly empty,
// so the loop always ends after a few slots.
Kw Keyword(std::string_view w)
{
    for (std::size_t s = KeywordHash(w) & (kKeywordSlots - 1);; s = (s + 1) & (kKeywordSlots - 1)) {
        const std::uint8_t slot = kKeywordTable[s];
        if (slot == 0)
            return Kw::Unknown;
        if (kKeywords[slot - 1].name == w)
            return kKeywords[slot - 1].kw;
    }
}

// Where text in the current group goes: into a flow, a table, a field's instruction, or nowhere.
enum class Dest { Body, Header, Skip, FontTable, ColorTable, FieldInst };

// The character properties a group carries. 24 half points is 12 points. Colour indices of 0 leave
// the document's own colour. pageField marks text inside the result of a PAGE field.
struct CharState
{
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool doubleStrike = false;
    int color = 0;
    int back = 0;
    bool pageField = false;
    bool operator==(const CharState&) const = default;
};

// Mixes the four numbers with the six flags packed into one int, bit by bit.
struct CharStateHash
{
    std::size_t operator()(const CharState& c) const noexcept
    {
        std::size_t h = std::hash<int>()(c.font);
        for (const int v : {c.halfPoints, c.color, c.back,
                            int(c.bold) | int(c.italic) << 1 | int(c.underline) << 2 | int(c.strike) << 3 |
                                int(c.doubleStrike) << 4 | int(c.pageField) << 5})
            h = h * 1000003u ^ std::hash<int>()(v);
        return h;
    }
};

// Paragraph properties in twips; nextTab holds the kind of the next \tx stop and is consumed by
// it.
struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // Whether the paragraphs of both states look alike (the kind of the next tab stop is no part of a paragraph).
    [[nodiscard]] bool SameFormat(const ParaState& o) const
    {
        return align == o.align && left == o.left && right == o.right && first == o.first && before == o.before &&
               after == o.after && tabs == o.tabs;
    }
};

struct State
{
    CharState c;
    ParaState p;
    Dest dest = Dest::Body;
    int uc = 1;
    int field = -1;
    bool ignorable = false; // the group began with \*
};

// One text flow (the body or the header) being filled. Text and the separators of the paragraphs after it wait in
// `buffer` and go in with one insertText while format and paragraph format stay the same: the document's own work
// per insertion and per block is what a large file costs.
struct Flow
{
    QTextDocument* doc = nullptr;
    QTextCursor cursor;
    QString buffer; // text and paragraph separators, all in bufferFormat
    qsizetype pending = 0; // characters in the buffer; only counted while the reader counts without a document
    // The format of the character before the cursor once the buffer is in: a paragraph separator takes it, as
    // QTextCursor::insertBlock gives a new block's separator the format of the character before it.
    QTextCharFormat bufferFormat;
    std::uint64_t bufferFormatId = 0; // the reader's number of bufferFormat: the same number, the same format
    bool needBlock = false; // a \par ended the last block; the next text opens one
    bool pageBreak = false; // the next paragraph starts a page
    bool hasText = false; // the current block holds text
    bool pieceOpen = false; // text came since the last piece of text ended

    int runs = 0; // pieces of text, one per paragraph and change of format
    int blocks = 0; // paragraphs begun after the first
    int chars = 0; // characters of the current paragraph

    // Counts one run for text added since the last piece ended; a piece with no text counts
    // nothing.
    void EndPiece()
    {
        if (pieceOpen)
            ++runs;
        pieceOpen = false;
    }
    // In counting mode nothing is inserted; only the counters reset.
    void Flush()
    {
        EndPiece();
        if (pending > 0 && doc != nullptr)
            cursor.insertText(buffer, bufferFormat);
        // The separator pending from \par is not added here: it waits in needBlock.
        buffer.resize(0); // keeps its capacity for the next piece
        pending = 0;
    }
    // The separator for a \par goes in only when text or another paragraph follows, so a file
    // ending in \par gets no empty last paragraph.
    void OpenBlock()
    {
        if (needBlock) {
            EndPiece();
            Add(QChar(QChar::ParagraphSeparator));
            ++blocks;
            chars = 0;
            needBlock = false;
            hasText = false;
        }
    }
    void Append(QChar ch, const QTextCharFormat& format, std::uint64_t formatId)
    {
        OpenBlock();
        // Comparing formats is dear; most characters come in the format of the one before.
        if (formatId != bufferFormatId) {
            // The same format under another number keeps the buffer going; an empty buffer needs
            // no flush.
            if (pending > 0 && format != bufferFormat)
                Flush();
            bufferFormat = format;
            bufferFormatId = formatId;
        }
        Add(ch);
        ++chars;
        hasText = true;
        pieceOpen = true;
    }
    // In counting mode the characters are counted, not stored.
    void Add(QChar ch)
    {
        if (doc != nullptr)
            buffer += ch;
        ++pending;
    }
    // `formatId` is the reader's number of `format`, as with character formats.
    void EndParagraph(const QTextBlockFormat& format, std::uint64_t formatId)
    {
        OpenBlock();
        EndPiece();
        const bool breakBefore = pageBreak;
        pageBreak = false;
        needBlock = true;
        // Same number and no page break: the block already has this format.
        if (blockFormatId == formatId && !breakBefore)
            return;
        QTextBlockFormat f = format;
        if (breakBefore)
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // A new block takes the format of the one before it: most paragraphs need no format of their own. The
        // blocks waiting in the buffer are made with the format they had; this one then gets its own.
        if (!blockFormatSet || f != blockFormat) {
            // Flushed first: setBlockFormat changes the block the cursor is in, which must hold
            // its own text before it changes.
            Flush();
            if (doc != nullptr)
                cursor.setBlockFormat(f);
            blockFormat = f;
            blockFormatSet = true;
        }
        // Number 0 after a page break, so the next paragraph compares its format in full, finds it
        // differs from the one with the break, and sets its own: the break does not carry over.
        blockFormatId = breakBefore ? 0 : formatId;
    }
    QTextBlockFormat blockFormat; // the format of the block the cursor is in
    bool blockFormatSet = false;
    std::uint64_t blockFormatId = 0; // the reader's number of blockFormat, 0 when it has none
};

// Takes long long so that any parsed parameter fits; for example Clamp(100000, 0, 63360) gives
// 63360.
int Clamp(long long v, int low, int high) { return static_cast<int>(std::clamp<long long>(v, low, high)); }

// Parses one RTF text, either counting only or building documents; an object is used for one call
// of Count or Run.
class Reader
{
public:
    // Keeps a view of the text, so the text must outlive the reader.
    Reader(std::string_view rtf, const RtfLimits& limits) : m_in(rtf), m_limits(limits) {}

    // Reads the text without building a document: what it counts decides over the limits before a document's
    // structure is paid for.
    bool Count(std::string& error)
    {
        if (!Opening(error) || !Parse(error))
            return false;
        Finish(m_body);
        Finish(m_header);
        return !OverLimits(error);
    }

    // On failure the partial documents stay in the reader and `out` is left as it was.
    bool Run(RtfContent& out, std::string& error)
    {
        if (!Opening(error))
            return false;
        m_out.body = std::make_unique<QTextDocument>();
        m_out.header = std::make_unique<QTextDocument>();
        m_body.doc = m_out.body.get();
        m_body.cursor = QTextCursor(m_out.body.get());
        m_header.doc = m_out.header.get();
        m_header.cursor = QTextCursor(m_out.header.get());
        // No undo step per insertion and one change signal for the whole read; the editor's undo starts empty with
        // the document as read.
        for (Flow* flow : {&m_body, &m_header}) {
            // Undo off and one edit block per document for the whole read, and so one change
            // signal.
            flow->doc->setUndoRedoEnabled(false);
            flow->cursor.beginEditBlock();
        }
        if (!Parse(error))
            return false;
        Finish(m_body);
        Finish(m_header);
        if (OverLimits(error))
            return false;
        for (Flow* flow : {&m_body, &m_header})
            flow->cursor.endEditBlock();
        // Index 0 always exists, so written colour numbers line up with the file's.
        if (m_colors.empty())
            m_colors.emplace_back();
        m_out.colors = m_colors;
        QTextOption option = m_out.body->defaultTextOption();
        // The default tab width comes from \deftab, 720 twips when the file gives none.
        option.setTabStopDistance(TwipsToPixels(m_defTab));
        m_out.body->setDefaultTextOption(option);
        m_out.header->setDefaultTextOption(option);
        QFont font = m_out.body->defaultFont();
        font.setFamily(FontName(m_defFont));
        // Twelve points, matching the 24 half points of a plain character state.
        font.setPointSizeF(12);
        m_out.body->setDefaultFont(font);
        m_out.header->setDefaultFont(font);
        m_out.body->setDocumentMargin(0);
        m_out.header->setDocumentMargin(0);
        // Only now: the margin is a change of the root frame's format, which undo would otherwise take back.
        m_out.body->setUndoRedoEnabled(true);
        m_out.header->setUndoRedoEnabled(true);
        out = std::move(m_out);
        return true;
    }

private:
    // Checks the size limit and that the text begins with "{\rtf"; a text under five bytes fails
    // the comparison.
    bool Opening(std::string& error) const
    {
        if (m_in.size() > RtfMaxBytes) {
            error = "Het RTF-bestand is te groot.";
            return false;
        }
        if (m_in.substr(0, 5) != "{\\rtf") {
            error = "Het bestand is geen RTF-bestand.";
            return false;
        }
        return true;
    }

    // Reads until the outermost group closes or the text ends, testing the limits after every
    // token so that an oversized file stops early.
    bool Parse(std::string& error)
    {
        while (m_pos < m_in.size()) {
            const char ch = m_in[m_pos];
            if (ch == '{') {
                ++m_pos;
                // The depth limit bounds the state stack.
                if (static_cast<int>(m_stack.size()) >= RtfMaxDepth) {
                    error = "Het RTF-bestand is te diep genest.";
                    return false;
                }
                m_stack.push_back(m_state);
                m_state.ignorable = false;
            } else if (ch == '}') {
                ++m_pos;
                // A '}' with nothing open ends reading as well.
                if (m_stack.empty())
                    return true; // the document's group ends; what follows is not read
                m_state = m_stack.back();
                m_stack.pop_back();
                // Returns as soon as the group opened by the first '{' closes.
                if (m_stack.empty())
                    return true;
            } else if (ch == '\\') {
                ++m_pos;
                if (!ControlWord(error))
                    return false;
            } else if (ch == '\r' || ch == '\n') {
                ++m_pos;
            } else {
                PlainText();
            }
            if (OverLimits(error))
                return false;
        }
        // Text after an unclosed group is still kept.
        return true; // a file cut short keeps what was read
    }

    // The bytes up to the next group, control word or line end. In the text of a paragraph they go in at once
    // in one format.
    void PlainText()
    {
        // While characters are being skipped, or in a table or field, bytes go one at a time
        // through Text, so that each skipped byte counts and tables see each byte.
        if (m_skip > 0 || (m_state.dest != Dest::Body && m_state.dest != Dest::Header)) {
            const char ch = m_in[m_pos++];
            Text(QChar(cp1252ToUnicode(static_cast<std::uint8_t>(ch))), ch);
            return;
        }
        Flow& flow = CurrentFlow();
        const QTextCharFormat* format = nullptr;
        for (; m_pos < m_in.size(); ++m_pos) {
            const char ch = m_in[m_pos];
            if (ch == '{' || ch == '}' || ch == '\\' || ch == '\r' || ch == '\n')
                break;
            const char32_t u = cp1252ToUnicode(static_cast<std::uint8_t>(ch));
            if (u < 0x20 && u != '\t')
                continue; // control characters are no text
            // Looked up once per stretch, since the character state cannot change inside one.
            if (format == nullptr)
                format = &Format(); // before m_formatId is read: it may renumber
            flow.Append(QChar(static_cast<char16_t>(u)), *format, m_formatId);
        }
    }

    // Tests the counters in this order, so the first limit exceeded chooses the message. chars
    // belongs to the current paragraph only, but the test runs after every token, so every
    // paragraph is checked while it is open.
    bool OverLimits(std::string& error) const
    {
        if (m_body.blocks + m_header.blocks > m_limits.paragraphs)
            error = "Het RTF-bestand heeft te veel alinea's.";
        else if (m_body.runs + m_header.runs > m_limits.runs)
            error = "Het RTF-bestand heeft te veel wisselingen van opmaak.";
        else if (std::max(m_body.chars, m_header.chars) > m_limits.paragraphChars)
            error = "Het RTF-bestand heeft een te lange alinea.";
        else
            return false;
        return true;
    }

    // Reads a control word with its optional numeric parameter. Example: "\fs24 " gives word "fs"
    // and parameter 24 and consumes the space; "\li-360" gives -360; "\b0" gives 0, turning bold
    // off.
    bool ControlWord(std::string& error)
    {
        if (m_pos >= m_in.size())
            return true;
        const char first = m_in[m_pos];
        // A backslash followed by anything but a letter is a control symbol.
        if (!IsLetter(first)) {
            ++m_pos;
            Symbol(first);
            return true;
        }
        const std::size_t start = m_pos;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos]) && m_pos - start < kMaxWordLength)
            ++m_pos;
        const std::string_view word = m_in.substr(start, m_pos - start);
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) // an overlong word is dropped whole
            ++m_pos;
        bool hasParam = false;
        long long param = 0;
        const std::size_t numStart = m_pos;
        // At most 11 characters, sign included, are parsed into the long long; further digits are
        // passed over, so a huge parameter cannot overflow.
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || IsDigit(m_in[m_pos]))) {
            std::size_t end = m_pos + 1;
            while (end < m_in.size() && IsDigit(m_in[end]) && end - numStart < 11)
                ++end;
            const char* b = m_in.data() + numStart;
            const auto [ptr, ec] = std::from_chars(b, m_in.data() + end, param);
            hasParam = ec == std::errc() && ptr != b;
            if (!hasParam)
                param = 0;
            m_pos = end;
            while (m_pos < m_in.size() && IsDigit(m_in[m_pos]))
                ++m_pos;
        }
        // One space ends the word and is not text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        // \bin is followed by this many raw bytes, which are jumped over unread; a count past the
        // end of the text is an error.
        if (word == "bin") {
            const long long n = std::max(0LL, param);
            if (static_cast<unsigned long long>(n) > m_in.size() - m_pos) {
                error = "Het RTF-bestand is beschadigd.";
                return false;
            }
            m_pos += static_cast<std::size_t>(n);
            return true;
        }
        Word(word, hasParam, param);
        return true;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Handles a backslash followed by a non-letter.
    void Symbol(char c)
    {
        switch (c) {
        // \' needs exactly two hex digits; otherwise the symbol is dropped and the bytes after it
        // are read as text.
        case '\'': {
            if (m_pos + 2 > m_in.size())
                return;
            int value = 0;
            const auto [ptr, ec] = std::from_chars(m_in.data() + m_pos, m_in.data() + m_pos + 2, value, 16);
            if (ec != std::errc() || ptr != m_in.data() + m_pos + 2)
                return;
            m_pos += 2;
            // The raw byte goes along too, for the tables and field instructions that collect
            // bytes.
            Text(QChar(cp1252ToUnicode(static_cast<std::uint8_t>(value))), static_cast<char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            Text(QChar::fromLatin1(c), c);
            return;
        case '~':
            Text(QChar(0x00A0), '\xA0');
            return;
        // A non-breaking hyphen in text, and a plain '-' in tables and field instructions.
        case '_':
            Text(QChar(0x2011), '-');
            return;
        // Marks the group as one whose unknown destination is skipped.
        case '*':
            m_state.ignorable = true;
            return;
        // A backslash before a line end counts as \par.
        case '\r':
        case '\n':
            Paragraph();
            return;
        default:
            return;
        }
    }

    // Applies one control word to the current state or output.
    void Word(std::string_view w, bool hasParam, long long param)
    {
        // A skipped group ignores every word, and groups nested inside inherit the Skip
        // destination from the copied state.
        if (m_state.dest == Dest::Skip)
            return;
        // A word without a parameter, or with one other than 0, turns its property on: "\b" and
        // "\b1" set bold, "\b0" clears it.
        const bool on = !hasParam || param != 0;
        CharState& c = m_state.c;
        ParaState& p = m_state.p;
        const Kw k = Keyword(w);
        // Destinations first, in any group; then an unknown ignorable destination; the tables take only their own
        // words.
        switch (k) {
        case Kw::FontTbl:
            m_state.dest = Dest::FontTable;
            return;
        case Kw::ColorTbl:
            m_state.dest = Dest::ColorTable;
            m_colorPending = false;
            return;
        case Kw::Header:
            m_state.dest = Dest::Header;
            m_sawHeader = true;
            return;
        case Kw::Field:
            // A new instruction per field; groups nested in this one inherit its index, so their
            // \fldinst and \fldrslt find it.
            m_fields.emplace_back();
            m_state.field = static_cast<int>(m_fields.size()) - 1;
            return;
        case Kw::FldInst:
            m_state.dest = Dest::FieldInst;
            return;
        case Kw::FldRslt:
            // Text of a PAGE field's result is marked, so the page number can be put in its place.
            if (m_state.field >= 0)
                c.pageField = IsPageField(m_fields[static_cast<std::size_t>(m_state.field)]);
            return;
        case Kw::Skipped:
            m_state.dest = Dest::Skip;
            return;
        default:
            break;
        }
        // The font table is exempt, so ignorable parts inside a font entry do not end the table.
        if (m_state.ignorable && m_state.dest != Dest::FontTable) {
            m_state.dest = Dest::Skip; // an unknown destination marked ignorable
            return;
        }
        if (m_state.dest == Dest::FontTable) {
            // The \f inside the font table chooses which entry the following name bytes fill.
            if (k == Kw::F)
                m_fontNumber = Clamp(param, -1, 1 << 20);
            return;
        }
        // Inside the colour table only \red, \green and \blue count; each marks the colour as set.
        if (m_state.dest == Dest::ColorTable) {
            const int v = Clamp(param, 0, 255);
            if (k == Kw::Red)
                m_color.setRed(v), m_colorPending = true;
            else if (k == Kw::Green)
                m_color.setGreen(v), m_colorPending = true;
            else if (k == Kw::Blue)
                m_color.setBlue(v), m_colorPending = true;
            return;
        }
        switch (k) {
        case Kw::Par:
            Paragraph();
            break;
        // An open paragraph with text is ended first; the break then goes to the paragraph that
        // follows.
        case Kw::Page: {
            Flow& f = CurrentFlow();
            if (f.hasText && !f.needBlock)
                Paragraph();
            f.pageBreak = true;
            break;
        }
        case Kw::Tab:
            Text(QChar::fromLatin1('\t'), '\t');
            break;
        case Kw::Line:
            Text(QChar(QChar::LineSeparator), '\n');
            break;
        case Kw::Emdash:
            Text(QChar(0x2014), '\x97');
            break;
        case Kw::Endash:
            Text(QChar(0x2013), '\x96');
            break;
        case Kw::Bullet:
            Text(QChar(0x2022), '\x95');
            break;
        case Kw::Lquote:
            Text(QChar(0x2018), '\x91');
            break;
        case Kw::Rquote:
            Text(QChar(0x2019), '\x92');
            break;
        case Kw::Ldblquote:
            Text(QChar(0x201C), '\x93');
            break;
        case Kw::Rdblquote:
            Text(QChar(0x201D), '\x94');
            break;
        case Kw::U: {
            long long v = param;
            if (v < 0)
                v += 65536;
            Text(QChar(static_cast<char16_t>(Clamp(v, 0, 65535))), '?');
            m_skip = m_state.uc;
            break;
        }
        case Kw::Uc:
            m_state.uc = Clamp(param, 0, 10);
            break;
        case Kw::Deff:
            m_defFont = Clamp(param, 0, 1 << 20);
            c.font = m_defFont;
            break;
        case Kw::Deftab:
            m_defTab = Clamp(param, 15, kMaxTwips);
            break;
        case Kw::Plain:
            c = CharState{};
            c.font = m_defFont;
            break;
        case Kw::Pard:
            p = ParaState{};
            break;
        case Kw::F:
            c.font = Clamp(param, 0, 1 << 20);
            break;
        case Kw::Fs:
            // \fs without a number returns to 24 half points.
            c.halfPoints = hasParam ? Clamp(param, 2, 3276) : 24;
            break;
        case Kw::B:
            c.bold = on;
            break;
        case Kw::I:
            c.italic = on;
            break;
        case Kw::Ul:
            c.underline = on;
            break;
        case Kw::UlNone:
            c.underline = false;
            break;
        case Kw::Strike:
            c.strike = on;
            break;
        case Kw::Striked:
            c.doubleStrike = on;
            break;
        case Kw::Cf:
            c.color = Clamp(param, 0, 1 << 16);
            break;
        case Kw::Highlight:
            c.back = Clamp(param, 0, 1 << 16);
            break;
        case Kw::Ql:
            p.align = Qt::AlignLeft;
            break;
        case Kw::Qr:
            p.align = Qt::AlignRight;
            break;
        case Kw::Qc:
            p.align = Qt::AlignHCenter;
            break;
        case Kw::Qj:
            p.align = Qt::AlignJustify;
            break;
        case Kw::Tqr:
            p.nextTab = QTextOption::RightTab;
            break;
        case Kw::Tqc:
            p.nextTab = QTextOption::CenterTab;
            break;
        // The stop takes the kind set by a \tqr or \tqc before it, and the kind falls back to left
        // afterwards. At most kMaxTabs stops are kept, though a \tx past that still resets the
        // kind.
        case Kw::Tx:
            if (p.tabs.size() < kMaxTabs)
                p.tabs.append(QTextOption::Tab(TwipsToPixels(Clamp(param, 0, kMaxTwips)), p.nextTab));
            p.nextTab = QTextOption::LeftTab;
            break;
        case Kw::Li:
            p.left = Clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Kw::Ri:
            p.right = Clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Kw::Fi:
            p.first = Clamp(param, -kMaxTwips, kMaxTwips);
            break;
        case Kw::Sb:
            p.before = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::Sa:
            p.after = Clamp(param, 0, kMaxTwips);
            break;
        // Paper sizes are at least 720 twips.
        case Kw::PaperW:
            m_out.page.paperW = Clamp(param, 720, kMaxTwips);
            break;
        case Kw::PaperH:
            m_out.page.paperH = Clamp(param, 720, kMaxTwips);
            break;
        case Kw::MargL:
            m_out.page.margL = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::MargR:
            m_out.page.margR = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::MargT:
            m_out.page.margT = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::MargB:
            m_out.page.margB = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::HeaderY:
            m_out.page.headerY = Clamp(param, 0, kMaxTwips);
            break;
        case Kw::Landscape:
            m_out.page.landscape = true;
            break;
        default:
            break;
        }
    }

    // True when, after leading spaces, the instruction starts with PAGE not followed by a letter:
    // " PAGE " is true, "PAGEREF x" is false.
    static bool IsPageField(const std::string& instruction)
    {
        std::size_t i = instruction.find_first_not_of(' ');
        if (i == std::string::npos)
            return false;
        const std::string_view rest = std::string_view(instruction).substr(i);
        return rest.substr(0, 4) == "PAGE" && (rest.size() == 4 || !IsLetter(rest[4]));
    }

    Flow& CurrentFlow() { return m_state.dest == Dest::Header ? m_header : m_body; }

    void Text(QChar ch, char byte)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        switch (m_state.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            // A font or colour entry changes, so every cached character format is rebuilt.
            m_formatsStale = true;
            // ';' ends an entry and drops trailing blanks; leading blanks are not stored, and a
            // name stops growing at 200 bytes.
            if (byte == ';') {
                std::string& name = m_fonts[m_fontNumber];
                while (!name.empty() && name.back() == ' ')
                    name.pop_back();
            } else if (m_fonts[m_fontNumber].size() < 200) {
                if (!(m_fonts[m_fontNumber].empty() && byte == ' '))
                    m_fonts[m_fontNumber] += byte;
            }
            return;
        case Dest::ColorTable:
            m_formatsStale = true;
            // An entry without any component is an invalid QColor, meaning the automatic colour;
            // at most 4096 entries are kept.
            if (byte == ';' && m_colors.size() < 4096) {
                m_colors.push_back(m_colorPending ? m_color : QColor());
                m_color = QColor(0, 0, 0);
                m_colorPending = false;
            }
            return;
        case Dest::FieldInst:
            if (m_state.field >= 0 && m_fields[static_cast<std::size_t>(m_state.field)].size() < 256)
                m_fields[static_cast<std::size_t>(m_state.field)] += byte;
            return;
        case Dest::Body:
        case Dest::Header:
            if (ch.unicode() < 0x20 && ch != QLatin1Char('\t'))
                return; // control characters are no text
            // The document ends a block at these: a paragraph separator is a paragraph, counted as one, and the
            // frame marks (noncharacters) are no text.
            if (ch == QChar::ParagraphSeparator) {
                Paragraph();
                return;
            }
            if (ch.unicode() == 0xFDD0 || ch.unicode() == 0xFDD1)
                return;
            const QTextCharFormat& format = Format(); // before m_formatId is read: it may renumber
            CurrentFlow().Append(ch, format, m_formatId);
            return;
        }
    }

    // Outside a flow a \par does nothing.
    void Paragraph()
    {
        if (m_state.dest != Dest::Body && m_state.dest != Dest::Header)
            return;
        const QTextBlockFormat& format = BlockFormat(); // before m_blockFormatId is read: it may renumber
        CurrentFlow().EndParagraph(format, m_blockFormatId);
    }

    // Gives Times New Roman for a number with no entry or a blank name; bytes are mapped from
    // cp1252.
    [[nodiscard]] QString FontName(int number) const
    {
        const auto it = m_fonts.find(number);
        // Trailing blanks go also when the entry lacks its ";", as the written table would lose them.
        const std::size_t end = it == m_fonts.end() ? std::string::npos : it->second.find_last_not_of(' ');
        if (end == std::string::npos)
            return QStringLiteral("Times New Roman");
        QString name;
        for (char ch : std::string_view(it->second).substr(0, end + 1))
            name += QChar(cp1252ToUnicode(static_cast<std::uint8_t>(ch)));
        return name;
    }

    // The format of the character state. Groups switch between a few states all the time ({\b vet} and back), so
    // each state's format is built once and keeps its number; the font and colour tables renew them all.
    [[nodiscard]] const QTextCharFormat& Format()
    {
        if (m_formatsStale) {
            m_formats.clear();
            m_formatsStale = false;
        } else if (m_formatState == m_state.c && m_formatId != 0) {
            return m_format;
        }
        auto it = m_formats.find(m_state.c);
        if (it == m_formats.end()) {
            if (m_formats.size() >= kMaxCachedFormats)
                m_formats.clear();
            it = m_formats.emplace(m_state.c, CachedFormat{BuildFormat(), ++m_lastFormatId}).first;
        }
        m_format = it->second.format;
        m_formatId = it->second.id;
        m_formatState = m_state.c;
        return m_format;
    }

    // Builds the QTextCharFormat for the current character state.
    [[nodiscard]] QTextCharFormat BuildFormat() const
    {
        const CharState& c = m_state.c;
        QTextCharFormat f;
        f.setFontFamilies({FontName(c.font)});
        f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike || c.doubleStrike);
        if (c.doubleStrike)
            f.setProperty(RtfDoubleStrike, true);
        // Index 0, a missing index or an automatic entry leaves the document's own colour.
        if (c.color > 0 && c.color < static_cast<int>(m_colors.size()) && m_colors[c.color].isValid())
            f.setForeground(m_colors[c.color]);
        if (c.back > 0 && c.back < static_cast<int>(m_colors.size()) && m_colors[c.back].isValid()) {
            f.setBackground(m_colors[c.back]);
            // The file's index is stored with the background, so the writer can give the same
            // colour the same number.
            f.setProperty(RtfBackIndex, c.back);
        }
        if (c.pageField)
            f.setProperty(RtfPageNumber, true);
        return f;
    }

    // The format of the paragraph state, numbered as character formats are; most paragraphs look like the one
    // before.
    [[nodiscard]] const QTextBlockFormat& BlockFormat()
    {
        if (m_blockFormatId == 0 || !m_state.p.SameFormat(m_blockFormatState)) {
            m_blockFormat = BuildBlockFormat();
            m_blockFormatState = m_state.p;
            m_blockFormatId = ++m_lastFormatId;
        }
        return m_blockFormat;
    }

    // Tabs are sorted by position with a stable sort, so stops at the same place keep their order.
    // Zero measures are left unset, so the format equals a default one.
    [[nodiscard]] QTextBlockFormat BuildBlockFormat() const
    {
        const ParaState& p = m_state.p;
        QTextBlockFormat f;
        f.setAlignment(p.align);
        QList<QTextOption::Tab> tabs = p.tabs;
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
        if (!tabs.isEmpty())
            f.setTabPositions(tabs);
        if (p.left != 0)
            f.setLeftMargin(TwipsToPixels(p.left));
        if (p.right != 0)
            f.setRightMargin(TwipsToPixels(p.right));
        if (p.first != 0)
            f.setTextIndent(TwipsToPixels(p.first));
        if (p.before != 0)
            f.setTopMargin(TwipsToPixels(p.before));
        if (p.after != 0)
            f.setBottomMargin(TwipsToPixels(p.after));
        return f;
    }

    // Ends a last paragraph that has text or a page break but no \par, then inserts what is
    // buffered.
    void Finish(Flow& flow)
    {
        if (!flow.needBlock && (flow.hasText || flow.pageBreak)) {
            const QTextBlockFormat& format = BlockFormat();
            flow.EndParagraph(format, m_blockFormatId);
        }
        flow.Flush();
    }

    std::string_view m_in;
    RtfLimits m_limits;
    std::size_t m_pos = 0;
    struct CachedFormat
    {
        QTextCharFormat format;
        std::uint64_t id = 0;
    };
    std::unordered_map<CharState, CachedFormat, CharStateHash> m_formats;
    bool m_formatsStale = false;
    std::uint64_t m_lastFormatId = 0;
    QTextCharFormat m_format; // the format of m_formatState, number m_formatId (0: none yet)
    CharState m_formatState;
    std::uint64_t m_formatId = 0;
    QTextBlockFormat m_blockFormat; // the format of m_blockFormatState, number m_blockFormatId (0: none yet)
    ParaState m_blockFormatState;
    std::uint64_t m_blockFormatId = 0;
    State m_state;
    std::vector<State> m_stack;
    RtfContent m_out;
    Flow m_body;
    Flow m_header;
    std::map<int, std::string> m_fonts;
    int m_fontNumber = 0;
    int m_defFont = 0;
    int m_defTab = 720;
    std::vector<QColor> m_colors;
    QColor m_color{0, 0, 0};
    bool m_colorPending = false;
    std::vector<std::string> m_fields;
    int m_skip = 0;
    bool m_sawHeader = false;
};

// The writer's tables: fonts by name, colours by value with the file's own numbers first.
class Writer
{
public:
    // The body's default family becomes font 0, which \deff0 names.
    explicit Writer(const RtfContent& content) : m_content(content)
    {
        m_colors = content.colors;
        if (m_colors.empty())
            m_colors.emplace_back();
        m_fonts.push_back(content.body ? content.body->defaultFont().family() : QStringLiteral("Times New Roman"));
    }

    // The header and body are built first because they add fonts and colours to the tables, which
    // are written ahead of them.
    std::string Run()
    {
        std::string header;
        if (m_content.header && !m_content.header->isEmpty())
            header = "{\\header" + Blocks(*m_content.header) + "}\r\n";
        const std::string body = m_content.body ? Blocks(*m_content.body) : std::string();
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720\r\n{\\fonttbl";
        for (std::size_t i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + std::to_string(i) + "\\fnil " + Escape(m_fonts[i]) + ";}";
        out += "}\r\n{\\colortbl";
        for (std::size_t i = 0; i < m_colors.size(); ++i) {
            const QColor& c = m_colors[i];
            // An automatic entry writes only ';'.
            if (i > 0 || c.isValid()) {
                if (c.isValid())
                    out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
                           std::to_string(c.blue());
            }
            out += ";";
        }
        out += "}\r\n";
        const RtfPage& p = m_content.page;
        out += "\\paperw" + std::to_string(p.paperW) + "\\paperh" + std::to_string(p.paperH) + "\\margl" +
               std::to_string(p.margL) + "\\margr" + std::to_string(p.margR) + "\\margt" + std::to_string(p.margT) +
               "\\margb" + std::to_string(p.margB) + "\\headery" + std::to_string(p.headerY) +
               (p.landscape ? "\\landscape" : "") + "\r\n";
        out += header + body + "}\r\n";
        return out;
    }

private:
    // Paragraph properties last until the next \\pard, so a paragraph formatted as the one before it starts
    // without them; text in the plain format needs no group. A saved file stays near the size of the one read.
    std::string Blocks(const QTextDocument& doc)
    {
        std::string out;
        std::string previous;
        // What \pard\plain leaves a character with, so text in exactly these codes follows without
        // a group.
        const std::string plainCodes = "\\f0\\fs24";
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat bf = block.blockFormat();
            if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                out += "\\page\r\n";
            std::string pard = "\\pard\\plain";
            const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
            if (a & Qt::AlignRight)
                pard += "\\qr";
            else if (a & Qt::AlignHCenter)
                pard += "\\qc";
            else if (a & Qt::AlignJustify)
                pard += "\\qj";
            Measure(pard, "\\li", bf.leftMargin());
            Measure(pard, "\\ri", bf.rightMargin());
            Measure(pard, "\\fi", bf.textIndent());
            Measure(pard, "\\sb", bf.topMargin());
            Measure(pard, "\\sa", bf.bottomMargin());
            for (const QTextOption::Tab& tab : bf.tabPositions()) {
                if (tab.type == QTextOption::RightTab || tab.type == QTextOption::DelimiterTab)
                    pard += "\\tqr";
                else if (tab.type == QTextOption::CenterTab)
                    pard += "\\tqc";
                pard += "\\tx" + std::to_string(Twips(tab.position));
            }
            // An unchanged \pard line is omitted: the previous paragraph's properties still hold.
            if (pard != previous) {
                out += pard + "\r\n";
                previous = std::move(pard);
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                const QTextCharFormat f = fragment.charFormat();
                const std::string codes = CharCodes(f, doc);
                const std::string text = Escape(fragment.text());
                // A page number is written as a PAGE field, with the text as its result.
                if (f.boolProperty(RtfPageNumber))
                    out += "{\\field{\\*\\fldinst PAGE }{\\fldrslt {" + codes + " " + text + "}}}";
                else if (codes == plainCodes && !text.empty() && text.front() != ' ')
                    out += text;
                else
                    out += "{" + codes + " " + text + "}";
                out += "\r\n";
            }
            out += "\\par\r\n";
        }
        return out;
    }

    // Fifteen twips per pixel, for example 24 pixels give 360 twips, clamped to the reader's
    // range.
    static int Twips(double pixels) { return Clamp(std::llround(pixels * 15.0), -kMaxTwips, kMaxTwips); }
    static void Measure(std::string& out, const char* word, double pixels)
    {
        const int t = Twips(pixels);
        if (t != 0)
            out += word + std::to_string(t);
    }

    // The codes are always written in full from the plain state; only set properties add words.
    std::string CharCodes(const QTextCharFormat& f, const QTextDocument& doc)
    {
        QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? doc.defaultFont().family() : families.front();
        std::string out = "\\f" + std::to_string(FontIndex(family));
        const double points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 12.0;
        out += "\\fs" + std::to_string(Clamp(std::llround(points * 2), 2, 3276));
        // DemiBold or heavier is written as bold, the only weight RTF has here.
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        // Double strike is written as \striked1 rather than \strike.
        if (f.boolProperty(RtfDoubleStrike))
            out += "\\striked1";
        else if (f.fontStrikeOut())
            out += "\\strike";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + std::to_string(ColorIndex(f.foreground().color(), -1));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const int hint = f.hasProperty(RtfBackIndex) ? f.intProperty(RtfBackIndex) : -1;
            out += "\\highlight" + std::to_string(ColorIndex(f.background().color(), hint));
        }
        return out;
    }

    // Looks a family up by name and adds it when missing; the index is its font number.
    int FontIndex(const QString& family)
    {
        const auto it = std::find(m_fonts.begin(), m_fonts.end(), family);
        if (it != m_fonts.end())
            return static_cast<int>(it - m_fonts.begin());
        m_fonts.push_back(family);
        return static_cast<int>(m_fonts.size()) - 1;
    }

    // The file's own index for the colour is tried first, so duplicate entries in the table keep
    // their numbers. Then the first match from 1 on is used, and otherwise the colour is added.
    // Index 0 is never returned.
    int ColorIndex(const QColor& color, int hint)
    {
        const QRgb rgb = color.rgb();
        if (hint > 0 && hint < static_cast<int>(m_colors.size()) && m_colors[hint].isValid() &&
            m_colors[hint].rgb() == rgb)
            return hint;
        for (std::size_t i = 1; i < m_colors.size(); ++i)
            if (m_colors[i].isValid() && m_colors[i].rgb() == rgb)
                return static_cast<int>(i);
        m_colors.emplace_back(QColor::fromRgb(rgb));
        return static_cast<int>(m_colors.size()) - 1;
    }

    static std::string Escape(const QString& text)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string out;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += static_cast<char>(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
                out += "\\line ";
            } else if (u == 0x00A0) {
                out += "\\~";
            } else if (u < 0x20) {
                continue;
            } else if (u < 0x80) {
                out += static_cast<char>(u);
            } else {
                const char b = unicodeToCp1252(u);
                if (b != kUnmappableByte || u == 0x81) {
                    const auto v = static_cast<unsigned char>(b);
                    out += "\\'";
                    out += kHex[v >> 4];
                    out += kHex[v & 15];
                } else {
                    out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
                }
            }
        }
        return out;
    }

    const RtfContent& m_content;
    std::vector<QColor> m_colors;
    std::vector<QString> m_fonts;
};

} // namespace

// Parses twice: counting first refuses a file over a limit before its documents are built.
bool ReadRtf(std::string_view rtf, RtfContent& content, std::string* error, const RtfLimits& limits)
{
    std::string message;
    // A file over a limit is refused before its document is built.
    if (!Reader(rtf, limits).Count(message) || !Reader(rtf, limits).Run(content, message)) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}

// Only counts; no document is built.
bool RtfReadable(std::string_view rtf, std::string* error, const RtfLimits& limits)
{
    std::string message;
    if (Reader(rtf, limits).Count(message))
        return true;
    if (error)
        *error = message;
    return false;
}

// Builds without counting, for text already passed by RtfReadable; in debug builds a failure
// asserts.
RtfContent BuildReadableRtf(std::string_view rtf, const RtfLimits& limits)
{
    RtfContent content;
    std::string message;
    const bool ok = Reader(rtf, limits).Run(content, message);
    Q_ASSERT(ok);
    (void)ok;
    return content;
}

// Returns the offset just after the first standalone \par at or after `bytes`, or the text's size
// when there is none. Example: "ab\par x" with bytes 0 gives 6.
std::size_t RtfParagraphPrefix(std::string_view rtf, std::size_t bytes)
{
    for (std::size_t at = rtf.find("\\par", std::min(bytes, rtf.size())); at != std::string_view::npos;
         at = rtf.find("\\par", at + 4)) {
        // A backslash before it makes the word text; a letter after it makes it another word (\pard).
        const std::size_t end = at + 4;
        if (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])) == 0 &&
            (at == 0 || rtf[at - 1] != '\\'))
            return end;
    }
    return rtf.size();
}

std::string WriteRtf(const RtfContent& content) { return Writer(content).Run(); }

// Checks edited content against the limits with the counts the reader keeps: paragraphs after the
// first, fragments as runs, and characters without the separator. The run count stops growing once
// it passes its limit. The returned message is empty when everything fits.
bool RtfWithinLimits(const RtfContent& content, std::size_t writtenSize, std::string* error, const RtfLimits& limits)
{
    int blocks = 0;
    int runs = 0;
    int longest = 0;
    for (const QTextDocument* doc : {content.body.get(), content.header.get()}) {
        if (doc == nullptr)
            continue;
        blocks += doc->blockCount() - 1;
        for (QTextBlock block = doc->begin(); block.isValid() && runs <= limits.runs; block = block.next()) {
            longest = std::max(longest, block.length() - 1);
            for (auto it = block.begin(); !it.atEnd(); ++it)
                ++runs;
        }
    }
    // Groups digits with dots, for example 100000 becomes "100.000".
    const auto dutch = [](int n) {
        std::string text = std::to_string(n);
        for (auto i = static_cast<std::ptrdiff_t>(text.size()) - 3; i > 0; i -= 3)
            text.insert(static_cast<std::size_t>(i), ".");
        return text;
    };
    std::string why;
    if (blocks > limits.paragraphs)
        why = "meer dan " + dutch(limits.paragraphs) + " alinea's";
    else if (runs > limits.runs)
        why = "meer dan " + dutch(limits.runs) + " wisselingen van opmaak";
    else if (writtenSize > RtfMaxBytes)
        why = "meer dan " + std::to_string(RtfMaxBytes >> 20) + " MB";
    else if (longest > limits.paragraphChars)
        why = "meer dan " + dutch(limits.paragraphChars) + " tekens in een alinea";
    if (error != nullptr)
        *error = why;
    return why.empty();
}

// Reads a minimal file, so the result carries the same defaults as content that was read.
RtfContent EmptyRtfContent()
{
    RtfContent content;
    const bool ok =
        ReadRtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11909\\paperh16834}", content);
    Q_ASSERT(ok);
    (void)ok;
    return content;
}

// The body laid out on its pages: text width and page height of the document's page.
std::unique_ptr<QTextDocument> RtfPagedBody(const RtfContent& content, const QTextDocument& body)
{
    std::unique_ptr<QTextDocument> doc(body.clone());
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    // No flags, so no room is kept for separator glyphs on the page.
    option.setFlags({});
    doc->setDefaultTextOption(option);
    const RtfPage& p = content.page;
    // Sizes the layout can hold exactly (it counts in 1/64 pixel), so pages start at whole multiples.
    auto exact = [](double pixels) { return std::floor(pixels * 64.0) / 64.0; };
    // The text area is the paper minus its margins, at least 720 twips each way.
    doc->setPageSize(QSizeF(exact(TwipsToPixels(std::max(p.paperW - p.margL - p.margR, 720))),
                            exact(TwipsToPixels(std::max(p.paperH - p.margT - p.margB, 720)))));
    return doc;
}

// Zero when there is no body.
int RtfPageCount(const RtfContent& content)
{
    if (!content.body)
        return 0;
    return RtfPagedBody(content, *content.body)->pageCount();
}
