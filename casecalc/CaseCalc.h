#pragma once

#include "base/numeric.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

struct CalcContext;
struct TKapWaarden;
struct TJaarParameters;

namespace scenario_detail {
struct BeforeFirstDeathState;
struct BetweenDeathsMemo;
struct BetweenDeathsLane;
class RateSearch;
} // namespace scenario_detail

// The calculation of one case record with the context it runs in: every routine of the testament forms, the
// scenarios and the report figures works on `data` and keeps its state in `context`, and nothing else, so two
// cases computed at the same time on two threads never meet. The routines are those of TmCalc.h, TmCalcForms.h,
// TmCalcScenario.h and TmCalcReportFigures.h, which describe them, or are described here. The calculation is
// called this way only: on a record and a context (ProgramCase() of programcase/ProgramCase.h for the program's own).
// Tested in tests/casecalc/CalcContext_test.cpp and tests/casecalc/CalcThreads_test.cpp.
struct CaseCalc
{
    TMvarsData& data;
    CalcContext& context;

    // The whole recalculation of the testament forms and of the scenarios: all or nothing on `data`.
    void RecalcCase(ClaimRates rates = ClaimRates::AsTheyStand, TopUpSearchPath path = TopUpSearchPath::Fast,
                    ChartPoints points = ChartPoints::All);
    // Evaluates all eight scenarios into ScenarioResultaten, IkOpaRegels, Plaatsvervulling, GeindexeerdeBedragen, the
    // base situation and the working fields of the scenario records. The timeline is not touched. Years to the first
    // death come from the calculation date (Str40[str40::Berekeningsdatum]) and today's date of the clock; an empty or
    // invalid date gives 0, a past one a negative number (-120..120). Years between the deaths are
    // Getallen[getal::JarenTussenIngevoerd], clamped to 0..120.
    void CalcScenarios(ScenarioPath path = ScenarioPath::Fast);

    // The fiscal parameters (and the year asked for), the capitalisation values and the tariffs of this calculation's
    // context. Their names differ from the program's short forms of programcase/ProgramCase.h, which read the current
    // context.
    [[nodiscard]] const TJaarParameters& Parameters() const;
    [[nodiscard]] std::int32_t ParametersYear() const;
    [[nodiscard]] TKapWaarden& CapValues() const;
    std::int32_t ExemptionByRelation(std::string_view code, std::int32_t pension, std::int32_t& half,
                                     std::int32_t& reduction, std::int32_t& imputed, bool maximise) const;
    std::int32_t ExemptionByRelation(std::string_view code, std::int32_t pension, bool maximise) const;
    std::int32_t TaxInBrackets(std::int32_t amount, std::int32_t group, std::int32_t& marginal, std::int32_t& upperPart,
                               std::int32_t& lowerPart) const;
    std::int32_t TaxInBracketsTotal(std::int32_t amount, std::int32_t group, std::int32_t& marginal) const;
    std::int32_t TaxByTariffGroup(std::int32_t group, std::int32_t amount, std::int32_t& marginal,
                                  std::int32_t& upperPart, std::int32_t& lowerPart) const;
    std::int32_t TaxByTariffGroupTotal(std::int32_t group, std::int32_t amount, std::int32_t& marginal) const;
    std::int32_t TaxByTariffGroupWhole(std::int32_t group, std::int32_t amount, std::int32_t& marginal) const;
    [[nodiscard]] std::int32_t MarginalTaxRate(std::int32_t amount, std::int32_t group) const;
    std::int32_t CapLifeLong(std::int32_t yearly, std::int32_t age) const;
    [[nodiscard]] Ext LifeExpectancy(int sex, std::string_view letter, Ext age) const;
    std::int32_t CapTemporary(std::int32_t yearly, std::int32_t age, std::string_view lifeDependent,
                              std::int32_t& column, Ext years) const;

    // Helpers of the testament forms (casecalc/TmCalcFormsInternal.h) and of the scenarios
    // (casecalc/TmCalcScenarioInternal.h).
    [[nodiscard]] Arr1<I32, 100>& P(int parentIndex) const;
    [[nodiscard]] TVormResultaat& Form(int r, int f) const;
    [[nodiscard]] bool CompoundClaimInterest() const;
    // The child exists and is no deceased child without grandchildren (casecalc/ChildHeirs.h).
    [[nodiscard]] bool ChildInherits(int c) const;
    [[nodiscard]] std::int32_t YearsToFirstDeath() const;
    [[nodiscard]] std::int32_t YearsBetweenDeaths() const;
    // Here, not beside the other inline helpers of the scenarios: tests ask them too.
    [[nodiscard]] std::int32_t ChildrenFirstDeath() const { return data.Uitgangssituatie.KinderenOvl1; }
    [[nodiscard]] std::int32_t ChildrenSecondDeath() const { return data.Uitgangssituatie.KinderenOvl2; }
    // InterestAmount with the same answer and the same errors, for the fast path: a compound interest is first
    // worked out in double from a tabulated growth factor, and only an answer near a whole euro the literal way.
    [[nodiscard]] std::int32_t InterestAmountFast(std::int32_t amount, std::string_view type, std::int32_t years,
                                                  Ext rate) const;

    // TmCalcForms.cpp
    void firstDeathForm7(int r, TVormResultaat& v, std::int32_t estate, std::int32_t children, std::int32_t heirs,
                         std::int32_t factor);
    void firstDeathOfForm(int r, int f, std::int32_t estate);
    void firstDeathShares(int r, int f, std::int32_t estate);
    std::int32_t estateOfRegime(int r);
    void searchTariff(int r, int f, TopUpSearchPath path);
    void searchExemption(int r, int f, TopUpSearchPath path);
    // The claim rates of the Testament and Scenarios pages from RentePercVordering, with n = the survivor's life
    // expectancy as it stands (below 0.005 counted as 1): compound ("s"/"S" in Kar1[kar1::RenteSoort]):
    // RentePercSamengesteld = RentePercVordering and RentePercEnkelvoudig = ((1 + r / 100)^n - 1) / n x 100; otherwise
    // RentePercEnkelvoudig = RentePercVordering and RentePercSamengesteld = the equal compound rate rounded to 0.001.
    // RentePercAndereVorm gets the rate in the form not chosen. Changes nothing else.
    void DeriveClaimRates();
    // The whole testament-form recalculation (without the Ik-opa testament and without loading the tax year).
    void CalcTestamentForms(ClaimRates rates = ClaimRates::AsTheyStand, TopUpSearchPath path = TopUpSearchPath::Fast,
                            ChartPoints points = ChartPoints::All);
    // The distribution at the first death of every form under both regimes, with the top-up legacies as they
    // stand; no taxes. Runs the four input clamps first.
    void CalcFormsFirstDeath();
    // The taxes at the first death of form f (1..7) under regime r (0, 1), and the running lowest tax
    // Getallen[getal::LaagsteBelastingOvl1].
    void CalcFormTotals(int r, int f);
    // CalcFormTotals for regime 0 then 1, forms 1..7.
    void CalcAllFormTotals();
    // The largest top-up legacy form f (1..6) under regime r can pay: field 2 + field 4 - L, at least 0, with L =
    // field 4, for forms 4 and 6 Trunc(field 2 x DeelLangstlevendePerc / 100 + 0.01) + field 4.
    std::int32_t TopUpCap(int r, int f);
    // The survivor's top-up legacy (Afvullegaten): the fixed amount of Getallen[getal::AfvulBedrag], or the search
    // of Kar1[kar1::AfvulOptimalisatie] ("t" tariff, "v" exemption). A legacy never goes below 0 nor above what the
    // form can pay out. A search that does not end within its step limit throws CalcError.
    void CalcTopUpLegacies(TopUpSearchPath path = TopUpSearchPath::Fast);
    // TmCalcIkOpa.cpp
    // The Ik-opa testament: a grandparent's estate split between a child (up to the first bracket) and the
    // grandchildren (the getal::IkOpa* fields of Getallen, FactorUitvoeringsbesluit, IkOpaKleinkinderen).
    void CalcIkOpa();
    void SplitIkOpaEstate(std::int32_t estate, std::int32_t n);
    // TmCalcIndex.cpp The calculation date and the years that the case itself gives, into the base situation:
    // Berekeningsdatum from Str40[str40::Berekeningsdatum], JarenTotOvl1 from this calendar year (the clock in use) to
    // the year of the calculation date (0 for an empty or invalid date, negative for a past one; clamped to -120..120)
    // and JarenTussen from Getallen[getal::JarenTussenIngevoerd], clamped to 0..120.
    void SetBaseSituationYears();
    // The seven indexed exemption amounts (GeindexeerdeBedragen) from the case tax year, OprentingsPerc and the
    // years in the base situation as they stand.
    void IndexExemptions();
    // TmCalcPerson.cpp
    void personDataOf(int parent, const ShortStr<1>& premiumsPaid);
    std::string CalculationDate();
    // Loads the case's tax year (TaxYear, 2022) into the fiscal parameters and Rekenjaar. Every case calculation
    // runs it first, so no result depends on a year another caller loaded; within RecalcCase and CalcScenarios, which
    // load it once at their start (ScopedCaseTaxYear), it does nothing.
    void LoadCaseTaxYear();
    // Counts the children that exist into AantalKinderen, Getallen[getal::KinderenOuder1],
    // Getallen[getal::KinderenOuder2] and GezamenlijkeKinderen, and copies the counts into the base situation.
    void CountChildren();
    // Ages, life expectancies, capitalised pensions, pension reductions and fictitious acquisitions of both
    // parents, and the children who inherit at each death. Loads the case's tax year first.
    void CalcPersonData();
    // Totals and growth of asset group g (1..5): present value, value after one year of growth and third total.
    // A growth percentage beyond 25 % either way on an asset row (4..10) is set to 0 in the case.
    void CalcAssetGroup(std::int32_t g);
    // The opening steps of every recalculation of the testament forms: person data, tax year, order of the deaths, the
    // years between them (Getallen[getal::JarenTussen]), the asset groups and totals, the children's ages and the
    // survivor's pension. The testament forms continue from here.
    void CalcTestamentFormsStart();
    // The reduction of the indexed partner exemption for a capitalised pension (maximised with PensioenMaximeren).
    // Computes the indexed exemptions from the case first.
    std::int32_t PensionImputation(std::int32_t pension);
    // The exemption at the first (1) or second (2) death with the indexed amounts. Codes as ExemptionKindOfRelation
    // with RelationCodes::WithoutParentAndDisabledChild: "a" and "c" give 0.
    std::int32_t IndexedExemptionByRelation(std::int32_t death, std::string_view code, std::int32_t pension,
                                            std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed,
                                            bool maximise);
    // A child's tax at a testament form: the year's child exemption, tariff group 1. age, pension and maximise do
    // not change the result.
    std::int32_t ChildTaxForm(std::int32_t age, std::int32_t pension, std::int32_t amount, bool maximise,
                              std::int32_t& marginal);
    // The grandchildren who take the place of child 1..8 at a testament form: those of a child who died before its
    // parents and inherits through them; 0 for any other child.
    std::int32_t BranchGrandchildrenForm(int child);
    // The tax of a branch of `grandchildren` taking `share` together at a testament form: each its own part, the
    // grandchild's exemption, tariff group 1a; marginal: one grandchild's rate, taxable: the branch's.
    std::int32_t BranchTaxForm(std::int32_t grandchildren, std::int32_t share, std::int32_t& marginal,
                               std::int32_t& taxable);
    // The survivor's yearly gift tax at the testament forms: `childTax` for each of `children`, but a represented
    // child's gift is its grandchildren's, each taxed on its own part.
    std::int32_t YearlyGiftTaxForm(std::int32_t children, std::int32_t gift, std::int32_t childTax);
    // The partner's tax at a testament form: exemption "p" for the pension, tariff group 1.
    std::int32_t PartnerTaxForm(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& marginal,
                                std::int32_t& exemption, std::int32_t& taxable);
    // 1 below the bracket limit, else 2.
    std::int32_t TariffBracketOf(std::int32_t amount);
    bool HasSecondParent();
    // Without a partner, parent 1 dies first on paper: Kar1[kar1::WieEerst] becomes "1"; with one it stays as entered.
    void DefaultFirstToDie();
    // The partner exemption after the imputation of each parent's pension (ouderwaarde::VrijstellingNaImputatie):
    // PartnerExemptionAfterImputation of each parent.
    void PartnerExemptionsAfterImputation();
    // The yearly growth of the estate that passes to the survivor (GemWaardeOntwikkelingPerc).
    Ext EstateGrowthPercent();
    WhoDiesFirst FirstToDie();
    bool AnyScenarioIkOpa();
    // Each returns whether it changed the value: a share outside 0..100 becomes 0; a claim rate above 100 becomes
    // 0 with both derived rates; a statutory or oprenting rate above 100 becomes 0.
    bool ClampSharePercent();
    bool ClampClaimRate();
    bool ClampStatutoryRate();
    bool ClampOprentRate();
    // TmCalcScenario.cpp
    std::int32_t GroupTotal(int g);
    void StoreTimelinePoint(int s, int j);
    void MarkTimelinePointsTooLarge(int s, int from, int to);
    void ClearBaseSituation();
    void ClearScenarios();
    // Zeroes the eight result records and the Ik-opa lines of every scenario.
    void ClearScenarioResults();
    void ClearTimeline();
    // Copies Bezit into the base situation (row bezitrij::Totaal of each group := rows 4..10 - rows 11, 12) and the
    // asset values into the first half of every result record.
    void CopyAssetsToScenarios();
    // Plaatsvervulling (slots in casecalc/CaseFields.h): the children (ChildExists) named with "(+)" that have
    // grandchildren, each one's grandchildren and their sum.
    void CountSubstitutions();
    // Steps 1-4 and 5-6 of CalcScenario.
    void CalcScenarioToFirstDeath(int s);
    void CalcScenarioFromFirstDeath(int s);
    // One scenario (1..8) with the base situation, indexed amounts and asset copies as they stand.
    void CalcScenario(int s);
    // Timeline points 1..40 of every scenario for 1..40 years between the deaths.
    void SweepYearsBetweenDeaths(ScenarioPath path = ScenarioPath::Fast);
    // Timeline points 1..horizon for every split of the horizon into years to the first and to the second death.
    void SweepDeathSplit(std::int32_t& horizon, ScenarioPath path = ScenarioPath::Fast);
    // TmCalcScenarioFirstDeath.cpp
    std::int32_t GrandchildLegacyTotal(const TScenarioRecord& S);
    Ext SurvivorFraction(const TScenarioRecord& S, std::int32_t n1);
    std::int32_t DistributableEstate(const TScenarioRecord& S, std::int32_t topUp);
    std::int32_t FullOwnershipWith(const TScenarioRecord& S, int code, std::int32_t n1, std::int32_t topUp);
    std::int32_t TopUpThatFits(int s, int code, std::int32_t n1, std::int32_t amount);
    // The amount a top-up of scenario s is a multiple of: the number of children who bear it, each an equal part in
    // whole euros, or 1.
    std::int32_t TopUpUnit(int s);
    // The children who bear top-up a of scenario s hold their parts of it beside the legacies their grandchildren
    // receive out of their shares. A trial distribution; the records are left as they were.
    bool ChildrenBearTopUp(int s, std::int32_t a);
    void IkOpaLines(int s);
    void IkOpaLegacies(std::int32_t share, std::int32_t grandchildren, std::int32_t factor, std::int32_t& legacy,
                       std::int32_t& acquired);
    std::int32_t IkVaderSurvivorAmount(std::int32_t amount, std::int32_t exemption, std::int32_t factor);
    void ChargeTopUpToChildren(int s);
    void GrandchildLegacyAtChildren(int s, int death);
    void RepresentedBranchWithLegacy(int s, int death, int child);
    void DistributeFirstDeath(int s);
    void RepresentedBranchesAtFirstDeath(int s);
    void FirstDeathTaxes(int s, int code, std::int32_t n1);
    void SurvivorEstateAfterFirstDeath(int s, int code, std::int32_t n1, std::int32_t gl, std::int32_t gc,
                                       std::int32_t e8, std::int32_t e1, std::int32_t a);
    void ScenarioFirstDeath(int s);
    // The other acquirers' tax of a person alone who leaves no children (added to Erfbelasting of the first half).
    void OtherAcquirersAlone(int s);
    // TmCalcScenarioOptimise.cpp
    [[noreturn]] void SearchDoesNotEnd(int s, std::string_view what);
    void CountStep(int s, int& steps);
    std::int32_t TopUpRoom(const TScenarioRecord& S);
    std::int32_t TopUpRoom(const TScenarioRecord& S, std::int32_t fullOwnership);
    std::int32_t TopUpTried(int s, std::int32_t before, std::int32_t step);
    void TariffSearch(int s);
    void ExemptionSearch(int s);
    // The survivor's top-up legacy search of the scenario's mode ("t" tariff, "v" exemption). Throws CalcError
    // when a search does not end within ScenarioSearchLimit steps.
    void OptimiseTopUpLegacy(int s);
    // Tries the claim rates 0.00, 0.01, ... 9.99 and keeps the one with the lowest total percentage (the lower
    // rate on a tie) in the scenario's claim interest percentage.
    void OptimisePercentage(int s);
    void SearchTogether(scenario_detail::RateSearch* searches, int count);
    // The claim rate of scenario s is searched: a partner, children at the first death, "j" and no top-up mode.
    bool SearchesClaimRate(int s);
    // OptimisePercentage; beforeFirstDeathCurrent: the years before the first death were just computed and nothing
    // has changed them since, so the fast path need not compute them again.
    void OptimisePercentageWith(int s, bool beforeFirstDeathCurrent);
    // CalcScenarios without the memo of the failed runs.
    void CalcScenariosOnce(ScenarioPath path);
    // CalcScenario of scenarios 1-8 on the fast path, their claim-rate searches side by side. Each scenario takes
    // the steps it takes alone, on its own records; only the order between the scenarios differs, so an error may
    // come from another scenario than it would alone. False, before any search, when a search may fail
    // (ClaimInterestCannotFit): the scenarios must then run one by one to raise what they raise alone anyway; when
    // the search's last rate overflows (SearchOverflowsAtLastRate) it is bound to fail, and `refused` receives
    // that overflow: the case is refused with it before any search runs.
    [[nodiscard]] bool CalcScenariosTogether(std::exception_ptr& refused);
    // The overflow the last rate of scenario s's claim-rate search raises, computed as the search would; null when
    // it raises nothing or something else. The scenario's records are left as they were.
    [[nodiscard]] std::exception_ptr SearchOverflowsAtLastRate(int s);
    // The claim interest of scenario s, as its first death left the claim, does not fit in an amount at the top
    // rate its search reaches over the years between the deaths. Decides only how the scenarios are run.
    [[nodiscard]] bool ClaimInterestCannotFit(int s);
    // TmCalcScenarioSecondDeath.cpp
    void ScenarioBetweenDeathsWith(int s, scenario_detail::BetweenDeathsMemo* memo);
    // Runs the growth loops between the deaths of up to eight scenarios side by side, from each one's estate after
    // the first death, into their memos (those that already hold it are skipped). A loop that would raise is left
    // out, so ScenarioBetweenDeathsWith runs it and raises where it always did.
    void PrefillBetweenDeaths(const scenario_detail::BetweenDeathsLane* lanes, int count);
    void ScenarioBetweenDeaths(int s);
    void EstateAtSecondDeath(int s);
    std::int32_t FirstStageAtSecondDeath(int s);
    // The children's tax of the two-stage testament at the second death; returns the represented branches' tax,
    // each: one grandchild's tax of the first branch. With childLegacies only the first stage's tax is added.
    // legacy: what the estate leaves each grandchild at this death.
    std::int32_t TwoStageSecondDeathTaxes(int s, bool childLegacies, std::int32_t& each, std::int32_t legacy);
    std::int32_t LegateesAtSecondDeath();
    // The two-stage testament without children of the survivor: the living children's tax on the second stage,
    // returned; the represented branches' tax goes into BelastingKleinkinderen and the branch figures.
    std::int32_t SecondStageTaxWithoutOwnChildren(int s);
    // One grandchild's tax on its part of a second stage of v taken by g grandchildren (g above 0), with the share
    // fraction only the part of the tax on both stages that falls on the second.
    std::int32_t SecondStageGrandchildTax(int s, std::int32_t v, std::int32_t g);
    // The children's tax at the second death child by child: an heir of the survivor acquires its share (less the
    // legacies its grandchildren receive with childLegacies, as GrandchildLegacyAtChildren left them), a child who
    // holds a claim from the first death its part of the claim interest above 6 %, a child both the two. A
    // represented child's grandchildren take its acquisitions, each its part (beside the estate's legacy) at the
    // grandchild's rate.
    void SecondDeathChildByChild(int s, bool childLegacies, std::int32_t legacy);
    std::int32_t ExcessClaimInterest(int s);
    void ScenarioSecondDeath(int s);
    void ScenarioTotals(int s);
    // TmCalcScenarioShared.cpp
    // LowInterestDiscount of the claim-rate search's rate number `index` (0.00, 0.01, ... as it adds them up),
    // computed once per rate type, survivor's life expectancy and factor (context.caches).
    Ext TabulatedDiscount(std::string_view type, int index, Ext rate);
    int ScenarioSearchLimit();
    const ScenarioCounters& ScenarioCountersNow();
    void ResetScenarioCounters();
    std::int32_t GrandchildCount(int child);
    std::int32_t LegateesAtFirstDeath();
    bool IsHeirAtFirstDeath(int child);
    bool IsHeirAtSecondDeath(int child);
    // The grandchildren who take the place of child 1..8 at death 1 or 2: those of a child who died before its
    // parents and would have inherited at that death; 0 for any other child.
    std::int32_t BranchGrandchildren(int death, int child);
    // The children whose grandchildren take their place at that death.
    std::int32_t RepresentedChildren(int death);
    // The children whose grandchildren take their place at either death (Plaatsvervulling above 0).
    std::int32_t SubstitutedChildren();
    // No child is represented at either death, as known while the scenarios run side by side; false when not known.
    bool NoBranches();
    // The tax of child's branch when its grandchildren together take `share`: each acquires its own part, with its
    // own exemption, at the grandchild's rate. 0 for a child who is not represented at that death.
    // legacy: what the estate leaves each grandchild beside the share; its part and its legacy come from the same
    // parent and are one acquisition. record (when given) receives the branch's figures (TScenarioHelft::Tak*).
    std::int32_t BranchTax(int death, int child, std::int32_t share, TScenarioHelft* record = nullptr,
                           std::int32_t legacy = 0);
    // BranchTax of every branch represented at that death, each taking `share`; firstEach (when given) receives the
    // tax of one grandchild of the first such branch, 0 without one.
    std::int32_t BranchesTax(int death, std::int32_t share, std::int32_t* firstEach = nullptr,
                             TScenarioHelft* record = nullptr, std::int32_t legacy = 0);
    // Of BranchesTax with a legacy beside the share: the part that falls on the share, each grandchild's tax in
    // proportion to what it acquires of each; the legatee pays the rest itself.
    std::int32_t BranchesTaxOnShare(int death, std::int32_t share, std::int32_t legacy);
    // The grandchildren of the branches represented at that death.
    std::int32_t RepresentedGrandchildren(int death);
    // The branch figures of a death start empty.
    void ClearBranches(TScenarioHelft& H);
    // The children's claim at the first death less the tax paid for each heir: a living child's own tax, a
    // represented branch's own tax.
    // legacy: EstateLegacyPerGrandchild.
    std::int32_t ClaimLessTaxes(const TScenarioHelft& H, std::int32_t n1, std::int32_t legacy);
    // The children's claims on the survivor at the first death: their shares, less the legacies they bear, which the
    // survivor pays their grandchildren out of the claims, and with lessTaxes each heir's tax.
    std::int32_t ClaimsAfterFirstDeath(const TScenarioRecord& S, const TScenarioHelft& H, std::int32_t n1,
                                       bool lessTaxes);
    // The legacy per grandchild at the first death that the estate bears; 0 when the children bear it.
    std::int32_t EstateLegacyPerGrandchild(const TScenarioRecord& S);
    // TmCalcScenarioTax.cpp
    std::int32_t TariffTax(int group, std::int32_t taxable, std::int32_t& marginal);
    // The partner's tax at the first death with the indexed exemption; 0 and all outs 0 without a partner.
    std::int32_t PartnerTaxIndexed(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& taxable,
                                   std::int32_t& exemption, std::int32_t& marginal);
    std::int32_t TaxWithExemption(int death, std::string_view code, int group, std::int32_t amount,
                                  std::int32_t& exemption, std::int32_t& marginal, std::int32_t& taxable);
    // A child's tax at death 1 or 2: indexed child exemption, tariff group 1.
    std::int32_t ChildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                          std::int32_t& taxable);
    std::int32_t ChildTax(int death, std::int32_t amount);
    // A grandchild's tax: relation "f", tariff group 1a.
    std::int32_t GrandchildTax(int death, std::int32_t amount, std::int32_t& exemption, std::int32_t& marginal,
                               std::int32_t& taxable);
    std::int32_t GrandchildTax(int death, std::int32_t amount);
    // An other acquirer's tax at the second death (relation "l", tariff group 2).
    std::int32_t OtherTax(std::int32_t amount);
    // Gift tax of a one-time gift to each of `children`: kind "e" raised one-time exemption, "w" own home,
    // anything else the yearly child exemption.
    std::int32_t GiftTaxByKind(std::int32_t children, std::int32_t amount, std::string_view kind);
    // The tax of a scenario's one-time gift to each child of the first to die, less what that year's yearly gift
    // was taxed apart; years: before the first death.
    std::int32_t OnceGiftTax(const TScenarioRecord& S, std::int32_t years);
    bool OnceGiftRaisedFor(std::string_view kind, std::int32_t age);
    // Gift tax of yearly gifts of `gift` to each of `children` by the one who dies at `death` (1 before the first
    // death, 2 between the deaths): a child represented at that death is given through its grandchildren, who
    // share its gift, each taxed on its own part.
    std::int32_t YearlyGiftTax(std::int32_t years, std::int32_t children, std::int32_t gift, int death);
    Ext LowInterestDiscount(std::string_view type, Ext rate);
    scenario_detail::BeforeFirstDeathState StartBeforeFirstDeath(int s);
    void AdvanceBeforeFirstDeath(int s, scenario_detail::BeforeFirstDeathState& st);
    // Writes the state into the scenario and its first half and ends the step (gift taxes, estate at the first
    // death) for st.years years.
    void FinishBeforeFirstDeath(int s, const scenario_detail::BeforeFirstDeathState& st);
    void ScenarioBeforeFirstDeath(int s);
    void GiftOnPaper(int s);
    // TmCalcSecondDeath.cpp
    void survivorEstate(int r, int f);
    // Interest on the children's claim over the years, on max(0, share x children - less), simple or compound by
    // Kar1[kar1::RenteSoort].
    std::int32_t ClaimInterest(std::int32_t share, std::int32_t children, std::int32_t less, std::int32_t years);
    // The statutory interest above 6 % (OprentingVorderingenPerc), simple, on the same base as ClaimInterest.
    std::int32_t StatutoryInterestExcess(std::int32_t share, std::int32_t children, std::int32_t less,
                                         std::int32_t years);
    void calcGiftsAndConsumption();
    void formOprenting(int r, int f);
    void formSecondDeath(int r, int f);
    void storePoint(int r, int f, int k);
    void markPointTooLarge(int r, int f, int k);
    // Gifts and consumption over the N = Getallen[getal::JarenTussen] years between the deaths, the oprenting of the
    // first-death taxes, the second death and the totals of every form.
    void CalcLifetimeGifts();
    // The years between the deaths of Getallen[getal::JarenTussen] for chart point k (1..21) of every form, as
    // CalcLifetimeGifts and StoreChartPoint. A form whose amounts do not fit at these years gets the mark
    // kChartPointTooLarge in place of a point (all forms, when the shared gift figures do not fit); the form records
    // are then left partial, so the final pass at N must follow.
    void CalcChartPoint(int k);
    // The chart points a recalculation with ChartPoints::WhenAsked left out, on the record as it computed it: every
    // point but the one at N, each as CalcChartPoint, then the form records and Getallen as they were.
    void CalcChartPointsLeftOut();
    // Field 21 of every form: the growth of its first-death tax over N years at OprentingsPerc.
    void CalcFormOprenting();
    // Fields 9 to 13, 23, 85 and 86 of every form: the survivor's estate at the second death and the claim.
    void CalcFormsSecondDeath();
    void formSecondDeathTaxes(int r, int f);
    // Some child inherits at one death only (a child of one parent): the claim's interest above 6 % then goes to
    // the children who hold the claim, not with the survivor's estate.
    [[nodiscard]] bool ClaimantsDifferFromHeirs() const;
    // Fields 14, 17, 19, 26, 27, 29, 61..68, 77..84 and 153 of every form.
    void CalcFormsSecondDeathTaxes();
    // Chart point k (1..21) of every form: field 26 and field 153 / 100.
    void StoreChartPoint(int k);
    // getal::BesteVormG .. BesteVormHOprenting: the form with the lowest total tax and the lowest total with
    // oprenting, under community of property and under the prenuptial agreement. Ties keep the lower form number.
    void MarkBestForms();
};

// Loads the case's tax year into the calculation's context once for the lifetime of the guard: LoadCaseTaxYear does
// nothing more while it lasts. The outermost guard of a recalculation loads it, and notes which children inherit
// (ChildInherits), which no calculation changes. Left by an exception, it puts Rekenjaar back as it came in.
class ScopedCaseTaxYear
{
public:
    explicit ScopedCaseTaxYear(CaseCalc& calc);
    ~ScopedCaseTaxYear();
    ScopedCaseTaxYear(const ScopedCaseTaxYear&) = delete;
    ScopedCaseTaxYear& operator=(const ScopedCaseTaxYear&) = delete;

private:
    CalcContext& m_context;
    TMvarsData& m_data;
    std::int32_t m_year; // Rekenjaar as it came in
    int m_exceptions;
    bool m_outer;
    bool m_heirs;
};
