#pragma once

// The program's own case: the one record the pages bind and the case file stores (Mvars and its fields by their own
// names), the calculation context it is computed in, and the short forms that read either without being given it.
// Only the layers above the calculation use this header. The calculation and the report core compute on the record
// and the context they are given: their targets define ZORPA_CALCULATION_LAYER, so a short form cannot be called
// there (tests/compile_fail/AmbientInCalculation.cpp).
#if defined(ZORPA_CALCULATION_LAYER)
#error "the calculation and the report core are given their record and context: the program's case is not theirs"
#endif

#include "base/ScopedOverride.h"
#include "base/numeric.h"
#include "casecalc/TMvars.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulIO.h"
#include "casecalc/ZulKap.h"

#include <cstdint>
#include <string_view>

struct CalcContext;
struct CaseCalc;

// The case of the run. Field addresses never change.
extern TMvarsData Mvars;

// The records and scalars by their own names.
inline constinit Ext& RentePercVordering = Mvars.RentePercVordering;
inline constinit Ext& RentePercEnkelvoudig = Mvars.RentePercEnkelvoudig;
inline constinit Ext& RentePercSamengesteld = Mvars.RentePercSamengesteld;
inline constinit Ext& WettelijkeRentePerc = Mvars.WettelijkeRentePerc;
inline constinit Ext& OprentingVorderingenPerc = Mvars.OprentingVorderingenPerc;
inline constinit std::uint8_t& HuwVoorwaardenKolom = Mvars.HuwVoorwaardenKolom;
inline constinit std::int32_t& Rekenjaar = Mvars.Rekenjaar;
inline constinit std::int32_t& FactorKapitalisatie = Mvars.FactorKapitalisatie;
inline constinit Ext& RentePercSamengesteldKopie = Mvars.RentePercSamengesteldKopie;
inline constinit Ext& RentePercAndereVorm = Mvars.RentePercAndereVorm;
inline constinit Ext& FictiefVruchtgebruikPerc = Mvars.FictiefVruchtgebruikPerc;
inline constinit Ext& DeelVruchtgebruikPerc = Mvars.DeelVruchtgebruikPerc;
inline constinit Ext& FictiefVruchtgebruikScenarioPerc = Mvars.FictiefVruchtgebruikScenarioPerc;
inline constinit Ext& DeelLangstlevendePerc = Mvars.DeelLangstlevendePerc;
inline constinit Ext& OprentingsPerc = Mvars.OprentingsPerc;
inline constinit Ext& RentePercZonderFictief = Mvars.RentePercZonderFictief;
inline constinit Ext& GemWaardeOntwikkelingPerc = Mvars.GemWaardeOntwikkelingPerc;
inline constinit Ext& PercentageDerdeTotaal = Mvars.PercentageDerdeTotaal;
inline constinit std::int32_t& EersteStervendeIndex = Mvars.EersteStervendeIndex;
inline constinit std::int32_t& LangstlevendeIndex = Mvars.LangstlevendeIndex;
inline constinit std::int32_t& AantalKinderen = Mvars.AantalKinderen;
inline constinit std::int32_t& AantalKinderenOvl1 = Mvars.AantalKinderenOvl1;
inline constinit std::int32_t& AantalKinderenOvl2 = Mvars.AantalKinderenOvl2;
inline constinit std::int32_t& GezamenlijkeKinderen = Mvars.GezamenlijkeKinderen;
inline constinit std::int32_t& KindIndexOvl1 = Mvars.KindIndexOvl1;
inline constinit std::int32_t& KindIndexOvl2 = Mvars.KindIndexOvl2;
inline constinit std::int32_t& TotaalBezitNu = Mvars.TotaalBezitNu;
inline constinit std::int32_t& TotaalBezitLater = Mvars.TotaalBezitLater;
inline constinit std::int32_t& TotaalBezitDerde = Mvars.TotaalBezitDerde;
inline constinit std::int32_t& PensioenLangstlevende = Mvars.PensioenLangstlevende;
inline constinit std::int32_t& LeeftijdOuder1 = Mvars.LeeftijdOuder1;
inline constinit std::int32_t& LeeftijdOuder2 = Mvars.LeeftijdOuder2;
inline constinit Ext& LevensverwachtingOuder1 = Mvars.LevensverwachtingOuder1;
inline constinit Ext& LevensverwachtingOuder2 = Mvars.LevensverwachtingOuder2;
inline constinit Ext& LevensverwachtingEersteStervende = Mvars.LevensverwachtingEersteStervende;
inline constinit Ext& JarenTotTweedeOverlijden = Mvars.JarenTotTweedeOverlijden;
inline constinit std::uint8_t& PensioenMaximeren = Mvars.PensioenMaximeren;
inline constinit std::int32_t& GrafiekMidden = Mvars.GrafiekMidden;
inline constinit std::int32_t& FactorUitvoeringsbesluit = Mvars.FactorUitvoeringsbesluit;
inline constinit std::int32_t& IkOpaKleinkinderen = Mvars.IkOpaKleinkinderen;

inline constinit TUitgangssituatie& Uitgangssituatie = Mvars.Uitgangssituatie;
inline constinit auto& Plaatsvervulling = Mvars.Plaatsvervulling;
inline constinit auto& IkOpaRegels = Mvars.IkOpaRegels;
inline constinit auto& VorigeScenarios = Mvars.VorigeScenarios;
inline constinit auto& Scenarios = Mvars.Scenarios;
inline constinit auto& ScenarioResultaten = Mvars.ScenarioResultaten;
inline constinit auto& Tijdlijn = Mvars.Tijdlijn;
inline constinit auto& Bezit = Mvars.Bezit;
inline constinit auto& VormResultaten = Mvars.VormResultaten;
inline constinit auto& Afvullegaten = Mvars.Afvullegaten;
inline constinit auto& Grafiekdata = Mvars.Grafiekdata;
inline constinit auto& Kar1 = Mvars.Kar1;
inline constinit auto& Str40 = Mvars.Str40;
inline constinit auto& Str79 = Mvars.Str79;
inline constinit auto& Getallen = Mvars.Getallen;
inline constinit auto& OuderWaarden = Mvars.OuderWaarden;
inline constinit auto& Kinderen = Mvars.Kinderen;
inline constinit auto& GeindexeerdeBedragen = Mvars.GeindexeerdeBedragen;

// The program's case with its defaults, emptied, its form results zeroed: InitRecordDefaults, ClearCaseRecord and
// ClearRecordFormResults of casecalc/TMvars.h on Mvars.
void InitCaseDefaults();
void ClearCase();
void ClearFormResults();

// The program's case (or a given record) as it was when the guard was made; put back when the guard goes unless
// commit() was called.
class CaseTransaction : public CaseRecordTransaction
{
public:
    CaseTransaction() : CaseRecordTransaction(Mvars) {}
    explicit CaseTransaction(TMvarsData& data) : CaseRecordTransaction(data) {}
};

// The partner exemption at the first death of the program-wide case, indexed to the fiscal year.
[[nodiscard]] inline std::int32_t& VrijstellingEchtgenoot() { return Mvars.GeindexeerdeBedragen[giPartnerOvl1]; }

// The context of the program-wide calculation running now: the program's (ProgramCalcContext) unless a guard below
// made another current. ProgramCase() runs on Mvars with this context, as do the short forms below of the fiscal
// parameters and capitalisation values.
[[nodiscard]] CalcContext& CurrentCalc();

// The calculation of the program-wide case in the current context.
[[nodiscard]] CaseCalc ProgramCase();

// The fiscal parameters and year and the capitalisation values (the capitalisation tool's are those of the program's
// context) of the current context. The calculation reads those of the context it is given (CaseCalc::Parameters,
// CaseCalc::ParametersYear, CaseCalc::CapValues) and the report core those of its run.
[[nodiscard]] const TJaarParameters& FiscalParameters();
[[nodiscard]] std::int32_t CurrentFiscalYear();
[[nodiscard]] TKapWaarden& KapWaarden();
// The same parameters by the names the inheritance-tax tool uses: the child exemption (as the testament forms and
// the Ik-opa testament use it), the year of the life table, the bracket limit and the other exemptions.
[[nodiscard]] std::int32_t VrijstellingKind();
[[nodiscard]] std::int32_t LevenstafelJaar();
[[nodiscard]] std::int32_t Schijfgrens();
[[nodiscard]] std::int32_t VrijstellingPartner();
[[nodiscard]] std::int32_t VrijstellingGehandicaptKind();
[[nodiscard]] std::int32_t VrijstellingOverig();
[[nodiscard]] std::int32_t VrijstellingOuder();

// Makes a context the current one for the lifetime of the guard.
class ScopedCalcContext
{
public:
    explicit ScopedCalcContext(CalcContext& context);
    ~ScopedCalcContext();
    ScopedCalcContext(const ScopedCalcContext&) = delete;
    ScopedCalcContext& operator=(const ScopedCalcContext&) = delete;

private:
    CalcContext* m_previous;
};

// The program's context: the one the pages and tools use.
[[nodiscard]] CalcContext& ProgramCalcContext();

// Loads a year's fiscal parameters into the current context (LoadFiscalYear of casecalc/ZulCalc.h).
void SetFiscalYear(std::int32_t year, bool flag = false);

// Restores the fiscal state of the current context it found when it goes (for a tool that loads another year, and
// for tests).
class ScopedFiscalYear
{
public:
    explicit ScopedFiscalYear(std::int32_t year);

private:
    ScopedOverride<TFiscalState> m_state;
};

// The capitalisation tool's computation (CapitaliseValues of casecalc/ZulKap.h) on the values of the current context
// (KapWaarden), and every value back to 0 or empty.
void CapCalculate();
void ClearKapWaarden();

// The case file of casecalc/ZulIO.h (WriteCaseRecord, ReadCaseFile) for the program's case. The drive text is
// accepted for the callers' sake and ignored: paths here carry no drive letters.
void SaveCase(std::string_view baseName, std::string_view drive);
void SaveCaseFile(const std::string& fileName);
// A check reads and checks the file whole; the load right after it takes what the check read over instead of
// reading the file again, unless the file changed in between.
void LoadCase(std::string_view baseName, std::string_view drive, bool current);
void CheckCaseFile(std::string_view baseName, bool current);
