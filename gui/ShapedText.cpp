/*
 * Keeps the shaped layout of one text, so that repeated draws with the same text, font, rectangle,
 * flags, direction and resolution reuse it instead of laying it out again. DrawInRect and
 * DrawOnBaseline first decide whether they handle the draw at all; false leaves it to QPainter's
 * own text drawing. They then compare the input with what keep() stored, through sameInput, and
 * rebuild m_layout and m_origins only on a change, through layOutInRect or layOutOnBaseline. Each
 * line is then drawn at its stored origin. A static switch turns reuse off for every instance.
 */
#include "gui/ShapedText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Shared by every ShapedText: while it is off, both draw methods return false and QPainter draws
// the text itself.
bool s_keeping = true;
// Counts every layout built by either layout routine; LayoutsMade reports it.
long long s_layoutsMade = 0;

// The width QPainter gives a line that does not wrap.
constexpr qreal UnwrappedWidth = 0x01000000;

// A font whose lines Qt decorates after drawing them, or a painter that draws no text: Qt's own path.
bool drawnByQtOnly(const QPainter& painter)
{
    const QFont& font = painter.font();
    return font.underline() || font.overline() || font.strikeOut() || painter.pen().style() == Qt::NoPen ||
           painter.layoutDirection() == Qt::RightToLeft || painter.device() == nullptr;
}

bool hasRightToLeft(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO ||
               d == QChar::DirRLI || d == QChar::DirAN;
    });
}

} // namespace

void ShapedText::SetKeeping(bool on) { s_keeping = on; }

long long ShapedText::LayoutsMade() { return s_layoutsMade; }

ShapedText::ShapedText() = default;
ShapedText::~ShapedText() = default;
ShapedText::ShapedText(ShapedText&&) noexcept = default;
ShapedText& ShapedText::operator=(ShapedText&&) noexcept = default;

void ShapedText::Clear()
{
    // m_kind None never matches the InRect or OnBaseline kind that sameInput is asked about, so
    // the next draw lays out again.
    m_kind = Kind::None;
    m_layout.reset();
    m_origins.clear();
    m_text.clear();
}

bool ShapedText::sameInput(Kind kind, const QPainter& painter, const QRect& rect, int flags, const QString& text) const
{
    // A change of resolution makes the shaped widths stale, so it counts as new input. The device
    // is reached here only after drawnByQtOnly has ruled out a null one.
    const QPaintDevice* device = painter.device();
    return m_kind == kind && m_flags == flags && m_direction == painter.layoutDirection() && m_rect == rect &&
           m_dpiX == device->logicalDpiX() && m_dpiY == device->logicalDpiY() && m_text == text &&
           m_font == painter.font();
}

void ShapedText::keep(Kind kind, const QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    m_kind = kind;
    m_text = text;
    m_font = painter.font();
    m_dpiX = painter.device()->logicalDpiX();
    m_dpiY = painter.device()->logicalDpiY();
    m_rect = rect;
    m_flags = flags;
    m_direction = painter.layoutDirection();
}

bool ShapedText::DrawInRect(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    constexpr int handled = static_cast<int>(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask) | Qt::TextExpandTabs |
                            Qt::TextWordWrap | Qt::TextForceLeftToRight;
    // AlignJustify lies inside the horizontal mask, so it needs its own test to send justified
    // text back to Qt.
    if (!s_keeping || (flags & ~handled) != 0 || (flags & Qt::AlignJustify) == Qt::AlignJustify ||
        drawnByQtOnly(painter))
        return false;
    if (text.isEmpty())
        return true; // Qt draws nothing either
    if (!sameInput(Kind::InRect, painter, rect, flags, text)) {
        // These texts are refused before keep(), so the stored input stays as it was and the next
        // call tests them again.
        if (text.contains(QChar(0x9c)) || hasRightToLeft(text))
            return false;
        keep(Kind::InRect, painter, rect, flags, text);
        layOutInRect(rect, flags);
    }
    // m_clip is set only when the block overflows the rectangle. save and restore put back the
    // caller's own clip afterwards.
    if (m_clip) {
        painter.save();
        painter.setClipRect(QRectF(m_rect), Qt::IntersectClip);
    }
    for (int i = 0; i < m_layout->lineCount(); ++i)
        m_layout->lineAt(i).draw(&painter, m_origins[static_cast<std::size_t>(i)]);
    if (m_clip)
        painter.restore();
    return true;
}

// As QPainter lays out a text for a rectangle: line breaks kept, a carriage return a blank, tabs expanded only
// where the text starts at the left, lines on whole pixels and no more than fill the height, each line aligned
// on its own and the block as a whole, clipped only when the block does not fit.
void ShapedText::layOutInRect(const QRect& rect, int flags)
{
    if ((flags & Qt::AlignHorizontal_Mask) == 0)
        flags |= Qt::AlignLeft; // as Qt reads no alignment
    const QFontMetricsF metrics(m_font);
    // Tabs are expanded only with left alignment; otherwise they show as blanks, like a carriage
    // return.
    const bool expandTabs = (flags & Qt::TextExpandTabs) != 0 && (flags & Qt::AlignLeft) != 0;
    // Read through a const string: the layout shares the kept text unless a character is replaced.
    QString shown = m_text;
    int tabStops = 0;
    const QString& read = m_text;
    for (qsizetype i = 0; i < read.size(); ++i) {
        const QChar c = read[i];
        if (c == u'\r' || (c == u'\t' && !expandTabs))
            shown[i] = u' ';
        else if (c == u'\n')
            shown[i] = QChar::LineSeparator;
        else if (c == u'\t' && tabStops == 0)
            tabStops = qRound(metrics.horizontalAdvance(u'x') * 8);
    }
    ++s_layoutsMade;
    m_layout = std::make_unique<QTextLayout>(shown, m_font);
    QTextOption option;
    if (tabStops > 0)
        option.setTabStopDistance(tabStops);
    option.setTextDirection((flags & Qt::TextForceLeftToRight) != 0 ? Qt::LeftToRight : m_direction);
    // Lines are laid out left-aligned, and the requested alignment is applied afterwards through
    // each line's entry in m_origins.
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    const QRectF area(rect);
    // Without word wrap the width is so large that lines break only at the separators put in
    // above.
    const qreal lineWidth = (flags & Qt::TextWordWrap) != 0 ? std::max<qreal>(0, area.width()) : UnwrappedWidth;
    const qreal leading = metrics.leading();
    qreal height = -leading;
    qreal width = 0;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0., height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        // Once the block reaches the area's height no more lines are made. The last line may still
        // stick out, and text after it gets no line, so it is not drawn.
        if (height >= area.height())
            break;
    }
    m_layout->endLayout();

    qreal yoff = 0;
    qreal xoff = 0;
    // The block offset uses the widest line and the total height, so a block larger than the area
    // gets a negative offset.
    if ((flags & Qt::AlignBottom) != 0)
        yoff = area.height() - height;
    else if ((flags & Qt::AlignVCenter) != 0)
        yoff = (area.height() - height) / 2;
    if ((flags & Qt::AlignRight) != 0)
        xoff = area.width() - width;
    else if ((flags & Qt::AlignHCenter) != 0)
        xoff = (area.width() - width) / 2;
    // Clipping is turned on only when the aligned block leaves the area.
    m_clip = !area.contains(QRectF(area.x() + xoff, area.y() + yoff, width, height));

    m_origins.clear();
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        // Each line is placed horizontally by its own advance, while all lines share the block's
        // vertical offset and keep their own y from setPosition.
        const qreal advance = m_layout->lineAt(i).horizontalAdvance();
        qreal x = 0;
        if ((flags & Qt::AlignRight) != 0)
            x = area.width() - advance;
        else if ((flags & Qt::AlignHCenter) != 0)
            x = (area.width() - advance) / 2;
        m_origins.emplace_back(area.x() + x, area.y() + yoff);
    }
}

bool ShapedText::DrawOnBaseline(QPainter& painter, QPoint baseline, const QString& text)
{
    if (!s_keeping || drawnByQtOnly(painter))
        return false;
    if (text.isEmpty())
        return true; // Qt draws nothing either
    if (!sameInput(Kind::OnBaseline, painter, QRect(), 0, text)) {
        // Only single-line text is taken: control characters, line and paragraph separators, and
        // U+009C fall back to Qt.
        const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
                   c.unicode() != 0x9c;
        });
        if (!plain || hasRightToLeft(text))
            return false;
        keep(Kind::OnBaseline, painter, QRect(), 0, text);
        layOutOnBaseline();
    }
    // The line's ascent is whole 64ths, so its baseline lands exactly where QPainter puts it.
    m_layout->lineAt(0).draw(&painter, QPointF(baseline) + m_origins.front());
    return true;
}

void ShapedText::layOutOnBaseline()
{
    ++s_layoutsMade;
    m_layout = std::make_unique<QTextLayout>(m_text, m_font);
    QTextOption option;
    option.setTextDirection(m_direction);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    // The very large width keeps the text on one line, so lineAt(0) holds all of it.
    line.setLineWidth(UnwrappedWidth);
    line.setPosition(QPointF(0., 0.));
    m_layout->endLayout();
    m_clip = false;
    // The origin lifts the line by its ascent, so the point passed to DrawOnBaseline becomes the
    // baseline.
    m_origins.assign(1, QPointF(0., -line.ascent()));
}
