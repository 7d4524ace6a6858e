/*
 * Keeps the ten scheme colours as globals and reaches them by position through one pointer table,
 * so that resetting, reading and swapping the whole palette all use the header's order.
 */
#include "framework/VynPalette.h"

TColor PaletteForm = 0xF6F6F6;
TColor PalettePanel = 0x808080;
TColor PaletteSelected = 0xC0C0C0;
TColor PaletteButton = 0xFFFFFF;
TColor PaletteText = 0x000000;
TColor PaletteGrayText = 0x808080;
TColor PaletteHeading = 0x800000;
TColor PaletteLink = 0xFF0000;
TColor PaletteAttention = 0x000080;
TColor PaletteHover = 0xFF0000;

namespace {

// The order here fixes each colour's index in PaletteColours, and kInitial must list the start-up
// values in this same order.
TColor* const kEntries[10] = {&PaletteForm,     &PalettePanel,   &PaletteSelected, &PaletteButton,    &PaletteText,
                              &PaletteGrayText, &PaletteHeading, &PaletteLink,     &PaletteAttention, &PaletteHover};
constexpr TColor kInitial[10] = {0xF6F6F6, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000,
                                 0x808080, 0x800000, 0xFF0000, 0x000080, 0xFF0000};

} // namespace

void ResetPalette()
{
    for (int i = 0; i < 10; ++i)
        *kEntries[i] = kInitial[i];
}

PaletteColours CurrentPalette()
{
    PaletteColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = *kEntries[i];
    return colours;
}

PaletteColours ExchangePalette(PaletteColours colours)
{
    // The palette is read before it is overwritten, so the caller gets back the values that were
    // replaced.
    const PaletteColours previous = CurrentPalette();
    for (std::size_t i = 0; i < colours.size(); ++i)
        *kEntries[i] = colours[i];
    return previous;
}
