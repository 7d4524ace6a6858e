#include "programcase/ProgramCase.h"

#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/ZulCalcLifeTables.h"

#include <utility>

TMvarsData Mvars{};

namespace {

constinit CalcContext s_program;
constinit CalcContext* s_current = &s_program;

// The case defaults are in place before anything else runs.
const bool s_defaultsSet = [] {
    InitCaseDefaults();
    return true;
}();

} // namespace

CalcContext& ProgramCalcContext() { return s_program; }

void InitCaseDefaults() { InitRecordDefaults(Mvars); }
void ClearCase() { ClearCaseRecord(Mvars); }
void ClearFormResults() { ClearRecordFormResults(Mvars); }

CalcContext& CurrentCalc() { return *s_current; }

CaseCalc ProgramCase() { return CaseCalc{Mvars, *s_current}; }

ScopedCalcContext::ScopedCalcContext(CalcContext& context) : m_previous(s_current) { s_current = &context; }

ScopedCalcContext::~ScopedCalcContext() { s_current = m_previous; }

// The program-wide state of ZulCalc.h and ZulKap.h: the current context's.

void SetFiscalYear(std::int32_t year, bool /*flag*/) { LoadFiscalYear(CurrentCalc().fiscal, year); }
const TJaarParameters& FiscalParameters() { return CurrentCalc().fiscal.params; }
std::int32_t CurrentFiscalYear() { return CurrentCalc().fiscal.currentYear; }
ScopedFiscalYear::ScopedFiscalYear(std::int32_t year) : m_state(CurrentCalc().fiscal) { SetFiscalYear(year); }

TKapWaarden& KapWaarden() { return CurrentCalc().kap; }
std::int32_t VrijstellingKind() { return FiscalParameters().childExemption; }
std::int32_t LevenstafelJaar() { return CurrentFiscalYear(); }
std::int32_t Schijfgrens() { return FiscalParameters().bracketLimit; }
std::int32_t VrijstellingPartner() { return FiscalParameters().partnerExemption; }
std::int32_t VrijstellingGehandicaptKind() { return FiscalParameters().disabledChildExemption; }
std::int32_t VrijstellingOverig() { return FiscalParameters().otherExemption; }
std::int32_t VrijstellingOuder() { return FiscalParameters().parentExemption; }
void CapCalculate() { CapitaliseValues(KapWaarden()); }
void ClearKapWaarden() { KapWaarden() = TKapWaarden{}; }

// The file holds every chart point, as a recalculation with all of them leaves it.
void SaveCase(std::string_view baseName, std::string_view /*drive*/)
{
    EnsureChartPoints(Mvars, CurrentCalc());
    WriteCaseRecord(Mvars, baseName);
}
void SaveCaseFile(const std::string& fileName)
{
    EnsureChartPoints(Mvars, CurrentCalc());
    WriteCaseRecordFile(Mvars, fileName);
}

namespace {

// The file the last check read, for the load that follows it; one load takes it or drops it.
CaseFileRead s_checked;

} // namespace

void LoadCase(std::string_view baseName, std::string_view /*drive*/, bool current)
{
    CaseFileRead read = std::exchange(s_checked, {});
    if (!CaseFileUnchanged(read, baseName, current))
        read = ReadCaseFile(baseName, current);
    Mvars = *read.record;
}
void CheckCaseFile(std::string_view baseName, bool current)
{
    s_checked = {};
    s_checked = ReadCaseFile(baseName, current);
}
