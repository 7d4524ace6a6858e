#pragma once

#include "base/ext10.h"
#include "base/numeric.h"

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

    [[nodiscard]] Ext get() const { return decodeExt10(bytes); }
    void set(Ext value)
    {
        const Ext10Bytes b = encodeExt10(value);
        std::memcpy(bytes, b.data(), sizeof bytes);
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
