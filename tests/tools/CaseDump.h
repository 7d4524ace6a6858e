#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

struct TMvarsData;

// Writes the input and result fields of a case as "name=value", one per line, in a fixed order: the text of a
// whole-case golden file. Amounts are whole numbers, extended values are written with 21 significant digits,
// texts between double quotes with bytes outside " " to "~" as \xNN. Fields that are zero (0, an empty text,
// bytes that are all 0) are left out unless `all` is set: a missing field reads as zero.
void DumpCase(const TMvarsData& data, std::ostream& out, bool all = false);

// Whether a dumped value reads as zero: "0", "" (an empty text) or a run of zero hex digits.
[[nodiscard]] bool IsZeroDumpValue(std::string_view value);

// The fields of a dump by name, zero fields left out, so a dump with and without `all` compare equal.
[[nodiscard]] std::map<std::string, std::string> NonZeroDumpFields(const std::string& dump);
