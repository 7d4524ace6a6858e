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

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A run of bytes of the record: [begin, end).
struct ByteSpan
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The parts of the record outside the fields that the case's recalculation neither reads nor writes: the scenarios
// (this edition's and the previous one's), their results and timelines, which only the scenario evaluation uses.
// Worked out from where those fields lie, in whatever order.
const std::vector<ByteSpan>& outsideScenarios()
{
    static const std::vector<ByteSpan> spans = [] {
        const auto* base = reinterpret_cast<const unsigned char*>(&Mvars);
        const auto span = [base](const auto& field) {
            const auto* p = reinterpret_cast<const unsigned char*>(&field);
            const auto begin = static_cast<std::size_t>(p - base);
            return ByteSpan{begin, begin + sizeof field};
        };
        ByteSpan scenarios[] = {span(Mvars.VorigeScenarios), span(Mvars.Scenarios), span(Mvars.ScenarioResultaten),
                                span(Mvars.Tijdlijn)};
        std::sort(std::begin(scenarios), std::end(scenarios),
                  [](const ByteSpan& a, const ByteSpan& b) { return a.begin < b.begin; });
        std::vector<ByteSpan> outside;
        std::size_t at = 0;
        for (const ByteSpan& field : scenarios) {
            if (field.begin > at)
                outside.push_back({at, field.begin});
            at = std::max(at, field.end);
        }
        if (at < sizeof(TMvarsData))
            outside.push_back({at, sizeof(TMvarsData)});
        return outside;
    }();
    return spans;
}

const unsigned char* bytesOf(const TMvarsData& data) { return reinterpret_cast<const unsigned char*>(&data); }

// The two records are equal but for their scenarios. A record of plain values compared whole: bytes that differ in
// padding only cost a recalculation.
bool sameOutsideScenarios(const TMvarsData& a, const TMvarsData& b)
{
    for (const ByteSpan& span : outsideScenarios())
        if (std::memcmp(bytesOf(a) + span.begin, bytesOf(b) + span.begin, span.end - span.begin) != 0)
            return false;
    return true;
}

// The last recalculation of a Testament or Scenarios pass: the record as it went in, what the recalculation changed
// in it (outside the scenarios: mostly nothing, as the record holds the figures of the recalculation before), in
// which context and on which day. An edit there that changed only scenarios (a scenario's choice or amount) finds
// the rest of the record as it went in last time, and takes the changes again instead of computing them: the
// recalculation is a function of exactly those fields, the context and the date. Neither copies the record.
struct RecalcMemo
{
    const CalcContext* context = nullptr;
    int topUpSearchLimit = 0;
    std::int32_t kapFactor = 0; // the capitalisation factor the recalculation leaves in the context
    int year = 0;
    int month = 0;
    int day = 0;
    std::unique_ptr<TMvarsData> before;
    std::vector<ByteSpan> changed; // where the record came out otherwise than it went in
    std::vector<unsigned char> changedBytes; // the bytes it came out with there, span after span
};

RecalcMemo& memo()
{
    static RecalcMemo m;
    return m;
}

// Keeps in the memo where `after` differs from the memo's record as it went in, outside the scenarios, in blocks.
void keepChanges(RecalcMemo& m, const TMvarsData& after)
{
    constexpr std::size_t kBlock = 64;
    m.changed.clear();
    m.changedBytes.clear();
    for (const ByteSpan& span : outsideScenarios())
        for (std::size_t at = span.begin; at < span.end; at += kBlock) {
            const std::size_t end = std::min(at + kBlock, span.end);
            if (std::memcmp(bytesOf(*m.before) + at, bytesOf(after) + at, end - at) == 0)
                continue;
            if (!m.changed.empty() && m.changed.back().end == at)
                m.changed.back().end = end;
            else
                m.changed.push_back({at, end});
            m.changedBytes.insert(m.changedBytes.end(), bytesOf(after) + at, bytesOf(after) + end);
            CountCaseRecordCopy(end - at);
        }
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
    if (withinEdit && m.before && sameContext && sameDay && sameOutsideScenarios(*m.before, Mvars)) {
        // The results as they came out, with the scenarios as they are now.
        auto* record = reinterpret_cast<unsigned char*>(&Mvars);
        std::size_t from = 0;
        for (const ByteSpan& span : m.changed) {
            std::memcpy(record + span.begin, m.changedBytes.data() + from, span.end - span.begin);
            from += span.end - span.begin;
        }
        KapWaarden().KapFactor = m.kapFactor;
        return;
    }
    if (!m.before)
        m.before = std::make_unique<TMvarsData>();
    m.context = nullptr; // no memo until this recalculation has ended
    *m.before = Mvars;
    CountCaseRecordCopy(sizeof Mvars);
    RecalcCase(Mvars, CurrentCalc(), ClaimRates::Derive);
    keepChanges(m, Mvars);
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
        // Within an edit the edit's own transaction puts the case back: the record is copied once per edit. A visit
        // or refresh has one of its own, which its steps need not copy again.
        std::optional<CaseTransaction> transaction;
        std::optional<CaseRecordEnclosure> enclosure;
        if (!withinEdit) {
            transaction.emplace();
            enclosure.emplace(Mvars);
        }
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
