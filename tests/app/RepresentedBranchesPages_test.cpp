// Children who died before their parents, in the real main window: the Scenarios pages give each branch of
// grandchildren that takes a child's place its own rows at the death where the child would have inherited (which
// child, how many grandchildren, what each acquires and pays, the branch's tax), and those rows add up to the
// total the page shows.
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/ZulIO.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class RepresentedBranchesPagesTest : public mainkit::MainWindowKit
{
protected:
    // Saves the case as the user would have entered it and opens it.
    void SaveAndOpen(const std::string& name)
    {
        const std::string file = docs() + name;
        SaveCase(file, "");
        boxes.Answer(mrNo);
        Main().OpenCaseFile(file);
        apptest::settle();
        boxes.Clear();
    }
    static void Parent1()
    {
        ClearCase();
        Str40[str40::NaamOuder1] = "Wilma";
        Str40[str40::GebDatumOuder1] = "01011946";
        Str40[str40::GeslachtOuder1] = "v";
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
        Kar1[kar1::Huwelijksregime] = "g";
        Kar1[kar1::WieEerst] = "1";
        Kar1[kar1::RenteSoort] = "e";
    }
    static void Child(int i, const char* name, const char* born, std::int32_t grandchildren, int of = 0)
    {
        Kinderen[i].Naam = name;
        Kinderen[i].GebDatum = born;
        Kinderen[i].Kleinkinderen = grandchildren;
        Kinderen[i].ErftVan = of;
    }
    // A shown amount as a number: "148.761" is 148761; an empty cell -1.
    static std::int64_t Amount(const std::string& shown)
    {
        std::string digits;
        for (const char ch : shown)
            if (ch >= '0' && ch <= '9')
                digits += ch;
        return digits.empty() ? -1 : std::stoll(digits);
    }
    [[nodiscard]] std::int64_t Shows(const std::string& label) const
    {
        auto* shown = Control<TCalcLabel>(label.c_str());
        EXPECT_NE(shown, nullptr) << label;
        return shown == nullptr ? -1 : Amount(Trim(shown->Caption()));
    }
    [[nodiscard]] bool Visible(const std::string& name) const
    {
        auto* w = Control<QWidget>(name.c_str());
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr && w->isVisible();
    }
    [[nodiscard]] std::string CaptionOf(const std::string& name) const
    {
        auto* label = Control<TNewLabel>(name.c_str());
        EXPECT_NE(label, nullptr) << name;
        return label == nullptr ? std::string() : label->Caption();
    }
    [[nodiscard]] std::int64_t CellAmount(const char* grid, int dataRow) const
    {
        TKolomGrid* g = Grid(grid);
        return Amount(Trim(g->Cells(0, dataRow + g->FixedRows())));
    }
    // Child k's row r (0 what each grandchild acquires, 1 what each pays, 2 the branch's tax) in column j.
    static std::string Row(int death, int k, int r, int j)
    {
        return "clOvl" + std::to_string(death) + "Tak" + std::to_string(k) + "_" + std::to_string(r) + "_" +
               std::to_string(j);
    }
    static std::string RowCaption(int death, int k, int r)
    {
        return "lblOvl" + std::to_string(death) + "Tak" + std::to_string(k) + "_" + std::to_string(r);
    }
};

} // namespace

// A person alone, 1.000.000: Anna (+) with one grandchild and Bert (+) with three. Each branch has its three rows
// under every letter, no living child has a tax per child, and the branches' taxes are the total: under W Anna's
// grandchild acquires 500.000 and pays 148.761, Bert's three acquire 166.666 each and pay 28.760 each, 86.280
// together; 235.041 in all.
TEST_F(RepresentedBranchesPagesTest, APersonAloneSeesEachBranchAddingUpToTheTotal)
{
    Start();
    Parent1();
    Child(1, "Anna (+)", "01011975", 1);
    Child(2, "Bert (+)", "01011977", 3);
    Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = 1000000;
    const char* letters[] = {"W", "G", "P"};
    for (int s = 1; s <= 3; ++s)
        Scenarios[s].TestamentLetter = letters[s - 1];
    SaveAndOpen("Alleen met twee takken");
    ShowPage("Scenarios/Eerste ovl");

    EXPECT_EQ(CaptionOf(RowCaption(1, 1, 0)), "Verkrijging per kleinkind van Anna (+) (1)");
    EXPECT_EQ(CaptionOf(RowCaption(1, 1, 1)), "Erfbelasting per kleinkind van Anna (+) (1)");
    EXPECT_EQ(CaptionOf(RowCaption(1, 2, 2)), "Erfbelasting kleinkinderen van Bert (+) (3)");
    EXPECT_TRUE(Visible(RowCaption(1, 2, 0)));
    EXPECT_FALSE(Visible(RowCaption(1, 3, 0)));
    EXPECT_FALSE(Visible(Row(1, 3, 2, 1)));
    EXPECT_EQ(Shows(Row(1, 1, 0, 1)), 500000);
    EXPECT_EQ(Shows(Row(1, 1, 1, 1)), 148761);
    EXPECT_EQ(Shows(Row(1, 1, 2, 1)), 148761);
    EXPECT_EQ(Shows(Row(1, 2, 0, 1)), 166666);
    EXPECT_EQ(Shows(Row(1, 2, 1, 1)), 28760);
    EXPECT_EQ(Shows(Row(1, 2, 2, 1)), 86280);
    for (int j = 1; j <= 3; ++j) {
        SCOPED_TRACE(j);
        const std::string results = "kgOvl1Resultaten" + std::to_string(j);
        EXPECT_EQ(CellAmount(results.c_str(), 0), -1) << "no living child pays a tax per child";
        EXPECT_EQ(Shows(Row(1, 1, 2, j)) + Shows(Row(1, 2, 2, j)), CellAmount(results.c_str(), 2));
        EXPECT_EQ(Shows(Row(1, 2, 2, j)), 3 * Shows(Row(1, 2, 1, j)));
    }
    EXPECT_EQ(CellAmount("kgOvl1Resultaten1", 2), 235041);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}

// A couple, community of property, 600.000 joint, parent 1 dies first; Dirk their joint child and Anna (+), a child
// of parent 2 alone with one grandchild. At parent 1's death Anna's branch has no rows and Dirk's tax per child
// stands; at parent 2's death her grandchild has its rows, and Dirk's tax and the branch's make the total.
TEST_F(RepresentedBranchesPagesTest, ACoupleSeesABranchOnlyAtTheDeathWhereItInherits)
{
    Start();
    Parent1();
    Str40[str40::NaamOuder2] = "Gert";
    Str40[str40::GebDatumOuder2] = "01011948";
    Str40[str40::GeslachtOuder2] = "m";
    Child(1, "Dirk", "01011975", 0);
    Child(2, "Anna (+)", "01011977", 1, 2);
    Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 600000;
    Scenarios[1].TestamentLetter = "W";
    Scenarios[2].TestamentLetter = "G";
    SaveAndOpen("Echtpaar met tak van ouder 2");

    ShowPage("Scenarios/Eerste ovl");
    for (int k = 1; k <= kChildren; ++k)
        EXPECT_FALSE(Visible(RowCaption(1, k, 0))) << k;
    EXPECT_EQ(CellAmount("kgOvl1Resultaten1", 0), ScenarioResultaten[1].Ovl1.ErfbelastingPerKind.get());
    EXPECT_GT(CellAmount("kgOvl1Resultaten1", 0), 0);

    ShowPage("Scenarios/Tweede ovl");
    EXPECT_TRUE(Visible(RowCaption(2, 2, 0)));
    EXPECT_FALSE(Visible(RowCaption(2, 1, 0)));
    EXPECT_EQ(CaptionOf(RowCaption(2, 2, 2)), "Erfbelasting kleinkinderen van Anna (+) (1)");
    for (int j = 1; j <= 2; ++j) {
        SCOPED_TRACE(j);
        const TScenarioHelft& second = ScenarioResultaten[j].Ovl2;
        const std::string results = "kgOvl2Resultaten" + std::to_string(j);
        EXPECT_EQ(Shows(Row(2, 2, 0, j)), second.TakVerkrijgingKleinkind[2].get());
        EXPECT_EQ(Shows(Row(2, 2, 1, j)), second.TakBelastingKleinkind[2].get());
        EXPECT_GT(Shows(Row(2, 2, 2, j)), 0);
        // Dirk's tax per child and the branch's make the second death's total.
        EXPECT_EQ(CellAmount(results.c_str(), 0) + Shows(Row(2, 2, 2, j)), CellAmount(results.c_str(), 1));
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().front();
}
