/*
 * Maps cp1252 bytes from 0x80 upward to plain ASCII letters through a 128-entry table built at
 * compile time; bytes below 0x80 pass through unchanged. StripAccents applies the per-character
 * mapping to a whole text.
 */
#include "base/Accents.h"

#include <array>
#include <cstdint>

namespace {

// Plain letter for each cp1252 byte from 0x80; '?' where there is none.
constexpr std::array<char, 128> makeTable()
{
    // Every entry starts as '?' and only the listed ranges are overwritten.
    std::array<char, 128> t{};
    for (char& c : t)
        c = '?';
    auto set = [&t](int from, int to, char letter) {
        for (int b = from; b <= to; ++b)
            t[b - 0x80] = letter;
    };
    set(0xC0, 0xC5, 'A');
    set(0xC7, 0xC7, 'C');
    set(0xC8, 0xCB, 'E');
    set(0xCC, 0xCF, 'I');
    set(0xD0, 0xD0, 'D');
    set(0xD1, 0xD1, 'N');
    set(0xD2, 0xD6, 'O');
    set(0xD8, 0xD8, 'O');
    set(0xD9, 0xDC, 'U');
    set(0xDD, 0xDD, 'Y');
    set(0x9F, 0x9F, 'Y');
    set(0x8A, 0x8A, 'S');
    set(0x8E, 0x8E, 'Z');
    set(0xE0, 0xE5, 'a');
    set(0xE7, 0xE7, 'c');
    set(0xE8, 0xEB, 'e');
    set(0xEC, 0xEF, 'i');
    set(0xF1, 0xF1, 'n');
    set(0xF2, 0xF6, 'o');
    set(0xF8, 0xF8, 'o');
    set(0xF9, 0xFC, 'u');
    set(0xFD, 0xFD, 'y');
    set(0xFF, 0xFF, 'y');
    set(0x9A, 0x9A, 's');
    set(0xDF, 0xDF, 's');
    set(0x9E, 0x9E, 'z');
    set(0xDE, 0xDE, 'd');
    return t;
}

constexpr std::array<char, 128> kPlain = makeTable();

} // namespace

char AccentToAscii(char c)
{
    // The cast to unsigned keeps high bytes from being negative when they are compared.
    const auto b = static_cast<std::uint8_t>(c);
    return b < 0x80 ? c : kPlain[b - 0x80];
}

std::string StripAccents(std::string_view text)
{
    // The output has the same length as the input, one character for each byte.
    std::string out(text);
    for (char& c : out)
        c = AccentToAscii(c);
    return out;
}
