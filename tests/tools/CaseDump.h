#pragma once

#include <iosfwd>

struct TMvarsData;

// Writes every input and result field of a case as "name=value", one per line, in a fixed order: the text of a
// whole-case golden file. Amounts are whole numbers, extended values are written with 21 significant digits,
// texts between double quotes with bytes outside " " to "~" as \xNN.
void DumpCase(const TMvarsData& data, std::ostream& out);
