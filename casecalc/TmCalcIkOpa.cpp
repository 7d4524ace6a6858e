// The Ik-opa testament: the grandparent leaves the child as much as it can receive within the first tariff
// bracket and the rest to the grandchildren, under a usufruct for the child and its partner.

#include "casecalc/TmCalcForms.h"

#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace tmcalc_forms;

void CalcIkOpa()
{
    const TJaarParameters& year = FiscalParameters();
    const std::int32_t L = year.bracketLimit;
    const std::int32_t Vk = year.childExemption;
    const std::int32_t limitPlusExemption = add32(L, Vk);

    const std::string date = CalculationDate();
    const std::int32_t childAge = WholeYearsBetween(Str40[32].view(), date);
    const std::int32_t partnerAge = WholeYearsBetween(Str40[33].view(), date);
    Getallen[31] = childAge;
    Getallen[32] = partnerAge;

    // The usufruct lasts for the longer living of the child and its partner: the younger age less 5 years
    // (Uitvoeringsbesluit Successiewet 1956, art. 6). With one age unknown (0) the other age counts as it is.
    const bool bothAges = childAge != 0 && partnerAge != 0;
    const std::int32_t usufructAge =
        bothAges ? std::min(childAge, partnerAge) - 5 : (childAge != 0 ? childAge : partnerAge);
    IkOpaFactor = CapFactorByAge(usufructAge);

    // At least one grandchild; a count below 1 (none entered, or negative from a file) counts as 1.
    const std::int32_t n = Getallen[33] >= 1 ? Getallen[33].get() : 1;
    IkOpaKleinkinderen = n;

    Getallen[50] = 0;
    Getallen[51] = limitPlusExemption;
    Getallen[52] = mul32(limitPlusExemption, add32(n, 1));
    Getallen[53] = std::numeric_limits<std::int32_t>::max();

    const std::int32_t estate = Getallen[34];
    int bracket = 51;
    for (int t = 53; t >= 51; --t)
        if (Getallen[t] < estate) {
            bracket = t + 1;
            break;
        }
    Getallen[61] = bracket;
    const std::int32_t rest = sub32(estate, Getallen[bracket - 1]);

    switch (bracket) {
    case 51:
        Getallen[36] = rest;
        break;
    case 52:
        Getallen[36] = add32(limitPlusExemption, 1);
        break;
    default:
        Getallen[36] = add32(limitPlusExemption, rest);
        break;
    }
    Getallen[35] = truncToI32(X(sub32(estate, Getallen[36])) / n + 0.01L);

    std::int32_t marginal = 0;
    const std::int32_t taxAge = bothAges ? std::min(childAge, partnerAge) : childAge;
    Getallen[45] = ChildTaxForm(taxAge, 0, Getallen[36], PensioenMaximeren != 0, marginal);
    Getallen[41] = marginal;

    // Grandchildren: the child exemption and tariff group 1, times 1.8 (Successiewet 1956, art. 24 lid 2).
    const std::int32_t grandchildTaxable = std::max(0, sub32(Getallen[35], Vk));
    Getallen[46] = truncToI32(X(TaxInBracketsTotal(grandchildTaxable, 1, marginal)) * 1.8L + 0.01L);
    Getallen[62] = mul32(n, Getallen[46]);
    Getallen[42] = truncToI32(X(MarginalTaxRate(Getallen[35], 1)) * 1.8L * 10 + 0.01L);
    Getallen[48] = add32(Getallen[45], Getallen[62]);

    Getallen[63] = truncToI32(X(Getallen[35]) / (100 - 6 * IkOpaFactor) * 100 + 0.01L);
    Getallen[64] = mul32(Getallen[63], n);
}
