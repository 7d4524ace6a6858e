// Every euro acquired once where option combinations met: a top-up legacy the children bear beside their own
// grandchildren's legacies, the order of the children, the two-stage testament with a share fraction in a blended
// family, and claim interest beyond what the survivor leaves. Each family is a record of its own with a context of
// its own.
#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class TopUpStagesAndClaims : public ::testing::Test
{
protected:
    static std::int32_t ChildTaxOf(Household& h, int death, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.ChildTax(death, amount);
    }
    static std::int32_t ChildrenAt(Household& h, int death)
    {
        CaseCalc calc{h.data(), h.context()};
        return death == 1 ? calc.ChildrenFirstDeath() : calc.ChildrenSecondDeath();
    }

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

struct Kid
{
    const char* name;
    std::int32_t grandchildren = 0;
    int of = 0; // 0 joint, 1 a child of parent 1 (who dies first) alone, 2 of the survivor alone
};

Household& WithKids(Household& h, const std::vector<Kid>& kids)
{
    for (const Kid& k : kids)
        h.child(k.name, "01011975", k.grandchildren, k.of);
    return h;
}

// The first-death legacy per grandchild, borne by the children, and the top-up: entered, or searched ("t", "v").
void ChildrenBear(Household& h, std::int32_t legacy, std::int32_t topUp, const char* search = "")
{
    for (int s = 1; s <= kScenarios; ++s) {
        TScenarioRecord& S = h.data().Scenarios[s];
        S.LegaatKleinkinderenOvl1 = legacy;
        S.LegaatTlvOvl1 = "k";
        S.AfvullegaatBedrag = topUp;
        S.AfvullegaatOptimalisatie = search;
    }
}

bool Scenario(const Household& h, int s) { return !h.letter(s).empty(); }

} // namespace

// A top-up the children bear comes out of what their shares hold after the legacies their grandchildren receive
// out of them: it never cuts a legacy, never leaves a share below nothing, and each child bears an equal part in
// whole euros, the parts together the top-up exactly. At the first death the survivor, the children and the
// grandchildren together acquire what the first to die leaves, and the survivor never holds more than the couple
// had. The searches keep to the same bound.
TEST_F(TopUpStagesAndClaims, TopUpTheChildrenBearStaysWithinWhatTheirSharesHoldBesideTheirLegacies)
{
    struct Family
    {
        const char* name;
        std::int32_t joint;
        std::vector<Kid> kids;
        std::int32_t legacy;
        std::int32_t topUp;
        const char* search = "";
    };
    const Family families[] = {
        {"one child with a grandchild, a top-up above the child's half", 200000, {{"Anna", 1}}, 1000, 100000},
        {"children with 0 and 3 grandchildren", 600000, {{"Anna", 0}, {"Bert", 3}}, 20000, 250000},
        {"three children, a top-up the three cannot share in whole euros",
         900000,
         {{"Anna", 1}, {"Bert", 1}, {"Carla", 1}},
         5000,
         100000},
        {"no legacies: the top-up is bounded by the children's part alone", 2000000, {{"Anna"}, {"Bert"}}, 0, 1900000},
        {"a represented child beside a child with grandchildren",
         800000,
         {{"Anna", 2}, {"Bert (+)", 2}},
         10000,
         300000},
        {"a child of the first to die alone", 900000, {{"Anna", 2}, {"Carla", 1, 1}}, 15000, 400000},
        {"the tariff search", 600000, {{"Anna", 0}, {"Bert", 3}}, 20000, 0, "t"},
        {"the exemption search, three children", 1500000, {{"Anna", 2}, {"Bert", 0}, {"Carla", 1}}, 10000, 0, "v"},
    };
    for (const Family& f : families)
        for (const char* letters : {"WZGOVTAI", "P"}) {
            SCOPED_TRACE(f.name);
            Household h, none;
            WithKids(h.partner().joint(f.joint).yearsBetween(5), f.kids).letters(letters);
            WithKids(none.partner().joint(f.joint).yearsBetween(5), f.kids).letters(letters);
            ChildrenBear(h, f.legacy, f.topUp, f.search);
            ChildrenBear(none, f.legacy, 0);
            h.calc();
            none.calc();
            const std::int64_t n1 = ChildrenAt(h, 1);
            for (int s = 1; s <= kScenarios; ++s) {
                if (!Scenario(h, s))
                    continue;
                SCOPED_TRACE(h.letter(s));
                const TScenarioRecord& S = h.data().Scenarios[s];
                const TScenarioHelft& h1 = h.first(s);
                const TScenarioHelft& h0 = none.first(s);
                const std::int64_t a = S.AfvulGebruikt;
                const std::int64_t left = std::max(0, S.ErfenisOvl1.get());
                // The survivor, the children and through them the grandchildren acquire what is left, less a euro
                // per share for the division.
                const std::int64_t handedOut = std::int64_t{h1.VerkrijgingLL} + n1 * h1.VerkrijgingPerKind;
                EXPECT_LE(handedOut, left);
                EXPECT_GE(handedOut, left - n1 - 1);
                EXPECT_LE(S.BezitLLNaOvl1, S.BezitOvl1);
                EXPECT_GE(h1.AandeelPerKind, 0);
                EXPECT_GE(h1.VerkrijgingPerKind, 0);
                EXPECT_GE(S.VorderingKinderen, 0);
                for (int i = 1; i <= kChildren; ++i)
                    EXPECT_GE(h1.ErfenisPerKind[i], 0) << i;
                // The top-up cuts no legacy: the grandchildren receive what they receive without one.
                EXPECT_EQ(h1.LegaatKleinkind, h0.LegaatKleinkind);
                EXPECT_EQ(h1.LegatenTlvKinderen, h0.LegatenTlvKinderen);
                if (h.letter(s) == "Z" || h.letter(s) == "T")
                    continue; // no top-up, or one nobody bears (the two-stage testament leaves it out)
                EXPECT_GE(a, 0);
                if (f.topUp > 0) {
                    EXPECT_LE(a, f.topUp);
                    EXPECT_EQ(S.AfvullegaatBedrag, a) << "stored back";
                }
                // Equal parts in whole euros that add up to the top-up.
                EXPECT_EQ(a % n1, 0);
                EXPECT_EQ(n1 * (std::int64_t{h0.AandeelPerKind} - h1.AandeelPerKind), a);
            }
            if (*f.search == '\0')
                continue;
            // What a search finds, entered by hand, is kept as it is and gives the same figures.
            Household entered;
            WithKids(entered.partner().joint(f.joint).yearsBetween(5), f.kids).letters(letters);
            ChildrenBear(entered, f.legacy, 0);
            for (int s = 1; s <= kScenarios; ++s)
                entered.data().Scenarios[s].AfvullegaatBedrag = h.data().Scenarios[s].AfvulGebruikt;
            entered.calc();
            for (int s = 1; s <= kScenarios; ++s) {
                if (!Scenario(h, s) || h.letter(s) == "Z" || h.letter(s) == "T")
                    continue;
                SCOPED_TRACE(testing::Message() << h.letter(s) << " entered by hand");
                EXPECT_EQ(entered.data().Scenarios[s].AfvulGebruikt, h.data().Scenarios[s].AfvulGebruikt);
                EXPECT_EQ(entered.first(s).Erfbelasting, h.first(s).Erfbelasting);
                EXPECT_EQ(entered.total(s), h.total(s));
            }
        }
}

// One child with one grandchild, 200.000 joint: the first to die leaves 100.000, of which the survivor's equal
// share is 50.000 and the child's 50.000. The child's share holds the grandchild's legacy of 1.000 first, so of the
// top-up of 100.000 the child bears 49.000: the survivor acquires 99.000, the grandchild 1.000, the child nothing
// and the survivor holds 199.000 of the 200.000. Without the bound the child bore the whole 100.000 (acquiring
// -50.000) and the survivor held 250.000.
TEST_F(TopUpStagesAndClaims, FixedTopUpBesideALegacyWorkedByHand)
{
    Household h;
    h.partner().joint(200000).child("Anna", "01011975", 1).letters("GA");
    ChildrenBear(h, 1000, 100000);
    h.calc();
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(h.letter(s));
        const TScenarioRecord& S = h.data().Scenarios[s];
        EXPECT_EQ(S.AfvulGebruikt, 49000);
        EXPECT_EQ(S.AfvullegaatBedrag, 49000);
        EXPECT_EQ(h.first(s).VerkrijgingLL, 99000);
        EXPECT_EQ(h.first(s).VerkrijgingPerKind, 1000);
        EXPECT_EQ(h.first(s).LegaatKleinkind, 1000);
        EXPECT_EQ(h.first(s).ErfenisPerKind[1], 0);
        EXPECT_EQ(S.BezitLLNaOvl1, 199000);
    }
}

// The order in which the children are entered changes no figure: not the top-up either search finds beside the
// legacies the children bear, not a tax, not what any child acquires. Every order of three children is tried.
TEST_F(TopUpStagesAndClaims, TheOrderOfTheChildrenChangesNoFigure)
{
    struct Family
    {
        const char* name;
        std::int32_t joint;
        std::vector<Kid> kids;
        std::int32_t legacy;
        const char* search;
    };
    const Family families[] = {
        {"0 and 3 grandchildren, tariff search", 600000, {{"Anna", 0}, {"Bert", 3}, {"Carla", 1}}, 20000, "t"},
        {"0 and 3 grandchildren, exemption search", 600000, {{"Anna", 0}, {"Bert", 3}, {"Carla", 1}}, 20000, "v"},
        {"blended, tariff search", 1200000, {{"Anna", 0}, {"Bert", 3}, {"Carla", 2, 1}}, 25000, "t"},
        {"a represented child, tariff search", 900000, {{"Anna", 0}, {"Bert (+)", 2}, {"Carla", 4}}, 15000, "t"},
    };
    for (const Family& f : families)
        for (const char* letters : {"WZGOVTAI", "P"}) {
            SCOPED_TRACE(f.name);
            std::vector<int> order = {0, 1, 2};
            Household first;
            WithKids(first.partner().joint(f.joint).yearsBetween(10), f.kids).letters(letters);
            ChildrenBear(first, f.legacy, 0, f.search);
            first.calc();
            while (std::next_permutation(order.begin(), order.end())) {
                SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]);
                Household h;
                h.partner().joint(f.joint).yearsBetween(10);
                for (const int k : order)
                    WithKids(h, {f.kids[static_cast<std::size_t>(k)]});
                h.letters(letters);
                ChildrenBear(h, f.legacy, 0, f.search);
                h.calc();
                for (int s = 1; s <= kScenarios; ++s) {
                    if (!Scenario(h, s))
                        continue;
                    SCOPED_TRACE(h.letter(s));
                    const TScenarioRecord& A = first.data().Scenarios[s];
                    const TScenarioRecord& B = h.data().Scenarios[s];
                    EXPECT_EQ(B.AfvulGebruikt, A.AfvulGebruikt);
                    EXPECT_EQ(B.BezitLLNaBelasting, A.BezitLLNaBelasting);
                    EXPECT_EQ(B.VorderingKinderen, A.VorderingKinderen);
                    EXPECT_EQ(B.BezitOvl2, A.BezitOvl2);
                    for (int death = 1; death <= 2; ++death) {
                        SCOPED_TRACE(death);
                        const TScenarioHelft& a = death == 1 ? first.first(s) : first.second(s);
                        const TScenarioHelft& b = death == 1 ? h.first(s) : h.second(s);
                        EXPECT_EQ(b.VerkrijgingLL, a.VerkrijgingLL);
                        EXPECT_EQ(b.VerkrijgingPerKind, a.VerkrijgingPerKind);
                        EXPECT_EQ(b.ErfbelastingLL, a.ErfbelastingLL);
                        EXPECT_EQ(b.BelastingKinderen, a.BelastingKinderen);
                        EXPECT_EQ(b.BelastingKleinkinderen, a.BelastingKleinkinderen);
                        EXPECT_EQ(b.Erfbelasting, a.Erfbelasting);
                        EXPECT_EQ(b.LegaatKleinkind, a.LegaatKleinkind);
                        EXPECT_EQ(b.LegatenTlvKinderen, a.LegatenTlvKinderen);
                        EXPECT_EQ(b.TariefKind, a.TariefKind);
                        EXPECT_EQ(b.BelastbaarKind, a.BelastbaarKind);
                        // Child by child, each child found by its place in the other order.
                        for (int i = 1; i <= 3; ++i) {
                            const int j = order[static_cast<std::size_t>(i - 1)] + 1;
                            EXPECT_EQ(b.ErfenisPerKind[i], a.ErfenisPerKind[j]) << f.kids[j - 1].name;
                            EXPECT_EQ(b.BelastingKind[i], a.BelastingKind[j]) << f.kids[j - 1].name;
                            EXPECT_EQ(b.IkOpaDeelKind[i], a.IkOpaDeelKind[j]) << f.kids[j - 1].name;
                            EXPECT_EQ(b.TakBelasting[i], a.TakBelasting[j]) << f.kids[j - 1].name;
                        }
                    }
                    EXPECT_EQ(h.total(s), first.total(s));
                }
            }
        }
}

// 600.000 joint, Anna without grandchildren and Bert with three legacies of 20.000 he bears: the tariff search stops
// where the child who acquires least no longer pays a higher rate than the survivor, in either order. The first to
// die leaves 300.000, a third of it each for the survivor, Anna and Bert; each child bears 18.441 of a top-up of
// 36.882, and Bert keeps 100.000 - 18.441 - 60.000 = 21.559, his exemption. Before, with Anna entered last the
// search went on to 156.881 and cut Bert's legacies to 7.186.
TEST_F(TopUpStagesAndClaims, TariffSearchBesideLegaciesWorkedByHandInEitherOrder)
{
    for (const bool annaFirst : {true, false}) {
        SCOPED_TRACE(annaFirst ? "Anna first" : "Bert first");
        Household h;
        h.partner().joint(600000);
        if (annaFirst)
            h.child("Anna", "01011975", 0).child("Bert", "01011977", 3);
        else
            h.child("Bert", "01011977", 3).child("Anna", "01011975", 0);
        h.letters("GA");
        ChildrenBear(h, 20000, 0, "t");
        h.calc();
        const int anna = annaFirst ? 1 : 2, bert = annaFirst ? 2 : 1;
        for (int s = 1; s <= 2; ++s) {
            SCOPED_TRACE(h.letter(s));
            EXPECT_EQ(h.data().Scenarios[s].AfvulGebruikt, 36882);
            EXPECT_EQ(h.first(s).ErfenisPerKind[bert], 21559);
            EXPECT_EQ(h.first(s).ErfenisPerKind[anna], 81559);
            EXPECT_EQ(h.first(s).Erfbelasting, 6000); // Anna: 10 % of 81.559 - 21.559
        }
    }
}

// The two-stage testament taxes the same children with and without a share fraction: the first to die's children
// each on the second stage (with the fraction the part of the tax on both stages together that falls on the
// second), the survivor's children each on its own share; a joint child both, a child of one parent alone only
// what comes from that parent. At the second death the stage and the heirs' shares are what the survivor leaves.
TEST_F(TopUpStagesAndClaims, TwoStageTestamentTaxesTheSameChildrenWithAndWithoutAShareFraction)
{
    struct Family
    {
        const char* name;
        std::vector<Kid> kids;
        std::int32_t legacy2 = 0; // per grandchild at the second death, borne by the children
    };
    const Family families[] = {
        {"Anna joint, Carla of the first to die", {{"Anna"}, {"Carla", 0, 1}}},
        {"Anna joint, Dirk of the survivor", {{"Anna"}, {"Dirk", 0, 2}}},
        {"Anna and Bert joint", {{"Anna"}, {"Bert"}}},
        {"Anna joint, Carla of the first to die, Dirk of the survivor", {{"Anna"}, {"Carla", 0, 1}, {"Dirk", 0, 2}}},
        {"Anna joint with two grandchildren bearing 10.000 each, Dirk of the survivor",
         {{"Anna", 2}, {"Dirk", 0, 2}},
         10000},
    };
    for (const Family& f : families)
        for (const bool fraction : {true, false}) {
            SCOPED_TRACE(testing::Message() << f.name << (fraction ? ", fraction 1/2" : ", no fraction"));
            Household h;
            WithKids(h.partner().joint(2000000).yearsBetween(0), f.kids).letters("T");
            TScenarioRecord& S = h.data().Scenarios[1];
            S.ErfdeelLLTeller = fraction ? 1 : 0;
            S.ErfdeelLLNoemer = fraction ? 2 : 0;
            S.LegaatKleinkinderenOvl2 = f.legacy2;
            S.LegaatTlvOvl2 = "k";
            h.calc();
            const TScenarioHelft& h1 = h.first(1);
            const TScenarioHelft& h2 = h.second(1);
            const std::int32_t n1 = ChildrenAt(h, 1);
            const std::int32_t n2 = ChildrenAt(h, 2);
            // The second stage: half the 1.000.000 the first to die leaves with the fraction, all of it without.
            const std::int32_t stage = fraction ? h1.VerkrijgingLL.get() : S.ErfenisOvl1.get();
            EXPECT_EQ(S.BezitOvl2 + stage, S.BezitLLLopend);
            EXPECT_LE(std::int64_t{n2} * h2.VerkrijgingPerKind, S.BezitOvl2);
            const std::int32_t v = stage / n1;
            std::int32_t stageTax = ChildTaxOf(h, 2, v);
            if (fraction) {
                const std::int32_t whole = h1.VerkrijgingPerKind + v;
                stageTax = TruncAmount(static_cast<Ext>(v) / whole * ChildTaxOf(h, 2, whole));
            }
            std::int64_t expected = 0;
            for (int i = 1; i <= static_cast<int>(f.kids.size()); ++i) {
                const Kid& k = f.kids[static_cast<std::size_t>(i - 1)];
                if (k.of != 2)
                    expected += stageTax; // a child of the first to die
                if (k.of != 1) // a child of the survivor, less its grandchildren's legacies
                    expected += ChildTaxOf(h, 2, h2.VerkrijgingPerKind - f.legacy2 * k.grandchildren);
            }
            EXPECT_EQ(h2.BelastingKinderen, expected);
        }
}

// 2.000.000 joint, the first to die leaves 1.000.000 and the survivor half of it; no years between the deaths.
// Anna joint and Dirk a child of the survivor alone: Anna acquired 500.000 at the first death and now its second
// stage of 500.000: on 1.000.000 a child pays 10 % of 130.425 and 20 % of the 848.016 above it (the exemption is
// 21.559), 182.645, of which half falls on the second stage: 91.322. The survivor's own 1.000.000 goes to Anna and
// Dirk, 500.000 each: 10 % of 130.425 and 20 % of 348.016, 82.645 each. Together 91.322 + 2 x 82.645 = 256.612;
// before, Dirk paid a second stage he never takes (347.934). Anna joint and Carla of the first to die alone: Anna
// takes the survivor's whole 1.000.000 (182.645), Anna and Carla each 250.000 of the second stage after 250.000 at
// the first death, 41.322 each: 265.289; before, Carla's stage went untaxed (223.967).
TEST_F(TopUpStagesAndClaims, TwoStageTestamentInABlendedFamilyWorkedByHand)
{
    struct Family
    {
        const char* name;
        std::vector<Kid> kids;
        std::int32_t tax;
    };
    const Family families[] = {
        {"Anna joint, Dirk of the survivor", {{"Anna"}, {"Dirk", 0, 2}}, 256612},
        {"Anna joint, Carla of the first to die", {{"Anna"}, {"Carla", 0, 1}}, 265289},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        Household h;
        WithKids(h.partner().joint(2000000).yearsBetween(0), f.kids).letters("T");
        h.calc();
        EXPECT_EQ(ChildTaxOf(h, 2, 1000000), 182645);
        EXPECT_EQ(ChildTaxOf(h, 2, 500000), 82645);
        EXPECT_EQ(h.second(1).Erfbelasting, f.tax);
    }
}

// The children's claims and their interest are paid out of what the survivor leaves, nothing beyond: the survivor's
// estate never falls below zero, the interest kept is the interest paid, of which only the part above 6 % compound
// is acquired, and however high the claim interest the second death taxes no more than the survivor leaves.
TEST_F(TopUpStagesAndClaims, ClaimInterestIsPaidOutOfWhatTheSurvivorLeavesAndNoMore)
{
    struct Family
    {
        const char* name;
        std::vector<Kid> kids;
    };
    const Family families[] = {
        {"Anna joint, Bert of the first to die", {{"Anna"}, {"Bert", 0, 1}}},
        {"Anna and Bert joint", {{"Anna"}, {"Bert"}}},
        {"Anna and Bert of the first to die alone", {{"Anna", 0, 1}, {"Bert", 0, 1}}},
        {"Anna joint with 2 grandchildren, Bert (+) of the first to die with 2", {{"Anna", 2}, {"Bert (+)", 2, 1}}},
    };
    for (const Family& f : families)
        for (const std::int32_t years : {10, 30})
            for (const char* type : {"e", "s"}) {
                std::int32_t previousPaid = 0;
                for (const Ext rate : {6.0L, 8.0L, 12.0L, 20.0L}) {
                    SCOPED_TRACE(testing::Message() << f.name << ", " << years << " years, " << rate << " % " << type);
                    Household h;
                    WithKids(h.partner().joint(1000000).yearsBetween(years), f.kids).letters("WO");
                    for (int s = 1; s <= 2; ++s) {
                        h.data().Scenarios[s].RentePercVorderingKinderen = rate;
                        h.data().Scenarios[s].RenteSoort = type;
                    }
                    h.calc();
                    const std::int64_t n1 = ChildrenAt(h, 1);
                    const std::int64_t n2 = ChildrenAt(h, 2);
                    for (int s = 1; s <= 2; ++s) {
                        SCOPED_TRACE(h.letter(s));
                        const TScenarioRecord& S = h.data().Scenarios[s];
                        const TScenarioHelft& h2 = h.second(s);
                        // No growth, gifts or savings: what the survivor leaves is its estate after the first death.
                        const std::int64_t left = S.BezitLLNaBelasting;
                        ASSERT_GE(left, S.VorderingKinderen);
                        EXPECT_GE(S.RenteVordering, 0);
                        EXPECT_GE(S.BezitOvl2, 0);
                        EXPECT_EQ(std::int64_t{S.VorderingKinderen} + S.RenteVordering + S.BezitOvl2, left);
                        // The heirs' shares and the claimants' excess interest come out of it.
                        EXPECT_LE(n2 * h2.VerkrijgingPerKind, S.BezitOvl2);
                        EXPECT_LE(n1 * h2.RenteBovenmatigPerKind, S.RenteVordering);
                        EXPECT_LE(h2.Erfbelasting, left);
                        if (s == 1) {
                            // A higher rate never pays less interest.
                            EXPECT_GE(S.RenteVordering, previousPaid);
                            previousPaid = S.RenteVordering;
                        }
                    }
                }
            }
}

// A joint child and a child of the first to die, 1.000.000 joint, "Wettelijke verdeling", 12 % compound over 15
// years: the survivor leaves 968.044 and owes claims of 301.378. The interest due is far above the 666.666 that is
// left beside the claims, so 666.666 is paid. At 6 % compound the claims would have borne 301.378 x (1,06^15 - 1) =
// 420.891, so 245.775 is above it: 122.887 for each claimant, who pays 10 % of 122.887 - 21.559 = 10.132; the
// survivor's estate is 0 and the second death taxes 20.264. Over 30 years the whole 666.666 is interest below 6 %,
// and the second death taxes nothing (before, the estate went to -8.061.217 and the tax to 1.424.950).
TEST_F(TopUpStagesAndClaims, ClaimInterestBeyondTheEstateWorkedByHand)
{
    struct Case
    {
        std::int32_t years;
        std::int32_t excessEach;
        std::int32_t tax;
    };
    for (const Case c : {Case{15, 122887, 20264}, Case{30, 0, 0}}) {
        SCOPED_TRACE(c.years);
        Household h;
        h.partner().joint(1000000).child("Anna").child("Bert", "01011977", 0, 1).yearsBetween(c.years).letters("W");
        h.data().Scenarios[1].RentePercVorderingKinderen = 12.0L;
        h.data().Scenarios[1].RenteSoort = "s";
        h.calc();
        const TScenarioRecord& S = h.data().Scenarios[1];
        EXPECT_EQ(S.BezitLLNaBelasting, 968044);
        EXPECT_EQ(S.VorderingKinderen, 301378);
        EXPECT_EQ(S.RenteVordering, 666666);
        EXPECT_EQ(S.BezitOvl2, 0);
        EXPECT_EQ(h.second(1).RenteBovenmatigPerKind, c.excessEach);
        EXPECT_EQ(h.second(1).Erfbelasting, c.tax);
    }
}
