#pragma once

#include "gui/ProgramState.h"

#include <QColor>

// Colour helpers on platform colour values (TColor): 00BBGGRR plain, 02BBGGRR palette-relative, FF0000nn a
// system colour (nn the system's colour index, answered from the application palette).

struct RgbParts
{
    int r = 0;
    int g = 0;
    int b = 0;
};

[[nodiscard]] constexpr TColor RGBToColor(int r, int g, int b)
{
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Common system colours.
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnText = 0xFF000012;
inline constexpr TColor clGrayText = 0xFF000011;
inline constexpr TColor clInfoBk = 0xFF000018;
inline constexpr TColor clInfoText = 0xFF000017;

[[nodiscard]] constexpr bool IsSystemColour(TColor colour) { return (colour & 0xFF000000u) == 0xFF000000u; }

// The three components after resolving a system colour.
[[nodiscard]] RgbParts ColorToRGBParts(TColor colour);
[[nodiscard]] QColor ToQColor(TColor colour);
[[nodiscard]] TColor FromQColor(const QColor& colour);

// Every component at most 128 / above 128.
[[nodiscard]] bool IsDarkColour(TColor colour);
[[nodiscard]] bool IsLightColour(TColor colour);
// Each component plus delta, clamped to 0..255, as a plain colour.
[[nodiscard]] TColor AdjustBrightness(TColor colour, int delta);
// Each component the average of the two, rounded down, as a plain colour.
[[nodiscard]] TColor BlendColours(TColor a, TColor b);
