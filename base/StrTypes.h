#pragma once

#include "base/numeric.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Dutch numbers (decimal ",", thousands "."), search keys and date-digit texts. All texts are cp1252.

inline constexpr char ThousandSep = '.';
inline constexpr char DecimalSep = ',';

// --- Numbers ---

// The trimmed text as a number: optional sign, digits, at most one "," with digits after it, optional exponent.
// No thousands separators. Throws ConvertError for any other text.
[[nodiscard]] Ext DutchStrToFloat(std::string_view text);

// True and the value for a trimmed text that is an integer (optional sign, digits, within 32 bits); otherwise
// false, and value is the 1-based position of the first character that is not part of an integer.
[[nodiscard]] bool TryTextToInt(std::string_view text, std::int32_t& value);

// The integer, or 0 when the text is no integer (leading blanks allowed, nothing after the digits).
[[nodiscard]] std::int32_t StrToIntOrZero(std::string_view text);

[[nodiscard]] std::string IntToText(std::int64_t value);

// Fixed-point text with exactly `decimals` decimals (0..18), 18 significant digits rounded half away from zero,
// `separator` as decimal separator, no thousands separators. Values needing more than 18 digits before the
// point come out in exponent form.
[[nodiscard]] std::string FormatFixed(Ext value, int decimals, char separator);

// Fixed-point text right-aligned in width (never cut by it), "," as decimal separator, at most 15 characters.
[[nodiscard]] std::string FormatFloatComma(Ext value, int width, int decimals);

// As FormatFloatComma without the 15-character limit, plus at most two thousands separators.
[[nodiscard]] std::string FormatAmount(Ext value, int width, int decimals);

// Decimal text with at most two "." separators, right-aligned in width.
[[nodiscard]] std::string FormatThousands(std::int32_t value, int width);

// Decimal text with at most three "." separators, right-aligned in width.
[[nodiscard]] std::string FormatThousands64(std::int64_t value, int width);

// FormatThousands64 in width 14, trimmed, after the prefix and a blank (no blank for an empty prefix).
[[nodiscard]] std::string FormatPrefixedInt64(std::string_view prefix, std::int64_t value);

// A number text with "." as decimal point in Dutch form: "1234567.5" -> "1.234.567,5".
[[nodiscard]] std::string GroupThousands(std::string_view text);

// --- Texts and search keys ---

[[nodiscard]] std::string Trim(std::string_view text);
[[nodiscard]] std::string LowerCaseAscii(std::string_view text);
// Whether `needle`, trimmed and lower-cased, occurs in `haystack`, trimmed and lower-cased; false if either is
// empty.
[[nodiscard]] bool TextOccursIn(std::string_view needle, std::string_view haystack);
// Accents stripped, A-Z lower-cased, only 0-9, A-Z and a-z kept.
[[nodiscard]] std::string SearchKey(std::string_view text);
[[nodiscard]] bool SameKey(std::string_view a, std::string_view b);
[[nodiscard]] bool KeyOccursIn(std::string_view needle, std::string_view haystack);

// --- Dates held as digit texts ("ddmmyy", "ddmmyyyy") and periods ("ddmm-ddmm") ---

// Index 0 empty, 1..12 "januari".."december", 13 "januari" again.
extern const std::array<std::string_view, 14> MonthNames;

[[nodiscard]] bool IsLeapYear(int year);
// Whether a 6- or 8-digit text names an existing date (six-digit years lie in 2000..2099).
[[nodiscard]] bool IsValidDateStr(std::string_view text);
// Days from 1 January 1600 (day 0); 0 for a text that is no valid date. Six-digit years below 20 are 20yy,
// others 19yy.
[[nodiscard]] std::int32_t DateStrToDayNumber(std::string_view text);
// Days of the period in the four-digit year, both ends included; 0 when the texts do not have that form.
[[nodiscard]] std::int32_t PeriodDays(std::string_view period, std::string_view year);
// 365 or 366 for a four-character year text, 360 otherwise.
[[nodiscard]] std::int32_t DaysInYear(std::string_view year);

// "15 maart 2079" from "150379" (six-digit years below "80" are 20yy); at most 25 characters.
[[nodiscard]] std::string FormatDateLong(std::string_view date);
[[nodiscard]] std::string FormatDateStr(std::string_view date, char separator);
// Today as "ddmmyy" and "ddmmyyyy", from the clock in use.
[[nodiscard]] std::string TodayShort();
[[nodiscard]] std::string TodayLong();

// Date-time values: days since 30 December 1899, the time as fraction.
using TDateTime = double;

// The date-time in the run-time's format notation (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz,
// quoted literals), or "" for a value below 0.1.
[[nodiscard]] std::string DateTimeToStrOrEmpty(std::string_view format, TDateTime value);
// Format a date-time in that notation; "" for NaN, an infinity or a date outside the years 1..9999.
[[nodiscard]] std::string FormatDateTime(std::string_view format, TDateTime value);
// Encodes a calendar date and time; throws ConvertError when it does not exist.
[[nodiscard]] TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// Now, from the clock in use.
[[nodiscard]] TDateTime NowDateTime();

// A date text (6 or 8 digits after keeping only digits; 00..25 become 20yy) and a time text (4, 6 or 9 digits)
// into a date-time. Throws ConvertError "ongeldige datum" / "ongeldige tijd" or for a date that does not exist.
[[nodiscard]] TDateTime ParseDateTimeStr(std::string_view date, std::string_view time);

// The number in characters 3-4, 0 when no number.
[[nodiscard]] int MonthOfDateStr(std::string_view date);
[[nodiscard]] std::string MonthName(std::string_view date);
