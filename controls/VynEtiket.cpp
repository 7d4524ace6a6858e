/*
 * Draws a label of several lines and sizes the widget to them. Each setter stores its value and
 * calls Relayout, which empties the caption, measures the widest line and the stacked height, and
 * moves the widget so its aligned edge stays in place. paintEvent then draws each line in its own
 * row of LineHeight pixels, with LineGap pixels between rows, in the font colour.
 */
#include "controls/VynEtiket.h"

#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllDraw.h"
#include "platform/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

int EtiketLineGap(int pointSize, int lineSpacing)
{
    const double f = pointSize / 9.0;
    // Example: 9 points at spacing 2 gives f = 1, which is not above 1, so 2 x 1.4 = 2.8, rounded
    // to 3. At 12 points, f = 1.333 and 2 x 2.667 = 5.33, rounded to 5.
    return static_cast<int>(std::nearbyint(lineSpacing * (f > 1 ? 2 * f : 1.4 * f)));
}

TVynEtiket::TVynEtiket(QWidget* parent) : TVynCustomLabel(parent) { SetAutoSize(false); }

void TVynEtiket::SetMacroTextAt(std::size_t index, std::string_view text)
{
    m_lines.at(index) = std::string(text);
    Relayout();
}

void TVynEtiket::SetLines(const std::vector<std::string>& lines)
{
    m_lines = lines;
    Relayout();
}

void TVynEtiket::SetLineSpacing(int spacing)
{
    m_lineSpacing = spacing;
    Relayout();
}

int TVynEtiket::LineGap() const { return EtiketLineGap(font().pointSize(), m_lineSpacing); }

int TVynEtiket::LineHeight() const
{
    // A label without a parent uses a fixed 16 pixels instead of measuring its font.
    if (parentWidget() == nullptr)
        return 16;
    const QFontMetrics metrics(font());
    return metrics.height() + metrics.leading();
}

void TVynEtiket::Relayout()
{
    setText(QString());
    const int w = MaxTextWidth(m_lines, font());
    const int h = LineHeight();
    const int n = static_cast<int>(m_lines.size());
    // Gaps fall only between lines. Three lines of 16 pixels with a gap of 3 give 3 x 16 + 2 x 3 =
    // 54; no lines give a height of 0.
    const int height = n > 0 ? n * h + (n - 1) * LineGap() : 0;
    int left = x();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // The label's old right edge (x + width) minus the new width keeps a right-aligned label's
    // right edge still; the centred case shifts by half the difference.
    if (horizontal & Qt::AlignRight)
        left = x() + width() - w;
    else if (horizontal & Qt::AlignHCenter)
        left = x() + (width() - w) / 2;
    setGeometry(left, y(), w, height);
    update();
}

void TVynEtiket::ApplyLabelStyle(TLabelOpmaak preset, int size, const std::string& fontName)
{
    TVynCustomLabel::ApplyLabelStyle(preset, size, fontName);
    Relayout();
}

void TVynEtiket::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!Transparent())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    painter.setPen(ToQColor(FontColour()));
    const int h = LineHeight();
    const int gap = LineGap();
    int top = 0;
    for (const std::string& line : m_lines) {
        painter.drawText(QRect(0, top, width(), h), static_cast<int>(alignment()) | Qt::TextSingleLine,
                         QtFromCp1252(line));
        top += h + gap;
    }
}
