// The divider between the contents tree and the pages of the real main window: dragging it divides the window's
// width anew and leaves the window as wide as it was.
#include "framework/FormMetrics.h"
#include "framework/VynTreeView.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class MainWindowDividerTest : public mainkit::MainWindowKit
{};

} // namespace

TEST_F(MainWindowDividerTest, DraggingTheDividerNarrowsThePageAreaNotWidensTheWindow)
{
    Start();
    Main().showNormal();
    Main().resize(ScreenMetrics.MinWindowWidth, Main().height());
    apptest::settle();
    const int windowWidth = Main().width();
    QWidget* tree = Main().NavigationTree();
    ASSERT_NE(tree, nullptr);
    QWidget* divider = Control("Splitter1");
    ASSERT_NE(divider, nullptr);
    QWidget* page = Main().SubFormHost();
    const QSize pageSize = page->size();
    const int treeBefore = tree->width();

    const auto drag = [divider](int by) {
        const QPoint grab(2, 50);
        QTest::mousePress(divider, Qt::LeftButton, {}, grab);
        const QPointF to(grab + QPoint(by, 0));
        QMouseEvent move(QEvent::MouseMove, to, divider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(divider, &move);
        QTest::mouseRelease(divider, Qt::LeftButton, {}, grab + QPoint(by, 0));
        apptest::settle();
    };
    drag(60);
    EXPECT_EQ(tree->width(), treeBefore + 60);
    EXPECT_EQ(Main().width(), windowWidth);
    EXPECT_EQ(page->size(), pageSize);
    EXPECT_EQ(divider->x(), tree->width());

    // Dragged far to the right, the page area keeps a strip; back to the left, the tree narrows again.
    drag(5000);
    EXPECT_EQ(Main().width(), windowWidth);
    EXPECT_LT(divider->geometry().right(), divider->parentWidget()->width() - 50);
    drag(-(tree->width() - treeBefore));
    EXPECT_EQ(tree->width(), treeBefore);
    EXPECT_EQ(Main().width(), windowWidth);
}

TEST_F(MainWindowDividerTest, TheTreeFitsItsCaptionsInEachFontItIsGivenAndAgainInOneItHadBefore)
{
    Start();
    Main().showNormal();
    apptest::settle();
    auto* tree = Main().NavigationTree();
    ASSERT_NE(tree, nullptr);
    const QFont start = tree->TreeFont;
    const int startWidth = tree->width();
    const auto fitIn = [&](const QFont& font) {
        tree->TreeFont = font;
        Main().resize(Main().width() + 1, Main().height());
        apptest::settle();
        return tree->width();
    };
    const auto sized = [&start](int points) {
        QFont font = start;
        font.setPointSize(points);
        return font;
    };
    // Fonts new to the window one after another (each one's measures kept beside the others'), then old ones.
    std::vector<int> widths;
    for (int points = start.pointSize() + 1; points <= start.pointSize() + 8; ++points)
        widths.push_back(fitIn(sized(points)));
    EXPECT_GT(widths.back(), startWidth);
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    EXPECT_EQ(fitIn(start), startWidth);
    EXPECT_EQ(fitIn(sized(start.pointSize() + 1)), widths.front());
    EXPECT_EQ(fitIn(sized(start.pointSize() + 8)), widths.back());
}
