#pragma once

#include "base/ValType.h"

#include <string>
#include <string_view>

// The display text of typed values: thousands separators, decimals, percent sign, right alignment, currency
// text, Ja/Nee and date masks. Widths are in characters. Tested in tests/base/wtAlgAllFormat_test.cpp.

// The width a field of `width` characters needs on screen, with room for thousands separators, decimals,
// "%" and the currency text when it is shown.
[[nodiscard]] int DisplayWidth(TvalType type, bool showCurrency, std::string_view currencyText, int decimals,
                               int width);

// The display text of a raw value. `showZero`: an empty number shows as 0 and an empty valDatum as the
// ten-character mask. `width` is the display width (DisplayWidth).
[[nodiscard]] std::string FormatValueText(std::string_view raw, bool showZero, int decimals, TvalType type, int width,
                                          bool showCurrency, std::string_view currencyText);

// The display text of a number text: "." thousands separators while the text is shorter than `width` (none for
// the year types), `decimals` decimals padded with zeros (a longer decimal part is kept), "%" for valPercExt,
// right-aligned in width + 1 (never cut), the currency text in front when it fits.
[[nodiscard]] std::string FormatCalcValue(std::string_view number, int decimals, TvalType type, int width,
                                          bool showCurrency, std::string_view currencyText);

// "Ja" for a text starting with J or j, "Nee" for N or n, else the empty text.
[[nodiscard]] std::string JaNeeDisplay(std::string_view text);
