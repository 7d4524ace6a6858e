// The scenario columns of the Scenarios pages in the real main window: a scenario without a letter shows no figures,
// a new case starts at scenario 1, the arrows show whether they can move and the three column captions stand on one
// line; before the order of the deaths is chosen no figure that depends on it is shown. F1 opens the help at the
// page's own section.
#include "app/pages/TmScenarios.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class ScenarioColumnsTest : public mainkit::MainWindowKit
{
protected:
    // The columns start at scenario 1, as in a process that starts.
    ScenarioColumnsTest() { FirstVisibleScenario = 1; }
    static std::string CellText(TKolomGrid* grid, int column, int dataRow)
    {
        return Trim(grid->Cells(column, dataRow + grid->FixedRows()));
    }
    void Enter(TKolomGrid* grid, int column, int dataRow, const QString& text)
    {
        ClickCell(grid, column, dataRow);
        Type(text);
        Press(Qt::Key_Return);
    }
    void Click(const char* button)
    {
        auto* b = Control<QToolButton>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        apptest::settle();
    }
    // The vertical middle of a widget in the coordinates of the page it stands on.
    [[nodiscard]] int Middle(const char* name) const
    {
        auto* w = Control<QWidget>(name);
        EXPECT_NE(w, nullptr) << name;
        return w == nullptr ? -1 : w->mapTo(w->window(), QPoint(0, w->height() / 2)).y();
    }
};

} // namespace

// Scenario 1 has a letter, scenario 2 none: its columns and its row of the results are empty, not a tax of 0.
TEST_F(ScenarioColumnsTest, AScenarioWithoutALetterShowsNoFigures)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ASSERT_EQ(Scenarios[2].TestamentLetter.str(), "");

    ShowPage("Scenarios/Eerste ovl");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(CellText(Grid("kgOvl1Resultaten2"), 0, row), "") << row;
        EXPECT_NE(CellText(Grid("kgOvl1Resultaten1"), 0, row), "") << row;
    }
    ShowPage("Scenarios/Tweede ovl");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(CellText(Grid("kgOvl2Resultaten2"), 0, row), "") << row;
    EXPECT_EQ(CellText(Grid("kgOvl2ResultaatPerc2"), 0, 0), "");
    EXPECT_NE(CellText(Grid("kgOvl2ResultaatPerc1"), 0, 0), "");

    ShowPage("Scenarios/Resultaten");
    TKolomGrid* results = Grid("kgResultaten");
    EXPECT_EQ(CellText(results, 0, 1), "Scenario 2");
    for (int column = 1; column <= 4; ++column) {
        EXPECT_EQ(CellText(results, column, 1), "") << column;
        EXPECT_NE(CellText(results, column, 0), "") << column;
    }
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// A column without a letter shows no figure on any page, a new case's included: not "Erfenis bij Ovl1", not the
// totals of the years before either death, not the current assets, not the rows of a branch of grandchildren.
TEST_F(ScenarioColumnsTest, AColumnWithoutALetterShowsNoFigureOnAnyPage)
{
    Start();
    QWidget* form = Control<QWidget>("Scenarios");
    ASSERT_NE(form, nullptr);
    // Whether column j of a row shows a figure: the label on screen with a text.
    const auto figure = [&form](const std::string& stem, int j) {
        auto* label = form->findChild<TCalcLabel*>(QString::fromStdString(stem + std::to_string(j)));
        EXPECT_NE(label, nullptr) << stem << j;
        return label != nullptr && label->isVisible() && !Trim(label->Caption()).empty();
    };
    const auto onlyFirstColumn = [&](const std::vector<std::string>& stems) {
        for (const std::string& stem : stems) {
            EXPECT_TRUE(figure(stem, 1)) << stem << 1;
            for (int j = 2; j <= 3; ++j)
                EXPECT_FALSE(figure(stem, j)) << stem << j;
        }
    };

    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    boxes.Answer(mrNo);
    RunMenu("mNieuw");
    boxes.Clear();
    Str40[str40::GebDatumOuder1] = "01011950";
    Str40[str40::GeslachtOuder1] = "v";
    ShowPage("Scenarios/Voor eerste ovl");
    for (int j = 1; j <= 3; ++j)
        EXPECT_FALSE(figure("clOvl1_Erfenis", j)) << j;
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ASSERT_EQ(Scenarios[1].TestamentLetter.str(), "w");
    onlyFirstColumn({"clOvl1_Erfenis"});

    // A couple with years before the first death and a child who died before them, leaving two grandchildren.
    Start();
    form = Control<QWidget>("Scenarios");
    TKolomGrid* children = Grid("kgGegevensKinderen");
    Enter(children, 1, 0, QStringLiteral("Anna (+)"));
    Enter(children, 3, 0, QStringLiteral("2"));
    ASSERT_EQ(Kinderen[1].Naam.str(), "Anna (+)");
    ASSERT_EQ(Kinderen[1].Kleinkinderen.get(), 2);
    ShowPage("Scenarios/Start");
    Enter(form->findChild<TKolomGrid*>(QStringLiteral("kgDatBerek")), 0, 0, QStringLiteral("01072032"));
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ASSERT_GE(Uitgangssituatie.JarenTotOvl1.get(), 1);
    ASSERT_EQ(Scenarios[2].TestamentLetter.str(), "");
    onlyFirstColumn({"clVoorOvl1_HuidigBezit", "clVoorOvl1_TotSchenkingen", "clVoorOvl1_TotSchbel",
                     "clVoorOvl1_TotIntering", "clOvl1_Erfenis"});
    ShowPage("Scenarios/Eerste ovl");
    onlyFirstColumn({"clOvl1Tak1_0_", "clOvl1Tak1_1_", "clOvl1Tak1_2_"});
    ShowPage("Scenarios/Voor tweede ovl");
    onlyFirstColumn({"clVoorOvl2_TotSchenkingen", "clVoorOvl2_TotSchbel", "clVoorOvl2_TotIntering"});

    // A letter in the second column brings its figures.
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament2"), 0, 0, QStringLiteral("O"));
    EXPECT_TRUE(figure("clOvl1_Erfenis", 2));
    EXPECT_TRUE(figure("clVoorOvl1_TotIntering", 2));
    EXPECT_FALSE(figure("clOvl1_Erfenis", 3));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// After the columns were moved to scenarios 6 to 8, Ctrl+N shows scenarios 1 to 3 again: the first letter typed for
// the new case goes into scenario 1.
TEST_F(ScenarioColumnsTest, ANewCaseStartsAtTheFirstScenarios)
{
    Start();
    for (int s = 1; s <= kScenarios; ++s)
        Scenarios[s].TestamentLetter = "W";
    ShowPage("Scenarios/Voor eerste ovl");
    for (int i = 0; i < 5; ++i)
        Click("esbVOvl1VolgendScenario");
    ASSERT_EQ(FirstVisibleScenario, 6);

    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    boxes.Answer(mrNo);
    RunMenu("mNieuw");
    boxes.Clear();
    EXPECT_EQ(FirstVisibleScenario, 1);
    Str40[str40::GebDatumOuder1] = "01011950";
    Str40[str40::GeslachtOuder1] = "v";
    ShowPage("Scenarios/Voor eerste ovl");
    EXPECT_EQ(Control<TNewLabel>("lblScenario1")->Caption(), "Scenario 1");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("O"));
    EXPECT_EQ(Scenarios[1].TestamentLetter.str(), "o");
    EXPECT_EQ(Scenarios[6].TestamentLetter.str(), "");
}

// The arrow that can move the columns is drawn as a button, the one that cannot is flat; the
// three captions stand on one line.
TEST_F(ScenarioColumnsTest, TheArrowsShowWhetherTheyCanMoveAndTheCaptionsStandOnOneLine)
{
    Start();
    for (int s = 1; s <= kScenarios; ++s)
        Scenarios[s].TestamentLetter = "W";
    ShowPage("Scenarios/Eerste ovl");
    auto* previous = Control<QToolButton>("esbOvl1VorigScenario");
    auto* next = Control<QToolButton>("esbOvl1VolgendScenario");
    ASSERT_NE(previous, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(previous->autoRaise()) << "flat";
    EXPECT_FALSE(next->autoRaise()) << "raised";
    for (int i = 0; i < 5; ++i)
        Click("esbOvl1VolgendScenario");
    ASSERT_EQ(FirstVisibleScenario, 6);
    EXPECT_FALSE(previous->autoRaise());
    EXPECT_TRUE(next->autoRaise());
    EXPECT_EQ(Control<TNewLabel>("lblOvl1Scenario3")->Caption(), "Scenario 8");
    EXPECT_EQ(Middle("lblOvl1Scenario3"), Middle("lblOvl1Scenario1"));
    EXPECT_EQ(Middle("lblOvl1Scenario2"), Middle("lblOvl1Scenario1"));

    // A scenario without a letter stops the next arrow: it is flat.
    Click("esbOvl1VorigScenario");
    Click("esbOvl1VorigScenario");
    ASSERT_EQ(FirstVisibleScenario, 4);
    Scenarios[6].TestamentLetter = "";
    ShowPage("Scenarios/Tweede ovl");
    ShowPage("Scenarios/Eerste ovl");
    EXPECT_TRUE(next->autoRaise());
}

// A couple for whom nobody chose who dies first (the choice emptied by keys on "Start"): the Scenarios pages show no
// figure that follows from it and say what to fill in, as the Testament page does; once "1" is typed the figures are
// there. A new empty case shows no age or life expectancy for a parent nobody entered.
TEST_F(ScenarioColumnsTest, BeforeTheOrderOfTheDeathsIsChosenThePagesSayWhatToFillIn)
{
    Start();
    ShowPage("Scenarios/Voor eerste ovl");
    Enter(Grid("kgOvl1Testament1"), 0, 0, QStringLiteral("W"));
    ShowPage("Scenarios/Start");
    QWidget* form = Control<QWidget>("Scenarios");
    ASSERT_NE(form, nullptr);
    const auto shown = [form](const char* name) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr && w->isVisible();
    };
    auto* first = form->findChild<TKolomGrid*>(QStringLiteral("kgWieEerst"));
    ASSERT_NE(first, nullptr);
    ClickCell(first, 0, 0);
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Return);
    ASSERT_EQ(Kar1[kar1::WieEerst].str(), "");

    // Per page the line that says what to fill in and a figure that follows from who dies first.
    struct PageCheck
    {
        const char* page;
        std::function<bool()> figures;
    };
    const std::vector<PageCheck> pages = {
        {"Start", [&] { return shown("clTweedeOverl"); }},
        {"Voor eerste ovl", [&] { return shown("clOvl1_Erfenis1") && shown("clAantalKinderen1"); }},
        {"Eerste ovl", [&] { return !CellText(Grid("kgOvl1Resultaten1"), 0, 2).empty() && shown("SpecBtn3"); }},
        {"Voor tweede ovl", [&] { return shown("clVoorOvl2_TotIntering1"); }},
        {"Tweede ovl",
         [&] {
             return !CellText(Grid("kgOvl2Resultaten1"), 0, 3).empty() &&
                    !CellText(Grid("kgOvl2ResultaatPerc1"), 0, 0).empty();
         }},
        {"Resultaten", [&] { return !CellText(Grid("kgResultaten"), 3, 0).empty() && shown("SpecBtn2"); }},
    };
    for (const bool chosen : {false, true}) {
        if (chosen) {
            ShowPage("Scenarios/Start");
            Enter(first, 0, 0, QStringLiteral("1"));
            ASSERT_EQ(Kar1[kar1::WieEerst].str(), "1");
        }
        for (std::size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE(std::string(pages[n].page) + (chosen ? ", chosen" : ", not chosen"));
            ShowPage(std::string("Scenarios/") + pages[n].page);
            EXPECT_EQ(pages[n].figures(), chosen);
            if (n == 0)
                continue;
            auto* line = Control<QLabel>(("lblKiesWieEerst" + std::to_string(n)).c_str());
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->isVisible(), !chosen);
            EXPECT_TRUE(line->text().startsWith(QStringLiteral("Vul bij Start in wie \"op papier\" als eerste")))
                << line->text().toStdString();
        }
    }
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    Kar1[kar1::WieEerst] = "";
    ShowPage("Testament/Varianten");
    auto* choose = Control<QWidget>("lblKiesWieEerst");
    ASSERT_NE(choose, nullptr);
    EXPECT_TRUE(choose->isVisible());
    // The totals, and the rates and gifts over the years to the second death.
    for (const char* name : {"pnlTotalen", "clVermijd", "clVordSamengesteld", "clTussenSch"})
        EXPECT_FALSE(Control<QWidget>(name)->isVisible()) << name;
    Enter(Grid("kgWieEerst"), 0, 0, QStringLiteral("1"));
    ASSERT_EQ(Kar1[kar1::WieEerst].str(), "1");
    EXPECT_FALSE(choose->isVisible());
    for (const char* name : {"pnlTotalen", "clVermijd", "clVordSamengesteld", "clTussenSch"})
        EXPECT_TRUE(Control<QWidget>(name)->isVisible()) << name;

    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    boxes.Answer(mrNo);
    RunMenu("mNieuw");
    boxes.Clear();
    ShowPage("Personalia/Personen");
    EXPECT_EQ(Trim(Control<TCalcLabel>("clLeeftijdMan")->Caption()), "");
    EXPECT_EQ(Trim(Control<TCalcLabel>("clLevensVerwMan")->Caption()), "");
}

// A fictitious first death some years ahead brings the row "Huidig bezit" on "Voor eerste ovl": the rows under it
// stay where the user saw them, so after a letter typed in scenario 1 the next click lands in the field that was
// under the pointer.
TEST_F(ScenarioColumnsTest, TheCurrentAssetsRowMovesNoRowUnderThePointer)
{
    Start();
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    boxes.Answer(mrNo);
    RunMenu("mNieuw");
    boxes.Clear();
    Str40[str40::GebDatumOuder1] = "01011950";
    Str40[str40::GeslachtOuder1] = "v";
    ShowPage("Scenarios/Voor eerste ovl");
    auto* assets = Control<QWidget>("lbl_VoorOvl1Huidigbezit");
    ASSERT_NE(assets, nullptr);
    ASSERT_FALSE(assets->isVisible());
    TKolomGrid* target = Grid("kgOvl1Testament2");
    QWidget* page = target->parentWidget();
    const QPoint pointer = target->mapTo(page, QPoint(target->width() / 2, target->height() / 2));

    ShowPage("Scenarios/Start");
    Enter(Control<QWidget>("Scenarios")->findChild<TKolomGrid*>(QStringLiteral("kgDatBerek")), 0, 0,
          QStringLiteral("01072032"));
    ShowPage("Scenarios/Voor eerste ovl");
    ASSERT_TRUE(assets->isVisible());
    ClickCell(Grid("kgOvl1Testament1"), 0, 0);
    Type(QStringLiteral("W"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Scenarios[1].TestamentLetter.str(), "w");

    QWidget* under = page->childAt(pointer);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(page, pointer));
    apptest::settle();
    EXPECT_EQ(FocusName(), "kgOvl1Testament2");
}

// F1 on a page opens the help of its page form at the page's own section; a page without a topic at the top.
TEST_F(ScenarioColumnsTest, F1OpensTheHelpAtThePagesOwnSection)
{
    Start();
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"Scenarios/Start", "topic:Quilvaart__Scenarios#Start"},
        {"Scenarios/Voor eerste ovl", "topic:Quilvaart__Scenarios#VoorEerste"},
        {"Scenarios/Eerste ovl", "topic:Quilvaart__Scenarios#Eerste"},
        {"Scenarios/Voor tweede ovl", "topic:Quilvaart__Scenarios#VoorTweede"},
        {"Scenarios/Tweede ovl", "topic:Quilvaart__Scenarios#Tweede"},
        {"Scenarios/Resultaten", "topic:Quilvaart__Scenarios#Resultaten"},
        {"Testament/Varianten", "topic:Quilvaart__Testament#Varianten"},
        {"Testament/Wet. verdeling", "topic:Quilvaart__Testament#Uitkomsten"},
        {"Testament/Ik-opa", "topic:Quilvaart__Testament#IkOpa"},
        {"Personalia/Personen", "keyword:Quilvaart__Personalia"},
    };
    for (const auto& [page, opened] : pages) {
        SCOPED_TRACE(page);
        ShowPage(page);
        help.Fake().calls.clear();
        Press(Qt::Key_F1);
        EXPECT_THAT(help.Fake().calls, ::testing::ElementsAre(opened));
        // The section is an anchor of the help page it names.
        if (const std::size_t hash = opened.find('#'); hash != std::string::npos) {
            const std::string file = std::string(ZORPA_SOURCE_DIR) + "/app/help/" +
                                     opened.substr(std::strlen("topic:"), hash - std::strlen("topic:")) + ".htm";
            std::ifstream in(file);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_NE(text.find("<a name=\"" + opened.substr(hash + 1) + "\""), std::string::npos) << file;
        }
    }
}

// The second death's titles name years only when there are years to a second death and an order of the deaths;
// the number of children stands on the line of its caption.
TEST_F(ScenarioColumnsTest, TheSecondDeathsTitlesNameYearsOnlyWhenThereAreAny)
{
    Start();
    ShowPage("Scenarios/Start");
    auto* form = Control<QWidget>("Scenarios");
    ASSERT_NE(form, nullptr);
    auto* years = form->findChild<TKolomGrid*>(QStringLiteral("kgTweedeNa"));
    auto* first = form->findChild<TKolomGrid*>(QStringLiteral("kgWieEerst"));
    ASSERT_NE(years, nullptr);
    ASSERT_NE(first, nullptr);
    const auto clear = [this](TKolomGrid* grid) {
        ClickCell(grid, 0, 0);
        Press(Qt::Key_End);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Backspace);
        Press(Qt::Key_Return);
    };
    const auto titles = [this] {
        ShowPage("Scenarios/Voor tweede ovl");
        std::string before = Trim(Control<TNewLabel>("lbTitelVoorOvl2")->Caption());
        ShowPage("Scenarios/Tweede ovl");
        return std::make_pair(before, Trim(Control<TNewLabel>("lblTitelOvl2")->Caption()));
    };
    Enter(years, 0, 0, QStringLiteral("7"));
    EXPECT_EQ(titles(), std::make_pair(std::string("Na eerste overlijden, voor tweede overlijden (7 jaar na eerste "
                                                   "overlijden)"),
                                       std::string("Tweede overlijden (na 7 jaar na eerste overlijden)")));
    ShowPage("Scenarios/Start");
    clear(first);
    ASSERT_EQ(Kar1[kar1::WieEerst].str(), "");
    EXPECT_EQ(titles(), std::make_pair(std::string("Na eerste overlijden, voor tweede overlijden"),
                                       std::string("Tweede overlijden")));
    ShowPage("Scenarios/Start");
    Enter(first, 0, 0, QStringLiteral("1"));
    clear(years);
    ASSERT_EQ(Getallen[getal::JarenTussenIngevoerd], 0);
    EXPECT_EQ(titles(), std::make_pair(std::string("Na eerste overlijden, voor tweede overlijden"),
                                       std::string("Tweede overlijden")));

    // "Aantal kinderen =" and its figure stand on one base line on every page that has them.
    const std::vector<std::pair<std::string, const char*>> counts = {{"Voor eerste ovl", "clAantalKinderen1"},
                                                                     {"Eerste ovl", "clAantalKinderen2"},
                                                                     {"Voor tweede ovl", "clAantalKinderen3"},
                                                                     {"Tweede ovl", "clAantalKinderen4Ovl2"},
                                                                     {"Resultaten", "clAantKkResultOvl1"}};
    for (const auto& [page, name] : counts) {
        SCOPED_TRACE(page);
        ShowPage("Scenarios/" + page);
        auto* count = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(count, nullptr);
        // The caption stands first in the figure's box; the lowest row of dark ink of each is its base line.
        QWidget* box = count->parentWidget();
        QWidget* caption = box->layout()->itemAt(0)->widget();
        ASSERT_NE(caption, nullptr);
        const QImage image = box->grab().toImage();
        const auto baseLine = [&image](const QRect& area) {
            int lowest = -1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100)
                        lowest = y;
            return lowest;
        };
        const int figure = baseLine(count->geometry());
        const int text = baseLine(caption->geometry());
        ASSERT_GE(figure, 0);
        ASSERT_GE(text, 0);
        EXPECT_LE(std::abs(figure - text), 1) << "figure " << figure << ", caption " << text;
    }
}
