/*
 * Turns what a user types into a grid cell into the column's raw form, and judges it. StripString
 * cleans a text according to the column type and uses StripNumber for numbers. CheckCellText gives
 * a check code and a message, testing illegal characters first, then the value's format, then the
 * column's bounds. IsCellEmpty decides whether a cell is worth an undo entry. FilterCellKey
 * decides, for each keystroke, whether the character goes on, is swallowed, or replaces the cell.
 * Every rule reads the column's type, special characters, width and decimals from TColObject.
 */
#include "controls/KolSGrid32Rules.h"

#include "base/Accents.h"
#include "base/StrTypes.h"
#include "base/errors.h"
#include "base/wtAlgAll.h"
#include "base/wtAlgAllCheck.h"
#include "base/wtAlgAllDates.h"

#include <cctype>
#include <string>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isDecimalType(TvalType t) { return t == valPercExt || t == valPosExt || t == valExt; }

// The bound as the check's detail shows it: no decimals, "." between groups of three digits.
std::string boundText(Ext value) { return GroupThousands(FormatFixed(value, 0, '.')); }

} // namespace

std::string StripNumber(std::string_view text, int decimals)
{
    std::string_view rest = text;
    // Up to three leading characters that cannot start a number are dropped as a currency sign.
    // "EUR 12" loses "EUR", and the blank then stops the loop.
    for (int i = 0; i < 3 && !rest.empty(); ++i) {
        const char c = rest.front();
        if (c == ' ' || c == ',' || c == '-' || c == '.' || isDigit(c))
            break;
        rest.remove_prefix(1); // a currency sign in front
    }
    std::string result;
    bool comma = false;
    bool minus = false;
    bool digitSeen = false;
    int decimalsKept = 0;
    for (const char c : rest) {
        // Blanks, percent signs and dots vanish wherever they stand, so "1.234,5" becomes
        // "1234,5".
        if (c == ' ' || c == '%' || c == '.')
            continue;
        if (c == ',') {
            // A second comma or a second minus returns the original text, so the check reports it.
            if (comma)
                return std::string(text);
            comma = true;
            result += c;
        } else if (c == '-') {
            if (minus)
                return std::string(text);
            // The minus may stand anywhere in the text and is put in front at the end.
            minus = true;
        } else if (isDigit(c)) {
            if (comma) {
                // Extra decimals are cut, not rounded: "1,239" with 2 decimals gives "1,23".
                if (decimalsKept < decimals) {
                    result += c;
                    ++decimalsKept;
                }
            } else if (c != '0' || digitSeen) {
                result += c;
                digitSeen = true;
            }
        } else {
            return std::string(text);
        }
    }
    if (!result.empty() && result.back() == ',')
        result.pop_back();
    // ",5" becomes "0,5", including a ",5" left after "0,5" lost its leading zero.
    if (!result.empty() && result.front() == ',')
        result.insert(0, 1, '0');
    // A minus on an empty result is dropped, so "-0" gives ''.
    if (minus && !result.empty())
        result.insert(0, 1, '-');
    return result;
}

std::string StripString(std::string_view text, const TColObject& column)
{
    std::string t = Trim(text);
    std::string clean;
    // Control characters below 32 are removed after trimming.
    for (const char c : t)
        if (static_cast<unsigned char>(c) >= 32)
            clean += c;
    // Text types are cut to the column's cell width in characters.
    const auto firstChars = [&](std::string s) {
        const auto n = static_cast<std::size_t>(std::max(column.CellWidthChars(), 0));
        return s.size() > n ? s.substr(0, n) : s;
    };
    switch (column.Validatie()) {
    case val1KarStr:
    case valJN:
        // One-character types keep only the first character, upper-cased.
        return clean.empty() ? std::string()
                             : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(clean[0]))));
    case valTekst:
        return StripAccents(firstChars(clean));
    case valTekstMetAcc:
        return firstChars(clean);
    case valPeriode:
        // An untouched input mask counts as empty.
        return clean == "/  -  /" ? std::string() : clean;
    case valDatum:
    case valDatumEE:
        return clean == "/  /" ? std::string() : clean;
    case valJaarStr:
    case valJaarInt:
    case valPosInt:
    case valInt:
    case valPosInt64:
    case valInt64:
        return StripNumber(clean, 0);
    case valPercExt:
    case valPosExt:
    case valExt:
        return StripNumber(clean, column.Decs());
    default:
        return {};
    }
}

namespace {

// A positive-only number with a minus in front, otherwise fine.
bool isOnlyNegative(std::string_view raw, const TColObject& column)
{
    // True for "-5000" in a positive-only column: after the minus, every character passes
    // FindIllegalChar.
    return IsPositiveType(column.Validatie()) && raw.size() > 1 && raw.front() == '-' &&
           FindIllegalChar(raw.substr(1), column.SpecStr(), column.Validatie()) == 0;
}

} // namespace

// An empty raw text passes with code kCheckOk and no detail.
int CheckCellText(std::string_view raw, const TColObject& column, std::string& message)
{
    int code = kCheckOk;
    std::string detail;
    if (!raw.empty()) {
        const TvalType type = column.Validatie();
        // The position is 1-based and 0 when every character fits, as raw[pos - 1] below relies
        // on.
        const int pos = FindIllegalChar(raw, column.SpecStr(), type);
        if (pos > 0 && isOnlyNegative(raw, column)) {
            code = kCheckNegative; // "-5000" where only positive numbers go: that is what is wrong with it
        } else if (pos > 0) {
            code = kCheckIllegalChar;
            detail = "Verwijder het \"" + std::string(1, raw[static_cast<std::size_t>(pos - 1)]) + "\" teken uit \"" +
                     std::string(raw) + "\"";
        } else {
            code = CheckValueText(raw, type);
            if (code == kCheckOk && HasBounds(type)) {
                std::string number(raw);
                // Checked in the century the value is stored in (StringToType): "15" is 2015, "85" 1985.
                if ((type == valJaarStr || type == valJaarInt) && number.size() == 2)
                    number = CenturyFor(number[0]) + number;
                bool inside = false;
                try {
                    const Ext value = DutchStrToFloat(number);
                    inside = value >= column.MinValue() && value <= column.MaxValue();
                } catch (const ConvertError&) {
                    // A text that does not parse counts as out of bounds.
                    inside = false;
                }
                if (!inside) {
                    code = kCheckOutOfLimits;
                    detail = boundText(column.MinValue()) + " .. " + boundText(column.MaxValue());
                }
            }
        }
    }
    // A message is built for every code, kCheckOk included; when nothing is wrong, the detail
    // after CR LF is empty.
    message = std::string(CheckMessages[static_cast<std::size_t>(code)]) + "\r\n" + detail;
    return code;
}

bool IsCellEmpty(std::string_view text, const TColObject& column)
{
    // Cells of a read-only column always count as empty, so they never get an undo entry.
    if (column.Readonly())
        return true;
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return true;
    switch (column.Validatie()) {
    case val1KarStr:
    case valJN:
    case valTekst:
    case valTekstMetAcc:
        return false;
    default:
        // For the other types, a text made only of blanks, %, comma, minus, dot, slash and zeros
        // is empty, such as "0,00" or "  /  /".
        for (const char c : trimmed)
            if (std::string_view(" %,-./0").find(c) == std::string_view::npos)
                return false;
        return true;
    }
}

TKeyFilterResult FilterCellKey(char key, const TColObject& column, std::string_view cellText)
{
    TKeyFilterResult result;
    result.Key = key;
    // Clipboard, undo and control keys go on unchanged, without any type check.
    switch (key) {
    case 24: // Ctrl+X
    case 3: // Ctrl+C
    case 22: // Ctrl+V
    case 26: // Ctrl+Z
    case 0:
    case 8:
    case 9:
    case 13:
    case 27:
        return result;
    default:
        break;
    }
    const TvalType type = column.Validatie();
    if (type == valTekst)
        key = AccentToAscii(key);
    if (key == kCtrlJ && type == valPeriode) {
        result.Key = 0;
        result.ReplaceCell = true;
        result.CellText = std::string(kWholeYearPeriod);
        return result;
    }
    const auto swallow = [&](bool beep) {
        result.Key = 0;
        result.Beep = beep;
        return result;
    };
    // The key is tested as a one-character text against the column's special characters.
    if (FindIllegalChar(std::string_view(&key, 1), column.SpecStr(), type) > 0) {
        // A minus where only positive numbers go is said, not just beeped at.
        if (key == '-' && IsPositiveType(type))
            result.Message = std::string(CheckMessages[kCheckNegative]);
        return swallow(true);
    }
    // A decimal separator in a decimal column with no decimals is refused.
    if ((key == '.' || key == ',') && isDecimalType(type) && column.Decs() == 0)
        return swallow(true);
    std::string text(cellText);
    // One-character types replace the whole cell, so the length test below sees an empty text.
    if (type == val1KarStr || type == valJN) {
        result.ReplaceCell = true;
        text.clear();
        key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    }
    if (isDecimalType(type)) {
        // A dot becomes the comma, and a second comma is swallowed without a beep.
        if (key == '.')
            key = ',';
        if (key == ',' && text.find(',') != std::string::npos)
            return swallow(false);
    }
    // The limit adds room to the effective width: 2 for dates and periods, Decs plus 1 for
    // decimals, and 1 for a minus in signed types. Text columns use MaxTypeLength instead. valExt
    // with width 8 and 2 decimals gives 8 + 3 + 1 = 12.
    int limit = column.EffectiveMaxKars();
    if (type == valPeriode || type == valDatum || type == valDatumEE) {
        limit += 2;
    } else if (type == valTekst || type == valTekstMetAcc) {
        limit = column.MaxTypeLength();
    } else {
        if (isDecimalType(type) && column.Decs() > 0)
            limit += column.Decs() + 1;
        if (type == valInt || type == valPercExt || type == valExt || type == valInt64)
            limit += 1;
    }
    if (static_cast<int>(text.size()) >= limit) {
        // A full date typed into is a new date: there is nothing to add to one.
        if ((type == valDatum || type == valDatumEE) && key >= '0' && key <= '9') {
            result.ReplaceCell = true;
            result.CellText.clear();
            result.Key = key;
            return result;
        }
        result.ReplaceCell = false;
        // swallow changes result through its reference capture, so its returned copy is not needed
        // here.
        swallow(true);
        result.Full = true;
        result.Message = "Dit veld is vol: er passen " + std::to_string(limit) + " tekens in.";
        return result;
    }
    // The key that goes on can differ from the one typed: its accent stripped, upper-cased, or a
    // dot turned into a comma.
    result.Key = key;
    return result;
}
