/*
 * Converts between the text a user or control holds and a typed value record, and gives each value
 * type's default field width. StringToType resets the record, sets its type and fills the one
 * storage part that KindOf assigns to it. Text types are trimmed, periods and dates are reduced to
 * digits by the local helpers, and numbers are filtered to digits, sign and comma before parsing.
 * MaakTypeToStr goes the other way, picking the part by KindOf and writing zero as empty text. A
 * number that does not parse is reported through ShowErrorMessageFrom and leaves a zero value.
 */
#include "base/wtAlgAll.h"

#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "base/wtAlg32.h"
#include "base/wtAlgAllDates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps the characters of text found in allowed, in their order; "1.234,56" with ",-0123456789"
// gives "1234,56".
std::string keepOnly(std::string_view text, std::string_view allowed)
{
    std::string out;
    for (char c : text) {
        if (allowed.find(c) != std::string_view::npos)
            out += c;
    }
    return out;
}

std::string digitsOnly(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (isDigit(c))
            out += c;
    }
    return out;
}

// Decimal integer with an optional leading "-"; false for anything else or a value outside T.
template <typename T>
bool parseInteger(std::string_view text, T& value)
{
    // from_chars accepts a leading "-" but not "+". Requiring ptr == last rejects trailing text
    // such as the second sign in "1-2", and result_out_of_range fails a value that does not fit T.
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, 10);
    return ec == std::errc() && ptr == last;
}

// The splitting of ExtractWord, without the lead's helpers: words are runs outside the delimiters.
std::vector<std::string> periodWords(std::string_view text)
{
    // Space, dash, slash and backslash all separate words, so "1/3-10/5" splits into "1", "3",
    // "10", "5"; a run of delimiters yields no empty word.
    constexpr std::string_view kDelims = " -/\\";
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && kDelims.find(text[i]) != std::string_view::npos)
            ++i;
        const std::size_t start = i;
        while (i < text.size() && kDelims.find(text[i]) == std::string_view::npos)
            ++i;
        if (i > start)
            words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

// Eight digits written as "ddmm-ddmm"; any other text unchanged.
std::string fourDashFour(const std::string& digits)
{
    // "01031005" becomes "0103-1005"; a text of any other length, seven digits included, is
    // returned without a dash.
    if (digits.size() == 8)
        return digits.substr(0, 4) + "-" + digits.substr(4);
    return digits;
}

// Period digits: "1/3-10/5" -> "0103-1005". The period is not validated here.
std::string periodDigits(std::string_view text)
{
    std::string result;
    // Each word is padded to the day or month digits it stands for, so "1/3-10/5" appends "01",
    // "03", "10", "05".
    for (const std::string& word : periodWords(text)) {
        // A word such as "01031005" means the period was typed without separators. All the digits
        // of the whole text are then taken at once, and the words appended so far are dropped.
        if (word.size() > 4) // no period form: take every digit of the text
            return fourDashFour(digitsOnly(text));
        switch (word.size()) {
        case 1:
            result += '0';
            result += word;
            break;
        case 2:
        case 4:
            result += word;
            break;
        case 3:
            if (word[0] >= '0' && word[0] <= '3') {
                // day and one-digit month: "312" -> "3102"
                result += word.substr(0, 2);
                result += '0';
                result += word[2];
            } else {
                // one-digit day and month: "412" -> "0412"
                result += '0';
                result += word;
            }
            break;
        default:
            break;
        }
    }
    return fourDashFour(result);
}

// Date digits: "1/5/95" -> "010595" (valDatum), "01051995" (valDatumEE); "95" -> "1995" (valJaarStr).
std::string dateDigits(std::string_view text, TvalType type)
{
    std::string work(text);
    // Only full dates go through NormalizeDate; a date it rejects yields the empty text, which
    // StringToType stores as is.
    if (type == valDatum || type == valDatumEE) {
        if (!NormalizeDate(work, type))
            return {};
    }
    std::string digits = digitsOnly(work);
    // A six-digit long date gets the text of CenturyFor for its year's first digit inserted before
    // the two year digits.
    if (type == valDatumEE && digits.size() == 6)
        digits = digits.substr(0, 4) + CenturyFor(digits[4]) + digits.substr(4);
    if (type == valJaarStr && digits.size() == 2)
        digits = CenturyFor(digits[0]) + digits;
    return digits;
}

void reportConversionError(std::string_view filtered)
{
    ShowErrorMessageFrom("StringToType", "De waarde \"" + std::string(filtered) + "\" is geen geldig getal.");
}

} // namespace

bool IsTextType(TvalType type)
{
    return type == val1KarStr || type == valJN || type == valTekst || type == valTekstMetAcc;
}

bool IsDateType(TvalType type) { return type == valPeriode || type == valDatum || type == valDatumEE; }

bool IsYearType(TvalType type) { return type == valJaarStr || type == valJaarInt; }

bool IsIntegerType(TvalType type)
{
    return type == valJaarInt || type == valPosInt || type == valInt || type == valPosInt64 || type == valInt64;
}

bool IsDecimalType(TvalType type) { return type == valPercExt || type == valPosExt || type == valExt; }

bool IsNumericType(TvalType type) { return IsIntegerType(type) || IsDecimalType(type); }

bool IsPositiveType(TvalType type) { return type == valPosInt || type == valPosExt || type == valPosInt64; }

bool IsObsoleteType(TvalType type)
{
    return type == valPercReal_ || type == valPosReal_ || type == valReal_ || type == valPerc_;
}

TWaardeRec TWaardeRec::OfText(TvalType type, std::string_view text)
{
    TWaardeRec rec;
    rec.ValType = type;
    rec.Tekst.assign(text);
    return rec;
}

TWaardeRec TWaardeRec::OfInt(TvalType type, std::int32_t value)
{
    TWaardeRec rec;
    rec.ValType = type;
    rec.IntWaarde = value;
    return rec;
}

TWaardeRec TWaardeRec::OfExt(TvalType type, Ext value)
{
    TWaardeRec rec;
    rec.ValType = type;
    rec.ExtWaarde = value;
    return rec;
}

TWaardeRec TWaardeRec::OfInt64(TvalType type, std::int64_t value)
{
    TWaardeRec rec;
    rec.ValType = type;
    rec.Int64Waarde = value;
    return rec;
}

void StringToType(std::string_view text, TvalType type, int decimals, TWaardeRec& rec)
{
    // The reset makes every part other than the type's own part zero; the obsolete types return
    // with nothing filled in.
    rec = TWaardeRec{};
    rec.ValType = type;
    switch (type) {
    case val1KarStr:
    case valJN:
        // Only the first character of the trimmed, lower-cased text is kept; empty input stays
        // empty.
        rec.Tekst.assign(LowerCaseAscii(Trim(text)).substr(0, 1));
        return;
    case valTekst:
    case valTekstMetAcc:
        rec.Tekst.assign(Trim(text));
        return;
    case valPeriode:
        rec.Tekst.assign(periodDigits(text));
        return;
    case valDatum:
    case valDatumEE:
    case valJaarStr:
        rec.Tekst.assign(dateDigits(text, type));
        return;
    case valJaarInt:
    case valPosInt:
    case valInt: {
        // Thousands dots, currency text and "%" are dropped, but "-" is kept wherever it stands,
        // so "1-2" passes the filter and then fails to parse. Text without digits leaves 0 and
        // reports nothing.
        const std::string filtered = keepOnly(text, "-0123456789");
        if (filtered.empty() || filtered == "-")
            return;
        std::string digits = filtered;
        // valJaarInt gets the same century expansion as valJaarStr, so "95" is prefixed with
        // CenturyFor('9') before parsing.
        if (type == valJaarInt && digits.size() == 2)
            digits = CenturyFor(digits[0]) + digits;
        if (!parseInteger(digits, rec.IntWaarde)) {
            rec.IntWaarde = 0;
            // The message names the filtered text, not the century-expanded one.
            reportConversionError(filtered);
        }
        return;
    }
    case valPercExt:
    case valPosExt:
    case valExt: {
        const std::string filtered = keepOnly(text, ",-0123456789");
        if (filtered.empty() || filtered == "-")
            return;
        const int dec = std::clamp(decimals, 0, 18);
        try {
            // With 2 decimals, "1.234,567" is filtered to "1234,567" and parsed. It is then
            // written with two decimals and read back, so the stored value is the one the
            // fixed-point text holds.
            const Ext parsed = DutchStrToFloat(filtered);
            if (!std::isfinite(parsed))
                throw ConvertError("'" + filtered + "' is geen geldig getal");
            // Round to the field's decimals the way the fixed-point text rounds them.
            rec.ExtWaarde = DutchStrToFloat(FormatFixed(parsed, dec, ','));
        } catch (const std::exception&) {
            // Reached on an exception from either DutchStrToFloat call, from FormatFixed, or on
            // the ConvertError raised for an infinite or NaN result.
            rec.ExtWaarde = 0;
            reportConversionError(filtered);
        }
        return;
    }
    case valPosInt64:
    case valInt64: {
        // The 64-bit types share the integer filter but get no year expansion.
        const std::string filtered = keepOnly(text, "-0123456789");
        if (filtered.empty() || filtered == "-")
            return;
        if (!parseInteger(filtered, rec.Int64Waarde)) {
            rec.Int64Waarde = 0;
            reportConversionError(filtered);
        }
        return;
    }
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
        return;
    }
}

TWaardeRec StringToType(std::string_view text, TvalType type, int decimals)
{
    TWaardeRec rec;
    StringToType(text, type, decimals, rec);
    return rec;
}

std::string MaakTypeToStr(const TWaardeRec& rec, int decimals)
{
    try {
        // KindOf picks the part to write; the obsolete types map to None and give the empty text.
        switch (KindOf(rec.ValType)) {
        case TWaardeKind::Tekst:
            return Trim(rec.Tekst.view());
        case TWaardeKind::Int32:
            // Zero is written as empty text, and StringToType turns empty text back into 0, so the
            // round trip holds.
            return rec.IntWaarde == 0 ? std::string() : IntToText(rec.IntWaarde);
        case TWaardeKind::Extended:
            // A non-finite value, or one SameFloat treats as 0, shows as empty.
            if (!std::isfinite(rec.ExtWaarde) || SameFloat(rec.ExtWaarde, 0))
                return {};
            return FormatFixed(rec.ExtWaarde, std::clamp(decimals, 0, 18), ',');
        case TWaardeKind::Int64:
            return rec.Int64Waarde == 0 ? std::string() : IntToText(rec.Int64Waarde);
        case TWaardeKind::None:
            break;
        }
    } catch (const std::exception&) {
        // A value that cannot be written shows as no value.
    }
    return {};
}

int DefaultMaxKars(int maxKars, TvalType type)
{
    int width = 9;
    switch (type) {
    case val1KarStr:
    case valJN:
        // These types return a fixed width and ignore maxKars.
        return 1;
    case valPeriode:
        return 9;
    case valDatumEE:
        return 8;
    case valJaarStr:
    case valJaarInt:
        return 4;
    case valTekst:
    case valTekstMetAcc:
        width = 40;
        break;
    case valDatum:
    case valPercExt:
        width = 6;
        break;
    case valPosExt:
    case valExt:
        width = 11;
        break;
    case valPosInt64:
    case valInt64:
        width = 10;
        break;
    case valPosInt:
    case valInt:
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
        width = 9;
        break;
    }
    // The remaining types honour a non-zero maxKars. valExt gives 11 for maxKars 0 and 15 for
    // maxKars 15.
    return maxKars != 0 ? maxKars : width;
}
