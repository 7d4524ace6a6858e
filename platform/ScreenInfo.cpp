#include "platform/ScreenInfo.h"

#include <QGuiApplication>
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
    ScreenInfo info{800, 600, 96, 24};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->size().width();
        info.height = screen->size().height();
        info.depth = screen->depth();
        const double dpi = screen->logicalDotsPerInch();
        if (std::isfinite(dpi) && dpi >= 24 && dpi <= 1200)
            info.ppi = static_cast<int>(std::lround(dpi));
    }
    return info;
}

std::optional<ScreenInfo> SetFixedScreenInfo(std::optional<ScreenInfo> screen)
{
    return std::exchange(s_fixed, screen);
}
