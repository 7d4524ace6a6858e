// Every euro of an estate is acquired once: at each death the partner, the children, the grandchildren, the
// legatees and the other acquirers together receive what the one who dies leaves, under every letter; nobody is
// taxed on nothing; the same family entered two ways gives the same figures.
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/VormVelden.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Kid
{
    const char* name;
    int of; // 0 joint, 1 or 2 a child of that parent only
    std::int32_t grandchildren;
    const char* born = "01011975";
};

struct Family
{
    const char* name;
    bool partner = true;
    const char* regime = "g";
    const char* firstToDie = "1";
    std::int32_t joint = 0; // cash, group 1
    std::int32_t own1 = 0, own2 = 0; // cash of parent 1 and 2 (groups 2 and 3)
    std::int32_t debts1 = 0; // parent 1's debts
    std::vector<Kid> kids = {};
    std::int32_t others = 0;
    std::int32_t legacy = 0; // per grandchild at the first death
    const char* charge = "n";
    const char* letters = "WZGOVTAI";
};

class EstateAcquiredOnce : public CalcTest
{
protected:
    void build(const Family& f)
    {
        ClearCaseRecord(data);
        InitRecordDefaults(data);
        data.Str40[str40::NaamOuder1] = "Ouder";
        data.Str40[str40::GebDatumOuder1] = "01011946";
        data.Str40[str40::GeslachtOuder1] = "v";
        if (f.partner) {
            data.Str40[str40::NaamOuder2] = "Partner";
            data.Str40[str40::GebDatumOuder2] = "01011948";
            data.Str40[str40::GeslachtOuder2] = "m";
        }
        data.Str40[str40::Berekeningsdatum] = "01012022";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::Huwelijksregime] = f.regime;
        data.Kar1[kar1::WieEerst] = f.firstToDie;
        data.Kar1[kar1::AfvulOptimalisatie] = "n";
        data.Kar1[kar1::RenteSoort] = "e";
        int i = 1;
        for (const Kid& k : f.kids) {
            data.Kinderen[i].Naam = k.name;
            data.Kinderen[i].GebDatum = k.born;
            data.Kinderen[i].Kleinkinderen = k.grandchildren;
            data.Kinderen[i].ErftVan = k.of;
            ++i;
        }
        data.Bezit[bgGezamenlijk][bezitrij::LiquideMiddelen].Waarde = f.joint;
        data.Bezit[bgOuder1][bezitrij::LiquideMiddelen].Waarde = f.own1;
        data.Bezit[bgOuder2][bezitrij::LiquideMiddelen].Waarde = f.own2;
        data.Bezit[bgOuder1][bezitrij::OverigeSchulden].Waarde = f.debts1;
        data.Uitgangssituatie.AantalVerkrijgers = f.others;
        const std::string letters = f.letters;
        for (int s = 1; s <= kScenarios; ++s) {
            TScenarioRecord& S = data.Scenarios[s];
            S = TScenarioRecord{};
            S.TestamentLetter = s <= static_cast<int>(letters.size()) ? letters.substr(s - 1, 1).c_str() : "";
            S.RentePercVorderingKinderen = 6.0L;
            S.RenteSoort = "e";
            S.LegaatKleinkinderenOvl1 = f.legacy;
            S.LegaatTlvOvl1 = f.charge;
        }
    }
    void compute()
    {
        calc.RecalcCase(ClaimRates::Derive);
        calc.CalcScenarios();
    }
    const TScenarioHelft& h1(int s) { return data.ScenarioResultaten[s].Ovl1; }
    const TScenarioHelft& h2(int s) { return data.ScenarioResultaten[s].Ovl2; }
    std::string letter(int s) { return std::string(data.Scenarios[s].TestamentLetter.view()); }

    // What the first death hands out: partner, children (what each acquires before its grandchildren's Ik-opa
    // legacies, which come out of it), the legacies the estate pays and the other acquirers of a person alone.
    std::int64_t handedOut(int s)
    {
        const TScenarioRecord& S = data.Scenarios[s];
        const std::int64_t n1 = calc.ChildrenFirstDeath();
        std::int64_t sum = std::int64_t{h1(s).VerkrijgingLL} + n1 * h1(s).VerkrijgingPerKind;
        if (!(S.LegaatTlvOvl1 == "k"))
            sum += std::int64_t{FirstDeathLegacyPerGrandchild(data, S)} * calc.GrandchildCount(0);
        if (n1 == 0 && !calc.HasSecondParent() && data.Uitgangssituatie.AantalVerkrijgers > 0)
            sum = std::max<std::int64_t>(0, S.ErfenisOvl1); // the other acquirers take what is left
        return sum;
    }
};

// At every death of every family each letter hands out what the one who dies leaves (less at most a euro per
// share for the truncation of the division), the legacies stay within it, nobody is taxed on nothing and no shown
// amount is below zero.
TEST_F(EstateAcquiredOnce, EveryLetterHandsOutWhatIsLeftAndTaxesNobodyOnNothing)
{
    const std::vector<Family> families = {
        {.name = "couple, one child with two grandchildren, legacies of 50 000 borne by the estate",
         .joint = 1000000,
         .kids = {{"Anna", 0, 2}},
         .legacy = 50000},
        {.name = "couple, two children, four legacies of 50 000 above the 100 000 the first to die leaves",
         .joint = 200000,
         .kids = {{"Anna", 0, 2}, {"Bert", 0, 2}},
         .legacy = 50000},
        {.name = "prenuptial, parent 2 owns nothing and dies first: legacies of nothing",
         .regime = "h",
         .firstToDie = "2",
         .own1 = 400000,
         .kids = {{"Anna", 0, 2}},
         .legacy = 50000},
        {.name = "blended family, three children, no legacies",
         .joint = 900000,
         .kids = {{"Anna", 1, 1}, {"Joost", 0, 0}, {"Cees", 2, 3}}},
        {.name = "insolvent first to die",
         .regime = "h",
         .own1 = 100000,
         .own2 = 300000,
         .debts1 = 250000,
         .kids = {{"Anna", 0, 1}, {"Bert", 0, 0}}},
        {.name = "a person alone with children and legacies",
         .partner = false,
         .own1 = 810000,
         .kids = {{"Anna", 0, 2}, {"Bert", 0, 0}},
         .legacy = 30000},
        {.name = "a person alone without children, two other acquirers",
         .partner = false,
         .own1 = 1000000,
         .others = 2},
        {.name = "a widow with more debts than assets",
         .partner = false,
         .own1 = 810000,
         .debts1 = 1000000,
         .kids = {{"Anna", 0, 2}}},
    };
    for (const Family& family : families)
        for (const char* letters : {"WZGOVTAI", "P"}) {
            Family f = family;
            f.letters = letters;
            SCOPED_TRACE(f.name);
            build(f);
            compute();
            for (int s = 1; s <= kScenarios; ++s) {
                SCOPED_TRACE(letter(s));
                const TScenarioRecord& S = data.Scenarios[s];
                const TScenarioHelft& h = h1(s);
                const std::int64_t left = std::max<std::int32_t>(0, S.ErfenisOvl1);
                const std::int64_t n1 = calc.ChildrenFirstDeath();
                // With the partner taking all but what the children need, one euro per child and one more may be lost
                // to truncation, never gained.
                EXPECT_LE(handedOut(s), left);
                EXPECT_GE(handedOut(s), left - n1 - 1);
                EXPECT_LE(std::int64_t{FirstDeathLegacyPerGrandchild(data, S)} * calc.GrandchildCount(0), left);
                if (letter(s) == "P")
                    for (int i = 1; i <= kChildren; ++i) {
                        if (!calc.IsHeirAtFirstDeath(i)) {
                            EXPECT_EQ(h.IkOpaDeelKind[i], 0) << i;
                            continue;
                        }
                        // The child and its grandchildren together acquire the child's share; a grandchild's
                        // acquisition holds the legacy the estate leaves it beside its part.
                        const auto& line = data.IkOpaRegels[s][i];
                        const std::int64_t part = line[ikopa::Verkrijging] - calc.EstateLegacyPerGrandchild(S);
                        EXPECT_EQ(h.IkOpaDeelKind[i] + calc.GrandchildCount(i) * part, h.VerkrijgingPerKind) << i;
                        EXPECT_LE(std::int64_t{calc.GrandchildCount(i)} * line[ikopa::Vordering], h.VerkrijgingPerKind);
                    }
                // Nobody is taxed on nothing.
                if (h.VerkrijgingLL == 0) {
                    EXPECT_EQ(h.ErfbelastingLL, 0);
                }
                if (FirstDeathLegacyPerGrandchild(data, S) <= 0 && letter(s) != "P") {
                    EXPECT_EQ(h.BelastingKleinkinderen, 0);
                }
                if (left == 0) {
                    EXPECT_EQ(h.Erfbelasting, 0);
                }
                // The shown amounts stop at zero.
                for (const std::int32_t amount : {S.ErfdeelLL.get(), h.VorderingKorting.get(), h.IkVaderBedrag.get(),
                                                  h.VerkrijgingLL.get(), h.VerkrijgingPerKind.get()})
                    EXPECT_GE(amount, 0);
                for (int i = 1; i <= kChildren; ++i)
                    EXPECT_GE(h.IkOpaDeelKind[i], 0) << i;
                // The second death hands the survivor's estate to the survivor's children, each an equal part.
                const std::int32_t n2 = calc.ChildrenSecondDeath();
                if (calc.HasSecondParent() && n2 > 0 && S.BezitOvl2 > 0) {
                    EXPECT_LE(std::int64_t{n2} * h2(s).VerkrijgingPerKind, S.BezitOvl2);
                    EXPECT_GE(std::int64_t{n2} * h2(s).VerkrijgingPerKind, S.BezitOvl2 - n2);
                }
            }
        }
}

// An estate with more debts than assets leaves nothing, whatever the will: the debts stay with that estate, every
// letter hands out nothing at the first death, and the survivor keeps its own part, the same under every letter, so
// that the second death is the same too. The same holds where the first to die has no children to leave to.
TEST_F(EstateAcquiredOnce, AnInsolventFirstToDieLeavesTheSurvivorItsOwnPartUnderEveryLetter)
{
    struct Insolvent
    {
        Family family;
        std::int32_t survivorOwn; // what the survivor owns at the first death
        std::int32_t secondDeathTax; // the tax at the survivor's death, the same under every letter
    };
    const std::vector<Insolvent> families = {
        // Parent 1 owns 100 000 and owes 250 000: she leaves -150 000; the partner keeps his 300 000, which Anna
        // and Bert share at his death: Trunc((150 000 - 21 559) x 10 %) = 12 844 each.
        {{.name = "prenuptial, 100 000 against 250 000 of debts",
          .regime = "h",
          .own1 = 100000,
          .own2 = 300000,
          .debts1 = 250000,
          .kids = {{"Anna", 0, 1}, {"Bert", 0, 0}}},
         300000,
         2 * 12844},
        // Community: 400 000 against 500 000 of debts leaves each half -50 000; the survivor keeps the debts of
        // its own half and none of the other's, and leaves nothing.
        {{.name = "community, debts above the joint assets",
          .joint = 400000,
          .debts1 = 500000,
          .kids = {{"Anna", 0, 0}}},
         -50000,
         0},
        // Without children: the survivor keeps its 300 000, which the two other acquirers share at its death:
        // Trunc(130 425 x 30 % + (147 726 - 130 425) x 40 %) = 46 047 each.
        {{.name = "prenuptial, no children", .regime = "h", .own2 = 300000, .debts1 = 100000, .others = 2},
         300000,
         2 * 46047},
    };
    for (const Insolvent& c : families)
        for (const char* letters : {"WZOTGVIP", "A"}) {
            Family f = c.family;
            f.letters = letters;
            SCOPED_TRACE(f.name);
            build(f);
            compute();
            const std::int32_t secondDeathTax = h2(1).Erfbelasting;
            for (int s = 1; s <= static_cast<int>(std::string(letters).size()); ++s) {
                SCOPED_TRACE(letter(s));
                const TScenarioRecord& S = data.Scenarios[s];
                EXPECT_LT(S.ErfenisOvl1, 0);
                EXPECT_EQ(h1(s).VerkrijgingLL, 0);
                EXPECT_EQ(h1(s).VerkrijgingPerKind, 0);
                EXPECT_EQ(h1(s).Erfbelasting, 0);
                EXPECT_EQ(S.BezitLLNaOvl1, c.survivorOwn);
                EXPECT_EQ(S.BezitLLNaBelasting, c.survivorOwn);
                EXPECT_EQ(h2(s).Erfbelasting, secondDeathTax);
                if (c.secondDeathTax != 0) {
                    EXPECT_EQ(h2(s).Erfbelasting, c.secondDeathTax);
                }
            }
        }
}

// Legacies per grandchild borne by the estate at the first death: counted once under Z, O and I, their tax kept
// under P and beside a represented child, and cut to what the first to die leaves.
TEST_F(EstateAcquiredOnce, GrandchildrensLegaciesAtTheFirstDeath)
{
    // Community, 1 000 000 joint, Anna with two grandchildren of 50 000 each: the first to die leaves 500 000,
    // the partner and Anna share the 400 000 the legacies leave.
    build({.name = "", .joint = 1000000, .kids = {{"Anna", 0, 2}}, .legacy = 50000, .letters = "ZOIP"});
    compute();
    // Each grandchild: Trunc((50 000 - 21 559) x 10 % x 1.8) = 5 119; both 10 238.
    constexpr std::int32_t legacyTax = 10238;
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(letter(s));
        EXPECT_EQ(data.Scenarios[s].ErfenisOvl1, 500000);
        if (letter(s) != "P") {
            EXPECT_EQ(h1(s).VerkrijgingLL + h1(s).VerkrijgingPerKind, 400000);
        }
        EXPECT_EQ(h1(s).BelastingKleinkind, legacyTax / 2);
    }
    // Under P each grandchild's legacy and its Ik-opa part are one acquisition, taxed in its line alone.
    const std::int32_t ikOpaTax = data.IkOpaRegels[4][0][ikopa::Totaal];
    EXPECT_EQ(h1(4).BelastingKleinkinderen, ikOpaTax);
    EXPECT_EQ(data.IkOpaRegels[4][1][ikopa::Totaal],
              2 * calc.GrandchildTax(1, data.IkOpaRegels[4][1][ikopa::Verkrijging]));

    // A represented child: its grandchildren take its share, the legacies of the others' grandchildren stay taxed.
    build(
        {.name = "", .joint = 1000000, .kids = {{"Anna", 0, 2}, {"Bert (+)", 0, 1}}, .legacy = 50000, .letters = "G"});
    compute();
    // The legacies: 3 x 50 000 out of 500 000, G shares the 350 000 left in three: 116 666 each; Bert's
    // grandchild acquires his 116 666 and its own legacy from the same grandparent, one acquisition.
    EXPECT_EQ(h1(1).VerkrijgingPerKind, 116666);
    const std::int32_t representedTax = calc.GrandchildTax(1, 116666 + 50000);
    EXPECT_EQ(h1(1).BelastingKleinkinderen, representedTax + 2 * 5119);

    // Four legacies of 50 000 on the 100 000 the first to die leaves: cut to 25 000 each.
    build({.name = "", .joint = 200000, .kids = {{"Anna", 0, 2}, {"Bert", 0, 2}}, .legacy = 50000, .letters = "WG"});
    compute();
    EXPECT_EQ(FirstDeathLegacyPerGrandchild(data, data.Scenarios[1]), 25000);
    EXPECT_EQ(data.Scenarios[1].ErfdeelLL, 0);
    EXPECT_EQ(h1(2).VerkrijgingLL, 0);
    EXPECT_EQ(h1(1).BelastingKleinkind, calc.GrandchildTax(1, 25000));
    // The survivor keeps its own half.
    EXPECT_EQ(data.Scenarios[1].BezitLLNaOvl1, 100000);

    // A first to die who leaves nothing leaves no legacies and nothing to tax.
    build({.name = "",
           .regime = "h",
           .firstToDie = "2",
           .own1 = 400000,
           .kids = {{"Anna", 0, 2}},
           .legacy = 50000,
           .letters = "WI"});
    compute();
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(letter(s));
        EXPECT_EQ(h1(s).BelastingKleinkinderen, 0);
        EXPECT_EQ(h1(s).VerkrijgingPerKind, 0);
        EXPECT_EQ(h1(s).Erfbelasting, 0);
    }
}

// A person alone without children leaves the estate to the other acquirers, taxed as the couple whose partner
// owns nothing and dies first leaves it at the second death: 2 x 186 047 = 372 094 on 1 000 000.
TEST_F(EstateAcquiredOnce, APersonAloneEqualsTheCoupleWhosePartnerOwnsNothing)
{
    build({.name = "", .partner = false, .own1 = 1000000, .others = 2, .letters = "WZGOVTAI"});
    compute();
    std::vector<std::int32_t> alone;
    for (int s = 1; s <= kScenarios; ++s)
        alone.push_back(data.ScenarioResultaten[s].Ovl2.TotaalBeideOverlijdens);
    build({.name = "", .regime = "h", .firstToDie = "2", .own1 = 1000000, .others = 2, .letters = "WZGOVTAI"});
    compute();
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(letter(s));
        EXPECT_EQ(alone[s - 1], 372094);
        EXPECT_EQ(h2(s).TotaalBeideOverlijdens, alone[s - 1]);
    }
}

// The two-stage testament: the first to die's child acquires the second stage at the survivor's death, whether or
// not the survivor has children of its own. Community, 1 000 000 joint, T without a share for the survivor:
// Anna's second stage is 500 000, tax Trunc(13 042.5 + (478 441 - 130 425) x 20 %) = 82 645.
TEST_F(EstateAcquiredOnce, TheSecondStageIsTaxedWithoutChildrenOfTheSurvivor)
{
    for (const int of : {0, 1}) {
        SCOPED_TRACE(of);
        build({.name = "", .joint = 1000000, .kids = {{"Anna", of, 0}}, .letters = "T"});
        data.Scenarios[1].ErfdeelLLTeller = 0;
        data.Scenarios[1].ErfdeelLLNoemer = 0;
        compute();
        // A joint Anna also inherits the survivor's own 500 000.
        EXPECT_EQ(h2(1).BelastingKinderen, of == 0 ? 2 * 82645 : 82645);
    }
    // With a share for the survivor the second stage is what the survivor took over.
    build({.name = "", .joint = 1000000, .kids = {{"Anna", 1, 0}}, .letters = "T"});
    compute();
    EXPECT_GT(h2(1).BelastingKinderen, 0);
}

// The scenarios take the estate the Bezit page totals: rows 1 to 3 value the business for information only.
TEST_F(EstateAcquiredOnce, BusinessInformationRowsChangeNoScenarioFigure)
{
    build({.name = "", .joint = 1000000, .kids = {{"Anna", 0, 1}, {"Bert", 1, 0}}});
    data.Bezit[bgGezamenlijk][bezitrij::GeconserveerdeWaardeOV].Waarde = 200000;
    compute();
    EXPECT_EQ(data.Uitgangssituatie.HuidigBezit, 1200000);
    EXPECT_EQ(data.Scenarios[1].ErfenisOvl1, 600000);
    const auto before = std::make_unique<TMvarsData>(data);
    data.Bezit[bgGezamenlijk][bezitrij::LiquidatiewaardeOV].Waarde = 80000;
    data.Bezit[bgOuder1][bezitrij::GoingconcernwaardeOV].Waarde = 300000;
    data.Bezit[bgOuder2][bezitrij::AandeelOV].Waarde = 50000;
    compute();
    EXPECT_EQ(data.Uitgangssituatie.HuidigBezit, 1200000);
    for (int s = 1; s <= kScenarios; ++s) {
        SCOPED_TRACE(letter(s));
        const TScenarioResultaat& a = before->ScenarioResultaten[s];
        const TScenarioResultaat& b = data.ScenarioResultaten[s];
        EXPECT_EQ(data.Scenarios[s].ErfenisOvl1, before->Scenarios[s].ErfenisOvl1);
        EXPECT_EQ(b.Ovl1.Erfbelasting, a.Ovl1.Erfbelasting);
        EXPECT_EQ(b.Ovl2.Erfbelasting, a.Ovl2.Erfbelasting);
        EXPECT_EQ(b.Ovl2.TotaalBeideOverlijdens, a.Ovl2.TotaalBeideOverlijdens);
        EXPECT_EQ(b.Ovl2.PercentageHuidigBezit, a.Ovl2.PercentageHuidigBezit);
    }
}

// Ik-opa on the Testament page: the child and the grandchildren together acquire the estate. Where the legacies,
// grossed up for the child's usufruct, fit in the estate the split stands; where they do not (a young child), the
// legacies take the whole estate and the child acquires their usufruct.
TEST_F(EstateAcquiredOnce, IkOpaAcquisitionsAddUpToTheEstate)
{
    struct Case
    {
        const char* name;
        const char* childBorn;
        const char* partnerBorn;
        std::int32_t estate, grandchildren, factor, child, perGrandchild, legacy, totalTax;
    };
    const Case cases[] = {
        // Usufruct age 47 - 5 = 42, factor 13: the child's part 151 984 + 810 000 - 455 952 = 506 032 leaves each
        // grandchild 151 984, grossed up Trunc(151 984 / 22 x 100) = 690 836: both do not fit in 810 000. Each
        // legacy takes 405 000, its bare ownership Trunc(405 000 x 22 %) = 89 100, the child the usufruct
        // 810 000 - 178 200 = 631 800. Child: 13 042 + Trunc(479 816 x 20 %) = 109 005; a grandchild:
        // Trunc(6 754 x 1.8) = 12 157, both 24 314; total 133 319 (was 88 123 on 572 904 of the 810 000).
        {"worked case, child born 1970", "01071970", "01011975", 810000, 2, 13, 631800, 89100, 405000, 133319},
        // The child alone at 71, factor 7: legacies of Trunc(151 984 / 58 x 100) = 262 041 each fit in 1 000 000;
        // the child acquires its part 696 032 (outright 475 918 and the usufruct), each grandchild 151 984.
        {"old child: the split fits", "01011950", "", 1000000, 2, 7, 696032, 151984, 262041, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearCaseRecord(data);
        InitRecordDefaults(data);
        data.Str40[str40::Berekeningsdatum] = "01072022";
        data.Str40[str40::GebDatumKind] = c.childBorn;
        data.Str40[str40::GebDatumPartnerKind] = c.partnerBorn;
        data.Getallen[getal::IkOpaAantalKleinkinderen] = c.grandchildren;
        data.Getallen[getal::IkOpaBezitGrootouder] = c.estate;
        calc.CalcIkOpa();
        const auto& g = data.Getallen;
        EXPECT_EQ(data.FactorUitvoeringsbesluit, c.factor);
        EXPECT_EQ(g[getal::IkOpaVerkrijgingKind], c.child);
        EXPECT_EQ(g[getal::IkOpaVerkrijgingKleinkind], c.perGrandchild);
        EXPECT_EQ(g[getal::IkOpaLegaatKleinkind], c.legacy);
        EXPECT_LE(g[getal::IkOpaLegatenKleinkinderen], c.estate);
        const std::int64_t acquired = std::int64_t{g[getal::IkOpaVerkrijgingKind]} +
                                      std::int64_t{c.grandchildren} * g[getal::IkOpaVerkrijgingKleinkind];
        EXPECT_LE(acquired, c.estate);
        EXPECT_GE(acquired, c.estate - c.grandchildren);
        if (c.totalTax != 0) {
            EXPECT_EQ(g[getal::IkOpaBelastingTotaal], c.totalTax);
        }
    }
}

// Claim interest above 6 % in a blended family (forms 3 and 4) goes to the children who hold the claim. Community,
// 600 000 joint, Anna parent 1's, Joost joint, Cees parent 2's, parent 1 first, 8 % compound over 10 years.
TEST_F(EstateAcquiredOnce, ExcessClaimInterestGoesToWhomItIsOwed)
{
    build({.name = "", .joint = 600000, .kids = {{"Anna", 1, 0}, {"Joost", 0, 0}, {"Cees", 2, 0}}});
    data.Kar1[kar1::RenteSoort] = "s";
    data.RentePercVordering = 8.0L;
    data.Getallen[getal::JarenTussenIngevoerd] = 10;
    calc.RecalcCase(ClaimRates::Derive);
    const TVormResultaat& v = data.VormResultaten[1][3];
    const std::int32_t excess = v[vvBovenmatigeRente];
    const std::int32_t each = excess / 2; // Anna's and Joost's claims
    const std::int32_t anna = v[KindVeld(vvBelastingKindOvl2, 1)];
    const std::int32_t joost = v[KindVeld(vvBelastingKindOvl2, 2)];
    const std::int32_t cees = v[KindVeld(vvBelastingKindOvl2, 3)];
    std::int32_t marginal = 0;
    EXPECT_EQ(anna, calc.ChildTaxForm(0, 0, each, false, marginal));
    EXPECT_EQ(joost, calc.ChildTaxForm(0, 0, v[vvPerKindOvl2] + each, false, marginal));
    EXPECT_EQ(cees, calc.ChildTaxForm(0, 0, v[vvPerKindOvl2], false, marginal));
    EXPECT_EQ(v[vvBelastingKinderenOvl2], anna + joost + cees);
}

} // namespace
