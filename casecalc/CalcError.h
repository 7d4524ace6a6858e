#pragma once

#include <stdexcept>
#include <string>

// A case cannot be calculated as entered (an input outside the range a formula can take, a broken life-table
// file). The message is Dutch and names the offending values; the page's error routine shows it.
class CalcError final : public std::runtime_error
{
public:
    explicit CalcError(const std::string& what) : std::runtime_error(what) {}
};
