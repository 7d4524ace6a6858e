// Grandchildren who take the place of a child who died before its parents: each branch takes the child's share
// at the death where the child would have inherited, each grandchild its own part with its own exemption at the
// grandchild's rate. Each family is a record of its own with a context of its own.
#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/VormVelden.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class RepresentedBranchesTest : public ::testing::Test
{
protected:
    // The grandchild's and the child's tax of the family's case as its calculation computes them.
    static std::int32_t GrandchildTaxOf(Household& h, int death, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.GrandchildTax(death, amount);
    }
    static std::int32_t ChildTaxOf(Household& h, int death, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.ChildTax(death, amount);
    }

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

const char* const kLetterPasses[] = {"WZGOVTAI", "P"};

// A person alone leaving an estate to the children entered.
Household& Alone(Household& h, std::int32_t estate) { return h.asset(bgOuder1, bezitrij::LiquideMiddelen, estate); }

// Every tax of both deaths of every letter, none below zero.
void ExpectNoTaxBelowZero(Household& h)
{
    for (const char* pass : kLetterPasses) {
        h.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            SCOPED_TRACE(h.letter(s));
            for (const TScenarioHelft* half : {&h.first(s), &h.second(s)}) {
                EXPECT_GE(half->BelastingKinderen, 0);
                EXPECT_GE(half->BelastingKleinkinderen, 0);
                EXPECT_GE(half->Erfbelasting, 0);
                EXPECT_GE(half->Schenkbelasting, 0);
            }
        }
    }
}

// Per letter: the first death's children's and grandchildren's tax and both deaths' totals.
struct LetterFigures
{
    std::string letter;
    std::int32_t children1, grandchildren1, tax1, tax2, total;
    bool operator==(const LetterFigures&) const = default;
};

std::vector<LetterFigures> Figures(Household& h)
{
    std::vector<LetterFigures> figures;
    for (const char* pass : kLetterPasses) {
        h.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s)
            figures.push_back({h.letter(s), h.first(s).BelastingKinderen, h.first(s).BelastingKleinkinderen,
                               h.first(s).Erfbelasting, h.second(s).Erfbelasting, h.total(s)});
    }
    return figures;
}

void PrintTo(const LetterFigures& f, std::ostream* os)
{
    *os << f.letter << ": " << f.children1 << " " << f.grandchildren1 << " " << f.tax1 << " " << f.tax2 << " "
        << f.total;
}

} // namespace

// A person alone, 1.000.000, Anna and Bert both died: Anna's one grandchild takes her half, Bert's three his,
// each branch taxed as it is alone; under every letter.
TEST_F(RepresentedBranchesTest, TwoBranchesPayWhatEachPaysAlone)
{
    Household both;
    Alone(both, 1000000).child("Anna (+)", "01011975", 1).child("Bert (+)", "01011977", 3);
    Household annaAlone;
    Alone(annaAlone, 1000000).child("Anna (+)", "01011975", 1).child("Bert", "01011977");
    Household bertAlone;
    Alone(bertAlone, 1000000).child("Anna", "01011975").child("Bert (+)", "01011977", 3);
    for (const char* pass : kLetterPasses) {
        both.letters(pass).calc();
        annaAlone.letters(pass).calc();
        bertAlone.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            SCOPED_TRACE(both.letter(s));
            EXPECT_EQ(both.first(s).BelastingKleinkinderen,
                      annaAlone.first(s).BelastingKleinkinderen + bertAlone.first(s).BelastingKleinkinderen);
            EXPECT_EQ(both.first(s).BelastingKinderen, 0);
        }
    }
    // A couple: the same at the second death, the two-stage will's and the Ik-opa scenario's included.
    Household couple, coupleAnna, coupleBert;
    couple.partner().joint(2000000).child("Anna (+)", "01011975", 1).child("Bert (+)", "01011977", 3);
    coupleAnna.partner().joint(2000000).child("Anna (+)", "01011975", 1).child("Bert", "01011977");
    coupleBert.partner().joint(2000000).child("Anna", "01011975").child("Bert (+)", "01011977", 3);
    for (const char* pass : kLetterPasses) {
        couple.letters(pass).calc();
        coupleAnna.letters(pass).calc();
        coupleBert.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            SCOPED_TRACE(couple.letter(s));
            EXPECT_EQ(couple.second(s).BelastingKleinkinderen,
                      coupleAnna.second(s).BelastingKleinkinderen + coupleBert.second(s).BelastingKleinkinderen);
            EXPECT_EQ(couple.second(s).BelastingKinderen, 0);
            EXPECT_GT(couple.second(s).BelastingKleinkinderen, 0);
        }
    }

    both.letters("W").calc();
    EXPECT_EQ(both.first(1).BelastingKleinkinderen, 235041);
    EXPECT_EQ(GrandchildTaxOf(both, 1, 500000), 148761);
    EXPECT_EQ(3 * GrandchildTaxOf(both, 1, 166666), 86280);
    ExpectNoTaxBelowZero(both);
}

// A grandfather leaves 600.000 to his three children; Carla died before him, leaving a son, who acquires her
// 200.000 and pays what a grandchild acquiring 200.000 pays: 200.000 less the exemption of 21.559 is 178.441;
// 10 % of the first 130.425 and 20 % of the 48.016 above it make 22.645, times 1,8 for a grandchild: 40.761.
TEST_F(RepresentedBranchesTest, GrandsonTakesHisMothersThird)
{
    Household h;
    Alone(h, 600000).child("Anna").child("Bert").child("Carla (+)", "01011978", 1).letters("W").calc();
    EXPECT_EQ(h.first(1).VerkrijgingPerKind, 200000);
    EXPECT_EQ(h.first(1).BelastingKleinkinderen, GrandchildTaxOf(h, 1, 200000));
    EXPECT_EQ(h.first(1).BelastingKleinkinderen, 40761);
    EXPECT_EQ(h.first(1).BelastingKinderen, 2 * ChildTaxOf(h, 1, 200000));
}

// A couple, community of property, parent 1 dies first. A child of parent 2 alone, dead (with a grandchild) or
// alive, changes nothing at parent 1's death; the parents mirrored give the same figures; so do the children
// in another order.
TEST_F(RepresentedBranchesTest, OnlyTheBranchesOfTheOneWhoDiesCount)
{
    const auto family = [](Household& h, const char* anna, std::int32_t grandchildren, bool mirrored,
                           bool reversed) -> Household& {
        h.partner("01011946", "v").joint(600000);
        h.data().Kar1[kar1::WieEerst] = mirrored ? "2" : "1";
        const int other = mirrored ? 1 : 2;
        if (reversed)
            h.child(anna, "01011977", grandchildren, other).child("Dirk", "01011975");
        else
            h.child("Dirk", "01011975").child(anna, "01011977", grandchildren, other);
        return h;
    };
    Household dead, alive, aliveWithGrandchildren, mirror, permuted, twoDead, dirkAlone;
    family(dead, "Anna (+)", 1, false, false);
    family(alive, "Anna", 0, false, false);
    family(aliveWithGrandchildren, "Anna", 2, false, false);
    family(mirror, "Anna (+)", 1, true, false);
    family(permuted, "Anna (+)", 1, false, true);
    family(twoDead, "Anna (+)", 1, false, false).child("Erik (+)", "01011979", 3, 2);
    dirkAlone.partner("01011946", "v").joint(600000).child("Dirk", "01011975");
    // At parent 1's death: Dirk's tax alone, as if Anna and Erik were not there.
    const auto firstDeath = [](Household& h) {
        std::vector<LetterFigures> figures = Figures(h);
        for (LetterFigures& f : figures)
            f.tax2 = f.total = 0;
        return figures;
    };
    const std::vector<LetterFigures> expected = firstDeath(dirkAlone);
    EXPECT_EQ(firstDeath(alive), expected);
    EXPECT_EQ(firstDeath(aliveWithGrandchildren), expected);
    EXPECT_EQ(firstDeath(dead), expected);
    EXPECT_EQ(firstDeath(twoDead), expected);
    for (const LetterFigures& f : expected)
        EXPECT_EQ(f.grandchildren1, 0) << f.letter;
    // Both deaths, parents and children in another order.
    EXPECT_EQ(Figures(mirror), Figures(dead));
    EXPECT_EQ(Figures(permuted), Figures(dead));
    ExpectNoTaxBelowZero(dead);
    ExpectNoTaxBelowZero(twoDead);
}

// The children's claim under W and Z is each heir's share less the tax paid for that heir: Dirk's own, the
// branch's own. The survivor's estate, and with it Dirk's tax at the second death, does not move with the number
// of his dead brother's children.
TEST_F(RepresentedBranchesTest, ClaimIsTheSharesLessTheTaxPaidForEach)
{
    std::int32_t dirkSecond = -1, survivor = -1;
    for (const std::int32_t grandchildren : {1, 3, 5}) {
        SCOPED_TRACE(grandchildren);
        Household h;
        h.partner().joint(2000000).child("Dirk").child("Bert (+)", "01011977", grandchildren).letters("WZ").calc();
        for (int s = 1; s <= 2; ++s) {
            SCOPED_TRACE(h.letter(s));
            const TScenarioHelft& first = h.first(s);
            const std::int32_t branch = grandchildren * GrandchildTaxOf(h, 1, first.VerkrijgingPerKind / grandchildren);
            EXPECT_EQ(first.BelastingKleinkinderen, branch);
            EXPECT_EQ(h.data().Scenarios[s].VorderingKinderen,
                      (first.AandeelPerKind - first.ErfbelastingPerKind) + (first.AandeelPerKind - branch));
        }
        if (dirkSecond >= 0) {
            EXPECT_EQ(h.second(1).ErfbelastingPerKind, dirkSecond);
            EXPECT_EQ(h.data().Scenarios[1].BezitOvl2, survivor);
        }
        dirkSecond = h.second(1).ErfbelastingPerKind;
        survivor = h.data().Scenarios[1].BezitOvl2;
    }
}

// The two-stage testament without a share for the survivor: at the second death Anna acquires 250.000 from each
// parent, two acquisitions with an exemption each; Bert's two grandchildren acquire 125.000 from each, as two
// acquisitions too: 4 x 18.619 beside Anna's 65.290.
TEST_F(RepresentedBranchesTest, TwoStageGivesABranchTwoAcquisitions)
{
    Household h;
    h.partner().joint(1000000).child("Anna").child("Bert (+)", "01011977", 2).letters("T");
    h.data().Scenarios[1].ErfdeelLLTeller = 0;
    h.data().Scenarios[1].ErfdeelLLNoemer = 0;
    h.calc();
    const TScenarioHelft& second = h.second(1);
    EXPECT_EQ(second.BelastingKinderen, 65290);
    EXPECT_EQ(second.BelastingKleinkinderen, 4 * GrandchildTaxOf(h, 2, 125000));
    EXPECT_EQ(second.BelastingKleinkinderen, 74476);
    EXPECT_EQ(second.Erfbelasting, 139766);
}

// Yearly gifts follow who inherits from the giver: parent 1 gives 20.000 a year to Anna for one year before the
// first death; Bert, a child of parent 2 alone who died leaving two grandchildren, receives nothing from parent 1.
TEST_F(RepresentedBranchesTest, GiftsGoToTheBranchesOfTheGiver)
{
    Household h;
    h.partner().joint(1000000).child("Anna").child("Bert (+)", "01011977", 2, 2).letters("W");
    h.data().Str40[str40::Berekeningsdatum] = "01012023";
    h.data().Scenarios[1].JaarSchenkingVoorOvl1 = 20000;
    h.calc();
    EXPECT_EQ(h.first(1).Schenkbelasting, 1432);

    // Both children of the giver: Anna's gift at the child's rate, Bert's grandchildren each on 10.000.
    Household joint;
    joint.partner().joint(1000000).child("Anna").child("Bert (+)", "01011977", 2).letters("W");
    joint.data().Str40[str40::Berekeningsdatum] = "01012023";
    joint.data().Scenarios[1].JaarSchenkingVoorOvl1 = 20000;
    joint.calc();
    EXPECT_EQ(joint.first(1).Schenkbelasting, 1432 + 2778);
}

// A legacy per grandchild borne by the children ("k"): a living child pays on its share less its grandchildren's
// legacies; a represented child's grandchildren are heirs and legatees alike and take its whole share.
TEST_F(RepresentedBranchesTest, GrandchildLegacyBorneByARepresentedChild)
{
    Household h;
    Alone(h, 1000000).child("Anna", "01011975", 2).child("Bert (+)", "01011977", 2).letters("W");
    h.data().Scenarios[1].LegaatKleinkinderenOvl1 = 30000;
    h.data().Scenarios[1].LegaatTlvOvl1 = "k";
    h.calc();
    const TScenarioHelft& first = h.first(1);
    EXPECT_EQ(first.VerkrijgingPerKind, 500000);
    EXPECT_EQ(first.BelastingKinderen, ChildTaxOf(h, 1, 500000 - 2 * 30000));
    EXPECT_EQ(first.BelastingKleinkinderen, 2 * GrandchildTaxOf(h, 1, 30000) + 2 * GrandchildTaxOf(h, 1, 250000));
}

// The testament forms tax a represented child's branch as the scenarios do: form 1 and Z, form 2 and G describe
// the same will at the first death; a widow's Testament total is scenario W's single death.
TEST_F(RepresentedBranchesTest, FormsAndLettersOfTheSameWillAgree)
{
    Household h;
    h.partner().joint(1000000).child("Anna").child("Bert (+)", "01011977", 2).letters("ZG").calc();
    const auto& forms = h.data().VormResultaten;
    EXPECT_EQ(forms[1][1][vvBelastingOvl1], h.first(1).Erfbelasting);
    EXPECT_EQ(forms[1][2][vvBelastingOvl1], h.first(2).Erfbelasting);
    const std::int32_t bert = forms[1][1][KindVeld(vvBelastingKindOvl1, 2)];
    EXPECT_EQ(bert, 2 * GrandchildTaxOf(h, 1, forms[1][1][vvPerKindOvl1] / 2));
    EXPECT_EQ(forms[1][1][KindVeld(vvBelastingKindOvl2, 2)], 2 * GrandchildTaxOf(h, 2, forms[1][1][vvPerKindOvl2] / 2));

    Household widow;
    Alone(widow, 1000000).child("Anna (+)", "01011975", 1).child("Bert (+)", "01011977", 3).letters("W").calc();
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(widow.data().VormResultaten[r][f][vvBelastingOvl1], 235041);
            EXPECT_EQ(widow.data().VormResultaten[r][f][vvBelastingTotaal], widow.total(1));
        }
}

// A legacy per grandchild borne by the estate ("n") beside a represented grandchild's part of the share: both come
// from the same parent, so the grandchild acquires their sum once, with one exemption and one run of the brackets.
// Anna lives with two grandchildren, Bert died leaving two; 30.000 a grandchild at the first death, 20.000 at the
// second; every letter.
TEST_F(RepresentedBranchesTest, ALegacyAndTheShareAreOneAcquisition)
{
    struct Family
    {
        const char* name;
        bool couple;
    };
    for (const Family family : {Family{"alone", false}, Family{"couple", true}}) {
        SCOPED_TRACE(family.name);
        for (const char* pass : kLetterPasses) {
            Household h;
            if (family.couple)
                h.partner().joint(2000000);
            else
                Alone(h, 1000000);
            h.child("Anna", "01011975", 2).child("Bert (+)", "01011977", 2).letters(pass);
            for (int s = 1; s <= kScenarios; ++s) {
                TScenarioRecord& S = h.data().Scenarios[s];
                S.LegaatKleinkinderenOvl1 = 30000;
                S.LegaatTlvOvl1 = "n";
                S.LegaatKleinkinderenOvl2 = family.couple ? 20000 : 0;
                S.LegaatTlvOvl2 = "n";
            }
            h.calc();
            for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
                SCOPED_TRACE(h.letter(s));
                const TScenarioHelft& first = h.first(s);
                // The two-stage will's first death leaves the branch nothing of the share.
                if (first.TakKleinkinderen[2] > 0 && first.TakVerkrijgingKleinkind[2] > 30000) {
                    EXPECT_EQ(first.TakLegaatKleinkind[2], 30000);
                    EXPECT_EQ(first.TakBelastingKleinkind[2], GrandchildTaxOf(h, 1, first.TakVerkrijgingKleinkind[2]));
                    if (h.letter(s) != "P") {
                        EXPECT_EQ(first.TakVerkrijgingKleinkind[2], first.VerkrijgingPerKind / 2 + 30000);
                        // Anna's two grandchildren keep their legacy's own tax beside the branch.
                        EXPECT_EQ(first.BelastingKleinkinderen,
                                  first.TakBelasting[2] + 2 * GrandchildTaxOf(h, 1, 30000));
                    }
                }
                if (!family.couple)
                    continue;
                const TScenarioHelft& second = h.second(s);
                ASSERT_EQ(second.TakKleinkinderen[2], 2);
                EXPECT_EQ(second.TakLegaatKleinkind[2], 20000);
                EXPECT_EQ(second.BelastingKleinkinderen, second.TakBelasting[2] + 2 * GrandchildTaxOf(h, 2, 20000));
                if (h.letter(s) != "T") {
                    EXPECT_EQ(second.TakBelastingKleinkind[2],
                              GrandchildTaxOf(h, 2, second.VerkrijgingPerKind / 2 + 20000));
                }
            }
            ExpectNoTaxBelowZero(h);
        }
    }

    // By hand: alone, 1.000.000 less four legacies of 30.000 leaves 880.000, 440.000 for each child; each of
    // Bert's grandchildren acquires 220.000 and its 30.000: 250.000, taxed as one acquisition.
    Household h;
    Alone(h, 1000000).child("Anna", "01011975", 2).child("Bert (+)", "01011977", 2).letters("W");
    h.data().Scenarios[1].LegaatKleinkinderenOvl1 = 30000;
    h.data().Scenarios[1].LegaatTlvOvl1 = "n";
    h.calc();
    EXPECT_EQ(h.first(1).TakVerkrijgingKleinkind[2], 250000);
    EXPECT_EQ(h.first(1).BelastingKleinkinderen, 2 * GrandchildTaxOf(h, 1, 250000) + 2 * GrandchildTaxOf(h, 1, 30000));
    EXPECT_EQ(h.first(1).BelastingKinderen, ChildTaxOf(h, 1, 440000));
}

// Under W the survivor settles the children's tax in their claim; a represented grandchild pays the part of its
// one tax that falls on its legacy itself, in proportion to what it acquires of each.
TEST_F(RepresentedBranchesTest, TheClaimBearsTheBranchsTaxOnTheShareOnly)
{
    Household h;
    h.partner().joint(2000000).child("Dirk").child("Bert (+)", "01011977", 2).letters("W");
    h.data().Scenarios[1].LegaatKleinkinderenOvl1 = 30000;
    h.data().Scenarios[1].LegaatTlvOvl1 = "n";
    h.calc();
    const TScenarioHelft& first = h.first(1);
    const std::int32_t part = first.VerkrijgingPerKind / 2;
    const std::int32_t whole = part + 30000;
    ASSERT_EQ(first.TakVerkrijgingKleinkind[2], whole);
    const auto onShare =
        static_cast<std::int32_t>(static_cast<long double>(part) / whole * first.TakBelastingKleinkind[2]);
    EXPECT_EQ(h.data().Scenarios[1].VorderingKinderen,
              (first.AandeelPerKind - first.ErfbelastingPerKind) + (first.AandeelPerKind - 2 * onShare));
    EXPECT_LT(2 * onShare, first.TakBelasting[2]);
}
