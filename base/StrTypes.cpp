/*
 * Converts between Dutch number texts and numbers, and builds search keys. Parsing trims the text,
 * turns the Dutch decimal comma into '.' and hands the result to std::from_chars. Formatting
 * starts from toDigits18, which writes the value in scientific form with 18 significant digits.
 * fixedText rounds and lays out those digits, and FormatAmount and groupedDigits add thousands
 * separators on top. The search helpers strip accents and keep only ASCII letters and digits
 * before comparing.
 */
#include "base/StrTypes.h"

#include "base/Accents.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Trim as the original's Trim: every character up to and including the blank counts as white space.
std::string_view trimView(std::string_view text)
{
    // The unsigned cast keeps cp1252 letters (bytes 128..255) from counting as white space, while
    // control characters do count.
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

// A text as wide as width or wider comes back unchanged, and a negative width does nothing.
std::string padLeft(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// The decimal digits of |value| rounded to 18 significant digits, and the decimal exponent of the first digit
// (value = 0.d1d2...d18 * 10^(exponent)). Zero gives 18 zeros and exponent 0.
struct Digits18
{
    char digits[18];
    int exponent;
};

Digits18 toDigits18(Ext value)
{
    Digits18 d{};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    // Form: d.ddddddddddddddddde[+-]xx
    int k = 0;
    for (const char* p = buf; p < res.ptr && *p != 'e'; ++p) {
        if (isDigit(*p))
            d.digits[k++] = *p;
    }
    const char* e = buf;
    while (e < res.ptr && *e != 'e')
        ++e;
    int exp10 = 0;
    // Skips the 'e' and a '+' sign, because from_chars for integers accepts '-' but not '+'.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp10);
    // 0.5 gives 5.000...e-01, so the exponent is -1 + 1 = 0, that is 0.5 = 0.5 * 10^0.
    d.exponent = value == 0 ? 0 : exp10 + 1;
    return d;
}

// General form of the original's float text, for values too large for fixed-point: up to 18 significant
// digits, trailing zeros dropped, "E" and the exponent.
std::string generalForm(Ext value, char separator)
{
    const Digits18 d = toDigits18(value);
    // Trailing zeros are dropped: 1.5e20 gives the digits 15 and exponent 21, so with ',' as
    // separator the text is 1,5E20.
    int last = 17;
    while (last > 0 && d.digits[last] == '0')
        --last;
    std::string out;
    if (value < 0)
        out += '-';
    out += d.digits[0];
    if (last > 0) {
        out += separator;
        out.append(d.digits + 1, d.digits + last + 1);
    }
    out += 'E';
    out += std::to_string(d.exponent - 1);
    return out;
}

// Fixed-point text of value with the given decimals, "." as separator, the original's 18-digit rule.
std::string fixedText(Ext value, int decimals, char separator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (decimals < 0)
        decimals = 0;
    if (decimals > 18)
        decimals = 18;
    const Digits18 d = toDigits18(value);
    // An exponent above 18 means more than 18 integer digits, which the 18-digit fixed layout
    // cannot hold.
    if (d.exponent > 18)
        return generalForm(value, separator);

    // Keep `keep` significant digits and round the rest half away from zero.
    std::string digits(d.digits, d.digits + 18);
    int exponent = d.exponent;
    // keep counts the digits before the cut. For 1234.5 with no decimals the exponent is 4, so
    // keep is 4; digit '5' at index 4 rounds 1234 up to 1235.
    const int keep = exponent + decimals;
    if (keep < 18) {
        // A negative keep means the value is less than a tenth of the last decimal place, so it
        // never rounds up. With keep 0 the first digit alone decides: 0.6 with no decimals rounds
        // up to 1.
        bool roundUp = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
        if (keep < 0)
            roundUp = false;
        digits.resize(keep > 0 ? static_cast<std::size_t>(keep) : 0);
        if (roundUp) {
            int i = keep - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[static_cast<std::size_t>(i)];
            } else {
                // Nines carried all the way: 99.96 with one decimal turns 999 into 000, a '1' is
                // put in front and the exponent becomes 3, giving 100,0.
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Keeps a value that rounds to zero, such as -0.001 with two decimals, from showing as -0,00.
    bool allZero = true;
    for (char c : digits)
        allZero = allZero && c == '0';

    std::string intPart;
    std::string fracPart;
    for (int pos = 0; pos < exponent; ++pos)
        intPart += pos < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0';
    if (intPart.empty())
        intPart = "0";
    // Places before the first significant digit or past the kept ones are zeros: 0.05 with three
    // decimals has exponent -1, so places -1, 0 and 1 give 0, 5 and 0, and the text is 0,050.
    for (int i = 0; i < decimals; ++i) {
        const int pos = exponent + i;
        fracPart += (pos >= 0 && pos < static_cast<int>(digits.size())) ? digits[static_cast<std::size_t>(pos)] : '0';
    }
    std::string out;
    if (value < 0 && !allZero)
        out += '-';
    out += intPart;
    if (decimals > 0) {
        out += separator;
        out += fracPart;
    }
    return out;
}

// The separator goes in so that beforeLast characters follow it; the text must be at least that
// long.
void insertThousandsFromRight(std::string& text, std::size_t beforeLast)
{
    text.insert(text.size() - beforeLast, 1, ThousandSep);
}

} // namespace

// The text is rebuilt in plain with '.' for the comma so that from_chars, which reads only '.',
// can parse it. A '.' in the input is neither a digit nor the separator, so it is left over as
// trailing text and fails.
Ext DutchStrToFloat(std::string_view text)
{
    const std::string_view t = trimView(text);
    // The message quotes the untrimmed text. The Ext return type lets each failing branch read
    // return fail().
    auto fail = [&text]() -> Ext {
        throw ConvertError("'" + std::string(text) + "' is not a valid floating point value");
    };
    std::string plain;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        plain += t[i++];
    std::size_t digitsBefore = 0;
    while (i < t.size() && isDigit(t[i])) {
        plain += t[i++];
        ++digitsBefore;
    }
    std::size_t digitsAfter = 0;
    if (i < t.size() && t[i] == DecimalSep) {
        plain += '.';
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            plain += t[i++];
            ++digitsAfter;
        }
        // A comma must be followed by a digit: '1,' fails, while ',5' passes because it has one
        // digit after the comma.
        if (digitsAfter == 0)
            return fail();
    }
    if (digitsBefore + digitsAfter == 0)
        return fail();
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            plain += t[i++];
        std::size_t expDigits = 0;
        while (i < t.size() && isDigit(t[i])) {
            plain += t[i++];
            ++expDigits;
        }
        if (expDigits == 0)
            return fail();
    }
    if (i != t.size())
        return fail();
    const char* first = plain.data();
    // from_chars rejects a leading '+', so it is skipped; a '-' stays.
    if (*first == '+')
        ++first;
    Ext value = 0;
    const auto res = std::from_chars(first, plain.data() + plain.size(), value);
    // from_chars reports out of range for both 1e99999 and 1e-99999; only a text with 'e-' counts
    // as underflow and gives 0.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        // Underflow to zero is a number; overflow is not.
        if (res.ec == std::errc::result_out_of_range && plain.find("e-") != std::string::npos)
            return 0;
        return fail();
    }
    return value;
}

// Accumulates in 64 bits and stops as soon as the value passes 2^31 (or reaches it for a positive
// number), so long digit runs never overflow: -2147483648 is accepted, 2147483648 is not.
bool TryTextToInt(std::string_view text, std::int32_t& value)
{
    const std::string_view t = trimView(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    long long acc = 0;
    const std::size_t firstDigit = i;
    while (i < t.size() && isDigit(t[i])) {
        acc = acc * 10 + (t[i] - '0');
        if (acc > 2147483648LL || (acc == 2147483648LL && !negative)) {
            // The position counts in the trimmed text: for ' 12x' it is 3, and for an empty text
            // it is 1.
            value = static_cast<std::int32_t>(i + 1);
            return false;
        }
        ++i;
    }
    if (i == firstDigit || i != t.size()) {
        value = static_cast<std::int32_t>(i + 1);
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -acc : acc);
    return true;
}

std::int32_t StrToIntOrZero(std::string_view text)
{
    // Only blanks are skipped in front, and any character up to blank at the end gives 0. So '12 '
    // gives 0 although TryTextToInt would trim it, and an empty or all-blank text gives 0 too.
    std::size_t b = 0;
    while (b < text.size() && text[b] == ' ')
        ++b;
    const std::string_view t = text.substr(b);
    if (t.empty() || static_cast<unsigned char>(t.back()) <= ' ')
        return 0;
    std::int32_t v = 0;
    return TryTextToInt(t, v) ? v : 0;
}

std::string IntToText(std::int64_t value) { return std::to_string(value); }

std::string FormatFixed(Ext value, int decimals, char separator) { return fixedText(value, decimals, separator); }

std::string FormatFloatComma(Ext value, int width, int decimals)
{
    std::string text = padLeft(fixedText(value, decimals, DecimalSep), width);
    // A padded text longer than 15 is cut from the right, losing trailing decimals or digits.
    if (text.size() > 15)
        text.resize(15);
    return text;
}

std::string FormatAmount(Ext value, int width, int decimals)
{
    std::string text = padLeft(fixedText(value, decimals, DecimalSep), width);
    if (text.size() > 79)
        text.resize(79);
    // p is the position of the comma, or the end when there are no decimals. For 1234567.5 with
    // one decimal, '1234567,5' gets a '.' at 4 and then, with p moved to 8, one at 1: 1.234.567,5.
    std::size_t p = text.find(DecimalSep);
    if (p == std::string::npos)
        p = text.size();
    const Ext a = std::fabs(value);
    // p is 0-based here; "before the third character left of P" is index p - 3.
    if (a > 999.999999L && p >= 3) {
        text.insert(p - 3, 1, ThousandSep);
        ++p;
        // When padding left a blank in front, the separator takes that blank's place, so the text
        // keeps its width.
        if (!text.empty() && text.front() == ' ') {
            text.erase(0, 1);
            --p;
        }
    }
    // Seven places back from p passes three digits, the first separator and three more digits.
    if (a > 999999.99999L && p >= 7) {
        text.insert(p - 7, 1, ThousandSep);
        if (!text.empty() && text.front() == ' ')
            text.erase(0, 1);
    }
    return text;
}

namespace {

// The decimal text of a number with "." before its last three digits, then before its last seven when the width
// leaves room, and (thirdGroup) before the first group of a number of ten or more digits together with the
// second; right-aligned in the width. A text as wide as the field stays as it is.
std::string groupedDigits(std::string t, bool negative, int width, bool thirdGroup)
{
    if (static_cast<int>(t.size()) >= width)
        return t;
    // The negative test keeps '-123' (four characters, three digits) from becoming '-.123'.
    if (t.size() > 3 && !(t.size() == 4 && negative))
        insertThousandsFromRight(t, 3);
    const std::size_t l = t.size();
    if (static_cast<int>(l) < width && l > 7 && !(l == 8 && negative)) {
        insertThousandsFromRight(t, 7);
        // The third separator only goes in together with the second, so a narrow field never shows a lone
        // separator in front of ungrouped digits.
        if (thirdGroup && l > 10 && !(l == 11 && negative))
            t.insert(l - 10, 1, ThousandSep);
    }
    return padLeft(std::move(t), width);
}

} // namespace

std::string FormatThousands(std::int32_t value, int width)
{
    return groupedDigits(std::to_string(value), value < 0, width, false);
}

std::string FormatThousands64(std::int64_t value, int width)
{
    return groupedDigits(std::to_string(value), value < 0, width, true);
}

std::string FormatPrefixedInt64(std::string_view prefix, std::int64_t value)
{
    // 1234567 becomes '     1.234.567' in width 14 and '1.234.567' after Trim. Texts of 14 or more
    // characters stay ungrouped.
    const std::string number = Trim(FormatThousands64(value, 14));
    if (prefix.empty())
        return number;
    return std::string(prefix) + ' ' + number;
}

std::string GroupThousands(std::string_view text)
{
    // A text of at most three characters comes back unchanged, '.' included, so '1.5' keeps its
    // point.
    if (text.size() <= 3)
        return std::string(text);
    const std::size_t dot = text.find('.');
    std::string integer(text.substr(0, dot));
    std::string tail;
    if (dot != std::string_view::npos) {
        tail = ",";
        tail += text.substr(dot + 1);
    }
    // Three digits move into tail with a '.' before them only while four digits end the integer
    // part, so a sign stops the grouping: '-1234' gives '-1.234'.
    while (!integer.empty()) {
        const std::size_t n = integer.size();
        const bool lastFourDigits = n >= 4 && isDigit(integer[n - 1]) && isDigit(integer[n - 2]) &&
                                    isDigit(integer[n - 3]) && isDigit(integer[n - 4]);
        if (lastFourDigits) {
            tail = "." + integer.substr(n - 3) + tail;
            integer.resize(n - 3);
        } else {
            tail = integer + tail;
            integer.clear();
        }
    }
    return tail;
}

std::string Trim(std::string_view text) { return std::string(trimView(text)); }

std::string LowerCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool TextOccursIn(std::string_view needle, std::string_view haystack)
{
    const std::string n = LowerCaseAscii(trimView(needle));
    const std::string h = LowerCaseAscii(trimView(haystack));
    if (n.empty() || h.empty())
        return false;
    return h.find(n) != std::string::npos;
}

// Whatever StripAccents returns, only ASCII digits and letters pass the filter, so blanks and
// punctuation never take part in comparisons.
std::string SearchKey(std::string_view text)
{
    std::string key;
    for (char c : LowerCaseAscii(StripAccents(text))) {
        if (isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            key += c;
    }
    return key;
}

bool SameKey(std::string_view a, std::string_view b) { return SearchKey(a) == SearchKey(b); }

bool KeyOccursIn(std::string_view needle, std::string_view haystack)
{
    // The keys are already trimmed and lower-cased, so TextOccursIn only adds that an empty key (a
    // text without letters or digits) never matches.
    return TextOccursIn(SearchKey(needle), SearchKey(haystack));
}
