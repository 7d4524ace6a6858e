#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small routines on 8-bit (cp1252) text. Each returns a new text; none fails: a count below 1 gives the empty
// text or the text unchanged. A "set" of characters is a text holding them, in any order.
// Tested in tests/base/StrTypesText_test.cpp.

// The character appended (PadRight) or put in front (PadLeft) until the text has `length`; never cut.
[[nodiscard]] std::string PadRight(std::string_view text, char c, int length);
[[nodiscard]] std::string PadLeft(std::string_view text, char c, int length);
// Padded with blanks on the left (AlignRight) or right (AlignLeft) to the width; never cut.
[[nodiscard]] std::string AlignRight(std::string_view text, int width);
[[nodiscard]] std::string AlignLeft(std::string_view text, int width);
[[nodiscard]] std::string RepeatChar(char c, int count);
[[nodiscard]] std::string Spaces(int count);

// Blanks only: a tab or line break stays.
[[nodiscard]] std::string TrimRightSpaces(std::string_view text);
[[nodiscard]] std::string TrimLeftSpaces(std::string_view text);
[[nodiscard]] std::string TrimSpaces(std::string_view text);
// The lines of a text file: ended by LF or CR LF; a last line without an end counts when it is not empty.
[[nodiscard]] std::vector<std::string> SplitLines(std::string_view text);

[[nodiscard]] std::string KeepChars(std::string_view text, std::string_view set);
[[nodiscard]] std::string KeepDigits(std::string_view text);
// The text without the first occurrence of `part`, compared with A-Z lower-cased.
[[nodiscard]] std::string RemoveText(std::string_view part, std::string_view text);
[[nodiscard]] std::string UpCaseText(std::string_view text); // a-z only
[[nodiscard]] std::string CapitalizeFirst(std::string_view text); // a-z only
[[nodiscard]] std::string UnderscoresToSpaces(std::string_view text);
[[nodiscard]] std::string SpacesToUnderscores(std::string_view text);

// The n-th word (from 1); words are the runs of characters outside `delimiters`. Empty when there is none.
[[nodiscard]] std::string ExtractWord(int n, std::string_view text, std::string_view delimiters);
// 1-based position of the first occurrence, -1 when absent or `part` is empty.
[[nodiscard]] int PosOf(std::string_view part, std::string_view text);
// 1-based position of the last occurrence, 0 when absent or either text is empty.
[[nodiscard]] int LastPos(std::string_view part, std::string_view text);

[[nodiscard]] bool IsJa(std::string_view text); // first character j or J
[[nodiscard]] std::string JaNeeText(std::string_view text); // "Ja" when IsJa, else "Nee"
[[nodiscard]] bool HasNonBlankLine(const std::vector<std::string>& lines);

// The text reduced to `allowed` and the delimiter, split at the delimiter, each part trimmed of blanks; every
// non-empty part is appended to `list`.
void SplitToList(std::string_view text, char delimiter, std::vector<std::string>& list, std::string_view allowed);

// Keeps CR, LF and the printable characters from blank to "~", then writes every character of `set` as "%"
// and two upper-case hexadecimal digits.
[[nodiscard]] std::string PercentEncode(std::string_view text, std::string_view set);
// PercentEncode of CR, LF and every printable character other than 0-9, A-Z and a-z.
[[nodiscard]] std::string PercentEncodeAll(std::string_view text);

// Dotted version texts.
// Digits and "." only, at most three parts, an empty part "0": "r1..2" -> "1.0.2", "1.2.3.4" -> "1.2.3".
[[nodiscard]] std::string NormalizeVersion(std::string_view text);
// Four numbers: the parts before each of the first three "." (0 when no number), then the digits of what
// follows the last "." found; missing parts 0. "1.2.3 beta" -> 1, 2, 3, 0.
[[nodiscard]] std::array<std::int32_t, 4> SplitVersion(std::string_view text);
// -1, 0 or 1 as a is lower than, equal to or higher than b, number by number ("2.10" > "2.9").
[[nodiscard]] int CompareVersions(std::string_view a, std::string_view b);
