#pragma once

#include <span>
#include <string_view>

// The life tables compiled into the program: file name under casecalc/data/ and its text.
struct EmbeddedLifeTable
{
    std::string_view fileName;
    std::string_view text;
};

[[nodiscard]] std::span<const EmbeddedLifeTable> EmbeddedLifeTables();
