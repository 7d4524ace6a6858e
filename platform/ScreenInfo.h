#pragma once

#include <optional>

// The screen the program's layout rules look at: the primary screen's size in pixels and its logical pixels
// per inch (96 on a screen at 100 %). Tests fix it with ScopedScreenInfo.
struct ScreenInfo
{
    int width = 0;
    int height = 0;
    int ppi = 96;
};

// The fixed screen of a test, else the primary screen (800 x 600 at 96 without one).
[[nodiscard]] ScreenInfo CurrentScreenInfo();

// Fixes the screen for the lifetime of the guard.
class ScopedScreenInfo
{
public:
    explicit ScopedScreenInfo(ScreenInfo screen);
    ~ScopedScreenInfo();
    ScopedScreenInfo(const ScopedScreenInfo&) = delete;
    ScopedScreenInfo& operator=(const ScopedScreenInfo&) = delete;

private:
    std::optional<ScreenInfo> m_previous;
};
