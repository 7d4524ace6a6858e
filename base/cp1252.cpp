/*
 * Converts between cp1252 text and UTF-8 and between system path bytes and the program's path
 * text. A 32-entry table covers bytes 0x80..0x9F, and the rest of the byte range maps to the code
 * point of the same value. SystemPathToCp1252 accepts a character only when it survives a cp1252
 * round trip and is not one of the undefined bytes. Everything else is written as kPathEscapeByte
 * plus two upper-case hex digits, which Cp1252PathToSystem turns back into the original bytes.
 */
#include "base/cp1252.h"

#include <array>

namespace {

// Code points of 0x80 .. 0x9F; the rest of cp1252 equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, so it covers only code points below 0x10000.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252ToUnicode(std::uint8_t byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

char unicodeToCp1252(char32_t codePoint)
{
    // ASCII and 0xA0..0xFF map to the byte of the same value (U+00E9 gives 0xE9); the rest needs
    // the linear table search.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return kUnmappableByte;
}

std::string cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252)
        appendUtf8(out, cp1252ToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<std::uint8_t>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            // Decoding example: "é" is C3 A9; cp = (0x03 << 6) | 0x29 = 0xE9, which becomes byte
            // 0xE9.
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            // A bad lead byte becomes one kUnmappableByte and costs one byte of input.
            out += kUnmappableByte;
            ++i;
            continue;
        }
        // True only when all continuation bytes are present within the text.
        bool valid = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto b = static_cast<std::uint8_t>(utf8[i + k]);
            if ((b & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        if (!valid) {
            out += kUnmappableByte;
            // Only the lead byte is consumed, so the bytes after it are examined again as possible
            // leads.
            ++i;
            continue;
        }
        out += unicodeToCp1252(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

namespace {

bool isUndefinedCp1252(std::uint8_t b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

int hexValue(char c)
{
    // Only upper-case digits are accepted, matching what SystemPathToCp1252 writes; "8Dce" is not
    // an escape.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8SequenceLength(std::string_view s)
{
    const auto b0 = static_cast<std::uint8_t>(s[0]);
    std::size_t n = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 < 0x80)
        return 1;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<std::uint8_t>(s[k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are rejected: C0 80 decodes to 0, which
    // is below 0x80, so the result is 0.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

std::string SystemPathToCp1252(std::string_view systemBytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(systemBytes.size());
    std::size_t i = 0;
    while (i < systemBytes.size()) {
        const std::size_t n = utf8SequenceLength(systemBytes.substr(i));
        if (n > 0) {
            const std::string_view sequence = systemBytes.substr(i, n);
            // A well-formed sequence always yields exactly one byte here.
            const char byte = utf8ToCp1252(sequence)[0];
            // Taken as a character only when it comes back as the same bytes.
            if (!isUndefinedCp1252(static_cast<std::uint8_t>(byte)) && cp1252ToUtf8(std::string(1, byte)) == sequence) {
                out += byte;
                i += n;
                continue;
            }
        }
        // An ill-formed spot escapes a single byte, and a lone 0xFF becomes the escape byte
        // followed by "FF".
        const std::size_t count = n > 0 ? n : 1;
        for (std::size_t k = 0; k < count; ++k) {
            const auto b = static_cast<std::uint8_t>(systemBytes[i + k]);
            out += kPathEscapeByte;
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
        i += count;
    }
    return out;
}

std::string Cp1252PathToSystem(std::string_view cp1252Path)
{
    std::string out;
    out.reserve(cp1252Path.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < cp1252Path.size();) {
        if (cp1252Path[i] == kPathEscapeByte && i + 2 < cp1252Path.size() && hexValue(cp1252Path[i + 1]) >= 0 &&
            hexValue(cp1252Path[i + 2]) >= 0) {
            // The unescaped run before the escape is converted as cp1252 text first, which keeps
            // the output in order.
            out += cp1252ToUtf8(cp1252Path.substr(start, i - start));
            out += static_cast<char>(hexValue(cp1252Path[i + 1]) * 16 + hexValue(cp1252Path[i + 2]));
            i += 3;
            start = i;
        } else {
            // An escape byte without two hex digits after it passes through as an ordinary
            // character.
            ++i;
        }
    }
    out += cp1252ToUtf8(cp1252Path.substr(start));
    return out;
}
