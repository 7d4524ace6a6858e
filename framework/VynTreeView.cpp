/*
 * Draws and drives a Qt tree control over a TVynTree. TVynTreeViewTree creates nodes that carry
 * TVynTreeViewNodeData and reports additions, deletions, exchanges, loads, clears and freed nodes
 * back to its View, which repaints or drops its pointers to the freed node. Each node copies its
 * look from its parent, or from the view for a root, when it is made, and CanChangeColors lets the
 * view's colours overwrite it at paint time. Painting walks the shown rows through ForEachRow,
 * drawing bands, images and middle-elided captions cached per node, then the two scroll buttons
 * whose states ComputeButtonStates derives from the row layout. Mouse handlers, each run through
 * RunGuarded, move the hot row, toggle and select on release, and start timers that keep scrolling
 * while a button is held; a window beside the control shows the cut-off tail of the hot caption
 * when ToolTips is on.
 */
#include "framework/VynTreeView.h"

#include "gui/wtAlgAllColours.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QStaticText>

#include <typeinfo>

// The borderless window beside the control that shows the cut-off tail of the hot row's caption.
class TVynTreeView::Overflow final : public QWidget
{
public:
    explicit Overflow(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("TreeOverflow"));
        // Mouse events pass through to whatever lies under the tail, so the window never takes
        // hover or clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // UpdateOverflow sets these fields before each show.
    TColor Band = 0;
    QString Text;
    QFont TextFont;
    TColor TextColour = 0;
    bool Shadow = false;
    // Negative in use: the text starts left of the window, so only the part of the caption past
    // the control's right edge falls inside it.
    int TextX = 0;
    int TextY = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(Band));
        p.setFont(TextFont);
        // Placed by its top like the row in the control, so the tail lines up with the part drawn
        // there.
        const int baseline = TextY + QFontMetrics(TextFont).ascent();
        if (Shadow) {
            p.setPen(Qt::black);
            p.drawText(TextX + 1, baseline + 1, Text);
        }
        p.setPen(ToQColor(TextColour));
        p.drawText(TextX, baseline, Text);
    }
};

// --- nodes and tree ---

TVynTreeViewNode::TVynTreeViewNode(TVynTreeViewTree* tree, TVynTreeNode* parent, TVynTreeNode* prevSibling)
    : TVynTreeNode(tree, parent, nullptr, nullptr, prevSibling), Data(std::make_unique<TVynTreeViewNodeData>(this))
{}

// View is nulled first so that FreeNode skips NodeFreed for every node cleared here, and the view
// is not called back while either side is going away.
TVynTreeViewTree::~TVynTreeViewTree()
{
    View = nullptr;
    ClearNodes();
}

// Every node the tree adds passes through here; with a view attached, the node's look is filled in
// before the caller sees it.
TVynTreeNode* TVynTreeViewTree::CreateNode(TVynTreeNode* prevSibling, TVynTreeNode* parent)
{
    auto* node = new TVynTreeViewNode(this, parent, prevSibling);
    if (View != nullptr)
        View->InitNodeData(*node);
    return node;
}

// The view drops its pointers and cached caption for the node before the memory goes.
void TVynTreeViewTree::FreeNode(TVynTreeNode* node)
{
    if (View != nullptr)
        View->NodeFreed(node);
    delete node;
}

// This override and those below run the base operation and then repaint, so the buttons, the tail
// window and the screen follow the new rows.
TVynTreeNode* TVynTreeViewTree::AddSibling(TVynTreeNode* node, const std::string& caption)
{
    TVynTreeNode* added = TVynTree::AddSibling(node, caption);
    if (View != nullptr)
        View->PaintAll();
    return added;
}

TVynTreeNode* TVynTreeViewTree::AddChild(TVynTreeNode* parent, const std::string& caption)
{
    TVynTreeNode* added = TVynTree::AddChild(parent, caption);
    if (View != nullptr)
        View->PaintAll();
    return added;
}

// TreeCleared resets the top item and repaints.
void TVynTreeViewTree::Clear()
{
    TVynTree::Clear();
    if (View != nullptr)
        View->TreeCleared();
}

bool TVynTreeViewTree::DeleteNode(TVynTreeNode* node)
{
    const bool ok = TVynTree::DeleteNode(node);
    if (View != nullptr)
        View->PaintAll();
    return ok;
}

// Repaints even when the load fails.
bool TVynTreeViewTree::LoadFromStream(std::istream& stream)
{
    const bool ok = TVynTree::LoadFromStream(stream);
    if (View != nullptr)
        View->PaintAll();
    return ok;
}

bool TVynTreeViewTree::Exchange(TVynTreeNode* node1, TVynTreeNode* node2)
{
    const bool ok = TVynTree::Exchange(node1, node2);
    if (View != nullptr)
        View->PaintAll();
    return ok;
}

// --- the view ---

TVynTreeView::TVynTreeView(QWidget* parent) : QWidget(parent), m_items(std::make_unique<TVynTreeViewTree>(this))
{
    setObjectName(QStringLiteral("TreeView"));
    // Promises Qt that paintEvent covers every pixel, so the row bands, margins and the fill below
    // the last row must paint the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive without a held button, which hover needs to track the hot row.
    setMouseTracking(true);
    TreeFont = font();
    MouseOverItemFont = font();
    SelectedFont = font();
    // Slot 0 stays empty so the timer numbers used by StartTimer and TimerTick index the array
    // directly.
    for (std::size_t i = 1; i < m_timers.size(); ++i) {
        auto* timer = new QTimer(this);
        const int number = static_cast<int>(i);
        // Timers 3 and 4 wait out the first delay once; timers 1 and 2 repeat the scroll steps.
        timer->setSingleShot(number >= 3);
        connect(timer, &QTimer::timeout, this,
                [this, number] { RunGuarded("TVynTreeView.Timer", [&] { TimerTick(number); }); });
        m_timers[i] = timer;
    }
}

TVynTreeView::~TVynTreeView()
{
    // The item tree outlives this body as a member, so it must not call back into the view while
    // it is destroyed.
    m_items->View = nullptr;
    // The tail window is parented to the top-level window, not to the control, so Qt would not
    // delete it with the control.
    delete m_overflow.data();
}

QWidget* TVynTreeView::OverflowWindow() const { return m_overflow.data(); }

// Null for a null node and for nodes of another class; InitNodeData relies on the null to treat a
// root.
TVynTreeViewNodeData* TVynTreeView::DataOf(const TVynTreeNode* node)
{
    // The node class is final: comparing the type is the whole check, with no walk through the class tree.
    if (node == nullptr || typeid(*node) != typeid(TVynTreeViewNode))
        return nullptr;
    return static_cast<const TVynTreeViewNode*>(node)->Data.get();
}

// Called from CreateNode, where a root's Parent is null, so DataOf yields null and the view's own
// settings are used.
void TVynTreeView::InitNodeData(TVynTreeViewNode& node)
{
    TVynTreeViewNodeData& d = *node.Data;
    if (const TVynTreeViewNodeData* p = DataOf(node.Parent)) {
        d.BackgroundColor = p->BackgroundColor;
        d.ItemBottomMargin = p->ItemBottomMargin;
        d.ExpandedItemColor = p->ExpandedItemColor;
        d.ExpandedImage = p->ExpandedImage;
        d.ExpandedOverImage = p->ExpandedOverImage;
        d.CollapsedImage = p->CollapsedImage;
        d.CollapsedOverImage = p->CollapsedOverImage;
        d.Font = p->Font;
        d.FontColor = p->FontColor;
        d.Font3D = p->Font3D;
        d.ItemHeight = p->ItemHeight;
        // Each level adds Indent: a parent at 16 with Indent 12 puts the child at 28.
        d.NodeIndent = p->NodeIndent + Indent;
        d.ImageList = p->ImageList;
        d.MouseOverItemColor = p->MouseOverItemColor;
        d.MouseOverItemFont = p->MouseOverItemFont;
        d.MouseOverItemFontColor = p->MouseOverItemFontColor;
        d.SelectedBackgroundColor = p->SelectedBackgroundColor;
        d.SelectedFont = p->SelectedFont;
        d.SelectedFontColor = p->SelectedFontColor;
        d.TextMargin = p->TextMargin;
        d.ItemTopMargin = p->ItemTopMargin;
        d.UseButtonOver = p->UseButtonOver;
        d.UseCollapsedImage = p->UseCollapsedImage;
        d.UseExpandedImage = p->UseExpandedImage;
    } else {
        d.BackgroundColor = BackgroundColor;
        d.ItemBottomMargin = ItemBottomMargin;
        d.ExpandedItemColor = ExpandedItemColor;
        d.ExpandedImage = ExpandedImage;
        d.ExpandedOverImage = ExpandedOverImage;
        d.CollapsedImage = CollapsedImage;
        d.CollapsedOverImage = CollapsedOverImage;
        d.Font = TreeFont;
        d.FontColor = FontColor;
        d.Font3D = Font3D;
        d.ItemHeight = ItemHeight;
        d.NodeIndent = 0;
        d.ImageList = ImageList;
        d.MouseOverItemColor = MouseOverItemColor;
        d.MouseOverItemFont = MouseOverItemFont;
        d.MouseOverItemFontColor = MouseOverItemFontColor;
        d.SelectedBackgroundColor = SelectedBackgroundColor;
        d.SelectedFont = SelectedFont;
        d.SelectedFontColor = SelectedFontColor;
        d.TextMargin = TextMargin;
        d.ItemTopMargin = ItemTopMargin;
        d.UseButtonOver = UseButtonOver;
        d.UseCollapsedImage = UseCollapsedImage;
        d.UseExpandedImage = UseExpandedImage;
    }
}

// Clears every pointer the view keeps to the node so none dangles after FreeNode deletes it.
void TVynTreeView::NodeFreed(const TVynTreeNode* node)
{
    m_shownCaptions.erase(node);
    if (m_selected == node)
        m_selected = nullptr;
    if (m_topItem == node)
        m_topItem = nullptr;
    if (m_hotNode == node) {
        m_hotNode = nullptr;
        HideOverflow();
    }
}

void TVynTreeView::TreeCleared()
{
    m_topItem = nullptr;
    PaintAll();
}

void TVynTreeView::SetTopVSBHeight(int value)
{
    m_topVSBHeight = value;
    PaintAll();
}

void TVynTreeView::SetBottomVSBHeight(int value)
{
    m_bottomVSBHeight = value;
    PaintAll();
}

void TVynTreeView::SetVScrollBar(bool on)
{
    m_vScrollBar = on;
    PaintAll();
}

// States 0 to 3 index the button colours; other values are ignored.
void TVynTreeView::SetVSBColor(int state, TColor colour)
{
    if (state < 0 || state > 3)
        return;
    m_vsbColors[static_cast<std::size_t>(state)] = colour;
    if (m_vScrollBar)
        update();
}

// Pictures 0 to 3 belong to the top button and 4 to 7 to the bottom one, one per state, as
// DrawScrollButtons reads them.
void TVynTreeView::SetVScrollImage(int index, const QPixmap& picture)
{
    if (index < 0 || index > 7)
        return;
    m_vsbImages[static_cast<std::size_t>(index)] = picture;
    if (m_vScrollBar)
        update();
}

// --- drawing ---

void TVynTreeView::ComputeButtonStates()
{
    // rowsEnd becomes the bottom of the last row ForEachRow reports, or the row area's top with no
    // rows.
    int rowsEnd = RowAreaTop();
    ForEachRow([&](TVynTreeNode*, const QRect& row) {
        rowsEnd = row.top() + row.height();
        return true;
    });
    // The top button is disabled when no shown node stands before the top item; otherwise it is
    // Up, unless it is held Down, so an Over state is reset here.
    if (PrevShownNode(EffectiveTopItem()) == nullptr)
        m_topState = kDisabled;
    else if (m_topState != kDown)
        m_topState = kUp;
    // Height 300 with a bottom button of 20 and rows ending at 310: 310 > 280, so rows remain
    // below and the button is enabled.
    if (rowsEnd > height() - m_bottomVSBHeight) {
        m_atEnd = false;
        if (m_bottomState != kDown)
            m_bottomState = kUp;
    } else {
        m_atEnd = true;
        m_bottomState = kDisabled;
    }
}

// A full update after the states and the tail window are brought up to date.
void TVynTreeView::PaintAll()
{
    ComputeButtonStates();
    UpdateOverflow();
    update();
}

// Outside a row change a full repaint; inside one only the states and tail window are refreshed,
// leaving the drawing to RepaintChangedRows, which can redraw just the rows that differ.
void TVynTreeView::RowsChanged()
{
    if (m_rowChanges == 0) {
        PaintAll();
        return;
    }
    ComputeButtonStates();
    UpdateOverflow();
}

// A snapshot of each shown row's place, image, caption, hot, selected and expanded state, used to
// find rows whose look changed.
std::vector<TVynTreeView::RowLook> TVynTreeView::RowLooks()
{
    std::vector<RowLook> rows;
    rows.reserve(32);
    ForEachRow([&](TVynTreeNode* n, const QRect& row) {
        const TVynTreeViewNodeData* d = DataOf(n);
        rows.push_back({n, row, ImageFor(n), n->Caption, n == m_hotNode && MouseOver, d->IsSelected, d->Expanded});
        return true;
    });
    return rows;
}

void TVynTreeView::RepaintChangedRows(const std::vector<RowLook>& before, int topState, int bottomState)
{
    // m_paintedInChange is set by paintEvent when it ran while a row change was open.
    if (m_paintedInChange) {
        // What is on screen may be a state between the two: no difference tells what to draw.
        m_paintedInChange = false;
        update();
        return;
    }
    const std::vector<RowLook> after = RowLooks();
    // Both lists run down the control. A row with no twin of the same look and place in the other list is drawn
    // again: a new row where it stands now, an old one where it leaves the strip below the rows or another row.
    QRegion changed;
    const auto addUnmatched = [&changed](const std::vector<RowLook>& rows, const std::vector<RowLook>& others) {
        auto other = others.begin();
        for (const RowLook& row : rows) {
            // Both lists are sorted by top, so one pass over each list finds the candidate twin at
            // the same or the next lower place.
            while (other != others.end() && other->Rect.top() < row.Rect.top())
                ++other;
            if (other == others.end() || !(*other == row))
                changed += row.Rect;
        }
    };
    addUnmatched(after, before);
    addUnmatched(before, after);
    // Rows outside the visible row area are not redrawn; with the scroll bar on, that keeps the
    // buttons out of the region.
    changed &= m_vScrollBar ? RowArea() : rect();
    // A button is added only when its state differs from the one passed in.
    if (m_vScrollBar) {
        if (m_topState != topState)
            changed += TopButtonRect();
        if (m_bottomState != bottomState)
            changed += BottomButtonRect();
    }
    if (!changed.isEmpty())
        update(changed);
}

// Nothing is redrawn for a node without a shown row, such as one inside a collapsed parent.
void TVynTreeView::RedrawNode(TVynTreeNode* node)
{
    QRect row;
    if (node != nullptr && GetRowRect(node, row))
        update(row);
}

// Only colours are overwritten; fonts, images and sizes keep what InitNodeData copied. A disabled
// control greys both plain and selected text.
void TVynTreeView::ApplyViewColours(TVynTreeViewNodeData& d) const
{
    d.BackgroundColor = BackgroundColor;
    d.ExpandedItemColor = ExpandedItemColor;
    d.SelectedBackgroundColor = SelectedBackgroundColor;
    d.MouseOverItemColor = MouseOverItemColor;
    d.MouseOverItemFontColor = MouseOverItemFontColor;
    d.FontColor = isEnabled() ? FontColor : GrayTextColor;
    d.SelectedFontColor = isEnabled() ? SelectedFontColor : GrayTextColor;
}

// The painter comes clipped to the row area and sets no font or pen that the next row relies on.
void TVynTreeView::DrawNodeRow(QPainter& p, TVynTreeNode* node, const QRect& row)
{
    TVynTreeViewNodeData* d = DataOf(node);
    if (CanChangeColors)
        ApplyViewColours(*d);
    const QColor own = ToQColor(Color);
    const int bandTop = row.top() + d->ItemTopMargin;
    const bool hot = node == m_hotNode && MouseOver;
    // Hover outranks selection, selection outranks expansion, and the plain background comes last.
    const TColor band = hot             ? d->MouseOverItemColor
                        : d->IsSelected ? d->SelectedBackgroundColor
                        : d->Expanded   ? d->ExpandedItemColor
                                        : d->BackgroundColor;
    // The indent strip is always painted (in the band's colour when the band fills the full width): the control
    // paints opaquely, so a strip left alone would keep the letters of the row that stood there before.
    if (d->NodeIndent > 0)
        p.fillRect(QRect(0, bandTop, d->NodeIndent, d->ItemHeight), FillFullItemWidth ? ToQColor(band) : own);
    // The top and bottom margins are painted across the full width in the control's own colour.
    if (d->ItemTopMargin > 0)
        p.fillRect(QRect(0, row.top(), width(), d->ItemTopMargin), own);
    if (d->ItemBottomMargin > 0)
        p.fillRect(QRect(0, bandTop + d->ItemHeight, width(), d->ItemBottomMargin), own);
    // The band fills from the indent to the right edge.
    p.fillRect(QRect(d->NodeIndent, bandTop, width() - d->NodeIndent, d->ItemHeight), ToQColor(band));
    int textX = d->NodeIndent;
    if (const QPixmap* image = ImageFor(node)) {
        // The image is centred in the band and pushes the caption right by its width.
        p.drawPixmap(d->NodeIndent, bandTop + (d->ItemHeight - image->height()) / 2, *image);
        textX += image->width();
    }
    textX += d->TextMargin;
    const QFont& f = hot ? d->MouseOverItemFont : d->IsSelected ? d->SelectedFont : d->Font;
    const TColor textColour = hot ? d->MouseOverItemFontColor : d->IsSelected ? d->SelectedFontColor : d->FontColor;
    // Centring uses the tree font's height for every row, so a hot or selected font of another
    // size keeps the same text top.
    const int textY = bandTop + (d->ItemHeight - QFontMetrics(TreeFont).height()) / 2;
    p.setFont(f);
    const int baseline = textY + QFontMetrics(f).ascent();
    // Null means the whole caption is drawn and the painter's clip cuts it at the edge.
    const QStaticText* laidOut = ShownCaption(node, f, width() - textX);
    const QString whole = laidOut == nullptr ? QtFromCp1252(node->Caption) : QString();
    // A laid-out caption is placed by its top, the font's ascent above the baseline.
    const QPointF top(textX, baseline - QFontMetricsF(f).ascent());
    const auto drawCaption = [&](int dx, int dy) {
        if (laidOut != nullptr)
            p.drawStaticText(top + QPointF(dx, dy), *laidOut);
        else
            p.drawText(textX + dx, baseline + dy, whole);
    };
    // A black copy one pixel down and right, drawn first, gives the raised look.
    if (d->Font3D) {
        p.setPen(Qt::black);
        drawCaption(1, 1);
    }
    p.setPen(ToQColor(textColour));
    drawCaption(0, 0);
}

// Returns a laid-out caption cut to fit, cached per node; the pointer stays valid until this
// node's entry is replaced or erased.
const QStaticText* TVynTreeView::ShownCaption(TVynTreeNode* node, const QFont& font, int available) const
{
    // The hot row with tool tips keeps its whole caption: the window beside the control shows the rest.
    if (ToolTips && node == m_hotNode)
        return nullptr;
    // Width 200 and textX 60 give available 140; with TextMargin 4 the caption gets 136, leaving a
    // margin on the right too.
    const int room = available - DataOf(node)->TextMargin;
    // The cached text is reused only while the room, caption and font all match.
    const auto memo = m_shownCaptions.find(node);
    if (memo != m_shownCaptions.end() && memo->second.Room == room && memo->second.Source == node->Caption &&
        memo->second.Font == font)
        return &memo->second.Text;
    const QString caption = QtFromCp1252(node->Caption);
    const QFontMetrics metrics(font);
    // Cut in the middle: captions that differ only at the end ("... ouder 1", "... ouder 2") stay apart.
    QStaticText text(metrics.horizontalAdvance(caption) <= room
                         ? caption
                         : metrics.elidedText(caption, Qt::ElideMiddle, std::max(room, 0)));
    text.setTextFormat(Qt::PlainText);
    // insert_or_assign replaces a stale entry, and the returned iterator gives the stored copy.
    const auto kept = m_shownCaptions.insert_or_assign(node, ShownCaptionMemo{node->Caption, font, room, text});
    return &kept.first->second.Text;
}

void TVynTreeView::DrawScrollButtons(QPainter& p, const QRegion& region)
{
    // Only a button touching the region is painted.
    const auto button = [&](const QRect& r, int state, const QPixmap& picture) {
        if (!region.intersects(r))
            return;
        p.fillRect(r, ToQColor(m_vsbColors[static_cast<std::size_t>(state)]));
        // A pressed button gets a sunken frame: white at the bottom, black at the left and top.
        if (state == kDown) {
            p.setPen(Qt::white);
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            p.setPen(Qt::black);
            p.drawLine(r.left(), r.bottom(), r.left(), r.top());
            p.drawLine(r.left(), r.top(), r.right(), r.top());
        }
        if (!picture.isNull())
            p.drawPixmap(r.left() + (r.width() - picture.width()) / 2, r.top() + (r.height() - picture.height()) / 2,
                         picture);
    };
    button(TopButtonRect(), m_topState, m_vsbImages[static_cast<std::size_t>(m_topState)]);
    // The bottom button's pictures start at index 4.
    button(BottomButtonRect(), m_bottomState, m_vsbImages[static_cast<std::size_t>(4 + m_bottomState)]);
}

void TVynTreeView::paintEvent(QPaintEvent* event)
{
    // Tells RepaintChangedRows that the screen may already show part of the change.
    if (m_rowChanges > 0)
        m_paintedInChange = true;
    // The states before recomputing, to tell which buttons need a later pass.
    const int topState = m_topState;
    const int bottomState = m_bottomState;
    ComputeButtonStates();
    const QRegion& region = event->region();
    QPainter p(this);
    p.setClipRect(m_vScrollBar ? RowArea() : rect());
    int y = RowAreaTop();
    ForEachRow([&](TVynTreeNode* n, const QRect& row) {
        // Rows outside the region still take the view's colours, so every shown row's data stays
        // current whether drawn or not.
        if (region.intersects(row))
            DrawNodeRow(p, n, row);
        else if (CanChangeColors)
            ApplyViewColours(*DataOf(n));
        y = row.top() + row.height();
        return true;
    });
    // Below the last row the area is filled with the control's colour, as opaque painting needs.
    if (y < RowAreaBottom())
        p.fillRect(QRect(0, y, width(), RowAreaBottom() - y), ToQColor(Color));
    if (m_vScrollBar) {
        // The row clip would hide the buttons, which lie outside the row area.
        p.setClipRect(rect());
        DrawScrollButtons(p, region);
        // States that changed only now are drawn by a pass of their own when their button lay outside this one.
        if (m_topState != topState)
            update(TopButtonRect());
        if (m_bottomState != bottomState)
            update(BottomButtonRect());
    }
}

void TVynTreeView::HideOverflow()
{
    if (m_overflow != nullptr)
        m_overflow->hide();
}

// Shows the tail window only when the hot caption does not fit; it sits at the control's right
// edge on the hot row's band.
void TVynTreeView::UpdateOverflow()
{
    HideOverflow();
    QRect row;
    if (m_hotNode == nullptr || !ToolTips || !GetRowRect(m_hotNode, row))
        return;
    const TVynTreeViewNodeData* d = DataOf(m_hotNode);
    const QPixmap* image = ImageFor(m_hotNode);
    const int captionX = d->NodeIndent + (image != nullptr ? image->width() : 0) + d->TextMargin;
    const int available = width() - captionX;
    const QFont& f = MouseOver ? d->MouseOverItemFont : d->IsSelected ? d->SelectedFont : d->Font;
    const QString caption = QtFromCp1252(m_hotNode->Caption);
    const int captionWidth = QFontMetrics(f).horizontalAdvance(caption);
    // available 140, TextMargin 4: a caption of 136 or less fits and no window is shown.
    if (captionWidth + d->TextMargin <= available)
        return;
    QWidget* top = window();
    // A control that is its own window has no form beside it to hold the tail.
    if (top == this)
        return; // no form to place it on
    // A new window is made when the control now sits in another top-level window.
    if (m_overflow == nullptr || m_overflow->parentWidget() != top) {
        delete m_overflow.data();
        m_overflow = new Overflow(top);
    }
    const int bandTop = row.top() + d->ItemTopMargin;
    // The same colour order as the band in the control, without the expanded colour.
    m_overflow->Band = MouseOver       ? d->MouseOverItemColor
                       : d->IsSelected ? d->SelectedBackgroundColor
                                       : d->BackgroundColor;
    m_overflow->Text = caption;
    m_overflow->TextFont = f;
    m_overflow->TextColour = MouseOver       ? d->MouseOverItemFontColor
                             : d->IsSelected ? d->SelectedFontColor
                                             : d->FontColor;
    m_overflow->Shadow = d->Font3D;
    // With available 140, the caption's first 140 pixels, already shown in the control, fall left
    // of the window.
    m_overflow->TextX = -available;
    m_overflow->TextY = (d->ItemHeight - QFontMetrics(TreeFont).height()) / 2;
    const QPoint at = mapTo(top, QPoint(width(), bandTop));
    // Caption 170, margin 4, available 140: a window 34 wide for the 30-pixel tail and the margin.
    m_overflow->setGeometry(at.x(), at.y(), captionWidth + d->TextMargin - available, d->ItemHeight);
    m_overflow->show();
    // Raised so sibling widgets of the form do not cover it.
    m_overflow->raise();
    m_overflow->update();
}

// --- mouse and timers ---

void TVynTreeView::StartTimer(int timer, int interval) { m_timers[static_cast<std::size_t>(timer)]->start(interval); }

// Stops every repeat and delay timer, ending any held-button scrolling.
void TVynTreeView::KillTimers()
{
    for (std::size_t i = 1; i < m_timers.size(); ++i)
        m_timers[i]->stop();
}

// Numbers outside 1 to 4 report false instead of indexing the array.
bool TVynTreeView::TimerRunning(int timer) const
{
    return timer >= 1 && timer <= 4 && m_timers[static_cast<std::size_t>(timer)]->isActive();
}

// Timers 4 and 3 are the first delay after a press; each then hands over to the repeating timer 2
// (up) or 1 (down).
void TVynTreeView::TimerTick(int timer)
{
    switch (timer) {
    case 4:
        m_timers[4]->stop();
        StartTimer(2, kRepeatInterval);
        break;
    case 3:
        m_timers[3]->stop();
        StartTimer(1, kRepeatInterval);
        break;
    case 2:
        ScrollUp();
        break;
    case 1:
        ScrollDown();
        break;
    default:
        break;
    }
}

// Marks a press for release to act on; on a scroll button it shows the button down and starts the
// delay before repeated scrolling.
void TVynTreeView::press(const QPoint& at, bool checkClient)
{
    // A double click passes false and is taken even outside the control's rectangle.
    if (checkClient && !rect().contains(at))
        return;
    m_pressed = true;
    if (!m_vScrollBar)
        return;
    // The top button covers the first m_topVSBHeight pixels, the bottom button the last
    // m_bottomVSBHeight.
    if (at.y() <= m_topVSBHeight && m_topState != kDisabled) {
        m_topState = kDown;
        update();
        StartTimer(4, kRepeatDelay);
    } else if (at.y() >= height() - m_bottomVSBHeight && m_bottomState != kDisabled) {
        m_bottomState = kDown;
        update();
        StartTimer(3, kRepeatDelay);
    }
}

void TVynTreeView::release(const QPoint& at)
{
    KillTimers();
    // A release outside the control or without a matching press only clears the flag.
    if (!rect().contains(at) || !m_pressed) {
        m_pressed = false;
        return;
    }
    m_pressed = false;
    if (m_vScrollBar) {
        // The click itself scrolls one step, on top of any steps the timers made while held.
        if (at.y() <= m_topVSBHeight) {
            if (m_topState != kDisabled) {
                m_topState = kOver;
                ScrollUp();
            }
            return;
        }
        if (at.y() >= height() - m_bottomVSBHeight) {
            if (m_bottomState != kDisabled) {
                m_bottomState = kOver;
                ScrollDown();
            }
            return;
        }
    }
    TVynTreeNode* node = NodeAt(at.x(), at.y());
    if (node == nullptr)
        return;
    // The click's effects run inside ChangeRows, so its redraw can be limited to the rows that
    // change.
    ChangeRows([&] {
        if (OnNodeClick) {
            bool cancel = false;
            OnNodeClick(node, cancel);
            // OnNodeClick can cancel the toggle and the selection.
            if (cancel)
                return;
        }
        // Only a node with children toggles, and only when the click lies right of its indent.
        if (node->FirstChild != nullptr && at.x() > DataOf(node)->NodeIndent)
            ToggleNode(node);
        if (node != m_selected)
            Select(node);
        RowsChanged();
    });
}

// Tracks the hot row and the button states as the mouse moves; the left button held shows a scroll
// button pressed.
void TVynTreeView::hover(const QPoint& at, bool leftHeld)
{
    if (!rect().contains(at))
        return;
    const auto clearHot = [&] {
        if (m_hotNode != nullptr) {
            TVynTreeNode* old = m_hotNode;
            m_hotNode = nullptr;
            RedrawNode(old);
        }
    };
    // Over a scroll button the hot row is cleared and its tail window hidden.
    if (m_vScrollBar && at.y() <= m_topVSBHeight) {
        HideOverflow();
        if (m_topState != kDisabled) {
            m_topState = leftHeld ? kDown : kOver;
            update();
        }
        clearHot();
        return;
    }
    if (m_vScrollBar && at.y() >= height() - m_bottomVSBHeight) {
        HideOverflow();
        if (m_bottomState != kDisabled) {
            m_bottomState = leftHeld ? kDown : kOver;
            update();
        }
        clearHot();
        return;
    }
    // Leaving a button area lifts it back to Up.
    if (m_topState == kDown || m_topState == kOver) {
        m_topState = kUp;
        update();
    }
    if (m_bottomState == kDown || m_bottomState == kOver) {
        m_bottomState = kUp;
        update();
    }
    // Over empty space below the rows the hot node stays as it was.
    TVynTreeNode* node = NodeAt(at.x(), at.y());
    if (node == nullptr)
        return;
    const bool over = ImageHit(node, at.x());
    // On the same node only a change of the image hover needs a redraw.
    if (node == m_hotNode) {
        if (over != m_overButton) {
            m_overButton = over;
            RedrawNode(node);
        }
        return;
    }
    // A new hot node redraws both rows and moves the tail window.
    TVynTreeNode* old = m_hotNode;
    m_hotNode = node;
    m_overButton = over;
    RedrawNode(old);
    RedrawNode(node);
    UpdateOverflow();
}

void TVynTreeView::mousePressEvent(QMouseEvent* event)
{
    // Only the left button presses.
    if (event->button() == Qt::LeftButton)
        RunGuarded("TVynTreeView.MouseDown", [&] { press(event->position().toPoint(), true); });
}

void TVynTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click counts as a press, so the following release acts on it.
    if (event->button() == Qt::LeftButton)
        RunGuarded("TVynTreeView.DblClick", [&] { press(event->position().toPoint(), false); });
}

void TVynTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        RunGuarded("TVynTreeView.MouseUp", [&] { release(event->position().toPoint()); });
}

void TVynTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves are handled with any buttons, passing only whether the left one is held.
    RunGuarded("TVynTreeView.MouseMove",
               [&] { hover(event->position().toPoint(), (event->buttons() & Qt::LeftButton) != 0); });
}

void TVynTreeView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // 1 marks the mouse inside; 2 marks a leave already handled.
    m_mouseInside = 1;
}

void TVynTreeView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A second leave without an enter in between does nothing.
    if (m_mouseInside == 2)
        return;
    TVynTreeNode* old = m_hotNode;
    m_hotNode = nullptr;
    RedrawNode(old);
    HideOverflow();
    if (m_topState != kDisabled)
        m_topState = kUp;
    if (m_bottomState != kDisabled)
        m_bottomState = kUp;
    update();
    m_mouseInside = 2;
}

void TVynTreeView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // ApplyViewColours depends on isEnabled, so the text colours change with the enabled state.
    if (event->type() == QEvent::EnabledChange)
        PaintAll();
}

void TVynTreeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The rest runs on the first show only.
    if (m_created)
        return;
    m_created = true;
    // -1 means the row height follows the tree font.
    if (ItemHeight == -1)
        ItemHeight = QFontMetrics(TreeFont).height();
    // Both buttons start disabled; PaintAll derives their real states from the rows.
    m_topState = kDisabled;
    m_bottomState = kDisabled;
    PaintAll();
}
