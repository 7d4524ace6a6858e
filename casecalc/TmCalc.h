#pragma once

#include "base/numeric.h"
#include "casecalc/ZulCalc.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TMvarsData;

// The case calculation over the records of TMvars.h. Headless and deterministic: every result follows from the
// case records alone. Amount arithmetic is checked and throws IntOverflowError or RangeError; the caller's
// error routine reports it. Tested in tests/casecalc/tmcalc_person_test.cpp.

// --- Person data, estate and asset groups ---

// The calculation date as the calculation uses it: Str40[str40::Berekeningsdatum], or today's date ("ddmmyyyy") while
// it is empty, as a new case starts with today's.
[[nodiscard]] std::string CalculationDate();
[[nodiscard]] std::string CalculationDate(const TMvarsData& data);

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

// count times: amount += Trunc(amount x percentage / 100 + 0.5). Throws IntOverflowError when the amount
// exceeds 1073741823 (2^30 - 1). count <= 0 returns the amount.
[[nodiscard]] std::int32_t GrowAmount(std::int32_t amount, std::int32_t count, Ext percentage);

// GrowAmount over a rising number of years (YearlyGrowthRun of ZulCalc.h). Same results and errors as GrowAmount.
class GrowAmountRun : private YearlyGrowthRun
{
public:
    [[nodiscard]] std::int32_t Grow(std::int32_t amount, std::int32_t count, Ext percentage);
};

// The reduction of the indexed partner exemption for a capitalised pension (maximised with PensioenMaximeren).
// Computes the indexed exemptions from the case first.
[[nodiscard]] std::int32_t PensionImputation(std::int32_t pension);

// The exemption at the first (1) or second (2) death with the indexed amounts. Codes as ExemptionKindOfRelation
// with RelationCodes::WithoutParentAndDisabledChild: "a" and "c" give 0.
std::int32_t IndexedExemptionByRelation(std::int32_t death, std::string_view code, std::int32_t pension,
                                        std::int32_t& half, std::int32_t& reduction, std::int32_t& imputed,
                                        bool maximise);

// A child's tax at a testament form: the year's child exemption, tariff group 1. age, pension and maximise do
// not change the result.
std::int32_t ChildTaxForm(std::int32_t age, std::int32_t pension, std::int32_t amount, bool maximise,
                          std::int32_t& marginal);

// The partner's tax at a testament form: exemption "p" for the pension, tariff group 1.
std::int32_t PartnerTaxForm(std::int32_t pension, std::int32_t amount, bool maximise, std::int32_t& marginal,
                            std::int32_t& exemption, std::int32_t& taxable);

// 1 below the bracket limit, else 2.
[[nodiscard]] std::int32_t TariffBracketOf(std::int32_t amount);

// The case has a partner: the birth date of parent 2 is not empty.
[[nodiscard]] bool HasSecondParent();
[[nodiscard]] bool HasSecondParent(const TMvarsData& data);

// Who dies first: Kar1[kar1::WieEerst] ("1" or "2"). Without a partner there is one death, that of parent 1, so "1"
// whatever Kar1[kar1::WieEerst] holds (a leftover "2", an empty value).
[[nodiscard]] std::string_view FirstToDie();
[[nodiscard]] std::string_view FirstToDie(const TMvarsData& data);

// Without a partner, parent 1 dies first on paper: Kar1[kar1::WieEerst] becomes "1"; with one it stays as entered.
void DefaultFirstToDie();

// The partner exemption after the imputation of each parent's pension (ouderwaarde::VrijstellingNaImputatie):
// the indexed partner exemption at the first death less the parent's imputation.
void PartnerExemptionsAfterImputation();

// The Testament page's figures per regime (0, 1) and form (1..7), element 0 unused: the total tax with oprenting as a
// percentage of the estate, and the children's acquisition at the first death (estate less the partner's share).
struct TestamentFormFigures
{
    std::array<std::array<Ext, 8>, 2> TotaalPerc{};
    std::array<std::array<std::int32_t, 8>, 2> KindVerkrijgingOvl1{};
};
[[nodiscard]] TestamentFormFigures TestamentFiguresOf(const TMvarsData& data);

// Some scenario has testament code 9 (Ik-opa).
[[nodiscard]] bool AnyScenarioIkOpa();
[[nodiscard]] bool AnyScenarioIkOpa(const TMvarsData& data);

// Each returns whether it changed the value: a share outside 0..100 becomes 0; a claim rate above 100 becomes
// 0 with both derived rates; a statutory or oprenting rate above 100 becomes 0.
bool ClampSharePercent();
bool ClampClaimRate();
bool ClampStatutoryRate();
bool ClampOprentRate();

// --- Scenario helpers ---

// The calculation date and the years that the case itself gives, into the base situation: Berekeningsdatum from
// Str40[str40::Berekeningsdatum], JarenTotOvl1 from this calendar year (the clock in use) to the year of the
// calculation date (0 for an empty or invalid date, negative for a past one; clamped to -120..120) and JarenTussen from
// Getallen[getal::JarenTussenIngevoerd], clamped to 0..120.
void SetBaseSituationYears();

// The seven indexed exemption amounts (GeindexeerdeBedragen) from the case tax year, OprentingsPerc and the
// years in the base situation as they stand.
void IndexExemptions();

// Trunc(x + 1e-6) as an amount; RangeError outside the 32-bit range.
[[nodiscard]] std::int32_t TruncAmount(Ext x);
