#include "base/ext10.h"

#include <cmath>
#include <cstring>

static_assert(sizeof(Ext) >= 10);

Ext10Bytes encodeExt10(Ext value)
{
    requireFinite(value, "stored extended value");
    unsigned char raw[sizeof(Ext)] = {};
    std::memcpy(raw, &value, sizeof(Ext));
    Ext10Bytes out;
    std::memcpy(out.data(), raw, 10); // x87 layout: 64-bit significand, then sign and 15-bit exponent
    return out;
}

Ext decodeExt10(const std::uint8_t* bytes)
{
    const unsigned exponent = (bytes[8] | (bytes[9] << 8)) & 0x7FFFu;
    const bool integerBit = (bytes[7] & 0x80u) != 0;
    // Exponent all ones: infinity or NaN. A non-zero exponent without the explicit integer bit is an
    // "unnormal" that the processor treats as invalid.
    if (exponent == 0x7FFFu || (exponent != 0 && !integerBit))
        throw RangeError("Range check error: stored extended value is not a finite number");
    unsigned char raw[sizeof(Ext)] = {};
    std::memcpy(raw, bytes, 10);
    Ext value;
    std::memcpy(&value, raw, sizeof(Ext));
    return requireFinite(value, "stored extended value");
}
