#pragma once

#include "base/numeric.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// Inheritance and gift tax parameters per year (Successiewet 1956, artt. 24 and 32-33, amounts as indexed by
// the yearly regulations), the tariff groups, and the fiscal arithmetic the calculation and the tools share.
// Tested in tests/casecalc/zulcalc_test.cpp.

// The parameters of one tax year, whole euros.
struct TJaarParameters
{
    std::int32_t bracketLimit; // 1: upper limit of the first tariff bracket
    std::int32_t partnerExemption; // 2
    std::int32_t childExemption; // 3
    std::int32_t otherExemption; // 4: other acquirers
    std::int32_t parentExemption; // 5
    std::int32_t disabledChildExemption; // 6
    std::int32_t partnerMinimum; // 7: partner minimum exemption
    std::int32_t giftChildYearly; // 8: yearly gift exemption for a child
    std::int32_t giftChildOnce; // 9: one-time raised gift exemption, child aged 18 to 40
    std::int32_t giftStudyOnce; // 10
    std::int32_t giftFurtherOnce; // 11
    std::int32_t twelfth; // 12
    std::int32_t giftOtherYearly; // 13: yearly gift exemption for others
    std::int32_t giftHomeOnce; // 14: one-time gift exemption for the own home
    std::int32_t businessSuccession; // 15

    // Value 1..15 by its number; RangeError for another number.
    [[nodiscard]] std::int32_t value(int number) const;
};

// The fiscal state: the parameters loaded and the year asked for. The program starts with 2022 loaded.
struct TFiscalState
{
    TJaarParameters params;
    std::int32_t currentYear; // the year last asked for (2030 stays 2030)
    std::int32_t year; // the year of the row loaded
    std::int32_t previousYear;
    std::int32_t nextYear;
    char yearText[5];
    char previousYearText[5];
    char twoYearsBeforeText[5];
    char nextYearText[5];
    Ext factor083;
    Ext factor00625;
};

// The 2022 parameters, loaded from the start, so no calculation can see parameters that were never set.
inline constexpr TFiscalState kFiscalState2022{
    {130425, 680645, 21559, 2274, 51053, 64666, 175837, 5677, 27231, 56724, 0, 29493, 2274, 106671, 1134403},
    2022,
    2022,
    2021,
    2023,
    "2022",
    "2021",
    "2020",
    "2023",
    0.83L,
    0.0625L};

// Loads the parameters of a year: 2022 and later the 2022 row, 2010..2021 their own row, before 2010 the 2022
// row with current year 2022. The flag is accepted and ignored. Loading 2016 or earlier keeps value 12 of the
// year loaded before.
// (The program's own fiscal state and the short forms below without parameters are in programcase/ProgramCase.h.)
void LoadFiscalYear(TFiscalState& state, std::int32_t year);

// Tariff groups: 1 partner and children (10 % / 20 %), 2 others (30 % / 40 %), 3 ("1a") grandchildren at
// 1.8 times group 1.
enum TTariefgroep : int { tgGroep1 = 1, tgGroep2 = 2, tgGroep1a = 3 };

// The exemption a relationship code (its first character; empty counts as "-") stands for. Codes are lower case:
// "-", "g", "j", "l" other acquirers; "a" parent; "b", "d", "e", "f" child; "c" disabled child; "p" partner;
// anything else none.
enum class ExemptionKind { None, Other, Parent, Child, DisabledChild, Partner };

// The codes an exemption table knows. The year's parameters know them all; the exemptions indexed for the
// scenarios (IndexedExemptionByRelation) have no parent and no disabled child, so there "a" and "c" give none.
enum class RelationCodes { All, WithoutParentAndDisabledChild };

[[nodiscard]] ExemptionKind ExemptionKindOfRelation(std::string_view code, RelationCodes codes = RelationCodes::All);

// The exemption of a relationship code (ExemptionKindOfRelation with all codes). Codes are lower case:
// "-", "g", "j", "l" other acquirers; "a" parent; "b", "d", "e", "f" child; "c" disabled child; "p" partner,
// reduced for the capitalised pension; anything else 0. half, reduction and imputed are 0 except for "p".
std::int32_t ExemptionByRelation(const TJaarParameters& p, std::string_view code, std::int32_t pension,
                                 std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed, bool maximise);
[[nodiscard]] std::int32_t ExemptionByRelation(const TJaarParameters& p, std::string_view code, std::int32_t pension,
                                               bool maximise);

// The partner exemption reduced for a capitalised pension, from the given exemption and minimum: half =
// Trunc((pension + 1e-7) / 2); reduction = max(0, Trunc(h x 0.3 + 0.99999)) with h = half, or with maximise the
// smaller of half and (exemption - minimum); imputed = max(0, half - reduction); the larger of (exemption -
// imputed) and the minimum. The one computation of the imputation: CaseCalc::PensionImputation is its imputed.
std::int32_t PartnerExemption(std::int32_t pension, std::int32_t exemption, std::int32_t minimum, std::int32_t& half,
                              std::int32_t& reduction, std::int32_t& imputed, bool maximise);
// The partner exemption less an imputation, never below the minimum: the remainder PartnerExemption returns, and
// the one every page, search and report shows.
[[nodiscard]] std::int32_t PartnerExemptionAfterImputation(std::int32_t exemption, std::int32_t minimum,
                                                           std::int32_t imputed);

// Tax of an amount in tariff group 1 or 2 (another group gives 0); lowerPart + upperPart. A negative amount
// counts as 0. The upper rate is marginal from the bracket limit itself.
std::int32_t TaxInBrackets(const TJaarParameters& p, std::int32_t amount, std::int32_t group, std::int32_t& marginal,
                           std::int32_t& upperPart, std::int32_t& lowerPart);
std::int32_t TaxInBracketsTotal(const TJaarParameters& p, std::int32_t amount, std::int32_t group,
                                std::int32_t& marginal);

// As TaxInBrackets, group first, with group 3 ("1a") at 1.8 times group 1 (its parts stay 0).
std::int32_t TaxByTariffGroup(const TJaarParameters& p, std::int32_t group, std::int32_t amount, std::int32_t& marginal,
                              std::int32_t& upperPart, std::int32_t& lowerPart);
std::int32_t TaxByTariffGroupTotal(const TJaarParameters& p, std::int32_t group, std::int32_t amount,
                                   std::int32_t& marginal);
// TaxByTariffGroupTotal in whole numbers, for the fast paths. A part is a whole amount times a whole rate over 100
// (group 3: a whole tax times 18 over 10) plus 1e-7, which the extended arithmetic truncates to the integer
// quotient, so the answers are the same; where that would raise, TaxByTariffGroupTotal raises.
std::int32_t TaxByTariffGroupWhole(const TJaarParameters& p, std::int32_t group, std::int32_t amount,
                                   std::int32_t& marginal);
[[nodiscard]] std::int32_t MarginalTaxRate(const TJaarParameters& p, std::int32_t amount, std::int32_t group);

// --- Fiscal arithmetic. Amounts are truncated after adding the constant named; every overflow throws. ---

// Whole years between two "ddmmyyyy" dates, one less on the anniversary itself (15-03-1950 to 15-03-2022 is
// 71); 0 when a text is not eight characters, a year is not a number, or earlier lies after later.
[[nodiscard]] std::int32_t WholeYearsBetween(std::string_view earlier, std::string_view later);

// Fractional years between two valid "ddmmyyyy" dates by day of the year; 0 for an invalid date or when
// negative.
[[nodiscard]] Ext ExactAgeBetween(std::string_view earlier, std::string_view later);

// The compound rate (percent) equal to `rate` simple interest over `years`; the rate itself for years <= 1.
// Throws CalcError when 1 + years x rate / 100 is not positive.
[[nodiscard]] Ext SimpleToCompoundRate(Ext rate, Ext years);

// The simple rate (percent) equal to `rate` compounded over `years`; the rate itself for years <= 1.
[[nodiscard]] Ext CompoundToSimpleRate(Ext rate, Ext years);

// Trunc(amount x (100 - percentage) / 100 + 1e-7).
[[nodiscard]] std::int32_t AmountLessPercent(std::int32_t amount, Ext percentage);
// Trunc(amount x (percentage / 100) + 1e-7).
[[nodiscard]] std::int32_t PercentOfAmount(std::int32_t amount, Ext percentage);

// The growth of an amount over whole years at a yearly percentage, each year truncated; when the value no
// longer fits, 2147483647 - amount. 0 for years <= 0.
[[nodiscard]] std::int32_t GrowthOverYears(std::int32_t years, std::int32_t amount, Ext percentage);

// A growth applied year after year to the same amount at the same percentage over a rising number of years, as the
// chart run asks for it: it goes on from the years it already applied, so the answers are those of a run from the
// start. step(value) applies one year to value and says whether it still changes; when it throws, the next call
// starts afresh.
class YearlyGrowthRun
{
protected:
    // The value after `years` years (at most 1000) of step from amount.
    template <typename Step>
    std::int32_t advance(std::int32_t amount, std::int32_t years, Ext percentage, Step step)
    {
        const std::int32_t steps = std::min(years, kMaxGrowthYears);
        if (!m_valid || m_start != amount || m_percentage != percentage || m_years > std::max(steps, 0)) {
            m_start = amount;
            m_percentage = percentage;
            m_years = 0;
            m_value = amount;
            m_settled = false;
        }
        m_valid = false; // until the years asked for are applied
        while (m_years < steps && !m_settled) {
            m_settled = !step(m_value);
            ++m_years;
        }
        m_valid = true;
        return m_value;
    }

private:
    // More years of growth than any calculation means; it bounds the yearly loop.
    static constexpr std::int32_t kMaxGrowthYears = 1000;

    bool m_valid = false;
    std::int32_t m_start = 0;
    Ext m_percentage = 0;
    std::int32_t m_years = 0;
    std::int32_t m_value = 0;
    bool m_settled = false; // no further change: a step of 0, or the value no longer fits
};

// GrowthOverYears over a rising number of years (YearlyGrowthRun). Same results as GrowthOverYears.
class GrowthOverYearsRun : private YearlyGrowthRun
{
public:
    [[nodiscard]] std::int32_t Growth(std::int32_t years, std::int32_t amount, Ext percentage);
};
