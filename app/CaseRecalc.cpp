#include "app/CaseRecalc.h"

#include "base/MessageBox.h"
#include "base/errors.h"
#include "base/numeric.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "framework/wtAlg32VarList.h"

#include <string>
#include <string_view>

void RecalcForPages()
{
    RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    ProgramCase().PartnerExemptionsAfterImputation();
}

void RecalcForInputPages()
{
    RecalcForPages();
    if (EditInProgress())
        CalcScenarios(Mvars, CurrentCalc());
}

namespace {

constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

void RecalcPageWithScenarios(const std::function<void()>& pageFigures)
{
    std::string failure;
    {
        CaseTransaction transaction;
        try {
            RecalcForPages();
            if (pageFigures)
                pageFigures();
            CalcScenarios(Mvars, CurrentCalc());
            transaction.commit();
            return;
        } catch (const CalcLimitError&) {
            if (EditInProgress())
                throw;
            failure = std::string(kCalcLimitText) + "\r\n" + std::string(kNotRecalculated);
        } catch (const CalcError& e) {
            if (EditInProgress())
                throw;
            failure = std::string(e.what()) + "\r\n" + std::string(kNotRecalculated);
        }
    }
    // The box runs an event loop: timers and posted work meet the case as it was put back.
    ShowMessageBox(failure, TMsgDlgType::mtError, mbOK, 0);
}
