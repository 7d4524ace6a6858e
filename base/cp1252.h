#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Windows-1252, the byte encoding of every text the program keeps. Conversions happen only at the edge:
// Qt strings, the clipboard, file names (UTF-8 on disk).

// The byte that stands for a character without a cp1252 byte. It is undefined in cp1252 and lies in no allowed
// character set, so a value holding it fails its check instead of silently becoming "?".
inline constexpr char kUnmappableByte = '\x81';

// The Unicode code point of one cp1252 byte. The five undefined bytes map to the C1 controls of the same value.
[[nodiscard]] char32_t cp1252ToUnicode(std::uint8_t byte);

// The cp1252 byte of a code point, or kUnmappableByte when it has none.
[[nodiscard]] char unicodeToCp1252(char32_t codePoint);

// Whole texts, cp1252 to and from UTF-8. Invalid UTF-8 sequences become kUnmappableByte.
[[nodiscard]] std::string cp1252ToUtf8(std::string_view cp1252);
[[nodiscard]] std::string utf8ToCp1252(std::string_view utf8);

// File-system paths. The system names files with bytes (UTF-8 as a rule, but any bytes but "/" and NUL), and a
// name may hold characters that cp1252 lacks ("\u03A9mega \u6587\u4EF6.S22V") or bytes that are no UTF-8 at all.
// The program keeps a path as cp1252 text in which each byte of such a character is kPathEscapeByte and two
// upper-case hex digits, so that the path reaches the file system exactly as the system gave it and still shows
// as the name (the escapes are decoded for display too). No text typed or stored in a case carries the escape:
// those conversions give kUnmappableByte.
inline constexpr char kPathEscapeByte = '\x8D';

// A path as the system gives it (dialog, command line, folder listing) as the program's path text.
[[nodiscard]] std::string SystemPathToCp1252(std::string_view systemBytes);
// The bytes of a path text for the file system: the escapes back to their bytes, the rest as UTF-8.
[[nodiscard]] std::string Cp1252PathToSystem(std::string_view cp1252Path);
