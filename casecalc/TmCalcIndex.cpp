/*
 * Sets the base situation's years and indexes the loaded tax year's exemptions and bracket limits
 * by OprentingsPerc over them. SetBaseSituationYears fills JarenTotOvl1 from the calculation
 * date's year and JarenTussenOvl from the entered figure. IndexExemptions reads both, so it must
 * run after it.
 */
#include "casecalc/TmCalc.h"

#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "base/clock.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>

// The small nudge keeps a product that lands a hair under a whole euro from truncating one euro
// low: 20999.9999999 becomes 21000.
std::int32_t TruncAmount(Ext x) { return truncToI32(x + 1e-6L); }

void CaseCalc::SetBaseSituationYears()
{
    TUitgangssituatie& b = data.Uitgangssituatie;
    b.Berekeningsdatum = data.Str40[str40::Berekeningsdatum].view().substr(0, 8);
    const std::string_view date = b.Berekeningsdatum.view();
    std::int32_t toFirst = 0;
    // Only a valid eight-character date counts. Its last four characters are read as the year, and
    // the distance to this year is clamped to plus or minus kScenarioMaxYears. Any other date
    // leaves 0 years to the first death.
    if (date.size() == 8 && IsValidDateStr(date))
        // A past date gives negative years: the second-death indexing then runs over fewer years.
        toFirst =
            std::clamp(StrToIntOrZero(date.substr(4, 4)) - localNow().year, -kScenarioMaxYears, kScenarioMaxYears);
    b.JarenTotOvl1 = toFirst;
    b.JarenTussenOvl = scenario_detail::ClampYears(data.Getallen[getal::JarenTussenIngevoerd]);
}

void CaseCalc::IndexExemptions()
{
    LoadCaseTaxYear();
    const TJaarParameters& year = Parameters();
    auto& gb = data.GeindexeerdeBedragen;
    gb[giPartnerOvl1] = year.partnerExemption;
    gb[giPartnerMinOvl1] = year.partnerMinimum;
    gb[giKindOvl1] = year.childExemption;
    gb[giKindOvl2] = year.childExemption;
    gb[giOverigOvl2] = year.otherExemption;
    gb[giSchijfOvl1] = year.bracketLimit;
    gb[giSchijfOvl2] = year.bracketLimit;
    // At or below 0.001 percent, the amounts stay as the tax year gives them.
    if (data.OprentingsPerc <= 0.001L)
        return;

    const Ext base = 1 + data.OprentingsPerc / 100;
    const std::int32_t yearsToFirst = data.Uitgangssituatie.JarenTotOvl1;
    // Only a first death in the future indexes the first-death amounts. For example, 2% over 3
    // years gives a factor of 1.061208, so 20000 becomes 21224.
    if (yearsToFirst > 0) {
        const Ext factor = Power(base, yearsToFirst);
        gb[giPartnerOvl1] = TruncAmount(factor * year.partnerExemption);
        gb[giPartnerMinOvl1] = TruncAmount(factor * year.partnerMinimum);
        gb[giKindOvl1] = TruncAmount(factor * year.childExemption);
        gb[giSchijfOvl1] = TruncAmount(factor * year.bracketLimit);
    }
    // Whatever the sign of the exponent: years to the first death may be negative for a past calculation date.
    const Ext factor = Power(base, add32(yearsToFirst, data.Uitgangssituatie.JarenTussenOvl));
    gb[giKindOvl2] = TruncAmount(factor * year.childExemption);
    gb[giOverigOvl2] = TruncAmount(factor * year.otherExemption);
    gb[giSchijfOvl2] = TruncAmount(factor * year.bracketLimit);
}
