#include "printing/ReportCase.h"

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "printing/core/TmAfdruk.h"

#include <exception>

namespace {

// A copy of the open case; with scenarios, the forms and the scenarios computed on it in a copy of the context in
// use, so the capitalisation values, caches and counters the program keeps stay as they were. What the calculation
// threw goes to failed, for the section to report.
std::unique_ptr<TMvarsData> computedCopy(bool scenarios, std::exception_ptr& failed)
{
    auto copy = std::make_unique<TMvarsData>(Mvars);
    if (!scenarios)
        return copy;
    const auto context = std::make_unique<CalcContext>(CurrentCalc());
    try {
        RecalcCase(*copy, *context, ClaimRates::Derive);
        CalcScenarios(*copy, *context);
    } catch (...) {
        failed = std::current_exception();
    }
    return copy;
}

} // namespace

bool RunSection(int section)
{
    std::exception_ptr failed;
    const auto computed = computedCopy(SectionComputesScenarios(section), failed);
    return RunSection(*computed, section, failed);
}

bool RunFormSection(int form)
{
    std::exception_ptr failed;
    return RunFormSection(*computedCopy(false, failed), form);
}

bool RunStoredFormSection()
{
    std::exception_ptr failed;
    return RunStoredFormSection(*computedCopy(false, failed));
}

bool RunSummarySection()
{
    std::exception_ptr failed;
    return RunSummarySection(*computedCopy(false, failed));
}

bool RunIkOpaSection()
{
    std::exception_ptr failed;
    return RunIkOpaSection(*computedCopy(false, failed));
}

bool RunScenarioSection(bool conclusionsOnly)
{
    std::exception_ptr failed;
    const auto computed = computedCopy(true, failed);
    return RunScenarioSection(*computed, conclusionsOnly, failed);
}
