#include "casecalc/TmCalcForms.h"

#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/ZulCalc.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using ::testing::HasSubstr;

// Each test starts from an empty case of its own.
class TestamentForms : public ::testing::Test, protected OwnCase
{
protected:
    void SetUp() override { resetCase(); }

    // An empty case with the calculation date 1 July 2022.
    void resetCase()
    {
        std::memset(static_cast<void*>(&data), 0, sizeof data);
        InitRecordDefaults(data);
        data.Str40[str40::Berekeningsdatum] = "01072022";
        data.Str40[str40::Sterftetafel] = "b";
        data.Kar1[kar1::PensioenMaximeren] = "n";
        data.RentePercVordering = 6.0L;
        data.RentePercEnkelvoudig = 6.0L;
        data.RentePercSamengesteld = 6.0L;
    }

    void child(int i, int code, const char* birth)
    {
        data.Kinderen[i].ErftVan = code;
        data.Kinderen[i].GebDatum = birth;
    }
    void asset(int group, int row, std::int32_t value, Ext growth = 0.0L)
    {
        data.Bezit[group][row].Waarde = value;
        data.Bezit[group][row].Groei = growth;
    }
    auto& parent(int index) { return data.OuderWaarden[OuderNr(index)]; }
    TVormResultaat& form(int r, int f) { return data.VormResultaten[r][f]; }

    // Parent 1 (67) dies first, parent 2 (62: life-long factor 10) survives with a life insurance of 100000;
    // three joint children; joint assets 4 000 000, parent 1 1 000 000, parent 2 200 000; N = 10 years.
    void family()
    {
        data.Str40[str40::GebDatumOuder1] = "01011955";
        data.Str40[str40::GeslachtOuder1] = "m";
        data.Str40[str40::GebDatumOuder2] = "15031960";
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Kar1[kar1::Huwelijksregime] = "g";
        data.Kar1[kar1::WieEerst] = "1";
        data.Kar1[kar1::AfvulOptimalisatie] = "n";
        data.Kar1[kar1::RenteSoort] = "e";
        child(1, 0, "01011985");
        child(2, 0, "01011988");
        child(3, 0, "01011990");
        asset(bgGezamenlijk, 9, 4000000);
        asset(bgOuder1, 6, 1000000);
        asset(bgOuder2, 8, 200000);
        parent(1)[ouderwaarde::LevensVerzekering] = 100000;
        data.Getallen[getal::JarenTussenIngevoerd] = 10;
    }

    // The records a recalculation writes, as bytes (they hold no padding).
    struct Snapshot
    {
        decltype(TMvarsData::VormResultaten) forms;
        decltype(TMvarsData::Afvullegaten) legacies;
        decltype(TMvarsData::Grafiekdata) chart;
        decltype(TMvarsData::Getallen) numbers;
        decltype(TMvarsData::Bezit) assets;
        decltype(TMvarsData::Kinderen) children;
    };
    Snapshot snapshot()
    {
        Snapshot s;
        std::memcpy(&s.forms, &data.VormResultaten, sizeof s.forms);
        std::memcpy(&s.legacies, &data.Afvullegaten, sizeof s.legacies);
        std::memcpy(&s.chart, &data.Grafiekdata, sizeof s.chart);
        std::memcpy(&s.numbers, &data.Getallen, sizeof s.numbers);
        std::memcpy(&s.assets, &data.Bezit, sizeof s.assets);
        std::memcpy(&s.children, &data.Kinderen, sizeof s.children);
        return s;
    }
    static bool same(const Snapshot& a, const Snapshot& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};

// The family case worked out by hand. 2022 tariff group 1: 10 % up to 130 425, 20 % above (the upper rate
// from the limit itself); partner exemption 680 645 (no pension), child exemption 21 559. Growth, gifts,
// oprenting and statutory interest above 6 % are all 0, so fields 12 = 11 and 23 = 0 for form 1.
//
// Estate of the first to die, E: regime 0 (prenuptial) = parent 1's 1 000 000 + 4 000 000 div 2 = 3 000 000;
// regime 1 (community) = (1 000 000 + 4 000 000 + 200 000) div 2 = 2 600 000. Field 4 (survivor's fictitious
// acquisition): regime 0 0 (premiums not paid), regime 1 Trunc(100 000 / 2 + 0.001) = 50 000. Heirs H = 4,
// children C = 3, survivor's factor F = 10 (age 62), F x 6 = 60. T = 5 200 000, I = 100 000; base of the
// percentages 5 200 000.
//
// Form 1, regime 0: field 22 = Trunc(3 000 000 / 4 + 0.01) = 750 000; field 8 = 750 000 x 40 % = 300 000;
//   field 3 = 3 000 000 - 3 x 300 000 = 2 100 000. Partner: 2 100 000 - 680 645 = 1 419 355 taxable,
//   13 042 + Trunc(1 288 930 x 0.2) = 270 828. Child: 278 441 taxable, 13 042 + Trunc(148 016 x 0.2 = 29 603.2)
//   = 42 645, x 3 = 127 935. Field 18 = 398 763.
//   Second death: field 10 = T + I = 5 300 000; field 11 = 5 300 000 - 270 828 - 127 935 = 4 901 237;
//   field 13 = 3 x 750 000 - 127 935 = 2 122 065; field 9 = 4 901 237 - 2 122 065 = 2 779 172; field 14 =
//   Trunc(926 390.67 + 0.01) = 926 390; taxable 904 831, 13 042 + Trunc(774 406 x 0.2 = 154 881.2) = 167 923,
//   x 3 = 503 769. Field 19 = 398 763 + 503 769 = 902 532; field 27 = Trunc(1735.64 + 0.5) = 1736.
// Form 1, regime 1: field 22 = 650 000; field 8 = 260 000; field 3 = 1 820 000; partner 1 870 000 - 680 645 =
//   1 189 355, 13 042 + 211 786 = 224 828; child 238 441, 13 042 + Trunc(21 603.2) = 34 645, x 3 = 103 935;
//   field 18 = 328 763. Field 11 = 5 300 000 - 224 828 - 103 935 = 4 971 237; field 13 = 1 950 000 - 103 935 =
//   1 846 065; field 9 = 3 125 172; field 14 = 1 041 724; taxable 1 020 165, 13 042 + 177 948 = 190 990, x 3 =
//   572 970; field 19 = 901 733; field 27 = Trunc(1734.10 + 0.5) = 1734.
// Form 5, regime 0: field 3 = Trunc(3 000 000 x 10 x 6 / 100 + 0.001) = 1 800 000; field 8 =
//   Trunc(1 200 000 / 3 + 0.001) = 400 000. Partner 1 119 355 taxable, 13 042 + 197 786 = 210 828; child
//   378 441, 13 042 + Trunc(49 603.2) = 62 645, x 3 = 187 935; field 18 = 398 763. Second death: half of the
//   joint assets 2 000 000 + own 200 000 + I 100 000 = 2 300 000 = fields 10, 11, 9; field 14 = 766 666;
//   taxable 745 107, 13 042 + Trunc(122 936.4) = 135 978, x 3 = 407 934; field 19 = 806 697; field 27 =
//   Trunc(1551.34 + 0.5) = 1551.
// Form 5, regime 1: field 3 = 1 560 000; field 8 = Trunc(1 040 000 / 3 + 0.001) = 346 666. Partner
//   1 610 000 - 680 645 = 929 355, 13 042 + 159 786 = 172 828; child 325 107, 13 042 + Trunc(38 936.4) =
//   51 978, x 3 = 155 934; field 18 = 328 762. Second death: half of T 2 600 000 + I = 2 700 000; field 14 =
//   900 000; taxable 878 441, 13 042 + Trunc(149 603.2) = 162 645, x 3 = 487 935; field 19 = 816 697; field 27
//   = Trunc(1570.57 + 0.5) = 1571.
// Form 7, regime 0: U = Trunc(3 000 000 / 100 x 10 x 6 + 0.01) = 1 800 000; B = 400 000. Field 30 =
//   Trunc((3 000 000 - 680 645) / 4 + 0.01) = 579 838, in the upper bracket: over = 449 413, field 35 =
//   Trunc(149 804.33 + 0.1) = 149 804; field 8 = 729 642 > B; field 3 = field 36 = 3 000 000 - 2 188 926 =
//   811 074. Partner 130 429 taxable: 13 042 + Trunc(4 x 0.2) = 13 042; child 708 083, 13 042 +
//   Trunc(115 531.6) = 128 573, x 3 = 385 719; field 18 = 398 761. Second death as form 5: 407 934; field 19
//   = 806 695; field 27 = Trunc(1551.34 + 0.5) = 1551.
// Form 7, regime 1: U = 1 560 000, B = Trunc(346 666.67 + 0.01) = 346 666. Field 30 = Trunc((2 600 000 -
//   680 645 + 50 000) / 4 + 0.01) = 492 338; over 361 913, field 35 = 120 637; field 8 = 612 975; field 3 =
//   2 600 000 - 1 838 925 = 761 075. Partner 811 075 - 680 645 = 130 430: 13 042 + 1 = 13 043; child 591 416,
//   13 042 + Trunc(92 198.2) = 105 240, x 3 = 315 720; field 18 = 328 763. Second death as form 5: 487 935;
//   field 19 = 816 698; field 27 = 1571.
TEST_F(TestamentForms, FamilyWorkedByHand)
{
    family();
    calc.RecalcCase();

    struct Row
    {
        const char* name;
        int f, r;
        std::int32_t f3, f8, f15, f16, f18, f9, f14, f17, f19, f27;
    };
    const Row rows[] = {
        {"form 1, prenuptial", 1, 0, 2100000, 300000, 270828, 127935, 398763, 2779172, 926390, 503769, 902532, 1736},
        {"form 1, community", 1, 1, 1820000, 260000, 224828, 103935, 328763, 3125172, 1041724, 572970, 901733, 1734},
        {"form 5, prenuptial", 5, 0, 1800000, 400000, 210828, 187935, 398763, 2300000, 766666, 407934, 806697, 1551},
        {"form 5, community", 5, 1, 1560000, 346666, 172828, 155934, 328762, 2700000, 900000, 487935, 816697, 1571},
        {"form 7, prenuptial", 7, 0, 811074, 729642, 13042, 385719, 398761, 2300000, 766666, 407934, 806695, 1551},
        {"form 7, community", 7, 1, 761075, 612975, 13043, 315720, 328763, 2700000, 900000, 487935, 816698, 1571},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TVormResultaat& v = form(row.r, row.f);
        EXPECT_EQ(v[2], row.r == 0 ? 3000000 : 2600000);
        EXPECT_EQ(v[3], row.f3);
        EXPECT_EQ(v[8], row.f8);
        EXPECT_EQ(v[15], row.f15);
        EXPECT_EQ(v[16], row.f16);
        EXPECT_EQ(v[18], row.f18);
        EXPECT_EQ(v[9], row.f9);
        EXPECT_EQ(v[14], row.f14);
        EXPECT_EQ(v[17], row.f17);
        EXPECT_EQ(v[19], row.f19);
        EXPECT_EQ(v[26], row.f19); // no oprenting, no gifts
        EXPECT_EQ(v[27], row.f27);
        EXPECT_EQ(v[153], row.f27);
    }
    EXPECT_EQ(data.Getallen[getal::BlootEigendomVorm7H], 400000); // form 7 bare ownership per child, regime 0
    EXPECT_EQ(data.Getallen[getal::BlootEigendomVorm7G], 346666);
    EXPECT_EQ(data.Getallen[getal::PartnervrijstellingVorm7], 680645);
    EXPECT_EQ(form(0, 7)[32], 1351790); // Trunc(811 074 / 60 x 100 + 0.01)
    EXPECT_EQ(form(0, 7)[33], 180238); // Trunc((1 351 790 - 811 074) / 3 + 0.01)
    EXPECT_EQ(form(0, 7)[34], 549404);
}

TEST_F(TestamentForms, FormSevenSmallEstateKeepsUsufructOfEverything)
{
    family();
    asset(bgGezamenlijk, 9, 1200000);
    asset(bgOuder1, 6, 300000);
    asset(bgOuder2, 8, 100000);
    calc.RecalcCase();
    // Regime 0: E = 900 000, U = 540 000, B = 120 000; field 8 would be 54 838 + 18 279 = 73 117 <= B.
    const TVormResultaat& v = form(0, 7);
    EXPECT_EQ(v[8], 120000);
    EXPECT_EQ(v[3], 540000);
    EXPECT_EQ(v[32], 900000);
    EXPECT_EQ(v[33], 120000);
    EXPECT_EQ(v[34], 0);
}

TEST_F(TestamentForms, ChildrenWhoDoNotInheritAtTheFirstDeath)
{
    family();
    child(4, 2, "01011992"); // parent 2's child
    child(5, 1, "01011994"); // parent 1's child
    // At the second death the survivor's own children inherit instead; without an order only joint children.
    struct Case
    {
        const char* name;
        const char* firstToDie;
        bool child4Taxed, child5Taxed, child4TaxedSecond, child5TaxedSecond;
    };
    const Case cases[] = {
        {"parent 1 dies first", "1", false, true, true, false},
        {"parent 2 dies first", "2", true, false, false, true},
        {"order not chosen: joint children only", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.Kar1[kar1::WieEerst] = c.firstToDie;
        calc.RecalcCase();
        for (int r = 0; r <= 1; ++r) {
            const TVormResultaat& v = form(r, 1);
            EXPECT_GT(v[45], 0);
            EXPECT_EQ(v[45 + 3] > 0, c.child4Taxed);
            EXPECT_EQ(v[45 + 4] > 0, c.child5Taxed);
            EXPECT_EQ(v[37 + 3] > 0, c.child4Taxed);
            EXPECT_GT(v[61], 0);
            EXPECT_EQ(v[61 + 3] > 0, c.child4TaxedSecond);
            EXPECT_EQ(v[61 + 4] > 0, c.child5TaxedSecond);
        }
    }
}

TEST_F(TestamentForms, NoChildrenAtFirstDeathPartnerTakesAll)
{
    family();
    for (int i = 1; i <= 3; ++i)
        data.Kinderen[i].GebDatum.clear();
    data.Kar1[kar1::AfvulOptimalisatie] = "t";
    calc.RecalcCase();
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f) {
            SCOPED_TRACE("form " + std::to_string(f) + ", regime " + std::to_string(r));
            EXPECT_EQ(form(r, f)[3], form(r, f)[2]);
            EXPECT_EQ(form(r, f)[8], 0);
            EXPECT_EQ(data.Afvullegaten[r][f], 0);
            // The survivor holds the whole estate: the same estate at the second death in every form
            // (forms 5 to 7 under regime 0 used to leave out the first parent's own assets).
            EXPECT_EQ(form(r, f)[10], 5200000 + 100000);
        }
    EXPECT_EQ(form(0, 1)[22], 3000000); // form 1, regime 0 keeps its first line: Trunc(3 000 000 / 1 + 0.01)
    EXPECT_EQ(form(1, 1)[22], 0);
}

TEST_F(TestamentForms, FixedTopUpWinsOverTheSearchAndStaysWithinTheEstate)
{
    family();
    data.Kar1[kar1::AfvulOptimalisatie] = "t";
    data.Getallen[getal::AfvulBedrag] = 50000;
    calc.RecalcCase();
    for (int r = 0; r < kRegimes; ++r) {
        for (int f = 1; f <= 6; ++f)
            EXPECT_EQ(data.Afvullegaten[r][f], 50000) << "form " << f << ", regime " << r;
        EXPECT_EQ(data.Afvullegaten[r][7], 0);
    }
    EXPECT_EQ(form(0, 2)[3], 50000 + form(0, 2)[8]);

    // A fixed amount above what a form can pay is cut to the estate (forms 4 and 6: less the survivor's
    // share in full ownership), never leaving the children a negative share.
    data.Getallen[getal::AfvulBedrag] = 10000000;
    data.DeelLangstlevendePerc = 20.0L;
    calc.RecalcCase();
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= 6; ++f) {
            SCOPED_TRACE("form " + std::to_string(f) + ", regime " + std::to_string(r));
            const std::int32_t E = form(r, f)[2];
            const std::int32_t expected = (f == 4 || f == 6) ? E - E / 5 : E;
            EXPECT_EQ(data.Afvullegaten[r][f], expected);
            EXPECT_GE(form(r, f)[8], 0);
            EXPECT_LE(form(r, f)[3] + 3 * form(r, f)[8], E);
        }
}

TEST_F(TestamentForms, TariffSearchStopsWhereThePartnersRateReachesTheChildren)
{
    // A smaller estate, so the partner starts below the exemption: E = 900 000 (regime 0), 800 000 (regime 1).
    family();
    asset(bgGezamenlijk, 9, 1200000);
    asset(bgOuder1, 6, 300000);
    asset(bgOuder2, 8, 100000);
    data.Kar1[kar1::AfvulOptimalisatie] = "t";
    calc.RecalcCase();
    // Form 5, regime 0: field 3 = Trunc((900 000 - A) x 0.6 + 0.001) + A; at A = 351 614 that is 329 031 +
    // 351 614 = 680 645, exactly the exemption (marginal rate 0); one euro more gives 680 646 and 10 %.
    EXPECT_EQ(data.Afvullegaten[0][5], 351615);
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= 6; ++f) {
            SCOPED_TRACE("form " + std::to_string(f) + ", regime " + std::to_string(r));
            const std::int32_t A = data.Afvullegaten[r][f];
            const std::int32_t cap = calc.TopUpCap(r, f);
            ASSERT_GT(A, 1);
            ASSERT_LT(A, cap);
            EXPECT_GE(form(r, f)[25], form(r, f)[28]);
            // One euro less and the partner's rate is still below the children's: A is the first such amount.
            const auto saved = std::make_unique<TMvarsData>(data);
            data.Afvullegaten[r][f] = A - 1;
            calc.CalcFormsFirstDeath();
            calc.CalcAllFormTotals();
            EXPECT_LT(form(r, f)[25], form(r, f)[28]);
            data = *saved;
        }
}

// Mode "v", form 2 (equal shares) under the prenuptial agreement: field 8 = Trunc((E - A) / 4 + 0.01), field 3
// = A + field 8; partner exemption 680 645, child exemption 21 559.
// E = 900 000: the steps of 100 000 pass the exemption at 700 000 (750 000); the corrections bring the partner
//   back to the exemption exactly, at A = 607 527 (field 8 = Trunc(73 118.25 + 0.01) = 73 118).
// E = 90 000, less than the first step: cut back to 90 000 the children would get nothing; the search steps
//   down instead to A = 3 761, where each child receives exactly its exemption, Trunc(86 239 / 4 + 0.01).
TEST_F(TestamentForms, ExemptionSearchFillsThePartnerExemption)
{
    struct Case
    {
        const char* name;
        std::int32_t joint, own;
        std::int32_t E, legacy, perChild;
    };
    const Case cases[] = {
        {"exemption filled", 1200000, 300000, 900000, 607527, 73118},
        {"estate below the first step", 0, 90000, 90000, 3761, 21559},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCase();
        family();
        asset(bgGezamenlijk, 9, c.joint);
        asset(bgOuder1, 6, c.own);
        data.Kar1[kar1::AfvulOptimalisatie] = "v";
        calc.RecalcCase();
        const TVormResultaat& v = form(0, 2);
        ASSERT_EQ(v[2], c.E);
        EXPECT_EQ(data.Afvullegaten[0][2], c.legacy);
        EXPECT_EQ(v[8], c.perChild);
        EXPECT_EQ(v[3], c.legacy + c.perChild);
        EXPECT_LE(v[3], 680645);
    }
}

TEST_F(TestamentForms, ExemptionSearchNeverGoesBelowZero)
{
    family();
    data.Kar1[kar1::AfvulOptimalisatie] = "v";
    // The survivor's fictitious acquisition alone (premiums paid on a 1 000 000 life insurance) exceeds the
    // partner exemption under the prenuptial agreement: no legacy can help, and none goes negative.
    data.Kar1[kar1::PremiesBetaaldOuder2] = "j";
    parent(1)[ouderwaarde::LevensVerzekering] = 1000000;
    calc.RecalcCase();
    for (int f = 1; f <= 6; ++f) {
        SCOPED_TRACE("form " + std::to_string(f));
        EXPECT_EQ(data.Afvullegaten[0][f], 0);
        EXPECT_GE(data.Afvullegaten[1][f], 0);
    }
}

TEST_F(TestamentForms, FormTwoSecondDeathCountsTheChildrenOfTheFirstDeath)
{
    // Parent 1's own child inherits at the first death but not from the survivor: regime 0 must take off
    // what all three children received, as regime 1 does through the partner's share.
    family();
    child(3, 1, "01011990");
    calc.RecalcCase();
    ASSERT_EQ(data.AantalKinderenOvl1, 3);
    ASSERT_EQ(data.AantalKinderenOvl2, 2);
    const TVormResultaat& v = form(0, 2);
    EXPECT_EQ(v[10], 5200000 + 100000 - 3 * v[8]);
    const TVormResultaat& w = form(1, 2);
    EXPECT_EQ(w[10], 5200000 / 2 + 100000 + w[3]);
}

// Forms 3 and 4: the part of the claim interest above 6 % compound (field 86) is left to the children. The
// family case with a compound claim rate of 8 %, N = 10, no discount for a low rate (so field 8 = field 22):
// form 3, regime 0: field 22 = 750 000, children's tax 3 x 132 645 = 397 935; claim 2 250 000 - 397 935 =
// 1 852 065; interest Trunc(1.08^10 x 1 852 065 - 1 852 065 + 0.0001) = 2 146 404 (.425); at 6 %
// Trunc(1.06^10 x 1 852 065 + 0.0001) - 1 852 065 = 1 464 701 (.339); above that 681 703.
// Regime 1: field 22 = 650 000, tax 3 x 112 645 = 337 935; claim 1 612 065; 1 868 262 (.426) and 1 274 897
// (.892); 593 365. When the children pay their own tax the claim is the whole 2 250 000: 2 607 581 (.244) and
// 1 779 407 (.317); 828 174.
TEST_F(TestamentForms, CompoundClaimInterestAboveSixPercent)
{
    struct Case
    {
        const char* name;
        int r;
        const char* childrenPay;
        std::int32_t f13, f23, f85, f86;
    };
    const Case cases[] = {
        {"prenuptial", 0, "n", 1852065, 2146404, 1464701, 681703},
        {"community", 1, "n", 1612065, 1868262, 1274897, 593365},
        {"prenuptial, children pay their tax", 0, "j", 2250000, 2607581, 1779407, 828174},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCase();
        family();
        data.Kar1[kar1::RenteSoort] = "s";
        data.Kar1[kar1::ErfbelDoorKinderen] = c.childrenPay;
        data.RentePercVordering = 8.0L;
        calc.RecalcCase(ClaimRates::Derive);
        ASSERT_EQ(data.RentePercSamengesteld, 8.0L);
        const TVormResultaat& v = form(c.r, 3);
        EXPECT_EQ(v[13], c.f13);
        EXPECT_EQ(v[23], c.f23);
        EXPECT_EQ(v[85], c.f85);
        EXPECT_EQ(v[86], c.f86);
        // Form 4 differs only by the survivor's 1 % in full ownership.
        EXPECT_GT(form(c.r, 4)[86], 0);
        EXPECT_EQ(form(c.r, 1)[86], 0); // only forms 3 and 4 carry the claim's compound interest
    }
}

TEST_F(TestamentForms, FormSevenNeverGivesThePartnerANegativeShare)
{
    family();
    data.Kar1[kar1::PremiesBetaaldOuder2] = "j";
    parent(1)[ouderwaarde::LevensVerzekering] =
        3000000; // survivor's fictitious acquisition above exemption and bracket together
    calc.RecalcCase();
    for (int r = 0; r < kRegimes; ++r) {
        SCOPED_TRACE("regime " + std::to_string(r));
        const TVormResultaat& v = form(r, 7);
        EXPECT_GE(v[3], 0);
        EXPECT_LE(v[3] + 3 * v[8], v[2]);
    }
}

TEST_F(TestamentForms, ChartSweepsTwentyOneYearsAroundN)
{
    struct Case
    {
        const char* name;
        std::int32_t n, firstYear, centre;
    };
    const Case cases[] = {{"N = 5", 5, 1, 11}, {"N = 30", 30, 20, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetCase();
        family();
        asset(bgGezamenlijk, 9, 4000000, 3.0L);
        data.Getallen[getal::SchenkingPerKind] = 8000; // gifts, so every year differs
        data.OprentingsPerc = 2.0L;
        data.Getallen[getal::JarenTussenIngevoerd] = c.n;
        calc.RecalcCase();
        EXPECT_EQ(data.GrafiekMidden, c.centre);
        EXPECT_EQ(data.Getallen[getal::JarenTussen], c.n);
        const auto chart = data.Grafiekdata;
        for (int k = 1; k <= kChartPoints; ++k) {
            data.Getallen[getal::JarenTussenIngevoerd] = c.firstYear + k - 1;
            calc.RecalcCase();
            for (int r = 0; r <= 1; ++r)
                for (int f = 1; f <= kForms; ++f) {
                    EXPECT_EQ(chart[r][f][k].Totaal, form(r, f)[26]) << "k " << k << " form " << f;
                    EXPECT_EQ(chart[r][f][k].Percentage.get(), static_cast<Ext>(form(r, f)[153]) / 100);
                }
        }
    }
}

TEST_F(TestamentForms, MarkBestFormsKeepsTheLowerFormOnATie)
{
    struct Case
    {
        const char* name;
        std::int32_t totals[7];
        std::int32_t best;
    };
    const Case cases[] = {
        {"all equal", {100, 100, 100, 100, 100, 100, 100}, 1},
        {"tie of forms 3 and 5", {100, 90, 80, 95, 80, 99, 81}, 3},
        {"last form lowest", {100, 90, 80, 95, 80, 99, 79}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int f = 1; f <= kForms; ++f) {
            form(1, f)[19] = c.totals[f - 1];
            form(1, f)[26] = c.totals[f - 1] + 5;
            form(0, f)[19] = c.totals[7 - f]; // reversed under regime 0
            form(0, f)[26] = 1000;
        }
        calc.MarkBestForms();
        EXPECT_EQ(data.Getallen[getal::BesteVormG], c.best);
        EXPECT_EQ(data.Getallen[getal::BesteVormGOprenting], c.best);
        EXPECT_EQ(data.Getallen[getal::BesteVormHOprenting], 1);
    }
    form(0, 1)[19] = 5;
    form(0, 6)[19] = 5;
    calc.MarkBestForms();
    EXPECT_EQ(data.Getallen[getal::BesteVormH], 1);
}

TEST_F(TestamentForms, YearlyGiftsAndClaimInterest)
{
    // AccumulateYearly: 1000 a year at 10 %: 1100, then Trunc(2100 x 1.1 + 0.01) = 2310.
    EXPECT_EQ(AccumulateYearly(1000, 2, 10.0L), 2310);
    EXPECT_EQ(AccumulateYearly(1000, 0, 10.0L), 0);
    EXPECT_EQ(AccumulateYearly(1000, 3, 0.0L), 3000);
    try {
        (void)AccumulateYearly(1, 5000, 0.0L);
        FAIL() << "no error";
    } catch (const CalcError& e) {
        EXPECT_THAT(e.what(), HasSubstr("5000 jaar"));
    }

    data.RentePercEnkelvoudig = 6.0L;
    data.RentePercSamengesteld = 5.0L;
    data.Kar1[kar1::RenteSoort] = "e";
    EXPECT_EQ(calc.ClaimInterest(100000, 2, 50000, 10), 90000); // 6 % of 150 000 for 10 years
    EXPECT_EQ(calc.ClaimInterest(100, 1, 500, 10), 0); // base below 0 counts as 0
    data.Kar1[kar1::RenteSoort] = "S";
    EXPECT_EQ(calc.ClaimInterest(100000, 1, 0, 2), 10250); // 1.05^2 x 100 000 - 100 000
    data.OprentingVorderingenPerc = 2.0L;
    EXPECT_EQ(calc.StatutoryInterestExcess(100000, 2, 50000, 10), 30000);
}

TEST_F(TestamentForms, GiftsAndConsumptionBetweenTheDeaths)
{
    family();
    data.Getallen[getal::SchenkingPerKind] = 10000; // per child per year; 2022 exemption 5 677
    parent(1)[ouderwaarde::NodigVermogen] = 20000; // survivor's consumption
    calc.RecalcCase();
    EXPECT_EQ(data.Getallen[getal::SchenkingenPerJaar], 30000);
    EXPECT_EQ(data.Getallen[getal::TotaalSchenkingen], 300000);
    EXPECT_EQ(data.Getallen[getal::SchenkingenMetGroei], 300000); // no growth
    EXPECT_EQ(data.Getallen[getal::SchenkbelastingPerJaar], 3 * 432); // Trunc(4 323 x 10 %) per child
    EXPECT_EQ(data.Getallen[getal::TotaalSchenkbelasting], 12960);
    EXPECT_EQ(data.Getallen[getal::OprentingSchenkbelasting], 0); // no oprenting
    EXPECT_EQ(data.Getallen[getal::TotaalIntering], 200000);
    EXPECT_EQ(data.Getallen[getal::InteringMetGroei], 200000);
    // Form 5, regime 0: 2 300 000 - 300 000 gifts - 200 000 consumption.
    EXPECT_EQ(form(0, 5)[9], 1800000);
    EXPECT_EQ(form(0, 5)[19], form(0, 5)[18] + form(0, 5)[17] + 12960);
}

TEST_F(TestamentForms, OverflowKeepsThePreviousResults)
{
    family();
    calc.RecalcCase();
    const Snapshot before = snapshot();

    asset(bgGezamenlijk, 10, 2000000000); // the group total overflows
    asset(bgGezamenlijk, 5, 500000000);
    Snapshot withInput = snapshot();
    EXPECT_THROW(calc.RecalcCase(), IntOverflowError);
    EXPECT_TRUE(same(snapshot(), withInput));
    EXPECT_EQ(std::memcmp(&data.VormResultaten, &before.forms, sizeof before.forms), 0);
}

TEST_F(TestamentForms, SearchStepLimitRaisesTheCalculationError)
{
    family();
    calc.RecalcCase();
    const Snapshot before = snapshot();
    data.Kar1[kar1::AfvulOptimalisatie] = "t";
    const Snapshot withInput = snapshot();
    context.topUpSearchLimit = 3;
    try {
        calc.RecalcCase();
        FAIL() << "no error";
    } catch (const CalcError& e) {
        EXPECT_THAT(e.what(), HasSubstr("afvullegaat van testamentvorm 1 (huwelijkse voorwaarden) stopt niet na 3"));
    }
    EXPECT_TRUE(same(snapshot(), withInput));
    EXPECT_EQ(std::memcmp(&data.VormResultaten, &before.forms, sizeof before.forms), 0);
}

TEST_F(TestamentForms, YearsBetweenTheDeathsBeyondReason)
{
    family();
    data.Getallen[getal::JarenTussenIngevoerd] = 5000; // only a damaged case file can hold this
    try {
        calc.RecalcCase();
        FAIL() << "no error";
    } catch (const CalcError& e) {
        EXPECT_THAT(e.what(), HasSubstr("5000 jaar tussen de overlijdens"));
    }
    EXPECT_EQ(data.Getallen[getal::JarenTussen], 0); // nothing of the failed recalculation remains
}

TEST_F(TestamentForms, LoadsTheTaxYearItself)
{
    family();
    calc.RecalcCase();
    const Snapshot in2022 = snapshot();
    LoadFiscalYear(context.fiscal, 2015);
    calc.RecalcCase();
    EXPECT_TRUE(same(snapshot(), in2022));
    EXPECT_EQ(data.Rekenjaar, 2022);
}

TEST_F(TestamentForms, RecalcOnAGivenCaseLeavesTheProgramCaseAlone)
{
    family();
    auto copy = std::make_unique<TMvarsData>(data);
    const Snapshot programCase = snapshot();
    RecalcCase(*copy, context);
    EXPECT_TRUE(same(snapshot(), programCase));
    EXPECT_EQ(copy->VormResultaten[0][1][18], 398763);
}

TEST_F(TestamentForms, ClaimRatesFromTheEnteredRate)
{
    data.JarenTotTweedeOverlijden = 10.0L;
    data.RentePercVordering = 6.0L;
    data.Kar1[kar1::RenteSoort] = "e";
    calc.DeriveClaimRates();
    EXPECT_EQ(data.RentePercEnkelvoudig, 6.0L);
    EXPECT_EQ(data.RentePercSamengesteld, 4.812L); // ((1.6)^(0.1) - 1) x 100 = 4.8122..., rounded to 0.001
    EXPECT_EQ(data.RentePercAndereVorm, data.RentePercSamengesteld);

    data.Kar1[kar1::RenteSoort] = "S";
    calc.DeriveClaimRates();
    EXPECT_EQ(data.RentePercSamengesteld, 6.0L);
    EXPECT_TRUE(testsupport::isClose(data.RentePercEnkelvoudig, 7.908476965428545L, 1e-12L)); // (1.06^10 - 1) / 10
    EXPECT_EQ(data.RentePercAndereVorm, data.RentePercEnkelvoudig);

    data.JarenTotTweedeOverlijden = 0.001L; // counts as one year
    calc.DeriveClaimRates();
    EXPECT_TRUE(testsupport::isClose(data.RentePercEnkelvoudig, 6.0L, 1e-15L));
}

TEST_F(TestamentForms, DerivedClaimRatesFollowTheSurvivorOfThisRecalculation)
{
    family();
    calc.RecalcCase(ClaimRates::Derive);
    const Ext first = data.RentePercSamengesteld;
    // A younger survivor: the rates follow at once, not one recalculation later.
    data.Str40[str40::GebDatumOuder2] = "15031980";
    calc.RecalcCase(ClaimRates::Derive);
    const Ext derived = data.RentePercSamengesteld;
    EXPECT_NE(derived, first);
    calc.RecalcCase(ClaimRates::Derive);
    EXPECT_EQ(data.RentePercSamengesteld, derived);
}

// --- Invariants over generated cases ---

// A small deterministic generator, the same on every platform.
class Lcg
{
public:
    explicit Lcg(std::uint64_t seed) : m_state(seed) {}
    std::int32_t range(std::int32_t lo, std::int32_t hi)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
        return lo + static_cast<std::int32_t>((m_state >> 33) % span);
    }
    bool chance(int percent) { return range(1, 100) <= percent; }

private:
    std::uint64_t m_state;
};

std::string year(Lcg& g, int lo, int hi)
{
    return "0" + std::to_string(g.range(1, 9)) + "0" + std::to_string(g.range(1, 9)) + std::to_string(g.range(lo, hi));
}

TEST_F(TestamentForms, InvariantsOverGeneratedCases)
{
    Lcg g(20220701);
    const char* modes[] = {"t", "v", "n"};
    int tariffLegacies = 0, exemptionLegacies = 0, fixedLegacies = 0;
    for (int caseNo = 1; caseNo <= 60; ++caseNo) {
        SCOPED_TRACE("generated case " + std::to_string(caseNo));
        resetCase();
        data.Str40[str40::GebDatumOuder1] = year(g, 1940, 1975);
        data.Str40[str40::GebDatumOuder2] = year(g, 1940, 1980);
        data.Str40[str40::GeslachtOuder2] = "v";
        data.Kar1[kar1::WieEerst] = g.chance(50) ? "1" : "2";
        const int children = g.range(0, 5);
        for (int c = 1; c <= children; ++c)
            child(c, g.chance(70) ? 0 : g.range(1, 2), year(g, 1960, 2012).c_str());
        asset(bgGezamenlijk, 5, g.range(0, 800000), g.range(0, 5));
        asset(bgGezamenlijk, 9, g.range(200000, 3000000)); // at least the largest debt: no negative estates
        asset(bgGezamenlijk, 11, g.range(0, 200000));
        asset(bgOuder1, 6, g.range(0, 1000000), g.range(-3, 5));
        asset(bgOuder2, 8, g.range(0, 1000000), g.range(-3, 5));
        for (int p = 0; p <= 1; ++p) {
            parent(p)[ouderwaarde::PensioenLijfrente] = g.chance(40) ? g.range(0, 30000) : 0;
            parent(p)[ouderwaarde::LevensVerzekering] = g.chance(40) ? g.range(0, 400000) : 0;
            parent(p)[ouderwaarde::KapitaalLijfrente] = g.chance(20) ? g.range(0, 200000) : 0;
            parent(p)[ouderwaarde::NodigVermogen] = g.range(0, 20000);
        }
        data.Kar1[kar1::PremiesBetaaldOuder1] = g.chance(30) ? "j" : "n";
        data.Kar1[kar1::PremiesBetaaldOuder2] = g.chance(30) ? "j" : "n";
        data.Kar1[kar1::PensioenMaximeren] = g.chance(50) ? "n" : "";
        data.Kar1[kar1::AfvulOptimalisatie] = modes[g.range(0, 2)];
        data.Kar1[kar1::RenteSoort] = g.chance(50) ? "e" : "s";
        data.Kar1[kar1::ErfbelDoorKinderen] = g.chance(30) ? "j" : "n";
        data.Getallen[getal::AfvulBedrag] = g.chance(20) ? g.range(0, 500000) : 0;
        data.Getallen[getal::JarenTussenIngevoerd] = g.chance(50) ? 0 : g.range(1, 40);
        data.Getallen[getal::SchenkingPerKind] = g.chance(50) ? g.range(0, 10000) : 0;
        data.RentePercVordering = g.range(0, 10);
        data.WettelijkeRentePerc = g.range(2, 8);
        data.DeelLangstlevendePerc = g.range(0, 100);
        data.OprentingsPerc = g.range(0, 4);

        ASSERT_NO_THROW(calc.RecalcCase(ClaimRates::Derive));
        const Snapshot once = snapshot();
        calc.RecalcCase(ClaimRates::Derive);
        EXPECT_TRUE(same(snapshot(), once)) << "a second recalculation changed the results";

        const std::int32_t C = data.AantalKinderenOvl1;
        const bool searched = C > 0 && data.Getallen[getal::AfvulBedrag] <= 0;
        for (int r = 0; r < kRegimes; ++r)
            for (int f = 1; f <= kForms; ++f) {
                SCOPED_TRACE("form " + std::to_string(f) + ", regime " + std::to_string(r));
                const TVormResultaat& v = form(r, f);
                const std::int32_t E = v[2];
                const std::int32_t A = data.Afvullegaten[r][f];
                if (f == 1 || f == 3 || f == 4) {
                    EXPECT_EQ(v[3] + C * v[8], E);
                }
                EXPECT_LE(v[3] + C * v[8], E); // no form pays out more than the estate
                EXPECT_GE(v[8], 0);
                EXPECT_GE(A, 0);
                if (f == 7) {
                    EXPECT_EQ(A, 0);
                    continue;
                }
                EXPECT_LE(A, calc.TopUpCap(r, f));
                if (A > 0)
                    ++(data.Getallen[getal::AfvulBedrag] > 0        ? fixedLegacies
                       : data.Kar1[kar1::AfvulOptimalisatie] == "t" ? tariffLegacies
                                                                    : exemptionLegacies);
                if (searched && data.Kar1[kar1::AfvulOptimalisatie] == "t") {
                    EXPECT_TRUE(v[25] >= v[28] || A == calc.TopUpCap(r, f)) << "A " << A;
                }
                if (searched && data.Kar1[kar1::AfvulOptimalisatie] == "v") {
                    EXPECT_TRUE(v[3] + v[4] <= v[5] || A == 0) << "A " << A;
                }
            }
    }
    // The table reaches all three ways to a legacy.
    EXPECT_GT(tariffLegacies, 20);
    EXPECT_GT(exemptionLegacies, 20);
    EXPECT_GT(fixedLegacies, 20);
}

} // namespace
