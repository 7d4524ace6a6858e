#pragma once

#include "base/ScopedOverride.h"

#include <optional>

// The screen the program's layout rules look at: the primary screen's size in pixels, its logical pixels per inch
// (96 on a screen at 100 %) and its colour depth in bits. Every question about the screen goes through here;
// tests fix it with ScopedScreenInfo.
struct ScreenInfo
{
    int width = 0;
    int height = 0;
    int ppi = 96;
    int depth = 24;
    // The part of the screen windows may use (without panels); a width of 0 stands for the whole screen.
    int availLeft = 0;
    int availTop = 0;
    int availWidth = 0;
    int availHeight = 0;
};

// The rectangle of `screen` that windows may use, as left, top, width, height.
struct ScreenArea
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
[[nodiscard]] ScreenArea AvailableArea(const ScreenInfo& screen);

// The fixed screen of a test, else the primary screen (800 x 600 at 96, 24 bits without one).
[[nodiscard]] ScreenInfo CurrentScreenInfo();

// Fixes the screen (none: the primary screen again) and gives back the previous fixed one.
std::optional<ScreenInfo> SetFixedScreenInfo(std::optional<ScreenInfo> screen);

// Fixes the screen for the lifetime of the guard.
struct ScopedScreenInfo : ScopedOverride<std::optional<ScreenInfo>>
{
    explicit ScopedScreenInfo(ScreenInfo screen) : ScopedOverride(SetFixedScreenInfo, screen) {}
};
