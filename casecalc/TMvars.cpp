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

// The calculation of the program-wide case: its routines on Mvars in the current context.

void RecalcCase(ClaimRates rates, TopUpSearchPath path) { ProgramCase().RecalcCase(rates, path); }
void CalcScenarios(ScenarioPath path) { ProgramCase().CalcScenarios(path); }

ScopedTopUpSearchLimit::ScopedTopUpSearchLimit(int limit) : m_limit(CurrentCalc().topUpSearchLimit, limit) {}
ScopedScenarioSearchLimit::ScopedScenarioSearchLimit(int limit) : m_limit(CurrentCalc().scenarioSearchLimit, limit) {}

SecondDeathChildFigures SecondDeathChildTax(int s) { return SecondDeathChildTax(Mvars, FiscalParameters(), s); }
GrandchildFigures GrandchildrenAtChildDeath(int s, int child)
{
    return GrandchildrenAtChildDeath(Mvars, FiscalParameters(), s, child);
}
IkOpaChildDeathFigures IkOpaAtChildDeath() { return IkOpaAtChildDeath(Mvars, FiscalParameters()); }

namespace scenario_detail {
std::int32_t InterestAmountFast(std::int32_t amount, std::string_view type, std::int32_t years, Ext rate)
{
    return InterestAmountFast(CurrentCalc().caches, amount, type, years, rate);
}
void ScenarioBetweenDeathsWith(int s, BetweenDeathsMemo* memo) { ProgramCase().ScenarioBetweenDeathsWith(s, memo); }
void PrefillBetweenDeaths(const BetweenDeathsLane* lanes, int count)
{
    ProgramCase().PrefillBetweenDeaths(lanes, count);
}
} // namespace scenario_detail

std::string CalculationDate() { return ProgramCase().CalculationDate(); }
void CalcPersonData() { ProgramCase().CalcPersonData(); }
void CalcAssetGroup(std::int32_t g) { ProgramCase().CalcAssetGroup(g); }
void CalcTestamentFormsStart() { ProgramCase().CalcTestamentFormsStart(); }
std::int32_t PensionImputation(std::int32_t pension) { return ProgramCase().PensionImputation(pension); }
std::int32_t IndexedExemptionByRelation(std::int32_t death, std::string_view code, std::int32_t pension,
                                        std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed,
                                        bool maximise)
{
    return ProgramCase().IndexedExemptionByRelation(death, code, pension, half, reduction, imputed, maximise);
}
std::int32_t ChildTaxForm(std::int32_t age, std::int32_t pension, std::int32_t amount, bool maximise,
                          std::int32_t& marginal)
{
    return ProgramCase().ChildTaxForm(age, pension, amount, maximise, marginal);
}
std::int32_t PartnerTaxForm(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& marginal,
                            std::int32_t& exemption, std::int32_t& taxable)
{
    return ProgramCase().PartnerTaxForm(pension, amount, maximise, marginal, exemption, taxable);
}
std::int32_t TariffBracketOf(std::int32_t amount) { return ProgramCase().TariffBracketOf(amount); }
bool HasSecondParent() { return ProgramCase().HasSecondParent(); }
void DefaultFirstToDie() { ProgramCase().DefaultFirstToDie(); }
void PartnerExemptionsAfterImputation() { ProgramCase().PartnerExemptionsAfterImputation(); }
std::string_view FirstToDie() { return ProgramCase().FirstToDie(); }
bool AnyScenarioIkOpa() { return ProgramCase().AnyScenarioIkOpa(); }
bool ClampSharePercent() { return ProgramCase().ClampSharePercent(); }
bool ClampClaimRate() { return ProgramCase().ClampClaimRate(); }
bool ClampStatutoryRate() { return ProgramCase().ClampStatutoryRate(); }
bool ClampOprentRate() { return ProgramCase().ClampOprentRate(); }
void SetBaseSituationYears() { ProgramCase().SetBaseSituationYears(); }
void IndexExemptions() { ProgramCase().IndexExemptions(); }
void DeriveClaimRates() { ProgramCase().DeriveClaimRates(); }
void CalcFormsFirstDeath() { ProgramCase().CalcFormsFirstDeath(); }
void CalcAllFormTotals() { ProgramCase().CalcAllFormTotals(); }
std::int32_t TopUpCap(int r, int f) { return ProgramCase().TopUpCap(r, f); }
std::int32_t ClaimInterest(std::int32_t share, std::int32_t children, std::int32_t less, std::int32_t years)
{
    return ProgramCase().ClaimInterest(share, children, less, years);
}
std::int32_t StatutoryInterestExcess(std::int32_t share, std::int32_t children, std::int32_t less, std::int32_t years)
{
    return ProgramCase().StatutoryInterestExcess(share, children, less, years);
}
void MarkBestForms() { ProgramCase().MarkBestForms(); }
void CalcIkOpa() { ProgramCase().CalcIkOpa(); }
void CalcScenario(int s) { ProgramCase().CalcScenario(s); }
void ClearScenarios() { ProgramCase().ClearScenarios(); }
void ClearScenarioResults() { ProgramCase().ClearScenarioResults(); }
void CopyAssetsToScenarios() { ProgramCase().CopyAssetsToScenarios(); }
std::int32_t GroupTotal(int g) { return ProgramCase().GroupTotal(g); }
void CountSubstitutions() { ProgramCase().CountSubstitutions(); }
std::int32_t GrandchildCount(int child) { return ProgramCase().GrandchildCount(child); }
bool IsHeirAtFirstDeath(int child) { return ProgramCase().IsHeirAtFirstDeath(child); }
bool IsHeirAtSecondDeath(int child) { return ProgramCase().IsHeirAtSecondDeath(child); }
std::int32_t ChildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                      std::int32_t& taxable)
{
    return ProgramCase().ChildTax(death, amount, exemption, marginal, taxable);
}
std::int32_t ChildTax(int death, std::int32_t amount) { return ProgramCase().ChildTax(death, amount); }
std::int32_t GrandchildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                           std::int32_t& taxable)
{
    return ProgramCase().GrandchildTax(death, amount, exemption, marginal, taxable);
}
std::int32_t GrandchildTax(int death, std::int32_t amount) { return ProgramCase().GrandchildTax(death, amount); }
std::int32_t GiftTaxByKind(std::int32_t children, std::int32_t amount, std::string_view kind)
{
    return ProgramCase().GiftTaxByKind(children, amount, kind);
}
std::int32_t YearlyGiftTax(std::int32_t years, std::int32_t children, std::int32_t gift)
{
    return ProgramCase().YearlyGiftTax(years, children, gift);
}
Ext LowInterestDiscount(std::string_view type, Ext rate) { return ProgramCase().LowInterestDiscount(type, rate); }
void GiftOnPaper(int s) { ProgramCase().GiftOnPaper(s); }
std::int32_t IkVaderSurvivorAmount(std::int32_t amount, std::int32_t exemption, std::int32_t factor)
{
    return ProgramCase().IkVaderSurvivorAmount(amount, exemption, factor);
}
void ScenarioSecondDeath(int s) { ProgramCase().ScenarioSecondDeath(s); }
void SweepYearsBetweenDeaths(ScenarioPath path) { ProgramCase().SweepYearsBetweenDeaths(path); }
void SweepDeathSplit(std::int32_t& horizon, ScenarioPath path) { ProgramCase().SweepDeathSplit(horizon, path); }
const ScenarioCounters& ScenarioCountersNow() { return ProgramCase().ScenarioCountersNow(); }
void ResetScenarioCounters() { ProgramCase().ResetScenarioCounters(); }
