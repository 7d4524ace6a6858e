#pragma once

#include "base/numeric.h"

#include <array>
#include <cstdint>

// The 10-byte little-endian form of an 80-bit extended, as stored in case files.
using Ext10Bytes = std::array<std::uint8_t, 10>;

// Encodes a finite value; throws RangeError for NaN or infinity, which no stored field may hold.
[[nodiscard]] Ext10Bytes encodeExt10(Ext value);

// Decodes ten bytes; throws RangeError when they hold NaN, an infinity or an invalid (unnormal) encoding.
[[nodiscard]] Ext decodeExt10(const std::uint8_t* bytes);
[[nodiscard]] inline Ext decodeExt10(const Ext10Bytes& bytes) { return decodeExt10(bytes.data()); }
