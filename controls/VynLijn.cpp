/*
 * Shows a thin separator whose strokes come from LijnSegments and are painted in the control's
 * colour. The setters for thickness (vet), style and colour repaint only when the value actually
 * changes, and a change in thickness also resets the height to LineHeight. The bound grid is held
 * through a guarded pointer, and the column number is read through that pointer. Adjust uses both
 * of them to clamp the column, snap the line under the grid and let the grid lay itself out.
 */
#include "controls/VynLijn.h"

#include "framework/VynPalette.h"
#include "gui/GridContract.h"
#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllDraw.h"

#include <QPainter>

#include <algorithm>

std::vector<QLine> LijnSegments(TStreepStyle style, bool vet, int width)
{
    // h is the size of the sign box, and the rule starts 5 pixels to its right. For example, with
    // vet false the rule runs along y=3 from x=12 to the width, and with vet true a second row
    // runs along y=4 from x=13.
    const int h = vet ? 8 : 7;
    std::vector<QLine> lines{QLine(h + 5, 3, width, 3)};
    if (vet)
        lines.emplace_back(h + 5, 4, width, 4);
    switch (style) {
    case ssGeen:
        break;
    case ssPlus:
        lines.emplace_back(0, 3, h, 3);
        lines.emplace_back(3, 0, 3, h);
        if (vet) {
            lines.emplace_back(0, 4, h, 4);
            lines.emplace_back(4, 0, 4, h);
        }
        break;
    case ssMin:
        lines.emplace_back(0, 3, h, 3);
        if (vet)
            lines.emplace_back(0, 4, h, 4);
        break;
    case ssMaal:
        // The two diagonals cross the h by h box and get no second row when vet is set.
        lines.emplace_back(h, h, 0, 0);
        lines.emplace_back(0, h, h, 0);
        break;
    case ssDeel:
        // The division dots are one-pixel-high strokes above and below the bar; with h=7 they sit
        // on rows 1 and 5.
        lines.emplace_back(3, 1, 4, 1);
        lines.emplace_back(3, h - 2, 4, h - 2);
        lines.emplace_back(0, 3, h, 3);
        if (vet)
            lines.emplace_back(0, 4, h, 4);
        break;
    }
    return lines;
}

TVynLijn::TVynLijn(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(100, LineHeight());
}

void TVynLijn::SetVet(bool vet)
{
    if (vet == m_vet)
        return;
    m_vet = vet;
    resize(width(), LineHeight());
    update();
}

void TVynLijn::SetStyle(TStreepStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void TVynLijn::SetColor(TColor colour)
{
    if (colour == m_color)
        return;
    m_color = colour;
    update();
}

void TVynLijn::SetKolomGrid(QWidget* grid)
{
    // Only a widget that implements IKolomGrid is kept; any other widget, or null, unbinds the
    // line and resets the column to -1.
    m_kolomGrid = dynamic_cast<IKolomGrid*>(grid) != nullptr ? grid : nullptr;
    if (!m_kolomGrid)
        m_kolomNr = -1;
}

void TVynLijn::Adjust()
{
    QWidget* gridWidget = m_kolomGrid.data();
    auto* grid = dynamic_cast<IKolomGrid*>(gridWidget);
    if (grid == nullptr)
        return;
    try {
        // The clamps run in this order, so a grid with 0 columns leaves m_kolomNr at -1, because 0
        // >= 0 sets it to 0-1.
        if (m_kolomNr < 0)
            m_kolomNr = 0;
        if (m_kolomNr >= grid->KolomCount())
            m_kolomNr = grid->KolomCount() - 1;
        const int bottom = gridWidget->y() + gridWidget->height();
        if (y() > bottom - 5 && y() < bottom + 20)
            move(x(), bottom);
        grid->SetSizeGridGoed();
    } catch (...) {
        SetKolomGrid(nullptr);
    }
}

// Only the colour follows the palette; the size and font name are ignored.
void TVynLijn::ApplyFontAndColours(int, const std::string&) { SetColor(PaletteText); }

void TVynLijn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(ToQColor(m_color));
    for (const QLine& line : LijnSegments(m_style, m_vet, width()))
        DrawLine(painter, line.p1(), line.p2());
}
