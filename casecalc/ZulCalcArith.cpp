/*
 * Date and percentage arithmetic for the case calculation: whole and fractional years between two
 * DDMMYYYY date strings, conversion between simple and compound rates, percentage parts of integer
 * amounts and growth compounded over years. Integer results are truncated after a small positive
 * margin.
 */
#include "casecalc/ZulCalc.h"

#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "casecalc/CalcError.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <tuple>

namespace {

std::string dutchNumber(Ext value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6Lg", value);
    std::string s(buf);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

struct DateParts
{
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
};

// The year is the last four of eight characters; a wrong length or a year that is not a number
// fails.
bool yearOf(std::string_view date, std::int32_t& year)
{
    return date.size() == 8 && TryTextToInt(date.substr(4, 4), year);
}

} // namespace

std::int32_t WholeYearsBetween(std::string_view earlier, std::string_view later)
{
    DateParts e{}, l{};
    if (!yearOf(earlier, e.year) || !yearOf(later, l.year))
        return 0;
    e.month = StrToIntOrZero(earlier.substr(2, 2));
    e.day = StrToIntOrZero(earlier.substr(0, 2));
    l.month = StrToIntOrZero(later.substr(2, 2));
    l.day = StrToIntOrZero(later.substr(0, 2));
    if (std::tie(e.year, e.month, e.day) > std::tie(l.year, l.month, l.day))
        return 0;
    // This starts one short of the year difference and adds one when the earlier day and month
    // fall strictly before the later ones: 01062000 to 15032010 gives 9, and 01032000 to 15032010
    // gives 10.
    std::int32_t years = sub32(sub32(l.year, e.year), 1);
    if (std::tie(e.month, e.day) < std::tie(l.month, l.day))
        years = add32(years, 1);
    return years;
}

Ext ExactAgeBetween(std::string_view earlier, std::string_view later)
{
    if (earlier.size() != 8 || later.size() != 8 || !IsValidDateStr(earlier) || !IsValidDateStr(later))
        return 0.0L;
    // The year plus the share of it up to the date: the days PeriodDays counts from 0101 to the
    // date's day and month, divided by the days in that year.
    const auto yearPlusFraction = [](std::string_view date) {
        const std::string_view year = date.substr(4, 4);
        const std::string period = "0101-" + std::string(date.substr(0, 4));
        const Ext fraction = static_cast<Ext>(PeriodDays(period, year)) / DaysInYear(year);
        return static_cast<Ext>(StrToIntOrZero(year)) + fraction;
    };
    const Ext result = yearPlusFraction(later) - yearPlusFraction(earlier);
    return result < 0 ? 0.0L : result;
}

Ext SimpleToCompoundRate(Ext rate, Ext years)
{
    if (years <= 1)
        return rate;
    // The compound rate is the years-th root of this end value, less one: 10% simple over 2 years
    // ends at 1.2, which is about 9.54% compound. A rate that leaves no capital, such as -60% over
    // 2 years, is refused.
    const Ext endValue = 1 + years * rate / 100;
    if (!std::isfinite(endValue) || endValue <= 0)
        throw CalcError("Ongeldige rente: " + dutchNumber(rate) + "% enkelvoudige rente over " + dutchNumber(years) +
                        " jaar laat geen kapitaal over; er is geen samengestelde rente die daarmee overeenkomt.");
    return (std::exp(std::log(endValue) / years) - 1) * 100;
}

Ext CompoundToSimpleRate(Ext rate, Ext years)
{
    if (years <= 1)
        return rate;
    // 10% compounded over 2 years grows to 1.21, which is 10.5% a year simple.
    return (Power(1 + rate / 100, years) - 1) / years * 100;
}

std::int32_t AmountLessPercent(std::int32_t amount, Ext percentage)
{
    // The 1e-7 margin keeps a product that lands just below a whole number from truncating one
    // lower.
    return truncToI32(static_cast<Ext>(amount) * (100 - percentage) / 100 + 1e-7L);
}

std::int32_t PercentOfAmount(std::int32_t amount, Ext percentage)
{
    return truncToI32(static_cast<Ext>(amount) * (percentage / 100) + 1e-7L);
}

std::int32_t GrowthOverYears(std::int32_t years, std::int32_t amount, Ext percentage)
{
    GrowthOverYearsRun run;
    return run.Growth(years, amount, percentage);
}

std::int32_t GrowthOverYearsRun::Growth(std::int32_t years, std::int32_t amount, Ext percentage)
{
    if (years <= 0)
        return 0;
    const std::int32_t value = advance(amount, years, percentage, [percentage](std::int32_t& v) {
        try {
            const std::int32_t step = truncToI32(percentage / 100 * static_cast<Ext>(v) + 1e-7L);
            v = add32(v, step);
            return step != 0;
        } catch (const CalcLimitError&) {
        }
        // An overflowing step or sum saturates the value at the int32 maximum and reports no
        // further step.
        v = std::numeric_limits<std::int32_t>::max();
        return false;
    });
    return sub32(value, amount);
}
