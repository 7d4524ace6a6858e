#include "app/CaseRecalc.h"

#include "base/numeric.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenarioNames.h"

void RecalcForPages()
{
    RecalcCase(Mvars, ClaimRates::Derive);
    for (int p = 1; p <= 2; ++p)
        OuderWaarden[p][ouderwaarde::VrijstellingNaImputatie].set(
            sub32(VrijstellingEchtgenoot(), OuderWaarden[p][ouderwaarde::Imputatie].get()));
}
