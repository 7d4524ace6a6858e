// Families that are not a couple with living children: a child who died without children, a couple without
// children, a blended family, a represented child, Ik-opa legacies and debts above the assets. Each case is a
// record of its own with a context of its own; the figures hold under every testament letter.
#include "base/clock.h"
#include "casecalc/ChildHeirs.h"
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

class FamilyShapesTest : public ::testing::Test
{
private:
    ScopedClock m_clock{testsupport::defaultTestMoment()};
};

// The letters of the scenarios in two passes: eight scenarios hold all but one.
const char* const kLetterPasses[] = {"WZGOVTAI", "P"};

// The tax figures a family's calculation shows: per letter the first, the second and both deaths, and per regime
// and form the total.
std::vector<std::int32_t> TaxFigures(Household& h)
{
    std::vector<std::int32_t> figures;
    for (const char* pass : kLetterPasses) {
        h.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            figures.push_back(h.first(s).Erfbelasting);
            figures.push_back(h.second(s).Erfbelasting);
            figures.push_back(h.total(s));
        }
    }
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            figures.push_back(h.data().VormResultaten[r][f][vvBelastingOvl1]);
            figures.push_back(h.data().VormResultaten[r][f][vvBelastingKinderenOvl2]);
        }
    return figures;
}

} // namespace

// A child who died before its parents and has no children of its own leaves nobody to take its place: it is no heir
// and the family's figures are those of the family without it, under every letter and every form.
TEST_F(FamilyShapesTest, DeceasedChildWithoutGrandchildrenIsNoHeir)
{
    struct Family
    {
        const char* name;
        std::function<void(Household&, bool withCarla)> make;
    };
    const auto children = [](Household& h, bool withCarla, int carlaOf) {
        h.child("Anna");
        if (withCarla)
            h.child("Carla (+)", "01011972", 0, carlaOf);
        h.child("Bert", "01011978");
    };
    const Family families[] = {
        {"widow born 1946 with 810.000",
         [&](Household& h, bool c) {
             h.asset(bgOuder1, bezitrij::LiquideMiddelen, 810000);
             children(h, c, 0);
         }},
        {"couple, community of property",
         [&](Household& h, bool c) {
             h.partner().joint(900000).yearsBetween(10);
             children(h, c, 0);
         }},
        {"couple, prenuptial, Carla of the first to die",
         [&](Household& h, bool c) {
             h.partner().regime("h").joint(500000).asset(bgOuder1Prive, bezitrij::LiquideMiddelen, 200000);
             children(h, c, 1);
         }},
        {"couple, Carla of the survivor",
         [&](Household& h, bool c) {
             h.partner().joint(600000).yearsBetween(5);
             children(h, c, 2);
         }},
    };
    for (const Family& family : families) {
        SCOPED_TRACE(family.name);
        Household without;
        family.make(without, false);
        Household with;
        family.make(with, true);
        EXPECT_EQ(TaxFigures(with), TaxFigures(without));
        EXPECT_EQ(with.data().AantalKinderen, 2);
        EXPECT_EQ(with.data().AantalKinderenOvl1, without.data().AantalKinderenOvl1);
        EXPECT_EQ(with.data().AantalKinderenOvl2, without.data().AantalKinderenOvl2);
        EXPECT_EQ(LeftOutChildCount(with.data()), 1);
        EXPECT_EQ(LeftOutChildCount(without.data()), 0);
    }

    // The widow's own figures: two children of 405.000 each.
    Household widow;
    widow.asset(bgOuder1, bezitrij::LiquideMiddelen, 810000).child("Anna").child("Bert").child("Carla (+)").calc();
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(widow.letter(s));
        EXPECT_EQ(widow.first(s).VerkrijgingPerKind, 405000);
        EXPECT_EQ(widow.total(s), 127290);
    }
    for (int f = 1; f <= kForms; ++f) {
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvPerKindOvl1], 405000);
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvBelastingKindOvl1 + 2], 0) << "Carla pays nothing";
        EXPECT_EQ(widow.data().VormResultaten[1][f][vvBelastingOvl1], 127290);
    }
}

// Who is an heir, for the pages and the reports.
TEST_F(FamilyShapesTest, ChildHeirsTellWhoIsLeftOut)
{
    TKindRecord k{};
    EXPECT_FALSE(IsChildHeir(k)) << "no birth date: no child";
    k.GebDatum = "01011975";
    k.Naam = "Anna";
    EXPECT_TRUE(IsChildHeir(k));
    EXPECT_FALSE(IsLeftOutChild(k));
    k.Naam = "Carla (+)";
    EXPECT_TRUE(IsDeceasedChild(k));
    EXPECT_TRUE(IsLeftOutChild(k));
    EXPECT_FALSE(IsChildHeir(k));
    k.Kleinkinderen = 2;
    EXPECT_FALSE(IsLeftOutChild(k)) << "represented by its children";
    EXPECT_TRUE(IsChildHeir(k));
    k.GebDatum = "";
    EXPECT_FALSE(IsLeftOutChild(k));
}

// A couple without children: every letter leaves everything to the partner, who pays the first-death tax on the whole
// share, and carries the rest to the second death, under both regimes, with and without other acquirers.
TEST_F(FamilyShapesTest, CoupleWithoutChildrenLeavesEverythingToThePartner)
{
    struct Couple
    {
        const char* name;
        bool prenuptial;
        std::int32_t others;
        std::int32_t firstDeathTax; // the partner's tax on the whole share
        std::int32_t estateAtSecondDeath;
    };
    const Couple couples[] = {
        // 1.000.000 over the partner exemption of 680.645.
        {"community of property, 2.000.000 joint, one other acquirer", false, 1, 50828, 1949172},
        {"community of property, no other acquirers", false, 0, 50828, 1949172},
        // 500.000 joint and 200.000 private: 700.000 for the partner.
        {"prenuptial agreement, one other acquirer", true, 1, 1935, 1278065},
        {"prenuptial agreement, two other acquirers", true, 2, 1935, 1278065},
    };
    for (const Couple& c : couples) {
        SCOPED_TRACE(c.name);
        Household h;
        h.partner().others(c.others);
        if (c.prenuptial)
            h.regime("h")
                .joint(1000000)
                .asset(bgOuder1Prive, bezitrij::LiquideMiddelen, 200000)
                .asset(bgOuder2Prive, bezitrij::LiquideMiddelen, 80000);
        else
            h.joint(2000000);
        std::int32_t secondDeathTax = -1;
        for (const char* pass : kLetterPasses) {
            h.letters(pass).calc();
            for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
                SCOPED_TRACE(h.letter(s));
                EXPECT_EQ(h.first(s).VerkrijgingLL, h.data().Scenarios[s].ErfenisOvl1);
                EXPECT_EQ(h.first(s).Erfbelasting, c.firstDeathTax);
                EXPECT_EQ(h.data().Scenarios[s].BezitOvl2, c.estateAtSecondDeath);
                if (secondDeathTax < 0)
                    secondDeathTax = h.second(s).Erfbelasting;
                EXPECT_EQ(h.second(s).Erfbelasting, secondDeathTax);
                EXPECT_GT(secondDeathTax, 0);
            }
        }
        for (int f = 1; f <= kForms; ++f)
            EXPECT_EQ(h.data().VormResultaten[c.prenuptial ? 0 : 1][f][vvBelastingOvl1], c.prenuptial ? 0 : 50828)
                << "the forms know only the joint assets and the parents' own groups";
    }
}

// A blended family: the claim of the first to die's child is paid at the second death before the survivor's child
// inherits, in the forms as in scenario W; a claim is never negative; mirrored parents give mirrored results.
TEST_F(FamilyShapesTest, BlendedFamilyPaysTheOtherChildsClaimFirst)
{
    const auto make = [](Household& h, bool mirrored) {
        if (mirrored) {
            h.data().Str40[str40::GebDatumOuder1] = "01011948";
            h.data().Str40[str40::GeslachtOuder1] = "m";
            h.partner("01011946", "v");
            h.data().Kar1[kar1::WieEerst] = "2";
        } else {
            h.partner();
        }
        h.joint(300000).child("Anna", "01011975", 0, mirrored ? 2 : 1).child("Cees", "01011977", 0, mirrored ? 1 : 2);
        h.yearsBetween(0).calc();
    };
    Household h;
    make(h, false);
    const TVormResultaat& legal = h.data().VormResultaten[1][1];
    EXPECT_EQ(legal[vvErfdeelPerErfgenaam], 75000);
    EXPECT_EQ(legal[vvVorderingNominaal], 75000 - legal[vvBelastingKinderenOvl1]);
    EXPECT_EQ(legal[vvPerKindOvl2], 225000) << "Cees inherits what is left after Anna's claim";
    EXPECT_EQ(legal[vvBelastingKinderenOvl2], 27645);
    EXPECT_EQ(h.letter(1), "W");
    EXPECT_EQ(h.second(1).Erfbelasting, legal[vvBelastingKinderenOvl2]) << "as scenario W";
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            EXPECT_GE(h.data().VormResultaten[r][f][vvVorderingNominaal], 0);
            EXPECT_GE(h.data().VormResultaten[r][f][vvPerKindOvl2], 0);
        }

    Household mirror;
    make(mirror, true);
    EXPECT_EQ(TaxFigures(mirror), TaxFigures(h));
}

// A predeceased child represented by its grandchildren counts once, through them, in every letter: at each death
// the children's tax is that of the living children alone.
TEST_F(FamilyShapesTest, RepresentedChildCountsOnce)
{
    Household h;
    h.partner().joint(300000).child("Anna").child("Bert (+)", "01011975", 2).yearsBetween(10);
    for (const char* pass : kLetterPasses) {
        h.letters(pass).calc();
        for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
            SCOPED_TRACE(h.letter(s));
            if (h.letter(s) != "P") {
                EXPECT_EQ(h.first(s).BelastingKinderen, h.first(s).ErfbelastingPerKind);
                EXPECT_EQ(h.second(s).BelastingKinderen, h.second(s).ErfbelastingPerKind);
            }
            EXPECT_GT(h.second(s).BelastingKleinkinderen, 0) << "Bert's grandchildren inherit in his place";
        }
    }
    // The two-stage testament: Anna pays on her own part and her part of the first stage, Bert's grandchildren
    // each on half of each of his, as two acquisitions like Anna's.
    h.letters("T").calc();
    EXPECT_EQ(h.second(1).BelastingKinderen, 8016);
    EXPECT_EQ(h.second(1).BelastingKleinkinderen, 8606);
}

// Ik-opa: the legacies never exceed what the child leaves the grandchildren, nothing is below zero, and a larger
// estate never lowers a tax; for a young and an old child with two and with twenty grandchildren.
TEST_F(FamilyShapesTest, IkOpaLegaciesFitTheShare)
{
    struct Child
    {
        const char* name;
        const char* born;
        std::int32_t grandchildren;
    };
    const Child children[] = {
        {"young child, two grandchildren", "01011995", 2},
        {"young child, twenty grandchildren", "01011995", 20},
        {"old child, two grandchildren", "01011950", 2},
        {"old child, twenty grandchildren", "01011950", 20},
    };
    for (const Child& c : children) {
        SCOPED_TRACE(c.name);
        std::int32_t lastTax = 0, lastPageTax = 0;
        for (std::int32_t estate = 50000; estate <= 2000000; estate += 50000) {
            SCOPED_TRACE(estate);
            Household h;
            h.asset(bgOuder1, bezitrij::LiquideMiddelen, estate).child("Anna", c.born, c.grandchildren).letters("P");
            h.data().Str40[str40::GebDatumKind] = c.born;
            h.data().Getallen[getal::IkOpaAantalKleinkinderen] = c.grandchildren;
            h.data().Getallen[getal::IkOpaBezitGrootouder] = estate;
            h.calc();
            const TScenarioHelft& first = h.first(1);
            const auto& line = h.data().IkOpaRegels[1][1];
            EXPECT_GE(first.IkOpaDeelKind[1], 0);
            EXPECT_LE(static_cast<std::int64_t>(line[ikopa::Vordering]) * c.grandchildren, first.VerkrijgingPerKind);
            EXPECT_LE(line[ikopa::Verkrijging], line[ikopa::Vordering]);
            EXPECT_GE(first.Erfbelasting, lastTax);
            lastTax = first.Erfbelasting;

            const auto& g = h.data().Getallen;
            // The legacies stay within the estate, and the child (its part and its usufruct of the legacies) and
            // the grandchildren (their bare ownership) together acquire the estate.
            EXPECT_LE(g[getal::IkOpaLegatenKleinkinderen], estate);
            const std::int64_t acquired = std::int64_t{g[getal::IkOpaVerkrijgingKind]} +
                                          std::int64_t{c.grandchildren} * g[getal::IkOpaVerkrijgingKleinkind];
            EXPECT_LE(acquired, estate);
            EXPECT_GE(acquired, estate - c.grandchildren);
            EXPECT_GE(g[getal::IkOpaLegaatKleinkind], 0);
            EXPECT_LE(g[getal::IkOpaVerkrijgingKleinkind], g[getal::IkOpaLegaatKleinkind]);
            EXPECT_GE(g[getal::IkOpaBelastingTotaal], lastPageTax);
            lastPageTax = g[getal::IkOpaBelastingTotaal];
        }
    }

    // Eight such children with twenty grandchildren each.
    std::int32_t lastTax = 0;
    for (std::int32_t estate = 400000; estate <= 4000000; estate += 100000) {
        SCOPED_TRACE(estate);
        Household h;
        h.asset(bgOuder1, bezitrij::LiquideMiddelen, estate).letters("P");
        for (int i = 0; i < kChildren; ++i)
            h.child("Kind", "01011975", 20);
        h.calc();
        for (int i = 1; i <= kChildren; ++i)
            EXPECT_GE(h.first(1).IkOpaDeelKind[i], 0);
        EXPECT_GE(h.first(1).Erfbelasting, lastTax);
        lastTax = h.first(1).Erfbelasting;
    }

    // The case of the page: 810.000, the child born 01-05-1970 and its partner 01-06-1968 (usufruct factor 13),
    // two grandchildren. The child's share 151.984 + (810.000 - 455.952) = 506.032 leaves each grandchild 151.984,
    // a legacy grossed up for the usufruct of 151.984 / 22 % = 690.836: two do not fit in 810.000. So each legacy
    // takes half the estate, 405.000, whose bare ownership is worth 405.000 x (100 - 78) / 100 = 89.100, and the
    // child acquires the usufruct of both: 810.000 - 178.200 = 631.800.
    Household page;
    page.partner().joint(810000).child("Anna");
    page.data().Str40[str40::GebDatumKind] = "01051970";
    page.data().Str40[str40::GebDatumPartnerKind] = "01061968";
    page.data().Getallen[getal::IkOpaAantalKleinkinderen] = 2;
    page.data().Getallen[getal::IkOpaBezitGrootouder] = 810000;
    page.calc();
    EXPECT_EQ(page.data().FactorUitvoeringsbesluit, 13);
    EXPECT_EQ(page.data().Getallen[getal::IkOpaVerkrijgingKind], 631800);
    EXPECT_EQ(page.data().Getallen[getal::IkOpaLegaatKleinkind], 405000);
    EXPECT_EQ(page.data().Getallen[getal::IkOpaLegatenKleinkinderen], 810000);
    EXPECT_EQ(page.data().Getallen[getal::IkOpaVerkrijgingKleinkind], 89100);

    // Scenario P: a share of 300.000 and twenty grandchildren, the child 47 (factor 13). What the share leaves
    // above the child's exemption, 13.922 per grandchild, grossed up for the usufruct (63.281 each) does not fit
    // in the share: the legacies take the whole share, 15.000 each, the grandchildren acquire their bare ownership
    // (3.300) and the child the rest of the share, its usufruct: 300.000 - 20 x 3.300.
    Household twenty;
    twenty.asset(bgOuder1, bezitrij::LiquideMiddelen, 300000).child("Anna", "01011975", 20).letters("P").calc();
    EXPECT_EQ(twenty.data().IkOpaRegels[1][1][ikopa::Vordering], 15000);
    EXPECT_EQ(twenty.data().IkOpaRegels[1][1][ikopa::Verkrijging], 3300);
    EXPECT_EQ(twenty.first(1).IkOpaDeelKind[1], 300000 - 20 * 3300);
}

// Debts above the assets: no acquisition, share or percentage below zero and no tax, in every letter and form; claims
// above the survivor's estate leave the heirs nothing rather than less; a survivor who leaves debts passes no second
// stage to tax.
TEST_F(FamilyShapesTest, NothingShownBelowZero)
{
    const auto check = [](Household& h) {
        for (const char* pass : kLetterPasses) {
            h.letters(pass).calc();
            for (int s = 1; s <= static_cast<int>(std::strlen(pass)); ++s) {
                SCOPED_TRACE(h.letter(s));
                for (const TScenarioHelft* half : {&h.first(s), &h.second(s)}) {
                    EXPECT_GE(half->AandeelLL, 0);
                    EXPECT_GE(half->VerkrijgingLL, 0);
                    EXPECT_GE(half->AandeelPerKind, 0);
                    EXPECT_GE(half->VerkrijgingPerKind, 0);
                    EXPECT_GE(half->PercentageBezit, 0);
                    EXPECT_GE(half->Erfbelasting, 0);
                }
                if (h.data().Scenarios[s].BezitOvl2 <= 0) {
                    EXPECT_EQ(h.second(s).Erfbelasting, 0) << "nothing to tax";
                }
            }
        }
        for (int r = 0; r < kRegimes; ++r)
            for (int f = 1; f <= kForms; ++f) {
                SCOPED_TRACE(testing::Message() << "form " << f << " regime " << r);
                const TVormResultaat& v = h.data().VormResultaten[r][f];
                for (const int field : {vvErfdeelPartner, vvPerKindOvl1, vvKinderenOvl2, vvVorderingNominaal,
                                        vvPerKindOvl2, vvErfdeelPerErfgenaam})
                    EXPECT_GE(v[field], 0) << field;
                if (v[vvKinderenOvl2] == 0) {
                    EXPECT_EQ(v[vvBelastingKinderenOvl2], 0);
                }
            }
    };
    {
        SCOPED_TRACE("debts above the assets");
        Household h;
        h.partner().joint(100000).asset(bgGezamenlijk, bezitrij::OverigeSchulden, 1700000).child("Anna").child("Bert");
        check(h);
        for (int s = 1; s <= kScenarios; ++s)
            EXPECT_EQ(h.total(s), 0);
    }
    {
        SCOPED_TRACE("prenuptial agreement, eight children, claims and interest above the estate");
        Household h;
        h.partner().regime("h").joint(600000).yearsBetween(30);
        for (int i = 0; i < kChildren; ++i)
            h.child("Kind");
        check(h);
    }
    {
        SCOPED_TRACE("the survivor's own debts above the estate");
        Household h;
        h.partner().joint(300000).asset(bgOuder2Prive, bezitrij::OverigeSchulden, 700000).child("Anna").child("Bert");
        check(h);
        h.letters("T").calc();
        EXPECT_LT(h.data().Scenarios[1].BezitLLLopend, 0);
        EXPECT_EQ(h.second(1).Erfbelasting, 0);
    }
}
