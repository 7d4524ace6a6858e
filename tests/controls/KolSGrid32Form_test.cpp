// Typed grids on a real bound form: the framework binds them, recalculates through them, moves the focus
// between them on the grid's next-control request and commits the focused one.
#include "GridTestSupport.h"

#include "base/StrTypes.h"
#include "framework/VynForm.h"
#include "framework/wtAlg32Forms.h"
#include "platform/TwoPhase.h"

using namespace gridtest;

namespace {

// Runs typed grids inside a real two-phase form. GridForm lays out two one-column, three-digit
// number grids and binds cell (0,0) of each to first and second in InitVarList. Its CalcPagina
// sets second to twice first and counts each call. The fixture turns AutoRecalc on, creates the
// form with CreateTwoPhase, refreshes, shows and activates it, and later destroys it with
// DestroyTwoPhase and flushes posted events. The tests type into the in-place editor and check the
// bound field, the recalculated figure in the other grid, the Tab focus hand-off, and whether
// ValidateActiveInput accepts the focused grid's input.
class GridForm : public VynForm<QWidget, TVynBasisForm>
{
public:
    explicit GridForm(const TwoPhaseKey& key) : VynForm(key)
    {
        setObjectName(QStringLiteral("GridForm"));
        auto* box = new QVBoxLayout(this);
        for (const char* name : {"Eerste", "Tweede"}) {
            auto* grid = new TKolomGrid(this);
            grid->setObjectName(QString::fromLatin1(name));
            grid->Column(0).SetValidatie(valPosInt);
            grid->Column(0).SetMaxKars(3);
            grid->Loaded();
            box->addWidget(grid);
            grids.push_back(grid);
        }
    }
    void InitVarList() override
    {
        // The base list is built first, then each grid's cell (0,0) is bound to a field of this
        // form.
        TVynBasisForm::InitVarList();
        KoppelGridCelInt(0, 0, grids[0], first);
        KoppelGridCelInt(0, 0, grids[1], second);
    }
    void CalcPagina() override
    {
        ++calculations;
        second = first * 2; // the page's own figure
    }

    std::vector<TKolomGrid*> grids;
    std::int32_t first = 0;
    std::int32_t second = 0;
    int calculations = 0;
};

class GridFormTest : public ::testing::Test
{
protected:
    GridFormTest()
    {
        AutoRecalc = true;
        FocusDirection = kFocusNone;
        form = CreateTwoPhase<GridForm>();
        form->FullRefresh();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        Settle();
    }
    ~GridFormTest() override
    {
        DestroyTwoPhase(form);
        QCoreApplication::sendPostedEvents();
    }

    ProgramStateSaver saver;
    FakeMessageBox boxes;
    GridForm* form = nullptr;
};

TEST_F(GridFormTest, AcceptedCellRecalculatesTheFormAndTabPassesTheFocusToTheNextGrid)
{
    auto* first = form->findChild<TKolomGrid*>(QStringLiteral("Eerste"));
    auto* second = form->findChild<TKolomGrid*>(QStringLiteral("Tweede"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->setFocus();
    Settle();
    // '21' plus Tab accepts the cell, so first becomes 21 and the calculation makes second 42.
    QTest::keyClicks(first->InplaceEditor(), QStringLiteral("21"));
    QTest::keyClick(first->InplaceEditor(), Qt::Key_Tab);
    Settle();
    EXPECT_EQ(form->first, 21);
    EXPECT_GE(form->calculations, 1);
    EXPECT_EQ(Trim(second->Cells(0, 0)), "42"); // the refresh wrote the figure into the other grid
    EXPECT_TRUE(second->HasGridFocus());
    EXPECT_EQ(form->ActiveControl(), second);
}

TEST_F(GridFormTest, CommitOfTheFocusedGridDecidesWhetherThePageMayBeLeft)
{
    TKolomGrid* first = form->grids[0];
    first->setFocus();
    Settle();
    QTest::keyClicks(first->InplaceEditor(), QStringLiteral("7"));
    // This commits the typed '7' while the cell keeps focus. Once OnExitField clears canExit, the
    // same call returns false and shows the extra-validation message.
    EXPECT_TRUE(form->ValidateActiveInput());
    EXPECT_EQ(form->first, 7);
    EXPECT_EQ(first->Cells(0, 0), "7"); // shown raw again: editing goes on

    first->OnExitField = [](TKolomGrid&, const std::string&, bool& canExit) { canExit = false; };
    EXPECT_FALSE(form->ValidateActiveInput());
    EXPECT_EQ(boxes.Last().text, "Voldoet niet aan extra validatie\r\n");
}

} // namespace
