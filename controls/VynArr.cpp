/*
 * Draws an arrow widget. Free functions compute the shaft polyline and the triangular head for an
 * arrow style from the widget size and the head size k. TVynArrow paints both in its line colour:
 * the shaft at the line width, the head as a filled triangle. The size and style setters call
 * BestFit, which grows the widget to hold the head and fixes the thin side of straight arrows.
 */
#include "controls/VynArr.h"

#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"
#include "platform/QtText.h"

#include <QPainter>

#include <algorithm>

namespace {

// Styles ordered after arRightUp count as undefined.
bool known(TArrowStyle style) { return style <= arRightUp; }

void styleError(const QWidget* control, const char* where)
{
    DebugMessage(Cp1252FromQt(control->objectName()) + " " + where + ": Style has not been defined yet");
}

} // namespace

// The shaft runs k from the edge, along the middle of the 2k head box, and stops 2k short of the
// head end. With arRight, w 40 and k 5, it goes from (0,5) to (30,5). A zero or negative size
// gives an empty polygon.
QPolygon ArrowShaft(TArrowStyle style, int w, int h, int k)
{
    if (w <= 0 || h <= 0)
        return {};
    switch (style) {
    case arDownRight:
        return QPolygon({QPoint(k, 0), QPoint(k, h - k), QPoint(w - 2 * k, h - k)});
    case arDownLeft:
        return QPolygon({QPoint(w - k, 0), QPoint(w - k, h - k), QPoint(2 * k, h - k)});
    case arLeft:
        return QPolygon({QPoint(w, k), QPoint(2 * k, k)});
    case arRight:
        return QPolygon({QPoint(0, k), QPoint(w - 2 * k, k)});
    case arUp:
        return QPolygon({QPoint(k, h), QPoint(k, 2 * k)});
    case arDown:
        return QPolygon({QPoint(k, 0), QPoint(k, h - 2 * k)});
    case arUpRight:
        return QPolygon({QPoint(k, h), QPoint(k, k), QPoint(w - 2 * k, k)});
    case arUpLeft:
        return QPolygon({QPoint(w - k, h), QPoint(w - k, k), QPoint(2 * k, k)});
    case arLeftDown:
        return QPolygon({QPoint(w, k), QPoint(k, k), QPoint(k, h - 2 * k)});
    case arRightDown:
        return QPolygon({QPoint(0, k), QPoint(w - k, k), QPoint(w - k, h - 2 * k)});
    case arLeftUp:
        return QPolygon({QPoint(w, h - k), QPoint(k, h - k), QPoint(k, 2 * k)});
    case arRightUp:
        return QPolygon({QPoint(0, h - k), QPoint(w - k, h - k), QPoint(w - k, 2 * k)});
    }
    return {};
}

// The head box is a 2k square inset by one pixel, placed at the right edge for rightward styles
// and at the bottom for downward ones, otherwise at 0. With arRight, w 40 and k 5: left 31, top 1,
// right 39, bottom 9.
bool ArrowHeadBox(TArrowStyle style, int w, int h, int k, int& left, int& top, int& right, int& bottom)
{
    if (!known(style))
        return false;
    int x = 0;
    int y = 0;
    if (style == arDownRight || style == arRight || style == arUpRight || style == arRightDown || style == arRightUp)
        x = w - 2 * k;
    if (style == arDownRight || style == arDownLeft || style == arDown || style == arLeftDown || style == arRightDown)
        y = h - 2 * k;
    left = x + 1;
    top = y + 1;
    right = x + 2 * k - 1;
    bottom = y + 2 * k - 1;
    return true;
}

// The triangle's point faces the style's direction; the default case covers the rightward styles.
// The box above gives midY 5 and the triangle (31,1), (39,5), (31,9).
QPolygon ArrowHead(TArrowStyle style, int w, int h, int k)
{
    int l = 0;
    int t = 0;
    int r = 0;
    int b = 0;
    if (!ArrowHeadBox(style, w, h, k, l, t, r, b))
        return {};
    const int midX = l + (r - l) / 2;
    const int midY = t + (b - t) / 2;
    switch (style) {
    case arDownLeft:
    case arLeft:
    case arUpLeft:
        return QPolygon({QPoint(r, t), QPoint(l, midY), QPoint(r, b)});
    case arUp:
    case arLeftUp:
    case arRightUp:
        return QPolygon({QPoint(l, b), QPoint(midX, t), QPoint(r, b)});
    case arDown:
    case arLeftDown:
    case arRightDown:
        return QPolygon({QPoint(r, t), QPoint(midX, b), QPoint(l, t)});
    default:
        return QPolygon({QPoint(l, t), QPoint(r, midY), QPoint(l, b)});
    }
}

TVynArrow::TVynArrow(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }

void TVynArrow::SetLineSize(int size)
{
    // Sizes below 2 become 2.
    m_lineSize = size > 1 ? size : 2;
    BestFit();
}

void TVynArrow::SetHeadSize(int size)
{
    if (size < 1)
        return;
    m_headSize = std::max(size, 2 * m_lineSize);
    BestFit();
}

void TVynArrow::SetArrowStyle(TArrowStyle style)
{
    // An undefined style is reported but still stored; paintEvent then draws nothing.
    if (!known(style))
        styleError(this, "SetArrowStyle");
    m_style = style;
    BestFit();
}

void TVynArrow::SetLineColor(TColor colour)
{
    m_lineColor = colour;
    update();
}

void TVynArrow::SetEind(int eind)
{
    // Moves horizontally so the left edge lands width() before eind.
    if (eind != Eind())
        move(eind - width(), y());
}

// Never shrinks below the current size, and both sides are at least twice the head size. Straight
// horizontal arrows get exactly that height, vertical ones that width: head 5 with arRight at
// 40x30 becomes 40x10.
void TVynArrow::BestFit()
{
    const int head = 2 * m_headSize;
    int w = std::max(width(), head);
    int h = std::max(height(), head);
    if (m_style == arLeft || m_style == arRight)
        h = head;
    if (m_style == arUp || m_style == arDown)
        w = head;
    resize(w, h);
    update();
}

// Both arguments are ignored; only the palette's text colour is taken.
void TVynArrow::ApplyFontAndColours(int, const std::string&) { SetLineColor(PaletteText); }

void TVynArrow::paintEvent(QPaintEvent*)
{
    if (!known(m_style)) {
        styleError(this, "DrawArrow");
        return;
    }
    QPainter painter(this);
    const QColor colour = ToQColor(m_lineColor);
    painter.setPen(QPen(colour, m_lineSize));
    painter.setBrush(colour);
    painter.drawPolyline(ArrowShaft(m_style, width(), height(), m_headSize));
    // The head uses a one-pixel pen with the same-coloured brush, so it is a solid triangle
    // whatever the line width.
    painter.setPen(QPen(colour, 1));
    painter.drawPolygon(ArrowHead(m_style, width(), height(), m_headSize));
}
