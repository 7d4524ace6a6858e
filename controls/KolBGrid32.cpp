/*
 * A self-painting grid widget on a scroll area: it turns Qt key, mouse, wheel, focus and resize
 * events into calls on the grid model, and the model calls back through hooks to repaint cells,
 * move the scroll bars and place the editor. One in-place editor is created lazily, laid over the
 * current cell, and writes its text straight back through SetEditText. m_editorCell is shared by
 * the editor paths: {-1,-1} means no cell takes text, and {-2,-2} marks focus coming back from the
 * editor. A focus watcher treats the grid and its editor as one control for enter and leave. Cell
 * jumps travel as UM_GOTOCELL messages keyed by each grid's index.
 */
#include "controls/KolBGrid32.h"

#include "base/ScopeGuard.h"
#include "framework/VynForms.h"
#include "gui/wtAlgAllColours.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/KeyPreview.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

// A mouse press sets this to the pressed grid's index, and FocusLeft adds 1. A release with no
// drag validates only when the value still matches: grid 3 pressed gives 3, a leave makes it 4,
// and the check 4 == 3 then fails.
std::int32_t MouseDownGridIndex = 0;

namespace {

// Pre-incremented by each constructor, so the first grid gets 1.
std::int32_t s_nextGridIndex = 0;

// Half the zone by integer division is 3, so a pointer within 3 pixels of a fixed cell's right or
// bottom edge starts a resize.
constexpr int kSizingZone = 7;

} // namespace

// Backtab maps to Tab, and GridShiftOf supplies the direction. Escape is not mapped and yields
// Other, like every unlisted key.
TGridKey GridKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TGridKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TGridKey::Enter;
    case Qt::Key_Left:
        return TGridKey::Left;
    case Qt::Key_Right:
        return TGridKey::Right;
    case Qt::Key_Up:
        return TGridKey::Up;
    case Qt::Key_Down:
        return TGridKey::Down;
    case Qt::Key_Home:
        return TGridKey::Home;
    case Qt::Key_End:
        return TGridKey::End;
    case Qt::Key_PageUp:
        return TGridKey::PageUp;
    case Qt::Key_PageDown:
        return TGridKey::PageDown;
    case Qt::Key_F2:
        return TGridKey::F2;
    case Qt::Key_Delete:
        return TGridKey::Delete;
    default:
        return TGridKey::Other;
    }
}

TGridShift GridShiftOf(const QKeyEvent& event)
{
    // Backtab counts as Shift even when Qt reports no Shift modifier, so the model always sees
    // Shift+Tab for it.
    const Qt::KeyboardModifiers m = event.modifiers();
    return {(m & Qt::ShiftModifier) != 0 || event.key() == Qt::Key_Backtab, (m & Qt::ControlModifier) != 0,
            (m & Qt::AltModifier) != 0};
}

// --- Grid ---

TVynCustomGrid::TVynCustomGrid(QWidget* parent) : QAbstractScrollArea(parent), m_gridIndex(++s_nextGridIndex)
{
    // When the counter reaches the reserved no-cell value, it restarts at 1 so that no grid ever
    // carries that id.
    if (m_gridIndex == TGridCellRef::kNoValidCell)
        m_gridIndex = s_nextGridIndex = 1;
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // The bars stay off until UpdateScrollBars finds more columns or rows than are shown.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Tracking lets mouseMoveEvent set the sizing and forbidden cursors while no button is down.
    viewport()->setMouseTracking(true);
    m_fixedFont = DrawingFont(QStringLiteral("Arial"), 9, QFont::Bold);
    // Trace of a message box: grid to box sets m_focusAway with no leave. Box back to another
    // control here calls FocusLeft. Box back to the grid calls FocusEntered, which returns early
    // because m_focusInside is still set.
    m_focusWatcher = new FocusChangeWatcher(this, [this](QWidget* from, QWidget* to) {
        const auto inside = [this](QWidget* w) { return w == this || (m_editor && w == m_editor.data()); };
        // A box or dialog window that takes the focus for a while is no leave (its cell is checked once); the
        // leave counts when the focus comes back to another control of this window.
        if (inside(to)) {
            m_focusAway = false;
            if (!inside(from))
                FocusEntered();
        } else if (inside(from) || m_focusAway) {
            m_focusAway = to->window() != window();
            if (!m_focusAway)
                FocusLeft();
        }
    });
    // Ticks every 60 ms while a selection or a row or column move is dragged, scrolling toward the
    // pointer.
    m_scrollTimer.setInterval(60);
    connect(&m_scrollTimer, &QTimer::timeout, this,
            [this] { RunGuarded("TVynCustomGrid.Timer", [this] { timedScroll(); }); });
    // Without a parent the border is created later, by the ParentChange branch of event().
    if (parent != nullptr)
        m_border = new TGridBorder(*this, parent);
}

TVynCustomGrid::~TVynCustomGrid()
{
    // No focus notice may reach a grid that is going.
    delete m_focusWatcher;
    m_focusWatcher = nullptr;
    // The border is not a child of the grid (it sits under the grid's parent) and holds a
    // reference to it, so it must go with the grid.
    delete m_editor.data();
    delete m_border.data();
}

void TVynCustomGrid::SetActief(bool on)
{
    if (on == Actief())
        return;
    // Read before StoreActief, because the focus hand-off below depends on it.
    const bool focused = HasGridFocus();
    StoreActief(on);
    if (!on) {
        // setFocus with OtherFocusReason makes focusInEvent see the grid as inactive and post
        // WM_NEXTDLGCTL. The editor is destroyed only after the focus has left it.
        if (m_editor && m_editor->hasFocus())
            setFocus(Qt::OtherFocusReason); // the grid passes the focus on from here
        else if (focused)
            PostVynMessage(window(), WM_NEXTDLGCTL, 0, 0);
        destroyEditor();
    }
    viewport()->update();
}

void TVynCustomGrid::SetGridReadOnly(bool on)
{
    if (on == GridReadOnly())
        return;
    StoreGridReadOnly(on);
    if (on)
        destroyEditor();
}

// The editor is hidden at once, deleted later, and the pointer is cleared now, so EditorShown is
// false immediately. Resetting the cell makes EditorTextChanged drop any late text.
void TVynCustomGrid::destroyEditor()
{
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_editorCell = {-1, -1};
}

void TVynCustomGrid::SetFixedColor(TColor colour)
{
    if (colour != m_fixedColor) {
        m_fixedColor = colour;
        viewport()->update();
    }
}

void TVynCustomGrid::SetReadOnlyColor(TColor colour)
{
    if (colour != m_readOnlyColor) {
        m_readOnlyColor = colour;
        viewport()->update();
    }
}

void TVynCustomGrid::SetBorderColorValue(TColor colour)
{
    m_borderColor = colour;
    // The border colour only shows while the border is visible (see LineColor), so no repaint is
    // needed otherwise.
    if (m_borderVisible) {
        viewport()->update();
        if (m_border)
            m_border->update();
    }
}

void TVynCustomGrid::SetBorderVisible(bool on)
{
    if (on == m_borderVisible)
        return;
    m_borderVisible = on;
    if (m_border) {
        // The border shows only when both the flag and the grid are visible; placeBorder and
        // hideEvent keep this in step.
        m_border->setVisible(on && isVisible());
        m_border->update();
    }
    viewport()->update();
}

void TVynCustomGrid::SetBorderStyleValue(TGridBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    // bsSingle gives a plain 1-pixel box frame. LineColor then uses clWindowText whenever the
    // border is not visible.
    setFrameShape(style == TGridBorderStyle::bsSingle ? QFrame::Box : QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

TColor TVynCustomGrid::CellColor() const
{
    // The colour scheme's grid colour, when it set one.
    const QVariant scheme = property(kGridColourProperty);
    // A valid scheme property overrides the palette's Base colour.
    if (scheme.isValid())
        return static_cast<TColor>(scheme.toUInt());
    return FromQColor(palette().color(QPalette::Base));
}

QFont TVynCustomGrid::FixedFont() const
{
    QFont result = m_fixedFont;
    const QVariant name = property(kFixedFontNameProperty);
    if (name.isValid())
        result.setFamily(DrawingFamily(name.toString()));
    const QVariant size = property(kFixedFontSizeProperty);
    // A size of zero or less in the property is ignored and keeps the stored font's size.
    if (size.isValid() && size.toInt() > 0)
        result.setPointSize(size.toInt());
    return result;
}

void TVynCustomGrid::SetEind(int value)
{
    // Moves the grid so its right edge lands on value, keeping the width: width 200 and
    // SetEind(500) give x 300.
    if (value != Eind())
        move(value - width(), y());
}

TColor TVynCustomGrid::LineColor() const
{
    // Precedence is the visible border's colour, then window text for a single frame, then the
    // parent's window colour (clBtnFace with no parent).
    if (m_borderVisible)
        return m_borderColor;
    if (m_borderStyle == TGridBorderStyle::bsSingle)
        return clWindowText;
    return parentWidget() != nullptr ? FromQColor(parentWidget()->palette().color(QPalette::Window)) : clBtnFace;
}

TColor TVynCustomGrid::ColumnColor(int column) const
{
    // Fixed columns keep their colour even when the grid is inactive or disabled.
    if (column < FixedCols())
        return m_fixedColor;
    // A grid that takes no input (inactive or disabled, itself or through its parent) never looks open.
    if (!Actief() || !isEnabled())
        return m_readOnlyColor;
    return IsColumnReadOnly(column) ? m_readOnlyColor : CellColor();
}

void TVynCustomGrid::UpdateScrollBars()
{
    // Example: KolomCount 10 and KolomCountShow 6 turn the horizontal bar on.
    const bool cols = KolomCountShow() < KolomCount();
    const bool rows = RijCountShow() < RijCount();
    m_scrollBars = cols && rows ? TScrollBars::Both
                   : cols       ? TScrollBars::Horizontal
                   : rows       ? TScrollBars::Vertical
                                : TScrollBars::None;
    setHorizontalScrollBarPolicy(cols ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(rows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    syncScrollBars();
}

void TVynCustomGrid::syncScrollBars()
{
    // Setting range or value makes Qt call scrollContentsBy. The flag stops that call from
    // scrolling the model back while the bars are being set.
    m_syncingScroll = true;
    const TGridCoord maxTopLeft = MaxTopLeft();
    // Fixed columns never scroll, so the range starts at FixedCols and the value is TopLeft's
    // column index. With FixedCols 1 and MaxTopLeft.X 4 the range is 1..4. A smaller maximum
    // collapses the range to the fixed count. The page step is one cell.
    horizontalScrollBar()->setRange(FixedCols(), std::max(FixedCols(), maxTopLeft.X));
    horizontalScrollBar()->setPageStep(1);
    horizontalScrollBar()->setValue(TopLeft().X);
    verticalScrollBar()->setRange(FixedRows(), std::max(FixedRows(), maxTopLeft.Y));
    verticalScrollBar()->setPageStep(1);
    verticalScrollBar()->setValue(TopLeft().Y);
    m_syncingScroll = false;
}

void TVynCustomGrid::SetViewportSize(int width, int height)
{
    SetClientSize(width, height);
    syncScrollBars();
}

void TVynCustomGrid::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored: the bars' absolute values are the wanted top-left cell, and
    // the model scrolls to it.
    if (!m_syncingScroll)
        ScrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

void TVynCustomGrid::placeBorder()
{
    if (!m_border)
        return;
    // A grid moved to another parent takes its border along. A grid with no parent leaves the
    // border where it is.
    if (m_border->parentWidget() != parentWidget()) {
        if (parentWidget() == nullptr)
            return;
        m_border->setParent(parentWidget());
    }
    m_border->setObjectName(QStringLiteral("BorderOf") + objectName());
    const int lw = GridLineWidth();
    // The border starts lw pixels left of and above the grid, to show the line above and the line
    // left. Grid at (10,20), 100x50, lw 1 gives a border at (9,19), 101x51.
    m_border->setGeometry(x() - lw, y() - lw, width() + lw, height() + lw);
    m_border->setVisible(m_borderVisible && isVisible());
    // Stacked under the grid, so the grid paints over all of the border but that top and left
    // strip.
    m_border->stackUnder(this);
    m_border->update();
}

bool TVynCustomGrid::CanEnterGrid() const
{
    for (const QWidget* w = this; w != nullptr; w = w->parentWidget()) {
        // Only an explicit hide blocks entry. A widget that was never shown yet (a form still
        // being built) does not.
        if (!w->isEnabled() || (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            return false;
        if (w->isWindow())
            break;
    }
    return Actief() && !GridReadOnly();
}

void TVynCustomGrid::SetFocusGrid()
{
    setFocus(Qt::OtherFocusReason);
    // The posted UM_REFOCUS runs after the current event: HandleGridMessage then calls DoEnter and
    // UpdateEdit if the grid itself still holds the focus.
    PostVynMessage(this, UM_REFOCUS, 0, 0);
}

void TVynCustomGrid::GotoCellData(int column, int dataRow)
{
    // Column in the low byte, data row in the next. Column 3, row 300 send 3 + 256*44 = 11267,
    // since 300 & 255 is 44, and HandleGridMessage decodes that to 3 and 44.
    SendVynMessage(this, UM_GOTOCELL, m_gridIndex, (column & 255) + 256 * (dataRow & 255));
}

bool TVynCustomGrid::holdsWindowFocus() const
{
    const QWidget* focus = window()->focusWidget();
    // True only while the window is inactive and its remembered focus widget is this grid or its
    // editor.
    return !window()->isActiveWindow() && focus != nullptr && (focus == this || (m_editor && focus == m_editor.data()));
}

bool TVynCustomGrid::HasGridFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || (m_editor && focus == m_editor.data()));
}

void TVynCustomGrid::HoldTyping()
{
    // The hold blocks UpdateEdit. A mouse press, a moving key or a focus-out clears it.
    m_holdTyping = true;
    HideEditor();
    FocusDirection = kFocusNone;
    if (CanEnterGrid() && !HasGridFocus())
        setFocus(Qt::MouseFocusReason);
    viewport()->update();
}

void TVynCustomGrid::UpdateEdit()
{
    // Every condition must hold: no hold, editing allowed, no row select, editor mode on, focus
    // (unless the editor is always shown), Actief and not read-only.
    const bool canShow = !m_holdTyping && HasOption(goEditing) && !HasOption(goRowSelect) && m_editorMode &&
                         (HasOption(goAlwaysShowEditor) || HasGridFocus()) && Actief() && !GridReadOnly();
    if (!canShow)
        return;
    if (!m_editor) {
        // Created on first need with the grid's font and palette, and reused until destroyEditor.
        m_editor = new TVynInplaceEdit(*this);
        m_editor->setFont(font());
        m_editor->setPalette(palette());
    }
    const TGridCoord cell = Current();
    // Entering a cell (by key, click or from another control) selects its text, so typing replaces it; while the
    // editor keeps the focus in its cell the selection is the user's.
    const bool entered = !(cell == m_editorCell) || !EditorShown() || !m_editor->hasFocus();
    // A selection that covers the whole text is kept through a refresh of that text.
    const bool whole = m_editor->hasSelectedText() && m_editor->selectedText() == m_editor->text();
    // This must follow the entered test, which compares against the old cell.
    m_editorCell = {-1, -1}; // no text handed over while the contents are set
    const QString text = QtFromCp1252(GetEditText(cell.X, cell.Y));
    if (entered || m_editor->text() != text)
        m_editor->setText(text);
    const int limit = GetEditLimit();
    // The limit 0 means no limit and -1 means no modifying; both give Qt's usual 32767. A limit of
    // 10 gives 10 with CanEditModify true, and -1 gives 32767 with CanEditModify false.
    m_editor->setMaxLength(limit > 0 ? limit : 32767);
    m_canEditModify = limit != -1;
    m_editorCell = cell;
    if (m_overwriteMode != 0 || entered || whole)
        m_editor->selectAll();
    const TGridRectPx r = CellRect(cell.X, cell.Y);
    // An empty rectangle means the current cell is scrolled out of view, so the editor hides
    // instead.
    if (r.IsEmpty()) {
        HideEditor();
        return;
    }
    m_editor->setGeometry(r.Left, r.Top, r.Width, r.Height);
    m_editor->show();
    m_editor->raise();
    // The editor takes the focus only from the grid, never from another control.
    if (HasGridFocus() && !m_editor->hasFocus())
        m_editor->setFocus(Qt::OtherFocusReason);
}

void TVynCustomGrid::HideEditor()
{
    if (!EditorShown())
        return;
    // The focus goes back to the grid before the editor hides, or Qt would pass it to the next control.
    if (m_editor->hasFocus()) {
        // focusInEvent reads this marker and skips re-placing the editor and repainting. The cell
        // is reset to {-1,-1} just after.
        m_editorCell = {-2, -2}; // the focus comes back from the editor: no new placement
        setFocus(Qt::OtherFocusReason);
    }
    m_editor->hide();
    m_editorCell = {-1, -1};
}

void TVynCustomGrid::EditorTextChanged(const QString& text)
{
    // Negative while no cell is bound, for example during UpdateEdit's setText, so that text is
    // not written back.
    if (m_editorCell.X < 0)
        return;
    SetEditText(m_editorCell.X, m_editorCell.Y, Cp1252FromQt(text));
}

bool TVynCustomGrid::SelectCell(int column, int row)
{
    // With no handler every cell may be selected.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(column, row, can);
    return can;
}

void TVynCustomGrid::CurrentChanged(TGridCoord old, TGridCoord oldAnchor)
{
    // With goAlwaysShowEditor the editor stays up, and AfterFocusCell moves it.
    if (!HasOption(goAlwaysShowEditor))
        HideEditor();
    // Only the focus frame and the selection moved: the cells they leave and those they reach are drawn again.
    RepaintCells(oldAnchor, old);
    RepaintCells(Anchor(), Current());
}

void TVynCustomGrid::RepaintCells(TGridCoord a, TGridCoord b)
{
    // The corners may come in any order: a=(5,2) and b=(3,4) give columns 3..5 and rows 2..4, and
    // only the visible ones are asked to repaint.
    const int left = std::min(a.X, b.X);
    const int right = std::max(a.X, b.X);
    const int top = std::min(a.Y, b.Y);
    const int bottom = std::max(a.Y, b.Y);
    const std::vector<int> rows = VisibleRows();
    for (const int c : VisibleColumns()) {
        if (c < left || c > right)
            continue;
        for (const int r : rows) {
            if (r < top || r > bottom)
                continue;
            if (const TGridRectPx cell = CellRect(c, r); !cell.IsEmpty())
                viewport()->update(cell.Left, cell.Top, cell.Width, cell.Height);
        }
    }
}

void TVynCustomGrid::TopLeftMoved()
{
    syncScrollBars();
    // The editor follows its cell when it scrolls, and hides while the cell is out of view.
    if (m_editorMode && EditorShown()) {
        const TGridRectPx r = CellRect(Current().X, Current().Y);
        if (r.IsEmpty())
            m_editor->hide();
        else
            m_editor->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
    viewport()->update();
    if (m_border)
        m_border->update();
    if (OnTopLeftChanged)
        OnTopLeftChanged();
}

void TVynCustomGrid::AfterFocusCell()
{
    UpdateEdit();
    if (OnClick)
        OnClick();
}

void TVynCustomGrid::GotoFirstCell() { GotoCellData(0, 0); }

void TVynCustomGrid::PostNextControl(int direction)
{
    // Direction 2 posts 1, the value focusInEvent sends for kFocusBackward, and any other
    // direction posts 0.
    PostVynMessage(window(), WM_NEXTDLGCTL, direction == 2 ? 1 : 0, 0);
}

void TVynCustomGrid::ModelChanged()
{
    // Once goAlwaysShowEditor is seen, editor mode stays on; nothing here turns it off.
    m_editorMode = m_editorMode || HasOption(goAlwaysShowEditor);
    viewport()->update();
    if (m_border)
        m_border->update();
}

void TVynCustomGrid::NoteFocusIn()
{
    if (!m_focusInside)
        FocusEntered();
}

void TVynCustomGrid::FocusEntered()
{
    // An inactive or read-only grid is never entered. m_focusInside therefore stays false, and
    // FocusLeft does nothing for it.
    if (!Actief() || GridReadOnly() || m_focusInside)
        return;
    m_focusInside = true;
    SetEditedCell(Current());
    PostVynMessage(this, UM_REFOCUS, 0, 0);
    if (OnEnter)
        OnEnter();
    DoEnter();
}

void TVynCustomGrid::FocusLeft()
{
    if (!m_focusInside)
        return;
    m_focusInside = false;
    // Bumping the index stops a release that is still pending from validating a cell of this grid.
    MouseDownGridIndex += 1;
    SetEditedCell(Current());
    // -1,-1 as the next cell: the focus is leaving the grid, not moving to a cell.
    ValidateCell(-1, -1);
    DoExit();
    if (OnExit)
        OnExit();
    if (!HasOption(goAlwaysShowEditor))
        HideEditor();
}

bool TVynCustomGrid::HandleGridMessage(int message, qintptr wParam, qintptr lParam)
{
    switch (message) {
    case UM_GOTOCELL:
        // A message for another grid index is still consumed, just not acted on.
        if (wParam == m_gridIndex)
            PlaceDataCell(static_cast<int>(lParam & 255), static_cast<int>((lParam >> 8) & 255));
        return true;
    case UM_REFOCUS: {
        const QWidget* focus = QApplication::focusWidget();
        // If the focus moved to the editor or elsewhere before the post arrived, only the focus
        // direction is reset.
        if (focus == this && !(m_editor && m_editor->hasFocus())) {
            DoEnter();
            UpdateEdit();
        } else {
            FocusDirection = kFocusNone;
        }
        return true;
    }
    default:
        return false;
    }
}

bool TVynCustomGrid::event(QEvent* e)
{
    if (TVynMessage* message = AsVynMessage(e)) {
        RunGuarded("TVynCustomGrid.Message",
                   [&] { HandleGridMessage(message->Msg(), message->WParam(), message->LParam()); });
        return true;
    }
    // Asked without running, so the window's shortcut does not fire. The KeyPress that follows
    // runs the command in keyPressEventGuarded.
    if (e->type() == QEvent::ShortcutOverride && GridCommandKey(*static_cast<QKeyEvent*>(e), false)) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // With goTabs, Tab goes straight to the key handler before Qt can use it to move the
        // focus.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && HasOption(goTabs)) {
            keyPressEvent(key);
            return true;
        }
    }
    if (e->type() == QEvent::ParentChange) {
        // A grid built without a parent gets its border on its first reparenting.
        if (!m_border && parentWidget() != nullptr)
            m_border = new TGridBorder(*this, parentWidget());
        placeBorder();
    }
    return QAbstractScrollArea::event(e);
}

bool TVynCustomGrid::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Paint) {
        RunGuarded("TVynCustomGrid.Paint", [&] {
            // BeforePaint runs before the painter opens on the viewport, while cells can still be
            // asked for.
            BeforePaint(static_cast<QPaintEvent*>(e)->region());
            QPainter painter(viewport());
            PaintCells(painter, static_cast<QPaintEvent*>(e)->region());
        });
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

// Empty: all drawing happens in viewportEvent on the viewport.
void TVynCustomGrid::paintEvent(QPaintEvent*) {}

void TVynCustomGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The model learns the new client size before the bars and the editor, which read its layout.
    SetClientSize(viewport()->width(), viewport()->height());
    syncScrollBars();
    placeBorder();
    if (EditorShown()) {
        const TGridRectPx r = CellRect(Current().X, Current().Y);
        if (!r.IsEmpty())
            m_editor->setGeometry(r.Left, r.Top, r.Width, r.Height);
    }
}

void TVynCustomGrid::moveEvent(QMoveEvent* event)
{
    QAbstractScrollArea::moveEvent(event);
    placeBorder();
}

void TVynCustomGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    RunGuarded("TVynCustomGrid.Fit", [this] {
        // Designed at 96 pixels per inch: elsewhere the shown cells are fitted to the control once.
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // The width and height passed exclude the frame on both sides. A positive fitted height
        // asks for a resize to it.
        FitColumnsOnce(logicalDpiX(), width() - 2 * frameWidth(), extent);
        const int fittedHeight = FitRowsOnce(logicalDpiY(), height() - 2 * frameWidth(), extent);
        if (fittedHeight > 0)
            resize(width(), fittedHeight);
    });
    placeBorder();
    syncScrollBars();
}

void TVynCustomGrid::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    // The border is a sibling, not a child, so it does not hide with the grid by itself.
    if (m_border)
        m_border->hide();
}

void TVynCustomGrid::focusInEvent(QFocusEvent* event)
{
    if (GridReadOnly() || !Actief()) {
        // Tab passes a grid that takes no input; a click on it keeps the focus there, where typing does nothing,
        // instead of handing it (and the typing that follows) to the next field.
        if (event->reason() != Qt::MouseFocusReason)
            PostVynMessage(window(), WM_NEXTDLGCTL, FocusDirection == kFocusBackward ? 1 : 0, 0);
        return;
    }
    QAbstractScrollArea::focusInEvent(event);
    // {-2,-2} is left by HideEditor when the focus returned from the editor; the editor is then
    // not placed again.
    const bool fromEditor = m_editorCell == TGridCoord{-2, -2};
    if (!m_editor || !fromEditor) {
        // The focus shows on the current cell alone.
        RepaintCells(Current(), Current());
        UpdateEdit();
    }
    SetEditedCell(Current());
    // Focus back from no widget (a message box closed) is no new entry.
    RunGuarded("TVynCustomGrid.Enter", [this] { NoteFocusIn(); });
}

void TVynCustomGrid::focusOutEvent(QFocusEvent* event)
{
    // Leaving the grid ends the hold, so the next visit may show the editor again.
    m_holdTyping = false;
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints the current cell's focus frame away.
    RepaintCells(Current(), Current());
}

bool TVynCustomGrid::focusNextPrevChild(bool next)
{
    // Returning false keeps Tab inside the grid when goTabs is set.
    if (HasOption(goTabs))
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TVynCustomGrid::keyPressEvent(QKeyEvent* event)
{
    RunGuarded("TVynCustomGrid.keyPressEvent", [&] { keyPressEventGuarded(event); });
}

void TVynCustomGrid::keyPressEventGuarded(QKeyEvent* event)
{
    // Command keys come first, so Ctrl+C reaches the grid's command before it could count as
    // typing.
    if (GridCommandKey(*event, true)) {
        event->accept();
        return;
    }
    const TGridKey key = GridKeyOf(event->key());
    if (key != TGridKey::Other || event->key() == Qt::Key_Escape) {
        // A key that moves picks a cell again.
        if (m_holdTyping && key != TGridKey::Other) {
            m_holdTyping = false;
            m_editorMode = true;
        }
        KeyDown(key, GridShiftOf(*event));
        event->accept();
        return;
    }
    const char ch = TVynInplaceEdit::TypedChar(*event);
    // Backspace (8) and every byte from 32 up count as typing, cp1252 high bytes included. Other
    // control characters, such as Ctrl+letter 1..26, go to the base class.
    if (HasOption(goEditing) && (ch == 8 || static_cast<unsigned char>(ch) >= 32)) {
        m_editorMode = true;
        UpdateEdit();
        if (EditorShown()) {
            // A copy is sent, and m_keyToEditor lets the editor tell it apart through
            // IsKeyForEditor. The ScopeExit restores any outer key even if the send throws, and
            // the QPointer covers a grid deleted during the send.
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            const QEvent* outer = m_keyToEditor;
            m_keyToEditor = &copy;
            const ScopeExit handed([self = QPointer<TVynCustomGrid>(this), outer] {
                if (self)
                    self->m_keyToEditor = outer;
            });
            QCoreApplication::sendEvent(m_editor.data(), &copy);
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

int TVynCustomGrid::sizingIndex(int x, int y, bool& columns) const
{
    // Only on the fixed cells' edges.
    if (HasOption(goColSizing) && y < FixedExtentY()) {
        // The first column whose right edge is within 3 pixels wins, and columns are tested before
        // rows. A right edge at 120 catches x from 117 to 123.
        for (int c = 0; c < ColCount(); ++c) {
            const TGridRectPx r = CellRect(c, 0);
            if (r.Width > 0 && std::abs(x - (r.Left + r.Width)) <= kSizingZone / 2) {
                columns = true;
                return c;
            }
        }
    }
    if (HasOption(goRowSizing) && x < FixedExtentX()) {
        for (int row = 0; row < RowCount(); ++row) {
            const TGridRectPx r = CellRect(0, row);
            if (r.Height > 0 && std::abs(y - (r.Top + r.Height)) <= kSizingZone / 2) {
                columns = false;
                return row;
            }
        }
    }
    return -1;
}

void TVynCustomGrid::mousePressEvent(QMouseEvent* event)
{
    RunGuarded("TVynCustomGrid.mousePressEvent", [&] { mousePressEventGuarded(event); });
}

void TVynCustomGrid::mousePressEventGuarded(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int y = event->position().toPoint().y();
    // The press is accepted even when the hook ignores it, so it never reaches the parent.
    event->accept();
    if (IgnoreMouseDown(x, y))
        return;
    m_holdTyping = false;
    FocusDirection = kFocusNone;
    MouseDownGridIndex = m_gridIndex;
    SetEditedCell(Current());
    // The editor hides before the focus moves, so focus that comes back from it is not taken as a
    // new entry.
    HideEditor();
    if (CanEnterGrid())
        setFocus(Qt::MouseFocusReason);
    // A click in a window whose activation is still on its way back (a message box has just closed) picks its cell
    // all the same: the focus follows when the window is active, and the typing goes where the user clicked.
    if (!HasGridFocus() && !holdsWindowFocus())
        return;
    m_lastMouse = {x, y};
    bool columns = false;
    const int sizing = sizingIndex(x, y, columns);
    const TGridCoord cell = CellAt(x, y);
    // Precedence is sizing, then row moving on a fixed column, then column moving on a fixed row,
    // then a data cell.
    if (sizing >= 0) {
        m_mouseAction = columns ? MouseAction::ColSizing : MouseAction::RowSizing;
        m_actionIndex = sizing;
        const TGridRectPx r = columns ? CellRect(sizing, 0) : CellRect(0, sizing);
        // The start is the cell's left or top edge, so on release the new size is the pointer
        // minus this.
        m_actionStart = columns ? r.Left : r.Top;
    } else if (cell.X >= 0 && cell.X < FixedCols() && cell.Y >= FixedRows() && HasOption(goRowMoving)) {
        m_mouseAction = MouseAction::RowMoving;
        m_actionIndex = cell.Y;
        m_scrollTimer.start();
    } else if (cell.Y >= 0 && cell.Y < FixedRows() && cell.X >= FixedCols() && HasOption(goColMoving)) {
        m_mouseAction = MouseAction::ColMoving;
        m_actionIndex = cell.X;
        m_scrollTimer.start();
    } else if (cell.X >= FixedCols() && cell.Y >= FixedRows()) {
        // With editing on, a click edits at once: there is no drag selection and no scroll timer.
        if (HasOption(goEditing)) {
            if (!(cell == Current()))
                MoveCurrent(cell.X, cell.Y, true, true);
            m_editorMode = true;
            UpdateEdit();
            if (OnClick)
                OnClick();
        } else {
            m_mouseAction = MouseAction::Selecting;
            // Shift extends the selection only when goRangeSelect is set; otherwise the anchor
            // moves with the current cell.
            const bool extend = (event->modifiers() & Qt::ShiftModifier) && HasOption(goRangeSelect);
            MoveCurrent(cell.X, cell.Y, !extend, true);
            m_scrollTimer.start();
        }
    }
}

void TVynCustomGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Kept for timedScroll, which steers by the last pointer position.
    m_lastMouse = p;
    if (m_mouseAction == MouseAction::Selecting) {
        const TGridCoord cell = CellAt(p.x(), p.y());
        if (cell.X >= FixedCols() && cell.Y >= FixedRows())
            MoveAnchor(cell);
        return;
    }
    // Sizing and moving drags leave the cursor as it is.
    if (m_mouseAction != MouseAction::None)
        return;
    bool columns = false;
    const TGridCoord cell = CellAt(p.x(), p.y());
    if (sizingIndex(p.x(), p.y(), columns) >= 0)
        viewport()->setCursor(columns ? Qt::SplitHCursor : Qt::SplitVCursor);
    else if (!Actief() || cell.X < FixedCols() || cell.Y < FixedRows() || IsColumnReadOnly(cell.X))
        viewport()->setCursor(Qt::ForbiddenCursor);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void TVynCustomGrid::mouseReleaseEvent(QMouseEvent* event)
{
    RunGuarded("TVynCustomGrid.mouseReleaseEvent", [&] { mouseReleaseEventGuarded(event); });
}

void TVynCustomGrid::mouseReleaseEventGuarded(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const MouseAction action = m_mouseAction;
    // Cleared before any handler runs, so the code called from here sees no drag in progress.
    m_mouseAction = MouseAction::None;
    m_scrollTimer.stop();
    switch (action) {
    case MouseAction::Selecting:
        UpdateEdit();
        if (OnClick)
            OnClick();
        break;
    case MouseAction::ColSizing:
        // Start 100 and release at 160 give width 60. A release at 101 or anywhere left of the
        // start changes nothing.
        if (p.x() - m_actionStart > 1)
            SetColWidth(m_actionIndex, p.x() - m_actionStart);
        break;
    case MouseAction::RowSizing:
        if (p.y() - m_actionStart > 1)
            SetRowHeight(m_actionIndex, p.y() - m_actionStart);
        break;
    case MouseAction::ColMoving:
    case MouseAction::RowMoving: {
        // The pointer is clamped into the viewport, so a release outside it takes the edge cell.
        const TGridCoord cell = CellAt(std::clamp(p.x(), 0, std::max(0, viewport()->width() - 1)),
                                       std::clamp(p.y(), 0, std::max(0, viewport()->height() - 1)));
        if (action == MouseAction::ColMoving && cell.X >= FixedCols() && cell.X != m_actionIndex)
            MoveColumn(m_actionIndex, cell.X);
        if (action == MouseAction::RowMoving && cell.Y >= FixedRows() && cell.Y != m_actionIndex)
            MoveRow(m_actionIndex, cell.Y);
        UpdateEdit();
        break;
    }
    case MouseAction::None:
        // Validates only when the press was on this grid and no leave came in between.
        if (MouseDownGridIndex == m_gridIndex)
            ValidateCell(Current().X, Current().Y);
        UpdateEdit();
        break;
    }
    event->accept();
}

void TVynCustomGrid::timedScroll()
{
    TGridCoord topLeft = TopLeft();
    // Past the right or bottom edge scrolls forward one cell. Inside the fixed band scrolls back
    // one.
    if (m_lastMouse.x() >= viewport()->width())
        ++topLeft.X;
    else if (m_lastMouse.x() < FixedExtentX())
        --topLeft.X;
    if (m_lastMouse.y() >= viewport()->height())
        ++topLeft.Y;
    else if (m_lastMouse.y() < FixedExtentY())
        --topLeft.Y;
    ScrollTo(topLeft);
    if (m_mouseAction == MouseAction::Selecting) {
        // The anchor extends one cell toward the pointer, within the cells shown.
        const TGridCoord last = LastFullyVisible();
        TGridCoord cell = Anchor();
        if (m_lastMouse.x() >= viewport()->width())
            ++cell.X;
        else if (m_lastMouse.x() < FixedExtentX())
            --cell.X;
        if (m_lastMouse.y() >= viewport()->height())
            ++cell.Y;
        else if (m_lastMouse.y() < FixedExtentY())
            --cell.Y;
        // The clamp keeps the anchor between TopLeft and the last fully visible cell. With TopLeft
        // 2 and last 7, an anchor stepping to 8 stays at 7.
        MoveAnchor({std::clamp(cell.X, TopLeft().X, std::max(TopLeft().X, last.X)),
                    std::clamp(cell.Y, TopLeft().Y, std::max(TopLeft().Y, last.Y))});
    }
}

void TVynCustomGrid::wheelEvent(QWheelEvent* event)
{
    RunGuarded("TVynCustomGrid.wheelEvent", [&] { wheelEventGuarded(event); });
}

void TVynCustomGrid::wheelEventGuarded(QWheelEvent* event)
{
    event->accept();
    // One row per wheel event, whatever its size. A negative delta moves down.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The row is clamped to the data rows: at row 1 with FixedRows 1, a wheel up gives 1 again and
    // does nothing.
    const int row = delta < 0 ? std::min(Current().Y + 1, RowCount() - 1) : std::max(Current().Y - 1, FixedRows());
    if (row == Current().Y)
        return;
    // Validated as a key move is, so text typed in the cell left is bound.
    SetEditedCell(Current());
    ValidateCell(Current().X, row);
    SetRow(row);
}

void TVynCustomGrid::FormScaled()
{
    // Any other ScreenClass leaves the grid as it is. SetSizeGridGoed runs last, after the new row
    // height and font are set.
    if (ScreenClass != 0)
        return;
    SetDefaultRowHeight(15);
    setFont(DrawingFont(QStringLiteral("MS Sans Serif"), 8));
    SetSizeGridGoed();
}
