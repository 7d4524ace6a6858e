/*
 * Draws and drives a strip of slanted tabs along the bottom of its parent, with a two-arrow
 * scroller for tabs that do not fit. TNbTabList holds the captions and tells its owning tabset of
 * each insert, delete and clear, so the selected index stays in step; a second caption list
 * decides which tabs may be chosen at all. Layout runs at each paint: CalcLayout places the
 * visible tabs from the first shown index, shows or hides the scroller and gives it its range, and
 * the scroller's clicks come back as SetFirstIndex. The row height and the four edge images are
 * computed lazily, marked for renewal on font, colour and size changes, and redrawn at the next
 * paint.
 */
#include "framework/NbTabset.h"

#include "base/VynErrors.h"
#include "gui/wtAlgAllColours.h"
#include "platform/Beep.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cctype>

namespace {

constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor clWindowFrame = 0xFF000006;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;

// Byte-by-byte compare ignoring case through std::tolower; strings of different length never
// match.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A polygon filled and outlined in one colour.
void fillPolygon(QPainter& p, TColor colour, std::initializer_list<QPoint> points)
{
    const QColor c = ToQColor(colour);
    p.setPen(c);
    p.setBrush(c);
    p.drawPolygon(QPolygon(QList<QPoint>(points)));
}

void line(QPainter& p, TColor colour, QPoint from, QPoint to)
{
    p.setPen(ToQColor(colour));
    p.drawLine(from, to);
}

void polyline(QPainter& p, TColor colour, std::initializer_list<QPoint> points)
{
    p.setPen(ToQColor(colour));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygon(QList<QPoint>(points)));
}

} // namespace

// Shared by every tabset; ScaleTabMetrics lowers them for all at once, and measureRow refuses an
// EdgeWidth of zero or less.
int TNbTabset::EdgeWidth = 9;
int TNbTabset::TabPadLeft = 10;
int TNbTabset::TabPadRight = 10;

// --- TNbTabList ---

const std::string& TNbTabList::operator[](int index) const
{
    // Out-of-range reads throw before touching the vector; Put and Delete call this first only for
    // that check.
    if (index < 0 || index >= Count())
        throw EVynFouten("List index out of bounds (" + std::to_string(index) + ")");
    return m_items[static_cast<std::size_t>(index)];
}

void TNbTabList::Add(const std::string& caption)
{
    m_items.push_back(caption);
    m_owner.update();
}

void TNbTabList::Put(int index, const std::string& caption)
{
    (void)operator[](index);
    m_items[static_cast<std::size_t>(index)] = caption;
    m_owner.update();
}

// Count itself is allowed and appends; the owner then shifts its selected index if the insert
// lands at or before it.
void TNbTabList::Insert(int index, const std::string& caption)
{
    if (index < 0 || index > Count())
        throw EVynFouten("List index out of bounds (" + std::to_string(index) + ")");
    m_items.insert(m_items.begin() + index, caption);
    m_owner.ListInserted(index);
}

void TNbTabList::Delete(int index)
{
    (void)operator[](index);
    m_items.erase(m_items.begin() + index);
    // Whether the removed tab was the selected one is worked out before ListDeleted clamps the
    // index, so OnClick fires when the selected tab itself goes.
    m_owner.ListDeleted(index, index == m_owner.m_tabIndex);
}

void TNbTabList::Clear()
{
    m_items.clear();
    m_owner.ListCleared();
}

// Repaints are held off during the bulk insert and one update follows; appending moves no index,
// so the owner is not told.
void TNbTabList::AddStrings(const std::vector<std::string>& captions)
{
    m_owner.setUpdatesEnabled(false);
    m_items.insert(m_items.end(), captions.begin(), captions.end());
    m_owner.setUpdatesEnabled(true);
    m_owner.update();
}

// --- TtsScroller ---

TtsScroller::TtsScroller(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Scroller"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
}

// SetMin and SetMax keep min below max: a value that would meet or cross the other bound is
// ignored, so CalcLayout sets the minimum before the maximum.
void TtsScroller::SetMin(int value)
{
    if (value < m_max)
        m_min = value;
}

void TtsScroller::SetMax(int value)
{
    if (value > m_min)
        m_max = value;
}

void TtsScroller::SetPosition(int value)
{
    if (value == m_position)
        return;
    // Clamped into min..max, with max(m_min, m_max) keeping the upper bound from falling below the
    // lower. Any request that differs from the current position repaints and fires OnClick, even
    // if clamping lands on the same value.
    m_position = std::clamp(value, m_min, std::max(m_min, m_max));
    update();
    if (OnClick)
        OnClick();
}

void TtsScroller::drawArrow(QPainter& p, int left, bool pointsLeft, bool disabled, bool down)
{
    // One half: a raised (or sunken) 12 x 13 button with a black (grey when disabled) triangle.
    const QRect r(left, 0, 12, kHeight);
    p.fillRect(r, ToQColor(clBtnFace));
    p.setPen(ToQColor(down ? clBtnShadow : clBtnHighlight));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(down ? clBtnHighlight : 0x000000));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const int shift = down ? 1 : 0;
    const int cx = left + 5 + shift;
    const int cy = 6 + shift;
    const QColor c = ToQColor(disabled ? clGray : 0x000000);
    p.setPen(c);
    p.setBrush(c);
    if (pointsLeft)
        p.drawPolygon(QPolygon({QPoint(cx - 2, cy), QPoint(cx + 1, cy - 3), QPoint(cx + 1, cy + 3)}));
    else
        p.drawPolygon(QPolygon({QPoint(cx + 2, cy), QPoint(cx - 1, cy - 3), QPoint(cx - 1, cy + 3)}));
}

void TtsScroller::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // An arrow greys out at its end of the range and looks pressed only while a tracked press is
    // still over its half; the right half starts at 11, sharing its border column with the left.
    drawArrow(p, 0, true, m_position <= m_min, m_tracking && m_pressedInside && m_currentHalf == 0);
    drawArrow(p, 11, false, m_position >= m_max, m_tracking && m_pressedInside && m_currentHalf == 1);
}

bool TtsScroller::insideHalf(const QPoint& at) const
{
    // Hit area of the half that was pressed: columns 0 to 11 or 12 to 23, full height.
    const int left = m_currentHalf == 1 ? 12 : 0;
    return at.x() >= left && at.x() < left + 12 && at.y() >= 0 && at.y() < kHeight;
}

void TtsScroller::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Tracking starts only when the chosen arrow can still move: the left one needs the position
    // above min, the right one below max.
    m_currentHalf = event->position().toPoint().x() >= 12 ? 1 : 0;
    const bool canScroll = m_currentHalf == 0 ? m_min < m_position : m_position < m_max;
    if (canScroll) {
        m_tracking = true;
        m_pressedInside = true;
        update();
    }
}

void TtsScroller::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TtsScroller::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    const bool inside = insideHalf(event->position().toPoint());
    // Leaving or re-entering the pressed half toggles the sunken look without ending the press.
    if (inside != m_pressedInside) {
        m_pressedInside = inside;
        update();
    }
}

void TtsScroller::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    m_tracking = false;
    // A release outside the pressed half cancels the step.
    if (!m_pressedInside)
        return;
    m_pressedInside = false;
    // One step of m_change in the pressed direction; SetPosition clamps it and OnClick hands the
    // new position to the tabset.
    RunGuarded("TtsScroller.MouseUp",
               [&] { SetPosition(m_currentHalf == 0 ? m_position - m_change : m_position + m_change); });
    update();
}

// --- TNbTabset ---

TNbTabset::TNbTabset(QWidget* parent)
    : QWidget(parent), m_tabs(*this), m_selectedColor(clBtnFace), m_unselectedColor(clWindow),
      m_backgroundColor(clBtnFace), m_scroller(new TtsScroller(this))
{
    setObjectName(QStringLiteral("TabSet"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(250, 24);
    // changeEvent runs CreateEdgeParts only once m_built is set, which happens after this font
    // change.
    QFont f = DrawingFont(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    setFont(f);
    m_scroller->move(0, 3);
    m_scroller->hide();
    // When CalcLayout sets the scroller to m_firstIndex, this callback finds the same index and
    // does nothing.
    m_scroller->OnClick = [this] { SetFirstIndex(m_scroller->Position()); };
    // Measured when first needed: the main window gives the strip its own font before it is shown, and a font
    // measured only here would be loaded for nothing.
    m_built = true;
}

void TNbTabset::SetTabs(const std::vector<std::string>& captions)
{
    m_tabs.Clear();
    m_tabs.AddStrings(captions);
    // Reset so SetTabIndex(0) is not skipped as unchanged. The active list is kept, so when the
    // first caption is not active the strip ends with nothing selected, after a beep.
    m_tabIndex = -1;
    if (m_tabs.Count() > 0)
        SetTabIndex(0);
    else
        update();
}

void TNbTabset::SetTabActive(const std::vector<std::string>& captions)
{
    m_tabActive = captions;
    update();
}

bool TNbTabset::IsTabActive(const std::string& caption) const
{
    // Case-insensitive match against the active captions; a caption not listed is drawn greyed and
    // cannot be selected.
    return std::any_of(m_tabActive.begin(), m_tabActive.end(),
                       [&](const std::string& active) { return sameText(active, caption); });
}

void TNbTabset::SetStartMargin(int value)
{
    if (value != m_startMargin) {
        m_startMargin = value;
        update();
    }
}

void TNbTabset::SetEndMargin(int value)
{
    if (value != m_endMargin) {
        m_endMargin = value;
        update();
    }
}

void TNbTabset::SetSelectedColor(TColor colour)
{
    if (colour != m_selectedColor) {
        m_selectedColor = colour;
        // Re-measures the row and marks the edge images stale; they are redrawn with the new
        // colours at the next paint.
        CreateEdgeParts();
        update();
    }
}

void TNbTabset::SetUnselectedColor(TColor colour)
{
    if (colour != m_unselectedColor) {
        m_unselectedColor = colour;
        CreateEdgeParts();
        update();
    }
}

void TNbTabset::SetSelectedTextcolor(TColor colour)
{
    if (colour != m_selectedTextColor) {
        m_selectedTextColor = colour;
        CreateEdgeParts();
        update();
    }
}

void TNbTabset::SetBackgroundColor(TColor colour)
{
    if (colour != m_backgroundColor) {
        m_backgroundColor = colour;
        update();
    }
}

void TNbTabset::SetAutoScroll(bool on)
{
    if (on != m_autoScroll) {
        m_autoScroll = on;
        // CalcLayout shows it again at the next paint if tabs overflow while auto-scroll is on.
        m_scroller->hide();
        update();
    }
}

void TNbTabset::SetTabHeight(int value)
{
    if (value == m_tabHeight)
        return;
    const int previous = m_tabHeight;
    m_tabHeight = value;
    // If re-measuring throws, the old height is restored before the exception goes on.
    try {
        CreateEdgeParts();
    } catch (...) {
        m_tabHeight = previous;
        throw;
    }
    update();
}

void TNbTabset::SetTabIndex(int index)
{
    if (index == m_tabIndex)
        return;
    // -1, no selection, is allowed; an index past the last tab throws.
    if (index < -1 || index >= m_tabs.Count())
        throw EVynFouten("Tab index out of bounds");
    // A refused change also clears the mouse flag, so a later programmatic change is not taken for
    // a click.
    if (!CanChange(index)) {
        m_mouseChange = false;
        return;
    }
    m_tabIndex = index;
    FixTabPos();
    // OnClick reports only changes made by the mouse (pressAt sets the flag); FixTabPos has
    // already scrolled the new tab into view.
    if (m_mouseChange) {
        m_mouseChange = false;
        if (OnClick)
            OnClick();
    }
    update();
}

bool TNbTabset::CanChange(int newIndex)
{
    bool allowed = true;
    // OnChange is asked only for mouse changes and may clear allowed; an inactive tab is then
    // refused in every case with a beep, while -1 passes unless OnChange refuses.
    if (m_mouseChange && OnChange)
        OnChange(newIndex, allowed);
    if (newIndex >= 0 && !IsTabActive(m_tabs[newIndex])) {
        allowed = false;
        MessageBeep(BeepSound::Ok);
    }
    return allowed;
}

void TNbTabset::ListInserted(int index)
{
    // An insert at or before the selection pushes it right: selected 2, insert at 1 gives 3; an
    // insert at 3 leaves 2.
    if (m_tabIndex >= index)
        ++m_tabIndex;
    update();
}

void TNbTabset::ListDeleted(int, bool wasSelected)
{
    // Only clamps to the last tab: three tabs, selected 2, delete 2 gives 1, and -1 when none
    // remain.
    m_tabIndex = std::min(m_tabIndex, m_tabs.Count() - 1);
    update();
    if (wasSelected && OnClick)
        OnClick();
}

void TNbTabset::ListCleared()
{
    m_tabIndex = -1;
    update();
}

void TNbTabset::ClearTabs()
{
    m_tabs.Clear();
    // ClearTabs empties both lists and AddTab fills both, so tabs added that way are active at
    // once; SetTabs keeps the active list as it was.
    m_tabActive.clear();
    update();
}

void TNbTabset::AddTab(const std::string& caption)
{
    m_tabs.Add(caption);
    m_tabActive.push_back(caption);
}

void TNbTabset::SetHint(const std::string& hint) { setToolTip(QtFromCp1252(hint)); }

int TNbTabset::TextWidth(const std::string& caption) const
{
    // Captions are Windows-1252 bytes, converted before measuring with the widget's current font.
    return fontMetrics().horizontalAdvance(QtFromCp1252(caption));
}

void TNbTabset::measureRow() const
{
    const int previousRow = m_tabRowHeight;
    // Font height plus 4, capped at 16 on screen class 0 and 20 elsewhere: a 15-pixel font gives
    // 19, or 16 on class 0.
    const int limit = ScreenClass == 0 ? 16 : 20;
    m_tabRowHeight = std::min(fontMetrics().height() + 4, limit);
    // A non-positive size restores the previous height and throws, leaving the row as it was.
    if (EdgeWidth <= 0 || m_tabRowHeight <= 0) {
        m_tabRowHeight = previousRow;
        throw EVynFouten("Ongeldige afmeting van de tabbladen");
    }
    m_rowMeasured = true;
    // The images follow at the next paint: a start changes the font and the colours several times before one.
    m_edgeImagesStale = true;
}

int TNbTabset::rowHeight() const
{
    // Measured on first use; CreateEdgeParts re-measures after changes.
    if (!m_rowMeasured)
        measureRow();
    return m_tabRowHeight;
}

int TNbTabset::TabRowHeight() const { return rowHeight(); }

void TNbTabset::CreateEdgeParts()
{
    measureRow();
    // Keeps the strip's top one row above the parent's bottom: a parent 400 high with a 19-pixel
    // row puts it at y 381.
    if (parentWidget() != nullptr)
        move(x(), parentWidget()->height() - m_tabRowHeight);
}

void TNbTabset::drawEdgeImages()
{
    m_edgeImagesStale = false;
    const int w = EdgeWidth;
    const int h = m_tabRowHeight;
    // The slanted edges are drawn once into transparent images and stamped per tab.
    for (QPixmap& image : m_edgeImages) {
        image = QPixmap(w, h);
        image.fill(Qt::transparent);
    }
    {
        QPainter p(&m_edgeImages[0]);
        fillPolygon(p, m_selectedColor, {{3, h}, {w - 1, 1}, {w, 1}, {w, h}, {3, h}});
        line(p, clBtnShadow, {0, h}, {4, h});
        line(p, clBtnHighlight, {4, h - 1}, {w, 0});
        polyline(p, clWindowFrame, {{0, h - 1}, {3, h - 1}, {w - 1, 1}, {w, 1}});
    }
    {
        QPainter p(&m_edgeImages[1]);
        line(p, clBtnShadow, {0, h}, {w + 1, h});
        fillPolygon(p, m_unselectedColor, {{3, h - 1}, {w - 1, 1}, {w, 1}, {w, h - 1}, {3, h - 1}});
        polyline(p, clWindowFrame, {{0, h - 1}, {w + 1, h - 1}, {3, h - 1}, {w - 1, 1}, {w, 1}});
    }
    {
        QPainter p(&m_edgeImages[2]);
        fillPolygon(p, m_selectedColor, {{w - 3, h - 1}, {2, 1}, {0, 1}, {0, h}, {w + 1, h}});
        polyline(p, clBtnShadow, {{w - 3, h}, {w + 1, h}, {w - 3, h - 1}, {1, 1}, {0, 3}});
        polyline(p, clWindowFrame, {{w, h - 1}, {w - 2, h - 1}, {2, 1}, {-1, 1}});
    }
    {
        QPainter p(&m_edgeImages[3]);
        line(p, clBtnShadow, {-1, h}, {w + 1, h});
        fillPolygon(p, m_unselectedColor, {{w - 3, h - 1}, {1, 1}, {0, 1}, {0, h - 1}, {w - 3, h - 1}});
        line(p, clBtnShadow, {-1, h}, {w + 1, h});
        polyline(p, clWindowFrame, {{0, h - 1}, {w + 1, h - 1}, {w - 2, h - 1}, {2, 1}, {-1, 1}});
    }
}

int TNbTabset::CalcTabPositions(int startX, int endX, int first)
{
    m_tabPositions.clear();
    int x = startX;
    // Each tab is its text plus both paddings, followed by an EdgeWidth gap for the next slant,
    // and is placed only if that gap fits too. Start 9, end 250, 40-pixel captions: tabs at 9, 78
    // and 147; a fourth would end at 285, so three fit.
    for (int i = std::max(first, 0); x < endX && i < m_tabs.Count(); ++i) {
        const int width = TextWidth(m_tabs[i]) + TabPadLeft + TabPadRight;
        const int next = x + width + EdgeWidth;
        if (next > endX)
            break;
        m_tabPositions.push_back({width, x});
        x = next;
    }
    return static_cast<int>(m_tabPositions.size());
}

void TNbTabset::FixTabPos()
{
    if (m_tabs.Count() == 0)
        return;
    // The selection is at or before the last tab shown in the last layout: only pull the first
    // index back when the selection lies before it.
    if (m_firstIndex + m_visibleTabs - 1 >= m_tabIndex) {
        if (m_tabIndex != -1 && m_tabIndex < m_firstIndex)
            m_firstIndex = m_tabIndex;
        return;
    }
    // Otherwise the selected tab becomes the last one shown: walk back from it adding full tab
    // widths until the space runs out. Start 9, end 250, 69-pixel tabs: three fit, so the first
    // index becomes the selected one minus 2.
    int end = width() - m_endMargin;
    if (m_autoScroll && m_visibleTabs < m_tabs.Count() - 1)
        end -= m_scroller->width() + 4;
    const int start = m_startMargin + EdgeWidth;
    int total = 0;
    int first = m_tabIndex;
    // Each tab as the layout places it, padding included: a narrower estimate leaves the chosen tab out.
    for (int i = m_tabIndex; i >= 0; --i) {
        total += TextWidth(m_tabs[i]) + TabPadLeft + TabPadRight + EdgeWidth;
        if (start + total > end)
            break;
        first = i;
    }
    m_firstIndex = std::max(first, 0);
}

void TNbTabset::SetFirstIndex(int index)
{
    // Out-of-range and unchanged indexes are ignored, so the scroller's callback cannot loop back
    // into a repaint.
    if (index < 0 || index >= m_tabs.Count() || index == m_firstIndex)
        return;
    m_firstIndex = index;
    update();
}

void TNbTabset::CalcLayout()
{
    const int start = m_startMargin + EdgeWidth;
    int end = width() - m_endMargin;
    m_scroller->move(width() - m_scroller->width() - 2, m_scroller->y());
    m_visibleTabs = CalcTabPositions(start, end, m_firstIndex);
    // A second pass with the end pulled in for the scroller runs only when auto-scroll is on and
    // the first pass left tabs out.
    const bool scrolling = m_autoScroll && m_visibleTabs < m_tabs.Count();
    if (scrolling) {
        end = end - m_scroller->width() + 4;
        m_visibleTabs = CalcTabPositions(start, end, m_firstIndex);
    }
    // Set by resizeEvent: FixTabPos uses the fresh visible count to keep the selected tab in view,
    // and positions are recomputed from the new first index.
    if (m_scrollPending) {
        FixTabPos();
        m_visibleTabs = CalcTabPositions(start, end, m_firstIndex);
        m_scrollPending = false;
    }
    // The scroller follows the first tab after the pending scroll, so one paint settles both.
    if (scrolling) {
        m_scroller->show();
        m_scroller->SetMin(0);
        // Range 0 to the number of hidden tabs: 10 tabs with 3 shown gives 0 to 7. The minimum
        // goes first because SetMax ignores a value not above the current minimum.
        m_scroller->SetMax(m_tabs.Count() - m_visibleTabs);
        m_scroller->SetPosition(m_firstIndex);
    } else if (m_visibleTabs == m_tabs.Count()) {
        m_scroller->hide();
    }
}

QRect TNbTabset::TabRect(int index) const
{
    // Positions count from the first shown tab of the last layout; a tab scrolled out gives an
    // empty rect.
    const int i = index - m_firstIndex;
    if (i < 0 || i >= static_cast<int>(m_tabPositions.size()))
        return {};
    const TabPos& pos = m_tabPositions[static_cast<std::size_t>(i)];
    return {pos.start, 0, pos.width, rowHeight()};
}

TColor TNbTabset::CaptionColour(int index) const
{
    if (IsTabActive(m_tabs[index]))
        return m_selectedTextColor;
    // An inactive caption takes silver, or gray when the unselected face is silver, so it stands
    // out from the face.
    return m_unselectedColor == clSilver ? clGray : clSilver;
}

void TNbTabset::DrawEdge(QPainter& p, int x, int y, int kind)
{
    // Kinds 1 to 4 stamp one image; 5 to 7 stamp two, the second over the first: 5 an unselected
    // right slant then the selected left, 6 an unselected left then the selected right, 7 two
    // unselected slants. Other kinds draw nothing.
    static constexpr int kImages[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {3, 0}, {1, 2}, {1, 3}};
    if (kind < 1 || kind > 7)
        return;
    for (int image : kImages[kind])
        if (image >= 0)
            p.drawPixmap(x, y, m_edgeImages[static_cast<std::size_t>(image)]);
}

void TNbTabset::paintEvent(QPaintEvent*)
{
    // Layout runs first so positions, the first index and the scroller match the current width;
    // rowHeight may re-measure before stale images are redrawn.
    CalcLayout();
    const int h = rowHeight();
    if (m_edgeImagesStale)
        drawEdgeImages();
    QPainter p(this);
    p.setClipRect(rect());
    p.fillRect(rect(), ToQColor(m_backgroundColor));
    line(p, clBtnShadow, {0, h}, {width() + 1, h});
    line(p, clWindowFrame, {0, h - 1}, {width() + 1, h - 1});
    p.setFont(font());
    for (int i = 0; i < m_visibleTabs; ++i) {
        const TabPos& pos = m_tabPositions[static_cast<std::size_t>(i)];
        const int index = m_firstIndex + i;
        const bool selected = index == m_tabIndex;
        const bool afterSelected = index == m_tabIndex + 1;
        // The gap before each tab holds its left slant, plus the previous tab's right slant where
        // tabs meet; whichever slant belongs to the selected tab is drawn on top.
        const int kind = i == 0 ? (selected ? 1 : 2) : (afterSelected ? 6 : selected ? 5 : 7);
        DrawEdge(p, pos.start - EdgeWidth, 0, kind);
        QRect face(pos.start, 0, pos.width, h);
        p.fillRect(face, ToQColor(selected ? m_selectedColor : m_unselectedColor));
        face.setTop(2);
        p.setPen(ToQColor(CaptionColour(index)));
        p.drawText(face, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, QtFromCp1252(m_tabs[index]));
        if (i == m_visibleTabs - 1)
            DrawEdge(p, pos.start + pos.width, 0, selected ? 3 : 4);
        line(p, clWindowFrame, {pos.start, 0}, {pos.start + pos.width, 0});
        // The selected face has covered the frame line at h - 1, leaving it open to the page
        // below; unselected tabs draw that line back over their face.
        if (selected) {
            line(p, clBtnShadow, {pos.start, 1}, {pos.start + pos.width, 1});
        } else {
            line(p, clWindowFrame, {pos.start, h - 1}, {pos.start + pos.width, h - 1});
            line(p, clBtnShadow, {pos.start, h}, {pos.start + pos.width + 1, h});
        }
    }
}

void TNbTabset::pressAt(const QPoint& at)
{
    if (at.y() > rowHeight())
        return;
    // The slants widen towards the bottom, so the hit margin grows from EdgeWidth/3 to
    // EdgeWidth/2: 3 and 4 pixels at width 9, short of the 9-pixel gap, so neighbouring tabs never
    // both match.
    const int slack = at.y() < rowHeight() / 2 ? EdgeWidth / 3 : EdgeWidth / 2;
    for (int i = 0; i < static_cast<int>(m_tabPositions.size()); ++i) {
        const TabPos& pos = m_tabPositions[static_cast<std::size_t>(i)];
        if (pos.start - slack <= at.x() && at.x() <= pos.start + pos.width + slack) {
            // The flag makes SetTabIndex ask OnChange and fire OnClick; it is cleared again
            // whether or not the change is taken.
            m_mouseChange = true;
            SetTabIndex(m_firstIndex + i);
            m_mouseChange = false;
            return;
        }
    }
}

void TNbTabset::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        RunGuarded("TNbTabset.MouseDown", [&] { pressAt(event->position().toPoint()); });
}

void TNbTabset::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TNbTabset::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Counts how many leading tabs fit the new width by text and edge gap alone; if more fit than
    // are shown, or all fit, the first index moves so the strip ends at the last tab: 10 tabs, 4
    // fit, 3 shown gives 6.
    if (m_tabs.Count() > 1) {
        int fit = 0;
        int x = m_startMargin + EdgeWidth;
        const int end = width() - m_endMargin;
        for (int i = 0; i < m_tabs.Count(); ++i) {
            x += TextWidth(m_tabs[i]) + EdgeWidth;
            if (x > end)
                break;
            ++fit;
        }
        if (m_visibleTabs < fit || fit == m_tabs.Count())
            SetFirstIndex(std::max(m_tabs.Count() - fit, 0));
        // The next paint's CalcLayout then runs FixTabPos to bring the selected tab back into
        // view.
        m_scrollPending = true;
    }
    update();
}

void TNbTabset::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font and palette changes re-measure the row only after the constructor has finished.
    if (m_built && (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
        RunGuarded("TNbTabset.CreateEdgeParts", [&] { CreateEdgeParts(); });
}

void TNbTabset::ScaleTabMetrics(int multiplier, int divisor)
{
    // Acts only when the scale really changes and on screen class 0; the static sizes shrink for
    // every tabset, though only this one is re-measured here.
    if (multiplier == divisor || ScreenClass != 0)
        return;
    EdgeWidth = 7;
    TabPadLeft = 8;
    TabPadRight = 8;
    CreateEdgeParts();
    update();
}

bool TNbTabset::HandleAccelerator(char character)
{
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const std::string& caption = m_tabs[i];
        // Only the first single '&' of a caption counts; '&&' pairs are skipped as literal
        // ampersands, so in "&&Ab&c" the key is 'c'.
        for (std::size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
             at = caption.find('&', at + 2)) {
            if (caption[at + 1] == '&')
                continue;
            // A match returns true even when the tab is already selected or SetTabIndex refuses
            // it.
            if (lower(caption[at + 1]) == lower(character)) {
                if (i != m_tabIndex)
                    SetTabIndex(i);
                return true;
            }
            break;
        }
    }
    return false;
}

void TNbTabset::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Only a single printable ASCII character is tried as an accelerator; other keys and unmatched
    // characters go on to QWidget.
    if (text.size() == 1 && text.at(0).unicode() < 0x80 && text.at(0).isPrint()) {
        bool handled = false;
        RunGuarded("TNbTabset.DialogChar",
                   [&] { handled = HandleAccelerator(static_cast<char>(text.at(0).unicode())); });
        if (handled)
            return;
    }
    QWidget::keyPressEvent(event);
}
