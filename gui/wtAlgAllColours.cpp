/*
 * Converts platform colour values to red, green and blue, and does simple arithmetic on them.
 * ColorToRGBParts is the one place that decodes a value. A system colour is looked up by its low
 * byte in the application palette through systemColour. Any other value is read with red in the
 * low byte, green in the next and blue in the third, and the top byte is ignored. Every other
 * function goes through it, and those that return a colour build it with RGBToColor, so their
 * results are always plain colours.
 */
#include "gui/wtAlgAllColours.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {

// Reads the palette at each call, so a change of the application palette shows at the next lookup;
// indexes with no case, among them 25 and anything above 30, fall back to the window colour.
QColor systemColour(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0: // scroll bar
    case 10: // active border
    case 11: // inactive border
    case 15: // button face
        return palette.color(QPalette::Active, QPalette::Button);
    case 1: // desktop
    case 16: // button shadow
        return palette.color(QPalette::Active, QPalette::Dark);
    case 2: // active caption
    case 13: // highlight
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 3: // inactive caption
    case 12: // application workspace
    case 28: // gradient of the inactive caption
        return palette.color(QPalette::Active, QPalette::Mid);
    case 4: // menu
    case 30: // menu bar
        return palette.color(QPalette::Active, QPalette::Window);
    case 5: // window
        return palette.color(QPalette::Active, QPalette::Base);
    case 6: // window frame
    case 21: // 3D dark shadow
        return palette.color(QPalette::Active, QPalette::Shadow);
    case 7: // menu text
    case 19: // inactive caption text
        return palette.color(QPalette::Active, QPalette::WindowText);
    case 8: // window text
        return palette.color(QPalette::Active, QPalette::Text);
    case 9: // caption text
    case 14: // highlighted text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    // Grey text has no role of its own, so it takes the text colour of the Disabled group.
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Active, QPalette::Light);
    case 22: // 3D light
        return palette.color(QPalette::Active, QPalette::Midlight);
    case 23: // tool-tip text
        return palette.color(QPalette::Active, QPalette::ToolTipText);
    case 24: // tool-tip background
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    case 26: // hot-tracked item
        return palette.color(QPalette::Active, QPalette::Link);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

} // namespace

RgbParts ColorToRGBParts(TColor colour)
{
    if (IsSystemColour(colour)) {
        // The low byte is the system index: clBtnFace (0xFF00000F) gives 15, the button face.
        const QColor c = systemColour(static_cast<int>(colour & 0xFF));
        return {c.red(), c.green(), c.blue()};
    }
    // The top byte is dropped, so the palette-relative 0x020000FF reads as pure red, the same as
    // 0x000000FF.
    return {static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
            static_cast<int>((colour >> 16) & 0xFF)};
}

QColor ToQColor(TColor colour)
{
    const RgbParts p = ColorToRGBParts(colour);
    return QColor(p.r, p.g, p.b);
}

TColor FromQColor(const QColor& colour) { return RGBToColor(colour.red(), colour.green(), colour.blue()); }

bool IsDarkColour(TColor colour)
{
    const RgbParts p = ColorToRGBParts(colour);
    // 128 counts as dark, so mid grey 128,128,128 is dark and not light; a colour such as
    // 200,50,50 is neither.
    return p.r <= 128 && p.g <= 128 && p.b <= 128;
}

bool IsLightColour(TColor colour)
{
    const RgbParts p = ColorToRGBParts(colour);
    return p.r > 128 && p.g > 128 && p.b > 128;
}

TColor AdjustBrightness(TColor colour, int delta)
{
    const RgbParts p = ColorToRGBParts(colour);
    // Clamping the delta first keeps c + d within int for any delta; with a delta of 40, the
    // colour 230,100,0 becomes 255,140,40.
    const int d = std::clamp(delta, -255, 255);
    const auto adjust = [d](int c) { return std::clamp(c + d, 0, 255); };
    return RGBToColor(adjust(p.r), adjust(p.g), adjust(p.b));
}

TColor BlendColours(TColor a, TColor b)
{
    const RgbParts p = ColorToRGBParts(a);
    const RgbParts q = ColorToRGBParts(b);
    // Each sum is at most 510, so each half stays in 0..255; 255 and 0 blend to 127.
    return RGBToColor((p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2);
}
