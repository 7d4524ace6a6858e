#include "casecalc/ZulCalc.h"

#include "casecalc/CalcError.h"
#include "tests/casecalc/casefixture.h"

#include <cmath>
#include <limits>

using ::testing::HasSubstr;
using testsupport::isClose;

namespace {

using FiscalYear = CalcTest;
using Tariff = CalcTest;
using Exemption = CalcTest;
using FiscalArithmetic = CalcTest;

// The published parameters per year, values 1..15; -1 where the year has no value 12.
struct YearCase
{
    std::int32_t year;
    std::int32_t values[15];
};
const YearCase kYears[] = {
    {2022, {130425, 680645, 21559, 2274, 51053, 64666, 175837, 5677, 27231, 56724, 0, 29493, 2274, 106671, 1134403}},
    {2021, {128751, 671910, 21282, 2244, 50397, 63836, 173580, 6604, 26881, 55996, 0, 29115, 3244, 105302, 1119845}},
    {2020, {126723, 661328, 20946, 2208, 49603, 62830, 170846, 5515, 26457, 55114, 0, 28657, 2208, 103643, 1102209}},
    {2019, {124727, 650913, 20616, 2173, 48821, 61840, 168155, 5428, 26040, 54246, 0, 28206, 2173, 102010, 1084851}},
    {2018,
     {123248, 643194, 20371, 2147, 48242, 61106, 166161, 5363, 25731, 53602, 27871, 47198, 2147, 100800, 1071987}},
    {2017,
     {122269, 638089, 20209, 2129, 47859, 60621, 164842, 5320, 25526, 53176, 27650, 46824, 2129, 100000, 1063479}},
    {2016, {121903, 636180, 20148, 2122, 47715, 60439, 164348, 5304, 25449, 53016, 27570, -1, 2122, 0, 1060298}},
    {2015, {121296, 633014, 20047, 2111, 47477, 60138, 163530, 5277, 25322, 52752, 27432, -1, 2111, 0, 1055022}},
    {2014, {117214, 627367, 19868, 2092, 47053, 59601, 162071, 5229, 25096, 52281, 27187, -1, 2092, 100000, 1045611}},
    {2013, {118254, 616880, 19535, 2057, 46266, 58604, 159361, 5141, 24676, 51407, 26732, -1, 2057, 100000, 1028132}},
    {2012, {115708, 603600, 19114, 2012, 45270, 57342, 155930, 5030, 24144, 50300, 26156, -1, 2012, 0, 1006000}},
    {2011, {118708, 603600, 19114, 2012, 45270, 57342, 155930, 5030, 24144, 50300, 26156, -1, 2012, 0, 1006000}},
    {2010, {118000, 600000, 19000, 2000, 45000, 57000, 155000, 5000, 24000, 50000, 26000, -1, 2000, 0, 1000000}},
};

} // namespace

TEST_F(FiscalYear, EveryYearLoadsItsPublishedRow)
{
    TFiscalState& fiscal = context.fiscal;
    for (const YearCase& c : kYears) {
        SCOPED_TRACE(c.year);
        LoadFiscalYear(fiscal, 2022); // value 12 of the years without one comes from here
        LoadFiscalYear(fiscal, c.year);
        EXPECT_EQ(calc.ParametersYear(), c.year);
        for (int i = 1; i <= 15; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calc.Parameters().value(i), c.values[i - 1] == -1 ? 29493 : c.values[i - 1]);
        }
    }
    EXPECT_THROW((void)calc.Parameters().value(16), RangeError);
}

TEST_F(FiscalYear, StartsWith2022AndMapsYearsOutsideTheTable)
{
    // A context's first calculation needs no LoadFiscalYear: the 2022 row is there from the start.
    EXPECT_EQ(CalcContext{}.fiscal.params.bracketLimit, 130425);

    LoadFiscalYear(context.fiscal, 2030);
    EXPECT_EQ(calc.ParametersYear(), 2030);
    EXPECT_EQ(calc.Parameters().partnerExemption, 680645);
    EXPECT_EQ(calc.Parameters().bracketLimit, 130425);

    LoadFiscalYear(context.fiscal, 2005);
    EXPECT_EQ(calc.ParametersYear(), 2022);
    EXPECT_EQ(calc.Parameters().childExemption, 21559);
}

TEST_F(FiscalYear, OldYearsKeepValue12OfTheYearBefore)
{
    LoadFiscalYear(context.fiscal, 2018);
    LoadFiscalYear(context.fiscal, 2016);
    EXPECT_EQ(calc.Parameters().twelfth, 47198);
    LoadFiscalYear(context.fiscal, 2010);
    EXPECT_EQ(calc.Parameters().twelfth, 47198);
}

TEST_F(Tariff, TaxInTheGroupsOf2022)
{
    struct Case
    {
        const char* name;
        std::int32_t group, amount, tax, marginal, upper, lower;
    };
    const Case kCases[] = {
        // Successiewet 1956, art. 24, bracket limit 130425 (2022)
        {"nothing", 1, 0, 0, 0, 0, 0},
        {"negative counts as 0", 1, -5000, 0, 0, 0, 0},
        {"one euro", 1, 1, 0, 10, 0, 0},
        {"just below the limit", 1, 130424, 13042, 10, 0, 13042},
        {"at the limit: upper rate, no upper part", 1, 130425, 13042, 20, 0, 13042},
        {"above the limit", 1, 200000, 26957, 20, 13915, 13042},
        {"group 2 below", 2, 100000, 30000, 30, 0, 30000},
        {"group 2 above", 2, 200000, 66957, 40, 27830, 39127},
        {"group 1a", 3, 100000, 18000, 18, 0, 0},
        {"group 1a above", 3, 200000, 48522, 36, 0, 0},
        {"group 1a nothing", 3, 0, 0, 0, 0, 0},
        {"no group 0", 0, 100000, 0, 0, 0, 0},
        {"no group 4", 4, 100000, 0, 0, 0, 0},
        {"largest amount", 2, 2147483647, 858980415, 40, 858941288, 39127},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::int32_t marginal = -1, upper = -1, lower = -1;
        EXPECT_EQ(calc.TaxByTariffGroup(c.group, c.amount, marginal, upper, lower), c.tax);
        EXPECT_EQ(marginal, c.marginal);
        EXPECT_EQ(upper, c.upper);
        EXPECT_EQ(lower, c.lower);
        EXPECT_EQ(calc.MarginalTaxRate(c.amount, c.group), c.marginal);
        EXPECT_EQ(calc.TaxByTariffGroupTotal(c.group, c.amount, marginal), c.tax);
        if (c.group != 3) {
            EXPECT_EQ(calc.TaxInBrackets(c.amount, c.group, marginal, upper, lower), c.tax);
            EXPECT_EQ(calc.TaxInBracketsTotal(c.amount, c.group, marginal), c.tax);
        }
    }
    std::int32_t marginal, upper, lower;
    EXPECT_EQ(calc.TaxInBrackets(100000, 3, marginal, upper, lower), 0) << "group 3 only through TaxByTariffGroup";
}

TEST_F(Tariff, FollowsTheBracketLimitOfTheYearLoaded)
{
    LoadFiscalYear(context.fiscal, 2012); // 115708: below 2011's limit, as published
    std::int32_t marginal;
    EXPECT_EQ(calc.TaxInBracketsTotal(118000, 1, marginal), 11570 + 458);
    EXPECT_EQ(marginal, 20);
    LoadFiscalYear(context.fiscal, 2011);
    EXPECT_EQ(calc.TaxInBracketsTotal(118000, 1, marginal), 11800);
    EXPECT_EQ(marginal, 10);
}

TEST_F(Exemption, ByRelationCode2022)
{
    struct Case
    {
        const char* code;
        std::int32_t exemption;
    };
    const Case kCases[] = {
        {"", 2274},   {"-", 2274},  {"g", 2274},  {"j", 2274},   {"l", 2274}, {"a", 51053}, {"b", 21559}, {"d", 21559},
        {"e", 21559}, {"f", 21559}, {"c", 64666}, {"p", 680645}, {"P", 0},    {"B", 0},     {"x", 0},     {"bx", 21559},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        std::int32_t half = -1, reduction = -1, imputed = -1;
        EXPECT_EQ(calc.ExemptionByRelation(c.code, 0, half, reduction, imputed, false), c.exemption);
        EXPECT_EQ(half, 0);
        EXPECT_EQ(reduction, 0);
        EXPECT_EQ(imputed, 0);
    }
}

// One classifier for both exemption tables; the indexed table of the scenarios has no parent and no disabled
// child, and only there do "a" and "c" give none.
TEST_F(Exemption, OneClassifierWithTheIndexedTableWithoutParentAndDisabledChild)
{
    using K = ExemptionKind;
    struct Case
    {
        const char* code;
        K all;
        K indexed;
    };
    const Case kCases[] = {
        {"", K::Other, K::Other},  {"-", K::Other, K::Other},        {"g", K::Other, K::Other},
        {"j", K::Other, K::Other}, {"l", K::Other, K::Other},        {"a", K::Parent, K::None},
        {"b", K::Child, K::Child}, {"d", K::Child, K::Child},        {"e", K::Child, K::Child},
        {"f", K::Child, K::Child}, {"c", K::DisabledChild, K::None}, {"p", K::Partner, K::Partner},
        {"P", K::None, K::None},   {"x", K::None, K::None},          {"cb", K::DisabledChild, K::None},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ExemptionKindOfRelation(c.code), c.all);
        EXPECT_EQ(ExemptionKindOfRelation(c.code, RelationCodes::All), c.all);
        EXPECT_EQ(ExemptionKindOfRelation(c.code, RelationCodes::WithoutParentAndDisabledChild), c.indexed);
    }
}

TEST_F(Exemption, PartnerReducedForPension)
{
    struct Case
    {
        const char* name;
        std::int32_t pension;
        bool maximise;
        std::int32_t half, reduction, imputed, exemption;
    };
    const Case kCases[] = {
        {"small pension", 3, false, 1, 1, 0, 680645},
        {"pension 100000", 100000, false, 50000, 15000, 35000, 645645},
        {"maximised, within the room", 100000, true, 50000, 15000, 35000, 645645},
        {"large pension hits the minimum", 2000000, false, 1000000, 300000, 700000, 175837},
        // room = 680645 - 175837 = 504808; reduction Trunc(151442.4 + 0.99999)
        {"maximised large pension", 2000000, true, 1000000, 151443, 848557, 175837},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::int32_t half, reduction, imputed;
        EXPECT_EQ(calc.ExemptionByRelation("p", c.pension, half, reduction, imputed, c.maximise), c.exemption);
        EXPECT_EQ(half, c.half);
        EXPECT_EQ(reduction, c.reduction);
        EXPECT_EQ(imputed, c.imputed);
    }
}

TEST_F(FiscalArithmetic, WholeYearsBetween)
{
    struct Case
    {
        const char* earlier;
        const char* later;
        std::int32_t years;
    };
    const Case kCases[] = {
        {"15031950", "15032022", 71}, // the anniversary itself counts one less
        {"15031950", "16032022", 72},
        {"15031950", "14032022", 71},
        {"01011955", "15032022", 67},
        {"15031950", "1503202", 0}, // seven digits
        {"15032022", "15031950", 0}, // later date first
        {"150319xx", "15032022", 0}, // year not a number
        {"15032022", "15032022", -1}, // same day: the formula's one less, kept
        {"", "", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.earlier) + " - " + c.later);
        EXPECT_EQ(WholeYearsBetween(c.earlier, c.later), c.years);
    }
}

TEST_F(FiscalArithmetic, ExactAgeBetweenCountsDaysOfTheYear)
{
    EXPECT_TRUE(isClose(ExactAgeBetween("01012000", "01012001"), 1 + 1.0L / 365 - 1.0L / 366));
    EXPECT_TRUE(isClose(ExactAgeBetween("01072021", "01072022"), 1.0L));
    EXPECT_EQ(ExactAgeBetween("01012001", "01012000"), 0.0L);
    EXPECT_EQ(ExactAgeBetween("31022000", "01012001"), 0.0L);
    EXPECT_EQ(ExactAgeBetween("010100", "01012001"), 0.0L);
}

TEST_F(FiscalArithmetic, InterestRateConversions)
{
    EXPECT_TRUE(isClose(SimpleToCompoundRate(6, 10), (std::pow(1.6L, 0.1L) - 1) * 100, 1e-15L));
    EXPECT_TRUE(isClose(SimpleToCompoundRate(6, 10), 4.8122L, 1e-4L));
    EXPECT_TRUE(isClose(CompoundToSimpleRate(6, 10), (std::pow(1.06L, 10.0L) - 1) / 10 * 100, 1e-15L));
    EXPECT_TRUE(isClose(CompoundToSimpleRate(6, 10), 7.9085L, 1e-4L));
    EXPECT_EQ(SimpleToCompoundRate(6, 1), 6.0L);
    EXPECT_EQ(CompoundToSimpleRate(6, 0.5L), 6.0L);
    EXPECT_TRUE(isClose(SimpleToCompoundRate(-5, 10), (std::pow(0.5L, 0.1L) - 1) * 100, 1e-15L));
}

TEST_F(FiscalArithmetic, ClaimRateThatEatsTheCapitalIsACalcError)
{
    for (const Ext rate : {-10.0L, -20.0L}) {
        SCOPED_TRACE(static_cast<double>(rate));
        const std::string msg = messageOf<CalcError>([&] { (void)SimpleToCompoundRate(rate, 10); });
        EXPECT_THAT(msg, HasSubstr("Ongeldige rente"));
        EXPECT_THAT(msg, HasSubstr("10 jaar"));
    }
}

TEST_F(FiscalArithmetic, PercentagesAndGrowth)
{
    EXPECT_EQ(AmountLessPercent(1000, 37.5L), 625);
    EXPECT_EQ(PercentOfAmount(1000, 37.5L), 375);
    EXPECT_EQ(PercentOfAmount(3, 33.3333333333L), 1) << "0.99999999999 + 1e-7";
    EXPECT_EQ(GrowthOverYears(2, 1000, 10), 210);
    EXPECT_EQ(GrowthOverYears(0, 1000, 10), 0);
    EXPECT_EQ(GrowthOverYears(-3, 1000, 10), 0);
    EXPECT_EQ(GrowthOverYears(1000000, 1000, 0), 0);
    // A step that no longer fits stops at the largest amount.
    EXPECT_EQ(GrowthOverYears(5, 2000000000, 50), 147483647);
}
