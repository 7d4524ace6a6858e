/*
 * Tests TVynTreeView as a real Qt widget on a shown form, configured the way the navigation tree
 * is. Tests click rows, send mouse moves and leave events, and step the scroll timer by hand. They
 * then read back the visible rows by probing NodeAt, the per-node flags through DataOf, the button
 * states, the running timer and the overflow window. Pixel tests grab the widget and compare
 * colours, strips or the on-screen image with a full redraw from the widgetscreen helpers. An
 * event filter records the region each change asks to repaint.
 */
#include "framework/VynTreeView.h"

#include "gui/wtAlgAllColours.h"
#include "tests/support/WidgetOnScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Used as the view's Color, so empty space and unfilled indent strips are expected in this colour.
constexpr TColor kColor = 0x00FF00;

// A form with the navigation tree as the main window sets it up: scroll buttons of 14, rows of 20, indent 6,
// tool tips, scroll to the selection; every node KeepVisible.
struct TreeForm
{
    // The default height 228 is 14 + 200 + 14, which leaves ten 20-pixel rows between the scroll
    // buttons.
    explicit TreeForm(int viewHeight = 228, int viewWidth = 120)
    {
        form.resize(400, 400);
        // The form is the parent, so it owns the view and deletes it.
        view = new TVynTreeView(&form);
        view->setGeometry(0, 0, viewWidth, viewHeight);
        view->Color = kColor;
        view->SetVScrollBar(true);
        view->SetTopVSBHeight(14);
        view->SetBottomVSBHeight(14);
        view->ItemHeight = 20;
        view->Indent = 6;
        view->ToolTips = true;
        view->ScrollToSelection = true;
        view->FillFullItemWidth = false;
        // Showing the form gives the view real geometry and real paint events.
        form.show();
    }
    TVynTreeNode* add(TVynTreeNode* parent, const std::string& caption)
    {
        // Roots go in through AddSibling with a null node, because AddChild needs a parent.
        TVynTreeNode* n =
            parent == nullptr ? view->Items().AddSibling(nullptr, caption) : view->Items().AddChild(parent, caption);
        TVynTreeView::DataOf(n)->KeepVisible = true;
        return n;
    }
    // Headings "A", "B", "C" with three pages each ("a1" ...).
    void addHeadings()
    {
        for (const char* h : {"A", "B", "C"}) {
            TVynTreeNode* heading = add(nullptr, h);
            for (int i = 1; i <= 3; ++i)
                add(heading, std::string(1, static_cast<char>(h[0] + 32)) + std::to_string(i));
        }
        // This leaves no selection and the list at its top, so tests start from the rows "A B C".
        view->Select(nullptr);
        view->ScrollUp();
    }
    std::string rows()
    {
        std::string out;
        // The first probe is at 24, the 14-pixel button plus half a row, and probes stop before
        // the bottom button. At height 228, y runs 24, 44, … 204, ten probes in all. x = 30 lies
        // past the indent of both levels.
        for (int y = 14 + 10; y < view->height() - 14; y += 20)
            if (TVynTreeNode* n = view->NodeAt(30, y))
                out += (out.empty() ? "" : " ") + n->Caption;
        return out;
    }
    void clickRow(TVynTreeNode* node, int x = 30)
    {
        QRect r;
        // GetRowRect fails for a node without a visible row. The ASSERT only leaves this helper,
        // so the calling test goes on.
        ASSERT_TRUE(view->GetRowRect(node, r)) << node->Caption;
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, r.center().y()));
    }
    void moveTo(QPoint at)
    {
        // No button is held, so this is a hover. sendEvent delivers it at once, before the caller
        // checks the hover state.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
    QWidget form;
    TVynTreeView* view;
};

// Returns the interval of the one active QTimer child of the view, or -1 when none is running.
int activeTimerInterval(TVynTreeView* view)
{
    int interval = -1;
    for (QTimer* t : view->findChildren<QTimer*>())
        if (t->isActive()) {
            EXPECT_EQ(interval, -1) << "two timers running";
            interval = t->interval();
        }
    return interval;
}

} // namespace

TEST(VynTreeView, EmptyTree)
{
    TreeForm f;
    const QImage image = f.view->grab().toImage();
    // (60, 100) lies inside the row area, which shows only the view's Color when there are no
    // nodes.
    EXPECT_EQ(image.pixelColor(60, 100), ToQColor(kColor));
    EXPECT_EQ(f.view->TopButtonState(), TVynTreeView::kDisabled);
    EXPECT_EQ(f.view->BottomButtonState(), TVynTreeView::kDisabled);
    EXPECT_TRUE(f.view->AtEnd());
    // With nothing to scroll, both calls leave TopItem null.
    f.view->ScrollDown();
    f.view->ScrollUp();
    EXPECT_EQ(f.view->TopItem(), nullptr);
    EXPECT_EQ(f.view->NodeAt(30, 30), nullptr);
}

TEST(VynTreeView, AccordionClicks)
{
    TreeForm f;
    f.addHeadings();
    EXPECT_EQ(f.rows(), "A B C");
    TVynTreeNode* a = f.view->Items().FindByPath("\\A");
    TVynTreeNode* b = f.view->Items().FindByPath("\\B");
    f.clickRow(a);
    // Clicking a collapsed heading opens it and selects it.
    EXPECT_EQ(f.rows(), "A a1 a2 a3 B C");
    // A collapsed parent opens and the others close.
    f.clickRow(b);
    EXPECT_EQ(f.rows(), "A B b1 b2 b3 C");
    EXPECT_EQ(f.view->Selected(), b);
    EXPECT_FALSE(TVynTreeView::DataOf(a)->Expanded);
    // The selected expanded parent closes; its children keep Shown but have no row.
    f.clickRow(b);
    EXPECT_EQ(f.rows(), "A B C");
    EXPECT_TRUE(TVynTreeView::DataOf(b->FirstChild)->Shown);
    EXPECT_FALSE(f.view->IsNodeShown(b->FirstChild));
    EXPECT_EQ(f.view->Selected(), b);
    // A page selects and keeps its branch open.
    f.clickRow(b);
    f.clickRow(b->FirstChild->NextSibling);
    EXPECT_EQ(f.view->Selected(), b->FirstChild->NextSibling);
    EXPECT_EQ(f.rows(), "A B b1 b2 b3 C");
    EXPECT_FALSE(TVynTreeView::DataOf(b)->IsSelected);
    // Selecting nil clears the flag and the selection.
    f.view->Select(nullptr);
    EXPECT_EQ(f.view->Selected(), nullptr);
    EXPECT_FALSE(TVynTreeView::DataOf(b->FirstChild->NextSibling)->IsSelected);
}

TEST(VynTreeView, CollapsingScrollsToTheNode)
{
    // 14 + 14 + 60 leaves room for exactly three rows.
    TreeForm f(14 + 14 + 60); // three rows
    f.addHeadings();
    TVynTreeNode* c = f.view->Items().FindByPath("\\C");
    f.clickRow(f.view->Items().FindByPath("\\B"));
    f.view->ScrollDown();
    f.view->ScrollDown();
    f.view->ScrollDown();
    EXPECT_EQ(f.rows(), "b2 b3 C"); // AtEnd stops the third
    // The first click opens C and closes B. The second collapses the selected C, which leaves
    // three rows for three places.
    f.clickRow(c);
    f.clickRow(c); // collapses the selected C: C becomes the lowest row
    EXPECT_EQ(f.rows(), "A B C");
}

TEST(VynTreeView, CancelledSelectAndClick)
{
    TreeForm f;
    f.addHeadings();
    TVynTreeNode* a = f.view->Items().FindByPath("\\A");
    TVynTreeNode* b = f.view->Items().FindByPath("\\B");
    f.clickRow(a);
    bool cancelSelect = true;
    // The handler cancels while cancelSelect is true, so Select(b) changes no flag, no selection
    // and no row.
    f.view->OnNodeSelect = [&](TVynTreeNode*, bool& cancel) { cancel = cancelSelect; };
    f.view->Select(b);
    EXPECT_EQ(f.view->Selected(), a);
    EXPECT_TRUE(TVynTreeView::DataOf(a)->IsSelected);
    EXPECT_FALSE(TVynTreeView::DataOf(b)->IsSelected);
    EXPECT_EQ(f.rows(), "A a1 a2 a3 B C");

    cancelSelect = false;
    std::vector<std::string> clicked;
    // A cancelled click reaches the handler once, with B, and then neither expands B nor selects
    // it.
    f.view->OnNodeClick = [&](TVynTreeNode* n, bool& cancel) {
        clicked.push_back(n->Caption);
        cancel = true;
    };
    f.clickRow(b);
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});
    EXPECT_FALSE(TVynTreeView::DataOf(b)->Expanded);
    EXPECT_EQ(f.view->Selected(), a);
}

TEST(VynTreeView, ScrollButtons)
{
    TreeForm f(14 + 14 + 60);
    std::vector<TVynTreeNode*> roots;
    for (int i = 0; i < 10; ++i)
        roots.push_back(f.add(nullptr, "r" + std::to_string(i)));
    // PaintAll brings the button states up to date. At the top the top button is disabled, while
    // the bottom button is kUp because ten rows exceed the three shown.
    f.view->PaintAll();
    EXPECT_EQ(f.view->TopButtonState(), TVynTreeView::kDisabled);
    EXPECT_EQ(f.view->BottomButtonState(), TVynTreeView::kUp);
    const QPoint bottom(50, f.view->height() - 5);

    // A click: one row on release.
    QTest::mousePress(f.view, Qt::LeftButton, Qt::NoModifier, bottom);
    EXPECT_EQ(f.view->BottomButtonState(), TVynTreeView::kDown);
    EXPECT_EQ(activeTimerInterval(f.view), TVynTreeView::kRepeatDelay);
    QTest::mouseRelease(f.view, Qt::LeftButton, Qt::NoModifier, bottom);
    EXPECT_EQ(f.view->TopItem(), roots[1]);
    EXPECT_EQ(activeTimerInterval(f.view), -1);

    // Held: after the delay a row per repeat, and one more on release.
    QTest::mousePress(f.view, Qt::LeftButton, Qt::NoModifier, bottom);
    // After this tick the timer runs at kRepeatInterval without scrolling yet. Each later tick
    // moves one row, from roots[1] to roots[3].
    f.view->TimerTick(3);
    EXPECT_EQ(activeTimerInterval(f.view), TVynTreeView::kRepeatInterval);
    EXPECT_EQ(f.view->TopItem(), roots[1]);
    f.view->TimerTick(1);
    f.view->TimerTick(1);
    EXPECT_EQ(f.view->TopItem(), roots[3]);
    QTest::mouseRelease(f.view, Qt::LeftButton, Qt::NoModifier, bottom);
    EXPECT_EQ(f.view->TopItem(), roots[4]);
    EXPECT_EQ(activeTimerInterval(f.view), -1);

    // Up again with the top button; at the end of the list the bottom button is disabled.
    QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 5));
    EXPECT_EQ(f.view->TopItem(), roots[3]);
    // Scrolling to the last root leaves it in the lowest of the three rows, so roots[7] becomes
    // the top row and the list is at its end.
    f.view->ScrollToNode(roots[9]);
    EXPECT_EQ(f.view->TopItem(), roots[7]);
    EXPECT_TRUE(f.view->AtEnd());
    EXPECT_EQ(f.view->BottomButtonState(), TVynTreeView::kDisabled);
    f.view->ScrollDown();
    EXPECT_EQ(f.view->TopItem(), roots[7]);
}

TEST(VynTreeView, OverflowWindowOnlyForTheHotLongCaption)
{
    // At width 80 the long caption does not fit, and the short one does.
    TreeForm f(228, 80);
    TVynTreeNode* shortNode = f.add(nullptr, "Kort");
    TVynTreeNode* longNode = f.add(nullptr, "Een heel lang onderschrift");
    QRect longRow;
    QRect shortRow;
    ASSERT_TRUE(f.view->GetRowRect(longNode, longRow));
    ASSERT_TRUE(f.view->GetRowRect(shortNode, shortRow));

    f.moveTo(QPoint(30, longRow.center().y()));
    EXPECT_EQ(f.view->HotNode(), longNode);
    QWidget* overflow = f.view->OverflowWindow();
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    // The window is a child of the form, not of the view. It sits just right of the view at x =
    // 80, level with the row and one row high.
    EXPECT_EQ(overflow->parentWidget(), &f.form);
    EXPECT_EQ(overflow->x(), 80);
    EXPECT_EQ(overflow->y(), longRow.top());
    EXPECT_EQ(overflow->height(), 20);

    f.moveTo(QPoint(30, shortRow.center().y()));
    EXPECT_FALSE(overflow->isVisible());
    f.moveTo(QPoint(30, longRow.center().y()));
    EXPECT_TRUE(overflow->isVisible());
    // The top-button zone is not a row, so the hot node is cleared and the window hides.
    f.moveTo(QPoint(30, 5)); // the top button zone
    EXPECT_FALSE(overflow->isVisible());
    EXPECT_EQ(f.view->HotNode(), nullptr);
    f.moveTo(QPoint(30, longRow.center().y()));
    // Leaving the view hides the window even while the pointer was last over the long row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.view, &leave);
    EXPECT_FALSE(overflow->isVisible());
}

TEST(VynTreeView, NodeAtMarginsAndIndent)
{
    TreeForm f;
    f.view->ItemTopMargin = 2;
    f.view->ItemBottomMargin = 3;
    TVynTreeNode* a = f.add(nullptr, "A");
    TVynTreeNode* a1 = f.add(a, "a1");
    f.view->SetNodeExpanded(a, true);
    QRect row;
    ASSERT_TRUE(f.view->GetRowRect(a1, row));
    // The margins add to ItemHeight: 2 + 20 + 3 = 25.
    EXPECT_EQ(row.height(), 25);
    // The hit area runs from top + 2 to top + 21, so top + 1 falls in the top margin and top + 23
    // in the bottom margin.
    EXPECT_EQ(f.view->NodeAt(10, row.top() + 2), a1);
    EXPECT_EQ(f.view->NodeAt(10, row.top() + 1), nullptr); // top margin
    EXPECT_EQ(f.view->NodeAt(10, row.top() + 23), nullptr); // bottom margin
    // a1 sits at level 1, so its hit area starts at 1 × Indent = 6.
    EXPECT_EQ(f.view->NodeAt(5, row.top() + 10), nullptr); // left of the indent
    EXPECT_EQ(f.view->NodeAt(6, row.top() + 10), a1);
    // Deleting the selected node clears the selection.
    f.view->Select(a1);
    // The node is deleted through the tree model, and the view still drops its selection.
    EXPECT_TRUE(f.view->Items().DeleteNode(a1));
    EXPECT_EQ(f.view->Selected(), nullptr);
}

namespace {

// Whether any pixel of the strip differs from `colour`.
bool stripHasOtherThan(const QImage& image, const QRect& strip, const QColor& colour)
{
    // QRect's bottom and right are inclusive, hence the <= bounds.
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (image.pixelColor(x, y) != colour)
                return true;
    return false;
}

} // namespace

TEST(VynTreeView, OpeningABranchLeavesNoLettersOfTheFormerRowsInTheIndent)
{
    // The check runs once with the full-width fill and once without, since the indent strip is
    // filled differently in each mode.
    for (const bool fullWidth : {true, false}) {
        SCOPED_TRACE(fullWidth);
        TreeForm f(228, 160);
        f.view->FillFullItemWidth = fullWidth;
        f.view->Indent = 12;
        f.view->BackgroundColor = 0xFFFFFF;
        f.view->ExpandedItemColor = 0xFFFFFF;
        f.view->FontColor = 0;
        QFont big = f.view->font();
        big.setPixelSize(16);
        big.setBold(true);
        f.view->TreeFont = big;
        TVynTreeNode* a = f.add(nullptr, "Aanvang");
        f.add(a, "Verwachtingen ouder 1");
        f.add(a, "Verwachtingen ouder 2");
        f.add(nullptr, "Bezit");
        f.add(nullptr, "Testament");
        QCoreApplication::processEvents();
        // The grab paints the collapsed rows first, so any letters left over from them would show
        // in the children's strips.
        f.view->grab(); // paints the collapsed rows into the backing store first
        f.view->SetNodeExpanded(a, true);
        QCoreApplication::processEvents();
        const QImage after = f.view->grab().toImage();
        // The children's indent strips hold nothing but their fill.
        for (TVynTreeNode* child = a->FirstChild; child != nullptr; child = child->NextSibling) {
            QRect row;
            ASSERT_TRUE(f.view->GetRowRect(child, row));
            // With the full-width fill the strip takes ExpandedItemColor, white here. Otherwise it
            // keeps the view's Color.
            const QColor fill = fullWidth ? QColor(Qt::white) : ToQColor(kColor);
            // The strip is the 12-pixel indent, from x = 0, across the child's whole row.
            EXPECT_FALSE(stripHasOtherThan(after, QRect(0, row.top(), 12, row.height()), fill)) << child->Caption;
        }
    }
}

TEST(VynTreeView, LongCaptionsAreShortenedInTheMiddleSoTheirEndsStayApart)
{
    TreeForm f(228, 110);
    // The two captions differ only in their last character, so only a shortening that keeps the
    // end can tell them apart.
    TVynTreeNode* one = f.add(nullptr, "Verwachtingen ouder 1");
    TVynTreeNode* two = f.add(nullptr, "Verwachtingen ouder 2");
    QCoreApplication::processEvents();
    QRect rowOne;
    QRect rowTwo;
    ASSERT_TRUE(f.view->GetRowRect(one, rowOne));
    ASSERT_TRUE(f.view->GetRowRect(two, rowTwo));
    const QImage image = f.view->grab().toImage();
    // The right ends of the two rows differ (their last characters are drawn), their left ends are alike.
    const auto part = [&](const QRect& row, int x0, int x1) { return image.copy(QRect(x0, row.top(), x1 - x0, 20)); };
    // 70 to 110 is the right end of the 110-pixel view, and 0 to 30 covers the shared start of the
    // caption.
    EXPECT_NE(part(rowOne, 70, 110), part(rowTwo, 70, 110));
    EXPECT_EQ(part(rowOne, 0, 30), part(rowTwo, 0, 30));

    // The hot row shows its caption whole, the rest in the window beside the control.
    f.moveTo(QPoint(30, rowOne.center().y()));
    ASSERT_NE(f.view->OverflowWindow(), nullptr);
    EXPECT_TRUE(f.view->OverflowWindow()->isVisible());
}

namespace {

// What the view is asked to paint while it lives.
class PaintedRegion final : public QObject
{
public:
    // Filtering starts here, and Qt drops the filter when this object is destroyed.
    explicit PaintedRegion(QWidget* view) : m_view(view) { view->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the view still handle the paint.
        return false;
    }

private:
    QWidget* m_view;
};

// The region as its rectangles, "x,y wxh" each.
std::string Rects(const QRegion& region)
{
    std::string out;
    // Rectangles are listed in the region's own order, so equal regions give equal strings and
    // failures print readable rectangles.
    for (const QRect& r : region)
        out += (out.empty() ? "" : " ") + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
    return out;
}

} // namespace

TEST(VynTreeView, ASelectionRepaintsOnlyTheRowsWhoseLookOrPlaceChanged)
{
    struct Case
    {
        const char* from;
        const char* to;
        const char* rowsAfter;
        std::vector<const char*> repainted; // the rows (after the change) asked for
        // In rows of 20 pixels, so 3 means a 60-pixel strip.
        int stripRows; // and the top of the strip below the rows, where rows stood before
    };
    const Case cases[] = {
        // No row moves: the two rows whose band changes.
        {"\\A\\a1", "\\A\\a2", "A a1 a2 a3 B C", {"a1", "a2"}, 0},
        {"\\A\\a2", "\\A", "A a1 a2 a3 B C", {"A", "a2"}, 0},
        // One branch closes and the next opens with as many rows: the rows above and the strip stay.
        {"\\B\\b1", "\\C\\c2", "A B C c1 c2 c3", {"B", "C", "c1", "c2", "c3"}, 0},
        // A branch closes: the rows below it move up and the strip takes the place of the last three.
        {"\\B\\b1", "\\C", "A B C", {"B", "C"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        TreeForm f;
        f.addHeadings();
        f.view->Select(f.view->Items().FindByPath(c.from));
        QCoreApplication::processEvents();
        // Recording starts only after the first selection has been painted, so only the second
        // change is measured.
        PaintedRegion painted(f.view);
        f.view->Select(f.view->Items().FindByPath(c.to));
        QCoreApplication::processEvents();
        EXPECT_EQ(f.rows(), c.rowsAfter);
        QRegion expected;
        // Starts at 14, the bottom of the top button, in case no row is shown.
        int rowsEnd = 14;
        // TopItem may be null, and then the walk starts at the first root.
        for (TVynTreeNode* n = f.view->TopItem() != nullptr ? f.view->TopItem() : f.view->Items().Root; n != nullptr;
             n = f.view->NextShownNode(n)) {
            QRect row;
            // The first node without a visible row ends the visible rows.
            if (!f.view->GetRowRect(n, row))
                break;
            rowsEnd = row.bottom() + 1;
            for (const char* name : c.repainted)
                if (n->Caption == name)
                    expected += row;
        }
        // A strip of 0 rows is an empty rectangle and adds nothing.
        expected += QRect(0, rowsEnd, f.view->width(), 20 * c.stripRows);
        EXPECT_EQ(Rects(painted.region), Rects(expected));
    }
}

TEST(VynTreeView, ScrollingAndSelectingInAShortTreeLeaveItOnScreenAsDrawnWhole)
{
    // 14 + 14 + 70 leaves three rows and half of a fourth.
    TreeForm f(14 + 14 + 70); // three rows and half of a fourth
    f.view->SetVSBColor(TVynTreeView::kDisabled, 0x404040); // a disabled button looks like one
    f.addHeadings();
    const auto node = [&](const char* path) { return f.view->Items().FindByPath(path); };
    const QPoint bottomButton(50, f.view->height() - 5);
    const QPoint topButton(50, 5);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"open A", [&] { f.clickRow(node("\\A")); }},
        {"a3", [&] { f.view->Select(node("\\A\\a3")); }},
        {"down", [&] { QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, bottomButton); }},
        {"down again", [&] { QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, bottomButton); }},
        {"c2", [&] { f.view->Select(node("\\C\\c2")); }},
        {"up", [&] { QTest::mouseClick(f.view, Qt::LeftButton, Qt::NoModifier, topButton); }},
        {"close C", [&] { f.view->SetNodeExpanded(node("\\C"), false); }},
        {"b1", [&] { f.view->Select(node("\\B\\b1")); }},
        {"to the end", [&] { f.view->ScrollToNode(node("\\C")); }},
        {"none", [&] { f.view->Select(nullptr); }},
        {"hot row", [&] { f.moveTo(QPoint(30, 14 + 30)); }},
        {"a1", [&] { f.view->Select(node("\\A\\a1")); }},
    };
    for (const auto& [step, action] : steps) {
        action();
        QCoreApplication::processEvents();
        // The trace is set after the step has settled, so it names the rows actually shown.
        SCOPED_TRACE(step + ": " + f.rows());
        const QImage shown = widgetscreen::OnScreen(f.view);
        ASSERT_FALSE(shown.isNull());
        // An empty string from FirstDifference means the on-screen image matches a full redraw of
        // the view.
        EXPECT_EQ(widgetscreen::FirstDifference(shown, widgetscreen::DrawnWhole(f.view)), "");
    }
}

TEST(VynTreeView, ARowDrawnAgainFollowsItsCaptionFontAndWidth)
{
    struct Change
    {
        const char* name;
        std::function<void(TreeForm&, TVynTreeNode*)> apply;
    };
    // Returns a copy of TreeFont at pixel size 15, leaving the view's font unchanged.
    const auto bigger = [](TreeForm& f) {
        QFont font = f.view->TreeFont;
        font.setPixelSize(15);
        return font;
    };
    const Change changes[] = {
        {"caption", [](TreeForm&, TVynTreeNode* n) { n->Caption = "Verwachtingen ouder 2 en verder"; }},
        {"width", [](TreeForm& f, TVynTreeNode*) { f.view->resize(70, f.view->height()); }},
        {"font", [&](TreeForm& f, TVynTreeNode* n) { TVynTreeView::DataOf(n)->Font = bigger(f); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A row drawn, then changed and drawn again, against the changed row drawn at once.
        TreeForm changed(228, 110);
        TVynTreeNode* row = changed.add(nullptr, "Verwachtingen ouder 1");
        QCoreApplication::processEvents();
        // The first drawing happens before the change, so anything kept from it shows as a
        // difference below.
        changed.view->grab();
        change.apply(changed, row);
        changed.view->PaintAll();
        QCoreApplication::processEvents();
        TreeForm fresh(228, 110);
        // The fresh view gets the same change before it is first drawn, and serves as the
        // reference image.
        change.apply(fresh, fresh.add(nullptr, "Verwachtingen ouder 1"));
        QCoreApplication::processEvents();
        // The width change resizes both views to 70, so the images compare pixel for pixel.
        ASSERT_EQ(changed.view->size(), fresh.view->size());
        EXPECT_EQ(
            widgetscreen::FirstDifference(widgetscreen::OnScreen(changed.view), widgetscreen::DrawnWhole(fresh.view)),
            "");
    }
}
