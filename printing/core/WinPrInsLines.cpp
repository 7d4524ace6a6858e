/*
 * Turns labels, amounts and outside text into report lines of control codes and fields, and queues
 * them as pending lines for the page assembly. The field builders (LeftField, RightField,
 * AmountField and the rest) compose pieces. Each Add routine joins them and passes the result to
 * AddReportLine, which puts IndentText in front of the FilterLine form of the text. FilterLine
 * makes sure all visible text sits in fields, splits fields at unmarked '_' and copies style codes
 * out of fields. The shared queue is handed to FlushPendingLines once it holds MaxPendingLines
 * lines.
 */
#include "printing/core/WinPrIns.h"

#include "base/StrTypes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The cast to unsigned makes cp1252 bytes 128 to 255 count as visible; as a signed char they would
// be negative.
bool IsVisible(char c) { return static_cast<unsigned char>(c) >= 32; }

// Position 0 is never literal, because no marker can stand before it.
bool IsLiteralAt(std::string_view t, std::size_t i) { return i > 0 && t[i - 1] == rc::Literal; }

// First visible byte in [from, to), moved back onto its literal marker; npos when none.
std::size_t FirstVisible(const std::string& t, std::size_t from, std::size_t to)
{
    // The step back happens only when i > from, so a marker that lies before the range is not
    // pulled into the field.
    for (std::size_t i = from; i < to && i < t.size(); ++i)
        if (IsVisible(t[i]))
            return (i > from && t[i - 1] == rc::Literal) ? i - 1 : i;
    return std::string::npos;
}

// Last visible byte in [from, to); npos when none.
std::size_t LastVisible(const std::string& t, std::size_t from, std::size_t to)
{
    for (std::size_t i = std::min(to, t.size()); i > from; --i)
        if (IsVisible(t[i - 1]))
            return i - 1;
    return std::string::npos;
}

// Wraps the visible text of [from, to) into a left field; true when there was any.
bool WrapVisible(std::string& t, std::size_t from, std::size_t to)
{
    const std::size_t first = FirstVisible(t, from, to);
    if (first == std::string::npos)
        return false;
    const std::size_t last = LastVisible(t, from, to);
    // FieldEnd goes in first because inserting at first would shift last by two bytes.
    t.insert(last + 1, 1, rc::FieldEnd);
    t.insert(first, std::string{rc::AlignLeft, rc::FieldStart});
    return true;
}

// The codes FilterLine copies in front of a field; IsOffStyle gives those it copies after one.
bool IsOnStyle(char c)
{
    switch (c) {
    case 1:
    case 6:
    case 16:
    case 18:
    case 20:
    case 22:
    case 24:
    case 29:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

bool IsOffStyle(char c)
{
    switch (c) {
    case 17:
    case 19:
    case 21:
    case 23:
    case 25:
    case 28:
        return true;
    default:
        return false;
    }
}

// The first n visible characters of t with the codes among them.
std::string CutVisible(std::string_view t, int n)
{
    // Codes between the nth and the next visible byte are kept. For example, "ab" + BoldOn + "c"
    // cut at 2 gives "ab" + BoldOn. A trailing Literal marker whose byte was cut off is dropped.
    std::string out;
    int seen = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (IsVisible(t[i])) {
            if (seen == n)
                break;
            ++seen;
        }
        out += t[i];
    }
    if (!out.empty() && out.back() == rc::Literal)
        out.pop_back();
    return out;
}

// A negative n gives an empty field rather than failing.
std::string Fill(char c, int n)
{
    return std::string{rc::Fill, rc::FieldStart} + std::string(static_cast<std::size_t>(std::max(n, 0)), c) +
           rc::FieldEnd;
}

std::string Shade(std::string_view t) { return rc::ShadeOn + std::string(t) + rc::ShadeOff; }

// The queue never grows past MaxPendingLines (100) before it is handed to FlushPendingLines.
void AddPending(TPrintEngine& e, std::string line)
{
    e.PendingLines.push_back(std::move(line));
    if (static_cast<int>(e.PendingLines.size()) >= MaxPendingLines)
        FlushPendingLines(e);
}

// The label is padded to column - 1 columns, so the first amount starts at column, and further
// amounts follow after one blank. With column 41 and AmountWidth 11 the amounts take 41-51 and
// 53-63, which match AmountColumn1 and AmountColumn2. A label longer than column - 1 is not cut
// and pushes the amounts right.
std::string LabelWithAmounts(TPrintEngine& e, std::string_view label, int column,
                             std::initializer_list<std::int64_t> amounts)
{
    std::string line = LeftField(label, column - 1);
    bool first = true;
    for (std::int64_t a : amounts) {
        if (!first)
            line += ' ';
        line += AmountField(e, a);
        first = false;
    }
    return line;
}

} // namespace

// Literal markers and control codes count for nothing, which is why a marked '_' still takes
// exactly one column.
int Vis(std::string_view text) { return static_cast<int>(std::count_if(text.begin(), text.end(), IsVisible)); }

// Zero or negative n gives an empty string, so callers can pad text that is already too wide
// without a check.
std::string Blanks(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

// For example, "a_b" becomes 'a', Literal, '_', 'b', which is still 3 columns wide. Control bytes
// become blanks, so outside text brings no codes of its own.
std::string LiteralText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsVisible(c))
            out += ' ';
        else if (c == '_' || c == '#' || c == '~')
            out += std::string{rc::Literal, c};
        else
            out += c;
    }
    return out;
}

std::string FilterLine(std::string_view text)
{
    std::string t(text);
    // 1. Every line has a field; visible text before the first and after the last field gets one of its own.
    const bool hadStart = t.find(rc::FieldStart) != std::string::npos;
    if (!hadStart)
        t.insert(0, std::string{rc::AlignLeft, rc::FieldStart});
    // The trailing text is wrapped before the leading text, because an insert at the front would
    // shift lastEnd.
    const std::size_t lastEnd = t.rfind(rc::FieldEnd);
    if (lastEnd == std::string::npos)
        t += rc::FieldEnd;
    else
        WrapVisible(t, lastEnd + 1, t.size());
    if (hadStart)
        WrapVisible(t, 0, t.find(rc::FieldStart));
    // 2. Text between two fields, from the end of the line.
    for (std::size_t end = t.rfind(rc::FieldEnd); end != std::string::npos && end > 0;
         end = t.rfind(rc::FieldEnd, end - 1)) {
        const std::size_t nextStart = t.find(rc::FieldStart, end + 1);
        if (nextStart != std::string::npos)
            WrapVisible(t, end + 1, nextStart);
    }
    // 3. '_' ends its field after a blank and opens a new left field.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '_' && !IsLiteralAt(t, i)) {
            // The blank keeps the underscore's column, so Vis does not change; i += 3 skips the
            // inserted codes.
            t.replace(i, 1, std::string{' ', rc::FieldEnd, rc::AlignLeft, rc::FieldStart});
            i += 3;
        }
    }
    // 4. Style codes inside a field also stand before (on) or after (off) it.
    std::size_t searchEnd = t.size();
    while (searchEnd > 0) {
        // Each field is handled once, from the last one back. Off codes are inserted after
        // FieldEnd first, so start stays valid. searchEnd = start then skips the on codes just put
        // before it. For example, FieldStart BoldOn "Tot" BoldOff FieldEnd becomes BoldOn
        // FieldStart BoldOn "Tot" BoldOff FieldEnd BoldOff.
        const std::size_t end = t.rfind(rc::FieldEnd, searchEnd - 1);
        if (end == std::string::npos)
            break;
        const std::size_t start = end == 0 ? std::string::npos : t.rfind(rc::FieldStart, end - 1);
        if (start == std::string::npos)
            break;
        std::string on;
        std::string off;
        for (std::size_t i = start + 1; i < end; ++i) {
            if (IsLiteralAt(t, i))
                continue;
            if (IsOnStyle(t[i]))
                on += t[i];
            else if (IsOffStyle(t[i]))
                off += t[i];
        }
        t.insert(end + 1, off);
        t.insert(start, on);
        searchEnd = start;
    }
    return t;
}

// Text that already holds a field counts as composed: it only gets padding, outside its fields.
// Text wider than width is neither cut nor padded.
std::string LeftField(std::string_view text, int width)
{
    if (text.find(rc::FieldStart) != std::string_view::npos)
        return std::string(text) + Blanks(width - Vis(text));
    return std::string{rc::AlignLeft, rc::FieldStart} + std::string(text) + Blanks(width - Vis(text)) + rc::FieldEnd;
}

std::string RightField(std::string_view text, int width)
{
    if (text.find(rc::FieldStart) != std::string_view::npos)
        return Blanks(width - Vis(text)) + std::string(text);
    return std::string{rc::AlignRight, rc::FieldStart} + Blanks(width - Vis(text)) + std::string(text) + rc::FieldEnd;
}

// Only kinds 1 to 6 index the table; any other kind gives an empty symbol.
std::string CurrencySymbol(TPrintEngine& e, int kind)
{
    if (kind < 1 || kind > 6)
        return {};
    return e.CurrencySymbols[static_cast<std::size_t>(kind)];
}

// A zero with ZeroBlank set gives AmountWidth blanks in a right field, so columns stay aligned.
std::string AmountField(TPrintEngine& e, std::int64_t amount)
{
    if (amount == 0 && e.ZeroBlank)
        return RightField(Blanks(e.AmountWidth), e.AmountWidth);
    const std::string text = FormatThousands64(amount, e.AmountWidth);
    // A sum that fills the field but for one place (minus one million and below) keeps its euro sign there.
    if (!e.CurrencySigns || text.size() < 2 || text[0] != ' ')
        return std::string{rc::AlignRight, rc::FieldStart} + text + rc::FieldEnd;
    return std::string{rc::AlignLeft, rc::FieldStart} + CurrencySymbol(e, e.CurrencyKind) + rc::FieldEnd +
           rc::AlignRight + rc::FieldStart + text.substr(1) + rc::FieldEnd;
}

// Blank zeros return bare blanks with no field; AddReportLine's FilterLine wraps them later.
std::string FormatRealField(TPrintEngine& e, int width, int decimals, bool blankIfZero, double value)
{
    if (blankIfZero && value == 0.0)
        return Blanks(width);
    decimals = std::clamp(decimals, 0, 18);
    std::string text = FormatFixed(static_cast<Ext>(value), decimals, ',');
    const std::size_t comma = text.find(',');
    std::string intPart = text.substr(0, comma);
    const std::string decPart = comma == std::string::npos ? std::string() : text.substr(comma);
    // The reserve keeps room for the comma and the decimals and is dropped when width cannot hold
    // them. Dots are added only while the integer part is still shorter than width - reserve.
    int reserve = decimals > 0 ? decimals + 1 : 0;
    if (width < reserve)
        reserve = 0;
    const auto len = [&intPart] { return static_cast<int>(intPart.size()); };
    if (len() < width - reserve) {
        // The second dot goes 7 places from the end because the first dot already stands there.
        // With integer part 1234567, 2 decimals and width 14, it becomes "1.234.567". A "-123456"
        // gets one dot, because the length-8 minus case is excluded.
        if (len() > 3 && !(len() == 4 && intPart[0] == '-'))
            intPart.insert(intPart.size() - 3, 1, '.');
        if (len() < width - reserve && len() > 7 && !(len() == 8 && intPart[0] == '-'))
            intPart.insert(intPart.size() - 7, 1, '.');
    }
    text = intPart + decPart;
    // Continuing that example, the text "1.234.567,50" is 12 columns, which is at most 14 - 2. The
    // result is the symbol field, then 1 blank and the text in a right field: 14 columns in all.
    if (e.CurrencySigns && Vis(text) <= width - 2)
        return std::string{rc::AlignLeft, rc::FieldStart} + CurrencySymbol(e, e.CurrencyKind) + rc::FieldEnd +
               rc::AlignRight + rc::FieldStart + Blanks(width - Vis(text) - 1) + text + rc::FieldEnd;
    return RightField(text, width);
}

std::string ShadedField(std::string_view text, int width)
{
    // Both caps count bytes, control codes included.
    const std::string shaded = Shade(LeftField(text.substr(0, std::min<std::size_t>(text.size(), 70)), width));
    return shaded.substr(0, std::min<std::size_t>(shaded.size(), 70));
}

// For example, (41, 11) gives "L41-51", the layout form AddColumnsLine reads.
std::string ColumnSpecLeft(int first, int width)
{
    return "L" + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

std::string ColumnSpecRight(int first, int width)
{
    return "R" + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

std::string FullWidthRule(TPrintEngine& e) { return Fill(e.LineChar, e.LineWidth); }

// Both answers are three columns wide, so they align in a column.
std::string YesNoText(bool flag) { return flag ? "Ja " : "Nee"; }

// When the text is longer than AmountWidth, the label field shrinks by the overflow, so the text
// still ends at column - 1 + width. With column 41, width 11 and 15 visible characters, the label
// takes 36 columns and the text takes 37-51.
std::string LabelAndRightText(TPrintEngine& e, std::string_view label, std::string_view text, int column)
{
    const int width = e.AmountWidth;
    const int length = Vis(text);
    if (length <= width)
        return LeftField(label, column - 1) + RightField(CutVisible(text, width), width);
    return LeftField(label, column - 1 + width - length) + RightField(text, length);
}

// Empty text gives a line with no indent and no field. Every other line gets IndentText in front,
// outside its fields.
void AddReportLine(TPrintEngine& e, std::string_view text)
{
    if (text.empty()) {
        AddPending(e, {});
        return;
    }
    AddPending(e, e.IndentText + FilterLine(text));
}

void AddEmptyLine(TPrintEngine& e) { AddPending(e, {}); }

// The line is an empty field with no indent and is not filtered; SpacingLines counts each one
// queued.
void AddSpacingLine(TPrintEngine& e)
{
    ++e.SpacingLines;
    AddPending(e, std::string{rc::FieldStart, rc::FieldEnd});
}

void AddLabelAmount(TPrintEngine& e, std::string_view label, int column, std::int64_t amount)
{
    AddReportLine(e, LabelWithAmounts(e, label, column, {amount}));
}

void AddLabelTwoAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2)
{
    AddReportLine(e, LabelWithAmounts(e, label, column, {a1, a2}));
}

void AddLabelThreeAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2,
                          std::int64_t a3)
{
    AddReportLine(e, LabelWithAmounts(e, label, column, {a1, a2, a3}));
}

void AddLabelFourAmounts(TPrintEngine& e, std::string_view label, int column, std::int64_t a1, std::int64_t a2,
                         std::int64_t a3, std::int64_t a4)
{
    AddReportLine(e, LabelWithAmounts(e, label, column, {a1, a2, a3, a4}));
}

void AddLabelAmountNonZero(TPrintEngine& e, std::string_view label, int column, std::int64_t amount)
{
    if (amount != 0)
        AddLabelAmount(e, label, column, amount);
}

void AddLabelAmountOrNihil(TPrintEngine& e, std::string_view label, int column, std::int64_t amount)
{
    if (amount != 0) {
        AddLabelAmount(e, label, column, amount);
        return;
    }
    // A zero prints NihilText right-aligned in the amount width, with no currency symbol.
    AddReportLine(e, LeftField(label, column - 1) + RightField(e.NihilText, e.AmountWidth));
}

void AddLabelShadedAmount(TPrintEngine& e, std::string_view label, int column, std::int64_t amount)
{
    // The shade covers the whole amount field, the symbol field included.
    AddReportLine(e, LeftField(label, column - 1) + Shade(AmountField(e, amount)));
}

void AddAmountAt(TPrintEngine& e, int column, std::int64_t amount)
{
    // The leading blanks are visible, so FilterLine gives them a left field of their own before
    // the amount.
    AddReportLine(e, Blanks(column - 1) + AmountField(e, amount));
}

void AddTextAt(TPrintEngine& e, int column, std::string_view text)
{
    AddReportLine(e, Blanks(column - 1) + FilterLine(text));
}

void AddLabelText(TPrintEngine& e, std::string_view label, std::string_view text, int column)
{
    // The label and its padding are filtered together, so a plain label gets one field spanning
    // columns 1 to column - 1.
    AddReportLine(e, FilterLine(std::string(label) + Blanks(column - 1 - Vis(label))) + FilterLine(text));
}

void AddLabelTwoTexts(TPrintEngine& e, std::string_view label, std::string_view text1, int column,
                      std::string_view text2)
{
    const int width = e.AmountWidth;
    // text2 is cut to AmountWidth and follows one blank, so with column 41 it lands at 53-63.
    AddReportLine(e, LabelAndRightText(e, label, text1, column) + " " + RightField(CutVisible(text2, width), width));
}

void AddSignRule(TPrintEngine& e, int column, char sign)
{
    // The sign and a blank take 2 columns and the dash fill takes the rest, giving AmountWidth
    // columns under the amount at column.
    AddTextAt(e, column, LeftField(std::string{sign, ' '}, 2) + Fill('-', e.AmountWidth - 2));
}

void AddPlusRule(TPrintEngine& e, int column) { AddSignRule(e, column, '+'); }

void AddMinusRule(TPrintEngine& e, int column) { AddSignRule(e, column, '-'); }

void AddRuleLine(TPrintEngine& e, int column) { AddTextAt(e, column, Fill(e.RuleChar, e.AmountWidth)); }

// Texts are split at unmarked '~' and placed by items such as "L1-10R21-30". A letter clear of
// 0x20 also accepts 'l' and 'r'. A bad item, or more texts than items, returns without queuing any
// line. Visible text wider than its item is not cut.
void AddColumnsLine(TPrintEngine& e, std::string_view texts, std::string_view layout)
{
    std::string line;
    int previousEnd = 0;
    std::size_t textPos = 0;
    std::size_t layoutPos = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        // The next text, up to an unmarked '~'.
        std::size_t stop = textPos;
        while (stop < texts.size() && !(texts[stop] == '~' && !IsLiteralAt(texts, stop)))
            ++stop;
        // After the last text, textPos lies past the end, which yields an empty text and ends the
        // loop. An empty text between two '~' ends it the same way.
        const std::string_view text = textPos <= texts.size() ? texts.substr(textPos, stop - textPos) : "";
        textPos = stop + 1;
        if (text.empty())
            break;
        // The next layout item: letter, first, "-", last.
        if (layoutPos >= layout.size())
            return;
        const char letter = static_cast<char>(layout[layoutPos] & ~0x20);
        if (letter != 'L' && letter != 'R')
            return;
        ++layoutPos;
        const auto number = [&]() {
            int n = 0;
            bool any = false;
            while (layoutPos < layout.size() && layout[layoutPos] >= '0' && layout[layoutPos] <= '9' && n < 100000) {
                n = n * 10 + (layout[layoutPos++] - '0');
                any = true;
            }
            return any ? n : -1;
        };
        const int first = number();
        if (first < 0 || layoutPos >= layout.size() || layout[layoutPos] != '-')
            return;
        ++layoutPos;
        const int last = number();
        if (last < 0)
            return;
        // Columns between items are filled with blanks, so "Naam~Bedrag" with "L1-10R21-30" puts
        // 10 blanks between the two fields.
        if (previousEnd + 1 < first)
            line += Blanks(first - previousEnd - 1);
        std::string on;
        std::string off;
        std::string visible;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // A Literal marker is kept only when a visible byte follows. Shade, italic, underline
            // and bold codes move before or after the field; every other code is dropped.
            if (c == rc::Literal && i + 1 < text.size() && IsVisible(text[i + 1]))
                visible += c;
            else if (IsVisible(c))
                visible += c;
            else if (c == 16 || c == 18 || c == 20 || c == 22 || c == 24)
                on += c;
            else if (c == 17 || c == 19 || c == 21 || c == 23 || c == 25)
                off += c;
        }
        const int width = last - first + 1;
        const std::string placed =
            letter == 'L' ? visible + Blanks(width - Vis(visible)) : Blanks(width - Vis(visible)) + visible;
        line += on + (letter == 'L' ? rc::AlignLeft : rc::AlignRight) + rc::FieldStart + placed + rc::FieldEnd + off;
        previousEnd = last;
    }
    AddReportLine(e, line);
}

void AddHeading(TPrintEngine& e, std::string_view text)
{
    if (text.empty()) {
        AddEmptyLine(e);
        return;
    }
    AddSpacingLine(e);
    // Heading1 stands before the field and Standard after it, outside the field, so FilterLine
    // copies nothing and the next line is back to standard style.
    AddReportLine(e, std::string{rc::Heading1, rc::AlignLeft, rc::FieldStart} + std::string(text) + rc::FieldEnd +
                         rc::Standard);
}

void AddUnderlinedHeading(TPrintEngine& e, std::string_view text)
{
    // There is always one empty line first; empty text adds a second one and nothing more.
    AddEmptyLine(e);
    if (text.empty()) {
        AddEmptyLine(e);
        return;
    }
    AddSpacingLine(e);
    AddSpacingLine(e);
    AddReportLine(e, std::string{rc::Heading1, rc::AlignLeft, rc::FieldStart} + std::string(text) + rc::FieldEnd +
                         rc::Standard);
    AddSpacingLine(e);
}

void AddSubHeading(TPrintEngine& e, std::string_view name)
{
    std::string text(name);
    // Only ASCII a to z become capitals; Literal-marked bytes are left as they stand.
    if (e.SubHeadingCapitals)
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] >= 'a' && text[i] <= 'z' && !IsLiteralAt(text, i))
                text[i] = static_cast<char>(text[i] - 'a' + 'A');
    // With SubHeadingRight, the blanks make the text end at LineWidth: for "Totaal" and LineWidth
    // 75, 69 blanks. FilterLine wraps those blanks in a left field of their own.
    const std::string prefix =
        e.SubHeadingRight ? Blanks(e.LineWidth - Vis(text)) + rc::AlignRight : std::string(1, rc::AlignLeft);
    ClearPendingLines(e);
    AddEmptyLine(e);
    AddEmptyLine(e);
    AddReportLine(e, prefix + rc::SubHeading + rc::FieldStart + text + rc::FieldEnd + rc::Standard);
}
