#pragma once

#include "controls/KolSGrid32Column.h"

#include <string>
#include <string_view>

// The typed grid's rules on cell texts, plain code: the raw form of a text (strip), the check of a finished cell,
// the emptiness test of the undo and the keystroke filter. Texts are cp1252. Tested by tables in
// tests/controls/KolSGrid32Rules_test.cpp.

// The raw number text: currency sign, thousands dots, blanks and "%" removed, leading zeros dropped, decimals
// beyond `decimals` cut (no rounding), a trailing comma removed, ",5" -> "0,5"; zero gives ''. A text with a
// character that does not fit comes back unchanged, so the check reports it.
[[nodiscard]] std::string StripNumber(std::string_view text, int decimals);

// The raw form of a cell text for the column.
[[nodiscard]] std::string StripString(std::string_view text, const TColObject& column);

// The check code (0..9) of a raw cell text; `message` becomes the code's message, CR LF and the detail.
// A two-digit year is range-checked in the century that StringToType stores it in.
[[nodiscard]] int CheckCellText(std::string_view raw, const TColObject& column, std::string& message);

// True for a cell of a Readonly column and for a cell with no content worth an undo entry.
[[nodiscard]] bool IsCellEmpty(std::string_view text, const TColObject& column);

// What the keystroke filter makes of one typed character.
struct TKeyFilterResult
{
    char Key = 0; // the character that goes on; 0 when swallowed
    bool Beep = false; // swallowed with the default beep
    bool ReplaceCell = false; // the cell text becomes CellText (before the key, if any, is typed)
    std::string CellText;
    std::string Message; // a refusal the user is told of (a full cell)
    bool Full = false; // refused because the cell is full; the grid adds how to replace its text
};

inline constexpr char kCtrlJ = 10;
inline constexpr std::string_view kWholeYearPeriod = "01/01-31/12";

// The filter of one character typed into a cell of the column. `cellText` is the cell's text with the editor's
// selection already removed. A character refused because the cell is full carries a message for the user; a digit
// typed into a full date starts a new date.
[[nodiscard]] TKeyFilterResult FilterCellKey(char key, const TColObject& column, std::string_view cellText);
