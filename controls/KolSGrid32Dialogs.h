#pragma once

class TKolomGrid;

// The grid's dialogs as the context menu calls them; columns and rows are grid positions.
// The block-copy / multi-cell dialog; true when cells changed.
bool RunGridCopyDialog(TKolomGrid& grid);
// The country dialog into the cell; true on OK.
bool RunCountryDialog(TKolomGrid& grid, int col, int row);
// The date dialog into the cell; false and nothing changed on cancel.
bool RunDatePicker(TKolomGrid& grid, int col, int row);
