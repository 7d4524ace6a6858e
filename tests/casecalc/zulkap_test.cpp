/*
 * Tests the capitalisation of periodic benefits: the factor for each age band, the life-long value
 * with its stored factor, temporary benefits by term, age and life dependency, and the whole
 * computation over one TKapWaarden record. CapLifeLong and CapTemporary on calc write the factor
 * into the record that CapValues() returns, and the tool test passes that same record to
 * CapitaliseValues. That record is shared from one case to the next, so each loop clears the
 * fields it checks before the call.
 */
#include "casecalc/ZulKap.h"

#include "tests/casecalc/casefixture.h"

namespace {
using Capitalisation = CalcTest;
}

// Each band is pinned at both its first and its last age, so a boundary shifted by one year fails.
// Ages below 1 and from 120 give factor 0.
TEST_F(Capitalisation, LifeLongFactorsByAge)
{
    // Uitvoeringsbesluit Successiewet 1956, art. 5
    const std::pair<std::int32_t, std::int32_t> kBands[] = {
        {-1, 0},  {0, 0},   {1, 16},  {19, 16}, {20, 15}, {29, 15}, {30, 14}, {39, 14}, {40, 13}, {49, 13},
        {50, 12}, {54, 12}, {55, 11}, {59, 11}, {60, 10}, {64, 10}, {65, 8},  {69, 8},  {70, 7},  {74, 7},
        {75, 5},  {79, 5},  {80, 4},  {84, 4},  {85, 3},  {89, 3},  {90, 2},  {119, 2}, {120, 0}, {150, 0},
    };
    for (const auto& [age, factor] : kBands) {
        SCOPED_TRACE(age);
        EXPECT_EQ(CapFactorByAge(age), factor);
    }
}

// The value is the yearly amount times the age factor, and the factor stays in the shared record:
// at 65, 8 x 10000 = 80000, and one year younger the band gives 10 x 10000.
TEST_F(Capitalisation, LifeLongValueStoresItsFactor)
{
    EXPECT_EQ(calc.CapLifeLong(10000, 65), 80000);
    EXPECT_EQ(calc.CapValues().KapFactor, 8);
    EXPECT_EQ(calc.CapLifeLong(10000, 64), 100000);
    EXPECT_EQ(calc.CapValues().KapFactor, 10);
    EXPECT_EQ(calc.CapLifeLong(10000, 0), 0);
    // Age 120 gives factor 0, and that 0 is written over the 10 left by the call before, not
    // skipped.
    EXPECT_EQ(calc.CapLifeLong(10000, 120), 0);
    EXPECT_EQ(calc.CapValues().KapFactor, 0);
}

TEST_F(Capitalisation, TemporaryBenefits)
{
    struct Case
    {
        const char* name;
        std::int32_t yearly, age;
        const char* lifeDependent;
        // The term is an Ext, so part years are allowed: 2.5 years of 1000 gives 2125.
        Ext years;
        std::int32_t value, column, factor;
    };
    const Case kCases[] = {
        {"not life-dependent, 10 years", 1000, 0, "", 10, 7450, 4, 0},
        {"not life-dependent, 50 years", 1000, 0, "", 50, 16800, 4, 0},
        {"not life-dependent, 60 years: capped at 17x", 1000, 0, "", 60, 17000, 4, 17},
        {"2.5 years", 1000, 0, "", 2.5L, 2125, 4, 0},
        // life-dependent, 60+: 5 x 0.75 + 5 x 0.40 = 5750, below the life-long 8 x 1000
        {"life-dependent at 65, 10 years", 1000, 65, "j", 10, 5750, 3, 8},
        {"life-dependent at 65, 30 years", 1000, 65, "j", 30, 6800, 3, 8},
        {"life-dependent at 85: the life-long value caps", 1000, 85, "j", 10, 3000, 3, 3},
        {"life-dependent at 30", 1000, 30, "j", 5, 4200, 1, 14},
        {"life-dependent at 45", 1000, 45, "j", 5, 4150, 2, 13},
        {"life-dependent at age 0: column 4, life-long 0", 1000, 0, "j", 10, 0, 4, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // CapTemporary leaves KapFactor alone in some cases, for example at 0 for a term that is
        // not life-dependent and below the cap. Without this reset a factor left by the case
        // before would make the check depend on case order.
        calc.CapValues().KapFactor = 0;
        std::int32_t column = 0;
        EXPECT_EQ(calc.CapTemporary(c.yearly, c.age, c.lifeDependent, column, c.years), c.value);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(calc.CapValues().KapFactor, c.factor);
    }
}

// Usufruct of 500000 at 70: the yearly value is 30000 (6 %), the capital is 7 x 30000 = 210000,
// and bare ownership is the rest, 290000. Dependency "2" takes the age as 65 - 5 = 60, which gives
// factor 10. Dependency "3" takes it as 65 + 5 = 70, which gives factor 7.
TEST_F(Capitalisation, ToolComputation)
{
    struct Case
    {
        const char* name;
        std::int32_t amount, age;
        Ext years;
        const char* dependency;
        const char* usufruct;
        std::int32_t yearly, capital, bare, factor;
        const char* dependencyAfter;
    };
    const Case kCases[] = {
        {"usufruct 500000 at 70", 500000, 70, 0, "", "j", 30000, 210000, 290000, 7, "1"},
        {"pension for one life", 10000, 65, 0, "1", "", 10000, 80000, 0, 8, "1"},
        {"longest of several lives: age - 5", 10000, 65, 0, "2", "", 10000, 100000, 0, 10, "2"},
        {"first death of several: age + 5", 10000, 65, 0, "3", "", 10000, 70000, 0, 7, "3"},
        {"no life, endless: 17x", 1000, 40, 0, "", "", 1000, 17000, 0, 0, ""},
        {"no life, 10 years", 1000, 40, 10, "", "", 1000, 7450, 0, 0, ""},
        {"one life, 10 years at 65", 1000, 65, 10, "1", "", 1000, 5750, 0, 8, "1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TKapWaarden& k = calc.CapValues();
        // The whole record is cleared so that no output of the case before, such as
        // KapBlootEigendom or KapFactor, carries over into this one.
        k = TKapWaarden{};
        k.KapWaarde = c.amount;
        k.KapLeeftijd = c.age;
        // A term of 0 means the benefit has no end: with no life it is capped at 17 x the yearly
        // amount.
        k.KapVervaltNa = c.years;
        k.KapAfhankelijk = c.dependency;
        k.KapVruchtgebruik = c.usufruct;
        CapitaliseValues(k);
        EXPECT_EQ(k.KapJaarwaarde, c.yearly);
        EXPECT_EQ(k.KapKapitalisatie, c.capital);
        EXPECT_EQ(k.KapBlootEigendom, c.bare);
        EXPECT_EQ(k.KapFactor, c.factor);
        EXPECT_EQ(k.KapAfhankelijk.str(), c.dependencyAfter);
    }
}
