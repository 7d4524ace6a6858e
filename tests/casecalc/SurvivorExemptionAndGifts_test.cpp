// The partner exemption after a pension's imputation keeps its minimum wherever it is read; a debt that grows never
// passes for growth of what the survivor owns; a grandchild's Ik-opa part and its legacy are one acquisition; the
// raised one-time gift exemption is for a child within the age bounds, in place of the yearly one.
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "tests/casecalc/Household.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class SurvivorExemption : public CaseTest
{};

// Five joint children, 2 000 000 joint, equal shares with the top-up searched up to the partner's exemption, and a
// survivor whose pension of 250 000 a year imputes more than the whole exemption: the minimum is what is left.
Household& FiveChildrenAndAPension(Household& h)
{
    h.partner().joint(2000000).letters("G");
    for (const char* name : {"Anna", "Bert", "Carla", "Dirk", "Eva"})
        h.child(name);
    h.data().OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = 250000;
    h.data().Scenarios[1].AfvullegaatOptimalisatie = "v";
    return h;
}

TEST_F(SurvivorExemption, TheSearchThePageAndTheTaxShareTheMinimumAfterImputation)
{
    Household h;
    FiveChildrenAndAPension(h).calc();
    TMvarsData& d = h.data();
    CaseCalc{d, h.context()}.PartnerExemptionsAfterImputation();
    const std::int32_t minimum = d.GeindexeerdeBedragen[giPartnerMinOvl1];
    ASSERT_EQ(minimum, 175837);
    ASSERT_GT(d.OuderWaarden[ouder::Ouder2][ouderwaarde::Imputatie], d.GeindexeerdeBedragen[giPartnerOvl1]);

    // The page, the function the report prints and the tax of the first death read one exemption.
    EXPECT_EQ(d.OuderWaarden[ouder::Ouder2][ouderwaarde::VrijstellingNaImputatie], minimum);
    EXPECT_EQ(PartnerExemptionAfterImputation(d, ouder::Ouder2), minimum);
    EXPECT_EQ(h.first(1).VrijstellingLL, minimum);
    // The search fills the survivor's acquisition up to it, as far as the children keep their own exemption.
    EXPECT_EQ(d.Scenarios[1].AfvulGebruikt, 11005);
    EXPECT_EQ(h.first(1).Erfbelasting, 78055);
    EXPECT_LE(h.first(1).VerkrijgingLL, minimum);
    EXPECT_GE(h.first(1).VerkrijgingPerKind, d.GeindexeerdeBedragen[giKindOvl1]);

    // The amount the search found, entered by hand, gives the same first death.
    Household entered;
    FiveChildrenAndAPension(entered);
    entered.data().Scenarios[1].AfvullegaatOptimalisatie = "";
    entered.data().Scenarios[1].AfvullegaatBedrag = 11005;
    entered.calc();
    EXPECT_EQ(entered.first(1).Erfbelasting, h.first(1).Erfbelasting);
    EXPECT_EQ(entered.first(1).VerkrijgingLL, h.first(1).VerkrijgingLL);
}

// Without a pension the exemption is whole; with one that imputes part of it the remainder lies between the minimum
// and the exemption, the same figure wherever it is read.
TEST_F(SurvivorExemption, ARemainderAboveTheMinimumIsTheExemptionLessTheImputation)
{
    for (const std::int32_t pension : {0, 20000, 60000}) {
        SCOPED_TRACE(pension);
        Household h;
        FiveChildrenAndAPension(h);
        h.data().OuderWaarden[ouder::Ouder2][ouderwaarde::PensioenLijfrente] = pension;
        h.calc();
        TMvarsData& d = h.data();
        CaseCalc{d, h.context()}.PartnerExemptionsAfterImputation();
        const std::int32_t exemption = d.GeindexeerdeBedragen[giPartnerOvl1];
        const std::int32_t imputed = d.OuderWaarden[ouder::Ouder2][ouderwaarde::Imputatie];
        EXPECT_EQ(d.OuderWaarden[ouder::Ouder2][ouderwaarde::VrijstellingNaImputatie], exemption - imputed);
        EXPECT_EQ(h.first(1).VrijstellingLL, exemption - imputed);
        EXPECT_GT(exemption - imputed, d.GeindexeerdeBedragen[giPartnerMinOvl1]);
        EXPECT_EQ(pension == 0, imputed == 0);
    }
}

} // namespace

namespace {

class SurvivorGrowth : public CaseTest
{};

void Debt(Household& h, int group, std::int32_t value, Ext growth)
{
    h.data().Bezit[group][bezitrij::OverigeSchulden].Waarde = value;
    h.data().Bezit[group][bezitrij::OverigeSchulden].Groei = growth;
}

void Cash(Household& h, int group, std::int32_t value, Ext growth)
{
    h.asset(group, bezitrij::LiquideMiddelen, value);
    h.data().Bezit[group][bezitrij::LiquideMiddelen].Groei = growth;
}

// Prenuptial, ten years between the deaths, one child: parent 1 dies first owning only a debt of 200 000 that grows
// 5 % a year; parent 2 owns 100 000 and 150 000 always private, neither growing.
Household& DebtOfTheFirstToDie(Household& h, Ext debtGrowth)
{
    h.partner().regime("h").yearsBetween(10).child("Anna");
    Debt(h, bgOuder1, 200000, debtGrowth);
    Cash(h, bgOuder2, 100000, 0);
    Cash(h, bgOuder2Prive, 150000, 0);
    return h;
}

// The debt is settled out of the first to die's estate: whatever it grows, nothing the survivor owns grows, and the
// survivor leaves at the second death what it has now.
TEST_F(SurvivorGrowth, ADebtThatLeavesWithTheFirstToDieGrowsNothingTheSurvivorOwns)
{
    Household growing;
    DebtOfTheFirstToDie(growing, 5).calc();
    Household level;
    DebtOfTheFirstToDie(level, 0).calc();
    EXPECT_EQ(growing.data().GemWaardeOntwikkelingPerc, 0.0L);
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(growing.letter(s));
        EXPECT_EQ(growing.data().Scenarios[s].BezitOvl2, 250000);
        EXPECT_EQ(growing.second(s).Erfbelasting, 32645);
        EXPECT_EQ(growing.total(s), level.total(s));
        EXPECT_EQ(growing.second(s).Groei, 0);
    }
}

// The rate is that of the rows the scenarios count, the private groups included; an estate of nothing or less has
// none, so a growing debt is never read as growth; the survivor's own debts do count.
TEST_F(SurvivorGrowth, TheRateIsOfTheRowsTheScenariosCount)
{
    struct Case
    {
        const char* name;
        void (*build)(Household&);
        Ext rate;
    };
    const Case cases[] = {
        {"joint assets 100 000 at 5 % below a joint debt of 300 000",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 100000, 5);
             Debt(h, bgGezamenlijk, 300000, 0);
         },
         0.0L},
        {"a debt of 300 000 growing 5 % above joint assets of 100 000",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 100000, 0);
             Debt(h, bgGezamenlijk, 300000, 5);
         },
         0.0L},
        {"the survivor's private 100 000 at 4 % beside 100 000 joint at 0 %",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 100000, 0);
             Cash(h, bgOuder2Prive, 100000, 4);
         },
         2.0L},
        {"the first to die's private 100 000 at 4 % beside 100 000 joint at 0 %",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 100000, 0);
             Cash(h, bgOuder1Prive, 100000, 4);
         },
         2.0L},
        {"the first to die's private debt of 50 000 at 10 % beside 200 000 joint at 3 %",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 200000, 3);
             Debt(h, bgOuder1Prive, 50000, 10);
         },
         3.0L},
        {"the survivor's private debt of 100 000 at 0 % beside 300 000 joint at 2 %",
         [](Household& h) {
             Cash(h, bgGezamenlijk, 300000, 2);
             Debt(h, bgOuder2Prive, 100000, 0);
         },
         3.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Household h;
        h.partner().yearsBetween(10).child("Anna");
        c.build(h);
        h.calc();
        EXPECT_EQ(h.data().GemWaardeOntwikkelingPerc, c.rate);
        // Without a rate nothing grows between the deaths, whatever the survivor holds.
        for (int s = 1; s <= 8 && c.rate == 0; ++s)
            EXPECT_EQ(h.second(s).Groei, 0) << h.letter(s);
    }

    // A survivor's asset grows alike in its own group under a prenuptial agreement and in its private group.
    Household own;
    own.partner().regime("h").yearsBetween(10).child("Anna");
    Cash(own, bgOuder2, 100000, 4);
    Cash(own, bgOuder1, 100000, 0);
    own.calc();
    Household always;
    always.partner().regime("h").yearsBetween(10).child("Anna");
    Cash(always, bgOuder2Prive, 100000, 4);
    Cash(always, bgOuder1, 100000, 0);
    always.calc();
    EXPECT_EQ(own.data().GemWaardeOntwikkelingPerc, 2.0L);
    EXPECT_EQ(always.data().GemWaardeOntwikkelingPerc, own.data().GemWaardeOntwikkelingPerc);
    for (int s = 1; s <= kScenarios; ++s)
        EXPECT_EQ(always.total(s), own.total(s)) << own.letter(s);
}

} // namespace

namespace {

class IkOpaLegacies : public CaseTest
{};

// Kees with 2 grandchildren, Lies with none and Mark with 3 under the Ik-opa testament, with a legacy of 25 000 to
// each grandchild borne by the estate.
Household& IkOpaFamily(Household& h, std::int32_t legacy)
{
    h.letters("P").child("Kees", "01011975", 2).child("Lies", "01011977", 0).child("Mark", "01011979", 3);
    h.data().Scenarios[1].LegaatKleinkinderenOvl1 = legacy;
    h.data().Scenarios[1].LegaatTlvOvl1 = "n";
    return h;
}

// A grandchild's Ik-opa part and its legacy come from one estate: one acquisition, one exemption, in its line. At
// the death the children, the grandchildren and the legacies together take what is left.
TEST_F(IkOpaLegacies, AGrandchildsPartAndLegacyAreOneAcquisitionWithOneExemption)
{
    struct Case
    {
        const char* name;
        bool partner;
        // By hand for the widow: Kees's two take 68 750 + 25 000 each, (93 750 - 21 559) x 10 % x 1.8 = 12 994;
        // Mark's three 45 833 + 25 000, (70 833 - 21 559) x 10 % = 4 927, x 1.8 = 8 868; 2 x 12 994 + 3 x 8 868.
        std::int32_t grandchildrenTax; // -1: not checked by figure
    };
    for (const Case& c :
         {Case{"a widow with 2 000 000", false, 52592}, Case{"a couple with 4 000 000 joint", true, -1}}) {
        SCOPED_TRACE(c.name);
        Household h;
        if (c.partner)
            h.partner();
        IkOpaFamily(h, 25000).joint(c.partner ? 4000000 : 0);
        if (!c.partner)
            h.asset(bgOuder1, bezitrij::LiquideMiddelen, 2000000);
        h.calc();
        const TScenarioHelft& H = h.first(1);
        const auto& lines = h.data().IkOpaRegels[1];
        const std::int32_t exemption = h.data().GeindexeerdeBedragen[giKindOvl1];
        std::int64_t handedOut = 0, linesTax = 0;
        std::int32_t grandchildren = 0;
        for (int i = 1; i <= 3; ++i) {
            const std::int32_t g = h.data().Kinderen[i].Kleinkinderen;
            grandchildren += g;
            handedOut += H.IkOpaDeelKind[i];
            if (g == 0) {
                EXPECT_EQ(H.IkOpaDeelKind[i], H.VerkrijgingPerKind);
                continue;
            }
            // Each grandchild's part is what its parent's share gives up for it.
            const std::int32_t part = (H.VerkrijgingPerKind - H.IkOpaDeelKind[i]) / g;
            EXPECT_EQ(static_cast<std::int64_t>(part) * g, H.VerkrijgingPerKind - H.IkOpaDeelKind[i]);
            EXPECT_EQ(lines[i][ikopa::Verkrijging], part + 25000) << i;
            EXPECT_EQ(lines[i][ikopa::Vrijstelling], exemption) << i;
            EXPECT_EQ(lines[i][ikopa::Belastbaar], std::max(0, lines[i][ikopa::Verkrijging] - exemption)) << i;
            EXPECT_EQ(lines[i][ikopa::Totaal], g * lines[i][ikopa::Belasting]) << i;
            handedOut += static_cast<std::int64_t>(part) * g;
            linesTax += lines[i][ikopa::Totaal];
        }
        // Nothing is taxed beside the lines: the legacies are in them.
        EXPECT_EQ(lines[0][ikopa::Totaal], linesTax);
        EXPECT_EQ(H.BelastingKleinkinderen, linesTax);
        if (c.grandchildrenTax >= 0) {
            EXPECT_EQ(H.BelastingKleinkinderen, c.grandchildrenTax);
        }
        // The children and grandchildren take the shares, the legacies come out of the estate beside them.
        EXPECT_EQ(handedOut, 3LL * H.VerkrijgingPerKind);
        const std::int64_t estate = c.partner ? 2000000 - H.VerkrijgingLL : 2000000;
        EXPECT_LE(handedOut + 25000LL * grandchildren, estate);
        EXPECT_GE(handedOut + 25000LL * grandchildren, estate - 3);
    }
}

} // namespace

namespace {

class OneTimeGift : public CaseTest
{};

struct GiftCase
{
    const char* name;
    std::vector<const char*> born; // the children, all joint
    const char* kind; // "e" raised, "w" own home
    std::int32_t once;
    std::int32_t yearly = 0; // before the first death, a year on
    std::int32_t tax = 0; // gift tax before the first death
};

std::int32_t GiftTax(const GiftCase& c)
{
    Household h;
    h.partner().joint(1000000).letters("W");
    for (const char* born : c.born)
        h.child("Kind", born);
    TScenarioRecord& S = h.data().Scenarios[1];
    S.EenmaligeSchenking = c.once;
    S.EenmaligeSchenkingVrijstelling = c.kind;
    S.JaarSchenkingVoorOvl1 = c.yearly;
    // A yearly gift needs a year before the first death: the calculation date a year on.
    if (c.yearly > 0)
        h.data().Str40[str40::Berekeningsdatum] = "01012023";
    h.calc();
    // The ages the cases name, at the calculation date.
    for (int i = 1; i <= static_cast<int>(c.born.size()); ++i)
        EXPECT_EQ(h.data().Kinderen[i].LeeftijdOvl1,
                  (c.yearly > 0 ? 2022 : 2021) - std::stoi(std::string(c.born[i - 1]).substr(4)));
    EXPECT_EQ(h.first(1).TotaalEenmalig, c.once * static_cast<std::int32_t>(c.born.size()));
    return h.first(1).Schenkbelasting;
}

// The raised exemption is for a child of 18 to 40 at the gift (the year's bounds), in place of that year's yearly
// exemption; another child has the yearly exemption for both gifts of the year. The year's amounts: yearly 5 677,
// raised 27 231, own home 106 671.
TEST_F(OneTimeGift, TheRaisedExemptionIsForAChildWithinTheAgeBoundsInPlaceOfTheYearly)
{
    const GiftCase cases[] = {
        // (27 231 - 5 677) x 10 % = 2 155 for each of the two.
        {"children of 47 and 45", {"01061974", "01061976"}, "e", 27231, 0, 4310},
        // The yearly gift of 5 677 and the one-time 27 231 in one year, one exemption of 27 231: 5 677 x 10 %.
        {"a child of 30 with the yearly gift in the same year", {"01061992"}, "e", 27231, 5677, 567},
        {"a child of 30", {"01061991"}, "e", 27231, 0, 0},
        {"a child of 18", {"01062003"}, "e", 27231, 0, 0},
        {"a child of 39", {"01061982"}, "e", 27231, 0, 0},
        {"a child of 40", {"01061981"}, "e", 27231, 0, 2155},
        {"a child of 17", {"01062004"}, "e", 27231, 0, 2155},
        // 32 908 less the yearly exemption: (32 908 - 5 677) x 10 % = 2 723.
        {"a child of 45 with the yearly gift in the same year", {"01061976"}, "e", 27231, 5677, 2723},
        {"the own home to a child of 30", {"01061991"}, "w", 106671, 0, 0},
        // (106 671 - 5 677) x 10 % = 10 099.
        {"the own home to a child of 45", {"01061976"}, "w", 106671, 0, 10099},
        {"children of 30 and 45", {"01061991", "01061976"}, "e", 27231, 0, 2155},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GiftTax(c), c.tax);
    }
    // A family's gift tax is that of each child alone.
    const GiftCase both{"", {"01061991", "01061976"}, "e", 27231, 5677};
    std::int32_t apart = 0;
    for (const char* born : both.born)
        apart += GiftTax({"", {born}, "e", 27231, 5677});
    EXPECT_EQ(GiftTax(both), apart);
}

} // namespace
