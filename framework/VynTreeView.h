#pragma once

#include "framework/VynTree.h"
#include "gui/ProgramState.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStaticText>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The owner-drawn navigation tree at the left of the main window: coloured row bands, expand images, a hot row
// under the mouse, two scroll buttons in place of a scroll bar, an accordion that opens only the path to the
// selected node, and a small window beside the control that shows the cut-off tail of the hot row's long caption;
// the other long captions are shortened in the middle, so that captions that differ at the end stay apart. Colours
// are platform colours (00BBGGRR or system colours). Tested in tests/framework/vyntreeview_test.cpp.

class TVynTreeView;
class TVynTreeViewTree;

enum class TTreeStyle { tsNormal, tsCollapse };

// Per-node display data, copied from the parent's (or, for a root, the view's) when the node is created.
class TVynTreeViewNodeData final : public TVynTreeNodeData
{
public:
    using TVynTreeNodeData::TVynTreeNodeData;

    TColor BackgroundColor = 0xFFFFFF;
    int ItemBottomMargin = 0;
    bool Expanded = false;
    TColor ExpandedItemColor = 0xFFFFFF;
    int ExpandedImage = 0;
    int ExpandedOverImage = 0;
    int CollapsedImage = 0;
    int CollapsedOverImage = 0;
    bool KeepVisible = false; // the accordion reset does not clear Shown
    bool NeverShown = false; // the accordion never sets Shown
    QFont Font;
    TColor FontColor = 0;
    bool Font3D = false;
    int ItemHeight = -1;
    int NodeIndent = 0;
    const std::vector<QPixmap>* ImageList = nullptr; // not owned
    bool ShowButton = false;
    TColor MouseOverItemColor = 0xFF0000;
    QFont MouseOverItemFont;
    TColor MouseOverItemFontColor = 0;
    bool IsSelected = false;
    TColor SelectedBackgroundColor = 0x0000FF;
    QFont SelectedFont;
    TColor SelectedFontColor = 0;
    int TextMargin = 2;
    int ItemTopMargin = 0;
    bool UseButtonOver = false;
    bool UseCollapsedImage = false;
    bool UseExpandedImage = false;
    bool Shown = true; // the node may have a row

    [[nodiscard]] int RowHeight() const { return ItemTopMargin + ItemHeight + ItemBottomMargin; }
};

class TVynTreeViewNode final : public TVynTreeNode
{
public:
    TVynTreeViewNode(TVynTreeViewTree* tree, TVynTreeNode* parent, TVynTreeNode* prevSibling);

    const std::unique_ptr<TVynTreeViewNodeData> Data;
};

// The view's tree: the additions, Clear, the stream reader and Exchange refresh the view; deleting the
// selected, top or hot node clears that reference.
class TVynTreeViewTree final : public TVynTree
{
public:
    explicit TVynTreeViewTree(TVynTreeView* view) : View(view) {}
    ~TVynTreeViewTree() override;

    TVynTreeNode* AddSibling(TVynTreeNode* node, const std::string& caption) override;
    TVynTreeNode* AddChild(TVynTreeNode* parent, const std::string& caption) override;
    void Clear() override;
    bool DeleteNode(TVynTreeNode* node) override;
    bool LoadFromStream(std::istream& stream) override;
    bool Exchange(TVynTreeNode* node1, TVynTreeNode* node2) override;

    TVynTreeView* View;

protected:
    TVynTreeNode* CreateNode(TVynTreeNode* prevSibling, TVynTreeNode* parent) override;
    void FreeNode(TVynTreeNode* node) override;
};

class TVynTreeView final : public QWidget
{
    Q_OBJECT

public:
    // Scroll-button states.
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kOver = 2;
    static constexpr int kDisabled = 3;
    static constexpr int kRepeatDelay = 300; // ms before a held button repeats
    static constexpr int kRepeatInterval = 80;

    explicit TVynTreeView(QWidget* parent = nullptr);
    ~TVynTreeView() override;

    // Properties that only store (they reach nodes created afterwards).
    TColor Color = 0xFFFFFF; // the control's own colour: margins, indent strip, the area below the rows
    TColor BackgroundColor = 0xFFFFFF;
    bool CanChangeColors = false;
    int CollapsedImage = 0;
    int CollapsedOverImage = 0;
    TColor ExpandedItemColor = 0xFFFFFF;
    int ExpandedImage = 0;
    int ExpandedOverImage = 0;
    bool FillFullItemWidth = true;
    bool Font3D = false;
    TColor GrayTextColor = 0;
    const std::vector<QPixmap>* ImageList = nullptr;
    int Indent = 20;
    int ItemBottomMargin = 0;
    int ItemTopMargin = 0;
    int ItemHeight = -1;
    bool MouseOver = true;
    TColor MouseOverItemColor = 0xFF0000;
    bool MultiSelect = false;
    bool ScrollToSelection = false;
    TColor SelectedBackgroundColor = 0x0000FF;
    TTreeStyle Style = TTreeStyle::tsCollapse;
    int TextMargin = 2;
    bool ToolTips = false;
    bool UseButtonOver = false;
    bool UseCollapsedImage = false;
    bool UseExpandedImage = false;
    // Caption fonts and their colours.
    QFont TreeFont;
    TColor FontColor = 0;
    QFont MouseOverItemFont;
    TColor MouseOverItemFontColor = 0;
    QFont SelectedFont;
    TColor SelectedFontColor = 0;

    // Properties that refresh.
    [[nodiscard]] int TopVSBHeight() const { return m_topVSBHeight; }
    void SetTopVSBHeight(int value);
    [[nodiscard]] int BottomVSBHeight() const { return m_bottomVSBHeight; }
    void SetBottomVSBHeight(int value);
    [[nodiscard]] bool VScrollBar() const { return m_vScrollBar; }
    void SetVScrollBar(bool on);
    // Up, down, over, disabled colours of the scroll buttons.
    void SetVSBColor(int state, TColor colour);
    [[nodiscard]] TColor VSBColor(int state) const { return m_vsbColors[static_cast<std::size_t>(state)]; }
    // The picture drawn centred on a scroll button in a state (top: 0..3, bottom: 4..7).
    void SetVScrollImage(int index, const QPixmap& picture);

    std::function<void(TVynTreeNode* node, bool& cancel)> OnNodeClick;
    std::function<void(TVynTreeNode* node, bool& cancel)> OnNodeSelect;

    [[nodiscard]] TVynTreeViewTree& Items() { return *m_items; }
    [[nodiscard]] static TVynTreeViewNodeData* DataOf(const TVynTreeNode* node);
    [[nodiscard]] TVynTreeNode* Selected() const { return m_selected; }
    [[nodiscard]] TVynTreeNode* TopItem() const { return m_topItem; }
    [[nodiscard]] TVynTreeNode* HotNode() const { return m_hotNode; }
    [[nodiscard]] bool AtEnd() const { return m_atEnd; }
    [[nodiscard]] int TopButtonState() const { return m_topState; }
    [[nodiscard]] int BottomButtonState() const { return m_bottomState; }
    // The window beside the control that shows a cut-off caption tail (null before it was needed).
    [[nodiscard]] QWidget* OverflowWindow() const;

    void Select(TVynTreeNode* node);
    // Selects the node of a contents path; nothing for an empty or unknown path.
    void SelectTreeNodeByPath(const std::string& path);
    void SetNodeExpanded(TVynTreeNode* node, bool expand);
    void ToggleNode(TVynTreeNode* node);
    void ScrollUp();
    void ScrollDown();
    void ScrollToNode(TVynTreeNode* node);
    [[nodiscard]] TVynTreeNode* NodeAt(int x, int y);
    bool GetRowRect(TVynTreeNode* node, QRect& rect);
    [[nodiscard]] bool IsNodeShown(const TVynTreeNode* node) const;
    [[nodiscard]] TVynTreeNode* NextShownNode(TVynTreeNode* node) const;
    [[nodiscard]] TVynTreeNode* PrevShownNode(TVynTreeNode* node) const;
    [[nodiscard]] TVynTreeNode* EffectiveTopItem() const;
    // Works out the button states and AtEnd, and redraws the control.
    void PaintAll();
    void RedrawNode(TVynTreeNode* node);
    // The scroll timers by number: 4 and 3 the delays of the top and the bottom button, 2 and 1 their repeats.
    void TimerTick(int timer);
    [[nodiscard]] bool TimerRunning(int timer) const;

    // Node data for a new node (the tree calls this).
    void InitNodeData(TVynTreeViewNode& node);
    // The tree changed: TopItem, Selected and HotNode no longer point at a freed node.
    void NodeFreed(const TVynTreeNode* node);
    void TreeCleared();

protected:
    // Draws only the rows, the strip below them and the scroll buttons that meet the event's region.
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Overflow;
    // What a row shows and where: a row whose look stays in the same place need not be drawn again. The colours
    // and fonts are not part of it: what changes those repaints the whole control.
    struct RowLook
    {
        TVynTreeNode* Node = nullptr;
        QRect Rect;
        const QPixmap* Image = nullptr;
        std::string Caption;
        bool Hot = false;
        bool Selected = false;
        bool Expanded = false;
        bool operator==(const RowLook&) const = default;
    };
    using RowCallback = std::function<bool(TVynTreeNode* node, const QRect& row)>;
    void ForEachRow(const RowCallback& callback);
    [[nodiscard]] std::vector<RowLook> RowLooks();
    // Runs a change of the rows (selection, accordion, scrolling) and then asks for a repaint of only the rows
    // whose look or place changed, and of the scroll buttons whose state changed; the outermost change does it.
    template <typename F>
    void ChangeRows(F&& change);
    void RepaintChangedRows(const std::vector<RowLook>& before, int topState, int bottomState);
    // The rows moved or changed their look: the button states and the overflow window follow; outside a
    // ChangeRows the whole control is drawn again.
    void RowsChanged();
    void ApplyViewColours(TVynTreeViewNodeData& d) const;
    void ShowNodePath(TVynTreeNode* node, bool expandSelf);
    void ComputeButtonStates();
    void DrawNodeRow(QPainter& painter, TVynTreeNode* node, const QRect& row);
    void DrawScrollButtons(QPainter& painter, const QRegion& region);
    // The caption as drawn in `available` pixels, laid out once while its text, font and room stay: whole when it
    // fits, else shortened in the middle. Null on the hot row with tool tips, drawn whole (its overflow window shows
    // the rest).
    [[nodiscard]] const QStaticText* ShownCaption(TVynTreeNode* node, const QFont& font, int available) const;
    void UpdateOverflow();
    void HideOverflow();
    [[nodiscard]] int RowAreaTop() const { return m_vScrollBar ? m_topVSBHeight : 0; }
    [[nodiscard]] int RowAreaBottom() const { return m_vScrollBar ? height() - m_bottomVSBHeight : height(); }
    [[nodiscard]] QRect RowArea() const { return {0, RowAreaTop(), width(), RowAreaBottom() - RowAreaTop()}; }
    [[nodiscard]] QRect TopButtonRect() const { return {0, 0, width(), m_topVSBHeight}; }
    [[nodiscard]] QRect BottomButtonRect() const
    {
        return {0, height() - m_bottomVSBHeight, width(), m_bottomVSBHeight};
    }
    [[nodiscard]] const QPixmap* ImageFor(TVynTreeNode* node) const;
    [[nodiscard]] bool ImageHit(TVynTreeNode* node, int x) const;
    void StartTimer(int timer, int interval);
    void KillTimers();
    void press(const QPoint& at, bool checkClient);
    void release(const QPoint& at);
    void hover(const QPoint& at, bool leftHeld);

    std::unique_ptr<TVynTreeViewTree> m_items;
    int m_topVSBHeight = 20;
    int m_bottomVSBHeight = 20;
    bool m_vScrollBar = false;
    std::array<TColor, 4> m_vsbColors{0xC0C0C0, 0x808080, 0xFF0000, 0xC0C0C0};
    std::array<QPixmap, 8> m_vsbImages;

    TVynTreeNode* m_topItem = nullptr;
    TVynTreeNode* m_selected = nullptr;
    TVynTreeNode* m_hotNode = nullptr;
    bool m_overButton = false;
    int m_topState = kDisabled;
    int m_bottomState = kDisabled;
    bool m_atEnd = true;
    int m_mouseInside = 0;
    bool m_pressed = false;
    bool m_created = false;
    int m_rowChanges = 0; // nesting of ChangeRows
    bool m_paintedInChange = false; // a paint came between a ChangeRows' start and its end
    std::array<QTimer*, 5> m_timers{}; // 1..4
    QPointer<Overflow> m_overflow;
    // Per node, the caption as last drawn and what it was laid out for: measuring, shortening and laying out shape
    // the text.
    struct ShownCaptionMemo
    {
        std::string Source;
        QFont Font;
        int Room = 0;
        QStaticText Text;
    };
    mutable std::unordered_map<const TVynTreeNode*, ShownCaptionMemo> m_shownCaptions;
};

template <typename F>
void TVynTreeView::ChangeRows(F&& change)
{
    if (m_rowChanges > 0) {
        change();
        return;
    }
    const std::vector<RowLook> before = RowLooks();
    const int topState = m_topState;
    const int bottomState = m_bottomState;
    m_paintedInChange = false;
    ++m_rowChanges;
    try {
        change();
    } catch (...) {
        --m_rowChanges;
        update();
        throw;
    }
    --m_rowChanges;
    RepaintChangedRows(before, topState, bottomState);
}
