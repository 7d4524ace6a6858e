// What an adviser reads on the pages "Eerste ovl" and "Tweede ovl" of the real main window: in every letter, with
// or without legacies to the grandchildren (borne by the estate or by the children) and in every family shape, the
// rows under a scenario add up to its "Totaal erfbelasting" and each is the calculation's own figure.
#include "app/pages/TmScenarios.h"
#include "base/StrTypes.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "controls/KolSGrid32.h"
#include "controls/VynLabel.h"
#include "programcase/ProgramCase.h"
#include "tests/app/MainWindowKit.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr const char* kLetters = "WOVTAZIP";

class PageSumsTest : public mainkit::MainWindowKit
{
protected:
    void SaveAndOpen(const std::string& name)
    {
        const std::string file = docs() + name;
        SaveCase(file, "");
        boxes.Answer(mrNo);
        Main().OpenCaseFile(file);
        apptest::settle();
        boxes.Clear();
    }
    // A shown amount: "148.761" is 148761; an empty text -1.
    static std::int64_t Amount(const std::string& shown)
    {
        std::string digits;
        for (const char ch : shown)
            if (ch >= '0' && ch <= '9')
                digits += ch;
        return digits.empty() ? -1 : std::stoll(digits);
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
        return label == nullptr ? std::string() : label->Caption();
    }
    // A computed row's figure in column j: -1 when the row is hidden or the cell empty.
    [[nodiscard]] std::int64_t Row(const std::string& caption, const std::string& cell) const
    {
        if (!Visible(caption))
            return -1;
        auto* shown = Control<TCalcLabel>(cell.c_str());
        EXPECT_NE(shown, nullptr) << cell;
        return shown == nullptr ? -1 : Amount(Trim(shown->Caption()));
    }
    [[nodiscard]] std::int64_t Cell(int death, int j, int dataRow) const
    {
        TKolomGrid* g = Grid(("kgOvl" + std::to_string(death) + "Resultaten" + std::to_string(j)).c_str());
        return Amount(Trim(g->Cells(0, dataRow + g->FixedRows())));
    }
    static std::string Sum(int death, int r) { return "Ovl" + std::to_string(death) + "Som" + std::to_string(r); }
    static std::string Branch(int death, int k) { return "Ovl" + std::to_string(death) + "Tak" + std::to_string(k); }

    // Reads column j of the page of that death: every row adds up to the total and is the calculation's figure.
    void CheckColumn(int death, int j)
    {
        const int s = FirstVisibleScenario + j - 1;
        SCOPED_TRACE("scenario " + std::to_string(s) + " (" + Scenarios[s].TestamentLetter.str() + "), death " +
                     std::to_string(death));
        const TScenarioHelft& h = death == 1 ? ScenarioResultaten[s].Ovl1 : ScenarioResultaten[s].Ovl2;
        const auto js = "_" + std::to_string(j);
        const std::int64_t total = Cell(death, j, death == 1 ? 2 : 1);
        ASSERT_EQ(total, h.Erfbelasting.get());
        std::int64_t sum = 0;
        const auto add = [&sum](std::int64_t shown) { sum += shown < 0 ? 0 : shown; };
        const std::int64_t survivor = death == 1 ? Cell(1, j, 1) : -1;
        if (HasSecondParent(Mvars) && death == 1) {
            EXPECT_EQ(survivor, h.ErfbelastingLL.get()) << "Erfbelasting LL";
        }
        add(survivor);
        // The children: their total, and each child's own row or the one per child.
        const std::int64_t children = Row("lbl" + Sum(death, 8), "cl" + Sum(death, 8) + js);
        EXPECT_EQ(std::max<std::int64_t>(children, 0), h.BelastingKinderen.get()) << "Erfbelasting totaal kinderen";
        add(children);
        std::int64_t own = 0;
        bool anyOwn = false;
        for (int k = 0; k < kChildren; ++k) {
            const std::int64_t tax = Row("lbl" + Sum(death, k), "cl" + Sum(death, k) + js);
            anyOwn = anyOwn || tax >= 0;
            own += std::max<std::int64_t>(tax, 0);
        }
        const std::int64_t perChild = Cell(death, j, 0);
        if (anyOwn) {
            EXPECT_EQ(own, children) << "the children's own rows";
            EXPECT_EQ(perChild, -1) << "no one figure per child beside their own rows";
        } else if (children > 0) {
            ASSERT_GE(perChild, 0) << "a tax per child or each child's own";
            const std::string caption = CaptionOf("lbl" + Sum(death, 8));
            const auto open = caption.rfind('(');
            if (open != std::string::npos) {
                EXPECT_EQ(perChild * Amount(caption.substr(open)), children) << caption;
            }
        }
        // The branches and the other grandchildren.
        std::int64_t branches = 0;
        for (int k = 1; k <= kChildren; ++k) {
            const std::int64_t tax = Row("lbl" + Branch(death, k) + "_2", "cl" + Branch(death, k) + "_2" + js);
            EXPECT_EQ(std::max<std::int64_t>(tax, 0), h.TakBelasting[k].get()) << "branch " << k;
            branches += std::max<std::int64_t>(tax, 0);
        }
        add(branches);
        const std::int64_t grandchildren = Row("lbl" + Sum(death, 9), "cl" + Sum(death, 9) + js);
        EXPECT_EQ(std::max<std::int64_t>(grandchildren, 0), h.BelastingKleinkinderen.get() - branches)
            << "Erfbelasting kleinkinderen";
        add(grandchildren);
        // The other acquirers: how many, what each acquires and pays, and together.
        const std::int64_t others = Row("lbl" + Sum(death, 12), "cl" + Sum(death, 12) + js);
        if (others >= 0 && Uitgangssituatie.AantalVerkrijgers > 0) {
            const std::int64_t each = Row("lbl" + Sum(death, 11), "cl" + Sum(death, 11) + js);
            EXPECT_EQ(each * Uitgangssituatie.AantalVerkrijgers, others) << CaptionOf("lbl" + Sum(death, 12));
            EXPECT_GE(Row("lbl" + Sum(death, 10), "cl" + Sum(death, 10) + js), 0) << "what each acquires";
        }
        add(others);
        add(Row("lbl" + Sum(death, 13), "cl" + Sum(death, 13) + js));
        EXPECT_EQ(sum, total) << "the rows add up to the total";
    }

    // Reads every scenario of the page of that death, three at a time with the next arrow.
    void CheckPage(int death)
    {
        ShowPage(death == 1 ? "Scenarios/Eerste ovl" : "Scenarios/Tweede ovl");
        auto* next = Control<QToolButton>(death == 1 ? "esbOvl1VolgendScenario" : "VynSpeedButton2");
        ASSERT_NE(next, nullptr);
        while (true) {
            for (int j = 1; j <= 3; ++j)
                CheckColumn(death, j);
            if (FirstVisibleScenario >= 6)
                break;
            QTest::mouseClick(next, Qt::LeftButton);
            apptest::settle();
        }
        auto* previous = Control<QToolButton>(death == 1 ? "esbOvl1VorigScenario" : "VynSpeedButton1");
        while (FirstVisibleScenario > 1) {
            QTest::mouseClick(previous, Qt::LeftButton);
            apptest::settle();
        }
    }

    static void Parent(int which, const char* name, const char* born, const char* sex)
    {
        Str40[which == 1 ? str40::NaamOuder1 : str40::NaamOuder2] = name;
        Str40[which == 1 ? str40::GebDatumOuder1 : str40::GebDatumOuder2] = born;
        Str40[which == 1 ? str40::GeslachtOuder1 : str40::GeslachtOuder2] = sex;
    }
    // Wilma, with Gert as her partner or alone, Wilma the first to die.
    static void NewCase(bool partner)
    {
        ClearCase();
        Parent(1, "Wilma", "01011946", "v");
        if (partner)
            Parent(2, "Gert", "01011948", "m");
        Str40[str40::Berekeningsdatum] = "01072022";
        Str40[str40::Sterftetafel] = "b";
        Kar1[kar1::Huwelijksregime] = "g";
        Kar1[kar1::WieEerst] = "1";
        Kar1[kar1::RenteSoort] = "e";
    }
};

void Child(int i, const char* name, const char* born, std::int32_t grandchildren, int of = 0)
{
    Kinderen[i].Naam = name;
    Kinderen[i].GebDatum = born;
    Kinderen[i].Kleinkinderen = grandchildren;
    Kinderen[i].ErftVan = of;
}

struct Family
{
    const char* name;
    bool partner;
    void (*children)();
};

const Family kFamilies[] = {
    // Kees died before his parents; his two children take his place at the death where he would have inherited.
    {"een vertegenwoordigde tak", true,
     [] {
         Child(1, "Anna", "01011975", 1);
         Child(2, "Kees (+)", "01011977", 2);
         Child(3, "Lies", "01011979", 0);
     }},
    // Eva is the first to die's child alone: she inherits at the first death only, or at both under Tweetraps.
    {"een kind van een ouder", true,
     [] {
         Child(1, "Dirk", "01011975", 2);
         Child(2, "Eva", "01011978", 1, 1);
     }},
    // Alone and without children: three other acquirers take the estate.
    {"alleen met derde verkrijgers", false, [] { Uitgangssituatie.AantalVerkrijgers = 3; }},
};

struct Legacy
{
    const char* name;
    std::int32_t amount;
    const char* borneBy;
};

const Legacy kLegacies[] = {
    {"geen legaat", 0, ""}, {"legaat tlv nalatenschap", 25000, "n"}, {"legaat tlv kinderen", 25000, "k"}};

} // namespace

// Every letter x no legacy, 'n', 'k' x three families x both deaths.
TEST_F(PageSumsTest, EveryRowAddsUpToTheTotalOfItsDeath)
{
    Start();
    for (const Family& family : kFamilies) {
        for (const Legacy& legacy : kLegacies) {
            SCOPED_TRACE(std::string(family.name) + ", " + legacy.name);
            NewCase(family.partner);
            family.children();
            Bezit[family.partner ? bgGezamenlijk : bgOuder1][bezitrij::LiquideMiddelen].Waarde = 2000000;
            for (int s = 1; s <= kScenarios; ++s) {
                Scenarios[s].TestamentLetter = std::string(1, kLetters[s - 1]);
                Scenarios[s].LegaatKleinkinderenOvl1 = legacy.amount;
                Scenarios[s].LegaatTlvOvl1 = legacy.borneBy;
                Scenarios[s].LegaatKleinkinderenOvl2 = legacy.amount;
                Scenarios[s].LegaatTlvOvl2 = legacy.borneBy;
            }
            SaveAndOpen(std::string("Sommen ") + family.name + " " + legacy.borneBy);
            CheckPage(1);
            if (family.partner)
                CheckPage(2);
            EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() > 0 ? boxes.Texts().front() : std::string());
        }
    }
}

// A child entered without a name keeps rows of its own: "kind 2" stands where the name would.
TEST_F(PageSumsTest, AChildWithoutANameIsCaptionedByItsNumber)
{
    Start();
    NewCase(true);
    Child(1, "Anna", "01011975", 1);
    Child(2, "", "01011977", 3);
    Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = 2000000;
    for (int s = 1; s <= kScenarios; ++s) {
        Scenarios[s].TestamentLetter = std::string(1, kLetters[s - 1]);
        Scenarios[s].LegaatKleinkinderenOvl1 = 25000;
        Scenarios[s].LegaatTlvOvl1 = "k";
    }
    SaveAndOpen("Zonder naam");
    ShowPage("Scenarios/Eerste ovl");
    ASSERT_TRUE(Visible("lbl" + Sum(1, 0)));
    EXPECT_EQ(CaptionOf("lbl" + Sum(1, 0)), "Erfbelasting Anna");
    EXPECT_EQ(CaptionOf("lbl" + Sum(1, 1)), "Erfbelasting kind 2");
}
