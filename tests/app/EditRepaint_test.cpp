// An edit paints again what it changed on screen, not every control its recalculation writes back to: a grid whose
// cells keep their texts and a page button that keeps its state get no paint event, and the grid edited paints the
// cells the focus leaves and reaches and those whose text changed, no other.
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "controls/VynRBgrp.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QToolButton>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every widget that receives a paint event while it lives, and what it was asked to paint.
class PaintLog final : public QObject
{
public:
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    PaintLog(const PaintLog&) = delete;
    PaintLog& operator=(const PaintLog&) = delete;
    std::set<const QObject*> painted;
    std::map<const QObject*, QRegion> regions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
            regions[watched] += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// The window's paint passes (each a flush that waits for the display), the captions that change size and the widgets
// asked to lay themselves out again, while it lives.
class PassLog final : public QObject
{
public:
    explicit PassLog(const QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~PassLog() override { qApp->removeEventFilter(this); }
    PassLog(const PassLog&) = delete;
    PassLog& operator=(const PassLog&) = delete;
    int passes = 0;
    std::vector<std::string> resizedCaptions;
    std::vector<std::string> laidOut;
    std::vector<const QObject*> laidOutObjects;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_window)
            ++passes;
        else if (event->type() == QEvent::Resize && qobject_cast<TNewLabel*>(watched) != nullptr)
            resizedCaptions.push_back(watched->objectName().toStdString());
        else if (event->type() == QEvent::LayoutRequest) {
            laidOut.push_back(watched->objectName().toStdString());
            laidOutObjects.push_back(watched);
        }
        return false;
    }

private:
    const QWidget* m_window;
};

QRegion CellArea(const TKolomGrid& grid, int column, int row)
{
    const TGridRectPx r = grid.CellRect(column, row);
    return {r.Left, r.Top, r.Width, r.Height};
}

// The texts of every cell of the page's visible grids.
std::map<TKolomGrid*, std::vector<std::string>> GridTexts(QWidget* form)
{
    std::map<TKolomGrid*, std::vector<std::string>> texts;
    for (TKolomGrid* grid : form->findChildren<TKolomGrid*>())
        if (grid->isVisible())
            for (int row = 0; row < grid->RowCount(); ++row)
                for (int column = 0; column < grid->ColCount(); ++column)
                    texts[grid].push_back(grid->Cells(column, row));
    return texts;
}

class EditRepaintTest : public mainkit::MainWindowKit
{};

} // namespace

TEST_F(EditRepaintTest, AnEditPaintsOnlyTheGridsWhoseCellsChangedAndNotThePageButtons)
{
    Start();
    ASSERT_EQ(Shown(), "Personalia/Personen");
    QWidget* form = Main().CurrentPageForm();
    ASSERT_NE(form, nullptr);
    auto* previousPage = Control<QToolButton>("spbVorigePagina");
    ASSERT_NE(previousPage, nullptr);
    ASSERT_TRUE(previousPage->isVisible());
    ASSERT_FALSE(previousPage->isEnabled()) << "no page before the first";
    auto* date = form->findChild<TKolomGrid*>(QStringLiteral("kgDatBerek"));
    ASSERT_NE(date, nullptr);
    const std::string dateBefore = Str40[str40::Berekeningsdatum].str();

    // A new calculation date, committed with Tab: the ages change, the names and birth dates do not.
    ClickCell(date, 0, 0);
    if (QLineEdit* editor = date->InplaceEditor(); editor != nullptr && editor->isVisible())
        editor->selectAll();
    Type(dateBefore == "01012023" ? QStringLiteral("01022023") : QStringLiteral("01012023"));
    const auto before = GridTexts(form);
    PaintLog log;
    Press(Qt::Key_Tab);

    ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    ASSERT_NE(Str40[str40::Berekeningsdatum].str(), dateBefore) << "the edit landed";
    const auto after = GridTexts(form);
    int unchanged = 0;
    for (const auto& [grid, texts] : after) {
        // The children's grid has its age column written twice in each pass (the calculation's -1, then empty).
        // The grid Tab moved the focus to paints its focused cell.
        if (grid == date || grid == FocusedControl() || grid->objectName() == QLatin1String("kgGegevensKinderen") ||
            !before.contains(grid) || texts != before.at(grid))
            continue;
        ++unchanged;
        EXPECT_FALSE(log.painted.contains(grid->viewport())) << grid->objectName().toStdString();
    }
    EXPECT_GE(unchanged, 3) << "grids the edit leaves as they were";
    EXPECT_FALSE(previousPage->isEnabled());
    EXPECT_FALSE(log.painted.contains(previousPage)) << "a page button that stays disabled";
}

TEST_F(EditRepaintTest, TheGridEditedPaintsTheCellsTheFocusLeavesAndReachesAndThoseThatChanged)
{
    Start();
    ShowPage("Bezit/Gezamenlijk vermogen");
    QWidget* form = Main().CurrentPageForm();
    ASSERT_NE(form, nullptr);
    auto* grid = form->findChild<TKolomGrid*>(QStringLiteral("kgWaardeGez"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->isVisible());
    ClickCell(grid, 0, 1);
    if (QLineEdit* editor = grid->InplaceEditor(); editor != nullptr && editor->isVisible())
        editor->selectAll();
    Type(QStringLiteral("123456"));
    const TGridCoord left = grid->Current();
    const std::vector<std::string> before = GridTexts(form).at(grid);
    PaintLog log;
    Press(Qt::Key_Return);

    ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
    ASSERT_NE(grid->Current(), left) << "Return moved the focus to another cell";
    const std::vector<std::string> after = GridTexts(form).at(grid);
    ASSERT_EQ(after.size(), before.size());
    QRegion allowed = CellArea(*grid, left.X, left.Y) + CellArea(*grid, grid->Current().X, grid->Current().Y);
    int changed = 0;
    for (int row = 0; row < grid->RowCount(); ++row)
        for (int column = 0; column < grid->ColCount(); ++column) {
            const auto i = static_cast<std::size_t>(row * grid->ColCount() + column);
            if (after[i] != before[i]) {
                allowed += CellArea(*grid, column, row);
                ++changed;
            }
        }
    EXPECT_GE(changed, 1) << "the value entered";
    const QRegion painted = log.regions[grid->viewport()];
    EXPECT_FALSE(painted.isEmpty()) << "the cells left and reached are drawn again";
    EXPECT_TRUE(painted.subtracted(allowed).isEmpty())
        << "painted " << painted.boundingRect().width() << "x" << painted.boundingRect().height() << " beyond "
        << allowed.boundingRect().width() << "x" << allowed.boundingRect().height();
}

TEST_F(EditRepaintTest, AClickOnAChoiceLandsInOnePaintPassWithoutLayingOutThePage)
{
    struct Case
    {
        const char* page;
        const char* group;
    };
    const Case kCases[] = {{"Testament/Varianten", "rgOptimalisatie"},
                           {"Scenarios/Eerste ovl", "ergOvl1AfvullegaatTv_1"}};
    Start();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.page);
        ShowPage(c.page);
        auto* group = Control<TVynRadioGroup>(c.group);
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(group->isVisible() && group->isEnabled());
        for (int click = 0; click < 2; ++click) {
            const int before = group->ItemIndex();
            QWidget* other = group->Button(before == 1 ? 0 : 1);
            PassLog log(&Main());
            QTest::mouseClick(other, Qt::LeftButton);
            apptest::settle();

            ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
            EXPECT_NE(group->ItemIndex(), before) << "the choice landed";
            // The button pressed, released and the figures it changed are drawn together.
            EXPECT_EQ(log.passes, 1);
            EXPECT_TRUE(log.resizedCaptions.empty()) << ::testing::PrintToString(log.resizedCaptions);
            EXPECT_TRUE(log.laidOut.empty()) << ::testing::PrintToString(log.laidOut);
        }
    }
}

// A birth date whose age and life expectancy change: the figures are drawn again, the page around them is not laid
// out again (the focus reaching the next cell may lay out that grid's own editor).
TEST_F(EditRepaintTest, ANewBirthDateChangesTheAgeWithoutLayingOutThePage)
{
    Start();
    ASSERT_EQ(Shown(), "Personalia/Personen");
    auto* date = Control<TKolomGrid>("kgGebDatMan");
    auto* age = Control<TCalcLabel>("clLeeftijdMan");
    ASSERT_NE(date, nullptr);
    ASSERT_NE(age, nullptr);
    std::set<const QObject*> around;
    for (const QWidget* w = age->parentWidget(); w != nullptr; w = w->parentWidget())
        around.insert(w);
    // Ages of three, two and one digits.
    for (const char* born : {"12041925", "12041952", "12042015", "12041952"}) {
        SCOPED_TRACE(born);
        ClickCell(date, 0, 0);
        if (QLineEdit* editor = date->InplaceEditor(); editor != nullptr && editor->isVisible())
            editor->selectAll();
        Type(QString::fromLatin1(born));
        const QString ageBefore = age->text();
        PassLog log(&Main());
        Press(Qt::Key_Tab);
        apptest::settle();

        ASSERT_EQ(boxes.Count(), 0) << ::testing::PrintToString(boxes.Texts());
        EXPECT_NE(age->text(), ageBefore) << "the age changed";
        for (const QObject* laidOut : log.laidOutObjects)
            EXPECT_FALSE(around.contains(laidOut)) << laidOut->objectName().toStdString();
    }
}
