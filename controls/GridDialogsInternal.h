#pragma once

#include "controls/KolSGrid32.h"

#include <span>
#include <string>

// Shared by the grid dialogs' files only.

// Writes a cell through the grid's pipeline: the cell becomes current and is committed.
inline void WriteGridCell(TKolomGrid& grid, int col, int row, const std::string& text)
{
    const TGridCoord current = grid.Current();
    if (!(current == TGridCoord{col, row}))
        grid.GotoCellData(col, row - grid.FixedRows());
    grid.SetCells(col, row, text);
    grid.CommitCell();
}

struct CountryEntry
{
    const char* code;
    const char* name; // cp1252
};

// Kind 1 of the country list, after "(geen)": Dutch short names in Dutch alphabetical order (GridCountries.cpp).
[[nodiscard]] std::span<const CountryEntry> CountryTable();
