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

// The figures each year published, by meaning (Successiewet 1956, art. 24 for the bracket limit, art. 32 for the
// inheritance-tax exemptions, art. 33 for the gift exemptions, each as the yearly indexation set it; the
// Belastingdienst's tables "Tarieven erfbelasting" and "Vrijstellingen" of the year). Whole euros.
struct PublishedYear
{
    std::int32_t year;
    std::int32_t bracketLimit; // the first bracket runs up to it, the second from it
    // Inheritance tax (art. 32): partner, child and grandchild, disabled child, parent, anyone else; the partner's
    // exemption after the pension imputation is never below the minimum.
    std::int32_t partner, child, disabledChild, parent, other, partnerMinimum;
    // Gift tax (art. 33): a child per year, the raised one-time exemption of a child aged 18 to 40, anyone else per
    // year, the one-time exemption for the own home (0: none that year).
    std::int32_t giftChild, giftChildOnce, giftOther, giftHome;
};
const PublishedYear kPublishedYears[] = {
    {2022, 130425, 680645, 21559, 64666, 51053, 2274, 175837, 5677, 27231, 2274, 106671},
    // 2021: the yearly gift exemptions raised once by 1000 (the COVID-19 measure).
    {2021, 128751, 671910, 21282, 63836, 50397, 2244, 173580, 6604, 26881, 3244, 105302},
    {2020, 126723, 661328, 20946, 62830, 49603, 2208, 170846, 5515, 26457, 2208, 103643},
    {2019, 124727, 650913, 20616, 61840, 48821, 2173, 168155, 5428, 26040, 2173, 102010},
    {2018, 123248, 643194, 20371, 61106, 48242, 2147, 166161, 5363, 25731, 2147, 100800},
    {2017, 122269, 638089, 20209, 60621, 47859, 2129, 164842, 5320, 25526, 2129, 100000},
    {2016, 121903, 636180, 20148, 60439, 47715, 2122, 164348, 5304, 25449, 2122, 0},
    {2015, 121296, 633014, 20047, 60138, 47477, 2111, 163530, 5277, 25322, 2111, 0},
    // 2014: the bracket limit below 2013's, as published; the temporary home exemption of 100000.
    {2014, 117214, 627367, 19868, 59601, 47053, 2092, 162071, 5229, 25096, 2092, 100000},
    {2013, 118254, 616880, 19535, 58604, 46266, 2057, 159361, 5141, 24676, 2057, 100000},
    // 2012: the 2011 figures unchanged.
    {2012, 115708, 603600, 19114, 57342, 45270, 2012, 155930, 5030, 24144, 2012, 0},
    // 2011: kPublished2011 below.
    {2010, 118000, 600000, 19000, 57000, 45000, 2000, 155000, 5000, 24000, 2000, 0},
};

// 2011 as published: limit 115708 (the same as 2012), exemptions as 2012. The program carries 118708 as 2011's
// limit; until that is settled, the test pins the program's figure and checks the rest of 2011 as published.
constexpr PublishedYear kPublished2011 = {2011, 115708, 603600, 19114, 57342, 45270,
                                          2012, 155930, 5030,   24144, 2012,  0};
constexpr std::int32_t kProgramBracketLimit2011 = 118708;

// The rates (art. 24), the same in every year since 2010, below and from the bracket limit: group 1 (partner,
// children) 10 % and 20 %, group 1a (grandchildren) 18 % and 36 %, group 2 (anyone else) 30 % and 40 %. Worked by
// hand for each year: the tax of the largest multiple of 10 below the limit and of the limit + 100000, rounded down
// to whole euros. 2022: 130420 x 10 % = 13042; x 18 % = 23475,60; x 30 % = 39126; 230425: 130425 x 10 % +
// 100000 x 20 % = 13042,50 + 20000 = 33042,50, and 39127,50 + 40000 = 79127,50 in group 2.
struct WorkedYear
{
    std::int32_t year;
    std::int32_t below, group1Below, group1aBelow, group2Below;
    std::int32_t above, group1Above, group2Above;
};
const WorkedYear kWorkedYears[] = {
    {2022, 130420, 13042, 23475, 39126, 230425, 33042, 79127},
    {2021, 128750, 12875, 23175, 38625, 228751, 32875, 78625},
    {2020, 126720, 12672, 22809, 38016, 226723, 32672, 78016},
    {2019, 124720, 12472, 22449, 37416, 224727, 32472, 77418},
    {2018, 123240, 12324, 22183, 36972, 223248, 32324, 76974},
    {2017, 122260, 12226, 22006, 36678, 222269, 32226, 76680},
    {2016, 121900, 12190, 21942, 36570, 221903, 32190, 76570},
    {2015, 121290, 12129, 21832, 36387, 221296, 32129, 76388},
    {2014, 117210, 11721, 21097, 35163, 217214, 31721, 75164},
    {2013, 118250, 11825, 21285, 35475, 218254, 31825, 75476},
    {2012, 115700, 11570, 20826, 34710, 215708, 31570, 74712},
    {2010, 117990, 11799, 21238, 35397, 218000, 31800, 75400},
};

} // namespace

namespace {

void ExpectPublished(const TJaarParameters& p, const PublishedYear& y)
{
    EXPECT_EQ(p.bracketLimit, y.bracketLimit);
    EXPECT_EQ(p.partnerExemption, y.partner);
    EXPECT_EQ(p.childExemption, y.child);
    EXPECT_EQ(p.disabledChildExemption, y.disabledChild);
    EXPECT_EQ(p.parentExemption, y.parent);
    EXPECT_EQ(p.otherExemption, y.other);
    EXPECT_EQ(p.partnerMinimum, y.partnerMinimum);
    EXPECT_EQ(p.giftChildYearly, y.giftChild);
    EXPECT_EQ(p.giftChildOnce, y.giftChildOnce);
    EXPECT_EQ(p.giftOtherYearly, y.giftOther);
    EXPECT_EQ(p.giftHomeOnce, y.giftHome);
}

} // namespace

TEST_F(FiscalYear, EveryYearLoadsItsPublishedFigures)
{
    for (const PublishedYear& y : kPublishedYears) {
        SCOPED_TRACE(y.year);
        LoadFiscalYear(context.fiscal, y.year);
        EXPECT_EQ(calc.ParametersYear(), y.year);
        ExpectPublished(calc.Parameters(), y);
        // The exemptions reach the calculation by relationship code.
        EXPECT_EQ(calc.ExemptionByRelation("p", 0, false), y.partner);
        EXPECT_EQ(calc.ExemptionByRelation("b", 0, false), y.child);
        EXPECT_EQ(calc.ExemptionByRelation("f", 0, false), y.child);
        EXPECT_EQ(calc.ExemptionByRelation("c", 0, false), y.disabledChild);
        EXPECT_EQ(calc.ExemptionByRelation("a", 0, false), y.parent);
        EXPECT_EQ(calc.ExemptionByRelation("l", 0, false), y.other);
    }
}

// Known difference, reported: the program's 2011 bracket limit is 118708, the published one 115708. When the table
// is corrected, this test fails: move 2011 into kPublishedYears and kWorkedYears and drop this test.
TEST_F(FiscalYear, KnownDifference2011BracketLimit)
{
    LoadFiscalYear(context.fiscal, 2011);
    PublishedYear asCarried = kPublished2011;
    asCarried.bracketLimit = kProgramBracketLimit2011;
    ExpectPublished(calc.Parameters(), asCarried);
    EXPECT_NE(kProgramBracketLimit2011, kPublished2011.bracketLimit);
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

TEST_F(Tariff, EveryYearTaxesByThePublishedRatesAndLimit)
{
    const auto expectTax = [this](std::int32_t group, std::int32_t amount, std::int32_t tax, std::int32_t marginal) {
        SCOPED_TRACE(testing::Message() << "group " << group << ", " << amount);
        std::int32_t m = -1;
        EXPECT_EQ(calc.TaxByTariffGroupTotal(group, amount, m), tax);
        EXPECT_EQ(m, marginal);
    };
    for (const WorkedYear& y : kWorkedYears) {
        SCOPED_TRACE(y.year);
        LoadFiscalYear(context.fiscal, y.year);
        expectTax(tgGroep1, y.below, y.group1Below, 10);
        expectTax(tgGroep1a, y.below, y.group1aBelow, 18);
        expectTax(tgGroep2, y.below, y.group2Below, 30);
        expectTax(tgGroep1, y.above, y.group1Above, 20);
        expectTax(tgGroep2, y.above, y.group2Above, 40);
        std::int32_t m = -1;
        (void)calc.TaxByTariffGroupTotal(tgGroep1a, y.above, m);
        EXPECT_EQ(m, 36);
    }
    // The years apart: 118000 lies above 2014's limit and below 2013's.
    std::int32_t marginal;
    LoadFiscalYear(context.fiscal, 2014);
    EXPECT_EQ(calc.TaxInBracketsTotal(118000, tgGroep1, marginal), 11721 + 157); // 117214 x 10 % + 786 x 20 %
    EXPECT_EQ(marginal, 20);
    LoadFiscalYear(context.fiscal, 2013);
    EXPECT_EQ(calc.TaxInBracketsTotal(118000, tgGroep1, marginal), 11800);
    EXPECT_EQ(marginal, 10);
}

// Known difference, reported: group 1a above the first bracket. By the published rates the tax is 18 % and 36 % of
// the parts, rounded down once; the program rounds the group-1 tax down first and then takes 1.8 times it, so it
// comes out 1 or 2 euros lower whenever the group-1 tax of the first bracket has cents. When that is settled, this
// test fails: put the published figures in kWorkedYears (group1aAbove) and drop this test.
TEST_F(Tariff, KnownDifferenceGroup1aAboveTheFirstBracket)
{
    struct Case
    {
        std::int32_t year, amount, published, program;
    };
    const Case kCases[] = {
        // 130425 x 18 % + 100000 x 36 % = 23476,50 + 36000 = 59476,50; the program 1,8 x (13042 + 20000) = 59475,60.
        {2022, 230425, 59476, 59475},
        // 122269 x 18 % + 100000 x 36 % = 22008,42 + 36000; the program 1,8 x (12226 + 20000) = 58006,80.
        {2017, 222269, 58008, 58006},
        // At the limit, with no upper part: 117214 x 18 % = 21098,52 (the 2014 tables print 21.098).
        {2014, 117214, 21098, 21097},
        // 2010: a limit of whole tens leaves no cents, and both agree.
        {2010, 218000, 57240, 57240},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.year);
        LoadFiscalYear(context.fiscal, c.year);
        std::int32_t marginal;
        EXPECT_EQ(calc.TaxByTariffGroupTotal(tgGroep1a, c.amount, marginal), c.program) << "published " << c.published;
    }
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
