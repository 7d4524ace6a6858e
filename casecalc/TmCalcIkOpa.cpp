// The Ik-opa testament: the grandparent leaves the child as much as it can receive within the first tariff
// bracket and the rest to the grandchildren, under a usufruct for the child and its partner.

#include "casecalc/TmCalcForms.h"

#include "casecalc/CaseFields.h"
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
    const std::int32_t childAge = WholeYearsBetween(Str40[str40::GebDatumKind].view(), date);
    const std::int32_t partnerAge = WholeYearsBetween(Str40[str40::GebDatumPartnerKind].view(), date);
    Getallen[getal::IkOpaLeeftijdKind] = childAge;
    Getallen[getal::IkOpaLeeftijdPartner] = partnerAge;

    // The usufruct lasts for the longer living of the child and its partner: the younger age less 5 years
    // (Uitvoeringsbesluit Successiewet 1956, art. 6). With one age unknown (0) the other age counts as it is.
    const bool bothAges = childAge != 0 && partnerAge != 0;
    const std::int32_t usufructAge =
        bothAges ? std::min(childAge, partnerAge) - 5 : (childAge != 0 ? childAge : partnerAge);
    FactorUitvoeringsbesluit = CapFactorByAge(usufructAge);

    // At least one grandchild; a count below 1 (none entered, or negative from a file) counts as 1.
    const std::int32_t n =
        Getallen[getal::IkOpaAantalKleinkinderen] >= 1 ? Getallen[getal::IkOpaAantalKleinkinderen].get() : 1;
    IkOpaKleinkinderen = n;

    Getallen[getal::IkOpaDrempel0] = 0;
    Getallen[getal::IkOpaDrempel1] = limitPlusExemption;
    Getallen[getal::IkOpaDrempel2] = mul32(limitPlusExemption, add32(n, 1));
    Getallen[getal::IkOpaDrempel3] = std::numeric_limits<std::int32_t>::max();

    const std::int32_t estate = Getallen[getal::IkOpaBezitGrootouder];
    int bracket = getal::IkOpaDrempel1;
    for (int t = getal::IkOpaDrempel3; t >= getal::IkOpaDrempel1; --t)
        if (Getallen[t] < estate) {
            bracket = t + 1;
            break;
        }
    Getallen[getal::IkOpaSchijf] = bracket;
    const std::int32_t rest = sub32(estate, Getallen[bracket - 1]);

    switch (bracket) {
    case getal::IkOpaDrempel1:
        Getallen[getal::IkOpaVerkrijgingKind] = rest;
        break;
    case getal::IkOpaDrempel2:
        Getallen[getal::IkOpaVerkrijgingKind] = add32(limitPlusExemption, 1);
        break;
    default:
        Getallen[getal::IkOpaVerkrijgingKind] = add32(limitPlusExemption, rest);
        break;
    }
    Getallen[getal::IkOpaVerkrijgingKleinkind] =
        truncToI32(X(sub32(estate, Getallen[getal::IkOpaVerkrijgingKind])) / n + 0.01L);

    std::int32_t marginal = 0;
    const std::int32_t taxAge = bothAges ? std::min(childAge, partnerAge) : childAge;
    Getallen[getal::IkOpaBelastingKind] =
        ChildTaxForm(taxAge, 0, Getallen[getal::IkOpaVerkrijgingKind], PensioenMaximeren != 0, marginal);
    Getallen[getal::IkOpaTariefKind] = marginal;

    // Grandchildren: the child exemption and tariff group 1, times 1.8 (Successiewet 1956, art. 24 lid 2).
    const std::int32_t grandchildTaxable = std::max(0, sub32(Getallen[getal::IkOpaVerkrijgingKleinkind], Vk));
    Getallen[getal::IkOpaBelastingKleinkind] =
        truncToI32(X(TaxInBracketsTotal(grandchildTaxable, 1, marginal)) * 1.8L + 0.01L);
    Getallen[getal::IkOpaBelastingKleinkinderen] = mul32(n, Getallen[getal::IkOpaBelastingKleinkind]);
    Getallen[getal::IkOpaTariefKleinkind] =
        truncToI32(X(MarginalTaxRate(Getallen[getal::IkOpaVerkrijgingKleinkind], 1)) * 1.8L * 10 + 0.01L);
    Getallen[getal::IkOpaBelastingTotaal] =
        add32(Getallen[getal::IkOpaBelastingKind], Getallen[getal::IkOpaBelastingKleinkinderen]);

    Getallen[getal::IkOpaLegaatKleinkind] =
        truncToI32(X(Getallen[getal::IkOpaVerkrijgingKleinkind]) / (100 - 6 * FactorUitvoeringsbesluit) * 100 + 0.01L);
    Getallen[getal::IkOpaLegatenKleinkinderen] = mul32(Getallen[getal::IkOpaLegaatKleinkind], n);
}
