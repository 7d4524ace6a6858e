#pragma once

#include "base/ValType.h"

#include <string>
#include <string_view>

// Turning typed dates and periods into their display form (dd/mm/yy, dd/mm/yyyy, dd/mm-dd/mm).

// "20" for "0", "1" or "2", "19" for any other character.
[[nodiscard]] std::string CenturyFor(char c);
// A four-character year: "95" -> "1995", "29" -> "2029", "5" -> "0005".
[[nodiscard]] std::string ExpandYear(std::string_view year);

// True and the display form when the text names an existing date; false and the text unchanged otherwise.
// type is valDatum or valDatumEE.
[[nodiscard]] bool NormalizeDate(std::string& text, TvalType type);

// True and the display form for a valid period; false otherwise, with startAfterEnd set when the start lies
// after the end (and clear when a date does not exist or the text has no period form).
[[nodiscard]] bool NormalizePeriod(std::string& text, bool& startAfterEnd);

inline constexpr std::string_view EmptyDateMask8 = "  /  /  ";
inline constexpr std::string_view EmptyDateMask10 = "  /  /    ";
inline constexpr std::string_view EmptyPeriodMask = "  /  -  /  ";

[[nodiscard]] std::string FormatDateText(std::string_view raw, bool tenCharMask, TvalType type);
[[nodiscard]] std::string FormatPeriodText(std::string_view raw);
