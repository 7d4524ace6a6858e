/*
 * Draws a focusless button from a strip of five frames, one per TGraphBtnState, and runs its mouse
 * state machine. Press, move, enter and leave set m_state, and paintEvent shows the frame of that
 * state. A release inside calls OnClick and, for a grouped button, toggles SetDown. Going down
 * calls updateExclusive, which has each sibling's ButtonPressed put a down sibling of the same
 * group up. TSpecBtn paints its frames itself. Each caption, shape, colour, font or size change
 * only marks its strip stale, and Strip() rebuilds it on demand.
 */
#include "controls/GraphBtn.h"

#include "framework/VynPalette.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

// --- TCustomGraphBtn ---

TCustomGraphBtn::TCustomGraphBtn(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // paintEvent fills the whole rectangle, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves then arrive without a button held, so mouseMoveEvent can show the hot frame.
    setMouseTracking(true);
    resize(25, 25);
}

void TCustomGraphBtn::setState(TGraphBtnState state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void TCustomGraphBtn::SetDown(bool down)
{
    // A button without a group can never stay down.
    if (m_groupIndex == 0)
        down = false;
    // A down button of a group without AllowAllUp ignores going up; only ButtonPressed from a
    // sibling puts it up.
    if (down == m_down || (m_down && !m_allowAllUp))
        return;
    if (!isEnabled())
        setEnabled(true);
    m_down = down;
    m_state = down ? bsDown : bsUp;
    if (down)
        updateExclusive();
    update();
}

void TCustomGraphBtn::SetGroupIndex(int index)
{
    if (index == m_groupIndex)
        return;
    m_groupIndex = index;
    updateExclusive();
}

void TCustomGraphBtn::SetAllowAllUp(bool on)
{
    if (on == m_allowAllUp)
        return;
    m_allowAllUp = on;
    updateExclusive();
}

void TCustomGraphBtn::SetHighlight(bool on)
{
    if (on == m_highlight)
        return;
    m_highlight = on;
    update();
}

void TCustomGraphBtn::updateExclusive()
{
    if (m_groupIndex == 0 || parentWidget() == nullptr)
        return;
    // This button is among the children too; ButtonPressed ignores it as sender.
    for (QObject* child : parentWidget()->children())
        if (auto* other = dynamic_cast<TCustomGraphBtn*>(child))
            other->ButtonPressed(m_groupIndex, this);
}

void TCustomGraphBtn::ButtonPressed(int groupIndex, TCustomGraphBtn* sender)
{
    if (groupIndex != m_groupIndex || sender == this || sender == nullptr)
        return;
    // The sender's AllowAllUp is copied to each grouped sibling, so SetAllowAllUp and
    // SetGroupIndex spread one setting over the group.
    if (sender->m_down && m_down) {
        m_down = false;
        m_state = bsUp;
        update();
    }
    m_allowAllUp = sender->m_allowAllUp;
}

void TCustomGraphBtn::SetBitmap(const QImage& strip)
{
    m_strip = strip;
    // Example: a 125x25 strip counts as horizontal and the button becomes 25x25.
    if (!m_orientationFixed)
        m_stripHorizontal = strip.width() > strip.height();
    if (m_stripHorizontal)
        resize(strip.width() / 5, strip.height());
    else
        resize(strip.width(), strip.height() / 5);
    update();
}

void TCustomGraphBtn::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TCustomGraphBtn::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_down && isEnabled() && m_highlight && isVisible())
        setState(bsHot);
}

void TCustomGraphBtn::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_down && isEnabled() && isVisible())
        setState(bsUp);
}

void TCustomGraphBtn::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // While the mouse is held, the pressed frame stays.
    if (m_mousePressed)
        return;
    setState(m_down ? bsDown : m_highlight ? bsHot : bsUp);
}

void TCustomGraphBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    if (!m_down)
        setState(bsPressed);
    m_mousePressed = true;
}

void TCustomGraphBtn::mouseReleaseEvent(QMouseEvent* event)
{
    // A down button's release does nothing.
    if (m_state == bsDown || !m_mousePressed)
        return;
    m_mousePressed = false;
    const QPoint p = event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() <= height();
    m_state = inside && m_highlight ? bsHot : bsUp;
    // Inside, a grouped button toggles; outside, a down button gets back the bsDown that the line
    // above replaced.
    if (m_groupIndex != 0) {
        if (inside)
            SetDown(!m_down);
        else if (m_down)
            m_state = bsDown;
    }
    update();
    // OnClick runs only for a release inside, through RunGuarded.
    if (inside && OnClick)
        RunGuarded("TSpecBtn.Click", OnClick);
}

TGraphBtnState TCustomGraphBtn::paintState()
{
    if (!isEnabled()) {
        m_state = bsDisabled;
        m_mousePressed = false;
    } else if (m_state == bsDisabled) {
        m_state = bsUp;
    }
    return m_state;
}

void TCustomGraphBtn::paintEvent(QPaintEvent*)
{
    (void)paintState();
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (m_strip.isNull())
        return;
    // The enum value is the frame index: bsUp 0 to bsHot 4. On a vertical 25x125 strip, bsDown 3
    // takes the rectangle (0, 75, 25, 25).
    const int k = static_cast<int>(m_state);
    const int fw = m_stripHorizontal ? m_strip.width() / 5 : m_strip.width();
    const int fh = m_stripHorizontal ? m_strip.height() : m_strip.height() / 5;
    const QRect frame = m_stripHorizontal ? QRect(k * fw, 0, fw, fh) : QRect(0, k * fh, fw, fh);
    // A frame of another width than the button is centred.
    const QPoint at = fw != width() ? QPoint((width() - fw) / 2, (height() - fh) / 2) : QPoint(0, 0);
    painter.drawImage(at, m_strip, frame);
}

// --- TSpecBtn ---

TSpecBtn::TSpecBtn(QWidget* parent) : TCustomGraphBtn(parent) { invalidateStrip(); }

void TSpecBtn::SetCaption(std::string_view caption)
{
    if (caption == m_caption)
        return;
    m_caption = std::string(caption);
    invalidateStrip();
}

void TSpecBtn::SetColours(TColor button, TColor buttonDown, TColor moveOverText, TColor text, TColor grayText)
{
    m_buttonColor = button;
    m_buttonDownColor = buttonDown;
    m_moveOverTextColor = moveOverText;
    m_textColor = text;
    m_grayTextColor = grayText;
    invalidateStrip();
}

void TSpecBtn::SetBorderSize(int size)
{
    if (size == m_borderSize)
        return;
    m_borderSize = size;
    invalidateStrip();
}

void TSpecBtn::SetRoundNess(int roundness)
{
    if (roundness == m_roundNess)
        return;
    m_roundNess = roundness;
    invalidateStrip();
}

void TSpecBtn::SetTightness(int tightness)
{
    if (tightness == m_tightness)
        return;
    m_tightness = tightness;
    invalidateStrip();
}

void TSpecBtn::BuildBitmap()
{
    // Guards against a rebuild nested in this one.
    if (m_building)
        return;
    m_building = true;
    // The built strip is always stacked. A 100x15 button makes a 100x75 strip, which would
    // otherwise be guessed horizontal.
    m_orientationFixed = true;
    SetBitmap(frames(0, 5));
    // Cleared after SetBitmap, whose resize ran resizeEvent and marked the strip stale again.
    m_stripStale = false;
    m_building = false;
}

QImage TSpecBtn::frames(int first, int count) const
{
    const int w = width();
    const int h = height();
    // A zero width or height still gives a one-pixel image.
    QImage strip(std::max(w, 1), std::max(count * h, 1), QImage::Format_ARGB32);
    strip.fill(ToQColor(m_color));
    {
        QPainter painter(&strip);
        painter.setFont(font());
        const QFontMetrics metrics(font());
        const QString caption = QtFromCp1252(m_caption);
        const int textX = (w - metrics.horizontalAdvance(caption)) / 2;
        // The height of a fixed sample text centres every caption at the same top, whatever its
        // letters.
        const int textTop = (h - metrics.boundingRect(QStringLiteral("\u00C5p)j")).height()) / 2;
        // A larger tightness draws the rounded rectangle further out.
        const int inset = textTop - m_tightness;
        // The arrays follow TGraphBtnState: up, disabled, pressed, down, hot. The pressed and down
        // frames take the down fill, and disabled takes the gray text.
        const TColor fills[5] = {m_buttonColor, m_buttonColor, m_buttonDownColor, m_buttonDownColor, m_buttonColor};
        const TColor texts[5] = {m_textColor, m_grayTextColor, m_moveOverTextColor, m_textColor, m_moveOverTextColor};
        for (int k = first; k < first + count; ++k) {
            const int top = (k - first) * h;
            const QColor fill = ToQColor(fills[k]);
            const QColor text = ToQColor(texts[k]);
            painter.setBrush(fill);
            // A border of 0 draws the outline in the fill colour.
            painter.setPen(m_borderSize > 0 ? QPen(text, m_borderSize) : QPen(fill));
            painter.drawRoundedRect(QRect(QPoint(inset, top + inset), QPoint(w - inset, top + h - inset)),
                                    m_roundNess / 2.0, m_roundNess / 2.0);
            painter.setPen(text);
            painter.setBackground(fill);
            painter.setBackgroundMode(Qt::OpaqueMode);
            painter.drawText(QPoint(textX, top + textTop + metrics.ascent()), caption);
            painter.setBackgroundMode(Qt::TransparentMode);
        }
    }
    return strip;
}

void TSpecBtn::invalidateStrip()
{
    // Built when it is next painted or read: a page sets caption, size, font and colours one after the other.
    m_stripStale = true;
    update();
}

const QImage& TSpecBtn::Strip()
{
    if (m_stripStale)
        BuildBitmap();
    return TCustomGraphBtn::Strip();
}

void TSpecBtn::paintEvent(QPaintEvent*)
{
    const int state = static_cast<int>(paintState());
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Only the current state's frame is drawn, built afresh at the current size; the cached strip
    // is not used here.
    painter.drawImage(QPoint(0, 0), frames(state, 1));
}

void TSpecBtn::ApplyFontAndColours(int, const std::string& fontName)
{
    // With CanChangeColors false the button keeps its font and colours.
    if (!CanChangeColors)
        return;
    m_color = PalettePanel;
    QFont f = font();
    f.setFamily(DrawingFamily(QtFromCp1252(fontName)));
    setFont(f);
    SetColours(PaletteButton, PaletteSelected, PaletteHover, PaletteText, PaletteGrayText);
}

void TSpecBtn::changeEvent(QEvent* event)
{
    TCustomGraphBtn::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        invalidateStrip();
}

void TSpecBtn::resizeEvent(QResizeEvent* event)
{
    TCustomGraphBtn::resizeEvent(event);
    const QImage& strip = TCustomGraphBtn::Strip();
    // A strip built for another size, one frame wide and five frames high, is marked stale.
    if (strip.width() != width() || strip.height() != 5 * height())
        invalidateStrip();
}
