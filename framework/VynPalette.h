#pragma once

#include "base/ScopedOverride.h"
#include "gui/ProgramState.h"

#include <array>

// The program-wide palette: ten colours that the colour scheme fills and two fixed ones. Values are platform
// colours, 00BBGGRR (see gui/wtAlgAllColours.h for the conversion to QColor). Controls read the palette
// when their style is applied, so a change of scheme reaches a control when it is styled again.

extern TColor PaletteForm; // main window and page forms
extern TColor PalettePanel; // panels, tab strip background, rounded buttons' background, tree
extern TColor PaletteSelected; // selected tab, pressed rounded button, tree selection
extern TColor PaletteButton; // unselected tabs, rounded buttons, tree background
extern TColor PaletteText; // text
extern TColor PaletteGrayText; // disabled text of rounded buttons and the tree
extern TColor PaletteHeading; // heading label styles
extern TColor PaletteLink; // link label style
extern TColor PaletteAttention; // attention label style
extern TColor PaletteHover; // mouse-over text

// Fixed: no colour scheme changes them.
inline constexpr TColor PaletteInput = 0xFFFFFF; // combo boxes, spin edits, list boxes, check lists
inline constexpr TColor PaletteFill = 0xE0E0E0; // fill areas and the radio groups and check boxes on them

// Puts the initial values back (start-up state).
void ResetPalette();

// The ten scheme colours in the order above.
using PaletteColours = std::array<TColor, 10>;
// Sets the ten colours and gives back the ones they replace.
PaletteColours ExchangePalette(PaletteColours colours);
[[nodiscard]] PaletteColours CurrentPalette();

// Saves the palette and puts it back when it goes (tests).
struct PaletteSaver : ScopedOverride<PaletteColours>
{
    PaletteSaver() : ScopedOverride(ExchangePalette, CurrentPalette()) {}
};
