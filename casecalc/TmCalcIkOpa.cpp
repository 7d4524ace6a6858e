// The Ik-opa testament: the grandparent leaves the child as much as it can receive within the first tariff
// bracket and the rest to the grandchildren, under a usufruct for the child and its partner.

#include "casecalc/TmCalcForms.h"

#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulKap.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

using namespace tmcalc_forms;

void CaseCalc::CalcIkOpa()
{
    const TJaarParameters& year = Parameters();
    const std::int32_t L = year.bracketLimit;
    const std::int32_t Vk = year.childExemption;
    const std::int32_t limitPlusExemption = add32(L, Vk);

    const std::string date = CalculationDate();
    const std::int32_t childAge = WholeYearsBetween(data.Str40[str40::GebDatumKind].view(), date);
    const std::int32_t partnerAge = WholeYearsBetween(data.Str40[str40::GebDatumPartnerKind].view(), date);
    data.Getallen[getal::IkOpaLeeftijdKind] = childAge;
    data.Getallen[getal::IkOpaLeeftijdPartner] = partnerAge;

    // The usufruct lasts for the longer living of the child and its partner: the younger age less 5 years
    // (Uitvoeringsbesluit Successiewet 1956, art. 6). With one age unknown (0) the other age counts as it is.
    const bool bothAges = childAge != 0 && partnerAge != 0;
    const std::int32_t usufructAge =
        bothAges ? std::min(childAge, partnerAge) - 5 : (childAge != 0 ? childAge : partnerAge);
    data.FactorUitvoeringsbesluit = CapFactorByAge(usufructAge);

    // At least one grandchild; a count below 1 (none entered, or negative from a file) counts as 1.
    const std::int32_t n =
        data.Getallen[getal::IkOpaAantalKleinkinderen] >= 1 ? data.Getallen[getal::IkOpaAantalKleinkinderen].get() : 1;
    data.IkOpaKleinkinderen = n;

    data.Getallen[getal::IkOpaDrempel0] = 0;
    data.Getallen[getal::IkOpaDrempel1] = limitPlusExemption;
    data.Getallen[getal::IkOpaDrempel2] = mul32(limitPlusExemption, add32(n, 1));
    data.Getallen[getal::IkOpaDrempel3] = std::numeric_limits<std::int32_t>::max();

    const std::int32_t estate = data.Getallen[getal::IkOpaBezitGrootouder];
    int bracket = getal::IkOpaDrempel1;
    for (int t = getal::IkOpaDrempel3; t >= getal::IkOpaDrempel1; --t)
        if (data.Getallen[t] < estate) {
            bracket = t + 1;
            break;
        }
    data.Getallen[getal::IkOpaSchijf] = bracket;
    const std::int32_t rest = sub32(estate, data.Getallen[bracket - 1]);

    switch (bracket) {
    case getal::IkOpaDrempel1:
        data.Getallen[getal::IkOpaVerkrijgingKind] = rest;
        break;
    case getal::IkOpaDrempel2:
        data.Getallen[getal::IkOpaVerkrijgingKind] = add32(limitPlusExemption, 1);
        break;
    default:
        data.Getallen[getal::IkOpaVerkrijgingKind] = add32(limitPlusExemption, rest);
        break;
    }
    SplitIkOpaEstate(estate, n);

    std::int32_t marginal = 0;
    const std::int32_t taxAge = bothAges ? std::min(childAge, partnerAge) : childAge;
    data.Getallen[getal::IkOpaBelastingKind] =
        ChildTaxForm(taxAge, 0, data.Getallen[getal::IkOpaVerkrijgingKind], data.PensioenMaximeren != 0, marginal);
    data.Getallen[getal::IkOpaTariefKind] = marginal;

    // Grandchildren: the child exemption and tariff group 1, times 1.8 (Successiewet 1956, art. 24 lid 2).
    const std::int32_t grandchildTaxable = std::max(0, sub32(data.Getallen[getal::IkOpaVerkrijgingKleinkind], Vk));
    data.Getallen[getal::IkOpaBelastingKleinkind] =
        truncToI32(X(TaxInBracketsTotal(grandchildTaxable, 1, marginal)) * 1.8L + 0.01L);
    data.Getallen[getal::IkOpaBelastingKleinkinderen] = mul32(n, data.Getallen[getal::IkOpaBelastingKleinkind]);
    data.Getallen[getal::IkOpaTariefKleinkind] =
        truncToI32(X(MarginalTaxRate(data.Getallen[getal::IkOpaVerkrijgingKleinkind], 1)) * 1.8L * 10 + 0.01L);
    data.Getallen[getal::IkOpaBelastingTotaal] =
        add32(data.Getallen[getal::IkOpaBelastingKind], data.Getallen[getal::IkOpaBelastingKleinkinderen]);
}

// The child's part and the legacies under its usufruct. The grandchildren's acquisitions are what the child's part
// leaves each; their legacies are those acquisitions grossed up for the usufruct, and the child acquires its part
// less them together with the usufruct. When those legacies do not fit in the estate (a young child's usufruct is
// worth most of a legacy), the legacies take the whole estate and the child acquires the usufruct of them; either
// way the child and the grandchildren together acquire the estate.
void CaseCalc::SplitIkOpaEstate(std::int32_t estate, std::int32_t n)
{
    const std::int32_t factor = data.FactorUitvoeringsbesluit;
    const std::int32_t perGrandchild =
        std::max(0, truncToI32(X(sub32(estate, data.Getallen[getal::IkOpaVerkrijgingKind])) / n + 0.01L));
    const std::int32_t legacy = truncToI32(X(perGrandchild) / (100 - 6 * std::clamp(factor, 0, 16)) * 100 + 0.01L);
    if (static_cast<std::int64_t>(legacy) * n <= estate) {
        data.Getallen[getal::IkOpaVerkrijgingKleinkind] = perGrandchild;
        data.Getallen[getal::IkOpaLegaatKleinkind] = legacy;
        // What the division into whole euros per grandchild leaves stays with the child.
        const std::int32_t remainder =
            sub32(sub32(estate, data.Getallen[getal::IkOpaVerkrijgingKind]), mul32(perGrandchild, n));
        if (remainder > 0)
            data.Getallen[getal::IkOpaVerkrijgingKind] = add32(data.Getallen[getal::IkOpaVerkrijgingKind], remainder);
    } else {
        data.Getallen[getal::IkOpaLegaatKleinkind] = std::max(0, truncToI32(X(estate) / n + 0.01L));
        data.Getallen[getal::IkOpaVerkrijgingKleinkind] =
            BareOwnership(data.Getallen[getal::IkOpaLegaatKleinkind], factor);
        data.Getallen[getal::IkOpaVerkrijgingKind] =
            std::max(0, sub32(estate, mul32(data.Getallen[getal::IkOpaVerkrijgingKleinkind], n)));
    }
    data.Getallen[getal::IkOpaLegatenKleinkinderen] = mul32(data.Getallen[getal::IkOpaLegaatKleinkind], n);
}
