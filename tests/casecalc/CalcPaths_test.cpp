// The fast paths of the recalculation (top-up searches) and of the scenarios (searches and sweeps) against the
// literal ones: the whole case record must come out the same, byte for byte.

#include "base/ScopedOverride.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/VormVelden.h"
#include "programcase/ProgramCase.h"
#include "tests/casecalc/casefixture.h"
#include "tests/tools/SampleCase.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

struct Config
{
    const char* name;
    const char* topUpMode; // Kar1[kar1::AfvulOptimalisatie]: "t", "v" or "n"
    const char* calculationDate; // the first death; today is 12-12-2022
    std::int32_t yearsBetween; // Getallen[getal::JarenTussenIngevoerd]
    bool interestSearch;
    bool representedChild;
    Ext statutoryRate;
    bool partner = true;
    const char* firstToDie = "1"; // Kar1[kar1::WieEerst]
};

// The realistic case with eight scenarios over the letters Z, T, P, W, G, O, V and I (T with a survivor's share
// of a third), changed as the row says.
void LoadConfig(TMvarsData& data, const Config& c)
{
    data = TMvarsData{};
    LoadRealisticCase(data, c.topUpMode);
    data.Str40[str40::Berekeningsdatum] = c.calculationDate;
    data.Getallen[getal::JarenTussenIngevoerd] = c.yearsBetween;
    data.WettelijkeRentePerc = c.statutoryRate;
    if (!c.partner) {
        data.Str40[str40::NaamOuder2] = "";
        data.Str40[str40::GebDatumOuder2] = "";
        data.Str40[str40::GeslachtOuder2] = "";
    }
    data.Kar1[kar1::WieEerst] = c.firstToDie;
    AddSampleScenarios(data, c.interestSearch);
    const char* letters[] = {"Z", "T", "P", "W", "G", "O", "V", "I"};
    for (int s = 1; s <= kScenarios; ++s)
        data.Scenarios[s].TestamentLetter = letters[s - 1];
    data.Scenarios[2].ErfdeelLLTeller = 1;
    data.Scenarios[2].ErfdeelLLNoemer = 3;
    data.Scenarios[5].LegaatKleinkinderenOvl1 = 7000; // borne by the estate
    data.Scenarios[6].AfvullegaatOptimalisatie = "t";
    data.Scenarios[7].AfvullegaatOptimalisatie = "v";
    if (c.representedChild)
        data.Kinderen[2].Naam = "Bert (+)";
}

void RunAll(CaseCalc& calc, bool literal, std::int32_t& horizon)
{
    const ScenarioPath path = literal ? ScenarioPath::Literal : ScenarioPath::Fast;
    calc.RecalcCase(ClaimRates::Derive, literal ? TopUpSearchPath::Literal : TopUpSearchPath::Fast);
    calc.CalcScenarios(path);
    calc.SweepYearsBetweenDeaths(path);
    calc.SweepDeathSplit(horizon, path);
}

// Names the first byte where the records differ.
::testing::AssertionResult SameRecord(const TMvarsData& a, const TMvarsData& b)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    for (std::size_t i = 0; i < sizeof(TMvarsData); ++i)
        if (pa[i] != pb[i])
            return ::testing::AssertionFailure() << "the case records differ at byte " << i;
    return ::testing::AssertionSuccess();
}

} // namespace

class CalcPaths : public CalcTest
{};

TEST_F(CalcPaths, FastAndLiteralPathsLeaveTheSameCaseRecord)
{
    const Config kConfigs[] = {
        {"tariff search, first death now, 20 years", "t", "01072022", 20, false, false, 2.0L},
        {"exemption search, in ten years, 0 years", "v", "01072032", 0, false, true, 8.0L},
        {"no search, in forty years, 40 years", "n", "01072062", 40, false, false, 2.0L},
        {"tariff search, in ten years, 40 years, claim-rate search", "t", "01072032", 40, true, true, 2.0L},
        {"exemption search, first death now, 20 years, statutory 8 %", "v", "01072022", 20, true, false, 8.0L},
        {"no search, first death now, 0 years, represented child", "n", "01072022", 0, true, true, 8.0L},
        {"tariff search without a partner", "t", "01072032", 20, false, true, 2.0L, false},
        {"without a partner, a leftover 2", "v", "01072022", 20, false, false, 2.0L, false, "2"},
        {"without a partner, who dies first empty", "t", "01072032", 40, false, true, 8.0L, false, ""},
    };
    for (const Config& c : kConfigs) {
        SCOPED_TRACE(c.name);
        LoadConfig(data, c);
        const auto input = std::make_unique<TMvarsData>(data);
        calc.ResetScenarioCounters();
        std::int32_t literalHorizon = 0;
        RunAll(calc, true, literalHorizon);
        const auto literal = std::make_unique<TMvarsData>(data);

        if (c.interestSearch) {
            EXPECT_GT(calc.ScenarioCountersNow().claimRatesTried, 1000) << "the claim-rate search ran";
        }
        data = *input;
        std::int32_t fastHorizon = 0;
        RunAll(calc, false, fastHorizon);
        EXPECT_EQ(fastHorizon, literalHorizon);
        EXPECT_TRUE(SameRecord(data, *literal));
    }
}

// The scenarios side by side pass over the branches' figures when no child is represented, at any rate of their
// searches: with a represented child at both deaths, at one of them or at none, they leave the literal record.
TEST_F(CalcPaths, ScenariosSideBySideLeaveTheLiteralRecordWithAndWithoutBranches)
{
    struct Case
    {
        const char* name;
        const char* childName; // child 2's; "(+)": died before its parents
        std::int32_t parentCode; // child 2's ErftVan: 0 joint, 1 the first to die's, 2 the survivor's
        std::int32_t grandchildren; // child 2's
        bool branches; // the records hold child 2's branch
    };
    const Case kCases[] = {
        {"no child died", "Bert", 0, 3, false},
        {"a represented child of both", "Bert (+)", 0, 3, true},
        {"a represented child of the first to die", "Bert (+)", 1, 3, true},
        {"a represented child of the survivor", "Bert (+)", 2, 3, true},
        {"a child who died without grandchildren", "Bert (+)", 0, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoadConfig(data, {c.name, "n", "01072032", 20, true, false, 2.0L});
        data.Kinderen[2].Naam = c.childName;
        data.Kinderen[2].ErftVan = c.parentCode;
        data.Kinderen[2].Kleinkinderen = c.grandchildren;
        calc.RecalcCase(ClaimRates::Derive);
        const auto input = std::make_unique<TMvarsData>(data);
        std::unique_ptr<TMvarsData> records[2];
        for (const ScenarioPath path : {ScenarioPath::Literal, ScenarioPath::Fast}) {
            data = *input;
            calc.CalcScenarios(path);
            records[path == ScenarioPath::Fast ? 1 : 0] = std::make_unique<TMvarsData>(data);
        }
        EXPECT_TRUE(SameRecord(*records[1], *records[0]));
        bool branches = false;
        for (int s = 1; s <= kScenarios; ++s) {
            const TScenarioResultaat& r = records[0]->ScenarioResultaten[s];
            branches = branches || r.Ovl1.TakKleinkinderen[2] > 0 || r.Ovl2.TakKleinkinderen[2] > 0;
        }
        EXPECT_EQ(branches, c.branches);
    }
}

// The top-up searches alone, over the modes and the inputs that end a search early: both paths take the same
// steps, so a search that does not end fails at the same step with the same message.
TEST_F(CalcPaths, TopUpSearchesAgreeOnBothPaths)
{
    struct Case
    {
        const char* name;
        const char* mode;
        Ext share; // DeelLangstlevendePerc
        std::int32_t fixed; // Getallen[getal::AfvulBedrag]
        int limit; // step limit of a search
    };
    const Case kCases[] = {
        {"tariff", "t", 25.0L, 0, kTopUpSearchLimit},
        {"exemption", "v", 25.0L, 0, kTopUpSearchLimit},
        {"tariff, the survivor's part the whole estate", "t", 100.0L, 0, kTopUpSearchLimit},
        {"exemption, no share", "v", 0.0L, 0, kTopUpSearchLimit},
        {"fixed amount wins", "t", 25.0L, 50000, kTopUpSearchLimit},
        {"tariff search cut off", "t", 25.0L, 0, 3},
        {"exemption search cut off", "v", 25.0L, 0, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data = TMvarsData{};
        LoadRealisticCase(data, c.mode);
        data.DeelLangstlevendePerc = c.share;
        data.Getallen[getal::AfvulBedrag] = c.fixed;
        const auto input = std::make_unique<TMvarsData>(data);
        const ScopedOverride<int> limit(context.topUpSearchLimit, c.limit);
        std::string literalError;
        try {
            calc.RecalcCase(ClaimRates::Derive, TopUpSearchPath::Literal);
        } catch (const CalcError& e) {
            literalError = e.what();
        }
        const auto literal = std::make_unique<TMvarsData>(data);
        data = *input;
        std::string fastError;
        try {
            calc.RecalcCase(ClaimRates::Derive, TopUpSearchPath::Fast);
        } catch (const CalcError& e) {
            fastError = e.what();
        }
        EXPECT_EQ(fastError, literalError);
        EXPECT_EQ(!literalError.empty(), c.limit < kTopUpSearchLimit);
        EXPECT_TRUE(SameRecord(data, *literal));
    }
}

// The chart run's growth goes on from the years it already applied; every answer must be that of a run from the
// start, over rising and falling counts, a change of amount or percentage, and the overflow of either rule.
TEST_F(CalcPaths, GrowthRunsAnswerAsARunFromTheStart)
{
    struct Ask
    {
        std::int32_t amount;
        std::int32_t years;
        Ext percentage;
    };
    const Ask kAsks[] = {
        {100000, 10, 2.78L},    {100000, 11, 2.78L},    {100000, 30, 2.78L},   {100000, 20, 2.78L},
        {100000, 21, 2.78L},    {120000, 21, 2.78L},    {120000, 22, 3.0L},    {5, 40, 1.0L},
        {5, 0, 1.0L},           {5, -3, 1.0L},          {900000000, 1, 10.0L}, {900000000, 3, 10.0L},
        {2000000000, 2, 10.0L}, {2000000000, 4, 10.0L}, {1000, 5, 0.0L},       {1000, 9, 0.0L},
    };
    GrowAmountRun estate;
    GrowthOverYearsRun tax;
    for (const Ask& a : kAsks) {
        SCOPED_TRACE(std::to_string(a.amount) + " over " + std::to_string(a.years) + " years");
        EXPECT_EQ(tax.Growth(a.years, a.amount, a.percentage), GrowthOverYears(a.years, a.amount, a.percentage));
        std::string runError, freshError;
        std::int32_t runValue = 0, freshValue = 0;
        try {
            runValue = estate.Grow(a.amount, a.years, a.percentage);
        } catch (const IntOverflowError& e) {
            runError = e.what();
        }
        try {
            freshValue = GrowAmount(a.amount, a.years, a.percentage);
        } catch (const IntOverflowError& e) {
            freshError = e.what();
        }
        EXPECT_EQ(runValue, freshValue);
        EXPECT_EQ(runError, freshError);
    }
}

// Without a partner parent 1 is the one who dies, whatever "who dies first" holds: a leftover "2" or an empty
// value gives the record of "1" (its child of parent 1 alone inheriting at that death), on both paths.
TEST_F(CalcPaths, WithoutPartnerParent1DiesWhateverWhoDiesFirstHolds)
{
    for (const bool literal : {true, false}) {
        SCOPED_TRACE(literal ? "literal" : "fast");
        Config c{"", "t", "01072032", 20, false, false, 2.0L, false};
        LoadConfig(data, c);
        std::int32_t horizon = 0;
        RunAll(calc, literal, horizon);
        EXPECT_EQ(data.AantalKinderenOvl1, 3);
        EXPECT_EQ(data.Uitgangssituatie.KinderenOvl1, 3);
        EXPECT_GT(data.VormResultaten[0][1][KindVeld(vvBelastingKindOvl1, 3)], 0);
        EXPECT_GT(data.ScenarioResultaten[4].Ovl1.BelastingKinderen, 0);
        const auto parent1 = std::make_unique<TMvarsData>(data);
        for (const char* firstToDie : {"2", "", "x"}) {
            SCOPED_TRACE(std::string("who dies first \"") + firstToDie + "\"");
            c.firstToDie = firstToDie;
            LoadConfig(data, c);
            std::int32_t otherHorizon = 0;
            RunAll(calc, literal, otherHorizon);
            EXPECT_EQ(otherHorizon, horizon);
            data.Kar1[kar1::WieEerst] = "1";
            EXPECT_TRUE(SameRecord(data, *parent1));
        }
    }
}

// The fast path's compound interest is worked out in double and computed the literal way only near a whole
// euro; over amounts, rates and years up to the overflow, both give the same interest or the same error.
TEST_F(CalcPaths, FastInterestAnswersAsTheLiteralOne)
{
    const std::int32_t amounts[] = {0, 1, 999, 100000, 123457, -40000, 48000000, 2000000000};
    const Ext rates[] = {0.0L, 0.01L, 1.0L, 2.5L, 4.0L, 5.99L, 6.0L, 7.37L, 10.0L, 100.0L, -50.0L, -100.0L};
    const std::int32_t yearsList[] = {-1, 0, 1, 7, 20, 40, 120, 121};
    const char* types[] = {"s", "e", "E", ""};
    for (const char* type : types)
        for (const std::int32_t years : yearsList)
            for (const Ext rate : rates)
                for (const std::int32_t amount : amounts) {
                    SCOPED_TRACE(std::string(type) + " " + std::to_string(amount) + " over " + std::to_string(years) +
                                 " years at " + std::to_string(static_cast<double>(rate)));
                    std::string literalError, fastError;
                    std::int32_t literal = 0, fast = 0;
                    try {
                        literal = InterestAmount(amount, type, years, rate);
                    } catch (const std::exception& e) {
                        literalError = e.what();
                    }
                    try {
                        fast = calc.InterestAmountFast(amount, type, years, rate);
                    } catch (const std::exception& e) {
                        fastError = e.what();
                    }
                    EXPECT_EQ(fast, literal);
                    EXPECT_EQ(fastError, literalError);
                }
    // The claim-rate search's own rates, as it adds them up, over amounts whose interest falls near a whole euro.
    Ext rate = 0;
    for (int i = 0; i < 1000 && rate <= 10; ++i, rate = rate + 0.01L)
        for (const std::int32_t amount : {100, 2500, 10000, 1000000})
            ASSERT_EQ(calc.InterestAmountFast(amount, "s", 40, rate), InterestAmount(amount, "s", 40, rate))
                << amount << " at rate number " << i;
}

// The years between the deaths on the fast path (each year in double where it is clear of a whole euro, several
// scenarios' loops side by side) against the literal loop: the same records or the same error, for growth that
// lands exactly on a whole euro, shrinks, or overflows.
TEST_F(CalcPaths, YearsBetweenTheDeathsAgreeOnBothPaths)
{
    LoadConfig(data, {"", "n", "01072032", 40, false, false, 2.0L});
    calc.RecalcCase(ClaimRates::Derive);
    calc.CalcScenarios();
    const Ext growths[] = {0.1L, 2.78L, 2.5L, -3.5L, 25.0L, 1e30L, std::numeric_limits<Ext>::quiet_NaN()};
    const std::int32_t starts[] = {999, 1999, 123456, -5000, 700000, 2000000000};
    const auto input = std::make_unique<TMvarsData>(data);
    const auto run = [this](ScenarioPath path, bool sideBySide, std::string& error) {
        const ScopedOverride<ScenarioPath> scopedPath(context.path, path);
        try {
            scenario_detail::BetweenDeathsMemo memos[3];
            if (sideBySide) {
                const scenario_detail::BetweenDeathsLane lanes[] = {{1, &memos[0]}, {2, &memos[1]}, {3, &memos[2]}};
                calc.PrefillBetweenDeaths(lanes, 3);
            }
            for (int s = 1; s <= 3; ++s)
                calc.ScenarioBetweenDeathsWith(s, path == ScenarioPath::Fast ? &memos[s - 1] : nullptr);
        } catch (const std::exception& e) {
            error = e.what();
        }
    };
    for (const Ext growth : growths)
        for (const std::int32_t start : starts) {
            SCOPED_TRACE(std::to_string(start) + " at " + std::to_string(static_cast<double>(growth)) + " %");
            data = *input;
            data.GemWaardeOntwikkelingPerc = growth;
            for (int s = 1; s <= 3; ++s)
                data.Scenarios[s].BezitLLNaBelasting = start + 1000 * (s - 1);
            const auto before = std::make_unique<TMvarsData>(data);
            std::string literalError;
            run(ScenarioPath::Literal, false, literalError);
            const auto literal = std::make_unique<TMvarsData>(data);
            for (const bool sideBySide : {false, true}) {
                data = *before;
                std::string fastError;
                run(ScenarioPath::Fast, sideBySide, fastError);
                EXPECT_EQ(fastError, literalError) << (sideBySide ? "side by side" : "one by one");
                if (literalError.empty()) {
                    EXPECT_TRUE(SameRecord(data, *literal)) << (sideBySide ? "side by side" : "one by one");
                }
            }
        }
}

// Side by side, a later scenario whose claim interest overflows at a low rate would raise before an earlier one
// that overflows at a higher rate; the fast path then raises what the scenarios raise one by one.
TEST_F(CalcPaths, ClaimRateSearchesSideBySideRaiseTheErrorOfTheFirstScenario)
{
    Config c{"", "n", "01072022", 40, true, false, 2.0L};
    LoadConfig(data, c);
    data.Bezit[bgGezamenlijk][5].Waarde = 400000000;
    data.Bezit[bgGezamenlijk][5].Groei = 0.0L;
    for (int s = 1; s <= kScenarios; ++s) {
        data.Scenarios[s].TestamentLetter = "W";
        data.Scenarios[s].AfvullegaatOptimalisatie = "";
        data.Scenarios[s].RenteOptimalisatie = s == 1 || s == 3 ? "j" : "n";
        data.Scenarios[s].RenteSoort = "s";
    }
    data.Scenarios[1].PercVolEigendomLL = 30.0L; // a smaller claim: its interest overflows at a higher rate
    data.Scenarios[3].PercVolEigendomLL = 0.0L;
    const auto input = std::make_unique<TMvarsData>(data);
    std::string messages[2];
    for (const bool literal : {true, false}) {
        data = *input;
        calc.RecalcCase(ClaimRates::Derive);
        messages[literal ? 0 : 1] = messageOf<std::exception>(
            [this, literal] { calc.CalcScenarios(literal ? ScenarioPath::Literal : ScenarioPath::Fast); });
    }
    EXPECT_EQ(messages[1], messages[0]);
    // Scenario 3 alone raises another error, so the order mattered.
    data = *input;
    data.Scenarios[1].RenteOptimalisatie = "n";
    calc.RecalcCase(ClaimRates::Derive);
    const std::string third = messageOf<std::exception>([this] { calc.CalcScenarios(ScenarioPath::Literal); });
    EXPECT_NE(third, messages[0]);
    EXPECT_FALSE(messages[0].empty());
}

// A case whose claim interest cannot fit at the top rate of a search (120 years between the deaths): the fast path
// runs such a case one by one at once instead of side by side first; over edits of an asset, the years and which
// scenarios search, it raises what the literal path raises, or leaves the same record where the case calculates.
TEST_F(CalcPaths, AClaimInterestThatCannotFitRaisesAsTheLiteralPath)
{
    struct Case
    {
        const char* name;
        std::int32_t yearsBetween;
        std::int32_t assetChange; // added to the first joint asset
        bool firstSearches; // scenario 1 searches its claim rate
    };
    const Case kCases[] = {
        {"120 years", 120, 0, true},
        {"120 years, an asset a euro more", 120, 1, true},
        {"120 years, an asset 250.000 more", 120, 250000, true},
        {"120 years, scenario 1 without a search", 120, 0, false},
        {"80 years", 80, 0, true},
    };
    int failed = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data = TMvarsData{};
        LoadRealisticCase(data, "n");
        data.Str40[str40::Berekeningsdatum] = "01072032";
        data.Getallen[getal::JarenTussenIngevoerd] = c.yearsBetween;
        AddSampleScenarios(data, true);
        data.Bezit[1][1].Waarde = data.Bezit[1][1].Waarde.get() + c.assetChange;
        if (!c.firstSearches)
            data.Scenarios[1].RenteOptimalisatie = "n";
        calc.RecalcCase(ClaimRates::Derive);
        const auto input = std::make_unique<TMvarsData>(data);
        std::string errors[2];
        std::unique_ptr<TMvarsData> records[2];
        for (const ScenarioPath path : {ScenarioPath::Literal, ScenarioPath::Fast}) {
            const int i = path == ScenarioPath::Fast;
            data = *input;
            try {
                calc.CalcScenarios(path);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
            records[i] = std::make_unique<TMvarsData>(data);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_TRUE(SameRecord(*records[1], *records[0]));
        failed += errors[0].rfind("Integer overflow: rente over ", 0) == 0;
    }
    EXPECT_EQ(failed, 4) << "every 120-year case fails on its claim interest";
}

// The fast path's tariff in whole numbers against the extended one, over every year's bracket limit, amounts on
// and around whole hundreds, the limit and the 32-bit ends, and every group.
TEST_F(CalcPaths, WholeNumberTariffAnswersAsTheExtendedOne)
{
    for (int year = 2010; year <= 2022; ++year) {
        LoadFiscalYear(context.fiscal, year);
        const std::int32_t limit = calc.Parameters().bracketLimit;
        const std::int32_t amounts[] = {
            INT32_MIN,  -100,          -1,        0,           1,        9,          10,
            99,         100,           101,       555,         5555,     123400,     limit - 100,
            limit - 1,  limit,         limit + 1, limit + 100, 99999900, 1193046470, 1193046471,
            1193046500, INT32_MAX - 1, INT32_MAX};
        for (const int group : {0, 1, 2, 3, 4})
            for (const std::int32_t amount : amounts) {
                SCOPED_TRACE(std::to_string(year) + ", group " + std::to_string(group) + ", " + std::to_string(amount));
                std::int32_t wholeMarginal = -1, marginal = -1;
                std::string wholeError, error;
                std::int32_t whole = 0, extended = 0;
                try {
                    whole = calc.TaxByTariffGroupWhole(group, amount, wholeMarginal);
                } catch (const std::exception& e) {
                    wholeError = e.what();
                }
                try {
                    extended = calc.TaxByTariffGroupTotal(group, amount, marginal);
                } catch (const std::exception& e) {
                    error = e.what();
                }
                EXPECT_EQ(whole, extended);
                EXPECT_EQ(wholeError, error);
                if (error.empty()) {
                    EXPECT_EQ(wholeMarginal, marginal);
                }
            }
    }
}

// A search whose last rate overflows is bound to fail: the case is refused before any claim-rate search runs (one
// rate, the last, is computed), with the overflow the literal path raises after its searches, and the record as the
// literal path leaves it.
TEST_F(CalcPaths, ASearchBoundToFailIsRefusedBeforeAnySearchRuns)
{
    struct Case
    {
        const char* name;
        std::int32_t assetChange; // added to the first joint asset
        int withoutSearch; // a scenario that does not search its claim rate, 0 for none
    };
    const Case kCases[] = {
        {"120 years", 0, 0},
        {"an asset a euro more", 1, 0},
        {"an asset 250.000 more", 250000, 0},
        {"scenario 1 without a search", 0, 1},
        {"scenario 4 without a search", 0, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data = TMvarsData{};
        LoadRealisticCase(data, "n");
        data.Str40[str40::Berekeningsdatum] = "01072032";
        data.Getallen[getal::JarenTussenIngevoerd] = 120;
        AddSampleScenarios(data, true);
        data.Bezit[1][1].Waarde = data.Bezit[1][1].Waarde.get() + c.assetChange;
        if (c.withoutSearch != 0)
            data.Scenarios[c.withoutSearch].RenteOptimalisatie = "n";
        calc.RecalcCase(ClaimRates::Derive);
        const auto input = std::make_unique<TMvarsData>(data);

        calc.ResetScenarioCounters();
        const std::string literal = messageOf<IntOverflowError>([this] { calc.CalcScenarios(ScenarioPath::Literal); });
        EXPECT_GT(calc.ScenarioCountersNow().claimSearches, 0) << "the literal path searches before it fails";
        const auto literalRecord = std::make_unique<TMvarsData>(data);

        data = *input;
        calc.ResetScenarioCounters();
        const std::string fast = messageOf<IntOverflowError>([this] { calc.CalcScenarios(ScenarioPath::Fast); });
        EXPECT_EQ(fast, literal);
        EXPECT_EQ(fast.rfind("Integer overflow: rente over ", 0), 0u) << fast;
        EXPECT_EQ(calc.ScenarioCountersNow().claimSearches, 0);
        EXPECT_EQ(calc.ScenarioCountersNow().claimRatesTried, 1);
        EXPECT_TRUE(SameRecord(data, *literalRecord));
        EXPECT_TRUE(SameRecord(data, *input));
    }
}

// A search ends where every higher rate pays the same claim interest (all the survivor has left) and the rate no
// longer reaches the first death or the excess over 6 %: its records are those of the search over every rate,
// over the years between the deaths, the kind of interest, the growth and the letters, beside the literal path.
TEST_F(CalcPaths, ASettledSearchEndsWithTheRecordsOfTheFullSearch)
{
    struct Case
    {
        const char* name;
        std::int32_t yearsBetween;
        const char* interestKind; // RenteSoort of every scenario: "s" compound, "e" simple
        Ext growth; // Bezit growth of the first joint asset
        bool blended = false; // child 1 of parent 1 only
        Ext claimRate = 0; // RentePercVorderingKinderen of every scenario; 0 keeps the sample's
    };
    const Case kCases[] = {
        {"20 years, compound", 20, "s", 3.0L},
        {"40 years, compound", 40, "s", 3.0L},
        {"80 years, compound", 80, "s", 3.0L},
        {"80 years, simple", 80, "e", 3.0L},
        {"100 years, compound: refused alike", 100, "s", 0.0L},
        {"60 years, simple, no growth", 60, "e", 0.0L},
        {"80 years, steep growth", 80, "s", 9.0L},
        {"1 year", 1, "s", 3.0L},
        {"30 years, blended family, claim interest 8 %", 30, "s", 3.0L, true, 8.0L},
        {"30 years, blended family, simple claim interest 12 %", 30, "e", 0.0L, true, 12.0L},
    };
    std::int64_t settled = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        data = TMvarsData{};
        LoadRealisticCase(data, "n");
        data.Str40[str40::Berekeningsdatum] = "01072032";
        data.Getallen[getal::JarenTussenIngevoerd] = c.yearsBetween;
        data.Bezit[1][4].Groei = c.growth;
        AddSampleScenarios(data, true);
        if (c.blended)
            data.Kinderen[1].ErftVan = 1;
        for (int s = 1; s <= kScenarios; ++s) {
            data.Scenarios[s].RenteSoort = c.interestKind;
            if (c.claimRate != 0)
                data.Scenarios[s].RentePercVorderingKinderen = c.claimRate;
        }
        calc.RecalcCase(ClaimRates::Derive);
        const auto input = std::make_unique<TMvarsData>(data);
        std::string errors[2];
        std::unique_ptr<TMvarsData> records[2];
        ScenarioCounters counters[2];
        for (const ScenarioPath path : {ScenarioPath::Literal, ScenarioPath::Fast}) {
            const int i = path == ScenarioPath::Fast;
            data = *input;
            calc.ResetScenarioCounters();
            try {
                calc.CalcScenarios(path);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
            records[i] = std::make_unique<TMvarsData>(data);
            counters[i] = calc.ScenarioCountersNow();
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_TRUE(SameRecord(*records[1], *records[0]));
        settled += counters[1].claimRatesSettled;
    }
    EXPECT_GT(settled, 0) << "some search ended early";
}
