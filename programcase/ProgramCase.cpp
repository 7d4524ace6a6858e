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

void InitCaseDefaults() { InitCaseDefaults(Mvars); }
void ClearCase() { ClearCase(Mvars); }
void ClearFormResults() { ClearFormResults(Mvars); }

CalcContext& CurrentCalc() { return *s_current; }

CaseCalc ProgramCase() { return CaseCalc{Mvars, *s_current}; }

ScopedCalcContext::ScopedCalcContext(CalcContext& context) : m_previous(s_current) { s_current = &context; }

ScopedCalcContext::~ScopedCalcContext() { s_current = m_previous; }

// The program-wide state of ZulCalc.h and ZulKap.h: the current context's.

void SetFiscalYear(std::int32_t year, bool /*flag*/) { SetFiscalYear(CurrentCalc().fiscal, year); }
const TJaarParameters& FiscalParameters() { return CurrentCalc().fiscal.params; }
std::int32_t CurrentFiscalYear() { return CurrentCalc().fiscal.currentYear; }
const TFiscalState& FiscalState() { return CurrentCalc().fiscal; }
ScopedFiscalYear::ScopedFiscalYear(std::int32_t year) : m_state(CurrentCalc().fiscal) { SetFiscalYear(year); }

std::int32_t ExemptionByRelation(std::string_view code, std::int32_t pension, std::int32_t& half,
                                 std::int32_t& reduction, std::int32_t& imputed, bool maximise)
{
    return ExemptionByRelation(FiscalParameters(), code, pension, half, reduction, imputed, maximise);
}
std::int32_t ExemptionByRelation(std::string_view code, std::int32_t pension, bool maximise)
{
    return ExemptionByRelation(FiscalParameters(), code, pension, maximise);
}
std::int32_t TaxInBrackets(std::int32_t amount, std::int32_t group, std::int32_t& marginal, std::int32_t& upperPart,
                           std::int32_t& lowerPart)
{
    return TaxInBrackets(FiscalParameters(), amount, group, marginal, upperPart, lowerPart);
}
std::int32_t TaxInBracketsTotal(std::int32_t amount, std::int32_t group, std::int32_t& marginal)
{
    return TaxInBracketsTotal(FiscalParameters(), amount, group, marginal);
}
std::int32_t TaxByTariffGroup(std::int32_t group, std::int32_t amount, std::int32_t& marginal, std::int32_t& upperPart,
                              std::int32_t& lowerPart)
{
    return TaxByTariffGroup(FiscalParameters(), group, amount, marginal, upperPart, lowerPart);
}
std::int32_t TaxByTariffGroupTotal(std::int32_t group, std::int32_t amount, std::int32_t& marginal)
{
    return TaxByTariffGroupTotal(FiscalParameters(), group, amount, marginal);
}
std::int32_t TaxByTariffGroupWhole(std::int32_t group, std::int32_t amount, std::int32_t& marginal)
{
    return TaxByTariffGroupWhole(FiscalParameters(), group, amount, marginal);
}
std::int32_t MarginalTaxRate(std::int32_t amount, std::int32_t group)
{
    return MarginalTaxRate(FiscalParameters(), amount, group);
}

TKapWaarden& KapWaarden() { return CurrentCalc().kap; }
Ext LifeExpectancy(int sex, std::string_view letter, Ext age)
{
    return LifeExpectancyForYear(sex, letter, CurrentFiscalYear(), age);
}
std::int32_t VrijstellingKind() { return FiscalParameters().childExemption; }
std::int32_t LevenstafelJaar() { return CurrentFiscalYear(); }
std::int32_t Schijfgrens() { return FiscalParameters().bracketLimit; }
std::int32_t VrijstellingPartner() { return FiscalParameters().partnerExemption; }
std::int32_t VrijstellingGehandicaptKind() { return FiscalParameters().disabledChildExemption; }
std::int32_t VrijstellingOverig() { return FiscalParameters().otherExemption; }
std::int32_t VrijstellingOuder() { return FiscalParameters().parentExemption; }
std::int32_t CapLifeLong(std::int32_t yearly, std::int32_t age) { return CapLifeLong(KapWaarden(), yearly, age); }
std::int32_t CapTemporary(std::int32_t yearly, std::int32_t age, std::string_view lifeDependent, std::int32_t& column,
                          Ext years)
{
    return CapTemporary(KapWaarden(), yearly, age, lifeDependent, column, years);
}
void CapCalculate() { CapCalculate(KapWaarden()); }
void ClearKapWaarden() { KapWaarden() = TKapWaarden{}; }

void SaveCase(std::string_view baseName, std::string_view /*drive*/) { SaveCase(Mvars, baseName); }
void SaveCaseFile(const std::string& fileName) { SaveCaseFile(Mvars, fileName); }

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
