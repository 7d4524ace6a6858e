#include "app/CaseRecalc.h"

#include "base/MessageBox.h"
#include "base/clock.h"
#include "base/errors.h"
#include "base/numeric.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CalcError.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "casecalc/ZulKap.h"
#include "framework/CaseEdit.h"
#include "programcase/ProgramCase.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The fields of the record that the case's recalculation neither reads nor writes: the scenarios (this edition's
// and the previous one's), their results and timelines, which only the scenario evaluation uses. `to` takes them
// from `from`.
void takeScenarios(TMvarsData& to, const TMvarsData& from)
{
    to.VorigeScenarios = from.VorigeScenarios;
    to.Scenarios = from.Scenarios;
    to.ScenarioResultaten = from.ScenarioResultaten;
    to.Tijdlijn = from.Tijdlijn;
}

// The two records are equal but for their scenarios; `scratch` is any record, overwritten.
bool sameOutsideScenarios(const TMvarsData& a, const TMvarsData& b, TMvarsData& scratch)
{
    scratch = a;
    takeScenarios(scratch, b);
    // A record of plain values compared whole, whatever the order of its fields: bytes that differ in padding only
    // cost a recalculation.
    return std::memcmp(&scratch, &b, sizeof(TMvarsData)) == 0;
}

// The last recalculation of a Testament or Scenarios pass: the record as it went in and as it came out, in which
// context and on which day. An edit there that changed only scenarios (a scenario's choice or amount) finds the
// rest of the record as it went in last time, and takes the results as they came out instead of computing them
// again: the recalculation is a function of exactly those fields, the context and the date.
struct RecalcMemo
{
    const CalcContext* context = nullptr;
    int topUpSearchLimit = 0;
    std::int32_t kapFactor = 0; // the capitalisation factor the recalculation leaves in the context
    int year = 0;
    int month = 0;
    int day = 0;
    std::unique_ptr<TMvarsData> before;
    std::unique_ptr<TMvarsData> after;
    std::unique_ptr<TMvarsData> scratch;
};

RecalcMemo& memo()
{
    static RecalcMemo m;
    return m;
}

// RecalcCase of the program-wide case, or its result taken from the memo (within an edit only: a visit or a
// refresh always computes).
void recalcCaseKeyed(bool withinEdit)
{
    RecalcMemo& m = memo();
    const LocalDateTime today = localNow();
    const CalcContext& context = CurrentCalc();
    const bool sameContext = m.context == &context && m.topUpSearchLimit == context.topUpSearchLimit;
    const bool sameDay = m.year == today.year && m.month == today.month && m.day == today.day;
    if (withinEdit && m.before && m.after && sameContext && sameDay) {
        if (!m.scratch)
            m.scratch = std::make_unique<TMvarsData>();
        if (sameOutsideScenarios(*m.before, Mvars, *m.scratch)) {
            // The results as they came out, with the scenarios as they are now.
            *m.scratch = *m.after;
            takeScenarios(*m.scratch, Mvars);
            Mvars = *m.scratch;
            KapWaarden().KapFactor = m.kapFactor;
            return;
        }
    }
    if (!m.before)
        m.before = std::make_unique<TMvarsData>();
    if (!m.after)
        m.after = std::make_unique<TMvarsData>();
    m.context = nullptr; // no memo until this recalculation has ended
    *m.before = Mvars;
    RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    *m.after = Mvars;
    m.kapFactor = KapWaarden().KapFactor;
    m.topUpSearchLimit = CurrentCalc().topUpSearchLimit;
    m.context = &CurrentCalc();
    m.year = today.year;
    m.month = today.month;
    m.day = today.day;
}

void partnerExemptions() { ProgramCase().PartnerExemptionsAfterImputation(); }

// The edit's one copy of the case: a failure anywhere in the edit reaches the edit, which drops this transaction
// and so puts the case back, so the recalculation's own steps copy nothing until the edit commits.
class ProgramCaseEdit final : public IEditTransaction
{
public:
    void Commit() override
    {
        m_enclosure.reset();
        m_transaction.commit();
    }
    [[nodiscard]] bool Covers(const void* address) const override
    {
        const auto* p = static_cast<const unsigned char*>(address);
        const auto* first = reinterpret_cast<const unsigned char*>(&Mvars);
        return p >= first && p < first + sizeof Mvars;
    }

private:
    CaseTransaction m_transaction;
    std::optional<CaseRecordEnclosure> m_enclosure{std::in_place, Mvars};
};

} // namespace

std::unique_ptr<IEditTransaction> BeginCaseEditTransaction() { return std::make_unique<ProgramCaseEdit>(); }

void RecalcForPages()
{
    RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    partnerExemptions();
}

void RecalcForInputPages(bool withinEdit)
{
    RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    partnerExemptions();
    if (withinEdit)
        CalcScenarios(Mvars, CurrentCalc());
}

namespace {

constexpr std::string_view kNotRecalculated = "De scenario's zijn niet opnieuw berekend: de getoonde uitkomsten "
                                              "zijn die van de vorige berekening.";

} // namespace

void RecalcPageWithScenarios(const std::function<void()>& pageFigures, bool withinEdit)
{
    std::string failure;
    {
        // Within an edit the edit's own transaction puts the case back: the record is copied once per edit.
        std::optional<CaseTransaction> transaction;
        if (!withinEdit)
            transaction.emplace();
        try {
            recalcCaseKeyed(withinEdit);
            partnerExemptions();
            if (pageFigures)
                pageFigures();
            CalcScenarios(Mvars, CurrentCalc());
            if (transaction)
                transaction->commit();
            return;
        } catch (const CalcLimitError&) {
            if (withinEdit)
                throw;
            failure = std::string(kCalcLimitText) + "\r\n" + std::string(kNotRecalculated);
        } catch (const CalcError& e) {
            if (withinEdit)
                throw;
            failure = std::string(e.what()) + "\r\n" + std::string(kNotRecalculated);
        }
    }
    // The box runs an event loop: timers and posted work meet the case as it was put back.
    ShowMessageBox(failure, TMsgDlgType::mtError, mbOK, 0);
}
