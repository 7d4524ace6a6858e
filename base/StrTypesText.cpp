/*
 * Text helpers on 8-bit strings, each building a new std::string from a string_view without
 * changing its input; case mapping touches only ASCII letters. Several build on each other:
 * AlignRight and AlignLeft pad through PadLeft and PadRight, TrimSpaces chains both trims,
 * KeepDigits and PercentEncodeAll pass a fixed set to KeepChars and PercentEncode, and
 * CompareVersions compares the four numbers from SplitVersion. SplitToList filters the text and
 * then takes tokens from TcodeString.
 */
#include "base/StrTypesText.h"

#include "base/CodeString.h"
#include "base/StrTypes.h"

namespace {

// Linear search; an empty set matches nothing, so KeepChars with an empty set gives the empty
// text.
bool inSet(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Only A-Z and a-z are mapped; cp1252 letters above 0x7F pass unchanged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string replaceChar(std::string_view text, char from, char to)
{
    std::string out(text);
    for (char& c : out) {
        if (c == from)
            c = to;
    }
    return out;
}

} // namespace

std::string PadRight(std::string_view text, char c, int length)
{
    std::string out(text);
    // The length > 0 test keeps a negative length from turning into a huge size_t; PadRight("ab",
    // '.', 5) appends 3 dots to give "ab...".
    if (length > 0 && out.size() < static_cast<std::size_t>(length))
        out.append(static_cast<std::size_t>(length) - out.size(), c);
    return out;
}

std::string PadLeft(std::string_view text, char c, int length)
{
    std::string out(text);
    if (length > 0 && out.size() < static_cast<std::size_t>(length))
        out.insert(0, static_cast<std::size_t>(length) - out.size(), c);
    return out;
}

std::string AlignRight(std::string_view text, int width) { return PadLeft(text, ' ', width); }

std::string AlignLeft(std::string_view text, int width) { return PadRight(text, ' ', width); }

std::string RepeatChar(char c, int count)
{
    // A zero or negative count gives the empty text instead of a huge allocation.
    return count > 0 ? std::string(static_cast<std::size_t>(count), c) : std::string();
}

std::string Spaces(int count) { return RepeatChar(' ', count); }

std::string TrimRightSpaces(std::string_view text)
{
    // An empty or all-blank text gives npos, which maps to the empty text.
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string TrimLeftSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimSpaces(std::string_view text) { return TrimLeftSpaces(TrimRightSpaces(text)); }

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            // Only a CR directly before the LF is dropped; "a\r\nb\n\nc" gives "a", "b", "" and
            // "c".
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A trailing part without LF is kept only when non-empty, so "a\n" gives one line, not two.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string KeepChars(std::string_view text, std::string_view set)
{
    std::string out;
    for (char c : text) {
        if (inSet(set, c))
            out += c;
    }
    return out;
}

std::string KeepDigits(std::string_view text) { return KeepChars(text, "0123456789"); }

std::string RemoveText(std::string_view part, std::string_view text)
{
    // An empty part, or one longer than the text, returns the text unchanged.
    if (part.empty() || part.size() > text.size())
        return std::string(text);
    // Scans from the left and removes only the first match: RemoveText("AB", "xabyab") gives
    // "xyab".
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < part.size() && same; ++k)
            same = lowerAscii(text[i + k]) == lowerAscii(part[k]);
        if (same)
            return std::string(text.substr(0, i)) + std::string(text.substr(i + part.size()));
    }
    return std::string(text);
}

std::string UpCaseText(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

std::string CapitalizeFirst(std::string_view text)
{
    std::string out(text);
    if (!out.empty())
        out[0] = upperAscii(out[0]);
    return out;
}

std::string UnderscoresToSpaces(std::string_view text) { return replaceChar(text, '_', ' '); }

std::string SpacesToUnderscores(std::string_view text) { return replaceChar(text, ' ', '_'); }

std::string ExtractWord(int n, std::string_view text, std::string_view delimiters)
{
    std::size_t i = 0;
    // Each pass skips delimiters and then one word; for n below 1 the loop never runs.
    // ExtractWord(2, "  a, bc", " ,") skips "  ", passes word 1 "a", skips ", " and returns "bc".
    for (int word = 1; n >= 1; ++word) {
        while (i < text.size() && inSet(delimiters, text[i]))
            ++i;
        // Running out of text before word n gives the empty text.
        if (i >= text.size())
            return {};
        const std::size_t start = i;
        while (i < text.size() && !inSet(delimiters, text[i]))
            ++i;
        if (word == n)
            return std::string(text.substr(start, i - start));
    }
    return {};
}

int PosOf(std::string_view part, std::string_view text)
{
    // Absence gives -1 here but 0 in LastPos; PosOf("b", "abc") gives 2.
    if (part.empty())
        return -1;
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? -1 : static_cast<int>(at) + 1;
}

int LastPos(std::string_view part, std::string_view text)
{
    // LastPos("a", "aba") finds the match at index 2 and returns 3.
    if (part.empty() || text.empty())
        return 0;
    const std::size_t at = text.rfind(part);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Only the first character counts, so any text starting with j or J is yes.
bool IsJa(std::string_view text) { return !text.empty() && (text[0] == 'j' || text[0] == 'J'); }

std::string JaNeeText(std::string_view text) { return IsJa(text) ? "Ja" : "Nee"; }

bool HasNonBlankLine(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // A line counts as blank when Trim leaves nothing of it.
        if (!Trim(line).empty())
            return true;
    }
    return false;
}

void SplitToList(std::string_view text, char delimiter, std::vector<std::string>& list, std::string_view allowed)
{
    // Every character outside `allowed` and the delimiter is dropped before splitting; an empty
    // `allowed` keeps only the delimiters.
    std::string kept;
    for (char c : text) {
        if (c == delimiter || inSet(allowed, c))
            kept += c;
    }
    TcodeString tokens(delimiter);
    tokens.SetText(kept);
    bool atEnd = false;
    for (;;) {
        // The token read when atEnd comes back set is discarded, and parts that are empty after
        // trimming are skipped.
        std::string part = TrimSpaces(tokens.NextToken(atEnd));
        if (atEnd)
            break;
        if (!part.empty())
            list.push_back(std::move(part));
    }
}

std::string PercentEncode(std::string_view text, std::string_view set)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Taken as unsigned so the printable test and the hex digit indexes work for bytes above
        // 0x7F.
        const auto byte = static_cast<unsigned char>(c);
        const bool printable = byte >= 0x20 && byte <= 0x7E;
        // Other control characters and bytes from 0x7F up are dropped entirely, even when they are
        // in `set`.
        if (!printable && c != '\r' && c != '\n')
            continue;
        if (inSet(set, c)) {
            out += '%';
            // A blank (0x20) in the set becomes "%20": high nibble 2, low nibble 0.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

std::string PercentEncodeAll(std::string_view text)
{
    // Built once, on the first call; it holds CR, LF and every printable non-alphanumeric, so "a
    // b" becomes "a%20b".
    static const std::string kSet = [] {
        std::string set = "\r\n";
        for (char c = 0x20; c <= 0x7E; ++c) {
            const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!alnum)
                set += c;
        }
        return set;
    }();
    return PercentEncode(text, kSet);
}

std::string NormalizeVersion(std::string_view text)
{
    // Starts with one empty part; digits go to the current part, each dot opens a new one,
    // everything else is ignored. "r1..2" gives "1", "" and "2", printed as "1.0.2"; the empty
    // text gives "0".
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            parts.back() += c;
        } else if (c == '.') {
            // The third dot ends the scan, so at most three parts are kept.
            if (parts.size() == 3)
                break;
            parts.emplace_back();
        }
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '.';
        out += parts[i].empty() ? "0" : parts[i];
    }
    return out;
}

std::array<std::int32_t, 4> SplitVersion(std::string_view text)
{
    std::array<std::int32_t, 4> numbers{};
    std::size_t part = 0;
    std::size_t start = 0;
    // Stops after three dots; the number before each dot goes into its own slot.
    while (part < 3) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos)
            break;
        numbers[part] = StrToIntOrZero(text.substr(start, dot - start));
        ++part;
        start = dot + 1;
    }
    // The rest after the last dot found keeps only its digits, so "3 beta" gives 3 and "1.2.3.4.5"
    // gives 1, 2, 3 and 45; part is at most 3, so the index stays in range.
    numbers[part] = StrToIntOrZero(KeepDigits(text.substr(start)));
    return numbers;
}

int CompareVersions(std::string_view a, std::string_view b)
{
    const auto va = SplitVersion(a);
    const auto vb = SplitVersion(b);
    // Numbers are compared, not texts: "2.10" gives 2, 10 and beats "2.9" with 2, 9, while "1" and
    // "1.0" are equal because missing parts are 0.
    for (std::size_t i = 0; i < va.size(); ++i) {
        if (va[i] != vb[i])
            return va[i] < vb[i] ? -1 : 1;
    }
    return 0;
}
