#pragma once

#include <string>
#include <string_view>

// Accent stripping of cp1252 text: accented letters become their plain letter, other characters from 0x80
// (ligatures, the euro sign, symbols) become "?".
[[nodiscard]] char AccentToAscii(char c);
[[nodiscard]] std::string StripAccents(std::string_view text);
