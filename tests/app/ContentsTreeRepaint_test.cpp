// A page switch repaints only the rows of the contents tree that it changes: after every switch, by the window's
// commands or by a click on a row, the tree on screen (what the repaints so far left in the window's backing store)
// is what a full repaint of the tree draws.
#include "framework/VynTreeView.h"
#include "tests/app/MainWindowKit.h"
#include "tests/support/WidgetOnScreen.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class ContentsTreeRepaintTest : public mainkit::MainWindowKit
{
protected:
    [[nodiscard]] TVynTreeView& Tree() const { return *Main().TreeView(); }
    // The events run out; then the tree on screen must be the tree drawn whole.
    void ExpectTreeAsDrawnWhole(const std::string& step)
    {
        apptest::settle();
        SCOPED_TRACE(step);
        const QImage shown = widgetscreen::OnScreen(&Tree());
        ASSERT_FALSE(shown.isNull()) << "no image behind the window";
        EXPECT_EQ(widgetscreen::FirstDifference(shown, widgetscreen::DrawnWhole(&Tree())), "");
    }
    // The mouse over a row's caption, then a click there.
    void ClickRow(const std::string& path)
    {
        TVynTreeNode* node = Tree().Items().FindByPath(path);
        ASSERT_NE(node, nullptr) << path;
        QRect row;
        ASSERT_TRUE(Tree().GetRowRect(node, row)) << path << " has no row";
        const QPoint at(TVynTreeView::DataOf(node)->NodeIndent + 30, row.center().y());
        QTest::mouseMove(&Tree(), at);
        QTest::mouseClick(&Tree(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

} // namespace

TEST_F(ContentsTreeRepaintTest, AfterEveryPageSwitchTheTreeOnScreenIsTheTreeDrawnWhole)
{
    Start();
    ExpectTreeAsDrawnWhole("start");
    auto* nextPage = Control<QToolButton>("spbVolgendePagina");
    ASSERT_NE(nextPage, nullptr);
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"Bezit by the window", [&] { ShowPage("Bezit/Gezamenlijk vermogen"); }},
        {"the next page", [&] { QTest::mouseClick(nextPage, Qt::LeftButton); }},
        {"Scenarios by the window", [&] { ShowPage("Scenarios/Eerste ovl"); }},
        {"Personalia by the window", [&] { ShowPage("Personalia/Personen"); }},
        {"Testament by the window", [&] { ShowPage("Testament/Varianten"); }},
        {"the heading Personalia", [&] { ClickRow("\\Personalia"); }},
        {"a page row of Personalia", [&] { ClickRow("\\Personalia\\Verwachtingen ouder 1"); }},
        {"the heading Bezit", [&] { ClickRow("\\Bezit"); }},
        {"the open heading again", [&] { ClickRow("\\Bezit"); }},
        {"the heading Scenarios", [&] { ClickRow("\\Scenarios"); }},
        {"the pages before", [&] { Press(Qt::Key_PageUp); }},
    };
    for (const auto& [step, action] : steps) {
        action();
        ExpectTreeAsDrawnWhole(step);
    }
}
