/*
 * Holds the yearly Successiewet parameter rows and the tax arithmetic built on them.
 * LoadFiscalYear picks a row by year, and loadRow copies its values into a TFiscalState through
 * the member-pointer table kFields; TJaarParameters::value reads a value back by its number
 * through the same table. An exemption comes from a relationship code through
 * ExemptionKindOfRelation, and PartnerExemption reduces the partner's exemption for a pension. Tax
 * goes through TaxInBrackets for groups 1 and 2, and TaxByTariffGroup adds group 3 at 1.8 times
 * group 1. TaxByTariffGroupWhole repeats that in 64-bit integers and hands anything outside its
 * range back to the extended path.
 */
#include "casecalc/ZulCalc.h"

#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The smallest int32 marks a table value that loadRow skips, so that field keeps whatever the
// state held before.
constexpr std::int32_t kKeep = std::numeric_limits<std::int32_t>::min();

// One tax year with its fifteen values in kFields order: parameter number n sits at values[n - 1].
struct YearRow
{
    std::int32_t year;
    std::int32_t values[15];
};

// Successiewet 1956 amounts per year as published in the yearly indexation regulations. Value 12 of 2016 and
// earlier is not part of the table: loading such a year keeps the value loaded before.
// The bracket limits of 2012 and 2014 lie below those of the year before; they are the published figures.
constexpr YearRow kYears[] = {
    {2022, {130425, 680645, 21559, 2274, 51053, 64666, 175837, 5677, 27231, 56724, 0, 29493, 2274, 106671, 1134403}},
    {2021, {128751, 671910, 21282, 2244, 50397, 63836, 173580, 6604, 26881, 55996, 0, 29115, 3244, 105302, 1119845}},
    {2020, {126723, 661328, 20946, 2208, 49603, 62830, 170846, 5515, 26457, 55114, 0, 28657, 2208, 103643, 1102209}},
    {2019, {124727, 650913, 20616, 2173, 48821, 61840, 168155, 5428, 26040, 54246, 0, 28206, 2173, 102010, 1084851}},
    {2018,
     {123248, 643194, 20371, 2147, 48242, 61106, 166161, 5363, 25731, 53602, 27871, 47198, 2147, 100800, 1071987}},
    {2017,
     {122269, 638089, 20209, 2129, 47859, 60621, 164842, 5320, 25526, 53176, 27650, 46824, 2129, 100000, 1063479}},
    {2016, {121903, 636180, 20148, 2122, 47715, 60439, 164348, 5304, 25449, 53016, 27570, kKeep, 2122, 0, 1060298}},
    {2015, {121296, 633014, 20047, 2111, 47477, 60138, 163530, 5277, 25322, 52752, 27432, kKeep, 2111, 0, 1055022}},
    {2014,
     {117214, 627367, 19868, 2092, 47053, 59601, 162071, 5229, 25096, 52281, 27187, kKeep, 2092, 100000, 1045611}},
    {2013,
     {118254, 616880, 19535, 2057, 46266, 58604, 159361, 5141, 24676, 51407, 26732, kKeep, 2057, 100000, 1028132}},
    {2012, {115708, 603600, 19114, 2012, 45270, 57342, 155930, 5030, 24144, 50300, 26156, kKeep, 2012, 0, 1006000}},
    {2011, {118708, 603600, 19114, 2012, 45270, 57342, 155930, 5030, 24144, 50300, 26156, kKeep, 2012, 0, 1006000}},
    {2010, {118000, 600000, 19000, 2000, 45000, 57000, 155000, 5000, 24000, 50000, 26000, kKeep, 2000, 0, 1000000}},
};

// Tariff (Successiewet 1956, art. 24): percentages below and from the bracket limit, groups 1 and 2.
constexpr std::int32_t kTariff[2][2] = {{10, 20}, {30, 40}};

// Maps parameter number n (1..15) to kFields[n - 1]. loadRow and TJaarParameters::value both index
// it, so its order must match the YearRow columns and the numbered fields of TJaarParameters.
constexpr std::int32_t TJaarParameters::*kFields[15] = {
    &TJaarParameters::bracketLimit,    &TJaarParameters::partnerExemption, &TJaarParameters::childExemption,
    &TJaarParameters::otherExemption,  &TJaarParameters::parentExemption,  &TJaarParameters::disabledChildExemption,
    &TJaarParameters::partnerMinimum,  &TJaarParameters::giftChildYearly,  &TJaarParameters::giftChildOnce,
    &TJaarParameters::giftStudyOnce,   &TJaarParameters::giftFurtherOnce,  &TJaarParameters::twelfth,
    &TJaarParameters::giftOtherYearly, &TJaarParameters::giftHomeOnce,     &TJaarParameters::businessSuccession};

// Writes four digits and a terminator. For example, 2021 gives 2021/1000 = 2, 2021/100 % 10 = 0,
// 2021/10 % 10 = 2 and 2021 % 10 = 1, so the text is "2021".
void setYearText(char (&out)[5], std::int32_t year)
{
    // Four digits of a year 0..9999, as the original's string[4].
    const int y = static_cast<int>(year % 10000);
    out[0] = static_cast<char>('0' + y / 1000);
    out[1] = static_cast<char>('0' + y / 100 % 10);
    out[2] = static_cast<char>('0' + y / 10 % 10);
    out[3] = static_cast<char>('0' + y % 10);
    out[4] = '\0';
}

// Overwrites each parameter except those marked kKeep. Loading 2016 therefore leaves twelfth as
// the previously loaded year had it.
void loadRow(TFiscalState& state, const YearRow& row)
{
    for (int i = 1; i <= 15; ++i) {
        const std::int32_t v = row.values[i - 1];
        if (v != kKeep)
            state.params.*kFields[i - 1] = v;
    }
    // These fields follow the row year, not the year asked for. Asking for 2030 loads year 2022,
    // previousYear 2021 and nextYear 2023, while currentYear keeps 2030.
    state.year = row.year;
    state.previousYear = row.year - 1;
    state.nextYear = row.year + 1;
    setYearText(state.yearText, row.year);
    setYearText(state.previousYearText, row.year - 1);
    setYearText(state.twoYearsBeforeText, row.year - 2);
    setYearText(state.nextYearText, row.year + 1);
    // Reset on every load to the same values kFiscalState2022 starts with.
    state.factor083 = 0.83L;
    state.factor00625 = 0.0625L;
}

[[nodiscard]] Ext toExt(std::int32_t v) { return static_cast<Ext>(v); }

} // namespace

// The range check comes first, so a number such as 0 or 16 raises instead of indexing outside
// kFields.
std::int32_t TJaarParameters::value(int number) const
{
    CheckRange("fiscal parameter", number, 1, 15);
    return this->*kFields[number - 1];
}

// Each year from 2010 to 2022 has a row, so after the clamp the search always ends in loadRow.
void LoadFiscalYear(TFiscalState& state, std::int32_t year)
{
    // Recursing with 2022, rather than only loading its row, also sets currentYear to 2022 for
    // years before 2010.
    if (year < 2010) {
        LoadFiscalYear(state, 2022);
        return;
    }
    // Set before the clamp so that it records the year actually asked for.
    state.currentYear = year;
    const std::int32_t rowYear = std::min<std::int32_t>(year, 2022);
    for (const YearRow& row : kYears) {
        if (row.year == rowYear) {
            loadRow(state, row);
            return;
        }
    }
}

// The outputs are zeroed first, so every code except the partner's reports half, reduction and
// imputed as 0.
std::int32_t ExemptionByRelation(const TJaarParameters& p, std::string_view code, std::int32_t pension,
                                 std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed, bool maximise)
{
    half = 0;
    reduction = 0;
    imputed = 0;
    switch (ExemptionKindOfRelation(code)) {
    case ExemptionKind::Other:
        return p.otherExemption;
    case ExemptionKind::Parent:
        return p.parentExemption;
    case ExemptionKind::Child:
        return p.childExemption;
    case ExemptionKind::DisabledChild:
        return p.disabledChildExemption;
    case ExemptionKind::Partner:
        // The partner's exemption and minimum come from the year's parameters, and the pension
        // breakdown is written back through the caller's references.
        return PartnerExemption(pension, p.partnerExemption, p.partnerMinimum, half, reduction, imputed, maximise);
    case ExemptionKind::None:
        break;
    }
    return 0;
}

// Only the first character counts, so "px" acts as "p". Upper-case letters fall to None.
ExemptionKind ExemptionKindOfRelation(std::string_view code, RelationCodes codes)
{
    const bool all = codes == RelationCodes::All;
    switch (code.empty() ? '-' : code.front()) {
    case '-':
    case 'g':
    case 'j':
    case 'l':
        return ExemptionKind::Other;
    case 'a':
        // Without all codes, parent and disabled child give None; every other code maps the same
        // under both code sets.
        return all ? ExemptionKind::Parent : ExemptionKind::None;
    case 'b':
    case 'd':
    case 'e':
    case 'f':
        return ExemptionKind::Child;
    case 'c':
        return all ? ExemptionKind::DisabledChild : ExemptionKind::None;
    case 'p':
        return ExemptionKind::Partner;
    default:
        return ExemptionKind::None;
    }
}

// Worked example: pension 100001 gives half = Trunc(100001.0000001 / 2) = 50000 and reduction =
// Trunc(15000 + 0.99999) = 15000, so imputed is 35000. An odd h of 50001 gives Trunc(15000.3 +
// 0.99999) = 15001, so the reduction rounds 30 % up.
std::int32_t PartnerExemption(std::int32_t pension, std::int32_t exemption, std::int32_t minimum, std::int32_t& half,
                              std::int32_t& reduction, std::int32_t& imputed, bool maximise)
{
    half = truncToI32((toExt(pension) + 1e-7L) / 2);
    // With maximise, h is capped at the room above the minimum. For 2022 that is 680645 - 175837 =
    // 504808, which only shrinks the reduction for halves above that.
    const std::int32_t h = maximise ? std::min(half, sub32(exemption, minimum)) : half;
    // A pension of nothing or less imputes nothing: it never raises the exemption.
    reduction = std::max(0, truncToI32(toExt(h) * 0.3L + 0.99999L));
    imputed = std::max(0, sub32(half, reduction));
    return PartnerExemptionAfterImputation(exemption, minimum, imputed);
}

// The imputation cannot take the exemption below the minimum. If the minimum exceeds the
// exemption, the minimum is returned.
std::int32_t PartnerExemptionAfterImputation(std::int32_t exemption, std::int32_t minimum, std::int32_t imputed)
{
    return std::max(sub32(exemption, imputed), minimum);
}

std::int32_t ExemptionByRelation(const TJaarParameters& p, std::string_view code, std::int32_t pension, bool maximise)
{
    std::int32_t half, reduction, imputed;
    return ExemptionByRelation(p, code, pension, half, reduction, imputed, maximise);
}

// Worked example for group 1 with limit 130425 and amount 200000: lower = Trunc(13042.5) = 13042,
// upper = 69575 x 20 / 100 = 13915, so the total is 26957 and the marginal rate is 20.
std::int32_t TaxInBrackets(const TJaarParameters& p, std::int32_t amount, std::int32_t group, std::int32_t& marginal,
                           std::int32_t& upperPart, std::int32_t& lowerPart)
{
    marginal = 0;
    upperPart = 0;
    lowerPart = 0;
    if (group < 1 || group > 2)
        return 0;
    const std::int32_t a = std::max(amount, 0);
    const std::int32_t limit = p.bracketLimit;
    const std::int32_t lowRate = kTariff[group - 1][0];
    const std::int32_t highRate = kTariff[group - 1][1];
    // At exactly the limit the marginal rate is already the high one, although upperPart is 0.
    if (a >= limit)
        marginal = highRate;
    else if (a == 0)
        marginal = 0;
    else
        marginal = lowRate;
    // The 1e-7 stops a whole product such as 13915 from truncating to 13914 through representation
    // error.
    lowerPart = truncToI32(toExt(std::min(a, limit)) * lowRate / 100 + 1e-7L);
    upperPart = truncToI32(toExt(std::max(0, sub32(a, limit))) * highRate / 100 + 1e-7L);
    return add32(lowerPart, upperPart);
}

std::int32_t TaxInBracketsTotal(const TJaarParameters& p, std::int32_t amount, std::int32_t group,
                                std::int32_t& marginal)
{
    std::int32_t upper, lower;
    return TaxInBrackets(p, amount, group, marginal, upper, lower);
}

// Group 3 reports only the total and the marginal rate: 10 becomes 18 and 20 becomes 36. Any group
// other than 1, 2 or 3 gives 0 with all outputs 0.
std::int32_t TaxByTariffGroup(const TJaarParameters& p, std::int32_t group, std::int32_t amount, std::int32_t& marginal,
                              std::int32_t& upperPart, std::int32_t& lowerPart)
{
    marginal = 0;
    upperPart = 0;
    lowerPart = 0;
    if (group == 1 || group == 2)
        return TaxInBrackets(p, amount, group, marginal, upperPart, lowerPart);
    if (group != 3)
        return 0;
    std::int32_t m1, upper1, lower1;
    const std::int32_t tax1 = TaxInBrackets(p, amount, 1, m1, upper1, lower1);
    marginal = truncToI32(toExt(m1) * 1.8L + 1e-7L);
    return truncToI32(toExt(tax1) * 1.8L + 1e-7L);
}

std::int32_t TaxByTariffGroupTotal(const TJaarParameters& p, std::int32_t group, std::int32_t amount,
                                   std::int32_t& marginal)
{
    std::int32_t upper, lower;
    return TaxByTariffGroup(p, group, amount, marginal, upper, lower);
}

std::int32_t TaxByTariffGroupWhole(const TJaarParameters& p, std::int32_t group, std::int32_t amount,
                                   std::int32_t& marginal)
{
    // Group 3 uses group 1's rates and is scaled by 18/10 afterwards. A negative limit or an
    // unknown group goes to the extended path unchanged.
    const int g = group == 3 ? 1 : group;
    if (g < 1 || g > 2 || p.bracketLimit < 0)
        return TaxByTariffGroupTotal(p, group, amount, marginal);
    // With 64 bits, amount x rate cannot overflow. Integer division of non-negative values equals
    // the truncation the extended path performs.
    const std::int64_t a = std::max(amount, 0);
    const std::int64_t limit = p.bracketLimit;
    const std::int64_t lowRate = kTariff[g - 1][0];
    const std::int64_t highRate = kTariff[g - 1][1];
    std::int32_t m = 0;
    if (a >= limit)
        m = static_cast<std::int32_t>(highRate);
    else if (a != 0)
        m = static_cast<std::int32_t>(lowRate);
    const std::int64_t tax = std::min(a, limit) * lowRate / 100 + std::max<std::int64_t>(0, a - limit) * highRate / 100;
    // For groups 1 and 2 the tax is at most 40 % of an int32 amount, so the cast keeps it.
    if (group != 3) {
        marginal = m;
        return static_cast<std::int32_t>(tax);
    }
    const std::int64_t scaled = tax * 18 / 10;
    // Too large a result is recomputed by TaxByTariffGroupTotal, so its overflow handling applies.
    // marginal stays untouched until one path sets it.
    if (scaled > INT32_MAX)
        return TaxByTariffGroupTotal(p, group, amount, marginal);
    marginal = m * 18 / 10;
    return static_cast<std::int32_t>(scaled);
}

// The tax is discarded. Group 3 yields 18 or 36, and an unknown group yields 0.
std::int32_t MarginalTaxRate(const TJaarParameters& p, std::int32_t amount, std::int32_t group)
{
    std::int32_t marginal;
    (void)TaxByTariffGroupTotal(p, group, amount, marginal);
    return marginal;
}
