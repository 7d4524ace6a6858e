#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// What the pages and the reports tell the user of a CalcLimitError (base/errors.h): a figure beyond the amounts the
// program can hold.
inline constexpr std::string_view kCalcLimitText =
    "Er is een rekenfout opgetreden doordat een eind- of tussenresultaat groter is dan toegestaan.";

// A case cannot be calculated as entered (an input outside the range a formula can take, a broken life-table
// file). The message is Dutch and names the offending values; the page's error routine shows it.
class CalcError final : public std::runtime_error
{
public:
    explicit CalcError(const std::string& what) : std::runtime_error(what) {}
};
