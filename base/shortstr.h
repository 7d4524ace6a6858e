#pragma once

#include "base/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A Pascal short string: a length byte and N bytes of cp1252 text, N at most 255. Assigning a longer text keeps
// its first N bytes, as the original did; nothing is written past the capacity. Alignment 1 and trivially
// copyable, so it can sit inside the packed case records at the byte offsets the case file uses.
template <int N>
struct ShortStr
{
    static_assert(N >= 1 && N <= 255);
    static constexpr int capacity = N;

    std::uint8_t len;
    char chars[N];

    ShortStr() = default;

    static ShortStr from(std::string_view text)
    {
        ShortStr s;
        s.assign(text);
        return s;
    }

    void assign(std::string_view text)
    {
        const std::size_t n = std::min<std::size_t>(text.size(), N);
        if (n > 0)
            std::memcpy(chars, text.data(), n);
        std::memset(chars + n, 0, N - n);
        len = static_cast<std::uint8_t>(n);
    }

    ShortStr& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }

    void clear() { assign({}); }

    // A length byte beyond the capacity (from a damaged file) reads as the capacity.
    [[nodiscard]] int length() const { return std::min<int>(len, N); }
    [[nodiscard]] bool empty() const { return length() == 0; }
    [[nodiscard]] std::string_view view() const { return {chars, static_cast<std::size_t>(length())}; }
    [[nodiscard]] std::string str() const { return std::string(view()); }

    // 1-based character access as in the original; RangeError outside 1 .. capacity.
    [[nodiscard]] char at(int i) const
    {
        if (i < 1 || i > N) [[unlikely]]
            ThrowRangeCheck("string index", i);
        return chars[i - 1];
    }

    friend bool operator==(const ShortStr& a, const ShortStr& b) { return a.view() == b.view(); }
    friend bool operator==(const ShortStr& a, std::string_view b) { return a.view() == b; }
};
