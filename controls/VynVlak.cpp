/*
 * Paints a plain filled rectangle in its colour, takes no focus, and follows the palette's fill
 * colour while AutoColor is on.
 */
#include "controls/VynVlak.h"

#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"

#include <QPainter>

TVynVlak::TVynVlak(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Stacked below its existing siblings so the controls drawn over the area stay visible.
    lower();
}

void TVynVlak::SetColor(TColor colour)
{
    // An unchanged colour skips the immediate repaint.
    if (colour == m_color)
        return;
    m_color = colour;
    repaint();
}

void TVynVlak::ApplyFontAndColours(int, const std::string&)
{
    if (AutoColor)
        SetColor(PaletteFill);
}

void TVynVlak::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(m_color));
}
