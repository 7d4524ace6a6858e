/*
 * Computes the capitalised value of a periodic benefit, or for usufruct the value of the usufruct
 * and of the bare ownership. CapitaliseValues derives the yearly amount, shifts the age by the
 * dependency kind and hands it to capWithAge. capWithAge picks the life-long factor, 17 times the
 * yearly amount, or the five-year period sum of CapTemporary. KapFactor is reset to 0 first and is
 * then set only by CapLifeLong or by the cap of 17.
 */
#include "casecalc/ZulKap.h"

#include <algorithm>

namespace {

// Factors per period of five years (Uitvoeringsbesluit Successiewet 1956, art. 6 and 7): rows the periods,
// columns life-dependent at age 1-39, 40-59, 60 and older, and not life-dependent.
constexpr Ext kPeriodFactors[6][4] = {
    {0.84L, 0.83L, 0.75L, 0.85L}, {0.62L, 0.60L, 0.40L, 0.64L}, {0.46L, 0.42L, 0.15L, 0.48L},
    {0.34L, 0.28L, 0.04L, 0.36L}, {0.25L, 0.18L, 0.02L, 0.28L}, {0.12L, 0.06L, 0.00L, 0.15L},
};

// A KapVervaltNa below this counts as a benefit that never ends.
constexpr Ext kYearsEndless = 0.0001L;

std::int32_t capWithAge(TKapWaarden& k, std::int32_t age, bool lifeDependent)
{
    std::int32_t column = 0;
    if (k.KapVervaltNa < kYearsEndless)
        return lifeDependent ? CapLifeLong(k, k.KapJaarwaarde, age) : mul32(17, k.KapJaarwaarde);
    // column is filled by CapTemporary but not used here.
    return CapTemporary(k, k.KapJaarwaarde, age, lifeDependent ? "j" : "", column, k.KapVervaltNa);
}

} // namespace

// Any age outside 1..119, such as 0 or 120, gives 0.
std::int32_t CapFactorByAge(std::int32_t age)
{
    // Uitvoeringsbesluit Successiewet 1956, art. 5.
    if (age >= 1 && age <= 19)
        return 16;
    if (age >= 20 && age <= 29)
        return 15;
    if (age >= 30 && age <= 39)
        return 14;
    if (age >= 40 && age <= 49)
        return 13;
    if (age >= 50 && age <= 54)
        return 12;
    if (age >= 55 && age <= 59)
        return 11;
    if (age >= 60 && age <= 64)
        return 10;
    if (age >= 65 && age <= 69)
        return 8;
    if (age >= 70 && age <= 74)
        return 7;
    if (age >= 75 && age <= 79)
        return 5;
    if (age >= 80 && age <= 84)
        return 4;
    if (age >= 85 && age <= 89)
        return 3;
    if (age >= 90 && age <= 119)
        return 2;
    return 0;
}

std::int32_t CapLifeLong(TKapWaarden& k, std::int32_t yearly, std::int32_t age)
{
    k.KapFactor = CapFactorByAge(age);
    return truncToI32(static_cast<Ext>(yearly) * k.KapFactor + 1e-7L);
}

std::int32_t CapTemporary(TKapWaarden& k, std::int32_t yearly, std::int32_t age, std::string_view lifeDependent,
                          std::int32_t& column, Ext years)
{
    // An age outside 1..119 becomes 0: column 4, and for a life-dependent benefit a life-long
    // factor of 0, so the minimum below gives 0.
    const std::int32_t a = (age >= 1 && age <= 119) ? age : 0;
    const bool dependent = lifeDependent == "j";
    column = 4;
    if (dependent && a > 0)
        column = a <= 39 ? 1 : (a <= 59 ? 2 : 3);
    requireFinite(years, "years of a benefit");
    std::int32_t sum = 0;
    // Example, 12 years not life-dependent, yearly 1000: periods of 5, 5 and 2 years give 4250 +
    // 3200 + 960 = 8410. The sixth period is not capped at 5, so every year past 25 falls into the
    // last row.
    for (int i = 1; i <= 6; ++i) {
        Ext e = std::max<Ext>(years - 5 * (i - 1), 0);
        if (i < 6)
            e = std::min<Ext>(e, 5);
        sum = add32(sum, truncToI32(e * kPeriodFactors[i - 1][column - 1] * yearly + 1e-7L));
    }
    // CapLifeLong sets KapFactor here even when the period sum is the lower value.
    if (dependent)
        return std::min(sum, CapLifeLong(k, yearly, a));
    const std::int32_t cap = mul32(17, yearly);
    if (cap < sum) {
        k.KapFactor = 17;
        return cap;
    }
    return sum;
}

void CapitaliseValues(TKapWaarden& k)
{
    k.KapFactor = 0;
    const bool usufruct = k.KapVruchtgebruik == "j";
    // With usufruct the yearly amount is 6 % of the property, truncated: 100000 gives 6000.
    k.KapJaarwaarde = usufruct ? truncToI32(static_cast<Ext>(k.KapWaarde) * 0.06L + 1e-7L) : k.KapWaarde;
    if (usufruct && k.KapAfhankelijk.empty())
        k.KapAfhankelijk = "1";
    const std::string_view dependency = k.KapAfhankelijk.view();
    // Any other KapAfhankelijk text leaves KapKapitalisatie as it was.
    if (dependency == "1")
        k.KapKapitalisatie = capWithAge(k, k.KapLeeftijd, true);
    else if (dependency == "2")
        k.KapKapitalisatie = capWithAge(k, sub32(k.KapLeeftijd, 5), true);
    else if (dependency == "3")
        k.KapKapitalisatie = capWithAge(k, add32(k.KapLeeftijd, 5), true);
    else if (dependency.empty())
        k.KapKapitalisatie = capWithAge(k, k.KapLeeftijd, false);
    k.KapBlootEigendom = usufruct ? sub32(k.KapWaarde, k.KapKapitalisatie) : 0;
}
