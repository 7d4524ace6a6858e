#pragma once

#include <QBackingStore>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <string>

// What a widget shows, set against what it draws: a widget that repaints only what changed must leave on screen
// what a full repaint draws.
namespace widgetscreen {

// The widget's part of its window's backing store, as the paint events so far left it; null where the window has
// no image behind it.
inline QImage OnScreen(const QWidget* widget)
{
    QBackingStore* store = widget->window()->backingStore();
    const auto* image = store != nullptr ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (image == nullptr)
        return {};
    const qreal ratio = image->devicePixelRatio();
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return image->copy(QRect(at * ratio, widget->size() * ratio)).convertToFormat(QImage::Format_RGB32);
}

// The widget drawn whole, now.
inline QImage DrawnWhole(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The first pixel ("x,y") where two images differ; empty when they are alike.
inline std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return {};
}

} // namespace widgetscreen
