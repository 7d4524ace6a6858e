/*
 * Gives the fixed ScreenInfo a test set, otherwise reads the primary screen on each call.
 */
#include "platform/ScreenInfo.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <cmath>
#include <utility>

namespace {

std::optional<ScreenInfo> s_fixed;

} // namespace

ScreenInfo CurrentScreenInfo()
{
    if (s_fixed)
        return *s_fixed;
    // Used when there is no primary screen; the available fields stay 0, meaning the whole screen.
    ScreenInfo info{800, 600, 96, 24};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->size().width();
        info.height = screen->size().height();
        info.depth = screen->depth();
        const QRect available = screen->availableGeometry();
        info.availLeft = available.left();
        info.availTop = available.top();
        info.availWidth = available.width();
        info.availHeight = available.height();
        const double dpi = screen->logicalDotsPerInch();
        // NaN or a value outside 24 to 1200 keeps 96; 144.4 rounds to 144.
        if (std::isfinite(dpi) && dpi >= 24 && dpi <= 1200)
            info.ppi = static_cast<int>(std::lround(dpi));
    }
    return info;
}

ScreenArea AvailableArea(const ScreenInfo& screen)
{
    // A zero or negative available size falls back to the whole screen at 0, 0.
    if (screen.availWidth <= 0 || screen.availHeight <= 0)
        return {0, 0, screen.width, screen.height};
    return {screen.availLeft, screen.availTop, screen.availWidth, screen.availHeight};
}

std::optional<ScreenInfo> SetFixedScreenInfo(std::optional<ScreenInfo> screen)
{
    return std::exchange(s_fixed, screen);
}
