/*
 * Lays out a table of grids: the grids stand side by side under their headings, row captions sit
 * left of the first grid's data rows, tied rows go below the grids with their labels keeping the x
 * and width their grid gave them, and notes are stacked last. One routine, arrange, computes both
 * the size hint (apply false) and the placement (apply true). m_items owns the QLayoutItems, while
 * the typed lists hold QPointers, so widgets deleted elsewhere are skipped. Each measured hint is
 * kept in m_measured, so invalidate can ignore a widget's own change (announced by an OwnChange)
 * when it leaves the part of its size the layout uses unchanged.
 */
#include "platform/GridTable.h"

#include "platform/GridRowCount.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Gap between captions and grids, between grids, and between heading, grid, tied rows and notes;
// it is also the layout's spacing.
constexpr int kSpacing = 4;

QSize hintOf(const QWidget* widget)
{
    // A null or hidden widget takes no room; otherwise the hint is never smaller than the widget's
    // minimum size.
    if (widget == nullptr || widget->isHidden())
        return {0, 0};
    return widget->sizeHint().expandedTo(widget->minimumSize());
}

// The widget inside a GridTableLayout::OwnChange (GUI thread only).
const QWidget* g_ownChange = nullptr;

// True when `of` maps any entry of `range` to `widget`.
template <typename Range, typename Of>
bool holds(const Range& range, const QWidget* widget, Of of)
{
    return std::any_of(range.begin(), range.end(), [&](const auto& entry) { return of(entry) == widget; });
}

} // namespace

// Keeps the outer widget so that nested OwnChange scopes restore it as they end.
GridTableLayout::OwnChange::OwnChange(const QWidget* widget) : m_previous(g_ownChange) { g_ownChange = widget; }

GridTableLayout::OwnChange::~OwnChange() { g_ownChange = m_previous; }

GridTableLayout::GridTableLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
}

// Deletes only the QWidgetItems; the widgets stay with their parent.
GridTableLayout::~GridTableLayout()
{
    for (QLayoutItem* item : m_items)
        delete item;
}

// addChildWidget makes the widget a child of the layout's parent widget; the item makes it visible
// to itemAt and takeAt.
void GridTableLayout::track(QWidget* widget)
{
    addChildWidget(widget);
    m_items.push_back(new QWidgetItem(widget));
}

int GridTableLayout::AddGrid(QWidget* grid, QWidget* heading)
{
    track(grid);
    if (heading != nullptr)
        track(heading);
    // The grid sizes itself; when it does, the rows under it move.
    grid->installEventFilter(this);
    m_grids.push_back({grid, heading});
    invalidate();
    return static_cast<int>(m_grids.size()) - 1;
}

void GridTableLayout::AddRowCaption(QWidget* caption)
{
    track(caption);
    m_rowCaptions.emplace_back(caption);
    invalidate();
}

// The caption may be null; the returned index is the `row` that AddTiedLabel expects.
int GridTableLayout::AddTiedRow(QWidget* caption)
{
    if (caption != nullptr)
        track(caption);
    m_tiedRows.push_back({caption, {}});
    invalidate();
    return static_cast<int>(m_tiedRows.size()) - 1;
}

void GridTableLayout::AddTiedLabel(int row, QWidget* label, QWidget* grid)
{
    track(label);
    // at() throws std::out_of_range for a row that AddTiedRow never returned.
    m_tiedRows.at(static_cast<std::size_t>(row)).labels.emplace_back(label, grid);
    invalidate();
}

void GridTableLayout::AddNote(QWidget* note)
{
    track(note);
    m_notes.emplace_back(note);
    invalidate();
}

// Items Qt adds in the generic way are placed as notes when they hold a widget; any other item is
// kept but not placed by arrange.
void GridTableLayout::addItem(QLayoutItem* item)
{
    m_items.push_back(item);
    if (QWidget* widget = item->widget())
        m_notes.emplace_back(widget);
    invalidate();
}

QLayoutItem* GridTableLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// Removes the item only from m_items, and the caller takes ownership of it.
QLayoutItem* GridTableLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    return item;
}

// A dry run from the origin that measures without moving anything.
QSize GridTableLayout::sizeHint() const { return arrange(QRect(0, 0, 0, 0), false); }

void GridTableLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void GridTableLayout::invalidate()
{
    // Qt tells a layout that something in it changed, not what: only a change announced as one widget's own can be
    // weighed, against what the last arrangement measured of that widget.
    if (g_ownChange != nullptr) {
        // Example: a row caption that grows only taller still has the same width from usedPart, so
        // the arrangement stays valid and nothing is invalidated.
        const auto found = m_measured.find(g_ownChange);
        if (found != m_measured.end() &&
            usedPart(g_ownChange, found->second) == usedPart(g_ownChange, hintOf(g_ownChange)))
            return;
    }
    // Forgetting every measurement forces the next arrange to measure all widgets afresh.
    m_measured.clear();
    QLayout::invalidate();
}

// Records the hint of every non-null widget, including a hidden one as 0x0, so invalidate can
// compare against it later.
QSize GridTableLayout::measure(const QWidget* widget) const
{
    const QSize hint = hintOf(widget);
    if (widget != nullptr)
        m_measured[widget] = hint;
    return hint;
}

// A widget with more than one role, or with none of these two roles, uses its full hint.
QSize GridTableLayout::usedPart(const QWidget* widget, QSize hint) const
{
    const auto pointee = [](const QPointer<QWidget>& entry) { return entry.data(); };
    const bool rowCaption = holds(m_rowCaptions, widget, pointee);
    bool tiedLabel = false;
    for (const TiedRow& row : m_tiedRows)
        tiedLabel = tiedLabel || holds(row.labels, widget, [](const auto& entry) { return entry.first.data(); });
    const bool elsewhere = holds(m_grids, widget, [](const Grid& grid) { return grid.heading.data(); }) ||
                           holds(m_tiedRows, widget, [](const TiedRow& row) { return row.caption.data(); }) ||
                           holds(m_notes, widget, pointee);
    // A row caption gives the captions column its width (the grid gives its height); a tied label gives its row
    // its height (the grid gives its width).
    if (rowCaption && !tiedLabel && !elsewhere)
        return {hint.width(), 0};
    if (tiedLabel && !rowCaption && !elsewhere)
        return {0, hint.height()};
    return hint;
}

bool GridTableLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Only grids have this filter installed, so a grid that resizes itself moves the headings,
    // captions and rows around it.
    if (event->type() == QEvent::Resize) {
        invalidate();
        // The table's own size changes with the grid's: the page's layout must ask again.
        if (QWidget* panel = parentWidget())
            panel->updateGeometry();
    }
    return QLayout::eventFilter(watched, event);
}

// Returns the size of the content measured from the top-left of `rect`.
QSize GridTableLayout::arrange(const QRect& rect, bool apply) const
{
    const int left = rect.x();
    const int top = rect.y();

    int captionWidth = 0;
    for (const QPointer<QWidget>& caption : m_rowCaptions)
        captionWidth = std::max(captionWidth, measure(caption).width());
    for (const TiedRow& row : m_tiedRows)
        captionWidth = std::max(captionWidth, measure(row.caption).width());
    // Example: captions 80 wide with left 0 put the grids at x 84; with no captions the grids
    // start at `left`.
    const int gridLeft = left + (captionWidth > 0 ? captionWidth + kSpacing : 0);

    int headingHeight = 0;
    for (const Grid& grid : m_grids)
        headingHeight = std::max(headingHeight, measure(grid.heading).height());
    const int gridTop = top + (headingHeight > 0 ? headingHeight + kSpacing : 0);

    // Grids side by side at their own size; their labels move with them.
    int x = gridLeft;
    int gridsBottom = gridTop;
    for (const Grid& grid : m_grids) {
        if (grid.widget.isNull())
            continue;
        QWidget* widget = grid.widget.data();
        if (apply) {
            // Labels keep their offset from their grid: a grid moved from 100 to 84 gives dx -16,
            // so a label at 120 moves to 104.
            const int dx = x - widget->x();
            widget->move(x, gridTop);
            for (const TiedRow& row : m_tiedRows)
                for (const auto& [label, owner] : row.labels)
                    if (label && owner == widget && dx != 0)
                        label->move(label->x() + dx, label->y());
        }
        // A heading wider than its grid widens the grid's place, so headings never overlap.
        const int slot = std::max(widget->width(), measure(grid.heading).width());
        if (apply && grid.heading)
            grid.heading->setGeometry(x, top, slot, headingHeight);
        x += slot + kSpacing;
        gridsBottom = std::max(gridsBottom, gridTop + widget->height());
    }
    // With no grids placed, x - kSpacing falls below gridLeft, so the width starts at gridLeft.
    int right = std::max(x - kSpacing, gridLeft);

    // Row captions beside the first grid's data rows.
    if (apply && !m_grids.empty() && m_grids.front().widget) {
        QWidget* first = m_grids.front().widget.data();
        // The grid's own row geometry is used when it offers it; otherwise its height is split
        // evenly by its RijCount, or by the number of captions when that count is zero or unknown.
        const auto* rows = dynamic_cast<const IGridRowGeometry*>(first);
        const auto* kolomGrid = dynamic_cast<const IGridRowCount*>(first);
        const int count = static_cast<int>(m_rowCaptions.size());
        const int evenRows = kolomGrid != nullptr && kolomGrid->RijCount() > 0 ? kolomGrid->RijCount() : count;
        for (int i = 0; i < count; ++i) {
            QWidget* caption = m_rowCaptions[static_cast<std::size_t>(i)].data();
            if (caption == nullptr)
                continue;
            int rowTop = 0;
            int rowHeight = 0;
            if (rows != nullptr) {
                rowTop = rows->DataRowTop(i);
                rowHeight = rows->DataRowHeight(i);
            } else if (evenRows > 0) {
                // Example: height 200 over 4 rows gives rows 50 high, so caption 2 starts 100
                // below the grids' top; any remainder of the division is left below the last row.
                rowHeight = first->height() / evenRows;
                rowTop = i * rowHeight;
            }
            caption->setGeometry(left, gridTop + rowTop, captionWidth, rowHeight);
        }
    }

    // The tied rows: the layout gives the top and height, the grid the left and width.
    int y = gridsBottom + kSpacing;
    for (const TiedRow& row : m_tiedRows) {
        // A tied row is as tall as the tallest of its caption and labels.
        int height = measure(row.caption).height();
        for (const auto& [label, owner] : row.labels)
            height = std::max(height, measure(label).height());
        if (apply) {
            if (row.caption)
                row.caption->setGeometry(left, y, captionWidth, height);
            for (const auto& [label, owner] : row.labels)
                if (label)
                    label->setGeometry(label->x(), y, label->width(), height);
        }
        for (const auto& [label, owner] : row.labels)
            if (label)
                right = std::max(right, label->geometry().right() + 1);
        y += height + kSpacing;
    }

    for (const QPointer<QWidget>& note : m_notes) {
        const QSize hint = measure(note);
        if (apply && note)
            note->setGeometry(left, y, std::max(hint.width(), right - left), hint.height());
        right = std::max(right, left + hint.width());
        y += hint.height() + kSpacing;
    }
    // The spacing added after the last row or note is left out of the height.
    return {right - left, std::max(y - kSpacing - top, 0)};
}
