// What the user reads in the real main window: the contents show whole captions on a 1024 x 768 screen, and the
// Resultaten table names every scenario.
#include "base/StrTypes.h"
#include "casecalc/TMvars.h"
#include "controls/KolSGrid32.h"
#include "framework/VynTree.h"
#include "framework/VynTreeView.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class PageLabelsTest : public mainkit::MainWindowKit
{};

} // namespace

TEST_F(PageLabelsTest, TheContentsShowWholeCaptionsOnA1024By768Screen)
{
    const ScopedScreenInfo screen1024{{1024, 768, 96}};
    Start();
    TVynTreeView* tree = Main().TreeView();
    std::vector<std::string> captions;
    tree->Items().ForEach(nullptr, true, 0,
                          [&](TVynTreeNode*& node, int) {
                              captions.push_back(node->Caption);
                              const TVynTreeViewNodeData* d = TVynTreeView::DataOf(node);
                              const int image =
                                  d->ImageList != nullptr && !d->ImageList->empty() ? d->ImageList->front().width() : 0;
                              // Room for the caption in the row as it is drawn: after the indent, the picture and the margins.
                              const int room = tree->width() - d->NodeIndent - image - 2 * d->TextMargin;
                              for (const QFont* font : {&d->Font, &d->SelectedFont, &d->MouseOverItemFont})
                                  EXPECT_LE(QFontMetrics(*font).horizontalAdvance(QtFromCp1252(node->Caption)), room)
                                      << node->Caption;
                              return true;
                          },
                          {});
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Voor eerste overlijden"), 1);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "Voor tweede overlijden"), 1);
    // The window grew for the tree and stays on the screen, the page beside it whole.
    EXPECT_LE(Main().frameGeometry().right(), 1023);
    EXPECT_GE(Main().frameGeometry().left(), 0);
    EXPECT_GE(Main().centralWidget()->width(), tree->width() + 660);
}

TEST_F(PageLabelsTest, TheResultsNameAScenarioWithoutADescriptionByItsNumber)
{
    Start();
    Scenarios[2].Omschrijving = "Eigen naam";
    ShowPage("Scenarios/Resultaten");
    TKolomGrid* results = Grid("kgResultaten");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows())), "Scenario 1");
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows() + 1)), "Eigen naam");
    EXPECT_EQ(Trim(results->Cells(0, results->FixedRows() + 7)), "Scenario 8");
    // The case itself keeps its empty descriptions.
    EXPECT_TRUE(Scenarios[1].Omschrijving.empty());
}
