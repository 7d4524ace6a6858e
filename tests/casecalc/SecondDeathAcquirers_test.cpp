// The second death child by child: in a blended family a child of the first to die alone acquires there only its
// claim's interest above 6 %, a joint child its share of the survivor's estate beside it; under the two-stage
// testament without children of the survivor a represented branch's grandchildren still acquire the second stage.
// Each family is a record of its own with a context of its own.
#include "base/clock.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalc.h"
#include "casecalc/ZulCalc.h"

#include "tests/casecalc/Household.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class SecondDeathAcquirers : public ::testing::Test
{
protected:
    static std::int32_t ChildTaxOf(Household& h, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.ChildTax(2, amount);
    }
    static std::int32_t GrandchildTaxOf(Household& h, std::int32_t amount)
    {
        CaseCalc calc{h.data(), h.context()};
        const ScopedCaseTaxYear year(calc);
        return calc.GrandchildTax(2, amount);
    }
    static void ClaimRate(Household& h, Ext rate, const char* type)
    {
        for (int s = 1; s <= kScenarios; ++s) {
            h.data().Scenarios[s].RentePercVorderingKinderen = rate;
            h.data().Scenarios[s].RenteSoort = type;
        }
    }

private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

struct Kid
{
    const char* name;
    int of; // 0 joint, 1 a child of parent 1 (who dies first) alone, 2 of the survivor alone
    std::int32_t grandchildren = 0;
};

struct Family
{
    const char* name;
    std::vector<Kid> kids;
    std::int32_t legacy = 0; // per grandchild at the second death, borne by the children
};

Household& Blended(Household& h)
{
    return h.partner().joint(2000000).child("Anna").child("Bert", "01011977", 0, 1).yearsBetween(10).letters("WO");
}

const Family kFamilies[] = {
    {"Anna joint, Bert of the first to die", {{"Anna", 0}, {"Bert", 1}}},
    {"Anna joint, Carl of the survivor", {{"Anna", 0}, {"Carl", 2}}},
    {"Anna joint, Bert (+) of the first to die with 2 grandchildren", {{"Anna", 0}, {"Bert (+)", 1, 2}}},
    {"Anna and Bert of the first to die alone", {{"Anna", 1}, {"Bert", 1}}},
    {"Anna and Bert joint, 2 grandchildren each bearing 50.000", {{"Anna", 0, 2}, {"Bert", 0, 2}}, 50000},
    {"Anna joint with 2 grandchildren bearing 50.000, Bert of the first to die", {{"Anna", 0, 2}, {"Bert", 1}}, 50000},
};

// At every claim rate, simple or compound, W and O tax each child at the second death on what it acquires there:
// an heir of the survivor its share (less its grandchildren's legacies), a claimant its part of the interest above
// 6 %, a joint child both; a represented child's grandchildren each their part at the grandchild's rate. Raising
// the claim interest never drops the children's tax to nothing, and the survivor's estate is handed out once.
TEST_F(SecondDeathAcquirers, EachChildIsTaxedOnWhatItAcquiresAtTheSecondDeath)
{
    for (const Family& f : kFamilies) {
        Household h;
        h.partner().joint(2000000).yearsBetween(10).letters("WO");
        for (const Kid& k : f.kids)
            h.child(k.name, "01011975", k.grandchildren, k.of);
        for (int s = 1; s <= kScenarios; ++s) {
            h.data().Scenarios[s].LegaatKleinkinderenOvl2 = f.legacy;
            h.data().Scenarios[s].LegaatTlvOvl2 = f.legacy > 0 ? "k" : "";
        }
        for (const char* type : {"e", "s"}) {
            for (int tenths = 0; tenths <= 120; tenths += 5) {
                ClaimRate(h, tenths / 10.0L, type);
                h.calc();
                for (int s = 1; s <= 2; ++s) {
                    SCOPED_TRACE(std::string(f.name) + ", " + h.letter(s) + " " + type + " " +
                                 std::to_string(tenths / 10.0));
                    const TScenarioHelft& two = h.second(s);
                    const TScenarioRecord& S = h.data().Scenarios[s];
                    const std::int32_t heirs = h.data().Uitgangssituatie.KinderenOvl2;
                    const std::int32_t share = heirs > 0 ? two.VerkrijgingPerKind.get() : 0;
                    const std::int32_t excess = two.RenteBovenmatigPerKind;
                    EXPECT_TRUE(excess == 0 || tenths > 60) << "interest above 6 % at a rate not above it";
                    // What is left at the second death goes to the survivor's heirs, a euro per heir at most lost
                    // to the division.
                    if (heirs > 0) {
                        const std::int32_t left = std::max(0, S.BezitOvl2.get());
                        EXPECT_LE(std::int64_t{share} * heirs, left);
                        EXPECT_GT(std::int64_t{share} * heirs, left - heirs);
                    }
                    std::int64_t children = 0, branches = 0;
                    for (int i = 1; i <= static_cast<int>(f.kids.size()); ++i) {
                        const Kid& k = f.kids[static_cast<std::size_t>(i - 1)];
                        const bool represented = std::string(k.name).find('+') != std::string::npos;
                        const bool heir = heirs > 0 && k.of != 1;
                        const bool claimant = k.of != 2;
                        // A living heir's grandchildren receive their legacies out of its share.
                        const std::int32_t given =
                            k.grandchildren > 0 ? std::min(f.legacy, share / k.grandchildren) : 0;
                        const std::int32_t legacies = heir && !represented ? given * k.grandchildren : 0;
                        const std::int32_t acquired = (heir ? share - legacies : 0) + (claimant ? excess : 0);
                        if (represented) {
                            const std::int32_t g = k.grandchildren;
                            if (acquired <= 0)
                                continue;
                            EXPECT_EQ(two.TakKleinkinderen[i], g);
                            EXPECT_EQ(two.TakVerkrijgingKleinkind[i], acquired / g);
                            EXPECT_EQ(two.TakBelastingKleinkind[i], GrandchildTaxOf(h, acquired / g));
                            branches += two.TakBelasting[i];
                            continue;
                        }
                        if (!heir && excess <= 0)
                            continue;
                        const std::int32_t tax = ChildTaxOf(h, acquired);
                        if (two.LegaatTlvKinderen != 0) {
                            EXPECT_EQ(two.ErfenisPerKind[i], acquired) << k.name;
                            EXPECT_EQ(two.BelastingKind[i], tax) << k.name;
                        } else {
                            EXPECT_EQ(two.ErfbelastingPerKind, tax) << k.name;
                        }
                        children += tax;
                    }
                    EXPECT_EQ(two.BelastingKinderen, children);
                    EXPECT_LE(branches, two.BelastingKleinkinderen);
                    EXPECT_EQ(two.Erfbelasting, two.BelastingKinderen + two.BelastingKleinkinderen +
                                                    (heirs > 0 ? 0 : std::max(0, S.BezitOvl2.get())));
                    // Raising the claim interest never drops the children's tax to nothing.
                    if (children + branches > 0) {
                        EXPECT_GT(two.Erfbelasting, 0);
                    }
                }
            }
        }
    }
}

// Anna joint, Bert a child of parent 1 (who dies first) alone, 2.000.000 joint, 10 years between the deaths,
// claims at compound interest: at 8 % W used to tax nobody at the second death. Worked by hand (2022, child
// exemption 21.559, bracket 130.425 at 10 %, 20 % above): the claims of 568.044 grow by 658.320 at 8 % against
// 449.236 at 6 %, so each of the two claimants acquires 209.084 / 2 = 104.542 of excess interest. Anna acquires
// 675.014 + 104.542 = 779.556: 13.042 + 20 % of 627.572 = 138.556; Bert 104.542: 10 % of 82.983 = 8.298.
TEST_F(SecondDeathAcquirers, BlendedFamilyFigures)
{
    struct Case
    {
        Ext rate;
        std::int32_t share, excess, anna, bert, total;
    };
    const Case cases[] = {
        {8.0L, 675014, 104542, 138556, 8298, 146854},
        // At 6 % there is no excess: Anna alone inherits, taxed on 884.098 as before.
        {6.0L, 884098, 0, 159464, 0, 159464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.rate)));
        Household h;
        Blended(h);
        ClaimRate(h, c.rate, "s");
        h.calc();
        const TScenarioHelft& two = h.second(1); // W
        EXPECT_EQ(h.data().Scenarios[1].VorderingKinderen, 568044);
        EXPECT_EQ(two.VerkrijgingPerKind, c.share);
        EXPECT_EQ(two.RenteBovenmatigPerKind, c.excess);
        EXPECT_EQ(two.Erfbelasting, c.total);
        if (c.excess > 0) {
            EXPECT_EQ(two.BelastingKind[1], c.anna);
            EXPECT_EQ(two.BelastingKind[2], c.bert);
        } else {
            EXPECT_EQ(two.ErfbelastingPerKind, c.anna);
        }
    }
}

// "Anna (+)", a child of parent 1 alone with 2 grandchildren, beside Bert, also of parent 1 alone: the survivor
// has no child, and under T each branch acquires its part of the second stage at the second death. The
// represented branch pays what Bert pays on the same acquisitions, each grandchild on its own half at the
// grandchild's rate; with the share fraction only the part of the tax on both stages that falls on the second.
// Worked by hand with the share fraction 1/2: the first death leaves 1.000.000, the survivor takes 500.000 and each
// child 250.000 (Anna's grandchildren 125.000 each); the second stage is 250.000 a child, 125.000 a grandchild. A
// grandchild acquires 250.000 of both stages: 228.441 taxable after 21.559; 10 % of 130.425 = 13.042 and 20 % of
// 98.016 = 19.603, 32.645, times 1,8 at the grandchild's rate = 58.761; half of it falls on the second stage,
// 29.380 a grandchild, 58.760 for the branch.
TEST_F(SecondDeathAcquirers, RepresentedBranchPaysTheSecondStageAsALivingChild)
{
    struct Case
    {
        const char* name;
        std::int32_t numerator, denominator;
        std::int32_t others;
    };
    const Case cases[] = {
        {"share fraction 1/2, estate to the State", 1, 2, 0},
        {"share fraction 1/2, two other acquirers", 1, 2, 2},
        {"without a share fraction", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Household h;
        h.partner().joint(2000000).child("Anna (+)", "01011975", 2, 1).child("Bert", "01011977", 0, 1);
        h.yearsBetween(10).others(c.others).letters("T");
        h.data().Scenarios[1].ErfdeelLLTeller = c.numerator;
        h.data().Scenarios[1].ErfdeelLLNoemer = c.denominator;
        h.calc();
        const TScenarioHelft& one = h.first(1);
        const TScenarioHelft& two = h.second(1);
        const TScenarioRecord& S = h.data().Scenarios[1];
        ASSERT_EQ(h.data().Uitgangssituatie.KinderenOvl2, 0);
        // The second stage: what the survivor took over at the first death, half to each child.
        const std::int32_t stage = c.numerator > 0 ? one.VerkrijgingLL.get() : S.ErfenisOvl1.get();
        ASSERT_GT(stage, 0);
        const std::int32_t v = stage / 2;
        // Bert, living: the part of his tax on both stages that falls on the second.
        const std::int32_t first = c.numerator > 0 ? one.VerkrijgingPerKind.get() : 0;
        const std::int32_t bert = c.numerator > 0
                                      ? TruncAmount(static_cast<Ext>(v) / (first + v) * ChildTaxOf(h, first + v))
                                      : ChildTaxOf(h, v);
        EXPECT_EQ(two.BelastingKinderen, bert);
        // Anna's grandchildren: each half of each stage, at the grandchild's rate.
        const std::int32_t each =
            c.numerator > 0
                ? TruncAmount(static_cast<Ext>(v / 2) / (first / 2 + v / 2) * GrandchildTaxOf(h, first / 2 + v / 2))
                : GrandchildTaxOf(h, v / 2);
        EXPECT_EQ(two.TakKleinkinderen[1], 2);
        EXPECT_EQ(two.TakVerkrijgingKleinkind[1], v / 2);
        EXPECT_EQ(two.TakBelastingKleinkind[1], each);
        EXPECT_EQ(two.TakBelasting[1], 2 * each);
        EXPECT_EQ(two.BelastingKleinkinderen, 2 * each);
        // The survivor's own estate goes to the State or the other acquirers, the stage beside it.
        const std::int32_t rest =
            c.others > 0 ? two.Erfbelasting - two.BelastingKinderen - two.BelastingKleinkinderen : S.BezitOvl2.get();
        EXPECT_EQ(two.Erfbelasting, rest + two.BelastingKinderen + two.BelastingKleinkinderen);
        EXPECT_EQ(S.BezitOvl2, S.BezitLLLopend - stage);
        if (c.numerator > 0) {
            EXPECT_EQ(two.TakBelasting[1], 58760);
        }
    }
}

} // namespace
