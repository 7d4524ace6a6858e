/*
 * Wraps the application's style in a proxy that changes only the two toolbar extension icons.
 * Instead of the base style's icon it returns an icon whose engine, StyleIconOnUse, asks the style
 * for the real icon the first time the icon is painted, measured or queried, and keeps it. Every
 * other engine call is passed on to that kept icon. InstallProgramStyle wraps the current style
 * once.
 */
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <optional>

namespace {

// An icon of the style that is read from it on first use; it then answers as that icon.
class StyleIconOnUse final : public QIconEngine
{
public:
    // m_style is a QPointer: if the base style is gone by first use, QApplication::style() is
    // asked instead.
    StyleIconOnUse(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Qt hands the device-pixel size; dividing by the scale gives the logical size, e.g. 32 x
        // 32 at scale 2 asks for 16 x 16 at 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    // A copy made after first use carries the loaded icon; one made before loads its own.
    QIconEngine* clone() const override { return new StyleIconOnUse(*this); }

private:
    const QIcon& icon()
    {
        if (!m_icon) {
            QStyle* style = m_style != nullptr ? m_style.data() : QApplication::style();
            // Loaded at most once; a null icon from the style is kept too, so isNull stays true
            // without asking again.
            m_icon = style->standardIcon(m_which);
        }
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

class ProgramStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only without an option: with one, the icon may depend on it.
        if (option == nullptr &&
            (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new StyleIconOnUse(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void InstallProgramStyle()
{
    // The check keeps a second call from wrapping the style twice; the proxy takes the current
    // style as its base.
    if (dynamic_cast<ProgramStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new ProgramStyle(QApplication::style()));
}
