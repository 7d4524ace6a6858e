// The card box on a test form: its grid, labels and lines, the store's capacity and the walkers.
#include "GridTestSupport.h"

#include "controls/DoosBase.h"
#include "gui/ControlWalk.h"

using namespace gridtest;

namespace {

class DoosTest : public GridFixture
{
protected:
    DoosTest()
    {
        doos = new TDoos(&host);
        doos->setObjectName(QStringLiteral("Doos"));
        layout->addWidget(doos);
    }
    TDoos* doos = nullptr;
};

// Places a TDoos inside the fixture's host form and its layout, so the tree walkers started at the
// host reach both the box and its grid.
TEST_F(DoosTest, HoldsItsGridLabelsAndLines)
{
    auto* grid = host.findChild<TDsGrid*>(QStringLiteral("DsGrid"));
    ASSERT_EQ(grid, &doos->Grid());
    // The box must own exactly 19 calc labels and 19 lines, with the last calc hidden.
    // SetLeftMargin moves only the grid's x to the margin; its y stays 24.
    EXPECT_EQ(grid->pos(), QPoint(10, 24));
    EXPECT_EQ(grid->RijCount(), 4);
    EXPECT_EQ(doos->findChildren<TDsCalc*>().size(), 19);
    EXPECT_EQ(doos->findChildren<TDsLijn*>().size(), 19);
    EXPECT_TRUE(doos->Calc(18).isHidden());
    EXPECT_EQ(doos->Calc(0).LabelOpmaak(), loGetal);
    doos->SetMaxRijCount(6);
    doos->SetLeftMargin(5);
    EXPECT_EQ(grid->RijCount(), 6);
    EXPECT_EQ(grid->pos(), QPoint(5, 24));
    doos->SetTekstKleur(0x0000FF);
    EXPECT_EQ(doos->Lijn(7).Color(), TColor(0x0000FF));
}

// Filling TDoos::kMaxCards cards shows no message. The next AddCard fails, shows one message box
// and leaves the count at 1600. SetTopCard beyond the end is clamped to the last index, 1599.
TEST_F(DoosTest, AFullStoreRefusesTheNextCardWithItsMessage)
{
    for (int i = 0; i < TDoos::kMaxCards; ++i)
        ASSERT_TRUE(doos->AddCard(TCode{}));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(doos->AddCard(TCode{}));
    EXPECT_EQ(doos->CardCount(), 1600);
    ASSERT_EQ(boxes.Texts().size(), 1U);
    EXPECT_EQ(boxes.Texts().front(), "De kaartenbak is vol. Er kunnen geen nieuwe kaarten meer toegevoegd worden.");
    doos->SetTopCard(5000);
    EXPECT_EQ(doos->TopCard(), 1599);
}

TEST_F(DoosTest, ReadOnlyAndBorderWalksReachItsGrid)
{
    SetReadOnlyInTree(&host, true);
    EXPECT_TRUE(doos->Grid().FormReadOnly());
    SetReadOnlyInTree(&host, false);
    EXPECT_FALSE(doos->Grid().FormReadOnly());
    SetGridBorderStyleInTree(&host, TGridBorderStyle::bsSingle);
    EXPECT_EQ(doos->Grid().BorderStyleValue(), TGridBorderStyle::bsSingle);
}

} // namespace
