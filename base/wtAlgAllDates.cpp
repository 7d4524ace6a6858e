/*
 * Splits typed text into runs of digits, reads day, month and year (or two day-month pairs) from
 * the run lengths, and rewrites the text in display form only when IsValidDateStr accepts the
 * parts. Separators are never looked at, so "1-3-95", "1/3/95" and "010395" read alike. The Format
 * functions show the empty masks for empty input and otherwise show a text that does not normalize
 * as typed.
 */
#include "base/wtAlgAllDates.h"

#include "base/StrTypes.h"

#include <vector>

namespace {

// Runs of digits; every other character separates them.
std::vector<std::string> digitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            current += c;
        } else if (!current.empty()) {
            words.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        words.push_back(current);
    return words;
}

// Past the end gives the empty text, so a missing month or year word reaches the size checks
// without indexing out of range.
std::string wordAt(const std::vector<std::string>& words, std::size_t i)
{
    return i < words.size() ? words[i] : std::string();
}

} // namespace

std::string CenturyFor(char c) { return (c == '0' || c == '1' || c == '2') ? "20" : "19"; }

std::string ExpandYear(std::string_view year)
{
    if (year.size() == 4)
        return std::string(year);
    if (year.size() == 2)
        return CenturyFor(year[0]) + std::string(year);
    // Other lengths are zero-filled on the left and cut to four characters: "123" -> "0123",
    // "12345" -> "1234".
    std::string padded(year);
    if (padded.size() < 4)
        padded.insert(0, 4 - padded.size(), '0');
    return padded.substr(0, 4);
}

bool NormalizeDate(std::string& text, TvalType type)
{
    const std::vector<std::string> words = digitWords(text);
    std::string first = wordAt(words, 0);
    // A one-digit day becomes two, so "1-3-95" takes case 2; a three-digit first word stays three
    // and is refused by default.
    if (first.size() == 1)
        first.insert(0, 1, '0');
    std::string day;
    std::string month;
    std::string year;
    // The first word's length picks the layout: 2 is the day with month and year in the next
    // words, 4 is ddmm with the year in the next word, 6 is ddmmyy, 8 is ddmmyyyy.
    switch (first.size()) {
    case 2: {
        day = first;
        month = wordAt(words, 1);
        if (month.size() == 1)
            month.insert(0, 1, '0');
        else if (month.size() != 2)
            return false;
        year = ExpandYear(wordAt(words, 2));
        break;
    }
    case 4:
        day = first.substr(0, 2);
        month = first.substr(2, 2);
        year = ExpandYear(wordAt(words, 1));
        break;
    case 6:
        day = first.substr(0, 2);
        month = first.substr(2, 2);
        year = ExpandYear(first.substr(4, 2));
        break;
    case 8:
        day = first.substr(0, 2);
        month = first.substr(2, 2);
        year = first.substr(4, 4);
        break;
    default:
        return false;
    }
    if (!IsValidDateStr(day + month + year))
        return false;
    // "1-3-95" gives "01", "03", "1995", shown "01/03/95" for valDatum and "01/03/1995" for
    // valDatumEE.
    if (type == valDatum)
        year = year.substr(2, 2);
    text = day + "/" + month + "/" + year;
    return true;
}

bool NormalizePeriod(std::string& text, bool& startAfterEnd)
{
    startAfterEnd = false;
    const std::vector<std::string> words = digitWords(text);
    std::string parts[4];
    std::size_t filled = 0;
    // Stops once four two-digit parts are filled, so later words are ignored; running out of words
    // first refuses the text.
    for (std::size_t w = 0; filled < 4; ++w) {
        if (w >= words.size())
            return false;
        const std::string& word = words[w];
        if (word.size() == 1) {
            parts[filled++] = "0" + word;
        } else if (word.size() == 2) {
            parts[filled++] = word;
        } else if (word.size() == 4) {
            if (filled == 3)
                return false;
            parts[filled++] = word.substr(0, 2);
            parts[filled++] = word.substr(2, 2);
        } else if (word.size() == 8 && w == 0) {
            for (std::size_t k = 0; k < 4; ++k)
                parts[k] = word.substr(2 * k, 2);
            filled = 4;
        } else {
            return false;
        }
    }
    // Judged in a leap year, so 29 February is a valid start or end.
    if (!IsValidDateStr(parts[0] + parts[1] + "96") || !IsValidDateStr(parts[2] + parts[3] + "96"))
        return false;
    // Month before day, compared as text, orders dates within a year: "15/12-1/1" gives "1215" >
    // "0101", so the start lies after the end.
    if (parts[1] + parts[0] > parts[3] + parts[2]) {
        startAfterEnd = true;
        return false;
    }
    text = parts[0] + "/" + parts[1] + "-" + parts[2] + "/" + parts[3];
    return true;
}

std::string FormatDateText(std::string_view raw, bool tenCharMask, TvalType type)
{
    if (raw.empty())
        return std::string(tenCharMask || type == valDatumEE ? EmptyDateMask10 : EmptyDateMask8);
    std::string text(raw);
    (void)NormalizeDate(text, type);
    return text;
}

std::string FormatPeriodText(std::string_view raw)
{
    if (raw.empty())
        return std::string(EmptyPeriodMask);
    std::string text(raw);
    bool startAfterEnd = false;
    (void)NormalizePeriod(text, startAfterEnd);
    return text;
}
