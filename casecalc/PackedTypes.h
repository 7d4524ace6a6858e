#pragma once

#include "base/ext10.h"
#include "base/numeric.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Scalars of the case records as they lie in the case file: byte arrays of alignment 1, so a record matches the
// file's byte offsets without packing pragmas and every member may be bound by address. Both convert
// implicitly to and from their value type.

// A signed 32-bit amount, little-endian as on the target. += and -= are checked like add32/sub32 and throw
// IntOverflowError; plain arithmetic on the converted value is the caller's to check.
struct I32
{
    std::uint8_t bytes[4];

    I32() = default;
    I32(std::int32_t value) { set(value); } // NOLINT: implicit by design

    [[nodiscard]] std::int32_t get() const
    {
        std::int32_t v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    void set(std::int32_t value) { std::memcpy(bytes, &value, sizeof value); }

    operator std::int32_t() const { return get(); } // NOLINT: implicit by design

    I32& operator=(std::int32_t value)
    {
        set(value);
        return *this;
    }
    I32& operator+=(std::int32_t value)
    {
        set(add32(get(), value));
        return *this;
    }
    I32& operator-=(std::int32_t value)
    {
        set(sub32(get(), value));
        return *this;
    }
};

// An 80-bit extended in its 10-byte stored form. Reading bytes that hold NaN, an infinity or an invalid
// encoding throws RangeError; so does storing a non-finite value.
struct Ext10
{
    std::uint8_t bytes[10];

    Ext10() = default;
    Ext10(Ext value) { set(value); } // NOLINT: implicit by design

    // Inline, as the searches read and write stored rates and percentages at every step; what does not decode
    // or encode goes to decodeExt10 / encodeExt10, which raise RangeError.
    [[nodiscard]] Ext get() const
    {
        const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFFu;
        if (exponent == 0x7FFFu || (exponent != 0 && (bytes[7] & 0x80u) == 0)) [[unlikely]]
            return decodeExt10(bytes);
        Ext value = 0; // x87 layout: 64-bit significand, then sign and 15-bit exponent; the rest is padding
        std::memcpy(&value, bytes, sizeof bytes);
        return value;
    }
    void set(Ext value)
    {
        if (!std::isfinite(value)) [[unlikely]]
            (void)encodeExt10(value);
        std::memcpy(bytes, &value, sizeof bytes);
    }

    operator Ext() const { return get(); } // NOLINT: implicit by design

    Ext10& operator=(Ext value)
    {
        set(value);
        return *this;
    }
};

static_assert(sizeof(I32) == 4 && alignof(I32) == 1);
static_assert(sizeof(Ext10) == 10 && alignof(Ext10) == 1);
static_assert(std::is_trivially_copyable_v<I32> && std::is_standard_layout_v<I32>);
static_assert(std::is_trivially_copyable_v<Ext10> && std::is_standard_layout_v<Ext10>);
