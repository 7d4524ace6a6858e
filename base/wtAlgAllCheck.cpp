/*
 * Decides which characters each value type accepts, cleans pasted text for a field and checks a
 * finished entry, giving codes that index CheckMessages. AllowedChars gives the type's set, which
 * FindIllegalChar and NormalizeInputText use unless the field passes its own non-empty set.
 * kUnmappableByte marks a character without a cp1252 byte. Each function here either treats it as
 * illegal or carries it through so that the check rejects it. Numbers are read with
 * DutchStrToFloat through tryDutchFloat, which turns a throw or a non-finite result into failure.
 */
#include "base/wtAlgAllCheck.h"

#include "base/Accents.h"
#include "base/StrTypes.h"
#include "base/StrTypesText.h"
#include "base/cp1252.h"
#include "base/wtAlgAll.h"
#include "base/wtAlgAllDates.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

using namespace std::string_view_literals;

// Shared by both text sets so they start with the same ASCII characters; undefined once they are
// built.
#define ZORPA_TEKST_CHARS "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ -_+()*&!?,.\"':;<>/=%#$\\@~"

constexpr std::string_view kTekstChars = ZORPA_TEKST_CHARS;
// valTekst plus the accented letters of cp1252 (not the multiplication and division signs 0xD7, 0xF7).
constexpr std::string_view kTekstMetAccChars =
    ZORPA_TEKST_CHARS "\x8A\x8E\x9A\x8C\x9C\x9E\x9F\xA1"
                      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                      "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
                      "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                      "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"sv;
#undef ZORPA_TEKST_CHARS

constexpr std::string_view kDateChars = "1234567890\\ /-";
constexpr std::string_view kDigits = "1234567890";
constexpr std::string_view kSignedDigits = "-1234567890";
// Both "." and "," are allowed so that thousands dots can be typed; the positive set only lacks
// "-".
constexpr std::string_view kDecimalChars = "-1234567890.,";
constexpr std::string_view kPosDecimalChars = "1234567890.,";

bool contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

std::string_view allowedFor(std::string_view ownAllowed, TvalType type)
{
    // An empty own set means the type's set. For val1KarStr that set is empty, so every character
    // fails unless the field declares its own.
    return ownAllowed.empty() ? AllowedChars(type) : ownAllowed;
}

bool hasUnmappable(std::string_view text) { return contains(text, kUnmappableByte); }

// StripAccents that leaves kUnmappableByte alone: it must reach the check, not become "?".
std::string stripAccentsKeepUnmappable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        out += c == kUnmappableByte ? c : AccentToAscii(c);
    return out;
}

bool tryDutchFloat(std::string_view text, Ext& value)
{
    try {
        value = DutchStrToFloat(text);
    } catch (const std::exception&) {
        return false;
    }
    // False both when parsing throws and when it yields infinity or NaN; value may have been
    // overwritten either way.
    return std::isfinite(value);
}

} // namespace

// Indexed by check code, so the order must follow the kCheck constants; entry 0 belongs to
// kCheckOk.
const std::array<std::string_view, 11> CheckMessages = {
    "",
    "U heeft een of meer onacceptabele karakters ingevoerd.",
    "U heeft een niet-bestaande datum of de datum onjuist ingevoerd.\r\n"
    "Voer dd/mm/jj formaat in bv.: 01/05/95 voor 1 mei 1995.",
    "U heeft een niet-bestaande periode of de periode onjuist ingevoerd.\r\n"
    "Voer dd/mm-dd/mm formaat in bv.: 01/03-10/05 voor \r\n"
    "1 maart t/m 10 mei. (Ctrl+J geeft u direct 01/01-31/12)",
    "U mag hier alleen positieve getallen invoeren.",
    "U heeft het getal niet juist ingevoerd.",
    "De tweede datum valt voor de eerste datum. Dit is niet juist.\r\n"
    "(Ctrl+J geeft u direct 01/01-31/12)",
    "Het getal moet kleiner zijn dan 2,1 miljard. Voer een kleiner getal in AUB.",
    "Het getal moet vallen binnen het bereik: ",
    "U heeft een niet-bestaande datum of de datum onjuist ingevoerd.\r\n"
    "Voer dd/mm/jjjj formaat in bv.: 01/05/1995 voor 1 mei 1995.",
    "Voldoet niet aan extra validatie",
};

std::string_view AllowedChars(TvalType type)
{
    switch (type) {
    case val1KarStr:
        return {};
    case valJN:
        return "JjNn ";
    case valTekst:
        return kTekstChars;
    case valPeriode:
    case valDatum:
    case valDatumEE:
        return kDateChars;
    case valJaarStr:
    case valJaarInt:
    case valPosInt:
    case valPosInt64:
        return kDigits;
    case valInt:
    case valInt64:
        return kSignedDigits;
    case valPercExt:
    case valExt:
        return kDecimalChars;
    case valPosExt:
        return kPosDecimalChars;
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
        return " ";
    case valTekstMetAcc:
        return kTekstMetAccChars;
    }
    return {};
}

int FindIllegalChar(std::string_view text, std::string_view ownAllowed, TvalType type)
{
    const std::string_view allowed = allowedFor(ownAllowed, type);
    // Scanning from the end makes the result the last offending position: "12a4" against the digit
    // set gives 3.
    for (std::size_t i = text.size(); i > 0; --i) {
        const char c = text[i - 1];
        if (c == kUnmappableByte || !contains(allowed, c))
            return static_cast<int>(i);
    }
    return 0;
}

std::string NormalizeInputText(std::string_view text, std::string_view ownAllowed, TvalType type, int decimals,
                               int width)
{
    std::string work(text);
    // Only the 32-bit integer and decimal types are reparsed; valPosInt64, valInt64 and valJaarStr
    // go straight to the character filter.
    const bool numberParsed = type == valJaarInt || type == valPosInt || type == valInt || IsDecimalType(type);
    if (numberParsed) {
        std::string kept;
        for (char c : work) {
            // E and e are kept so that an exponent form such as "1,5E3" parses; a leading E is
            // removed because it cannot start a number.
            if (contains("-0123456789Ee,", c) || c == kUnmappableByte)
                kept += c;
        }
        if (!kept.empty() && (kept[0] == 'E' || kept[0] == 'e'))
            kept.erase(0, 1);
        work = kept;
        Ext value = 0;
        // Text that does not parse, or that holds the unmappable byte, continues to the character
        // filter as the kept text, not the original paste.
        if (!hasUnmappable(work) && tryDutchFloat(work, value)) {
            if (IsDecimalType(type))
                return FormatFixed(value, std::clamp(decimals, 0, 18), ',');
            // Whole numbers round half to even, as the run time's Round does.
            Ext whole = std::nearbyint(value);
            if (whole == 0)
                whole = 0; // no "-0"
            return FormatFixed(whole, 0, ',');
        }
    }
    // Only valTekst loses its accents; valTekstMetAcc keeps them, since its set contains them.
    if (type == valTekst)
        work = stripAccentsKeepUnmappable(work);

    const std::string_view allowed = allowedFor(ownAllowed, type);
    // valExt with width 11 and 2 decimals gets 11 + 3 + 1 = 15 characters; valDatum with width 6
    // gets 8, room for two separators.
    int limit = width;
    if (IsDecimalType(type) && decimals > 0)
        limit += decimals + 1;
    if (type == valInt || type == valPercExt || type == valExt || type == valInt64)
        limit += 1;
    if (IsDateType(type))
        limit += 2;

    std::string result;
    for (char c : TrimSpaces(work)) {
        if (c == kUnmappableByte || contains(allowed, c))
            result += c;
    }
    if (limit < 0)
        limit = 0;
    if (result.size() > static_cast<std::size_t>(limit))
        result.resize(static_cast<std::size_t>(limit));
    return result;
}

int CheckValueText(std::string_view text, TvalType type)
{
    if (text.empty())
        return kCheckOk;
    // The unmappable byte is checked before the type, so it rejects even the text types, which
    // otherwise always pass.
    if (hasUnmappable(text))
        return kCheckIllegalChar;
    switch (type) {
    case valPeriode: {
        std::string period = Trim(text);
        // The separators with only spaces between them count as no period and are accepted.
        if (period.empty() || period == "/  -  /")
            return kCheckOk;
        bool startAfterEnd = false;
        if (NormalizePeriod(period, startAfterEnd))
            return kCheckOk;
        // NormalizePeriod's out flag decides between the reversed-period code 6 and the general
        // code 3.
        return startAfterEnd ? kCheckPeriodReversed : kCheckBadPeriod;
    }
    case valDatum:
    case valDatumEE: {
        std::string date = Trim(text);
        if (date.empty() || date == "/  /")
            return kCheckOk;
        if (NormalizeDate(date, type))
            return kCheckOk;
        return type == valDatum ? kCheckBadDate : kCheckBadDateLong;
    }
    case valJaarInt:
    case valPosInt:
    case valInt:
    case valPercExt:
    case valPosExt:
    case valExt:
    case valPosInt64:
    case valInt64: {
        const std::string number = Trim(text);
        if (number.empty())
            return kCheckOk;
        Ext value = 0;
        if (!tryDutchFloat(number, value))
            return kCheckBadNumber;
        // Later checks overwrite earlier codes. "-3000000000" for valPosInt gives 4 rather than 7,
        // and "1,5" for valInt gives 5.
        int code = kCheckOk;
        if (type == valJaarInt || type == valPosInt || type == valInt) {
            // The bound is symmetric, so -2147483648 gives 7 even though it fits 32 bits.
            if (value > 2147483647.0L || value < -2147483647.0L)
                code = kCheckTooLarge;
        }
        // A decimal value of more than 18 digits before the comma is shown in exponent form, which does not read
        // back as the same value.
        if (IsDecimalType(type) && std::fabs(value) >= 999999999999999999.5L)
            code = kCheckTooLarge;
        // The 64-bit types are held in 64 bits: a larger number would be stored as 0.
        if (type == valPosInt64 || type == valInt64) {
            if (value > 9223372036854775807.0L || value < -9223372036854775807.0L)
                code = kCheckTooLarge;
        }
        if (IsPositiveType(type) && value < 0)
            code = kCheckNegative;
        // DutchStrToFloat accepts "1,5", so a comma in an integer type is caught here instead.
        if (IsIntegerType(type) && contains(number, ','))
            code = kCheckBadNumber;
        return code;
    }
    // These types get no check beyond the unmappable byte above.
    case val1KarStr:
    case valJN:
    case valTekst:
    case valJaarStr:
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
    case valTekstMetAcc:
        break;
    }
    return kCheckOk;
}
