#include "casecalc/TMvars.h"

#include "base/StrTypes.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcReportFigures.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioInternal.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "casecalc/ZulIO.h"
#include "casecalc/ZulKap.h"

#include <cstring>

TMvarsData Mvars{};

namespace {

constinit CalcContext* s_current = &calc_context_detail::g_program;

template <typename T>
void zero(T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// The case defaults are in place before anything else runs.
const bool s_defaultsSet = [] {
    InitCaseDefaults();
    return true;
}();

} // namespace

void InitCaseDefaults(TMvarsData& d)
{
    d.RentePercEnkelvoudig = 0.0L;
    d.RentePercSamengesteldKopie = 0.0L;
    d.FictiefVruchtgebruikPerc = 0.0L;
    d.DeelVruchtgebruikPerc = 0.0L;
    d.FictiefVruchtgebruikScenarioPerc = 0.0L;
    d.OprentingsPerc = 0.0L;
    d.RentePercZonderFictief = 0.0L;
    d.GemWaardeOntwikkelingPerc = 0.0L;
    d.Ongebruikt1 = 0.0L;
    d.Ongebruikt2 = 0.0L;
    d.Ongebruikt3 = 0.0L;
    d.PercentageDerdeTotaal = 0.0L;
    d.WettelijkeRentePerc = 2.0L;
    d.DeelLangstlevendePerc = 1.0L;
}

void ClearCase(TMvarsData& d)
{
    // Nothing of the previous case may reach the next client's file: the scenarios, their results, the base
    // situation, the timelines and the chart data go as well, so the empty case is the one a start makes.
    zero(d);
    d.Str40[str40::Berekeningsdatum] = TodayLong();
    d.Getallen[getal::VorderingsRente] = 600;
    d.RentePercVordering = 6.0L;
    d.WettelijkeRentePerc = 2.0L;
    InitCaseDefaults(d);
}

void ClearFormResults(TMvarsData& d)
{
    zero(d.VormResultaten);
    zero(d.Grafiekdata);
}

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
void LoadCase(std::string_view baseName, std::string_view /*drive*/, bool current)
{
    LoadCase(Mvars, baseName, current);
}
void CheckCaseFile(std::string_view baseName, bool current) { CheckCaseFile(Mvars, baseName, current); }
