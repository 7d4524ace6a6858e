#pragma once

#include "framework/VynMainLink.h"
#include "gui/ProgramState.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

// The owner-drawn row of page tabs above the page area: trapezoid tabs on a base line, only the tabs named in
// TabActive selectable (a refused tab beeps), a two-arrow scroller when the tabs do not fit, and mouse changes
// reported through OnChange (with a veto) and OnClick. Tested in tests/framework/nbtabset_test.cpp.

class TNbTabset;

// The captions of a strip; every change repaints it.
class TNbTabList
{
public:
    explicit TNbTabList(TNbTabset& owner) : m_owner(owner) {}

    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] const std::string& operator[](int index) const;
    [[nodiscard]] const std::vector<std::string>& Items() const { return m_items; }
    void Add(const std::string& caption);
    void Put(int index, const std::string& caption);
    // A TabIndex at or after `index` moves along.
    void Insert(int index, const std::string& caption);
    // TabIndex keeps its number, limited to the new last index; deleting the selected tab fires OnClick.
    void Delete(int index);
    void Clear();
    void AddStrings(const std::vector<std::string>& captions);

private:
    TNbTabset& m_owner;
    std::vector<std::string> m_items;
};

// The strip's scroller: a left and a right arrow, 23 by 13 pixels; Position moves by Change per click.
class TtsScroller final : public QWidget
{
    Q_OBJECT

public:
    explicit TtsScroller(QWidget* parent = nullptr);

    [[nodiscard]] int Min() const { return m_min; }
    [[nodiscard]] int Max() const { return m_max; }
    [[nodiscard]] int Position() const { return m_position; }
    [[nodiscard]] int Change() const { return m_change; }
    // Takes the value only when it stays below Max (above Min).
    void SetMin(int value);
    void SetMax(int value);
    // Limited to Min..Max; a change repaints and fires OnClick.
    void SetPosition(int value);
    void SetChange(int value) { m_change = value; }

    std::function<void()> OnClick;

    static constexpr int kWidth = 23;
    static constexpr int kHeight = 13;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawArrow(QPainter& painter, int left, bool pointsLeft, bool disabled, bool down);
    [[nodiscard]] bool insideHalf(const QPoint& at) const;

    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
    int m_change = 1;
    bool m_tracking = false;
    bool m_pressedInside = false;
    int m_currentHalf = 0;
};

class TNbTabset final : public QWidget, public ITabStrip
{
    Q_OBJECT

public:
    explicit TNbTabset(QWidget* parent = nullptr);

    [[nodiscard]] TNbTabList& Tabs() { return m_tabs; }
    [[nodiscard]] const TNbTabList& Tabs() const { return m_tabs; }
    // Copies the list, TabIndex -1, then tab 0 when there are tabs.
    void SetTabs(const std::vector<std::string>& captions);
    [[nodiscard]] const std::vector<std::string>& TabActive() const { return m_tabActive; }
    void SetTabActive(const std::vector<std::string>& captions);
    // The caption is in TabActive (letter case ignored).
    [[nodiscard]] bool IsTabActive(const std::string& caption) const;

    [[nodiscard]] int StartMargin() const { return m_startMargin; }
    void SetStartMargin(int value);
    [[nodiscard]] int EndMargin() const { return m_endMargin; }
    void SetEndMargin(int value);
    [[nodiscard]] TColor SelectedColor() const { return m_selectedColor; }
    void SetSelectedColor(TColor colour);
    [[nodiscard]] TColor UnselectedColor() const { return m_unselectedColor; }
    void SetUnselectedColor(TColor colour);
    [[nodiscard]] TColor SelectedTextcolor() const { return m_selectedTextColor; }
    void SetSelectedTextcolor(TColor colour);
    [[nodiscard]] TColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(TColor colour);
    [[nodiscard]] bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool on);
    [[nodiscard]] int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int value);

    // Before a mouse change: the new tab, and whether it may happen (comes in true).
    std::function<void(int newTab, bool& allowChange)> OnChange;
    // After a mouse change, and when the selected tab is deleted.
    std::function<void()> OnClick;

    [[nodiscard]] int FirstIndex() const { return m_firstIndex; }
    [[nodiscard]] int VisibleTabs() const { return m_visibleTabs; }
    [[nodiscard]] int TabRowHeight() const;
    [[nodiscard]] TtsScroller* Scroller() const { return m_scroller; }
    // The face of a visible tab (client coordinates); empty for a tab not drawn.
    [[nodiscard]] QRect TabRect(int index) const;
    // The grey of an inactive caption: $808080 on a clSilver UnselectedColor, else $C0C0C0.
    [[nodiscard]] TColor CaptionColour(int index) const;
    // Sets the first visible tab (0 .. count - 1; others ignored) and repaints.
    void SetFirstIndex(int index);
    // Works out the visible tabs and the scroller as a paint does.
    void CalcLayout();
    // A scale change at screen class 0 narrows the edges and paddings of every strip.
    void ScaleTabMetrics(int multiplier, int divisor);
    // Alt/dialog character: selects the first tab whose accelerator it is (not a mouse change). False when no
    // tab has it.
    bool HandleAccelerator(char character);

    // Unit-wide sizes.
    static int EdgeWidth;
    static int TabPadLeft;
    static int TabPadRight;

    // ITabStrip.
    void ClearTabs() override;
    void AddTab(const std::string& caption) override;
    [[nodiscard]] int TabCount() const override { return m_tabs.Count(); }
    [[nodiscard]] std::string TabText(int index) const override { return m_tabs[index]; }
    [[nodiscard]] int TabIndex() const override { return m_tabIndex; }
    // Throws EVynFouten "Tab index out of bounds" below -1 or at or beyond the count.
    void SetTabIndex(int index) override;
    void SetVisible(bool visible) override { setVisible(visible); }
    [[nodiscard]] bool IsVisible() const override { return !isHidden(); }
    void SetHint(const std::string& hint) override;
    void Repaint() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TNbTabList;
    void ListInserted(int index);
    void ListDeleted(int index, bool wasSelected);
    void ListCleared();

    [[nodiscard]] bool CanChange(int newIndex);
    // The tab row's height and place now; the edge images are marked to be drawn at the next paint.
    void CreateEdgeParts();
    void measureRow() const;
    [[nodiscard]] int rowHeight() const;
    void drawEdgeImages();
    int CalcTabPositions(int startX, int endX, int first);
    void FixTabPos();
    void DrawEdge(QPainter& painter, int x, int y, int kind);
    [[nodiscard]] int TextWidth(const std::string& caption) const;
    void pressAt(const QPoint& at);

    TNbTabList m_tabs;
    std::vector<std::string> m_tabActive;
    int m_tabIndex = -1;
    int m_startMargin = 5;
    int m_endMargin = 5;
    TColor m_selectedColor;
    TColor m_unselectedColor;
    TColor m_selectedTextColor = 0;
    TColor m_backgroundColor;
    bool m_autoScroll = true;
    int m_tabHeight = 20;
    int m_firstIndex = 0;
    int m_visibleTabs = 0;
    struct TabPos
    {
        int width;
        int start;
    };
    std::vector<TabPos> m_tabPositions;
    mutable int m_tabRowHeight = 20;
    mutable bool m_rowMeasured = false;
    std::array<QPixmap, 4> m_edgeImages;
    mutable bool m_edgeImagesStale = true;
    bool m_built = false;
    bool m_mouseChange = false;
    bool m_scrollPending = false;
    TtsScroller* m_scroller;
};
