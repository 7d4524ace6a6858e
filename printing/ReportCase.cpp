#include "printing/ReportCase.h"

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "printing/core/TmAfdruk.h"

#include <exception>

namespace {

// A copy of the open case in a copy of the context in use; with scenarios, the forms and the scenarios computed on
// it there, so the capitalisation values, caches and counters the program keeps stay as they were. What the
// calculation threw goes to failed, for the section to report.
struct ComputedCopy
{
    ComputedCopy(bool scenarios, std::exception_ptr& failed)
        : data(std::make_unique<TMvarsData>(Mvars)), context(std::make_unique<CalcContext>(CurrentCalc()))
    {
        if (!scenarios)
            return;
        try {
            RecalcCase(*data, *context, ClaimRates::Derive);
            CalcScenarios(*data, *context);
        } catch (...) {
            failed = std::current_exception();
        }
    }
    [[nodiscard]] ReportRun Run() const { return ReportRunOf(*data, *context); }

    std::unique_ptr<TMvarsData> data;
    std::unique_ptr<CalcContext> context;
};

} // namespace

bool RunSection(int section)
{
    std::exception_ptr failed;
    const ComputedCopy computed(SectionComputesScenarios(section), failed);
    return RunSection(computed.Run(), section, failed);
}

bool RunFormSection(int form)
{
    std::exception_ptr failed;
    return RunFormSection(ComputedCopy(false, failed).Run(), form);
}

bool RunStoredFormSection()
{
    std::exception_ptr failed;
    return RunStoredFormSection(ComputedCopy(false, failed).Run());
}

bool RunSummarySection()
{
    std::exception_ptr failed;
    return RunSummarySection(ComputedCopy(false, failed).Run());
}

bool RunIkOpaSection()
{
    std::exception_ptr failed;
    return RunIkOpaSection(ComputedCopy(false, failed).Run());
}

bool RunScenarioSection(bool conclusionsOnly)
{
    std::exception_ptr failed;
    const ComputedCopy computed(true, failed);
    return RunScenarioSection(computed.Run(), conclusionsOnly, failed);
}
