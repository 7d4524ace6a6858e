#include "casecalc/TmCalcForms.h"

#include "base/ExtFunc.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcFormsInternal.h"
#include "casecalc/VormVelden.h"
#include "casecalc/ZulCalc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

using namespace tmcalc_forms;

namespace {

// The chart points left for later are marked in a slot of the chart data no form uses (forms 8..10 are never
// computed and stay 0), so a copy of the record carries the mark with the points it lacks.
constexpr std::int32_t kChartPointsPending = std::numeric_limits<std::int32_t>::min() + 1;
static_assert(kChartPointsPending != kChartPointTooLarge);

I32& pendingMark(TMvarsData& data) { return data.Grafiekdata[0][kFormSlots][kChartPoints].Totaal; }
const I32& pendingMark(const TMvarsData& data) { return data.Grafiekdata[0][kFormSlots][kChartPoints].Totaal; }

constexpr std::int32_t kStartStep = 100000;

const char* regimeName(int r) { return r == 0 ? "huwelijkse voorwaarden" : "gemeenschap van goederen"; }

// Counts the steps of one top-up search and stops a search that would not end.
class SearchSteps
{
public:
    SearchSteps(int r, int f, int limit) : m_r(r), m_f(f), m_limit(limit) {}

    void next()
    {
        if (++m_steps > m_limit)
            throw CalcError("Rekenfout: het zoeken naar het afvullegaat van testamentvorm " + std::to_string(m_f) +
                            " (" + regimeName(m_r) + ") stopt niet na " + std::to_string(m_limit) + " stappen");
    }

private:
    int m_r;
    int m_f;
    int m_limit;
    int m_steps = 0;
};

// a + step, at most `limit`, computed without overflow.
std::int32_t addUpTo(std::int32_t a, std::int32_t step, std::int32_t limit)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + step;
    return sum > limit ? limit : static_cast<std::int32_t>(sum);
}

std::int32_t nextStep(std::int32_t step) { return truncToI32(X(step) / 10 + 1e-5L); }

} // namespace

// Form 7, "IkVader": the children receive as much as keeps the partner's taxable acquisition within the first
// bracket; below the bare-ownership value the partner keeps the usufruct of everything.
void CaseCalc::firstDeathForm7(int r, TVormResultaat& v, std::int32_t estate, std::int32_t children, std::int32_t heirs,
                               std::int32_t factor)
{
    const int bareIndex = r == 0 ? getal::BlootEigendomVorm7H : getal::BlootEigendomVorm7G;
    if (children == 0) {
        v[vvErfdeelPartner] = estate;
        v[vvPerKindOvl1] = 0;
        v[vvErfdeelPerErfgenaam] = 0;
        data.Getallen[bareIndex] = 0; // no bare ownership; never a value left from an earlier case
        return;
    }
    const std::int32_t exemption = data.Getallen[getal::PartnervrijstellingVorm7];
    const std::int32_t usufruct = truncToI32(X(estate) / 100 * factor * 6 + 0.01L);
    const std::int32_t bareOwnership = truncToI32(X(sub32(estate, usufruct)) / children + 0.01L);
    data.Getallen[bareIndex] = bareOwnership;

    v[vvIkVaderDeel] = truncToI32(X(std::max(0, add32(sub32(estate, exemption), v[vvFictiefPartner]))) / heirs + 0.01L);
    v[vvIkVaderDeelPartner] = add32(add32(v[vvIkVaderDeel], exemption), v[vvFictiefPartner]);

    const std::int32_t limit = Parameters().bracketLimit;
    std::int32_t room, over;
    if (TariffBracketOf(v[vvIkVaderDeel]) == 2) {
        room = std::max(0, sub32(std::numeric_limits<std::int32_t>::max(), v[vvIkVaderDeel]));
        over = std::max(0, sub32(v[vvIkVaderDeel], limit));
    } else {
        room = std::max(0, sub32(limit, v[vvIkVaderDeel]));
        over = std::max(0, v[vvIkVaderDeel].get());
    }
    v[vvIkVaderExtra] = std::min(room, truncToI32(X(over) / children + 0.1L));
    // The children never receive more than the estate, also when the partner's fictitious acquisition alone
    // exceeds the exemption and the bracket.
    v[vvPerKindOvl1] = std::min(add32(v[vvIkVaderDeel], v[vvIkVaderExtra]), std::max(0, estate) / children);
    v[vvIkVaderRestPartner] = sub32(estate, mul32(children, v[vvPerKindOvl1]));

    if (v[vvPerKindOvl1] <= bareOwnership) {
        v[vvIkVaderBlootEigendom] = bareOwnership;
        v[vvIkVaderVolEigendom] = 0;
        v[vvPerKindOvl1] = bareOwnership;
        v[vvIkVaderVruchtgebruik] = estate;
        v[vvErfdeelPartner] = usufruct;
    } else {
        v[vvErfdeelPartner] = v[vvIkVaderRestPartner].get();
        v[vvIkVaderVruchtgebruik] = truncToI32(X(v[vvIkVaderRestPartner]) / (6 * std::max(1, factor)) * 100 + 0.01L);
        v[vvIkVaderBlootEigendom] =
            truncToI32(X(sub32(v[vvIkVaderVruchtgebruik], v[vvErfdeelPartner])) / children + 0.01L);
        v[vvIkVaderVolEigendom] = sub32(v[vvPerKindOvl1], v[vvIkVaderBlootEigendom]);
    }
}

void CaseCalc::firstDeathOfForm(int r, int f, std::int32_t estate)
{
    firstDeathShares(r, f, estate);
    // Debts above the assets leave nothing to acquire: no share is below zero.
    TVormResultaat& v = Form(r, f);
    for (const int field : {vvErfdeelPartner, vvPerKindOvl1, vvErfdeelPerErfgenaam, vvVolEigendomPartner})
        v[field] = std::max(0, v[field].get());
}

void CaseCalc::firstDeathShares(int r, int f, std::int32_t estate)
{
    TVormResultaat& v = Form(r, f);
    const std::int32_t topUp = data.Afvullegaten[r][f];
    const std::int32_t heirs = data.Getallen[getal::ErfgenamenOvl1];
    const std::int32_t children = data.AantalKinderenOvl1;
    const std::int32_t factor = data.FactorKapitalisatie;
    const Ext survivorShare = data.DeelLangstlevendePerc;
    const std::int32_t estateLessTopUp = sub32(estate, topUp);

    v[vvNalatenschap] = estate;
    if (!HasSecondParent()) {
        // Without a partner there is one death: the children who inherit share the estate equally, whatever the
        // form; no partner share, claim, usufruct or top-up.
        v[vvErfdeelPartner] = 0;
        v[vvPerKindOvl1] = children > 0 ? truncToI32(X(estate) / children + 0.01L) : 0;
        v[vvErfdeelPerErfgenaam] = v[vvPerKindOvl1].get();
        v[vvVolEigendomPartner] = 0;
        if (f == 7) {
            for (int field = vvIkVaderDeel; field <= vvIkVaderRestPartner; ++field)
                v[field] = 0;
            data.Getallen[r == 0 ? getal::BlootEigendomVorm7H : getal::BlootEigendomVorm7G] = 0;
        }
        return;
    }
    if (f == 7) {
        firstDeathForm7(r, v, estate, children, heirs, factor);
        return;
    }
    if (children == 0) {
        // The partner receives the whole estate.
        v[vvErfdeelPerErfgenaam] = (f == 1 && r == 0) ? truncToI32(X(estateLessTopUp) / heirs + 0.01L) : 0;
        v[vvErfdeelPartner] = estate;
        v[vvPerKindOvl1] = 0;
        if (f == 6)
            v[vvVolEigendomPartner] = 0;
        return;
    }
    switch (f) {
    case 1: // legal distribution: the children's claims are discounted by the usufruct factor x 6 %
        v[vvErfdeelPerErfgenaam] = truncToI32(X(estateLessTopUp) / heirs + 0.01L);
        v[vvPerKindOvl1] = AmountLessPercent(v[vvErfdeelPerErfgenaam], data.FictiefVruchtgebruikScenarioPerc);
        v[vvErfdeelPartner] = sub32(estate, mul32(children, v[vvPerKindOvl1]));
        break;
    case 2: // equal shares
        v[vvPerKindOvl1] = truncToI32(X(estateLessTopUp) / heirs + 0.01L);
        v[vvErfdeelPerErfgenaam] = v[vvPerKindOvl1].get();
        v[vvErfdeelPartner] = add32(topUp, v[vvPerKindOvl1]);
        break;
    case 3:
        v[vvErfdeelPerErfgenaam] = truncToI32(X(estateLessTopUp) / heirs + 0.01L);
        v[vvPerKindOvl1] = AmountLessPercent(v[vvErfdeelPerErfgenaam], data.DeelVruchtgebruikPerc);
        v[vvErfdeelPartner] = sub32(estate, mul32(children, v[vvPerKindOvl1]));
        break;
    case 4: {
        const Ext d = r == 0 ? 0.01L : 0.001L;
        const std::int32_t partPartner = add32(truncToI32(X(estateLessTopUp) * survivorShare / 100 + d), topUp);
        v[vvErfdeelPerErfgenaam] = truncToI32(X(sub32(estate, partPartner)) / children + 0.01L);
        v[vvPerKindOvl1] = AmountLessPercent(v[vvErfdeelPerErfgenaam], data.DeelVruchtgebruikPerc);
        v[vvErfdeelPartner] = sub32(estate, mul32(children, v[vvPerKindOvl1]));
        break;
    }
    case 5: // usufruct of everything, valued at F x 6 %
        v[vvErfdeelPartner] = add32(truncToI32(X(estateLessTopUp) * factor * 6 / 100 + 0.001L), topUp);
        v[vvErfdeelPerErfgenaam] = truncToI32(X(estateLessTopUp) / children + 0.001L);
        v[vvPerKindOvl1] = truncToI32(X(sub32(estate, v[vvErfdeelPartner])) / children + 0.001L);
        break;
    case 6: // part in full ownership, usufruct of the rest
        v[vvVolEigendomPartner] = add32(truncToI32(X(estateLessTopUp) * survivorShare / 100 + 0.001L), topUp);
        v[vvErfdeelPerErfgenaam] = truncToI32(X(sub32(estate, v[vvVolEigendomPartner])) / children + 0.001L);
        v[vvErfdeelPartner] = add32(truncToI32(X(sub32(estate, v[vvVolEigendomPartner])) * factor * 6 / 100 + 0.001L),
                                    v[vvVolEigendomPartner]);
        v[vvPerKindOvl1] = truncToI32(X(sub32(estate, v[vvErfdeelPartner])) / children + 0.001L);
        break;
    default:
        break;
    }
}

// The estate of the first to die under regime r, the same for every form.
std::int32_t CaseCalc::estateOfRegime(int r)
{
    const std::int32_t first = P(data.EersteStervendeIndex)[ouderwaarde::WaardeGroep];
    const std::int32_t surv = P(data.LangstlevendeIndex)[ouderwaarde::WaardeGroep];
    // Without a partner there is no community to halve: the joint assets are the testator's own.
    if (!HasSecondParent())
        return add32(first, data.Getallen[getal::WaardeGezamenlijk]);
    return r == 0 ? add32(first, div32(data.Getallen[getal::WaardeGezamenlijk], 2))
                  : div32(add32(add32(first, data.Getallen[getal::WaardeGezamenlijk]), surv), 2);
}

namespace {

// One step of a top-up search recomputes the first death (and, with totals, the taxes): literally every form
// under both regimes, or on the fast path only the form searched. A step changes only that form's legacy, and
// one full pass follows the searches, so both leave the same records.
class SearchStep
{
public:
    SearchStep(CaseCalc& calc, int r, int f, TopUpSearchPath path)
        : m_calc(calc), m_r(r), m_f(f), m_fast(path == TopUpSearchPath::Fast), m_estate(calc.estateOfRegime(r))
    {}

    void firstDeath() const
    {
        if (m_fast)
            m_calc.firstDeathOfForm(m_r, m_f, m_estate);
        else
            m_calc.CalcFormsFirstDeath();
    }
    void withTotals() const
    {
        firstDeath();
        if (m_fast)
            m_calc.CalcFormTotals(m_r, m_f);
        else
            m_calc.CalcAllFormTotals();
    }

private:
    CaseCalc& m_calc;
    int m_r;
    int m_f;
    bool m_fast;
    std::int32_t m_estate;
};

} // namespace

// Mode "t": the largest legacy at which the partner's marginal rate stays below the children's highest, to
// one euro.
void CaseCalc::searchTariff(int r, int f, TopUpSearchPath path)
{
    TVormResultaat& v = Form(r, f);
    const SearchStep compute(*this, r, f, path);
    std::int32_t& A = data.Afvullegaten[r][f];
    const std::int32_t cap = TopUpCap(r, f);
    SearchSteps steps(r, f, context.topUpSearchLimit);
    std::int32_t step = kStartStep;
    A = 0;
    bool stopped = false;
    do {
        steps.next();
        A = addUpTo(A, step, cap);
        compute.withTotals();
        if (v[vvTariefPartner] >= v[vvHoogsteTariefKindOvl1]) {
            if (step <= 1) {
                stopped = true;
            } else {
                A = std::max(0, A - step);
                step = nextStep(step);
            }
        }
    } while (A < cap && !stopped);
}

// Mode "v": the legacy that fills the partner exemption, as long as every child keeps its exemption.
void CaseCalc::searchExemption(int r, int f, TopUpSearchPath path)
{
    TVormResultaat& v = Form(r, f);
    const SearchStep compute(*this, r, f, path);
    std::int32_t& A = data.Afvullegaten[r][f];
    const std::int32_t cap = TopUpCap(r, f);
    const std::int32_t childExemption = Parameters().childExemption;
    const auto partnerTotal = [&v] { return add32(v[vvErfdeelPartner], v[vvFictiefPartner]); };
    SearchSteps steps(r, f, context.topUpSearchLimit);
    std::int32_t step = kStartStep;
    A = 0;
    for (;;) {
        steps.next();
        A = addUpTo(A, step, v[vvVrijstellingPartner]);
        A = std::min(A, cap);
        bool steppingDown = false;
        bool corrected = false;
        // An amount cut back to the exemption or the cap is computed and judged like any other, so the search
        // never ends on an amount it did not compute.
        compute.firstDeath();
        while (partnerTotal() > v[vvVrijstellingPartner] && A > 0) {
            steps.next();
            A = std::max(0, A - sub32(partnerTotal(), v[vvVrijstellingPartner]));
            compute.firstDeath();
            corrected = true;
        }
        if (childExemption == v[vvPerKindOvl1])
            break;
        if (childExemption > v[vvPerKindOvl1]) {
            A = std::max(0, A - step);
            step = nextStep(step);
            if (step < 1)
                break;
            steppingDown = true;
        } else if (A >= cap || A >= v[vvVrijstellingPartner] || corrected) {
            break;
        }
        if (!(partnerTotal() < v[vvVrijstellingPartner] || steppingDown))
            break;
    }
    if (path == TopUpSearchPath::Literal) {
        CalcFormsFirstDeath(); // the records follow the amount found
        CalcAllFormTotals();
    }
}

std::string_view TestamentFormShortName(int f)
{
    static constexpr std::array<std::string_view, kForms> names = {
        "WetVerdel", "GelijkErf", "OudBvWV", "OudBvP", "Vruchtgebruik", "VruchtgebruikP", "IkVader"};
    CheckRange("testament form", f, 1, kForms);
    return names[static_cast<std::size_t>(f - 1)];
}

void RecalcCase(TMvarsData& data, CalcContext& context, ClaimRates rates, TopUpSearchPath path, ChartPoints points)
{
    CaseCalc{data, context}.RecalcCase(rates, path, points);
}

void CaseCalc::RecalcCase(ClaimRates rates, TopUpSearchPath path, ChartPoints points)
{
    // The record is put back when anything throws: by this guard, or by the enclosing one of an edit.
    CaseRecordTransaction transaction(data, RecordGuard::UnlessEnclosed);
    const ScopedCaseTaxYear taxYear(*this);
    CalcTestamentForms(rates, path, points);
    CalcIkOpa();
    transaction.commit();
}

void CaseCalc::DeriveClaimRates()
{
    Ext n = data.JarenTotTweedeOverlijden;
    if (n < 0.005L)
        n = 1.0L;
    if (CompoundClaimInterest()) {
        data.RentePercSamengesteld = data.RentePercVordering;
        data.RentePercEnkelvoudig = (Power(1 + data.RentePercSamengesteld / 100, n) - 1) / n * 100;
        data.RentePercAndereVorm = data.RentePercEnkelvoudig;
    } else {
        data.RentePercEnkelvoudig = data.RentePercVordering;
        data.RentePercSamengesteld = intPart(SimpleToCompoundRate(data.RentePercEnkelvoudig, n) * 1000 + 0.5L) / 1000;
        data.RentePercAndereVorm = data.RentePercSamengesteld;
    }
}

void CaseCalc::CalcTestamentForms(ClaimRates rates, TopUpSearchPath path, ChartPoints points)
{
    CalcTestamentFormsStart();
    if (rates == ClaimRates::Derive)
        DeriveClaimRates();

    ClearRecordFormResults(data);
    data.Getallen[getal::LaagsteBelastingOvl1] = 0;

    if (CompoundClaimInterest())
        data.RentePercSamengesteldKopie = data.RentePercSamengesteld;
    else
        data.RentePercSamengesteldKopie =
            intPart(SimpleToCompoundRate(data.RentePercEnkelvoudig, data.JarenTotTweedeOverlijden) * 1000 + 0.5L) /
            1000;
    data.FictiefVruchtgebruikPerc = 0.0L;
    if (data.RentePercSamengesteldKopie < 6)
        data.FictiefVruchtgebruikPerc = intPart((6 - data.RentePercSamengesteldKopie) * 1000 + 0.5L) / 1000;
    data.DeelVruchtgebruikPerc = data.FactorKapitalisatie * data.FictiefVruchtgebruikPerc;
    data.RentePercZonderFictief =
        intPart(CompoundToSimpleRate(6.0L, data.JarenTotTweedeOverlijden) * 1000 + 0.5L) / 1000;
    data.FictiefVruchtgebruikScenarioPerc = data.FactorKapitalisatie * 6.0L;

    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            data.Afvullegaten[r][f] = 0;

    CalcFormsFirstDeath();
    CalcAllFormTotals();
    CalcTopUpLegacies(path);

    // The years between the deaths, the second death and the chart run over 21 values of N around N.
    const std::int32_t N = data.Getallen[getal::JarenTussen];
    if (N > kMaxYears)
        throw CalcError("Rekenfout: " + std::to_string(N) + " jaar tussen de overlijdens is meer dan " +
                        std::to_string(kMaxYears));
    data.GrafiekMidden = std::max(N, 11);
    if (points == ChartPoints::All) {
        int k = 1;
        for (std::int32_t y = data.GrafiekMidden - 10; y <= data.GrafiekMidden + 10; ++y, ++k) {
            data.Getallen[getal::JarenTussen] = y;
            CalcChartPoint(k);
        }
    } else if (data.GrafiekMidden + 10 > kMaxYears) {
        // The point past the limit refuses the case as the chart's pass over it would.
        throw CalcError("Rekenfout: " + std::to_string(kMaxYears + 1) + " jaar tussen de overlijdens is meer dan " +
                        std::to_string(kMaxYears));
    }
    data.Getallen[getal::JarenTussen] = N;
    CalcLifetimeGifts();
    if (points == ChartPoints::WhenAsked) {
        // Each point depends only on its own years: the one at N is the pass just made.
        const int atN = N - data.GrafiekMidden + 11;
        if (atN >= 1 && atN <= kChartPoints)
            for (int r = 0; r <= 1; ++r)
                for (int f = 1; f <= kForms; ++f)
                    storePoint(r, f, atN);
        pendingMark(data) = kChartPointsPending;
    }
    MarkBestForms();
}

void CaseCalc::CalcChartPointsLeftOut()
{
    const ScopedCaseTaxYear taxYear(*this);
    // What the passes over the other years write; the record keeps the figures at N.
    const auto forms = data.VormResultaten;
    const auto numbers = data.Getallen;
    const auto chart = data.Grafiekdata;
    const std::int32_t N = data.Getallen[getal::JarenTussen];
    pendingMark(data) = 0;
    const auto putBack = [&] {
        data.VormResultaten = forms;
        data.Getallen = numbers;
    };
    try {
        int k = 1;
        for (std::int32_t y = data.GrafiekMidden - 10; y <= data.GrafiekMidden + 10; ++y, ++k)
            if (y != N) {
                data.Getallen[getal::JarenTussen] = y;
                CalcChartPoint(k);
            }
    } catch (...) {
        // All or nothing: the points stay left out.
        putBack();
        data.Grafiekdata = chart;
        throw;
    }
    putBack();
}

bool ChartPointsPending(const TMvarsData& data) { return pendingMark(data) == kChartPointsPending; }

void EnsureChartPoints(TMvarsData& data, CalcContext& context)
{
    if (ChartPointsPending(data))
        CaseCalc{data, context}.CalcChartPointsLeftOut();
}

void CaseCalc::CalcFormsFirstDeath()
{
    ClampSharePercent();
    ClampClaimRate();
    ClampStatutoryRate();
    ClampOprentRate();
    data.OprentingVorderingenPerc = std::max(0.0L, data.WettelijkeRentePerc - 6);

    const int surv = data.LangstlevendeIndex;
    const bool partner = HasSecondParent();
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            Form(r, f)[vvFictiefPartner] =
                partner ? P(surv)[r == 1 ? ouderwaarde::FictieveVerkrijgingG : ouderwaarde::FictieveVerkrijgingH].get()
                        : 0;

    // The reduced partner exemption of form 7.
    data.Getallen[getal::PartnervrijstellingVorm7] =
        ExemptionByRelation("p", data.PensioenLangstlevende, data.PensioenMaximeren != 0);

    for (int r = 0; r < kRegimes; ++r) {
        const std::int32_t E = estateOfRegime(r);
        for (int f = 1; f <= kForms; ++f)
            firstDeathOfForm(r, f, E);
    }
}

void CaseCalc::CalcFormTotals(int r, int f)
{
    TVormResultaat& v = Form(r, f);
    v[vvVerkrijgingPartner] = add32(v[vvErfdeelPartner], v[vvFictiefPartner]);
    std::int32_t marginal = 0, exemption = 0, taxable = 0;
    if (HasSecondParent())
        v[vvBelastingPartner] = PartnerTaxForm(data.PensioenLangstlevende, v[vvVerkrijgingPartner],
                                               data.PensioenMaximeren != 0, marginal, exemption, taxable);
    else
        v[vvBelastingPartner] = 0;
    v[vvTariefPartner] = marginal;
    v[vvVrijstellingPartner] = exemption;
    v[vvBelastbaarPartner] = taxable;

    v[vvBelastingKinderenOvl1] = 0;
    v[vvHoogsteTariefKindOvl1] = 0;
    const std::int32_t childExemption = Parameters().childExemption;
    for (int c = 1; c <= kChildren; ++c) {
        v[KindVeld(vvBelastbaarKindOvl1, c)] = 0;
        v[KindVeld(vvBelastingKindOvl1, c)] = 0;
        const TKindRecord& child = data.Kinderen[c];
        if (IsHeirAtFirstDeath(c)) {
            std::int32_t childMarginal = 0;
            if (BranchGrandchildrenForm(c) > 0) {
                std::int32_t branchTaxable = 0;
                v[KindVeld(vvBelastingKindOvl1, c)] =
                    BranchTaxForm(BranchGrandchildrenForm(c), v[vvPerKindOvl1], childMarginal, branchTaxable);
                v[KindVeld(vvBelastbaarKindOvl1, c)] = branchTaxable;
            } else {
                v[KindVeld(vvBelastbaarKindOvl1, c)] = std::max(0, sub32(v[vvPerKindOvl1], childExemption));
                v[KindVeld(vvBelastingKindOvl1, c)] =
                    ChildTaxForm(child.LeeftijdOvl1, 0, v[vvPerKindOvl1], data.PensioenMaximeren != 0, childMarginal);
            }
            v[KindVeld(vvTariefKindOvl1, c)] = childMarginal;
            v[vvBelastingKinderenOvl1] += v[KindVeld(vvBelastingKindOvl1, c)];
        } else {
            v[KindVeld(vvTariefKindOvl1, c)] = 0;
        }
        v[vvHoogsteTariefKindOvl1] = std::max(v[vvHoogsteTariefKindOvl1].get(), v[KindVeld(vvTariefKindOvl1, c)].get());
    }
    v[vvBelastingOvl1] = add32(v[vvBelastingKinderenOvl1], v[vvBelastingPartner]);
    v[vvNalatenschapMetFictief] = add32(v[vvNalatenschap], v[vvFictiefPartner]);

    if (r == 0 && f == 1)
        data.Getallen[getal::LaagsteBelastingOvl1] = v[vvBelastingOvl1].get();
    data.Getallen[getal::LaagsteBelastingOvl1] =
        std::min(data.Getallen[getal::LaagsteBelastingOvl1].get(), v[vvBelastingOvl1].get());
}

void CaseCalc::CalcAllFormTotals()
{
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kForms; ++f)
            CalcFormTotals(r, f);
}

std::int32_t CaseCalc::TopUpCap(int r, int f)
{
    const TVormResultaat& v = Form(r, f);
    std::int32_t L = v[vvFictiefPartner];
    if (f == 4 || f == 6)
        L = add32(truncToI32(X(v[vvNalatenschap]) * data.DeelLangstlevendePerc / 100 + 0.01L), v[vvFictiefPartner]);
    return std::max(0, sub32(add32(v[vvNalatenschap], v[vvFictiefPartner]), L));
}

void CaseCalc::CalcTopUpLegacies(TopUpSearchPath path)
{
    if (!HasSecondParent())
        return; // no survivor to leave a top-up legacy to
    const std::int32_t fixed = data.Getallen[getal::AfvulBedrag];
    if (fixed > 0) {
        for (int r = 0; r < kRegimes; ++r)
            for (int f = 1; f <= kTopUpForms; ++f)
                data.Afvullegaten[r][f] = std::min(fixed, TopUpCap(r, f));
        CalcFormsFirstDeath();
        CalcAllFormTotals();
        return;
    }
    if (data.AantalKinderenOvl1 <= 0)
        return;
    const bool tariff = data.Kar1[kar1::AfvulOptimalisatie] == "t";
    const bool exemption = data.Kar1[kar1::AfvulOptimalisatie] == "v";
    if (!tariff && !exemption)
        return;
    for (int r = 0; r < kRegimes; ++r)
        for (int f = 1; f <= kTopUpForms; ++f) {
            if (tariff)
                searchTariff(r, f, path);
            else
                searchExemption(r, f, path);
        }
    if (path == TopUpSearchPath::Fast) {
        CalcFormsFirstDeath();
        CalcAllFormTotals();
    }
}
