#include "platform/ScreenInfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

std::optional<ScreenInfo> s_fixed;

} // namespace

ScreenInfo CurrentScreenInfo()
{
    if (s_fixed)
        return *s_fixed;
    ScreenInfo info{800, 600, 96};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = screen->size().width();
        info.height = screen->size().height();
        const double dpi = screen->logicalDotsPerInch();
        if (std::isfinite(dpi) && dpi >= 24 && dpi <= 1200)
            info.ppi = static_cast<int>(std::lround(dpi));
    }
    return info;
}

ScopedScreenInfo::ScopedScreenInfo(ScreenInfo screen) : m_previous(s_fixed) { s_fixed = screen; }

ScopedScreenInfo::~ScopedScreenInfo() { s_fixed = m_previous; }
